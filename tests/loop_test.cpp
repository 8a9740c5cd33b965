// The herd step of the ranch loop: it runs only while herding with a herd, prunes before it
// drives, rolls for a raid only while a herd is left, and rolls at most once per fifteen minutes
// of game time whatever the roll gives.
#include <map>
#include <string>
#include <vector>

#include "herd_fixture.h"

namespace {

using namespace herd_test;

constexpr int64_t RaidPeriodMs = 900000;

class LoopTest : public HerdTest {
 protected:
  // One cowboy hired at the camp (skill 3), so the cowboys' behaviour has someone to order.
  void HireOneCowboy() {
    ASSERT_TRUE(d().CompletePrompt("Hire Cowboy"));
    d().ForceRandom({0, 0, 3, 0});  // horse, saddle, skill, name
    d().RunFor(1000);
    ASSERT_EQ(d().Characters(sim::Role::Cowboy).size(), 1u);
  }

  // Raid rolls in the call log: the draw from 0 to 100 made right after the step reads the clock.
  int RaidRolls() {
    int n = 0;
    const std::vector<sim::CallRecord>& log = d().CallLog();
    for (size_t i = 1; i < log.size(); ++i) {
      if (log[i].name == "RandomIntInRange" && SlotInt(log[i].args[0]) == 0 && SlotInt(log[i].args[1]) == 100 &&
          log[i - 1].name == "GameTimer")
        ++n;
    }
    return n;
  }

  int OrdersTo(sim::Role role) {
    int n = 0;
    for (const sim::CallRecord& c : d().CallLog()) {
      if (c.name != "WalkToCoord" && c.name != "ClearTasks") continue;
      const sim::Character* ch = d().FindCharacter(static_cast<uint32_t>(c.args[0]));
      if (ch != nullptr && d().world().RoleOf(*ch) == role) ++n;
    }
    return n;
  }
};

// Every timer long overdue and a cowboy hired, the player 40 m off: with herding off, or on with
// no cow, three seconds of play prune nothing, order neither cows nor cowboy and roll for no raid.
// Herding on with a herd does all of it, and the dead cow leaves the herd.
TEST_F(LoopTest, HerdStepRunsOnlyWhileHerdingWithAHerd) {
  struct Case {
    const char* name;
    bool herding;
    int cows;  // bought; the first then dies
    int herdShown, cowOrders, cowboyOrders, raidRolls;
  };
  const Case cases[] = {
      {"herding off with a herd", false, 2, 2, 0, 0, 0},
      {"herding on with no herd", true, 0, 0, 0, 0, 0},
      {"herding on with a herd", true, 2, 1, 3, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    options.startGameTimeMs = 2000000;
    StartAtBuyCamp();
    HireOneCowboy();
    std::vector<uint32_t> cows = BuyHerd(std::vector<int32_t>(static_cast<size_t>(c.cows), NotStray));
    if (!cows.empty()) d().Kill(cows[0]);
    d().SetPlayerPosition(CampX + 40, CampY, CampZ);  // far enough that a cowboy would ride after him
    if (c.herding) ToggleHerding();
    d().SetCallLog(true);
    d().world().callLog.clear();
    d().RunFor(3000);

    EXPECT_EQ(HerdSizeShown(), c.herdShown);
    EXPECT_EQ(OrdersTo(sim::Role::Cow), c.cowOrders);
    EXPECT_EQ(OrdersTo(sim::Role::Cowboy), c.cowboyOrders);
    EXPECT_EQ(RaidRolls(), c.raidRolls);
  }
}

// While herding, each pass asks the game at most once whether a herd cow exists and at most once
// whether it is dead: the pruning's look serves the herd's formation, the cowboys' search for a
// stray and the herd's centre in the same pass. Strays, a cow that dies and one that vanishes
// among them; passes with and without the once-a-second herd step.
TEST_F(LoopTest, EachHerdCowIsAskedAfterAtMostOnceAPass) {
  StartAtBuyCamp();
  HireOneCowboy();
  std::vector<uint32_t> cows = BuyHerd({0, NotStray, 0, NotStray, NotStray, 0});  // three strays
  Place(cows[0], {CampX + 25, CampY, CampZ});  // out of the herd: a stray for the cowboy to chase
  ToggleHerding();
  d().SetCallLog(true);
  d().SetWaitLog(true);
  d().world().callLog.clear();
  d().RunFor(1500);
  d().Kill(cows[1]);
  d().Vanish(cows[2]);
  d().RunFor(1500);

  // Passes are cut where the loop begins one: a yield, then the player's character.
  const std::vector<sim::CallRecord>& log = d().CallLog();
  std::map<uint32_t, int> exists, dead;
  int passes = 0, herdSteps = 0;
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i].name == "scriptWait" && i + 1 < log.size() && log[i + 1].name == "PlayerCharacter") {
      for (uint32_t cow : cows) {
        EXPECT_LE(exists[cow], 1) << "cow " << cow << ", pass " << passes;
        EXPECT_LE(dead[cow], 1) << "cow " << cow << ", pass " << passes;
      }
      exists.clear(), dead.clear(), ++passes;
    }
    if (log[i].name == "EntityExists") ++exists[static_cast<uint32_t>(log[i].args[0])];
    if (log[i].name == "EntityIsDead") ++dead[static_cast<uint32_t>(log[i].args[0])];
    herdSteps += log[i].name == "WalkToCoord" && static_cast<uint32_t>(log[i].args[0]) == cows[3];
  }
  EXPECT_GE(passes, 50);
  EXPECT_GE(herdSteps, 2);
  EXPECT_EQ(HerdSizeShown(), 4);  // the dead cow and the vanished one left in the pass that found them
}

// The raid roll is due when the last cow of the herd turns out dead or gone: pruning empties the
// herd in that very pass, and no raid is rolled, then or later. With the cow alive the roll comes.
TEST_F(LoopTest, PruningThatEmptiesTheHerdRollsNoRaid) {
  struct Case {
    const char* name;
    void (sim::Driver::*fault)(uint32_t);
    int raidRolls;
  };
  const Case cases[] = {
      {"the cow died", &sim::Driver::Kill, 0},
      {"the cow vanished", &sim::Driver::Vanish, 0},
      {"the cow is well", nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    options.startGameTimeMs = 1000000;  // the roll is due from the first pass with a herd
    StartAtBuyCamp();
    std::vector<uint32_t> cows = BuyHerd({NotStray});
    ToggleHerding();  // herding is switched on after this pass's herd step
    if (c.fault != nullptr) (d().*c.fault)(cows[0]);
    d().SetCallLog(true);
    d().world().callLog.clear();
    d().RunFrames(1);
    EXPECT_EQ(RaidRolls(), c.raidRolls);
    EXPECT_EQ(HerdSizeShown(), c.fault != nullptr ? 0 : 1);
    d().RunFor(2000);
    EXPECT_EQ(RaidRolls(), c.raidRolls);
  }
}

// Rolls come at the first pass with a herd once 900000 ms have passed since the last, and each
// roll spends the period: the next comes in the first pass past it, whether the first roll missed,
// hit with raids off, or started a raid.
TEST_F(LoopTest, RaidRollComesOncePerPeriodWhateverItGives) {
  struct Case {
    const char* name;
    int32_t roll;
    bool raids;
    size_t rustlers;
  };
  const Case cases[] = {
      {"a miss", 99, true, 0},
      {"a hit with raids off", 0, false, 0},
      {"a hit that starts a raid", 0, true, 5},
  };
  const int frameMs = 500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    options.startGameTimeMs = 1000000;
    StartAtBuyCamp();
    BuyHerd({NotStray});
    d().SetFps(1000 / frameMs);
    if (c.raids) {
      d().TapKey(sim::KeyPageUp);
      d().RunFrames(1);
    }
    d().SetCallLog(true);
    ToggleHerding();
    d().ForceRandom({c.roll});

    std::vector<int64_t> rolls;
    size_t rustlers = 0;  // those the first roll brought
    while (rolls.size() < 2 && d().GameTime() < 1000000 + 3 * RaidPeriodMs) {
      d().world().callLog.clear();
      d().RunFrames(1);
      for (int i = RaidRolls(); i > 0; --i) rolls.push_back(d().GameTime());
      if (rolls.size() == 1) rustlers = d().Characters(sim::Role::Rustler).size();
    }
    ASSERT_EQ(rolls.size(), 2u);
    EXPECT_GT(rolls[1] - rolls[0], RaidPeriodMs);
    EXPECT_LE(rolls[1] - rolls[0], RaidPeriodMs + frameMs);
    EXPECT_EQ(rustlers, c.rustlers);
  }
}

// The game timer is a signed 32-bit count that turns negative after 24.8 days of play and wraps to
// zero after 49.7. A load in the negative half, or herding first switched on after the turn, still
// gets its upkeep, wage passes, herd passes and raid roll when due, as a load at a large positive
// time does, and the status line comes and goes as usual.
TEST_F(LoopTest, TimersRunWhereverTheGameTimerStands) {
  struct Case {
    const char* name;
    int64_t startMs;
    int64_t beforeHerdingMs;  // played with a herd and a cowboy, herding off
  };
  const Case cases[] = {
      {"loaded with the timer negative", (1ll << 31) + 20000, 0},
      {"herding first after the timer turns negative", (1ll << 31) - 20000, 30000},
      {"loaded before the timer wraps to zero", (1ll << 32) - 400000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    options.startGameTimeMs = c.startMs;
    StartAtBuyCamp();
    d().SetCallLog(true);
    HireOneCowboy();
    BuyHerd({NotStray});
    d().RunFor(c.beforeHerdingMs + 306000);
    int32_t wages = 0;
    for (const sim::LedgerEntry& e : d().Ledger())
      if (e.kind == "take" && e.delta == -20) wages += 20;
    EXPECT_EQ(wages, 20) << "one wage pass for the skill 3 cowboy";
    EXPECT_EQ(OverlayValue("Cowboys hired: "), "1/3");

    ToggleHerding();
    d().world().callLog.clear();
    d().RunFor(2000);
    EXPECT_GT(OrdersTo(sim::Role::Cow), 0) << "herd passes";
    EXPECT_EQ(RaidRolls(), 1);
    d().TapKey(sim::KeyPageUp);
    d().RunFrames(2);
    EXPECT_EQ(d().StatusLine(), "Rustler attacks ENABLED.");
    d().RunFor(3100);
    EXPECT_EQ(d().StatusLine(), "");
  }
}

// While herding is off, a herd cow gone from the world leaves the herd lists at the next pass (the
// herding pass prunes them while herding): the game gives its number out again in time, and a kept
// one would come to name another character (here, the horse of a cowboy hired later, which
// dismissal then deletes). A dead cow stays in the herd until the herding pass prunes it.
TEST_F(LoopTest, AVanishedCowLeavesTheHerdAtOnceWhileADeadOneWaitsForHerding) {
  StartAtBuyCamp();
  std::vector<uint32_t> cows = BuyHerd({NotStray, NotStray, NotStray});
  d().Vanish(cows[0]);
  d().Kill(cows[1]);
  d().RunFrames(1);
  EXPECT_EQ(HerdSizeShown(), 2);

  d().RunFor(d().world().handleComesBackMs);
  d().ReuseGoneHandles(2);
  HireOneCowboy();
  const sim::Character* horse = d().Characters(sim::Role::CowboyHorse).at(0);
  ASSERT_EQ(horse->handle, cows[0]) << "the horse took the vanished cow's number";
  d().SetPlayerMounted(true);  // within 50 m of him
  d().RunFrames(1);
  ASSERT_TRUE(d().CompletePrompt("Dismiss Cowboy"));
  d().RunFrames(1);
  ToggleHerding();
  d().RunFor(2000);
  EXPECT_EQ(HerdSizeShown(), 1) << "the dead cow pruned once herding";
}

// A cowboy's horse that vanishes leaves its number behind; once the game gives that number to a
// cow, neither switching the cowboys off (C) nor dismissing the cowboy may delete the cow.
TEST_F(LoopTest, AVanishedHorseIsForgottenBeforeItsNumberNamesAnotherCharacter) {
  struct Case {
    const char* name;
    bool dismiss;  // else C
  };
  for (const Case& c : {Case{"cowboys switched off", false}, Case{"cowboy dismissed", true}}) {
    SCOPED_TRACE(c.name);
    Restart();
    StartAtBuyCamp();
    HireOneCowboy();
    uint32_t horse = d().Characters(sim::Role::CowboyHorse).at(0)->handle;
    d().Vanish(horse);
    d().RunFor(d().world().handleComesBackMs);
    d().ReuseGoneHandles(1);
    std::vector<uint32_t> cows = BuyHerd({NotStray});
    ASSERT_EQ(cows.at(0), horse) << "the cow took the vanished horse's number";
    if (c.dismiss) {
      d().SetPlayerMounted(true);  // within 50 m of him
      d().RunFrames(1);
      ASSERT_TRUE(d().CompletePrompt("Dismiss Cowboy"));
    } else {
      d().TapKey(sim::KeyC);
    }
    d().RunFor(2000);
    EXPECT_TRUE(d().Characters(sim::Role::Cowboy).empty());
    EXPECT_NE(d().FindCharacter(cows[0]), nullptr) << "the cow is still in the world";
    EXPECT_EQ(HerdSizeShown(), 1);
  }
}

}  // namespace
