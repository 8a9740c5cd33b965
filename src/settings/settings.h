// Player settings: Drover.ini beside the plug-in rebinds the hotkeys and sets how the mode starts.
// Without the file every setting keeps its built-in default.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/platform.h"

// Hotkeys in force, Windows virtual-key codes. Whole load: the defaults below until the script
// starts, then whatever Drover.ini sets.
extern DWORD ToggleOverlayKey;       // U
extern DWORD ToggleHerdingKey;       // K
extern DWORD SpawnTestCowsKey;       // O
extern DWORD CaptureCoordinatesKey;  // P
extern DWORD ToggleRaidsKey;         // R
extern DWORD ToggleCowboysKey;       // C

extern const char SettingsFileName[];        // "Drover.ini"
constexpr std::size_t SettingsMaxLineBytes = 256;     // a longer line is ignored
constexpr std::size_t SettingsMaxFileBytes = 1u << 20;  // a larger file is not read at all

// Script start, before the first pass: reads Drover.ini, applies every sound line, and logs each
// problem and then the settings in force.
void LoadSettings();

// How a player writes a key, and how the overlay names it: "U", "7", "F6", "NumPad3", "PageUp",
// or "0xBA" for a key with no name here.
std::string KeyName(DWORD key);

// The reading of a settings file's text, apart from applying it: every setting's value (in the
// order of the settings table) and one problem per ignored line, in line order, each written
// "Drover.ini:<line>: <what is wrong>, <what was kept>".
struct SettingsRead {
  std::vector<uint32_t> values;
  std::vector<std::string> problems;
};
SettingsRead ReadSettingsText(const std::string& text);
// Every setting at its default, in table order.
std::vector<uint32_t> DefaultSettingValues();
// "ToggleOverlay=U, ..., CowboysEnabled=true": the values as the log shows them.
std::string DescribeSettings(const std::vector<uint32_t>& values);
