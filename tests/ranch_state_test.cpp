// The ranch loop's pass as the game sees it, and the reputation rule.
#include <cmath>

#include "ranch/ranch.h"
#include "sim_fixture.h"

namespace {

using PassTest = SimTest;

// The O key pauses the pass for 500 ms of tick count before it spawns; the whole loop stands
// still meanwhile: every frame of the pause shows the overlay as the pass drew it and asks the
// game nothing but its text; the spawn ring is centred where the player stood when the pass
// began, not where he is when it resumes.
TEST_F(PassTest, PauseInsidePassSuspendsTheLoopAndKeepsTheStartOfPassPosition) {
  LoadPlugin();
  driver().SetPlayerPosition(100.0f, 100.0f);
  driver().RunFrames(3);
  driver().TapKey(sim::KeyO);
  driver().RunFrames(1);  // this pass reads the player at (100, 100), draws the overlay, then waits
  ASSERT_TRUE(driver().TextShown("Herd size: 0"));
  const std::string screen = Screen();
  uint64_t pauseTick = driver().TickCount();
  driver().SetPlayerPosition(300.0f, 300.0f);

  driver().SetCallLog(true);
  driver().world().callLog.clear();
  int stillFrames = 0;
  ASSERT_TRUE(driver().RunUntil([&] {
    if (!driver().Characters(sim::Role::Cow).empty()) return true;
    EXPECT_EQ(Screen(), screen);
    stillFrames += OnlyScreenCalls();
    driver().world().callLog.clear();
    return false;
  }, 200));
  EXPECT_GE(driver().TickCount() - pauseTick, 500u);
  EXPECT_GE(stillFrames, 14);  // 500 ms at 30 frames a second, less the frame that began it

  ASSERT_TRUE(driver().RunUntil([&] { return driver().Characters(sim::Role::Cow).size() == 10; }, 200));
  for (const sim::Character* cow : driver().Characters(sim::Role::Cow)) {
    float d = std::hypot(cow->pos.x - 100.0f, cow->pos.y - 100.0f);
    EXPECT_GE(d, 0.99f);
    EXPECT_LE(d, 2.51f);
  }
}

TEST(ReputationTest, StaysWithinItsBoundsAndReachesTheSaleThresholds) {
  Reputation = 0;
  for (int i = 0; i < 21; ++i) AdjustReputation(+1);
  EXPECT_EQ(Reputation, 21);  // above the good-market threshold of 20
  for (int i = 0; i < 200; ++i) AdjustReputation(+1);
  EXPECT_EQ(Reputation, ReputationMax);
  AdjustReputation(-2);
  EXPECT_EQ(Reputation, ReputationMax - 2);
  for (int i = 0; i < 200; ++i) AdjustReputation(-2);
  EXPECT_EQ(Reputation, ReputationMin);
  AdjustReputation(+1);
  EXPECT_EQ(Reputation, ReputationMin + 1);
}

}  // namespace
