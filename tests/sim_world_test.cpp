// The simulated world: movement, models, roles, entities and blips, money, ground, names and the
// Windows functions of the host build.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/natives.h"
#include "sim_fixture.h"

namespace {

class WorldTest : public SimTest {
 protected:
  // Creates a character of the model at (x, y) on the ground, from the test body.
  uint32_t Spawn(const char* model, float x, float y, int32_t preset = 0) {
    sim::World& w = driver().world();
    uint32_t h = sim::HashName(model);
    w.names[h] = model;
    uint32_t c = w.NewCharacter(h, sim::Pos{x, y, w.GroundHeight(x, y)}, 0);
    w.Find(c)->outfitPreset = preset;
    return c;
  }
  const sim::Character& Ch(uint32_t h) { return *driver().world().Find(h); }
  static float Flat(const sim::Pos& a, float x, float y) { return std::hypot(a.x - x, a.y - y); }
};

TEST_F(WorldTest, WalkersMoveAtSpeedTimesPaceAndStopWithinTheRadius) {
  struct Case {
    const char* model;
    float speed, pace;
  } cases[] = {{"A_C_COW", 1.0f, 1.4f}, {"A_C_COW", 2.0f, 1.4f},
               {"A_M_M_RANCHER_01", 1.0f, 1.4f}, {"A_C_HORSE_KENTUCKYSADDLE_BLACK", 2.0f, 3.0f},
               {"A_C_COW", 0.0f, 1.4f}};
  for (const Case& c : cases) {
    uint32_t ped = Spawn(c.model, 100.0f, 100.0f);
    driver().RunScript([&] { WalkToCoord(ped, 200.0f, 100.0f, 0.0f, c.speed, 2.0f); }, 10);
    float x0 = Ch(ped).pos.x;
    driver().RunFor(3000);
    float expected = c.speed * c.pace * 3.0f;
    EXPECT_NEAR(Ch(ped).pos.x - x0, expected, expected * 0.03f + 1e-4f) << c.model << " " << c.speed;
    EXPECT_FLOAT_EQ(Ch(ped).pos.z, driver().world().GroundHeight(Ch(ped).pos.x, Ch(ped).pos.y));
  }
  uint32_t cow = Spawn("A_C_COW", 0.0f, 0.0f);
  driver().RunScript([&] { WalkToCoord(cow, 3.0f, 4.0f, 500.0f, 3.0f, 1.5f); }, 10);
  driver().RunFor(10000);
  EXPECT_NEAR(Flat(Ch(cow).pos, 3.0f, 4.0f), 1.5f, 1e-3f);
}

TEST_F(WorldTest, RiderMovesWithItsMountAndClearTasksStops) {
  uint32_t horse = Spawn("A_C_HORSE_KENTUCKYSADDLE_BLACK", 0.0f, 0.0f);
  uint32_t rider = Spawn("A_M_M_RANCHER_01", 5.0f, 5.0f);
  bool mounted = false;
  driver().RunScript([&] {
    PutOnMount(rider, horse);
    mounted = PedIsMounted(rider);
    WalkToCoord(rider, 0.0f, 300.0f, 0.0f, 1.0f, 1.0f);
  }, 10);
  EXPECT_TRUE(mounted);
  driver().RunFor(2000);
  EXPECT_NEAR(Ch(horse).pos.y, 6.0f, 0.3f);  // horse pace
  EXPECT_EQ(Ch(rider).pos.y, Ch(horse).pos.y);
  driver().RunScript([&] { ClearTasks(rider); }, 10);
  float y = Ch(horse).pos.y;
  driver().RunFor(1000);
  EXPECT_EQ(Ch(horse).pos.y, y);
}

TEST_F(WorldTest, AttackerClosesOnItsTarget) {
  uint32_t rustler = Spawn("A_M_M_RANCHER_01", 50.0f, 0.0f, 1);
  driver().SetPlayerPosition(0.0f, 0.0f);
  driver().RunScript([&] { AttackTarget(rustler, driver().Player()); }, 10);
  driver().RunFor(30000);
  EXPECT_LT(Flat(Ch(rustler).pos, 0.0f, 0.0f), 2.0f);
}

// The world's own population stands idle, so the world's passes need not look at it each frame;
// once the script has one of their handles, tasks and mounts work on them as on any character.
TEST_F(WorldTest, TheWorldsOwnPeopleMoveOnceTheScriptHasTheirHandles) {
  std::vector<uint32_t> own;  // townsman, townswoman, horse, ...
  for (const auto& [handle, c] : driver().world().characters)
    if (c.ambient) own.push_back(handle);
  ASSERT_GE(own.size(), 3u);
  uint32_t walker = own[0], rider = own[1], horse = own[2];
  ASSERT_TRUE(driver().world().IsHorse(Ch(horse)));
  driver().RunFrames(3);  // the passes have looked at the world before the script reaches them
  sim::Pos walkerAt = Ch(walker).pos, horseAt = Ch(horse).pos;
  driver().RunScript([&] {
    WalkToCoord(walker, walkerAt.x, walkerAt.y + 100.0f, 0.0f, 1.0f, 1.0f);
    PutOnMount(rider, horse);
    WalkToCoord(rider, horseAt.x + 100.0f, horseAt.y, 0.0f, 1.0f, 1.0f);
  }, 10);
  driver().RunFor(2000);
  EXPECT_GT(Ch(walker).pos.y, walkerAt.y + 2.0f);
  EXPECT_GT(Ch(horse).pos.x, horseAt.x + 5.0f);
  EXPECT_EQ(Ch(rider).pos.x, Ch(horse).pos.x);
  // Forgetting the gone rebuilds the world's lists; the handles the script has keep working.
  float walkerY = Ch(walker).pos.y;
  driver().world().ForgetGone();
  driver().RunFor(1000);
  EXPECT_GT(Ch(walker).pos.y, walkerY + 1.0f);
}

TEST_F(WorldTest, DeadAndVanishedCharactersAreSeenSo) {
  uint32_t a = Spawn("A_C_COW", 0, 0), b = Spawn("A_C_COW", 1, 1);
  driver().Kill(a);
  driver().Vanish(b);
  bool aExists = false, aDead = false, bExists = true;
  driver().RunScript([&] {
    aExists = EntityExists(a);
    aDead = EntityIsDead(a);
    bExists = EntityExists(b);
  }, 10);
  EXPECT_TRUE(aExists);
  EXPECT_TRUE(aDead);
  EXPECT_FALSE(bExists);
  EXPECT_EQ(driver().Characters(sim::Role::Cow).size(), 1u);
}

TEST_F(WorldTest, ModelsLoadAfterTheSetFramesAndAreCounted) {
  driver().SetModelLoadFrames(4);
  int polls = 0;
  Ped cow = 0;
  driver().RunScript([&] {
    Hash m = HashOfName("A_C_COW");
    RequestModel(m, 1);
    while (!ModelIsLoaded(m)) {
      ++polls;
      scriptWait(0);
    }
    cow = CreateCharacter(m, 0, 0, 0);
    ReleaseModel(m);
  }, 20);
  EXPECT_EQ(polls, 4);
  EXPECT_NE(cow, 0u);
  const sim::ModelState& s = driver().world().models.at(sim::HashName("A_C_COW"));
  EXPECT_EQ(s.requests, 1);
  EXPECT_EQ(s.releases, 1);
  EXPECT_FALSE(s.loaded);
}

TEST_F(WorldTest, RolesFollowModelAndOutfitPreset) {
  struct Case {
    const char* model;
    int32_t preset;
    sim::Role role;
  } cases[] = {
      {"A_C_COW", 0, sim::Role::Cow},
      {"A_M_M_RANCHER_01", 0, sim::Role::Cowboy},
      {"A_M_M_RANCHER_01", 1, sim::Role::Rustler},
      {"A_C_HORSE_KENTUCKYSADDLE_GREY", 0, sim::Role::CowboyHorse},
      {"A_C_HORSE_KENTUCKYSADDLE_BLACK", 1, sim::Role::RustlerHorse},
      {"A_M_M_RANCHER_01", -1, sim::Role::None},
  };
  for (const Case& c : cases) {
    uint32_t h = Spawn(c.model, 0, 0, c.preset);
    EXPECT_EQ(driver().world().RoleOf(Ch(h)), c.role) << c.model << " " << c.preset;
  }
  EXPECT_EQ(driver().world().RoleOf(Ch(driver().Player())), sim::Role::Player);
}

TEST_F(WorldTest, DeleteAndRemoveZeroTheStoredHandle) {
  uint32_t cow = Spawn("A_C_COW", 0, 0);
  Entity stored = cow;
  Blip blip = 0, kept = 0;
  bool existsAfter = true;
  driver().RunScript([&] {
    blip = AddBlipForEntity(HashOfName("BLIP_STYLE_OBJECTIVE"), stored);
    SetBlipLabel(blip, "cow");
    kept = blip;
    DeleteEntity(&stored);
    ReleaseEntity(&stored);
    RemoveBlip(&blip);
    existsAfter = BlipExists(kept);
  }, 10);
  EXPECT_FALSE(driver().world().Exists(cow));
  EXPECT_EQ(stored, 0u);
  EXPECT_EQ(blip, 0u);
  EXPECT_FALSE(existsAfter);
  EXPECT_EQ(driver().world().deleteEntityCalls, 1);
  EXPECT_EQ(driver().world().releasedEntities, std::vector<uint32_t>{0u});
  EXPECT_EQ(driver().world().blips.at(kept).label, "cow");
}

// The script owns what it creates until it deletes it or hands it back; ReleaseEntity zeroes the
// handle; DeleteEntity acts only on what the script owns and is a violation on anything else.
TEST_F(WorldTest, ScriptOwnsWhatItCreatesUntilItDeletesOrHandsItBack) {
  uint32_t kept = Spawn("A_C_COW", 0, 0), released = Spawn("A_C_COW", 1, 0), deleted = Spawn("A_C_COW", 2, 0);
  Entity r = released, del = deleted, again = released;
  driver().RunScript([&] {
    ReleaseEntity(&r);
    DeleteEntity(&del);
    DeleteEntity(&again);  // handed back already: not the script's to delete
  }, 10);
  EXPECT_EQ(r, 0u);
  EXPECT_EQ(del, 0u);
  EXPECT_EQ(again, released) << "nothing done, the handle left as it was";
  EXPECT_TRUE(driver().world().Exists(released));
  EXPECT_FALSE(driver().world().Exists(deleted));
  std::vector<const sim::Character*> owned = driver().OwnedCharacters();
  ASSERT_EQ(owned.size(), 1u);
  EXPECT_EQ(owned[0]->handle, kept);
  ASSERT_EQ(driver().Violations().size(), 1u);
  EXPECT_NE(driver().Violations()[0].find("not a character the script owns"), std::string::npos);
  driver().host().violations.clear();
}

// A handle that no longer resolves: not there, dead, at the origin.
TEST_F(WorldTest, StaleHandleIsGoneDeadAndAtTheOrigin) {
  uint32_t cow = Spawn("A_C_COW", 5, 6);
  driver().Vanish(cow);
  bool exists = true, dead = false;
  Vec3 at = {1, 1, 1};
  driver().RunScript([&] {
    exists = EntityExists(cow);
    dead = EntityIsDead(cow);
    at = EntityPosition(cow, 0, 0);
  }, 10);
  EXPECT_FALSE(exists);
  EXPECT_TRUE(dead);
  EXPECT_EQ(at.x, 0.0f);
  EXPECT_EQ(at.y, 0.0f);
  EXPECT_EQ(at.z, 0.0f);
}

// The game clears away characters handed back: the dead a minute after death or release, whichever
// is later; the living once 300 m from the player. It never clears the script's own nor its own
// population.
TEST_F(WorldTest, GameClearsAwayCharactersHandedBackByItsOwnRules) {
  driver().SetPlayerPosition(0, 0);
  uint32_t body = Spawn("A_C_COW", 10, 0), near = Spawn("A_C_COW", 200, 0), owned = Spawn("A_C_COW", 1000, 0);
  driver().world().gameTimeMs = 100000;
  driver().Kill(body);
  driver().RunFor(30000);  // dead for 30 s when handed back
  driver().RunScript([&] {
    Entity b = body, n = near;
    ReleaseEntity(&b);
    ReleaseEntity(&n);
  }, 10);
  driver().RunFor(59000);
  EXPECT_TRUE(driver().world().Exists(body)) << "a minute from its release, not from its death";
  driver().RunFor(1500);
  EXPECT_FALSE(driver().world().Exists(body));
  EXPECT_TRUE(driver().world().Exists(near));
  EXPECT_TRUE(driver().world().Exists(owned)) << "the script's own are never cleared away";
  driver().SetPlayerPosition(-101, 0);  // 301 m from it
  driver().RunFrames(1);
  EXPECT_FALSE(driver().world().Exists(near));
  EXPECT_EQ(driver().CharactersInPool(), sim::World::AmbientCount + 1) << "the world's own stay";
}

// At most 110 characters besides the player, the world's own among them: then CreateCharacter
// answers 0 until one goes.
TEST_F(WorldTest, CreationFailsWhileTheCharacterPoolIsFull) {
  EXPECT_EQ(driver().CharactersInPool(), sim::World::AmbientCount);
  for (int i = sim::World::AmbientCount; i < 109; ++i) Spawn("A_C_COW", 0, 0);
  std::vector<Ped> made;
  driver().RunScript([&] {
    Hash m = HashOfName("A_C_COW");
    RequestModel(m, 1);
    while (!ModelIsLoaded(m)) scriptWait(0);
    made.push_back(CreateCharacter(m, 0, 0, 0));
    made.push_back(CreateCharacter(m, 0, 0, 0));
    Entity first = made[0];
    DeleteEntity(&first);
    made.push_back(CreateCharacter(m, 0, 0, 0));
  }, 10);
  ASSERT_EQ(made.size(), 3u);
  EXPECT_NE(made[0], 0u) << "the 110th";
  EXPECT_EQ(made[1], 0u) << "the pool is full";
  EXPECT_NE(made[2], 0u) << "a place came free";
}

// A test can have the player spend money while the script waits for a model.
TEST_F(WorldTest, MoneyCanChangeWhileAModelLoads) {
  driver().SetCash(5000);
  driver().SetModelLoadFrames(2);
  driver().SetCashDuringNextModelLoad(1200);
  int32_t before = 0, after = 0;
  driver().RunScript([&] {
    Hash m = HashOfName("A_C_COW");
    before = CashBalance();
    RequestModel(m, 0);
    while (!ModelIsLoaded(m)) scriptWait(0);
    after = CashBalance();
  }, 10);
  EXPECT_EQ(before, 5000);
  EXPECT_EQ(after, 1200);
  EXPECT_EQ(driver().Ledger().back().kind, "set");
  EXPECT_EQ(driver().Ledger().back().delta, -3800);
}

// A character the plug-in deleted is dead to it: any native given its handle is a violation,
// until the game hands that handle out again to a character made later.
TEST_F(WorldTest, ADeletedHandleIsDeadToThePluginUntilTheGameGivesItOutAgain) {
  uint32_t cow = Spawn("A_C_COW", 0, 0);
  Entity stored = cow, copy = cow;
  driver().RunScript([&] {
    DeleteEntity(&stored);
    ReleaseEntity(&stored);
    EntityExists(copy);
  }, 10);
  ASSERT_EQ(driver().Violations().size(), 1u);
  EXPECT_NE(driver().Violations()[0].find("EntityExists on character " + std::to_string(cow) +
                                           ", which the plug-in itself deleted"), std::string::npos);
  driver().host().violations.clear();

  driver().ReuseGoneHandles(1);
  driver().world().gameTimeMs += driver().world().handleComesBackMs;  // the slot has come round
  uint32_t again = Spawn("A_C_COW", 5, 5);
  uint32_t fresh = Spawn("A_C_COW", 9, 9);
  EXPECT_EQ(again, cow) << "the next character made takes the gone one's number";
  EXPECT_NE(fresh, cow);
  bool exists = false;
  driver().RunScript([&] { exists = EntityExists(copy); }, 10);
  EXPECT_TRUE(exists) << "the old number now names the new cow";
  EXPECT_EQ(Ch(cow).pos.x, 5.0f);
}

TEST_F(WorldTest, CreationFailsOnDemand) {
  driver().FailNextCreations(1);
  std::vector<Ped> made;
  driver().RunScript([&] {
    Hash m = HashOfName("A_C_COW");
    RequestModel(m, 1);
    while (!ModelIsLoaded(m)) scriptWait(0);
    made.push_back(CreateCharacter(m, 0, 0, 0));
    made.push_back(CreateCharacter(m, 0, 0, 0));
  }, 10);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0], 0u);
  EXPECT_NE(made[1], 0u);
}

TEST_F(WorldTest, CashChangesAreLedgered) {
  options.startGameTimeMs = 5000;
  driver().SetCash(10000);
  driver().RunScript([] {
    TakeCash(2000);
    GiveCash(2500, 4000);
  }, 10);
  EXPECT_EQ(driver().Cash(), 10500);
  const auto& l = driver().Ledger();
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0].kind, "set");
  EXPECT_EQ(l[1].delta, -2000);
  EXPECT_EQ(l[1].kind, "take");
  EXPECT_EQ(l[2].delta, 2500);
  EXPECT_EQ(l[2].code, 4000);
  EXPECT_EQ(l[2].balance, 10500);
  EXPECT_GT(l[2].gameTimeMs, 5000);
}

// Far from the player the game has the ground only once asked for it, a few frames before; near
// him, always. The milder reading always answers.
TEST_F(WorldTest, GroundFarFromThePlayerIsFoundOnlyFramesAfterItWasAskedFor) {
  const float farX = 150.0f, farY = 0.0f, nearX = 99.0f, nearY = 0.0f;
  for (bool needsRequest : {true, false}) {
    SCOPED_TRACE(needsRequest ? "needs a request" : "always answers");
    Restart();
    driver().Readings().groundNeedsRequest = needsRequest;
    driver().SetPlayerPosition(0.0f, 0.0f);
    std::vector<bool> far;
    bool near = false;
    float z = -7.0f, writtenOnFailure = -7.0f;
    driver().RunScript([&] {
      near = GroundHeightAt(nearX, nearY, &z);
      far.push_back(GroundHeightAt(farX, farY, &writtenOnFailure));
      RequestCollisionAtCoord(farX + 30.0f, farY, 0.0f);  // near enough to the point
      for (int frame = 0; frame < 4; ++frame) {
        scriptWait(0);
        far.push_back(GroundHeightAt(farX, farY, &z));
      }
    }, 10);
    EXPECT_TRUE(near);
    if (needsRequest) {
      EXPECT_EQ(far, (std::vector<bool>{false, false, false, true, true}));
      EXPECT_EQ(writtenOnFailure, 0.0f);
    } else {
      EXPECT_EQ(far, std::vector<bool>(5, true));
    }
  }
}

TEST_F(WorldTest, GroundHeightPassesThroughTheCampsAndFailsOnDemand) {
  float atCamp = 0, fallback = -7.0f;
  bool ok = false, failed = true;
  driver().FailGroundHeight(0);
  driver().SetPlayerPosition(-754.0f, -1250.0f);  // the ground about the player is loaded
  driver().RunScript([&] {
    ok = GroundHeightAt(-754.0f, -1291.0f, &atCamp);
  }, 10);
  driver().FailGroundHeight(1);
  driver().RunScript([&] { failed = GroundHeightAt(0.0f, 0.0f, &fallback); }, 10);
  EXPECT_TRUE(ok);
  EXPECT_NEAR(atCamp, 43.0f, 0.01f);
  EXPECT_FALSE(failed);
  EXPECT_EQ(fallback, 0.0f) << "a failed query writes 0.0, not what was passed in";
  // Smooth between camps: nearby points differ little.
  const sim::World& w = driver().world();
  EXPECT_LT(std::fabs(w.GroundHeight(0, 0) - w.GroundHeight(1, 1)), 0.1f);
  // Every recorded play holds these heights to the bit: each camp's weight from offsets taken in
  // float, the sums in double, the first buy camp, the first sale camp, then the second of each.
  std::vector<Vec3> buy, sale, camps;
  for (const Camp& c : ShippedCamps) (c.kind == CampKind::Buy ? buy : sale).push_back(c.position);
  for (std::size_t n = 0; n < buy.size() || n < sale.size(); ++n) {
    if (n < buy.size()) camps.push_back(buy[n]);
    if (n < sale.size()) camps.push_back(sale[n]);
  }
  auto height = [&](float x, float y) {
    double num = 0, den = 0;
    for (const Vec3& c : camps) {
      double dx = x - c.x, dy = y - c.y;
      double weight = 1.0 / (dx * dx + dy * dy + 1.0);
      num += weight * c.z;
      den += weight;
    }
    return static_cast<float>(num / den);
  };
  const float points[][2] = {{0, 0},           {1422.6973f, 295.06317f}, {-754.0f, -1291.0f}, {1.5e6f, -2.5e6f},
                             {-3000.5f, 1234.25f}, {3200.0f, -2200.0f},    {0.1f, -0.1f},     {-258.0f, 670.0f}};
  for (const auto& p : points) EXPECT_EQ(w.GroundHeight(p[0], p[1]), height(p[0], p[1])) << p[0] << ", " << p[1];
}

TEST_F(WorldTest, HashOfNameIsCaseFreeOneAtATime) {
  Hash a = 0, upper = 0, lower = 0, none = 1;
  driver().RunScript([&] {
    a = HashOfName("a");
    upper = HashOfName("A_C_COW");
    lower = HashOfName("a_c_cow");
    none = HashOfName("");
  }, 10);
  EXPECT_EQ(a, 0xCA2E9442u);
  EXPECT_EQ(upper, lower);
  EXPECT_EQ(upper, 0xFCFA9E1Eu);
  EXPECT_EQ(none, 0u);  // the hash of no name
  EXPECT_TRUE(driver().Violations().empty());
  // The game's hash reads its argument as text: a null pointer is a fault.
  driver().RunScript([&] { HashOfName(nullptr); }, 10);
  ASSERT_EQ(driver().Violations().size(), 1u);
  EXPECT_NE(driver().Violations()[0].find("HashOfName: null text pointer"), std::string::npos);
  driver().host().violations.clear();
}

// Character 0 is CreateCharacter's answer when it creates nobody: asking whether it exists is the
// one call it may be given.
TEST_F(WorldTest, EveryCallOnCharacterZeroButItsExistenceIsAFault) {
  uint32_t cow = Spawn("A_C_COW", 0, 0);
  bool exists = true;
  driver().RunScript([&] { exists = EntityExists(0); }, 10);
  EXPECT_FALSE(exists);
  EXPECT_TRUE(driver().Violations().empty());
  const std::vector<std::pair<const char*, void (*)(uint32_t)>> calls = {
      {"EntityIsDead", [](uint32_t) { EntityIsDead(0); }},
      {"EntityPosition", [](uint32_t) { EntityPosition(0, 0, 0); }},
      {"Native9587", [](uint32_t) { Native9587(0); }},
      {"SetOutfitPreset", [](uint32_t) { SetOutfitPreset(0, 0); }},
      {"NativeCC8C", [](uint32_t) { NativeCC8C(0); }},
      {"ApplyShopItem", [](uint32_t) { ApplyShopItem(0, 1); }},
      {"SetPedFlag", [](uint32_t) { SetPedFlag(0, true); }},
      {"PutOnMount", [](uint32_t other) { PutOnMount(other, 0); }},
      {"AddBlipForEntity", [](uint32_t) { AddBlipForEntity(1, 0); }},
      {"AttackTarget", [](uint32_t other) { AttackTarget(other, 0); }},
      {"WalkToCoord", [](uint32_t) { WalkToCoord(0, 0, 0, 0, 1.0f, 1.0f); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    driver().RunScript([&] { call(cow); }, 10);
    ASSERT_EQ(driver().Violations().size(), 1u);
    EXPECT_EQ(driver().Violations()[0].find(std::string(name) + ": argument"), driver().Violations()[0].find(name));
    EXPECT_NE(driver().Violations()[0].find("is character 0"), std::string::npos) << driver().Violations()[0];
    driver().host().violations.clear();
  }
}

TEST_F(WorldTest, PlayerAimAndMountAreSetByTheDriver) {
  uint32_t cow = Spawn("A_C_COW", 0, 0);
  driver().AimAt(cow);
  driver().SetPlayerMounted(true);
  bool aiming = false, has = false, mounted = false;
  Entity target = 0;
  driver().RunScript([&] {
    int32_t i = PlayerIndex();
    aiming = PlayerIsAiming(i);
    has = PlayerAimTarget(i, &target);
    mounted = PedIsMounted(PlayerCharacter());
  }, 10);
  EXPECT_TRUE(aiming && has && mounted);
  EXPECT_EQ(target, cow);
  driver().StopAiming();
  Entity untouched = 99;
  driver().RunScript([&] { has = PlayerAimTarget(PlayerIndex(), &untouched); }, 10);
  EXPECT_FALSE(has);
  EXPECT_EQ(untouched, 99u);
}

TEST_F(WorldTest, ClipboardTakesTextFromAnUnlockedGlobalBlock) {
  driver();
  const char text[] = "1.000000, 2.000000, 3.000000, H: 90.000";
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
  ASSERT_NE(mem, nullptr);
  void* p = GlobalLock(mem);
  ASSERT_NE(p, nullptr);
  std::memcpy(p, text, sizeof text);
  GlobalUnlock(mem);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_EQ(SetClipboardData(CF_TEXT, mem), mem);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(driver().ClipboardText(), text);
  EXPECT_EQ(driver().LiveGlobalBlocks(), 0u);  // the clipboard owns it now

  driver().FailOpenClipboard(1);
  EXPECT_FALSE(OpenClipboard(nullptr));
  driver().FailGlobalAlloc(1);
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 4), nullptr);
  driver().FailGlobalLock(1);
  HGLOBAL other = GlobalAlloc(GMEM_MOVEABLE, 4);
  EXPECT_EQ(GlobalLock(other), nullptr);
  ASSERT_TRUE(OpenClipboard(nullptr));
  driver().FailSetClipboardData(1);
  EXPECT_EQ(SetClipboardData(CF_TEXT, other), nullptr);
  CloseClipboard();
  EXPECT_EQ(driver().ClipboardText(), text);
  EXPECT_EQ(driver().LiveGlobalBlocks(), 1u);
  EXPECT_EQ(GlobalFree(other), nullptr);
  EXPECT_EQ(driver().LiveGlobalBlocks(), 0u);
}

TEST_F(WorldTest, DriverWorksInItsOwnDirectoryWhereFilesCanBeBlocked) {
  std::string dir = ::testing::TempDir() + "sim_world_test_files";
  options.workingDirectory = dir;
  driver();
  std::FILE* f = std::fopen("probe.txt", "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  std::FILE* again = std::fopen((dir + "/probe.txt").c_str(), "r");
  EXPECT_NE(again, nullptr);
  if (again != nullptr) std::fclose(again);
  ASSERT_TRUE(driver().BlockFile("player_coords.txt"));
  EXPECT_EQ(std::fopen("player_coords.txt", "w"), nullptr);
}

TEST_F(WorldTest, SnapshotListsCharactersBlipsPromptsTextsAndCash) {
  Spawn("A_C_COW", 1.0f, 2.0f);
  driver().SetCash(1234);
  driver().RunScript([] {
    Blip b = AddBlipAtCoords(HashOfName("BLIP_STYLE_CAMP"), 5.0f, 6.0f, 7.0f);
    SetBlipLabel(b, "Sell \"Cows\"");
    DrawScreenText(MakeVarString("hi"), 0.4f, 0.85f);
  }, 10);
  std::string s = driver().SnapshotJson();
  EXPECT_NE(s.find("\"cash\":1234"), std::string::npos) << s;
  EXPECT_NE(s.find("\"role\":\"cow\",\"x\":1.000,\"y\":2.000"), std::string::npos) << s;
  EXPECT_NE(s.find("\"role\":\"player\""), std::string::npos) << s;
  EXPECT_NE(s.find("\"label\":\"Sell \\\"Cows\\\"\""), std::string::npos) << s;
  EXPECT_NE(s.find("\"text\":\"hi\""), std::string::npos) << s;
}

}  // namespace
