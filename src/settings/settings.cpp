// Drover.ini: the settings table, key and pad names, reading the file's lines, and applying what is sound.
#include "settings/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/files.h"
#include "log/log.h"
#include "ranch/state.h"

const char SettingsFileName[] = "Drover.ini";

// Default hotkeys, Windows virtual-key codes. Raids are on PageUp, which the game leaves free: on R,
// the game's reload key, every reload with the overlay shown would switch them.
constexpr DWORD DefaultOverlayKey = 0x55, DefaultHerdingKey = 0x4B, DefaultSpawnKey = 0x4F, DefaultCaptureKey = 0x50,
                DefaultRaidsKey = 0x21, DefaultCowboysKey = 0x43;

// Default pad combinations, chosen for what the buttons also do in the game, since a frontend
// control sits on the game's own button: no bumper (LB held opens the weapon wheel and slows the
// game; RB slows the horse), no trigger or face button, none of the D-pad's Up, Right and Down,
// which the mode's own prompts use, and never both sticks at once (Eagle Eye). What is left is the
// D-pad's Left (free in normal play), the stick clicks (right: a glance behind; left: calm the
// horse, or crouch on foot) and Select (the camera). Their five pairs go to the overlay, the three
// switches of a drive and the test cows, the D-pad's Left in the cheapest; the coordinate capture,
// a test tool, has the overlay's two controls the other way round.
constexpr PadCombo DefaultOverlayPad = MakePadCombo(PadLeft, PadRS), DefaultHerdingPad = MakePadCombo(PadLeft, PadLS),
                   DefaultSpawnPad = MakePadCombo(PadSelect, PadLS), DefaultCapturePad = MakePadCombo(PadRS, PadLeft),
                   DefaultRaidsPad = MakePadCombo(PadSelect, PadLeft), DefaultCowboysPad = MakePadCombo(PadSelect, PadRS);

DWORD ToggleOverlayKey = DefaultOverlayKey;
DWORD ToggleHerdingKey = DefaultHerdingKey;
DWORD SpawnTestCowsKey = DefaultSpawnKey;
DWORD CaptureCoordinatesKey = DefaultCaptureKey;
DWORD ToggleRaidsKey = DefaultRaidsKey;
DWORD ToggleCowboysKey = DefaultCowboysKey;

bool KeepRanch = false;

PadCombo ToggleOverlayPad = DefaultOverlayPad;
PadCombo ToggleHerdingPad = DefaultHerdingPad;
PadCombo SpawnTestCowsPad = DefaultSpawnPad;
PadCombo CaptureCoordinatesPad = DefaultCapturePad;
PadCombo ToggleRaidsPad = DefaultRaidsPad;
PadCombo ToggleCowboysPad = DefaultCowboysPad;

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

// Every setting, walked by the generic code below. The start switches' defaults are the values
// the mode starts with (ranch/state.cpp); KeepRanch is the book's (book/book.h).
static const SettingDefinition SettingsTable[] = {
    // section  name                  kind                  default            sets
    {"Keys", "ToggleOverlay", SettingKind::Key, DefaultOverlayKey, &ToggleOverlayKey, nullptr, nullptr, false},
    {"Keys", "ToggleHerding", SettingKind::Key, DefaultHerdingKey, &ToggleHerdingKey, nullptr, nullptr, true},
    {"Keys", "SpawnTestCows", SettingKind::Key, DefaultSpawnKey, &SpawnTestCowsKey, nullptr, nullptr, true},
    {"Keys", "CaptureCoordinates", SettingKind::Key, DefaultCaptureKey, &CaptureCoordinatesKey, nullptr, nullptr, true},
    {"Keys", "ToggleRaids", SettingKind::Key, DefaultRaidsKey, &ToggleRaidsKey, nullptr, nullptr, true},
    {"Keys", "ToggleCowboys", SettingKind::Key, DefaultCowboysKey, &ToggleCowboysKey, nullptr, nullptr, true},
    {"Start", "OverlayVisible", SettingKind::Switch, 1, nullptr, &HudVisible, nullptr, false},
    {"Start", "RaidsEnabled", SettingKind::Switch, 0, nullptr, &RustlersEnabled, nullptr, false},
    {"Start", "CowboysEnabled", SettingKind::Switch, 1, nullptr, &CowboysEnabled, nullptr, false},
    {"Pad", "ToggleOverlay", SettingKind::Pad, DefaultOverlayPad, nullptr, nullptr, &ToggleOverlayPad, false},
    {"Pad", "ToggleHerding", SettingKind::Pad, DefaultHerdingPad, nullptr, nullptr, &ToggleHerdingPad, true},
    {"Pad", "SpawnTestCows", SettingKind::Pad, DefaultSpawnPad, nullptr, nullptr, &SpawnTestCowsPad, true},
    {"Pad", "CaptureCoordinates", SettingKind::Pad, DefaultCapturePad, nullptr, nullptr, &CaptureCoordinatesPad, true},
    {"Pad", "ToggleRaids", SettingKind::Pad, DefaultRaidsPad, nullptr, nullptr, &ToggleRaidsPad, true},
    {"Pad", "ToggleCowboys", SettingKind::Pad, DefaultCowboysPad, nullptr, nullptr, &ToggleCowboysPad, true},
    {"Ranch", "KeepRanch", SettingKind::Switch, 0, nullptr, &KeepRanch, nullptr, false},
};
constexpr int SettingCount = static_cast<int>(sizeof SettingsTable / sizeof SettingsTable[0]);

// ---- names -------------------------------------------------------------------------------------

static bool SameName(const std::string& a, const char* b) {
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
static bool ParseKey(const std::string& text, uint32_t* code, std::string* wrong) {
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

static bool IsGameKey(DWORD key) {
  for (DWORD k : GameKeys)
    if (k == key) return true;
  return false;
}

struct SwitchWord {
  const char* word;
  bool on;
};
static const SwitchWord SwitchWords[] = {{"true", true}, {"false", false}, {"1", true},  {"0", false},
                                         {"yes", true},  {"no", false},    {"on", true}, {"off", false}};

static bool ParseSwitch(const std::string& text, uint32_t* value, std::string* wrong) {
  for (const SwitchWord& w : SwitchWords) {
    if (SameName(text, w.word)) {
      *value = w.on ? 1 : 0;
      return true;
    }
  }
  *wrong = "'" + text + "' is not true or false";
  return false;
}

static std::string Trim(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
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
static bool ParsePad(const std::string& text, uint32_t* value, std::string* wrong) {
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
    *wrong = "'" + halves[h] + "' is not a pad control (write " + names + ", or a control action name listed in " +
             SettingsFileName + ")";
    return false;
  }
  if (controls[0] == controls[1]) {
    *wrong = "'" + text + "' holds and releases the same control (a combination is two controls)";
    return false;
  }
  *value = MakePadCombo(controls[0], controls[1]);
  return true;
}

static std::string ValueText(const SettingDefinition& s, uint32_t value) {
  if (s.kind == SettingKind::Key) return KeyName(value);
  if (s.kind == SettingKind::Pad) return PadComboName(value);
  return value != 0 ? "true" : "false";
}

// ---- lines -------------------------------------------------------------------------------------

// Well-formed UTF-8 with no control character but the tab.
static bool IsText(const std::string& line) {
  for (std::size_t i = 0; i < line.size();) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c < 0x80) {
      if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
      ++i;
      continue;
    }
    int more = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : -1;
    if (more < 0 || i + static_cast<std::size_t>(more) >= line.size()) return false;
    for (int k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(line[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80) return false;
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
}

// The line without its comment: a line whose first mark is ';' or '#' is all comment, and
// either mark after a blank starts one ("U ; the overlay", "[Start] # how it starts").
static std::string WithoutComment(const std::string& line) {
  std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos || line[first] == ';' || line[first] == '#') return "";
  for (std::size_t i = first + 1; i < line.size(); ++i)
    if ((line[i] == ';' || line[i] == '#') && (line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  return line;
}

namespace {

// A line with a sound value for a setting. The first one is in force; a later one is a repeat,
// unless the one before it gives way to another action's key or combination.
struct Candidate {
  int line;
  uint32_t value;
};

struct SettingLines {
  std::vector<Candidate> sound;
  std::size_t inForce = 0;  // the candidate in force; sound.size(): the default
};

// What an ignored line left as it was: a setting (its index), or one of these.
const int NothingChanged = -1, NothingUnderTheSection = -2;

struct Problem {
  int line;
  std::size_t order;  // keeps problems of one line in the order they were found
  std::string wrong;
  int kept;  // the setting whose value in force the message names, or one of the above
};

bool Before(const Problem& a, const Problem& b) { return a.line != b.line ? a.line < b.line : a.order < b.order; }

// The first SettingsMaxProblems problems by line, and a count of the rest: a file of nothing but
// bad lines keeps a few dozen in memory, not one per line.
struct ProblemList {
  std::vector<Problem> kept;
  std::size_t found = 0;

  void Add(int line, const std::string& wrong, int setting) {
    Problem p{line, found++, wrong, setting};
    if (kept.size() < SettingsMaxProblems) {
      kept.push_back(p);
      return;
    }
    auto last = std::max_element(kept.begin(), kept.end(), Before);
    if (Before(p, *last)) *last = p;
  }
};

enum class Section { NoneYet, Known, Unknown };

}  // namespace

static int FindSetting(const std::string& section, const std::string& name) {
  for (int i = 0; i < SettingCount; ++i)
    if (SameName(section, SettingsTable[i].section) && SameName(name, SettingsTable[i].name)) return i;
  return -1;
}

static bool KnownSection(const std::string& name, std::string* canonical) {
  for (const SettingDefinition& s : SettingsTable) {
    if (SameName(name, s.section)) {
      *canonical = s.section;
      return true;
    }
  }
  return false;
}

static std::string WhereSettingBelongs(const std::string& name) {
  for (const SettingDefinition& s : SettingsTable)
    if (SameName(name, s.name)) return std::string(" (it belongs in [") + s.section + "])";
  return "";
}

// One setting line under a known section: a sound value becomes a candidate for the setting; a
// refused one leaves the setting free for a later line.
static void ReadSettingLine(int lineNumber, const std::string& section, const std::string& name,
                            const std::string& value, SettingLines lines[], ProblemList& problems) {
  int i = FindSetting(section, name);
  if (i < 0) {
    problems.Add(lineNumber, "unknown setting '" + name + "' in [" + section + "]" + WhereSettingBelongs(name),
                 NothingChanged);
    return;
  }
  const SettingDefinition& s = SettingsTable[i];
  if (value.empty() && s.kind != SettingKind::Pad) {
    problems.Add(lineNumber, std::string(s.name) + " has no value", i);
    return;
  }
  uint32_t v = 0;
  std::string wrong;
  bool sound = s.kind == SettingKind::Key    ? ParseKey(value, &v, &wrong)
               : s.kind == SettingKind::Pad ? ParsePad(value, &v, &wrong)
                                            : ParseSwitch(value, &v, &wrong);
  if (!sound) {
    problems.Add(lineNumber, wrong, i);
    return;
  }
  lines[i].sound.push_back({lineNumber, v});
}

static uint32_t InForce(const SettingLines lines[], int i) {
  const SettingLines& l = lines[i];
  return l.inForce < l.sound.size() ? l.sound[l.inForce].value : SettingsTable[i].defaultValue;
}

static bool Binds(SettingKind kind) { return kind == SettingKind::Key || kind == SettingKind::Pad; }

// One key, one action; one combination, one action. A line that binds what some other action
// holds by default, or by an earlier line, gives way to that action and the setting's next line
// (or its default) applies; which may clash in turn, so the check runs until nothing changes.
static void RefuseSharedBindings(SettingLines lines[], ProblemList& problems) {
  for (bool changed = true; changed;) {
    changed = false;
    for (int i = 0; i < SettingCount && !changed; ++i) {
      const SettingDefinition& s = SettingsTable[i];
      SettingLines& l = lines[i];
      if (!Binds(s.kind) || l.inForce >= l.sound.size()) continue;
      const Candidate& c = l.sound[l.inForce];
      if (s.kind == SettingKind::Pad && c.value == NoPadCombo) continue;
      for (int j = 0; j < SettingCount; ++j) {
        if (j == i || SettingsTable[j].kind != s.kind || InForce(lines, j) != c.value) continue;
        const SettingLines& other = lines[j];
        if (other.inForce < other.sound.size() && other.sound[other.inForce].line > c.line) continue;  // it gives way
        problems.Add(c.line,
                     ValueText(s, c.value) + " is already " + SettingsTable[j].name +
                         (s.kind == SettingKind::Key ? "'s key" : "'s combination"),
                     i);
        ++l.inForce;
        changed = true;
        break;
      }
    }
  }
}

// Lines given after the one in force are repeats; keys in force from the file that the game uses
// too are noted.
static void NoteRepeatsAndGameKeys(const SettingLines lines[], ProblemList& problems, std::vector<std::string>& notes) {
  for (int i = 0; i < SettingCount; ++i) {
    const SettingDefinition& s = SettingsTable[i];
    const SettingLines& l = lines[i];
    if (l.inForce >= l.sound.size()) continue;
    const Candidate& first = l.sound[l.inForce];
    for (std::size_t k = l.inForce + 1; k < l.sound.size(); ++k)
      problems.Add(l.sound[k].line, std::string(s.name) + " given again (first on line " + std::to_string(first.line) + ")",
                   i);
    if (s.kind == SettingKind::Key && IsGameKey(first.value))
      notes.push_back(std::string(SettingsFileName) + ":" + std::to_string(first.line) + ": " + KeyName(first.value) +
                      " is also one of the game's keys: each time the game's use of it releases the key, " + s.name +
                      " acts too" + (s.overlayOnly ? " (while the overlay is shown)" : ""));
  }
}

// The file's text as UTF-8: a UTF-8 byte-order mark is dropped, and UTF-16 with its mark
// (Notepad's "Unicode", either byte order) is converted. Anything else is read as it is: an "ANSI"
// file is UTF-8 wherever it holds only ASCII, and a line's other bytes are judged where they stand.
// A UTF-16 unit that is no character (a lone surrogate, an odd last byte) becomes a byte that no
// UTF-8 text holds, so that it costs only its line, and that only outside a comment.
static std::string AsUtf8(const std::string& bytes) {
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
  bool little = bytes.compare(0, 2, "\xFF\xFE") == 0, big = bytes.compare(0, 2, "\xFE\xFF") == 0;
  if (!little && !big) return bytes;
  auto unitAt = [&](std::size_t i) {
    unsigned a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return little ? a | b << 8 : a << 8 | b;
  };
  const char NotText = '\xFF';
  std::string text;
  std::size_t i = 2;
  for (; i + 1 < bytes.size(); i += 2) {
    unsigned c = unitAt(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size() && unitAt(i + 2) >= 0xDC00 && unitAt(i + 2) <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00);
      i += 2;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      text += NotText;
      continue;
    }
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      text += static_cast<char>(0xC0 | c >> 6);
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      text += static_cast<char>(0xE0 | c >> 12);
      text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | c >> 18);
      text += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  if (i < bytes.size()) text += NotText;
  return text;
}

// The line that starts at *at, without its end, and *at moved past that end: CR LF, LF or a lone
// CR (as Notepad and old Mac editors write them) each end a line.
static std::string NextLine(const std::string& text, std::size_t* at) {
  std::size_t end = text.find_first_of("\r\n", *at);
  if (end == std::string::npos) end = text.size();
  std::string line = text.substr(*at, end - *at);
  *at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  return line;
}

SettingsRead ReadSettingsText(const std::string& text) {
  SettingLines lines[SettingCount];
  ProblemList problems;
  const std::string utf8 = AsUtf8(text);

  int lineNumber = 0;
  Section section = Section::NoneYet;
  std::string sectionName;
  for (std::size_t at = 0; at < utf8.size();) {
    std::string line = NextLine(utf8, &at);
    ++lineNumber;

    // A comment may hold anything, in any code page: only what comes before it must be text.
    std::string t = WithoutComment(line);
    if (!IsText(t)) {
      problems.Add(lineNumber, "bytes that are not text", NothingChanged);
      continue;
    }
    t = Trim(t);  // comments may be any length
    if (t.size() > SettingsMaxLineBytes) {
      problems.Add(lineNumber, "line longer than " + std::to_string(SettingsMaxLineBytes) + " characters", NothingChanged);
      continue;
    }
    if (t.empty()) continue;
    if (t[0] == '[' && t.back() == ']') {
      std::string name = Trim(t.substr(1, t.size() - 2));
      section = KnownSection(name, &sectionName) ? Section::Known : Section::Unknown;
      if (section == Section::Unknown) problems.Add(lineNumber, "unknown section [" + name + "]", NothingUnderTheSection);
      continue;
    }
    std::size_t equals = t.find('=');
    if (equals == std::string::npos || Trim(t.substr(0, equals)).empty()) {
      problems.Add(lineNumber, "'" + t + "' is not a setting (name = value) or a [section]", NothingChanged);
      continue;
    }
    std::string name = Trim(t.substr(0, equals)), value = Trim(t.substr(equals + 1));
    if (section == Section::Unknown) continue;  // its header was reported
    if (section == Section::NoneYet) {
      problems.Add(lineNumber, "'" + name + "' comes before any [section]", NothingChanged);
      continue;
    }
    ReadSettingLine(lineNumber, sectionName, name, value, lines, problems);
  }
  RefuseSharedBindings(lines, problems);

  SettingsRead read;
  NoteRepeatsAndGameKeys(lines, problems, read.notes);
  for (int i = 0; i < SettingCount; ++i) read.values.push_back(InForce(lines, i));
  std::sort(problems.kept.begin(), problems.kept.end(), Before);
  for (const Problem& p : problems.kept) {
    std::string kept = p.kept >= 0 ? std::string(SettingsTable[p.kept].name) + " kept " +
                                         ValueText(SettingsTable[p.kept], read.values[static_cast<std::size_t>(p.kept)])
                       : p.kept == NothingUnderTheSection ? "nothing under it applies"
                                                          : "nothing changed";
    read.problems.push_back(std::string(SettingsFileName) + ":" + std::to_string(p.line) + ": " + p.wrong + ", " + kept);
  }
  if (problems.found > problems.kept.size())
    read.problems.push_back(std::string(SettingsFileName) + ": " + std::to_string(problems.found - problems.kept.size()) +
                            " more problems after these, not listed");
  return read;
}

std::vector<uint32_t> DefaultSettingValues() {
  std::vector<uint32_t> values;
  for (const SettingDefinition& s : SettingsTable) values.push_back(s.defaultValue);
  return values;
}

// "Name=value, ..." for the settings of one kind or the others.
static std::string Describe(const std::vector<uint32_t>& values, bool pad) {
  std::string text;
  for (int i = 0; i < SettingCount; ++i) {
    if ((SettingsTable[i].kind == SettingKind::Pad) != pad) continue;
    text += (text.empty() ? "" : ", ") + std::string(SettingsTable[i].name) + "=" +
            ValueText(SettingsTable[i], values[static_cast<std::size_t>(i)]);
  }
  return text;
}

std::string DescribeSettings(const std::vector<uint32_t>& values) { return Describe(values, false); }
std::string DescribePadSettings(const std::vector<uint32_t>& values) { return Describe(values, true); }

// ---- the file ----------------------------------------------------------------------------------

// The file's bytes; false, with what the log should say, when there is none or it cannot be read.
static bool ReadSettingsFile(std::string* text, std::string* note) {
  bool missing = false;
  std::string why;
  std::FILE* file = OpenPluginFileForReading(SettingsFileName, &missing, &why);
  if (file == nullptr) {
    *note = missing ? std::string(SettingsFileName) + ": none beside the plug-in, every setting at its default"
                    : std::string(SettingsFileName) + " cannot be read (" + why + "), every setting at its default";
    return false;
  }
  char buffer[4096];
  bool tooLarge = false;
  for (std::size_t n; !tooLarge && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    text->append(buffer, n);
    tooLarge = text->size() > SettingsMaxFileBytes;
  }
  bool failed = std::ferror(file) != 0;
  int error = errno;
  std::fclose(file);
  if (!failed && !tooLarge) return true;
  why = tooLarge ? "larger than " + std::to_string(SettingsMaxFileBytes >> 20) + " MiB" : std::strerror(error);
  *note = std::string(SettingsFileName) + " cannot be read (" + why + "), every setting at its default";
  return false;
}

static void ApplySettings(const std::vector<uint32_t>& values) {
  for (int i = 0; i < SettingCount; ++i) {
    const SettingDefinition& s = SettingsTable[i];
    uint32_t v = values[static_cast<std::size_t>(i)];
    if (s.key != nullptr) *s.key = v;
    if (s.start != nullptr) *s.start = v != 0;
    if (s.pad != nullptr) *s.pad = v;
  }
}

bool AnyPadBinding() {
  for (const SettingDefinition& s : SettingsTable)
    if (s.pad != nullptr && *s.pad != NoPadCombo) return true;
  return false;
}

void LoadSettings() {
  SettingsRead read;
  read.values = DefaultSettingValues();
  std::string text, note;
  if (ReadSettingsFile(&text, &note)) read = ReadSettingsText(text);
  ApplySettings(read.values);
  Log("settings in force: " + DescribeSettings(read.values));
  if (!note.empty()) Log(note);
  Log("pad combinations in force: " + DescribePadSettings(read.values));
  for (const std::string& problem : read.problems) Log(problem);
  for (const std::string& line : read.notes) Log(line);
}
