// Roster operations run by themselves on the script fibre, for the outcomes the loop's own
// gating keeps the player from reaching: a hire with the roster full (the prompt is withdrawn at
// three), a wage pass that meets dead riders (the availability pass drops them first), and
// dismissal by nearest search or by a stale target (the prompt always hands over a rider in reach).
#include <string>
#include <vector>

#include "cowboys/cowboys.h"
#include "ranch/ranch.h"
#include "sim_fixture.h"

namespace {

uint32_t H(const char* name) { return sim::HashName(name); }

class RosterTest : public SimTest {
 protected:
  void SetUp() override {
    options.startGameTimeMs = 400000;  // the first wage period is over
    CowboyList.clear();
    CowboyBlipList.clear();
    StatusMessage.clear();
    Reputation = 0;
    LastWageTime = 0;
  }

  // A rider on his horse at the point, on the roster with the skill's wage.
  Cowboy& Add(const char* name, int skill, sim::Pos at) {
    uint32_t horse = d().world().NewCharacter(H("A_C_HORSE_KENTUCKYSADDLE_GREY"), at, 0);
    uint32_t rider = d().world().NewCharacter(H("A_M_M_RANCHER_01"), at, 0);
    d().world().Find(rider)->mount = horse;
    Cowboy c{};
    c.Rider = rider;
    c.Horse = horse;
    c.Skill = skill;
    c.Wage = (static_cast<float>(skill) + 1.0f) * 5.0f;
    c.Name = name;
    CowboyList.push_back(c);
    return CowboyList.back();
  }

  bool Exists(uint32_t handle) { return d().world().Exists(handle); }

  void Run(void (*fn)()) { ASSERT_TRUE(d().RunScript(fn)); }

  int Calls(const std::string& name) {
    int n = 0;
    for (const sim::CallRecord& c : d().CallLog()) n += c.name == name;
    return n;
  }
};

TEST_F(RosterTest, HireWithTheRosterFullSaysSoWithoutLookingAtTheMoney) {
  for (const char* name : {"Jake", "Buck", "Tex"}) Add(name, 3, {0, 0, 0});
  d().SetCash(100000);
  d().SetCallLog(true);
  Run([] { HireCowboy(); });
  EXPECT_EQ(StatusMessage, "You already have the maximum number of cowboys hired!");
  EXPECT_EQ(CowboyList.size(), 3u);
  EXPECT_EQ(d().Cash(), 100000);
  EXPECT_EQ(Calls("CashBalance"), 0);
  EXPECT_EQ(Calls("TakeCash"), 0);
  EXPECT_EQ(Calls("CreateCharacter"), 0);
  EXPECT_EQ(Reputation, 0);
}

// A dead or vanished rider's wage is left out of the total, yet he still rolls for desertion;
// with nobody alive the pass charges and says nothing, but the period is spent.
TEST_F(RosterTest, WagePassChargesOnlyLivingRidersButRollsEveryone) {
  struct Case {
    const char* what;
    int32_t balance;
    bool killBuck, vanishJake;
    std::vector<int32_t> rolls;
    int32_t charged;
    const char* message;
    size_t left;
  };
  const Case cases[] = {
      {"dead wage left out", 20, true, false, {}, 20, "Paid $0.20 in cowboy wages", 2},
      {"short: the dead one rolls too", 19, true, false, {99, 0}, 0,
       "Cowboy Buck left due to unpaid wages! Your reputation has suffered", 1},
      {"nobody alive", 1000, true, true, {}, 0, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CowboyList.clear();
    StatusMessage.clear();
    Reputation = 0;
    LastWageTime = 0;
    d().world().callLog.clear();
    Cowboy& jake = Add("Jake", 3, {0, 0, 0});
    uint32_t jakeRider = jake.Rider;
    Cowboy& buck = Add("Buck", 5, {5, 0, 0});
    uint32_t buckRider = buck.Rider, buckHorse = buck.Horse;
    if (c.killBuck) d().Kill(buckRider);
    if (c.vanishJake) d().Vanish(jakeRider);
    d().SetCash(c.balance);
    d().SetCallLog(true);
    d().ForceRandom(c.rolls);
    Run([] { PayCowboyWages(); });

    EXPECT_EQ(d().Cash(), c.balance - c.charged);
    EXPECT_EQ(StatusMessage, c.message);
    EXPECT_EQ(Calls("RandomIntInRange"), static_cast<int>(c.rolls.size()));
    EXPECT_EQ(CowboyList.size(), c.left);
    EXPECT_EQ(LastWageTime, static_cast<int32_t>(d().GameTime()));
    if (c.left == 1) {
      EXPECT_EQ(CowboyList[0].Name, "Jake");
      EXPECT_FALSE(Exists(buckRider) || Exists(buckHorse));
      EXPECT_EQ(Reputation, -2);
    } else {
      EXPECT_EQ(Reputation, 0);
    }
  }
}

// Target 0: the nearest rider strictly within reach (50 m mounted, 10 m on foot) is dismissed; of
// two equally near the earlier one. His rider and horse go; nothing is refunded.
TEST_F(RosterTest, DismissWithoutATargetTakesTheNearestWithinReach) {
  struct Case {
    bool mounted;
    std::vector<float> offsets;  // along x from the player, one cowboy each
    int chosen;                  // -1: nobody
  };
  const Case cases[] = {
      {true, {49}, 0},   {true, {50}, -1},      {false, {9}, 0},     {false, {10}, -1},
      {false, {6, -6}, 0}, {false, {8, 5}, 1}, {false, {12, 9.5f}, 1},
  };
  const char* const names[] = {"Jake", "Buck"};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.offsets) + (c.mounted ? " mounted" : " on foot"));
    CowboyList.clear();
    d().SetPlayerPosition(1000.0f, 300.0f, 80.0f);
    d().SetPlayerMounted(c.mounted);
    std::vector<uint32_t> riders, horses;
    for (size_t i = 0; i < c.offsets.size(); ++i) {
      Cowboy& cb = Add(names[i], 2, {1000.0f + c.offsets[i], 300.0f, 80.0f});
      riders.push_back(cb.Rider);
      horses.push_back(cb.Horse);
    }
    int32_t cash = d().Cash();
    Run([] { DismissCowboy(0); });

    if (c.chosen < 0) {
      EXPECT_EQ(StatusMessage, "No cowboy to dismiss!");
      EXPECT_EQ(CowboyList.size(), c.offsets.size());
      continue;
    }
    EXPECT_EQ(StatusMessage, std::string("Dismissed cowboy ") + names[c.chosen]);
    EXPECT_EQ(CowboyList.size(), c.offsets.size() - 1);
    for (size_t i = 0; i < riders.size(); ++i) {
      bool gone = static_cast<int>(i) == c.chosen;
      EXPECT_EQ(Exists(riders[i]), !gone);
      EXPECT_EQ(Exists(horses[i]), !gone);
    }
    EXPECT_EQ(d().Cash(), cash);
    EXPECT_EQ(Reputation, 0);
  }
}

TEST_F(RosterTest, DismissByTargetMatchesTheRosterNotTheWorld) {
  Run([] { DismissCowboy(0); });
  EXPECT_EQ(StatusMessage, "No cowboys to dismiss!");

  Cowboy& jake = Add("Jake", 2, {0, 0, 0});
  uint32_t jakeRider = jake.Rider;
  Cowboy& buck = Add("Buck", 2, {3, 0, 0});
  uint32_t buckRider = buck.Rider, buckHorse = buck.Horse;
  static uint32_t target;
  target = d().world().NewCharacter(H("A_M_M_RANCHER_01"), {1, 0, 0}, 0);  // no cowboy of ours
  Run([] { DismissCowboy(target); });
  EXPECT_EQ(StatusMessage, "No cowboy to dismiss!");
  EXPECT_EQ(CowboyList.size(), 2u);

  d().Vanish(buckRider);  // the record still names him
  target = buckRider;
  Run([] { DismissCowboy(target); });
  EXPECT_EQ(StatusMessage, "Dismissed cowboy Buck");
  ASSERT_EQ(CowboyList.size(), 1u);
  EXPECT_EQ(CowboyList[0].Rider, jakeRider);
  EXPECT_FALSE(Exists(buckHorse));
}

}  // namespace
