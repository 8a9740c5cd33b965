// Every scenario of the catalogue, played to its end with its own seed: each of its expectations
// holds and the simulator sees no contract violation. Then the default cattle drive read back from
// the world and the ledger. The same file runs on the host build and against Drover.asi under Wine.
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scenario.h"
#include "sim_fixture.h"

namespace {

std::vector<std::string> ScenarioNames() {
  std::vector<std::string> names;
  for (const scenarios::Scenario& s : scenarios::Catalogue()) names.push_back(s.name);
  return names;
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name;
  for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// Plays a scenario on a freshly loaded plug-in, with the fixture's junk in unused result halves.
class ScenarioTest : public SimTest {
 protected:
  scenarios::Run Play(const scenarios::Scenario& s, uint64_t seed) {
    options = scenarios::OptionsFor(s, seed);
    options.junkHighBits = true;
    driver_.reset();
    scenarios::Run run;
    if (!driver().Load()) {
      ADD_FAILURE() << driver().PluginPath() << ": " << driver().LoadError();
      return run;
    }
    scenarios::Play(s, driver(), run);
    for (const std::string& f : run.failures) ADD_FAILURE() << s.name << ": " << f;
    return run;
  }

  const scenarios::Scenario& DefaultDrive() { return scenarios::Catalogue().front(); }
};

class Scenario : public ScenarioTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(Scenario, PlaysToItsEndWithEveryExpectationMet) {
  const scenarios::Scenario* s = scenarios::FindScenario(GetParam());
  ASSERT_NE(s, nullptr);
  scenarios::Run run = Play(*s, s->defaultSeed);
  EXPECT_FALSE(run.timeline.empty()) << "a scenario notes what the player saw and did";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Scenario, ::testing::ValuesIn(ScenarioNames()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Scenario);

// The sale camp the default drive delivers to.
const sim::Pos SaleCampA = CampPos(CampKind::Sale, 0);

float Distance(const sim::Pos& a, const sim::Pos& b) {
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int EverCreated(const sim::Driver& d, sim::Role role) {
  int n = 0;
  for (const auto& entry : d.world().characters)
    if (d.world().RoleOf(entry.second) == role) ++n;
  return n;
}

using CattleDrive = ScenarioTest;

TEST_F(CattleDrive, IsTheDefaultScenario) { EXPECT_STREQ(DefaultDrive().name, "cattle-drive"); }

TEST_F(CattleDrive, EveryCowBoughtReachesTheSaleCampAndIsSold) {
  scenarios::Run run = Play(DefaultDrive(), DefaultDrive().defaultSeed);
  const scenarios::Summary& s = run.summary;
  EXPECT_GE(s.cowsBought, 10) << "about a dozen head";
  EXPECT_EQ(EverCreated(driver(), sim::Role::Cow), s.cowsBought) << "every cow in the world was bought";
  EXPECT_EQ(s.cowsSold, s.cowsBought);
  for (const auto& entry : driver().world().characters) {
    const sim::Character& c = entry.second;
    if (driver().world().RoleOf(c) != sim::Role::Cow) continue;
    EXPECT_FALSE(c.exists) << "cow " << c.handle << " was sold and taken away";
    EXPECT_LT(Distance(c.pos, SaleCampA), 40.0f) << "cow " << c.handle << " was last seen away from the sale camp";
  }
  EXPECT_EQ(scenarios::HudValue(driver(), "Herd size"), "0");
}

TEST_F(CattleDrive, MoneyBalancesToTheCentFromTheLedger) {
  scenarios::Run run = Play(DefaultDrive(), DefaultDrive().defaultSeed);
  const scenarios::Summary& s = run.summary;

  int32_t balance = s.startCash;
  bool started = false;
  for (const sim::LedgerEntry& e : driver().Ledger()) {
    if (!started && e.kind == "set") continue;
    started = true;
    balance += e.delta;
    ASSERT_EQ(e.balance, balance) << "a cash change the ledger does not account for, at " << e.gameTimeMs << " ms";
  }
  EXPECT_EQ(s.endCash, driver().Cash());
  EXPECT_EQ(s.otherChanges, 0);
  EXPECT_EQ(s.startCash - s.spentOnCows - s.spentOnHires - s.spentOnWages + s.EarnedAtSale(), s.endCash);

  // Each term is what the mode's prices make of what the player did.
  EXPECT_EQ(s.spentOnCows, 2000 * s.cowsBought);
  int hands = EverCreated(driver(), sim::Role::Cowboy);
  EXPECT_GE(hands, 1);
  EXPECT_EQ(static_cast<int>(s.cowboysHired.size()), hands);
  EXPECT_EQ(s.spentOnHires, 2500 * hands);
  EXPECT_EQ(s.cowboysGone, 0) << "money enough: nobody leaves";
  int32_t wagesEachPass = 0;
  for (const scenarios::CowboySeen& c : s.cowboysHired) wagesEachPass += (c.skill + 1) * 5;
  EXPECT_GE(s.wagePasses, 1) << "the drive lives through a wage pass";
  EXPECT_EQ(s.spentOnWages, s.wagePasses * wagesEachPass);
  int32_t heads = 2500 * s.cowsSold;
  EXPECT_EQ(s.earnedPerHead, heads);
  EXPECT_GE(s.earnedFromMarket, static_cast<int32_t>(0.8 * heads));
  EXPECT_LE(s.earnedFromMarket, static_cast<int32_t>(1.2 * heads) + 2) << "at most the best market and full skill";
}

// The screen never blinks: from the first pass to the sale, every frame shows the overlay, also
// those the mode waits through inside a pass (a purchase's pause, a model load), and the status
// line stays up for its three seconds whatever the pass does meanwhile.
TEST_F(CattleDrive, EveryFrameShowsTheOverlay) {
  options = scenarios::OptionsFor(DefaultDrive().defaultSeed);
  options.junkHighBits = true;
  LoadPlugin();
  int frames = 0, blank = 0;
  std::string firstBlank;
  scenarios::Run run;
  run.onFrame = [&](sim::Driver& d) {
    ++frames;
    if (scenarios::HudValue(d, "Herd size").empty() && blank++ == 0) firstBlank = std::to_string(d.GameTime());
  };
  scenarios::Play(DefaultDrive(), driver(), run);
  EXPECT_TRUE(run.Passed());
  EXPECT_GT(frames, 20000);
  EXPECT_EQ(blank, 0) << "frames without the overlay, the first at " << firstBlank << " ms of game time";
}

TEST_F(CattleDrive, SameSeedsPlayTheSameTimeline) {
  uint64_t seed = DefaultDrive().defaultSeed;
  std::vector<scenarios::Run::Event> first = Play(DefaultDrive(), seed).timeline;
  std::vector<scenarios::Run::Event> again = Play(DefaultDrive(), seed).timeline;
  std::vector<scenarios::Run::Event> other = Play(DefaultDrive(), seed + 1).timeline;
  ASSERT_EQ(first.size(), again.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].gameMs, again[i].gameMs) << "event " << i;
    EXPECT_EQ(first[i].text, again[i].text) << "event " << i;
  }
  bool differs = first.size() != other.size();
  for (size_t i = 0; !differs && i < first.size(); ++i)
    differs = first[i].gameMs != other[i].gameMs || first[i].text != other[i].text;
  EXPECT_TRUE(differs) << "another seed plays another drive";
}

}  // namespace
