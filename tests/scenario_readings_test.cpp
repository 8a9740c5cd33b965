// Every scenario of the catalogue under the game's milder answers: each reading of the simulator's
// table flipped to its milder side alone, and all of them at once (the harsher defaults are
// scenario_test.cpp's). Each play must meet its own expectations, act once for each prompt the
// player completed, and account for every cent, the sale's payments moved or, under
// payment-code=ignored, asked for and left unpaid. The same file runs against Drover.asi under
// Wine.
#include <cctype>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "scenario.h"
#include "sim_fixture.h"

namespace {

constexpr int32_t PerHeadPriceCents = 2500;
const char AllMilder[] = "all";

// "all", or the name of the one reading flipped.
std::vector<std::string> Flips() {
  std::vector<std::string> flips = {AllMilder};
  for (const sim::ReadingInfo& r : sim::ReadingTable()) flips.push_back(r.name);
  return flips;
}

std::vector<std::string> ScenarioNames() {
  std::vector<std::string> names;
  for (const scenarios::Scenario& s : scenarios::Catalogue()) names.push_back(s.name);
  return names;
}

using Param = std::tuple<std::string, std::string>;  // scenario, flip

std::string Identifier(const std::string& text) {
  std::string out;
  for (char c : text) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return out;
}

std::string TestName(const ::testing::TestParamInfo<Param>& info) {
  const std::string& flip = std::get<1>(info.param);
  return Identifier(std::get<0>(info.param)) + "__" + (flip == AllMilder ? "all_milder" : Identifier(flip) + "_milder");
}

// The default readings with `flip` (one reading's name, or "all") at its milder answer.
sim::GameReadings Milder(const std::string& flip) {
  sim::GameReadings r;
  for (const sim::ReadingInfo& info : sim::ReadingTable())
    if (flip == AllMilder || flip == info.name) r.*info.field = false;
  return r;
}

int TimesCompleted(const scenarios::Run& run, const std::string& label) {
  int n = 0;
  for (const scenarios::Run::Event& e : run.timeline) n += e.text == "player completes \"" + label + "\"";
  return n;
}

class ScenarioUnderReading : public SimTest, public ::testing::WithParamInterface<Param> {
 protected:
  scenarios::Run Play(const scenarios::Scenario& s, const sim::GameReadings& readings) {
    options = scenarios::OptionsFor(s, s.defaultSeed);
    options.junkHighBits = true;
    scenarios::Run run;
    d().Readings() = readings;
    if (!d().Load()) {
      ADD_FAILURE() << d().PluginPath() << ": " << d().LoadError();
      return run;
    }
    scenarios::Play(s, d(), run);
    for (const std::string& f : run.failures) ADD_FAILURE() << s.name << ": " << f;
    return run;
  }
};

TEST_P(ScenarioUnderReading, MeetsItsExpectationsActsOncePerPromptAndAccountsForEveryCent) {
  const scenarios::Scenario* s = scenarios::FindScenario(std::get<0>(GetParam()));
  ASSERT_NE(s, nullptr);
  const sim::GameReadings readings = Milder(std::get<1>(GetParam()));
  SCOPED_TRACE(sim::DescribeReadings(readings));
  scenarios::Run run = Play(*s, readings);
  const scenarios::Summary& sum = run.summary;
  ASSERT_FALSE(run.timeline.empty());

  // One completed hold, one action: a prompt the game keeps completed must not act again.
  EXPECT_EQ(sum.cowsBought, TimesCompleted(run, "Buy Cows"));
  EXPECT_EQ(static_cast<int>(sum.cowboysHired.size()), TimesCompleted(run, "Hire Cowboy"));
  int perHead = 0, market = 0;
  const std::vector<scenarios::MoneyChange> kinds = scenarios::SortLedger(d().Ledger());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const sim::LedgerEntry& e = d().Ledger()[i];
    if (kinds[i] != scenarios::MoneyChange::PerHead && kinds[i] != scenarios::MoneyChange::Market) continue;
    bool head = kinds[i] == scenarios::MoneyChange::PerHead;
    (head ? perHead : market) += 1;
    if (head) {
      EXPECT_EQ(e.asked, PerHeadPriceCents) << "a head's price, at " << e.gameTimeMs;
    } else {
      EXPECT_GT(e.asked, 0) << "the market's payment, at " << e.gameTimeMs;
    }
    // Paid with the game's own reason, the money moves under either reading of another reason.
    EXPECT_EQ(static_cast<uint32_t>(e.code), H("ADD_REASON_DEFAULT")) << "the sale's payment at " << e.gameTimeMs;
    EXPECT_EQ(e.delta, e.asked) << "the sale's payment at " << e.gameTimeMs;
  }
  EXPECT_EQ(market, TimesCompleted(run, "Sell Cows")) << "one market payment for each sale";
  EXPECT_EQ(perHead, sum.cowsSold);
  if (market > 0 && sum.fromSaveLoads == 0) {
    EXPECT_EQ(sum.cowsSold, sum.cowsBought) << "the sale takes the whole herd";
  }

  EXPECT_EQ(sum.otherChanges, 0);
  EXPECT_EQ(sum.startCash - sum.spentOnCows - sum.spentOnHires - sum.spentOnWages + sum.EarnedAtSale() + sum.fromSaveLoads,
            sum.endCash);
  EXPECT_EQ(sum.saleAskedNotMoved, 0) << "every payment asked for was paid, under either payment-code reading";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ScenarioUnderReading,
                         ::testing::Combine(::testing::ValuesIn(ScenarioNames()), ::testing::ValuesIn(Flips())), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ScenarioUnderReading);

}  // namespace
