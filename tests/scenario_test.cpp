// Every scenario of the catalogue, played to its end with its own seed: each of its expectations
// holds and the simulator sees no contract violation. The same file runs on the host build and
// against Drover.asi under Wine.
#include <cctype>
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

class Scenario : public SimTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(Scenario, PlaysToItsEndWithEveryExpectationMet) {
  const scenarios::Scenario* s = scenarios::FindScenario(GetParam());
  ASSERT_NE(s, nullptr);
  options.seed = s->defaultSeed;
  LoadPlugin();
  scenarios::Run run;
  s->play(driver(), run);
  for (const std::string& f : run.failures) ADD_FAILURE() << GetParam() << ": " << f;
  EXPECT_FALSE(run.timeline.empty()) << "a scenario notes what the player saw and did";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Scenario, ::testing::ValuesIn(ScenarioNames()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Scenario);

}  // namespace
