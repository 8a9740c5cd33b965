// The scenarios tell the truth whatever the player set and whatever the seed: under a Drover.ini
// that binds every action elsewhere (and starts the mode otherwise), each scenario still plays to
// its end with every expectation met, and its summary says what the screen last showed; the
// scenarios that wait on chance (a raid, the hands' pushes) meet theirs at every seed from 1 to 40.
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_folder.h"
#include "scenario.h"
#include "sim_fixture.h"

namespace {

struct IniCase {
  const char* name;
  const char* ini;
};

const IniCase IniCases[] = {
    {"FreeKeys",
     "[Keys]\nToggleOverlay = F1\nToggleHerding = Home\nSpawnTestCows = Insert\nCaptureCoordinates = Delete\n"
     "ToggleRaids = PageUp\nToggleCowboys = End\n"},
    // Punctuation, the numpad and a code; the mode starts with the overlay hidden, raids on and the
    // cowboys off, so each scenario must set the switches it needs.
    {"NamesCodesAndStart",
     "[Keys]\nToggleOverlay = Semicolon\nToggleHerding = NumPad5\nSpawnTestCows = F24\nCaptureCoordinates = 0x6B\n"
     "ToggleRaids = Backslash\nToggleCowboys = PageDown\n"
     "[Start]\nOverlayVisible = false\nRaidsEnabled = true\nCowboysEnabled = false\n"},
    {"OtherPadCombinations",
     "[Keys]\nToggleHerding = Home\n"
     "[Pad]\nToggleOverlay = LT + RT\nToggleHerding = LB + X\nToggleRaids = INPUT_FRONTEND_Y + INPUT_FRONTEND_ACCEPT\n"
     "ToggleCowboys = B + Down\n"},
};

std::string Identifier(const std::string& s) {
  std::string out;
  for (char c : s) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return out;
}

// The last value the overlay showed on a line, read from the last frame when it is up.
void ExpectSummaryMatchesScreen(const sim::Driver& d, const scenarios::Run& run) {
  if (!scenarios::ReadHud(d, "Reputation").shown) return;
  EXPECT_EQ(run.summary.reputation, scenarios::HudValue(d, "Reputation"));
  EXPECT_EQ(run.summary.herdingSkill, scenarios::HudValue(d, "Herding Skill"));
}

class AnyPlay : public SimTest {
 protected:
  scenarios::Run Play(const scenarios::Scenario& s, uint64_t seed, const std::string& pluginFolder) {
    options = scenarios::OptionsFor(s, seed);  // a scenario with settings: a game folder of its own
    options.junkHighBits = true;
    if (!pluginFolder.empty()) {
      options.pluginFolder = pluginFolder;
      options.removePluginFolder = false;
    }
    scenarios::Run run;
    if (!driver().Load()) {
      ADD_FAILURE() << driver().PluginPath() << ": " << driver().LoadError();
      return run;
    }
    scenarios::Play(s, driver(), run);
    for (const std::string& f : run.failures) ADD_FAILURE() << s.name << " at seed " << seed << ": " << f;
    return run;
  }
};

class UnderSettings : public AnyPlay,
                      public ::testing::WithParamInterface<std::tuple<IniCase, std::string>> {};

TEST_P(UnderSettings, EveryScenarioMeetsItsExpectationsAndItsSummaryMatchesTheScreen) {
  const IniCase& c = std::get<0>(GetParam());
  const scenarios::Scenario* s = scenarios::FindScenario(std::get<1>(GetParam()));
  ASSERT_NE(s, nullptr);
  GameFolder folder("game");
  folder.Write("Drover.ini", c.ini);
  scenarios::Run run = Play(*s, s->defaultSeed, folder.Path());
  std::string log = folder.Read("Drover.log");
  for (std::size_t at = log.find("Drover.ini:"); at != std::string::npos; at = log.find("Drover.ini:", at + 1))
    EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(log[at + 11]))) << "every line of the file applies:\n" << log;
  ExpectSummaryMatchesScreen(driver(), run);
  driver().Unload();
}

std::vector<std::string> ScenarioNames() {
  std::vector<std::string> names;
  for (const scenarios::Scenario& s : scenarios::Catalogue()) names.push_back(s.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Ini, UnderSettings, ::testing::Combine(::testing::ValuesIn(IniCases), ::testing::ValuesIn(ScenarioNames())),
                         [](const ::testing::TestParamInfo<std::tuple<IniCase, std::string>>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + Identifier(std::get<1>(info.param));
                         });

// Without a settings file too, whatever the device: the pad's drive once named the keys' labels
// and stopped reading the overlay when it named the pad's.
using DefaultSettings = AnyPlay;

TEST_F(DefaultSettings, EveryScenarioSummaryMatchesTheScreen) {
  for (const scenarios::Scenario& s : scenarios::Catalogue()) {
    SCOPED_TRACE(s.name);
    scenarios::Run run = Play(s, s.defaultSeed, "");
    ExpectSummaryMatchesScreen(driver(), run);
    EXPECT_FALSE(run.summary.reputation.empty()) << "the overlay was read";
    Restart();
  }
}

class AtSeed : public AnyPlay, public ::testing::WithParamInterface<std::tuple<std::string, int>> {};

TEST_P(AtSeed, ScenarioMeetsItsExpectations) {
  const scenarios::Scenario* s = scenarios::FindScenario(std::get<0>(GetParam()));
  ASSERT_NE(s, nullptr);
  Play(*s, static_cast<uint64_t>(std::get<1>(GetParam())), "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, AtSeed,
                         ::testing::Combine(::testing::Values("rustler-raid", "cowboys-strays"), ::testing::Range(1, 41)),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, int>>& info) {
                           return Identifier(std::get<0>(info.param)) + "_" + std::to_string(std::get<1>(info.param));
                         });

}  // namespace
