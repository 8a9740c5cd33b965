// Drover.ini: the settings table, key names, reading the file's lines, and applying what is sound.
#include "settings/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/files.h"
#include "log/log.h"
#include "ranch/ranch.h"

const char SettingsFileName[] = "Drover.ini";

// Default hotkeys, Windows virtual-key codes.
constexpr DWORD DefaultOverlayKey = 0x55, DefaultHerdingKey = 0x4B, DefaultSpawnKey = 0x4F, DefaultCaptureKey = 0x50,
                DefaultRaidsKey = 0x52, DefaultCowboysKey = 0x43;

DWORD ToggleOverlayKey = DefaultOverlayKey;
DWORD ToggleHerdingKey = DefaultHerdingKey;
DWORD SpawnTestCowsKey = DefaultSpawnKey;
DWORD CaptureCoordinatesKey = DefaultCaptureKey;
DWORD ToggleRaidsKey = DefaultRaidsKey;
DWORD ToggleCowboysKey = DefaultCowboysKey;

enum class SettingKind { Key, Switch };

struct SettingDefinition {
  const char* section;
  const char* name;
  SettingKind kind;
  uint32_t defaultValue;  // a key code, or 1 / 0 for a switch
  DWORD* key;             // Key: the hotkey it binds
  bool* start;            // Switch: the toggle's value when the mode starts
};

// Every setting, walked by the generic code below. The switches' defaults are the values the
// mode starts with (ranch/state.cpp).
static const SettingDefinition SettingsTable[] = {
    // section  name                  kind                  default            sets
    {"Keys", "ToggleOverlay", SettingKind::Key, DefaultOverlayKey, &ToggleOverlayKey, nullptr},
    {"Keys", "ToggleHerding", SettingKind::Key, DefaultHerdingKey, &ToggleHerdingKey, nullptr},
    {"Keys", "SpawnTestCows", SettingKind::Key, DefaultSpawnKey, &SpawnTestCowsKey, nullptr},
    {"Keys", "CaptureCoordinates", SettingKind::Key, DefaultCaptureKey, &CaptureCoordinatesKey, nullptr},
    {"Keys", "ToggleRaids", SettingKind::Key, DefaultRaidsKey, &ToggleRaidsKey, nullptr},
    {"Keys", "ToggleCowboys", SettingKind::Key, DefaultCowboysKey, &ToggleCowboysKey, nullptr},
    {"Start", "OverlayVisible", SettingKind::Switch, 1, nullptr, &HudVisible},
    {"Start", "RaidsEnabled", SettingKind::Switch, 0, nullptr, &RustlersEnabled},
    {"Start", "CowboysEnabled", SettingKind::Switch, 1, nullptr, &CowboysEnabled},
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

struct NamedKey {
  const char* name;
  DWORD code;
};
static const NamedKey NamedKeys[] = {
    {"Insert", 0x2D}, {"Delete", 0x2E}, {"Home", 0x24}, {"End", 0x23}, {"PageUp", 0x21}, {"PageDown", 0x22},
};

// A name followed by a number: F1 to F24 and NumPad0 to NumPad9.
struct NumberedKeys {
  const char* prefix;
  int first, last;
  DWORD firstCode;
};
static const NumberedKeys NumberedKeyRanges[] = {{"F", 1, 24, 0x70}, {"NumPad", 0, 9, 0x60}};

constexpr DWORD LowestKeyCode = 0x01, HighestKeyCode = 0xFE;  // the key-state table's codes

static bool ParseKey(const std::string& text, uint32_t* code) {
  if (text.size() == 1) {
    char c = text[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      *code = static_cast<uint8_t>(c);  // letters and digits are their own codes
      return true;
    }
    return false;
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
  if (text.size() >= 3 && text.size() <= 6 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
      text.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos) {
    unsigned long value = std::strtoul(text.c_str() + 2, nullptr, 16);
    if (value < LowestKeyCode || value > HighestKeyCode) return false;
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

struct SwitchWord {
  const char* word;
  bool on;
};
static const SwitchWord SwitchWords[] = {{"true", true}, {"false", false}, {"1", true},  {"0", false},
                                         {"yes", true},  {"no", false},    {"on", true}, {"off", false}};

static bool ParseSwitch(const std::string& text, uint32_t* value) {
  for (const SwitchWord& w : SwitchWords) {
    if (SameName(text, w.word)) {
      *value = w.on ? 1 : 0;
      return true;
    }
  }
  return false;
}

static std::string ValueText(const SettingDefinition& s, uint32_t value) {
  if (s.kind == SettingKind::Key) return KeyName(value);
  return value != 0 ? "true" : "false";
}

// ---- lines -------------------------------------------------------------------------------------

static std::string Trim(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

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

namespace {

// A line that names a setting: the first one claims it; a later one is a repeat.
struct Claim {
  int line = 0;     // 0: no line names the setting
  bool sound = false;
  uint32_t value = 0;
};

// What an ignored line left as it was: a setting (its index), or one of these.
const int NothingChanged = -1, EverySettingAtDefault = -2, NothingUnderTheSection = -3;

struct Problem {
  int line;
  std::string wrong;
  int kept;  // the setting whose value in force the message names, or one of the above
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

// One setting line under a known section: claims the setting, or says what is wrong.
static void ReadSettingLine(int lineNumber, const std::string& section, const std::string& name,
                            const std::string& value, Claim claims[], std::vector<Problem>& problems) {
  int i = FindSetting(section, name);
  if (i < 0) {
    problems.push_back(
        {lineNumber, "unknown setting '" + name + "' in [" + section + "]" + WhereSettingBelongs(name), NothingChanged});
    return;
  }
  const SettingDefinition& s = SettingsTable[i];
  if (claims[i].line != 0) {
    problems.push_back({lineNumber, std::string(s.name) + " given again (first on line " + std::to_string(claims[i].line) + ")", i});
    return;
  }
  claims[i].line = lineNumber;
  if (value.empty()) {
    problems.push_back({lineNumber, std::string(s.name) + " has no value", i});
    return;
  }
  bool sound = s.kind == SettingKind::Key ? ParseKey(value, &claims[i].value) : ParseSwitch(value, &claims[i].value);
  if (!sound) {
    problems.push_back({lineNumber, "'" + value + (s.kind == SettingKind::Key ? "' is not a key" : "' is not true or false"), i});
    return;
  }
  claims[i].sound = true;
}

static uint32_t InForce(const Claim claims[], int i) {
  return claims[i].sound ? claims[i].value : SettingsTable[i].defaultValue;
}

// One key, one action. A line that binds a key some other action holds by default, or by an
// earlier line, is ignored; ignoring it gives its action its default back, which may clash in
// turn, so the check runs until nothing changes.
static void RefuseSharedKeys(Claim claims[], std::vector<Problem>& problems) {
  for (bool changed = true; changed;) {
    changed = false;
    for (int i = 0; i < SettingCount && !changed; ++i) {
      if (SettingsTable[i].kind != SettingKind::Key || !claims[i].sound) continue;
      for (int j = 0; j < SettingCount; ++j) {
        if (j == i || SettingsTable[j].kind != SettingKind::Key || InForce(claims, j) != claims[i].value) continue;
        if (claims[j].sound && claims[j].line > claims[i].line) continue;  // that later line gives way
        problems.push_back({claims[i].line,
                            KeyName(claims[i].value) + " is already " + SettingsTable[j].name + "'s key", i});
        claims[i].sound = false;
        changed = true;
        break;
      }
    }
  }
}

static bool IsUtf16(const std::string& text) {
  return text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF'));
}

SettingsRead ReadSettingsText(const std::string& text) {
  Claim claims[SettingCount];
  std::vector<Problem> problems;
  std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // a UTF-8 byte-order mark
  if (IsUtf16(text)) {
    problems.push_back({1, "the file is UTF-16 text (save it as UTF-8)", EverySettingAtDefault});
    at = text.size();
  }

  int lineNumber = 0;
  Section section = Section::NoneYet;
  std::string sectionName;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();

    if (line.size() > SettingsMaxLineBytes) {
      problems.push_back(
          {lineNumber, "line longer than " + std::to_string(SettingsMaxLineBytes) + " characters", NothingChanged});
      continue;
    }
    if (!IsText(line)) {
      problems.push_back({lineNumber, "bytes that are not text", NothingChanged});
      continue;
    }
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t[0] == '[' && t.back() == ']') {
      std::string name = Trim(t.substr(1, t.size() - 2));
      section = KnownSection(name, &sectionName) ? Section::Known : Section::Unknown;
      if (section == Section::Unknown)
        problems.push_back({lineNumber, "unknown section [" + name + "]", NothingUnderTheSection});
      continue;
    }
    std::size_t equals = t.find('=');
    if (equals == std::string::npos || Trim(t.substr(0, equals)).empty()) {
      problems.push_back({lineNumber, "'" + t + "' is not a setting (name = value) or a [section]", NothingChanged});
      continue;
    }
    std::string name = Trim(t.substr(0, equals)), value = Trim(t.substr(equals + 1));
    if (section == Section::Unknown) continue;  // its header was reported
    if (section == Section::NoneYet) {
      problems.push_back({lineNumber, "'" + name + "' comes before any [section]", NothingChanged});
      continue;
    }
    ReadSettingLine(lineNumber, sectionName, name, value, claims, problems);
  }
  RefuseSharedKeys(claims, problems);

  SettingsRead read;
  for (int i = 0; i < SettingCount; ++i) read.values.push_back(InForce(claims, i));
  std::stable_sort(problems.begin(), problems.end(), [](const Problem& a, const Problem& b) { return a.line < b.line; });
  for (const Problem& p : problems) {
    std::string kept = p.kept >= 0 ? std::string(SettingsTable[p.kept].name) + " kept " +
                                         ValueText(SettingsTable[p.kept], read.values[static_cast<std::size_t>(p.kept)])
                       : p.kept == EverySettingAtDefault  ? "every setting kept its default"
                       : p.kept == NothingUnderTheSection ? "nothing under it applies"
                                                          : "nothing changed";
    read.problems.push_back(std::string(SettingsFileName) + ":" + std::to_string(p.line) + ": " + p.wrong + ", " + kept);
  }
  return read;
}

std::vector<uint32_t> DefaultSettingValues() {
  std::vector<uint32_t> values;
  for (const SettingDefinition& s : SettingsTable) values.push_back(s.defaultValue);
  return values;
}

std::string DescribeSettings(const std::vector<uint32_t>& values) {
  std::string text;
  for (int i = 0; i < SettingCount; ++i)
    text += (i == 0 ? "" : ", ") + std::string(SettingsTable[i].name) + "=" +
            ValueText(SettingsTable[i], values[static_cast<std::size_t>(i)]);
  return text;
}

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
  }
}

void LoadSettings() {
  SettingsRead read;
  read.values = DefaultSettingValues();
  std::string text, note;
  if (ReadSettingsFile(&text, &note)) read = ReadSettingsText(text);
  ApplySettings(read.values);
  Log("settings in force: " + DescribeSettings(read.values));
  if (!note.empty()) Log(note);
  for (const std::string& problem : read.problems) Log(problem);
}
