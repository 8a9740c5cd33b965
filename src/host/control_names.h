// The names players write for keys and pad controls (Drover.ini), and the names the overlay shows
// for them. Each name reads back as what it names.
#pragma once

#include <cstdint>
#include <string>

#include "host/pad.h"
#include "host/platform.h"

// Names compared without regard to the case of ASCII letters.
bool SameName(const std::string& a, const char* b);

// The text without its leading and trailing blanks and tabs.
std::string Trim(const std::string& text);

// How a player writes a key, and how the overlay names it: "U", "7", "F6", "NumPad3", "PageUp",
// "Semicolon", or "0x92" for a key with no name here.
std::string KeyName(DWORD key);

// The key a player's text names (a letter, a digit, a key name, or a code such as 0x6B); false
// with what is wrong, which says what would do.
bool ParseKeyName(const std::string& text, uint32_t* code, std::string* wrong);

// True for the keys the game itself uses heavily on foot or on horseback.
bool IsGameKey(DWORD key);

// "RB + Left"; "none" for no binding.
std::string PadComboName(PadCombo c);

// "RB + Left": the control held, then the one released while it is held; nothing is no binding.
// False with what is wrong, which says what would do.
bool ParsePadComboName(const std::string& text, uint32_t* value, std::string* wrong);
