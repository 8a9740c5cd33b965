// The mode against the game's harsher answers, played through the hook: money the player spends
// while a model loads, a hire whose horse or rider the game would not create, a sale that sells
// nothing, and a ground query that fails under a raid. The same file runs on the host build and
// against Drover.asi under Wine.
#include <string>
#include <vector>

#include "cowboys_fixture.h"

namespace {

using namespace cowboys_test;

const char RaidMessage[] = "Rustlers Spotted! They are coming for you and your herd!";
const sim::Pos SaleCampB = {-754.0f, -1291.0f, 43.0f};

class GameAnswersTest : public CowboyTest {
 protected:
  void ExpectBalanceNeverBelowZero() {
    for (const sim::LedgerEntry& e : d().Ledger()) EXPECT_GE(e.balance, 0) << e.kind << " of " << e.delta;
  }

  size_t CowBlipsShown() {
    size_t n = 0;
    for (const sim::Blip* b : d().Blips()) n += b->style == H("BLIP_STYLE_OBJECTIVE");
    return n;
  }
};

// The balance is tested again once the cow or the cowboy stands: if the money spent meanwhile
// leaves too little, what was created is deleted, nothing is charged or recorded, and the player
// reads the refusal. A cow or cowboy kept is one paid for, and the balance never goes below zero.
TEST_F(GameAnswersTest, PurchaseOrHireNoLongerCoveredOnceTheModelHasLoadedIsRefused) {
  struct Case {
    const char* what;
    bool hire;
    int32_t start, duringLoad;
    bool kept;
    const char* message;
  };
  const Case cases[] = {
      {"a cow still covered", false, 2500, 2000, true, "You bought a Cow!"},
      {"a cow no longer covered", false, 2500, 1999, false, "Not enough money to buy a Cow!"},
      {"a cowboy still covered", true, 3000, 2500, true, "Hired cowboy Jake (Skill: 1/5)"},
      {"a cowboy no longer covered", true, 3000, 2499, false, "Not enough money to hire a cowboy!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    StartAtCamp();
    d().SetCash(c.start);
    d().SetModelLoadFrames(3);
    d().SetCashDuringNextModelLoad(c.duringLoad);
    if (c.hire) {
      ASSERT_TRUE(Hire(Draws{}));
    } else {
      Buy();
    }
    d().world().forcedRandom.clear();  // a refusal leaves the later draws unasked

    EXPECT_EQ(d().StatusLine(), c.message);
    EXPECT_EQ(d().Cash(), c.kept ? c.duringLoad - (c.hire ? 2500 : 2000) : c.duringLoad);
    EXPECT_EQ(TakenSoFar(), c.kept ? (c.hire ? 2500 : 2000) : 0);
    ExpectBalanceNeverBelowZero();
    size_t characters = c.kept ? (c.hire ? 2u : 1u) : 0u;
    EXPECT_EQ(d().OwnedCharacters().size(), characters);
    EXPECT_EQ(d().Characters(sim::Role::Cow).size() + Riders().size() + Horses().size(), characters);
    EXPECT_EQ(CowBlipsShown() + CowboyBlips().size(), c.kept ? 1u : 0u);
    EXPECT_EQ(ReputationShown(), c.kept && c.hire ? 1 : 0);
    EXPECT_EQ(OverlayLine("Herd size: "), !c.kept || c.hire ? "Herd size: 0" : "Herd size: 1");
    EXPECT_EQ(RosterShown(), c.kept && c.hire ? "Cowboys hired: 1/3" : "Cowboys hired: 0/3");
    for (const auto& m : d().world().models) EXPECT_FALSE(m.second.loaded || m.second.loading) << "a model kept";
  }
}

// A hire needs both the horse and the rider: whichever the game did create is deleted, nothing is
// charged, and the player is told no money was taken.
TEST_F(GameAnswersTest, HireWithoutItsHorseOrItsRiderTakesNothingAndLeavesNobody) {
  for (bool horseMissing : {true, false}) {
    SCOPED_TRACE(horseMissing ? "no horse" : "no rider");
    Restart();
    StartAtCamp();
    d().SetCash(5000);
    if (horseMissing) {
      d().FailNextCreations(1);  // the horse is created first
    } else {
      d().FailNextCreationsOf("A_M_M_RANCHER_01", 1);
    }
    ASSERT_TRUE(Hire(Draws{}));
    d().world().forcedRandom.clear();

    EXPECT_EQ(d().StatusLine(), "No cowboy turned up for hire. No money was taken.");
    EXPECT_EQ(d().Cash(), 5000);
    EXPECT_EQ(TakenSoFar(), 0);
    EXPECT_TRUE(Riders().empty());
    EXPECT_TRUE(Horses().empty());
    EXPECT_TRUE(d().OwnedCharacters().empty());
    EXPECT_TRUE(CowboyBlips().empty());
    EXPECT_EQ(RosterShown(), "Cowboys hired: 0/3");
    EXPECT_EQ(ReputationShown(), 0);
  }
}

// Completing "Sell Cows" with the herd away from every sale camp sells nothing and leaves the herd
// as it was, each cow still marked on the map.
TEST_F(GameAnswersTest, SaleOfNothingKeepsTheHerdAndItsBlips) {
  StartAtCamp();
  d().SetCash(10000);
  Buy();
  Buy();
  ASSERT_EQ(CowBlipsShown(), 2u);
  d().SetPlayerPosition(SaleCampB.x, SaleCampB.y, SaleCampB.z);
  d().RunFrames(1);
  size_t entries = d().Ledger().size();
  ASSERT_TRUE(d().CompletePrompt("Sell Cows"));
  d().RunFrames(2);

  EXPECT_EQ(d().Ledger().size(), entries);
  EXPECT_EQ(CowBlipsShown(), 2u);
  EXPECT_EQ(d().Characters(sim::Role::Cow).size(), 2u);
  EXPECT_EQ(d().OwnedCharacters().size(), 2u);
  EXPECT_EQ(OverlayLine("Herd size: "), "Herd size: 2");
}

// The game writes 0.0 where it cannot find the ground; the rustlers then ride in at the player's
// height, not at sea level.
TEST_F(GameAnswersTest, RustlersWhereTheGroundCannotBeFoundRideInAtThePlayersHeight) {
  options.startGameTimeMs = 1000000;  // the raid roll is due as soon as there is a herd to drive
  LoadPlugin();
  d().RunFrames(2);
  d().TapKey(sim::KeyO);  // ten test cows make the herd
  d().RunFor(1500);
  d().SetPlayerPosition(0.0f, 0.0f, 250.0f);
  d().FailGroundHeight(-1);  // never found, however long the raid waits
  d().SetCallLog(true);
  d().ForceRandom({0});  // the roll
  for (int i = 0; i < 5; ++i) d().ForceRandom({190000, 0, 10});  // distance, revolver, the player
  d().TapKey(sim::KeyR);
  d().TapKey(sim::KeyK);
  ASSERT_TRUE(d().RunUntil([&] { return d().StatusLine() == RaidMessage; }, 400));

  int created = 0;
  for (const sim::CallRecord& c : d().CallLog()) {
    if (c.name != "CreateCharacter") continue;
    ++created;
    EXPECT_EQ(SlotFloat(c.args[3]), 250.0f);
  }
  EXPECT_EQ(created, 10);
  EXPECT_EQ(d().Characters(sim::Role::Rustler).size(), 5u);
}

}  // namespace
