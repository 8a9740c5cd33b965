// Rustler raids as the loop's roll starts them: the ring of riders about the player, how each is
// armed, mounted and sent, what a failed creation or ground query leaves, the cowboys readied to
// fight, and when the roll happens at all.
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cowboys_fixture.h"

namespace {

using namespace cowboys_test;

const char RaidMessage[] = "Rustlers Spotted! They are coming for you and your herd!";
const char Revolver[] = "WEAPON_REVOLVER_CATTLEMAN";
const char Carbine[] = "WEAPON_REPEATER_CARBINE";
const char RiderModel[] = "A_M_M_RANCHER_01";
const char HorseModel[] = "A_C_HORSE_KENTUCKYSADDLE_BLACK";
constexpr int FrameMs = 50;
constexpr int64_t RollPeriodMs = 900000;

// The game's draws for one rustler, in the order the raid asks for them.
struct RustlerDraws {
  int32_t distanceMm;
  int32_t weapon = 0;   // 0: revolver, else carbine
  int32_t target = 0;   // below 50: the player, else a cow
  int32_t cow = -1;     // index into the herd, asked only when the target is a cow
};

std::vector<int32_t> RaidDraws(const std::vector<RustlerDraws>& rustlers, bool created = true) {
  std::vector<int32_t> out;
  for (const RustlerDraws& r : rustlers) {
    out.push_back(r.distanceMm);
    if (!created) continue;
    out.push_back(r.weapon);
    out.push_back(r.target);
    if (r.target >= 50) out.push_back(r.cow);
  }
  return out;
}

struct SpawnPoint {
  uint32_t model;
  float x, y, z;
};

class RaidTest : public CowboyTest {
 protected:
  RaidTest() {
    options.fps = 1000 / FrameMs;
    options.startGameTimeMs = 1000000;  // a raid roll is due as soon as there is a herd to drive
  }

  // Ten test cows about the player (the O key) make the herd; none of them is a stray.
  void StartWithHerd() {
    LoadPlugin();
    d().RunFrames(2);
    SpawnTestHerd();
  }
  void SpawnTestHerd() {
    d().TapKey(sim::KeyO);
    d().RunFor(1500);
    herd_.clear();
    for (const sim::Character* c : d().Characters(sim::Role::Cow)) herd_.push_back(c->handle);
    ASSERT_EQ(herd_.size(), 10u);
  }

  // Switches raids and herding on with the roll's and the raid's draws queued, and plays until
  // the raid's message shows.
  void Raid(const std::vector<int32_t>& draws, int32_t roll = 0) {
    d().ForceRandom({roll});
    d().ForceRandom(draws);
    d().TapKey(sim::KeyPageUp);
    d().TapKey(sim::KeyK);
    d().RunFrames(1);
    ASSERT_TRUE(d().RunUntil([&] { return d().StatusLine() == RaidMessage; }, 400));
    EXPECT_TRUE(d().world().forcedRandom.empty()) << "draws left unasked";
  }

  // Where each character of the raid was created, in order.
  std::vector<SpawnPoint> Created() {
    std::vector<SpawnPoint> out;
    for (const sim::CallRecord& c : d().CallLog())
      if (c.name == "CreateCharacter")
        out.push_back({static_cast<uint32_t>(c.args[0]), SlotFloat(c.args[1]), SlotFloat(c.args[2]), SlotFloat(c.args[3])});
    return out;
  }

  std::vector<uint32_t> herd_;
};

float BearingDegrees(float dx, float dy) {
  double a = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / 3.14159265358979;
  return static_cast<float>(a < -0.01 ? a + 360.0 : a);
}

TEST_F(RaidTest, FiveRustlersRingThePlayerArmedMountedAndSentAtHimOrOneCow) {
  const std::vector<RustlerDraws> draws = {
      {180000, 0, 10},      // revolver, at the player
      {200000, 1, 60, 3},   // carbine, at the fourth cow
      {190000, 0, 49},      // the highest draw that still means the player
      {185500, 7, 50, 9},   // any draw but 0 is the carbine; 50 means a cow: the last one
      {199999, 1, 99, 0},
  };
  StartWithHerd();
  const float px = 120.0f, py = -40.0f;
  d().SetPlayerPosition(px, py);
  const float pz = d().PlayerPosition().z;
  d().SetCallLog(true);
  Raid(RaidDraws(draws));

  // Horse then rider, both at the point: a pentagon about the player, at the ground's height.
  std::vector<SpawnPoint> at = Created();
  ASSERT_EQ(at.size(), 10u);
  const float bearings[] = {0.0f, 216.0f, 72.0f, 288.0f, 144.0f};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const SpawnPoint& horse = at[2 * i];
    const SpawnPoint& rider = at[2 * i + 1];
    EXPECT_EQ(horse.model, H(HorseModel));
    EXPECT_EQ(rider.model, H(RiderModel));
    EXPECT_EQ(rider.x, horse.x);
    EXPECT_EQ(rider.y, horse.y);
    EXPECT_EQ(rider.z, horse.z);
    float dx = horse.x - px, dy = horse.y - py;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), draws[i].distanceMm * 0.001f, 0.005f);
    EXPECT_NEAR(BearingDegrees(dx, dy), bearings[i], 0.01f);
    EXPECT_EQ(horse.z, d().world().GroundHeight(horse.x, horse.y));
    EXPECT_NE(horse.z, pz);
  }

  std::vector<const sim::Character*> riders = d().Characters(sim::Role::Rustler);
  std::vector<const sim::Character*> horses = d().Characters(sim::Role::RustlerHorse);
  ASSERT_EQ(riders.size(), 5u);
  ASSERT_EQ(horses.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const sim::Character& rider = *riders[i];
    const sim::Character& horse = *horses[i];
    EXPECT_EQ(rider.mount, horse.handle);
    EXPECT_EQ(rider.nativeF25DCalls, 1);
    ASSERT_EQ(rider.weapons.size(), 1u);
    EXPECT_EQ(rider.weapons[0].hash, H(draws[i].weapon == 0 ? Revolver : Carbine));
    EXPECT_EQ(rider.weapons[0].ammo, 50);
    EXPECT_EQ(rider.randomOutfitCalls, 1);
    EXPECT_EQ(horse.randomOutfitCalls, 1);
    EXPECT_EQ(horse.equipment, std::vector<uint32_t>{H("HORSE_EQUIPMENT_CHARRO_01_IMPROVED_NEW_SADDLE_000")});
    EXPECT_EQ(rider.task.kind, sim::TaskKind::Attack);
    uint32_t target = draws[i].target < 50 ? d().Player() : herd_[static_cast<size_t>(draws[i].cow)];
    EXPECT_EQ(rider.task.targetEntity, target);
  }

  // Each rustler's weapon is hashed before its add reason.
  std::vector<std::string> weapons;
  for (const RustlerDraws& r : draws) {
    weapons.push_back(r.weapon == 0 ? Revolver : Carbine);
    weapons.push_back("ADD_REASON_DEFAULT");
  }
  EXPECT_EQ(HashedNames(d(), {Revolver, Carbine, "ADD_REASON_DEFAULT"}), weapons);

  // The two models are asked for, waited for and given back once per rustler.
  EXPECT_EQ(d().world().models[H(RiderModel)].releases, 5);
  EXPECT_EQ(d().world().models[H(HorseModel)].releases, 5);
}

TEST_F(RaidTest, ARustlerWithoutHisHorseOrAHorseWithoutItsRiderGetsNothingMore) {
  const RustlerDraws full = {190000, 1, 10};
  for (const char* missing : {HorseModel, RiderModel}) {
    SCOPED_TRACE(missing);
    Restart();
    StartWithHerd();
    d().FailNextCreationsOf(missing, 1);
    std::vector<int32_t> draws = RaidDraws({full}, false);  // the first rustler asks no more
    std::vector<int32_t> rest = RaidDraws({full, full, full, full});
    draws.insert(draws.end(), rest.begin(), rest.end());
    Raid(draws);

    std::vector<const sim::Character*> riders = d().Characters(sim::Role::Rustler);
    std::vector<const sim::Character*> horses = d().Characters(sim::Role::RustlerHorse);
    ASSERT_EQ(riders.size() + horses.size(), 9u) << "the one created stays in the world";
    const sim::Character& left = missing == HorseModel ? *riders[0] : *horses[0];
    EXPECT_EQ(left.mount, 0u);
    EXPECT_TRUE(left.weapons.empty());
    EXPECT_EQ(left.nativeF25DCalls, 0);
    EXPECT_EQ(left.randomOutfitCalls, 0);
    EXPECT_TRUE(left.equipment.empty());
    EXPECT_EQ(left.task.kind, sim::TaskKind::None);
    for (const sim::Character* r : riders) {
      if (r != &left) {
        EXPECT_NE(r->mount, 0u) << "the later rustlers ride as usual";
      }
    }
  }
}

TEST_F(RaidTest, TheWarningShowsEvenWhenNoRustlerCouldBeCreated) {
  StartWithHerd();
  d().FailNextCreations(10);
  d().SetCallLog(true);
  Raid(RaidDraws({{180000}, {181000}, {182000}, {183000}, {184000}}, false));
  EXPECT_TRUE(d().Characters(sim::Role::Rustler).empty());
  EXPECT_TRUE(d().Characters(sim::Role::RustlerHorse).empty());
  for (const sim::CallRecord& c : d().CallLog()) {
    EXPECT_NE(c.name, "GiveWeapon");
    EXPECT_NE(c.name, "AttackTarget");
  }
}

// The ground 190 m away is seldom loaded: the raid asks the game for it and looks again over the
// next frames, about a second for the whole raid, before a point takes the player's own height.
// Where the game always answers, nothing is asked for and nothing waited.
TEST_F(RaidTest, GroundNotLoadedIsAskedForAndAwaitedAboutASecondBeforeThePlayersHeightStandsIn) {
  struct Case {
    const char* what;
    bool needsRequest;
    int failAlways;        // queries the fault fails besides the reading: -1 every one
    int requests;          // RequestCollisionAtCoord calls
    int atPlayersHeight;   // points that fell back
    int64_t groundMs;      // game time waited for the ground, besides the models' (ModelsMs)
  };
  constexpr int64_t ModelsMs = 7 * FrameMs;  // the raid's model waits, and its first and last frames
  const Case cases[] = {
      {"found once asked for", true, 0, 5, 0, 5 * 3 * FrameMs},  // three frames a point
      {"never found", true, -1, 5, 5, 1000},                     // a second for the whole raid
      {"the first two queries fail, then found", false, 2, 1, 0, 2 * FrameMs},
      {"always answers", false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    StartWithHerd();
    d().Readings().groundNeedsRequest = c.needsRequest;
    d().SetPlayerPosition(0.0f, 0.0f, 250.0f);  // on a cliff top, well above the ground about him
    d().FailGroundHeight(c.failAlways);
    d().SetCallLog(true);
    const RustlerDraws d0 = {190000, 0, 10};
    int64_t before = d().GameTime();
    Raid(RaidDraws({d0, d0, d0, d0, d0}));
    int64_t took = d().GameTime() - before;
    d().FailGroundHeight(0);

    std::vector<SpawnPoint> at = Created();
    ASSERT_EQ(at.size(), 10u);
    int fellBack = 0;
    for (size_t i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      bool fell = at[2 * i].z == 250.0f;
      fellBack += fell;
      if (!fell) {
        EXPECT_EQ(at[2 * i].z, d().world().GroundHeight(at[2 * i].x, at[2 * i].y));
      }
      EXPECT_EQ(at[2 * i + 1].z, at[2 * i].z);
    }
    EXPECT_EQ(fellBack, c.atPlayersHeight);
    int requests = 0;
    for (const sim::CallRecord& call : d().CallLog()) requests += call.name == "RequestCollisionAtCoord";
    EXPECT_EQ(requests, c.requests);
    EXPECT_EQ(took, c.groundMs + ModelsMs);
  }
}

// The herd can be gone by the time the rustlers stand: those who would have gone for a cow go for
// the player, and no cow is drawn from an empty herd.
TEST_F(RaidTest, RustlersMeantForACowGoForThePlayerOnceTheHerdIsGone) {
  StartAtCamp();
  d().SetCash(10000);
  Buy();  // a herd of one
  ASSERT_EQ(d().Characters(sim::Role::Cow).size(), 1u);
  const uint32_t cow = d().Characters(sim::Role::Cow)[0]->handle;
  // While the first rustler's models load, the cow vanishes, and the game gives its number to the
  // first character created next: the rustler's horse.
  d().SetModelLoadFrames(3);
  d().world().handleComesBackMs = 0;
  d().ReuseGoneHandles(1);
  bool vanished = false;
  d().SetObserver([&](sim::Driver& dr) {
    auto rider = dr.world().models.find(H(RiderModel));
    if (vanished || rider == dr.world().models.end() || !rider->second.loading) return;
    dr.Vanish(cow);
    vanished = true;
  });
  std::vector<int32_t> draws;
  for (int i = 0; i < 5; ++i) draws.insert(draws.end(), {190000, 0, 99});  // a cow each, and no cow to draw
  Raid(draws);
  d().SetObserver(nullptr);
  ASSERT_EQ(d().Characters(sim::Role::RustlerHorse)[0]->handle, cow) << "the horse took the cow's number";
  std::vector<const sim::Character*> riders = d().Characters(sim::Role::Rustler);
  ASSERT_EQ(riders.size(), 5u);
  for (const sim::Character* r : riders) {
    EXPECT_EQ(r->task.kind, sim::TaskKind::Attack);
    EXPECT_EQ(r->task.targetEntity, d().Player());
  }
}

TEST_F(RaidTest, OnlyLivingCowboysAreReadiedToFightAndPutInThePlayersGroup) {
  StartAtCamp();
  d().SetCash(100000);
  ASSERT_TRUE(Hire({3, 0, 0, 0}));
  ASSERT_TRUE(Hire({2, 1, 1, 1}));
  ASSERT_TRUE(Hire({4, 2, 2, 2}));
  std::vector<const sim::Character*> cowboys = Riders();
  ASSERT_EQ(cowboys.size(), 3u);
  const uint32_t dead = cowboys[0]->handle, gone = cowboys[1]->handle, living = cowboys[2]->handle;
  SpawnTestHerd();
  std::map<int32_t, bool> hiredWith = d().FindCharacter(dead)->combatAttributes;

  // While the raid waits for its models, one cowboy dies and one vanishes.
  d().SetObserver([&](sim::Driver& dr) {
    if (dr.Characters(sim::Role::Rustler).empty()) return;
    dr.Kill(dead);
    dr.Vanish(gone);
  });
  const RustlerDraws d0 = {190000, 0, 10};
  Raid(RaidDraws({d0, d0, d0, d0, d0}));
  d().SetObserver(nullptr);

  const sim::Character& l = *d().FindCharacter(living);
  EXPECT_EQ(l.combatAttributes, (std::map<int32_t, bool>{{5, true}, {17, false}, {46, true}}));
  EXPECT_EQ(l.relationshipGroup, H("PLAYER"));
  for (uint32_t skipped : {dead, gone}) {
    const sim::Character& c = *d().FindCharacter(skipped);
    EXPECT_EQ(c.combatAttributes, hiredWith) << skipped << " keeps what the hire gave him";
    EXPECT_EQ(c.relationshipGroup, 0u) << skipped;
  }
}

// With raids off the roll still runs and spends its period; the next roll comes a full period
// later, and with raids on by then it starts a raid.
TEST_F(RaidTest, WithRaidsOffASuccessfulRollDoesNothingAndTheNextStillWaitsTheFullPeriod) {
  StartWithHerd();
  d().ForceRandom({0});
  d().TapKey(sim::KeyK);
  ASSERT_TRUE(d().RunUntil([&] { return d().world().forcedRandom.empty(); }, 5));
  const int64_t rolled = d().GameTime();
  d().RunFrames(10);
  EXPECT_TRUE(d().Characters(sim::Role::Rustler).empty());
  EXPECT_NE(d().StatusLine(), RaidMessage);

  d().TapKey(sim::KeyPageUp);
  d().RunFrames(1);
  const RustlerDraws d0 = {190000, 0, 10};
  d().ForceRandom({0});
  d().ForceRandom(RaidDraws({d0, d0, d0, d0, d0}));
  const size_t queued = d().world().forcedRandom.size();
  d().RunFor(rolled + RollPeriodMs - d().GameTime());
  ASSERT_EQ(d().GameTime(), rolled + RollPeriodMs);
  EXPECT_EQ(d().world().forcedRandom.size(), queued) << "no roll before the period is over";
  EXPECT_TRUE(d().Characters(sim::Role::Rustler).empty());

  d().RunFrames(1);
  EXPECT_LT(d().world().forcedRandom.size(), queued) << "rolled on the first pass after it";
  ASSERT_TRUE(d().RunUntil([&] { return d().StatusLine() == RaidMessage; }, 400));
  EXPECT_EQ(d().Characters(sim::Role::Rustler).size(), 5u);
}

TEST_F(RaidTest, AHerdEmptiedBeforeTheRollIsDueIsNeverRolledFor) {
  StartWithHerd();
  for (uint32_t cow : herd_) d().Kill(cow);
  d().ForceRandom({0});
  d().TapKey(sim::KeyPageUp);
  d().TapKey(sim::KeyK);
  d().RunFor(5000);  // the first pass prunes the whole herd, so no roll in it nor after
  EXPECT_EQ(d().world().forcedRandom.size(), 1u);
  EXPECT_TRUE(d().Characters(sim::Role::Rustler).empty());
  EXPECT_TRUE(d().TextShown("Herd size: 0"));
}

}  // namespace
