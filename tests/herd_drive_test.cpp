// Driving the herd: the formation the herd pass sends the cows to, the rider's reach, the strays
// that break off, and the pace prompts. Each test holds a layout of player and cows still for one
// herd pass and reads the orders that pass gave.
#include <string>
#include <vector>

#include "herd_fixture.h"

namespace {

using namespace herd_test;
using HerdDriveTest = HerdTest;

const sim::Pos Centre = {1000.0f, 300.0f, 80.0f};

sim::Pos At(float dx, float dy, float dz = 0.0f) { return {Centre.x + dx, Centre.y + dy, Centre.z + dz}; }

void ExpectWalk(const sim::Task& t, float x, float y, float z, float speed, const std::string& who) {
  SCOPED_TRACE(who);
  ASSERT_EQ(t.kind, sim::TaskKind::Walk);
  EXPECT_NEAR(t.target.x, x, 1e-3f);
  EXPECT_NEAR(t.target.y, y, 1e-3f);
  EXPECT_NEAR(t.target.z, z, 1e-3f);
  EXPECT_FLOAT_EQ(t.speed, speed);
  EXPECT_FLOAT_EQ(t.arrivalRadius, 0.5f);
}

// Six cows about the centre, their mean exactly on it horizontally and 2.5 m above it, each at a
// height of its own.
std::vector<sim::Pos> SixCows() {
  return {At(-3, -1, 0), At(3, 1, 1), At(-1, 3, 2), At(1, -3, 3), At(0, 4, 4), At(0, -4, 5)};
}
constexpr float MeanHeight = 82.5f;

// The lead point lies 20 m beyond the herd's centre on the horizontal line from the driver; each
// row of five steps 2 m back towards the driver, each column 2 m along both world axes; every
// target is at the centre's height. A driver straight above the centre gives no direction.
TEST_F(HerdDriveTest, CowsTakeTheirSlotsInTheBlockAheadOfTheHerd) {
  struct Case {
    const char* name;
    sim::Pos driver;
    float ux, uy;  // the driving direction that follows
  };
  const Case cases[] = {
      {"driver due south", At(0, -30), 0.0f, 1.0f},
      {"driver south-west, 3-4-5", At(-18, -24), 0.6f, 0.8f},
      {"driver straight above the centre", At(0, 0, 20), 0.0f, 0.0f},
  };
  StartAtBuyCamp();
  std::vector<uint32_t> cows = BuyHerd(std::vector<int32_t>(6, NotStray));
  StartHerding();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HerdPass(c.driver, cows, SixCows());
    float leadX = Centre.x + 20 * c.ux, leadY = Centre.y + 20 * c.uy;
    for (size_t i = 0; i < cows.size(); ++i) {
      float row = static_cast<float>(i / 5), col = static_cast<float>(i % 5);
      ExpectWalk(TaskOf(cows[i]), leadX - 2 * c.ux * row - 2 * col, leadY - 2 * c.uy * row - 2 * col, MeanHeight, 1.0f,
                 "cow " + std::to_string(i));
    }
    // The two slots named outright: the fifth cow at the lead point shifted by (-8, -8), the
    // sixth 2 m behind the lead point towards the driver.
    EXPECT_NEAR(TaskOf(cows[4]).target.x, leadX - 8, 1e-3f);
    EXPECT_NEAR(TaskOf(cows[4]).target.y, leadY - 8, 1e-3f);
    EXPECT_NEAR(TaskOf(cows[5]).target.x, leadX - 2 * c.ux, 1e-3f);
    EXPECT_NEAR(TaskOf(cows[5]).target.y, leadY - 2 * c.uy, 1e-3f);
  }
}

// The rider's reach is 50 m in three dimensions: a cow at a squared distance of exactly 2500 keeps
// its slot; half a metre higher it is beyond reach, and its tasks are cleared.
TEST_F(HerdDriveTest, CowsBeyondFiftyMetresOfTheDriverAreLeftStanding) {
  StartAtBuyCamp();
  std::vector<uint32_t> cows = BuyHerd({NotStray, NotStray});
  StartHerding();
  HerdPass(Centre, cows, {At(30, 40), At(30, 40, 0.5f)});
  EXPECT_EQ(TaskOf(cows[0]).kind, sim::TaskKind::Walk);
  EXPECT_EQ(TaskOf(cows[1]).kind, sim::TaskKind::None);
  std::vector<sim::CallRecord> cleared = Calls("ClearTasks");
  ASSERT_EQ(cleared.size(), 1u);
  EXPECT_EQ(static_cast<uint32_t>(cleared[0].args[0]), cows[1]);
  EXPECT_EQ(Calls("WalkToCoord").size(), 1u);
}

// A cow is a stray when its roll at purchase was below 20. A stray rolls each pass and wanders when
// the roll is below 10: at 0.8 to a spot up to 20 m off on each axis (drawn in millimetres), at its
// own height, however far from the driver. A stray that rolls 10 or more is driven like any cow,
// and a cow that is not a stray draws nothing.
TEST_F(HerdDriveTest, StraysWanderOnALowRollAndOtherCowsDrawNothing) {
  StartAtBuyCamp();
  std::vector<uint32_t> cows = BuyHerd({19, 20, 0});  // a stray, not a stray, a stray
  StartHerding();
  const std::vector<sim::Pos> layout = {At(0, 60, 1), At(1, 5), At(-1, 5)};  // the first is 60 m out

  d().ForceRandom({9, -20000, 20000, 10});
  HerdPass(Centre, cows, layout);
  std::vector<sim::CallRecord> draws = Calls("RandomIntInRange");
  ASSERT_EQ(draws.size(), 4u);
  const int32_t bounds[4][2] = {{0, 100}, {-20000, 20000}, {-20000, 20000}, {0, 100}};
  for (size_t i = 0; i < draws.size(); ++i) {
    EXPECT_EQ(SlotInt(draws[i].args[0]), bounds[i][0]) << "draw " << i;
    EXPECT_EQ(SlotInt(draws[i].args[1]), bounds[i][1]) << "draw " << i;
  }
  ExpectWalk(TaskOf(cows[0]), layout[0].x - 20, layout[0].y + 20, layout[0].z, 0.8f, "stray that wanders");
  EXPECT_EQ(TaskOf(cows[1]).speed, 1.0f);
  EXPECT_EQ(TaskOf(cows[2]).speed, 1.0f) << "the stray that rolled 10 keeps its slot";

  d().ForceRandom({10, 9, 12345, -678});
  HerdPass(Centre, cows, layout);
  EXPECT_EQ(Calls("RandomIntInRange").size(), 4u);
  EXPECT_EQ(TaskOf(cows[0]).kind, sim::TaskKind::None) << "60 m out and not wandering: left standing";
  ExpectWalk(TaskOf(cows[2]), layout[2].x + 12.345f, layout[2].y - 0.678f, layout[2].z, 0.8f, "second stray");
}

// A pace prompt halts every living cow where it stands with the new pace in its task (a cow that
// died since the last pass is passed over), and every formation order after it carries that pace.
TEST_F(HerdDriveTest, PacePromptsHaltTheHerdAndSetThePaceOfLaterOrders) {
  struct Case {
    const char* prompt;
    float pace;
  };
  const Case cases[] = {{"Run Herd", 2.0f}, {"Stop Herd", 0.0f}, {"Walk Herd", 1.0f}};
  StartAtBuyCamp();
  std::vector<uint32_t> cows = BuyHerd({NotStray, NotStray, NotStray});
  StartHerding();
  d().Kill(cows[2]);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    ASSERT_TRUE(d().CompletePrompt(c.prompt));
    d().world().callLog.clear();
    d().RunFrames(1);
    EXPECT_EQ(Calls("WalkToCoord").size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      const sim::Character& cow = *d().FindCharacter(cows[i]);
      ExpectWalk(cow.task, cow.pos.x, cow.pos.y, cow.pos.z, c.pace, "halted cow " + std::to_string(i));
    }
    HerdPass(At(0, -30), cows, {At(-1, 0), At(1, 0)});
    ExpectWalk(TaskOf(cows[0]), Centre.x, Centre.y + 20, Centre.z, c.pace, "lead cow");
  }
}

// The pace is kept even when there is no herd to halt: a cow bought after "Stop Herd" is given
// its slot at a standstill.
TEST_F(HerdDriveTest, PaceChosenWithNoHerdHoldsForCowsBoughtLater) {
  StartAtBuyCamp();
  ToggleHerding();
  d().RunFrames(1);
  ASSERT_TRUE(HerdingShownOn());
  ASSERT_TRUE(d().CompletePrompt("Stop Herd"));
  d().RunFrames(1);
  BuyWithDraws({0, NotStray});
  std::vector<uint32_t> cows = Cows();
  ASSERT_EQ(cows.size(), 1u);
  d().RunFor(1100);
  EXPECT_EQ(TaskOf(cows[0]).kind, sim::TaskKind::Walk);
  EXPECT_EQ(TaskOf(cows[0]).speed, 0.0f);
}

}  // namespace
