// Keeping the roster in order as the game plays it: wages every five minutes of game time with
// desertion when they cannot be paid, the availability pass of the 5-second upkeep, and dismissal
// through the "Dismiss Cowboy" prompt.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cowboys_fixture.h"

namespace {

using namespace cowboys_test;

const char* const Names[3] = {"Jake", "Buck", "Tex"};

// Starts 20 s before the first wage period ends, so the first wage pass comes at the first upkeep
// after 300 s of game time.
class UpkeepTest : public CowboyTest {
 protected:
  static constexpr int64_t FirstWagePassBy = 306000;  // the upkeep runs every 5 s

  // Hires one cowboy per skill, named Jake, Buck and Tex in hiring order; returns the riders.
  std::vector<uint32_t> StartWithCowboys(const std::vector<int>& skills) {
    options.startGameTimeMs = 280000;
    StartAtCamp();
    d().SetCash(2500 * static_cast<int32_t>(skills.size()));
    for (size_t i = 0; i < skills.size(); ++i) {
      if (!Hire({skills[i], static_cast<int>(i)})) ADD_FAILURE() << "hire " << i << " not offered";
    }
    std::vector<uint32_t> riders;
    for (const sim::Character* r : Riders()) riders.push_back(r->handle);
    EXPECT_EQ(riders.size(), skills.size());
    return riders;
  }

  bool Exists(uint32_t handle) { return d().world().Exists(handle); }
  uint32_t HorseOf(uint32_t rider) { return d().FindCharacter(rider)->mount; }
};

// Wages are the sum of the cowboys' wages, (skill + 1) x 5 cents each, charged at once and shown
// in dollars and cents.
TEST_F(UpkeepTest, WagePassChargesTheRosterInCents) {
  struct Case {
    std::vector<int> skills;
    int32_t balance;
    int32_t charged;
    const char* message;
  };
  const Case cases[] = {
      {{3, 4}, 45, 45, "Paid $0.45 in cowboy wages"},
      {{1}, 1000, 10, "Paid $0.10 in cowboy wages"},
      {{5}, 1000, 30, "Paid $0.30 in cowboy wages"},
      {{5, 5, 5}, 90, 90, "Paid $0.90 in cowboy wages"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Restart();
    StartWithCowboys(c.skills);
    d().SetCash(c.balance);
    size_t ledger = d().Ledger().size();
    auto seen = PlayUntil(FirstWagePassBy);

    ASSERT_EQ(d().Ledger().size(), ledger + 1);
    EXPECT_EQ(d().Ledger().back().kind, "take");
    EXPECT_EQ(d().Ledger().back().delta, -c.charged);
    EXPECT_GT(d().Ledger().back().gameTimeMs, 300000);
    EXPECT_EQ(d().Cash(), c.balance - c.charged);
    EXPECT_EQ(seen, std::vector<std::string>{c.message});
    EXPECT_EQ(Riders().size(), c.skills.size());

    // The next charge falls due only a full period later.
    d().SetCash(1000);
    int32_t taken = TakenSoFar();
    d().SetFps(5);
    PlayUntil(600000);
    EXPECT_EQ(TakenSoFar(), taken);
    PlayUntil(FirstWagePassBy + 300000);
    EXPECT_EQ(TakenSoFar(), taken + c.charged);
  }
}

// When the balance falls short nothing is taken and every cowboy rolls 0 .. 100 in hiring order;
// a roll under 30 sends him off with his horse, costs 2 reputation and names him. After a
// desertion the next cowboy moves up and takes the next roll.
TEST_F(UpkeepTest, UnpaidWagesMakeCowboysDesertOnLowRolls) {
  struct Case {
    std::vector<int> skills;
    int32_t balance;
    std::vector<int32_t> rolls;
    std::vector<int> stay;  // hiring indices still on the roster
  };
  const Case cases[] = {
      {{3, 4}, 44, {30, 29}, {0}},
      {{3, 4}, 44, {29, 30}, {1}},
      {{1, 2, 5}, 0, {0, 0, 0}, {}},
      {{1, 2, 5}, 54, {30, 100, 99}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.rolls));
    Restart();
    auto riders = StartWithCowboys(c.skills);
    std::vector<uint32_t> horses;
    for (uint32_t r : riders) horses.push_back(HorseOf(r));
    d().SetCash(c.balance);
    size_t ledger = d().Ledger().size();
    d().world().callLog.clear();
    d().SetCallLog(true);
    d().ForceRandom(c.rolls);
    auto seen = PlayUntil(FirstWagePassBy);

    EXPECT_EQ(d().Ledger().size(), ledger);
    EXPECT_EQ(d().Cash(), c.balance);
    size_t rolls = 0;
    for (const sim::CallRecord& call : d().CallLog())
      if (call.name == "RandomIntInRange") {
        ++rolls;
        EXPECT_EQ(static_cast<int32_t>(call.args[0]), 0);
        EXPECT_EQ(static_cast<int32_t>(call.args[1]), 100);
      }
    EXPECT_EQ(rolls, c.rolls.size());

    std::string lastGone;
    for (size_t i = 0; i < riders.size(); ++i) {
      bool stays = std::find(c.stay.begin(), c.stay.end(), static_cast<int>(i)) != c.stay.end();
      EXPECT_EQ(Exists(riders[i]), stays) << Names[i];
      EXPECT_EQ(Exists(horses[i]), stays) << Names[i];
      if (!stays) lastGone = Names[i];
    }
    int deserted = static_cast<int>(riders.size() - c.stay.size());
    EXPECT_EQ(ReputationShown(), static_cast<int>(riders.size()) - 2 * deserted);
    EXPECT_EQ(RosterShown(), "Cowboys hired: " + std::to_string(c.stay.size()) + "/3");
    if (deserted > 0) {
      EXPECT_EQ(seen, std::vector<std::string>{"Cowboy " + lastGone +
                                               " left due to unpaid wages! Your reputation has suffered"});
    } else {
      EXPECT_TRUE(seen.empty());
    }
  }
}

// A roster whose only rider has gone is emptied by the availability pass just before the wage
// pass, which then charges nothing and says nothing, but the period is spent all the same: a
// cowboy hired right after is first paid for five minutes later.
TEST_F(UpkeepTest, NoLivingRiderChargesNothingButSpendsTheWagePeriod) {
  auto riders = StartWithCowboys({5});
  d().SetCash(5000);
  d().Kill(riders[0]);
  size_t ledger = d().Ledger().size();
  auto seen = PlayUntil(FirstWagePassBy);
  EXPECT_EQ(seen, std::vector<std::string>{"Cowboy Jake is no longer available"});
  EXPECT_EQ(d().Ledger().size(), ledger);

  ASSERT_TRUE(Hire({2, 3}));
  ledger = d().Ledger().size();  // the fee
  d().SetFps(5);
  PlayUntil(600000);
  EXPECT_EQ(d().Ledger().size(), ledger);
  seen = PlayUntil(FirstWagePassBy + 300000);
  ASSERT_EQ(d().Ledger().size(), ledger + 1);
  EXPECT_EQ(d().Ledger().back().delta, -15);
  EXPECT_EQ(seen, std::vector<std::string>{"Paid $0.15 in cowboy wages"});
}

// The availability pass drops every cowboy whose rider is dead or gone, takes his horse away and
// leaves a dead rider to the game; the blips are rebuilt, one per remaining rider, every 5 s.
TEST_F(UpkeepTest, AvailabilityDropsLostRidersAndRebuildsOneBlipPerRider) {
  auto riders = StartWithCowboys({1, 2, 3});
  std::vector<uint32_t> horses;
  for (uint32_t r : riders) horses.push_back(HorseOf(r));

  std::vector<uint32_t> before;
  for (int pass = 0; pass < 2; ++pass) {
    d().RunFor(5100);
    auto blips = CowboyBlips();
    ASSERT_EQ(blips.size(), 3u);
    std::vector<uint32_t> followed, handles;
    for (const sim::Blip* b : blips) {
      followed.push_back(b->entity);
      handles.push_back(b->handle);
      EXPECT_EQ(b->sprite, H("blip_ambient_companion"));
    }
    EXPECT_EQ(followed, riders);
    EXPECT_NE(handles, before);  // made afresh, the old ones removed
    before = handles;
  }

  d().Kill(riders[0]);
  d().Vanish(riders[2]);
  auto seen = PlayUntil(d().GameTime() + 5100);
  EXPECT_EQ(seen, std::vector<std::string>{"Cowboy Tex is no longer available"});  // Jake's was replaced
  EXPECT_EQ(RosterShown(), "Cowboys hired: 1/3");
  EXPECT_TRUE(Exists(riders[0]));  // dead, left where he fell
  EXPECT_FALSE(Exists(horses[0]));
  EXPECT_FALSE(Exists(horses[2]));
  EXPECT_TRUE(Exists(riders[1]) && Exists(horses[1]));
  auto blips = CowboyBlips();
  ASSERT_EQ(blips.size(), 1u);
  EXPECT_EQ(blips[0]->entity, riders[1]);
}

// The prompt is offered for a cowboy within reach: 50 m while the player rides, 10 m on foot,
// both strict. Dismissing deletes rider and horse, refunds nothing and leaves the reputation.
TEST_F(UpkeepTest, DismissReachesCowboysWithinTheMountedOrOnFootRadius) {
  struct Case {
    bool mounted;
    float distance;
    bool reached;
  };
  const Case cases[] = {{true, 49.0f, true}, {true, 50.0f, false}, {false, 9.0f, true}, {false, 10.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.distance) + (c.mounted ? " mounted" : " on foot"));
    Restart();
    auto riders = StartWithCowboys({2});
    uint32_t horse = HorseOf(riders[0]);
    d().SetPlayerMounted(c.mounted);
    d().SetPlayerPosition(1000.0f, 300.0f, 80.0f);
    Mutable(horse).pos = sim::Pos{1000.0f + c.distance, 300.0f, 80.0f};
    d().RunFrames(2);
    int32_t cash = d().Cash();

    ASSERT_EQ(d().CompletePrompt("Dismiss Cowboy"), c.reached);
    if (!c.reached) continue;
    d().RunFrames(1);
    EXPECT_EQ(d().StatusLine(), "Dismissed cowboy Jake");
    EXPECT_FALSE(Exists(riders[0]));
    EXPECT_FALSE(Exists(horse));
    EXPECT_EQ(RosterShown(), "Cowboys hired: 0/3");
    EXPECT_EQ(d().Cash(), cash);
    EXPECT_EQ(ReputationShown(), 1);
  }
}

// The prompt hands over the first cowboy in hiring order within reach, so the dismissal's own
// search for the nearest meets a tie only when nobody was in reach as the pass chose and two are
// as it dismisses: the player completed "Dismiss Cowboy" with "Buy Cows", stepped out of reach
// before the pass and, in the purchase's pause, between the two.
TEST_F(UpkeepTest, DismissPicksTheEarlierOfTwoEquallyNearCowboys) {
  auto riders = StartWithCowboys({2, 3});
  d().SetCash(5000);
  d().SetPlayerMounted(false);
  d().SetPlayerPosition(CampX, CampY, CampZ);
  Mutable(HorseOf(riders[0])).pos = sim::Pos{CampX + 4.0f, CampY + 6.0f, CampZ};
  Mutable(HorseOf(riders[1])).pos = sim::Pos{CampX + 4.0f, CampY - 6.0f, CampZ};
  d().RunFrames(2);
  ASSERT_TRUE(d().CompletePrompt("Dismiss Cowboy"));
  ASSERT_TRUE(d().CompletePrompt("Buy Cows"));
  d().SetPlayerPosition(CampX - 4.5f, CampY, CampZ);  // still at the camp, both 10 m or more away
  d().ForceRandom({0, 99});
  d().RunFrames(1);
  d().SetPlayerPosition(CampX + 4.0f, CampY, CampZ);  // 6 m from each
  d().RunFor(1000);
  EXPECT_EQ(d().StatusLine(), "Dismissed cowboy Jake");
  EXPECT_FALSE(Exists(riders[0]));
  EXPECT_TRUE(Exists(riders[1]));
  EXPECT_EQ(OverlayLine("Herd size: "), "Herd size: 1") << "the cow was bought in the same pass";
}

// The player completes the prompt and is out of reach by the time the pass sees it.
TEST_F(UpkeepTest, DismissWithNobodyInReachChangesNothing) {
  auto riders = StartWithCowboys({2});
  d().SetPlayerPosition(1000.0f, 300.0f, 80.0f);
  Mutable(HorseOf(riders[0])).pos = sim::Pos{1005.0f, 300.0f, 80.0f};
  d().RunFrames(2);
  ASSERT_TRUE(d().CompletePrompt("Dismiss Cowboy"));
  d().SetPlayerPosition(1100.0f, 300.0f, 80.0f);
  d().RunFrames(1);
  EXPECT_EQ(d().StatusLine(), "No cowboy to dismiss!");
  EXPECT_TRUE(Exists(riders[0]));
  EXPECT_EQ(RosterShown(), "Cowboys hired: 1/3");
}

}  // namespace
