// What hired cowboys do once a second while the player drives a herd: chase the worst stray and
// push it home, ride their slots on a ring about the herd, follow the player when the herd is gone,
// or stand idle when the player is far off. Each test holds a layout of player, cows and riders
// still for one herd pass and reads the orders that pass gave.
#include <cmath>
#include <string>
#include <vector>

#include "cowboys_fixture.h"

namespace {

using namespace cowboys_test;

constexpr float SlotStep = 2.0943935f;
constexpr int FrameMs = 50;  // 20 frames a second, so the pass timing is exact
const sim::Pos Centre = {1000.0f, 300.0f, 80.0f};

sim::Pos At(float dx, float dy) { return {Centre.x + dx, Centre.y + dy, Centre.z}; }

// Ten cows about the centre, none more than 15 m from it (two exactly 15 m out).
std::vector<sim::Pos> TightHerd() {
  const float offsets[10][2] = {{15, 0}, {-15, 0}, {3, 2}, {-3, -2}, {2, -4}, {-2, 4}, {0, 5}, {0, -5}, {6, 0}, {-6, 0}};
  std::vector<sim::Pos> cows;
  for (const auto& o : offsets) cows.push_back(At(o[0], o[1]));
  return cows;
}

struct Layout {
  sim::Pos player;
  std::vector<sim::Pos> cows;    // in buying order
  std::vector<sim::Pos> riders;  // in hiring order
};

sim::Pos Mean(const std::vector<sim::Pos>& ps) {
  sim::Pos m;
  for (const sim::Pos& p : ps) m.x += p.x, m.y += p.y, m.z += p.z;
  float r = 1.0f / static_cast<float>(ps.size());
  return {m.x * r, m.y * r, m.z * r};
}

float Dist(const sim::Pos& a, const sim::Pos& b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z)); }

class HerdingTest : public CowboyTest {
 protected:
  // Hires one cowboy per skill (Jake, Buck, Tex), spawns the ten test cows with O, starts
  // herding with K and waits for the first herd pass.
  void StartHerding(const std::vector<int>& skills) {
    options.fps = 1000 / FrameMs;
    StartAtCamp();
    d().SetCash(2500 * static_cast<int32_t>(skills.size()));
    for (size_t i = 0; i < skills.size(); ++i) ASSERT_TRUE(Hire({skills[i], static_cast<int>(i)}));
    d().TapKey(sim::KeyO);
    d().RunFor(1500);
    ASSERT_EQ(d().Characters(sim::Role::Cow).size(), 10u);
    d().TapKey(sim::KeyK);
    d().SetCallLog(true);
    SyncToHerdPass();
  }

  // Plays until a herd pass is seen and takes its time as the last pass.
  void SyncToHerdPass() {
    d().world().callLog.clear();
    ASSERT_TRUE(d().RunUntil([&] {
      bool ran = HerdPassRan();
      d().world().callLog.clear();
      return ran;
    }, 100));
    lastPass_ = d().GameTime();
  }

  // A herd pass orders every cow it still counts.
  bool HerdPassRan() {
    for (const sim::CallRecord& c : d().CallLog()) {
      if (c.name != "WalkToCoord" && c.name != "ClearTasks") continue;
      const sim::Character* ch = d().FindCharacter(static_cast<uint32_t>(c.args[0]));
      if (ch != nullptr && d().world().RoleOf(*ch) == sim::Role::Cow) return true;
    }
    return false;
  }

  // Plays to the frame before the next herd pass (more than 1000 ms after the last).
  void RunToEveOfHerdPass() {
    while (d().GameTime() + FrameMs <= lastPass_ + 1000) d().RunFrames(1);
  }

  void Apply(const Layout& l) {
    d().SetPlayerPosition(l.player.x, l.player.y, l.player.z);
    auto cows = d().Characters(sim::Role::Cow);
    for (size_t i = 0; i < cows.size() && i < l.cows.size(); ++i) {
      sim::Character& cow = Mutable(cows[i]->handle);
      cow.pos = l.cows[i];
      cow.task = sim::Task();
    }
    auto riders = Riders();
    for (size_t i = 0; i < riders.size() && i < l.riders.size(); ++i) {
      sim::Character& rider = Mutable(riders[i]->handle);
      sim::Character& horse = Mutable(rider.mount);
      rider.pos = horse.pos = l.riders[i];
      rider.task = horse.task = sim::Task();
    }
  }

  // Holds the layout for one herd pass; the orders it gave stay to be read (call log included).
  void HerdPass(const Layout& l) {
    RunToEveOfHerdPass();
    Apply(l);
    d().world().callLog.clear();
    d().RunFrames(1);
    lastPass_ = d().GameTime();
  }

  void Pace(const char* prompt) {
    ASSERT_TRUE(d().CompletePrompt(prompt)) << prompt;
    d().RunFrames(1);
  }

  const sim::Task& TaskOf(uint32_t handle) { return d().FindCharacter(handle)->task; }
  std::vector<uint32_t> RiderHandles() {
    std::vector<uint32_t> out;
    for (const sim::Character* r : Riders()) out.push_back(r->handle);
    return out;
  }
  std::vector<uint32_t> CowHandles() {
    std::vector<uint32_t> out;
    for (const sim::Character* c : d().Characters(sim::Role::Cow)) out.push_back(c->handle);
    return out;
  }
  int RandomDraws() {
    int n = 0;
    for (const sim::CallRecord& c : d().CallLog()) n += c.name == "RandomIntInRange";
    return n;
  }

  int64_t lastPass_ = 0;
};

void ExpectWalk(const sim::Task& t, const sim::Pos& target, float speed, float arrival, const std::string& who) {
  SCOPED_TRACE(who);
  ASSERT_EQ(t.kind, sim::TaskKind::Walk);
  EXPECT_NEAR(t.target.x, target.x, 1e-2f);
  EXPECT_NEAR(t.target.y, target.y, 1e-2f);
  EXPECT_NEAR(t.target.z, target.z, 1e-2f);
  EXPECT_FLOAT_EQ(t.speed, speed);
  EXPECT_FLOAT_EQ(t.arrivalRadius, arrival);
}

// With no cow more than 15 m out, every cowboy takes his slot on a 30 m ring about the herd's
// centre: slot 0 beyond the centre as seen from the player, the others 120 degrees on; a player
// standing on the centre puts slot 0 on +x. The ring is ridden at the herd's pace, or 0.8 when
// the herd stands. The rider's horse carries him there.
TEST_F(HerdingTest, WithoutAStrayEveryCowboyRidesHisRingSlot) {
  struct Case {
    const char* pace;
    float playerDx, playerDy;
    float speed;
  };
  const Case cases[] = {
      {"Walk Herd", -40, 0, 1.0f}, {"Run Herd", -40, 0, 2.0f}, {"Stop Herd", -40, 0, 0.8f},
      {"Walk Herd", 0, -40, 1.0f}, {"Walk Herd", 0, 0, 1.0f},
  };
  StartHerding({1, 3, 5});
  auto riders = RiderHandles();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pace) + " player at " + std::to_string(c.playerDx) + "," + std::to_string(c.playerDy));
    Pace(c.pace);
    HerdPass({At(c.playerDx, c.playerDy), TightHerd(), {At(-20, 10), At(25, 25), At(0, -60)}});
    float base = std::atan2(-c.playerDy, -c.playerDx);  // from the player towards the centre
    if (c.playerDx == 0 && c.playerDy == 0) base = 0;
    for (size_t k = 0; k < riders.size(); ++k) {
      float a = base + static_cast<float>(k) * SlotStep;
      ExpectWalk(TaskOf(riders[k]), At(30 * std::cos(a), 30 * std::sin(a)), c.speed, 8.0f, "slot " + std::to_string(k));
    }
    for (const char* line : {"Jake (Skill:1 WORKING)", "Buck (Skill:3 WORKING)", "Tex (Skill:5 WORKING)"})
      EXPECT_TRUE(d().TextShown(line)) << line;
  }

  RunToEveOfHerdPass();  // the orders stand until the next pass
  const sim::Character& rider = *d().FindCharacter(riders[2]);
  const sim::Character& horse = *d().FindCharacter(rider.mount);
  EXPECT_LT(Dist(horse.pos, TaskOf(riders[2]).target), Dist(At(0, -60), TaskOf(riders[2]).target) - 1.0f);
  EXPECT_EQ(rider.pos.x, horse.pos.x);
  EXPECT_EQ(rider.pos.y, horse.pos.y);
}

// A cowboy within 125 m of the player works; beyond it he is idle and gets no order.
TEST_F(HerdingTest, CowboyBeyondWorkRangeIsIdle) {
  StartHerding({2, 2});
  auto riders = RiderHandles();
  const sim::Pos player = At(-40, 0);
  HerdPass({player, TightHerd(), {At(-20, 0), At(-20, 0)}});
  EXPECT_TRUE(d().TextShown("Buck (Skill:2 WORKING)"));

  HerdPass({player, TightHerd(), {At(-40, 120), At(-40, 130)}});
  EXPECT_EQ(TaskOf(riders[0]).kind, sim::TaskKind::Walk);
  EXPECT_EQ(TaskOf(riders[1]).kind, sim::TaskKind::None);
  EXPECT_TRUE(d().TextShown("Jake (Skill:2 WORKING)"));
  EXPECT_TRUE(d().TextShown("Buck (Skill:2 IDLE)"));
}

// Eight cows about the centre and two out: A farther from the centre, B farther from the player
// with the higher score e + 0.5 x (distance to the player). Everyone goes after B, heading 12 m
// beyond it, at 1.1 x the pace when the herd runs. A rider under 20 m from B pushes it 15 m
// towards the centre at the plain pace, with the jitter drawn; one exactly 20 m off does not.
TEST_F(HerdingTest, StrayWithTheHigherScoreIsChasedAndPushedHome) {
  struct Case {
    const char* pace;
    float herdSpeed, chaseSpeed;
  };
  const Case cases[] = {{"Run Herd", 2.0f, 2.2f}, {"Walk Herd", 1.0f, 1.0f}, {"Stop Herd", 0.0f, 0.0f}};

  std::vector<sim::Pos> cows = {At(3, 2), At(-3, -2), At(2, -4), At(-2, 4), At(0, 5), At(0, -5), At(6, 0), At(-6, 0),
                                At(-40, 40), At(45, 0)};
  const sim::Pos player = At(-40, 0), a = cows[8], b = cows[9];
  const sim::Pos c = Mean(cows);
  ASSERT_GT(Dist(a, c), Dist(b, c));
  ASSERT_GT(Dist(b, c) + 0.5f * Dist(b, player), Dist(a, c) + 0.5f * Dist(a, player) + 1.0f);

  StartHerding({5, 3});
  auto riders = RiderHandles();
  const uint32_t stray = CowHandles()[9];
  float vx = c.x - b.x, vy = c.y - b.y, vl = std::hypot(vx, vy);
  vx /= vl, vy /= vl;
  const sim::Pos chaseTo = {b.x - 12 * vx, b.y - 12 * vy, b.z};
  float jx = vx + 0.3f, jy = vy - 0.3f, jl = std::hypot(jx, jy);
  const sim::Pos pushTo = {b.x + 15 * jx / jl, b.y + 15 * jy / jl, b.z};

  for (const Case& k : cases) {
    SCOPED_TRACE(k.pace);
    Pace(k.pace);
    d().ForceRandom({0, 300, -300, 15, 0});  // Jake acts, jitter, no throw; Buck acts
    HerdPass({player, cows, {{b.x + 19.9f, b.y, b.z}, {b.x, b.y + 20.0f, b.z}}});
    EXPECT_EQ(RandomDraws(), 5);
    ExpectWalk(TaskOf(riders[0]), chaseTo, k.chaseSpeed, 3.0f, "Jake");
    ExpectWalk(TaskOf(riders[1]), chaseTo, k.chaseSpeed, 3.0f, "Buck");
    ExpectWalk(TaskOf(stray), pushTo, k.herdSpeed, 1.0f, "stray");
  }
}

// The chance to act on a stray is 16 percent per point of skill: skill 1 acts on rolls 0 .. 15,
// skill 5 on 0 .. 79. A cowboy too far to push draws nothing more.
TEST_F(HerdingTest, SkillSetsTheChanceToGoAfterAStray) {
  std::vector<sim::Pos> cows = TightHerd();
  cows[0] = At(40, 0);
  StartHerding({1, 5});
  auto riders = RiderHandles();
  struct Case {
    int32_t rollJake, rollBuck;
    bool jakeActs, buckActs;
  };
  const Case cases[] = {{15, 79, true, true}, {16, 80, false, false}, {0, 0, true, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.rollJake) + " / " + std::to_string(k.rollBuck));
    d().ForceRandom({k.rollJake, k.rollBuck});
    HerdPass({At(-40, 0), cows, {At(-20, 20), At(-20, -20)}});
    EXPECT_EQ(RandomDraws(), 2);
    EXPECT_EQ(TaskOf(riders[0]).kind == sim::TaskKind::Walk, k.jakeActs);
    EXPECT_EQ(TaskOf(riders[1]).kind == sim::TaskKind::Walk, k.buckActs);
    EXPECT_TRUE(d().TextShown("Jake (Skill:1 WORKING)"));  // at work whatever the roll
  }
}

// Only a cowboy of skill 4 or 5 may throw (15 percent), and only right after a push.
TEST_F(HerdingTest, OnlySkilledCowboysThrowAfterAPush) {
  std::vector<sim::Pos> cows = TightHerd();
  cows[0] = At(40, 0);
  StartHerding({3, 4, 5});
  auto riders = RiderHandles();
  const uint32_t stray = CowHandles()[0];
  const sim::Pos near = At(50, 0);
  // Tex's roll of 15 misses; Buck's 14 throws. Jake, of skill 3, draws no throw roll at all.
  d().ForceRandom({0, 0, 0, 0, 0, 0, 14, 0, 0, 0, 15});
  HerdPass({At(-40, 0), cows, {near, near, near}});
  EXPECT_EQ(RandomDraws(), 11);
  EXPECT_EQ(d().FindCharacter(riders[0])->native9B53Calls, 0);
  EXPECT_EQ(d().FindCharacter(riders[1])->native9B53Calls, 1);
  EXPECT_EQ(d().FindCharacter(riders[2])->native9B53Calls, 0);
  for (const sim::CallRecord& c : d().CallLog())
    if (c.name == "Native9B53") {
      EXPECT_EQ(static_cast<uint32_t>(c.args[0]), riders[1]);
      EXPECT_EQ(static_cast<uint32_t>(c.args[1]), stray);
    }

  // Out of pushing range a skilled cowboy acting on the stray never throws.
  d().ForceRandom({0, 0, 0});
  HerdPass({At(-40, 0), cows, {At(70, 0), At(70, 0), At(70, 0)}});
  EXPECT_EQ(RandomDraws(), 3);
  EXPECT_EQ(d().FindCharacter(riders[1])->native9B53Calls, 1);
}

// When the herd is lost just before a pass the cowboys rejoin the player on a 12 m ring at fixed
// world angles, whatever way he faces: hurrying from beyond 30 m, left alone within 15 m.
TEST_F(HerdingTest, CowboysFollowThePlayerOnceTheHerdIsGone) {
  StartHerding({2, 2, 2});
  auto riders = RiderHandles();
  const sim::Pos player = At(-40, 0);
  const Layout layout = {player, TightHerd(), {At(-40, -40), At(-30, 0), At(-40, 20)}};
  HerdPass(layout);  // all at work

  RunToEveOfHerdPass();
  Apply(layout);
  d().SetPlayerHeading(77.0f);
  for (uint32_t cow : CowHandles()) d().Vanish(cow);
  d().RunFrames(1);

  EXPECT_EQ(TaskOf(riders[1]).kind, sim::TaskKind::None);  // 10 m off
  for (size_t k : {0, 2}) {
    float a = static_cast<float>(k) * SlotStep;
    sim::Pos slot = {player.x + 12 * std::cos(a), player.y + 12 * std::sin(a), player.z};
    ExpectWalk(TaskOf(riders[k]), slot, k == 0 ? 2.5f : 1.5f, 4.0f, "slot " + std::to_string(k));
  }
  EXPECT_TRUE(d().TextShown("Jake (Skill:2 IDLE)"));
  EXPECT_TRUE(d().TextShown("Buck (Skill:2 WORKING)"));  // left alone, unchanged
  EXPECT_TRUE(d().TextShown("Tex (Skill:2 IDLE)"));

  // A new herd, lost again with every rider out past 15 m: all three slots are given.
  d().TapKey(sim::KeyO);
  d().RunFor(1500);
  SyncToHerdPass();
  RunToEveOfHerdPass();
  Apply({player, {}, {At(-40, -40), At(-40, 40), At(0, 0)}});
  for (uint32_t cow : CowHandles()) d().Vanish(cow);
  d().RunFrames(1);
  for (size_t k = 0; k < 3; ++k) {
    float a = static_cast<float>(k) * SlotStep;
    sim::Pos slot = {player.x + 12 * std::cos(a), player.y + 12 * std::sin(a), player.z};
    ExpectWalk(TaskOf(riders[k]), slot, 2.5f, 4.0f, "again, slot " + std::to_string(k));
  }
}

}  // namespace
