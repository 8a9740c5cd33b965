// What the player's guide (README.txt), the shipped Drover.ini and the modders' README.md say of
// keys, the overlay's words, periods, prices and files, held against the plug-in: its constants,
// and the overlay and log of a plug-in loaded with no Drover.ini.
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/book_file.h"
#include "cowboys/cowboys.h"
#include "game_folder.h"
#include "herd/herd.h"
#include "log/log.h"
#include "ranch/ranch.h"
#include "settings/settings.h"
#include "sim_fixture.h"
#include "ui/ui.h"

namespace {

using Lines = std::vector<std::string>;

// Reads the whole file, or gives an empty string when it cannot be opened. The failure is not
// fatal: the caller goes on with the empty text, and the path in the message tells which file was
// at fault.
std::string ReadText(const char* path) {
  // Binary keeps the line ends exactly as the file has them on every platform, so SplitLines and
  // the flattening in the last test must deal with carriage returns themselves.
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(text.empty()) << path;
  return text;
}

Lines SplitLines(const std::string& text) {
  Lines out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // A file with CRLF line ends leaves the carriage return on each line; kept, it would stop a
    // title from equalling the one GuideSection is asked for.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// README.txt's section under the title, up to the next title (a line of capitals, unindented).
Lines GuideSection(const std::string& title) {
  Lines all = SplitLines(ReadText(DROVER_PLAYER_README)), out;
  bool in = false;
  for (const std::string& line : all) {
    // Digits and punctuation are allowed in a title; one lower-case letter rules it out. An
    // unindented line of text written wholly in capitals would therefore end the section.
    bool isTitle = !line.empty() && line[0] >= 'A' && line[0] <= 'Z' && line.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos;
    // Every title sets the flag afresh, so the wanted one opens the section, any other closes it,
    // and no title line is itself collected.
    if (isTitle) in = line == title;
    else if (in) out.push_back(line);
  }
  EXPECT_FALSE(out.empty()) << "README.txt has no section " << title;
  return out;
}

// The words of a line, split at runs of two blanks or more: a column of the guide's tables.
Lines Columns(const std::string& line) {
  // "  Spawn cows/amount   O        Select + LS" gives "Spawn cows/amount", "O" and "Select + LS":
  // single blanks stay inside a column and the indent is skipped. A blank line gives no columns,
  // and no column is ever empty.
  Lines out;
  std::size_t i = line.find_first_not_of(' ');
  while (i != std::string::npos) {
    std::size_t end = line.find("  ", i);
    out.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
    i = end == std::string::npos ? end : line.find_first_not_of(' ', end);
  }
  return out;
}

bool Contains(const std::string& text, const std::string& phrase) { return text.find(phrase) != std::string::npos; }

// "five" for 5: how the guides write small counts.
std::string Word(long n) {
  // Counts outside zero to ten fall back to digits, so 12 gives "12".
  static const char* const words[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};
  return n >= 0 && n <= 10 ? words[n] : std::to_string(n);
}

// The plug-in's reaches are squared distances, so the root comes first: 625 gives "25 m".
std::string Metres(float reachSq) { return std::to_string(std::lround(std::sqrt(reachSq))) + " m"; }

// "$20" for 2000 cents, "$0.45" for 45.
std::string Money(int32_t cents) {
  // Adding 100 and dropping the first digit keeps the leading zero of the cents: 105 leaves 5,
  // which becomes "105" and then "05", for "$1.05". Whole dollars get no point. The amount must
  // not be negative.
  return "$" + std::to_string(cents / 100) + (cents % 100 != 0 ? "." + std::to_string(cents % 100 + 100).substr(1) : "");
}

// Each action: its setting's name, the overlay's words for it (none for the capture), and its
// bindings as the plug-in's log names them with no Drover.ini.
struct Action {
  // Must be spelt as in the log, where Bound looks it up in both the key list and the pad list.
  const char* setting;
  // Null means the action must not appear on the overlay; the tests branch on it, so it is never
  // to be made into a string unchecked.
  const char* overlayWords;
  // Empty until SetUp fills them from the log, and still empty if the log does not name the
  // setting.
  std::string key, pad;
};

// Runs each test against a freshly loaded plug-in whose own log supplies the expected bindings, so
// a changed default key fails the texts that still name the old one without any edit here.
class PlayerTexts : public SimTest {
 protected:
  PlayerTexts() : game("game") { options.pluginFolder = game.Path(); }

  // Loads the plug-in with no Drover.ini and reads the bindings in force from its log.
  void SetUp() override {
    LoadPlugin();
    // Both "in force" lines must be in the log once these two frames have run, or InForce fails.
    d().RunFrames(2);
    std::string keys = InForce("settings in force: "), pads = InForce("pad combinations in force: ");
    for (Action& a : actions) {
      a.key = Bound(keys, a.setting);
      a.pad = Bound(pads, a.setting);
    }
  }
  void TearDown() override {
    // The driver is a base-class member, which would otherwise be destroyed after this class's
    // game folder. Letting go of it here ends it while the folder still exists.
    SimTest::TearDown();
    driver_.reset();
  }

  // Expects exactly one log line with the prefix and returns what follows it. The added comma
  // closes the last pair, so each value ends at a comma.
  std::string InForce(const std::string& prefix) {
    Lines lines = game.LogLinesStartingWith(prefix);
    EXPECT_EQ(lines.size(), 1u) << prefix;
    return lines.empty() ? "" : lines[0].substr(prefix.size()) + ",";
  }
  // From "ToggleOverlay=F5,ToggleRaids=F6," the setting ToggleRaids gives "F6". The first place
  // where the name and "=" stand together is taken, so no setting's name may be the tail of one
  // listed before it.
  static std::string Bound(const std::string& inForce, const std::string& setting) {
    std::size_t at = inForce.find(setting + "=");
    if (at == std::string::npos) return "";
    at += setting.size() + 1;
    return inForce.substr(at, inForce.find(',', at) - at);
  }

  std::vector<std::string> OverlayTexts() {
    std::vector<std::string> out;
    // Text drawn at a height of 0.8 or more is not counted as part of the overlay.
    for (const sim::ScreenText& t : d().Texts())
      if (t.y < 0.8f) out.push_back(t.text);
    return out;
  }

  GameFolder game;
  // The size must match the number of entries: a spare element would have a null setting, from
  // which Bound cannot build its string.
  Action actions[6] = {{"ToggleOverlay", "ToggleHud", "", ""},      {"ToggleHerding", "Herding", "", ""},
                       {"SpawnTestCows", "Spawn cows/amount", "", ""}, {"CaptureCoordinates", nullptr, "", ""},
                       {"ToggleRaids", "Toggle Rustlers", "", ""},  {"ToggleCowboys", "Toggle Cowboys", "", ""}};
};

TEST_F(PlayerTexts, OverlayNamesEachBindingByTheWordsTheGuidesUse) {
  std::string overlay;
  // The line end between texts keeps a match from running over from one overlay line into the
  // next.
  for (const std::string& line : OverlayTexts()) overlay += line + "\n";
  for (const Action& a : actions) {
    // An empty key would make the search below look for "()", which the capture's check would pass
    // without proving anything.
    ASSERT_FALSE(a.key.empty()) << a.setting;
    if (a.overlayWords != nullptr)
      EXPECT_TRUE(Contains(overlay, std::string(a.overlayWords) + " (" + a.key + ")")) << a.setting << "\n" << overlay;
    else
      EXPECT_FALSE(Contains(overlay, "(" + a.key + ")")) << a.setting << " is on the overlay now:\n" << overlay;
  }
}

TEST_F(PlayerTexts, GuideKeysTableHoldsEachActionsOverlayWordsKeyAndPadInForce) {
  Lines section = GuideSection("KEYS AND PAD BUTTONS");
  for (const Action& a : actions) {
    std::string words = a.overlayWords != nullptr ? a.overlayWords : "(not on it)";
    int rows = 0;
    for (const std::string& line : section) {
      Lines c = Columns(line);
      // The columns are the overlay's words, key, pad and what the action does; prose and shorter
      // lines fall out here.
      if (c.size() < 4 || c[0] != words) continue;
      ++rows;
      EXPECT_EQ(c[1], a.key) << line;
      EXPECT_EQ(c[2], a.pad) << line;
    }
    // None means the row is missing or its words differ; two would leave the player with rival
    // entries.
    EXPECT_EQ(rows, 1) << "README.txt's keys table has no one row for " << words;
  }
}

// The guide's picture of the overlay, line by line: each line's label (its text before the last
// ": ") is one the overlay draws, and every label the overlay draws is in the picture.
TEST_F(PlayerTexts, GuidePictureOfTheOverlayShowsItsLinesAsDrawn) {
  // "Herd size: 10" becomes "Herd size", so changing values are not compared. Text without ": " is
  // kept whole.
  auto label = [](const std::string& text) { return text.substr(0, text.rfind(": ")); };
  Lines drawn;
  for (const std::string& text : OverlayTexts()) drawn.push_back(label(text));
  Lines pictured;
  bool in = false;
  for (const std::string& line : GuideSection("KEYS AND PAD BUTTONS")) {
    // The picture starts after this sentence. Blank lines before its first entry are passed over,
    // and the first one after it ends the picture. Only lines indented by exactly two blanks
    // count, and only their first column, so notes to the right are left out.
    if (Contains(line, "Its words, from the top")) in = true;
    else if (in && line.empty() && !pictured.empty()) break;
    else if (in && line.rfind("  ", 0) == 0 && line.find_first_not_of(' ') == 2) pictured.push_back(label(Columns(line)[0]));
  }
  for (const std::string& p : pictured)
    EXPECT_TRUE(std::find(drawn.begin(), drawn.end(), p) != drawn.end()) << "README.txt pictures an overlay line '" << p << "'";
  // Also catches a picture that was not found at all: with nothing pictured, the loop above checks
  // nothing, but every drawn label fails here.
  for (const std::string& l : drawn)
    EXPECT_TRUE(std::find(pictured.begin(), pictured.end(), l) != pictured.end()) << "README.txt leaves out the overlay's '" << l << "'";
}

TEST_F(PlayerTexts, ModdersHotkeyTableHoldsTheKeyAndPadInForce) {
  std::string readme = ReadText(DROVER_MODDERS_README);
  // The leading line end ties the match to the start of a table row, with key and pad as its first
  // two cells.
  for (const Action& a : actions)
    EXPECT_TRUE(Contains(readme, "\n| " + a.key + " | " + a.pad + " | ")) << a.setting << ": " << a.key << ", " << a.pad;
}

// Each statement of a period, a price rule, a reach or a file name, as each text writes it,
// built from the constant it must follow.
struct Statement {
  const char* file;
  // May hold line ends of its own; they are flattened like the file's before the search.
  std::string phrase;
};

TEST(PlayerTextStatements, FollowThePluginsConstants) {
  const long wageMinutes = WagePeriodMs / 60000;
  // Only the parts built from constants move with them. Fixed wording, such as "once a minute" or
  // "10% higher", has to be kept in step with the plug-in by hand.
  const Statement statements[] = {
      // periods, in minutes of play: the game timer, not the game's clock
      {DROVER_PLAYER_README, "pay them every " + Word(wageMinutes) + " minutes of play"},
      {DROVER_PLAYER_README, "Cowboys are paid\nevery " + Word(wageMinutes) + " minutes of play"},
      {DROVER_PLAYER_README, "then wages every " + Word(wageMinutes) + " minutes of play"},
      {DROVER_PLAYER_README, "at most once a minute of play while you drive"},
      {DROVER_MODDERS_README, "paid their wages every " + Word(wageMinutes) + " minutes of play"},
      {DROVER_MODDERS_README, "(wages every " + std::to_string(WagePeriodMs / 1000) + " s, the herd every " +
                                  std::to_string(HerdUpdatePeriodMs / 1000) + " s, the raid roll every " +
                                  std::to_string(RaidRollPeriodMs / 60000) + " min, the\n  book's herd place every " +
                                  std::to_string(BookDrivePeriodMs / 1000) + " s)"},
      // prices and the sale
      {DROVER_PLAYER_README, "buys one cow for " + Money(CowPriceCents)},
      {DROVER_PLAYER_README, "A cow           " + Money(CowPriceCents) + " at a buy camp"},
      {DROVER_PLAYER_README, "hires one for " + Money(CowboyHireCents)},
      {DROVER_PLAYER_README, "A cowboy        " + Money(CowboyHireCents) + " to hire"},
      {DROVER_PLAYER_README, "(" + std::to_string(std::lround(WageCentsPerSkillStep)) +
                                 " cents for each point of his skill, plus " +
                                 std::to_string(std::lround(WageCentsPerSkillStep)) + ")"},
      {DROVER_PLAYER_README, "A sale          " + Money(CowSalePriceCents) + " for each cow sold, then the market's payment: " +
                                 Money(CowSalePriceCents) + " for each cow sold,"},
      {DROVER_PLAYER_README, "from " + std::to_string(std::lround(MarketFactorMin * 100)) + "% to " +
                                 std::to_string(std::lround(MarketFactorMax * 100)) + "%"},
      {DROVER_MODDERS_README, "buys one cow for " + Money(CowPriceCents)},
      {DROVER_MODDERS_README, "hires a cowboy for " + Money(CowboyHireCents)},
      {DROVER_MODDERS_README, "A sale pays " + Money(CowSalePriceCents) + " for each cow sold"},
      {DROVER_MODDERS_README, "A cowboy's wage is (skill + 1) × " + std::to_string(std::lround(WageCentsPerSkillStep)) + " cents"},
      // reputation and skill
      {DROVER_PLAYER_README, "always stays between " + std::to_string(ReputationMin) + " and +" + std::to_string(ReputationMax)},
      {DROVER_PLAYER_README, "Above " + std::to_string(GoodReputation) + ", the\nmarket's payment is 10% higher; below " +
                                 std::to_string(BadReputation) + ", it is 10% lower"},
      {DROVER_PLAYER_README, "goes up to " + std::to_string(MaxHerdingSkill) + " after a sale of more than " +
                                 std::to_string(SkillRaiseHeadCount) + " cows"},
      {DROVER_MODDERS_README, "stays within " + std::to_string(ReputationMin) + " and +" + std::to_string(ReputationMax)},
      {DROVER_MODDERS_README, "while reputation is above " + std::to_string(GoodReputation) + " or 0.9 while it\nis below " +
                                  std::to_string(BadReputation)},
      // reaches and counts
      {DROVER_PLAYER_README, "within " + Metres(CampReachSq) + " of a buy camp"},
      {DROVER_PLAYER_README, "within " + Metres(SaleReachSq) + " of a sale camp"},
      {DROVER_PLAYER_README, "fewer than " + std::to_string(MaxCowboys) + " cowboys"},
      {DROVER_PLAYER_README, "Hire up to " + Word(static_cast<long>(MaxCowboys)) + " cowboys"},
      {DROVER_PLAYER_README, "Spawn cows/amount   O        Select + LS    " + Word(DebugSpawnCount) + " test cows"},
      {DROVER_MODDERS_README, "| O | Select + LS | spawns " + Word(DebugSpawnCount) + " test cows"},
      // the files the mode reads and writes
      {DROVER_PLAYER_README, std::string(SettingsFileName) + "    its settings"},
      {DROVER_PLAYER_README, std::string("writes ") + LogFileName + " in the game folder"},
      {DROVER_PLAYER_README, std::string("in the file ") + BookFileName + " in the game folder"},
      {DROVER_PLAYER_README, std::string("moves it aside to ") + DamagedBookFileName},
      {DROVER_PLAYER_README, std::string("cannot be used, to ") + CoordinatesFileName + " in the game folder"},
      {DROVER_SHIPPED_INI, std::string("writes what it made of it to ") + LogFileName},
      {DROVER_SHIPPED_INI, std::string("in the file ") + BookFileName + " beside this one"},
      {DROVER_MODDERS_README, std::string("or to `") + CoordinatesFileName + "` in the game's working folder when the clipboard fails"},
      {DROVER_MODDERS_README, std::string("ranch down in `") + BookFileName + "`"},
      {DROVER_MODDERS_README, std::string("aside to the first free name of `") + DamagedBookFileName + "`"},
  };
  for (const Statement& s : statements) {
    std::string text = ReadText(s.file);
    // A statement may be wrapped anywhere: a line end and its indent read as one blank.
    auto flat = [](std::string t) {
      // "paid\r\n  every" and "paid every" both come out as "paid every". Runs of blanks within a
      // line are kept, so table rows must match the file's column spacing exactly.
      std::string out;
      for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r') continue;
        if (t[i] == '\n') {
          out += ' ';
          while (i + 1 < t.size() && t[i + 1] == ' ') ++i;
        } else {
          out += t[i];
        }
      }
      return out;
    };
    // Not fatal, so one run reports every statement that no longer holds.
    EXPECT_TRUE(Contains(flat(text), flat(s.phrase))) << s.file << " does not say: " << s.phrase;
  }
}

}  // namespace
