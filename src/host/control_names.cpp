// The names players write for keys and pad controls in Drover.ini, and the names the overlay
// shows for them: one table each, read both ways.
#include "host/control_names.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool SameName(const std::string& a, const char* b) {
  std::size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

std::string Trim(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Keys by name, one name a code: the overlay names a key as the player writes it. The punctuation
// keys of a US layout are named, not written as their characters, since ';' and '#' start a
// comment; `character` lets the log say which name a bare character means.
struct NamedKey {
  const char* name;
  DWORD code;
  char character;  // the punctuation key's character, or 0
};
static const NamedKey NamedKeys[] = {
    {"Insert", 0x2D, 0},       {"Delete", 0x2E, 0},        {"Home", 0x24, 0},         {"End", 0x23, 0},
    {"PageUp", 0x21, 0},       {"PageDown", 0x22, 0},      {"Up", 0x26, 0},           {"Down", 0x28, 0},
    {"Left", 0x25, 0},         {"Right", 0x27, 0},         {"Space", 0x20, 0},        {"Tab", 0x09, 0},
    {"Enter", 0x0D, 0},        {"Backspace", 0x08, 0},     {"Escape", 0x1B, 0},       {"Shift", 0x10, 0},
    {"Ctrl", 0x11, 0},         {"Alt", 0x12, 0},           {"LeftShift", 0xA0, 0},    {"RightShift", 0xA1, 0},
    {"LeftCtrl", 0xA2, 0},     {"RightCtrl", 0xA3, 0},     {"LeftAlt", 0xA4, 0},      {"RightAlt", 0xA5, 0},
    {"CapsLock", 0x14, 0},     {"NumLock", 0x90, 0},       {"ScrollLock", 0x91, 0},   {"PrintScreen", 0x2C, 0},
    {"Pause", 0x13, 0},        {"Multiply", 0x6A, 0},      {"Add", 0x6B, 0},          {"Subtract", 0x6D, 0},
    {"Decimal", 0x6E, 0},      {"Divide", 0x6F, 0},        {"Backquote", 0xC0, '`'},  {"Minus", 0xBD, '-'},
    {"Equals", 0xBB, '='},     {"LeftBracket", 0xDB, '['}, {"RightBracket", 0xDD, ']'}, {"Backslash", 0xDC, '\\'},
    {"Semicolon", 0xBA, ';'},  {"Quote", 0xDE, '\''},      {"Comma", 0xBC, ','},      {"Period", 0xBE, '.'},
    {"Slash", 0xBF, '/'},
};

// A name followed by a number: F1 to F24 and NumPad0 to NumPad9.
struct NumberedKeys {
  const char* prefix;
  int first, last;
  DWORD firstCode;
};
static const NumberedKeys NumberedKeyRanges[] = {{"F", 1, 24, 0x70}, {"NumPad", 0, 9, 0x60}};

constexpr DWORD LowestKeyCode = 0x01, HighestKeyCode = 0xFE;  // the key-state table's codes

// Codes in that range that no keyboard sends, so a binding to them would never act.
struct RefusedCodes {
  DWORD first, last;
  const char* what;
};
static const RefusedCodes RefusedKeyCodes[] = {
    {0x01, 0x02, "a mouse button"},     {0x04, 0x06, "a mouse button"},     {0x07, 0x07, "a code no key sends"},
    {0x0A, 0x0B, "a code no key sends"}, {0x0E, 0x0F, "a code no key sends"}, {0x3A, 0x40, "a code no key sends"},
    {0x5E, 0x5E, "a code no key sends"}, {0x88, 0x8F, "a code no key sends"}, {0x97, 0x9F, "a code no key sends"},
    {0xB8, 0xB9, "a code no key sends"}, {0xC3, 0xDA, "a gamepad button"},  {0xE0, 0xE0, "a code no key sends"},
    {0xE7, 0xE8, "a code no key sends"},
};

// Keys the game itself uses heavily on foot or on horseback: a binding to one is kept, and the
// log says so once.
static const DWORD GameKeys[] = {'W', 'A', 'S', 'D', 'E', 'F', 'Q', 'R', 0x20, 0x10, 0xA0, 0xA1,
                                 0x11, 0xA2, 0xA3, 0x09, 0x1B, 0x0D};

static const char AcceptedKeys[] =
    "write a letter, a digit, a key name listed in Drover.ini, or a key's code such as 0x6B";

// The key a value names; false with what is wrong, which says what would do.
bool ParseKeyName(const std::string& text, uint32_t* code, std::string* wrong) {
  if (text.size() == 1) {
    char c = text[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      *code = static_cast<uint8_t>(c);  // letters and digits are their own codes
      return true;
    }
    for (const NamedKey& k : NamedKeys) {
      if (k.character == c) {
        *wrong = "'" + text + "' is not a key (the " + text + " key is written " + k.name + ")";
        return false;
      }
    }
  }
  for (const NamedKey& k : NamedKeys) {
    if (SameName(text, k.name)) {
      *code = k.code;
      return true;
    }
  }
  for (const NumberedKeys& r : NumberedKeyRanges) {
    std::size_t n = std::strlen(r.prefix);
    if (text.size() <= n || text.size() > n + 2 || !SameName(text.substr(0, n), r.prefix)) continue;
    std::string digits = text.substr(n);
    if (digits.find_first_not_of("0123456789") != std::string::npos || (digits.size() > 1 && digits[0] == '0'))
      continue;
    int number = std::atoi(digits.c_str());
    if (number < r.first || number > r.last) continue;
    *code = r.firstCode + static_cast<DWORD>(number - r.first);
    return true;
  }
  *wrong = "'" + text + "' is not a key (" + AcceptedKeys + ")";
  if (text.size() >= 3 && text.size() <= 6 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
      text.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos) {
    unsigned long value = std::strtoul(text.c_str() + 2, nullptr, 16);
    if (value < LowestKeyCode || value > HighestKeyCode) return false;
    for (const RefusedCodes& r : RefusedKeyCodes) {
      if (value >= r.first && value <= r.last) {
        *wrong = "'" + text + "' is " + r.what + ", not a key (" + AcceptedKeys + ")";
        return false;
      }
    }
    *code = static_cast<uint32_t>(value);
    return true;
  }
  return false;
}

std::string KeyName(DWORD key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
  for (const NamedKey& k : NamedKeys)
    if (k.code == key) return k.name;
  for (const NumberedKeys& r : NumberedKeyRanges)
    if (key >= r.firstCode && key <= r.firstCode + static_cast<DWORD>(r.last - r.first))
      return r.prefix + std::to_string(r.first + static_cast<int>(key - r.firstCode));
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(key & 0xFFu));
  return text;
}

bool IsGameKey(DWORD key) {
  for (DWORD k : GameKeys)
    if (k == key) return true;
  return false;
}

std::string PadComboName(PadCombo c) {
  if (c == NoPadCombo) return "none";
  return std::string(PadControls[PadComboHeld(c)].shortName) + " + " + PadControls[PadComboReleased(c)].shortName;
}

// A control by its short name or its control action name.
static bool ParsePadControl(const std::string& text, int* control) {
  for (int i = 0; i < PadControlCount; ++i) {
    if (SameName(text, PadControls[i].shortName) || SameName(text, PadControls[i].action)) {
      *control = i;
      return true;
    }
  }
  return false;
}

// "RB + Left": the control held, then the one released while it is held. Nothing: no binding.
bool ParsePadComboName(const std::string& text, uint32_t* value, std::string* wrong) {
  if (text.empty()) {
    *value = NoPadCombo;
    return true;
  }
  std::size_t plus = text.find('+');
  if (plus == std::string::npos || text.find('+', plus + 1) != std::string::npos) {
    *wrong = "'" + text +
             "' is not a combination (write a control to hold + a control to release while it is held, such as "
             "RB + Left, or nothing for no pad binding)";
    return false;
  }
  std::string halves[2] = {Trim(text.substr(0, plus)), Trim(text.substr(plus + 1))};
  int controls[2];
  for (int h = 0; h < 2; ++h) {
    if (ParsePadControl(halves[h], &controls[h])) continue;
    std::string names;
    for (int i = 0; i < PadControlCount; ++i)
      names += std::string(i == 0 ? "" : i + 1 == PadControlCount ? " or " : ", ") + PadControls[i].shortName;
    *wrong = "'" + halves[h] + "' is not a pad control (write " + names + ", or a control action name listed in Drover.ini)";
    return false;
  }
  if (controls[0] == controls[1]) {
    *wrong = "'" + text + "' holds and releases the same control (a combination is two controls)";
    return false;
  }
  *value = MakePadCombo(controls[0], controls[1]);
  return true;
}

