// The settings table, shared by the settings files: one row per setting of Drover.ini.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/settings.h"

enum class SettingKind { Key, Switch, Pad };

struct SettingDefinition {
  const char* section;
  const char* name;
  SettingKind kind;
  uint32_t defaultValue;  // a key code, 1 / 0 for a switch, or a pad combination
  DWORD* key;             // Key: the hotkey it binds
  bool* start;            // Switch: the toggle's value when the mode starts
  PadCombo* pad;          // Pad: the combination it binds
  bool overlayOnly;       // Key and Pad: the action works only while the overlay is shown
};

// Every setting, in the order of the values the reader gives: keys, start switches, pad
// combinations, the ranch book.
constexpr int SettingCount = 16;
extern const SettingDefinition SettingsTable[SettingCount];

// The setting with that section and name (case aside), -1 for none.
int FindSetting(const std::string& section, const std::string& name);
// True when some setting lives under that section; *canonical is its name as the table writes it.
bool KnownSection(const std::string& name, std::string* canonical);
// " (it belongs in [Section])" for a setting of that name under another section, "" for none.
std::string WhereSettingBelongs(const std::string& name);
// A setting's value as the log and the overlay write it.
std::string ValueText(const SettingDefinition& s, uint32_t value);
// Sets the hotkeys, start switches and combinations in force to the values, in table order.
void ApplySettings(const std::vector<uint32_t>& values);
