// The reader's rules: which lines of a settings file count, what a line that does not is told, and
// which value each setting keeps when lines clash or repeat.
#include <algorithm>

#include "host/control_names.h"
#include "settings/table.h"
#include "settings/text.h"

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
  bool sound = s.kind == SettingKind::Key    ? ParseKeyName(value, &v, &wrong)
               : s.kind == SettingKind::Pad ? ParsePadComboName(value, &v, &wrong)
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
