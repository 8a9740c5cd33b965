// Player settings: Drover.ini beside the plug-in rebinds the hotkeys and the pad's combinations and
// sets how the mode starts. Without the file every setting keeps its built-in default.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/pad.h"
#include "host/platform.h"

// Hotkeys in force, Windows virtual-key codes. Whole load: the defaults below until the script
// starts, then whatever Drover.ini sets.
extern DWORD ToggleOverlayKey;       // U
extern DWORD ToggleHerdingKey;       // K
extern DWORD SpawnTestCowsKey;       // O
extern DWORD CaptureCoordinatesKey;  // P
extern DWORD ToggleRaidsKey;         // PageUp
extern DWORD ToggleCowboysKey;       // C

// The pad's combinations in force for the same six actions, NoPadCombo for none. Whole load, as
// the keys.
extern PadCombo ToggleOverlayPad;       // Left + RS
extern PadCombo ToggleHerdingPad;       // Left + LS
extern PadCombo SpawnTestCowsPad;       // Select + LS
extern PadCombo CaptureCoordinatesPad;  // RS + Left
extern PadCombo ToggleRaidsPad;         // Select + Left
extern PadCombo ToggleCowboysPad;       // Select + RS

// [Ranch] KeepRanch: the ranch book is kept and the ranch stood up again at each start of the
// script (book/book.h). Whole load: false until the script starts, then as Drover.ini says.
extern bool KeepRanch;

extern const char SettingsFileName[];        // "Drover.ini"
constexpr std::size_t SettingsMaxLineBytes = 256;     // a longer line (its comment aside) is ignored
constexpr std::size_t SettingsMaxFileBytes = 1u << 20;  // a larger file is not read at all
constexpr std::size_t SettingsMaxProblems = 40;       // problems listed; the rest are only counted

// Script start, before the first pass: reads Drover.ini, applies every sound line, and logs each
// problem and then the settings in force.
void LoadSettings();

// True when any action has a pad combination in force: only then is the pad read.
bool AnyPadBinding();

// The reading of a settings file's bytes, apart from applying it. The bytes may be UTF-8, UTF-16
// with its byte-order mark, or an "ANSI" code page whose bytes that are not UTF-8 count only
// outside comments; CR LF, LF or CR ends a line. The result: every setting's value (in the order
// of the settings table: keys, start switches, pad combinations), one problem per ignored line,
// in line order, each written "Drover.ini:<line>: <what is wrong>, <what was kept>" (the first
// SettingsMaxProblems of them, then one line saying how many more there were), and a note for
// each key bound in the file that the game uses too.
struct SettingsRead {
  std::vector<uint32_t> values;
  std::vector<std::string> problems;
  std::vector<std::string> notes;
};
SettingsRead ReadSettingsText(const std::string& text);
// Every setting at its default, in table order.
std::vector<uint32_t> DefaultSettingValues();
// "ToggleOverlay=U, ..., CowboysEnabled=true": the keys and start switches as the log shows them.
std::string DescribeSettings(const std::vector<uint32_t>& values);
// "ToggleOverlay=Left + RS, ..., ToggleCowboys=none": the pad's combinations.
std::string DescribePadSettings(const std::vector<uint32_t>& values);
