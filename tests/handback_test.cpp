// Characters the mode lets go are handed back to the game: dead cows leaving the herd, the cows a
// sale leaves out, a dead cowboy's rider, and rustlers once out of the fight. The game then clears
// them away by its own rules, and what the mode still uses stays its own.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "cowboys_fixture.h"

namespace {

using namespace cowboys_test;

const char RaidMessage[] = "Rustlers Spotted! They are coming for you and your herd!";
const sim::Pos SaleCampB = CampPos(CampKind::Sale, 1);
constexpr int64_t DeadLingerMs = 60000;  // the game clears a handed-back body this long after

class HandBackTest : public CowboyTest {
 protected:
  bool Owned(uint32_t handle) {
    std::vector<const sim::Character*> owned = d().OwnedCharacters();
    return std::any_of(owned.begin(), owned.end(), [&](const sim::Character* c) { return c->handle == handle; });
  }
  bool Exists(uint32_t handle) { return d().world().Exists(handle); }

  void HerdingOn() {
    d().TapKey(sim::KeyK);
    d().RunFrames(1);
  }

  // Loads the plug-in with the raid roll due as soon as there is a herd to drive, then ten test
  // cows about the player (the O key) and a raid of five rustlers sent at the player.
  void RaidOnTestHerd() {
    options.startGameTimeMs = 1000000;
    LoadPlugin();
    d().RunFrames(2);
    d().TapKey(sim::KeyO);
    d().RunFor(1500);
    d().ForceRandom({0});  // the roll
    for (int i = 0; i < 5; ++i) d().ForceRandom({190000, 0, 10});  // distance, revolver, the player
    d().TapKey(sim::KeyPageUp);
    d().TapKey(sim::KeyK);
    ASSERT_TRUE(d().RunUntil([&] { return d().StatusLine() == RaidMessage; }, 400));
    for (const sim::Character* c : d().Characters(sim::Role::Rustler)) rustlers_.push_back(c->handle);
    for (const sim::Character* c : d().Characters(sim::Role::RustlerHorse)) horses_.push_back(c->handle);
    ASSERT_EQ(rustlers_.size(), 5u);
    ASSERT_EQ(horses_.size(), 5u);
  }

  std::vector<uint32_t> rustlers_, horses_;
};

// A cow that dies is pruned from the herd and handed back; its body lies there until the game
// clears it away a minute later. The living cows stay the mode's.
TEST_F(HandBackTest, DeadCowLeavingTheHerdIsHandedBackAndClearedAwayByTheGame) {
  StartAtCamp();
  d().SetCash(10000);
  for (int i = 0; i < 3; ++i) Buy();
  std::vector<uint32_t> cows = Cows();
  ASSERT_EQ(cows.size(), 3u);
  HerdingOn();
  d().Kill(cows[1]);
  d().RunFrames(2);

  EXPECT_EQ(OverlayLine("Herd size: "), "Herd size: 2");
  EXPECT_FALSE(Owned(cows[1]));
  EXPECT_TRUE(Exists(cows[1])) << "the body stays for a while";
  EXPECT_TRUE(Owned(cows[0]) && Owned(cows[2]));
  d().RunFor(DeadLingerMs);
  EXPECT_FALSE(Exists(cows[1]));
  EXPECT_TRUE(Exists(cows[0]) && Exists(cows[2]));
}

// After a sale the cows that were not at the camp leave the herd: they stay in the world, handed
// back, until the player is far from them.
TEST_F(HandBackTest, CowsASaleLeavesOutAreHandedBackAndGoOnceThePlayerIsFar) {
  StartAtCamp();
  d().SetCash(10000);
  for (int i = 0; i < 3; ++i) Buy();
  std::vector<uint32_t> cows = Cows();
  ASSERT_EQ(cows.size(), 3u);
  d().SetPlayerPosition(SaleCampB.x, SaleCampB.y, SaleCampB.z);
  Mutable(cows[0]).pos = {SaleCampB.x + 5, SaleCampB.y, SaleCampB.z};
  for (size_t i : {1u, 2u}) Mutable(cows[i]).pos = {SaleCampB.x + 100, SaleCampB.y + 10.0f * i, SaleCampB.z};
  d().RunFrames(1);
  ASSERT_TRUE(d().CompletePrompt("Sell Cows"));
  d().RunFrames(2);

  EXPECT_FALSE(Exists(cows[0])) << "sold";
  EXPECT_TRUE(d().OwnedCharacters().empty());
  EXPECT_TRUE(Exists(cows[1]) && Exists(cows[2])) << "left in the world";
  d().SetPlayerPosition(SaleCampB.x - 250, SaleCampB.y);  // 350 m from them
  d().RunFrames(1);
  EXPECT_FALSE(Exists(cows[1]) || Exists(cows[2]));
}

// The availability pass drops a cowboy whose rider died: his horse is deleted and the body handed
// back, to be cleared away by the game.
TEST_F(HandBackTest, DeadCowboysRiderIsHandedBackAndHisHorseDeleted) {
  StartAtCamp();
  d().SetCash(10000);
  ASSERT_TRUE(Hire(Draws{}));
  ASSERT_TRUE(Hire(Draws{}));
  std::vector<const sim::Character*> riders = Riders(), horses = Horses();
  ASSERT_EQ(riders.size(), 2u);
  uint32_t rider = riders[0]->handle, horse = riders[0]->mount;
  d().Kill(rider);
  d().RunFor(5100);

  EXPECT_EQ(RosterShown(), "Cowboys hired: 1/3");
  EXPECT_FALSE(Exists(horse));
  EXPECT_FALSE(Owned(rider));
  EXPECT_TRUE(Exists(rider));
  EXPECT_TRUE(Owned(riders[1]->handle) && Owned(riders[1]->mount)) << "the other cowboy stays the mode's";
  d().RunFor(DeadLingerMs);
  EXPECT_FALSE(Exists(rider));
}

// A rustler and his horse stay the mode's while he fights near the player; within a few seconds of
// his death, or of the player getting 250 m from him, both are handed back.
TEST_F(HandBackTest, RustlersAreHandedBackOnceDeadOrFarFromThePlayer) {
  RaidOnTestHerd();
  for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(Owned(rustlers_[i]) && Owned(horses_[i])) << i;

  d().Kill(rustlers_[0]);
  d().RunFor(5100);
  EXPECT_FALSE(Owned(rustlers_[0]));
  uint32_t mount = d().FindCharacter(rustlers_[0])->mount;
  EXPECT_FALSE(Owned(mount));
  for (size_t i = 1; i < 5; ++i) EXPECT_TRUE(Owned(rustlers_[i])) << i << " still in the fight";
  EXPECT_EQ(d().OwnedCharacters().size(), 10u + 8u) << "ten cows and four rustlers on their horses";

  d().RunFor(30000);
  for (size_t i = 1; i < 5; ++i) EXPECT_TRUE(Owned(rustlers_[i])) << i << " still in the fight";

  sim::Pos p = d().PlayerPosition();
  d().SetPlayerPosition(p.x + 2000.0f, p.y);  // the player rides far off
  d().RunFor(5100);
  for (size_t i = 0; i < 5; ++i) EXPECT_FALSE(Owned(rustlers_[i]) || Owned(horses_[i])) << i;
  for (size_t i = 1; i < 5; ++i) EXPECT_FALSE(Exists(rustlers_[i])) << i << " cleared away by the game";
  EXPECT_EQ(d().OwnedCharacters().size(), 10u) << "the herd is still the mode's";
}

// A rustler the game places where no distance can be measured (a position that is no number) is
// not known to be near the player: he is let go at the next upkeep, not kept for good.
TEST_F(HandBackTest, ARustlerAtNoMeasurableDistanceIsHandedBack) {
  RaidOnTestHerd();
  sim::Character& lost = *d().world().Find(horses_[0]);  // the rider is where his horse is
  lost.pos.x = std::numeric_limits<float>::quiet_NaN();
  d().RunFor(5100);
  EXPECT_FALSE(Owned(rustlers_[0]) || Owned(horses_[0]));
  for (size_t i = 1; i < 5; ++i) EXPECT_TRUE(Owned(rustlers_[i])) << i << " still in the fight";
}

// A rustler's horse that vanishes in the fight leaves its number behind; once the game gives that
// number to a new cow, letting the rustler go must not hand the cow back with him.
TEST_F(HandBackTest, ARustlersVanishedHorseIsForgottenBeforeItsNumberNamesAnotherCharacter) {
  RaidOnTestHerd();
  d().Vanish(horses_[0]);
  d().RunFor(d().world().handleComesBackMs);
  d().ReuseGoneHandles(1);
  d().TapKey(sim::KeyO);
  d().RunFor(1500);
  ASSERT_TRUE(Exists(horses_[0]) && d().world().RoleOf(*d().world().Find(horses_[0])) == sim::Role::Cow)
      << "a new cow took the vanished horse's number";
  d().Kill(rustlers_[0]);
  d().RunFor(5100);
  EXPECT_FALSE(Owned(rustlers_[0])) << "the dead rustler is let go";
  EXPECT_TRUE(Owned(horses_[0])) << "the cow stays the mode's";
}

// A rustler vanishes while the script waits a long while for a model, and the cow it was waiting
// for takes his number: the upkeep after the wait lets his horse go, the cow stays in the herd.
TEST_F(HandBackTest, ARustlersNumberGivenToACowDuringAModelWaitFreesHisHorse) {
  RaidOnTestHerd();
  d().Vanish(rustlers_[0]);
  d().world().models[sim::HashName("A_C_COW")].loaded = false;  // the game has let the model go
  d().world().modelLoadFrames = static_cast<int>(d().world().handleComesBackMs / 1000 * 31);  // past the minute
  d().ReuseGoneHandles(1);
  d().TapKey(sim::KeyO);
  ASSERT_TRUE(d().RunUntil([&] { return Exists(rustlers_[0]); }, 3000)) << "a new cow takes his number";
  EXPECT_EQ(d().world().RoleOf(*d().world().Find(rustlers_[0])), sim::Role::Cow);
  d().RunFor(5100);
  EXPECT_FALSE(Owned(horses_[0])) << "his horse is let go";
  EXPECT_TRUE(Owned(rustlers_[0])) << "the cow stays the mode's";
}

// A rustler or horse that rode in alone, its partner never created, is handed back at once.
TEST_F(HandBackTest, ARustlerOrHorseLeftWithoutItsPartnerIsHandedBackAtOnce) {
  options.startGameTimeMs = 1000000;
  LoadPlugin();
  d().RunFrames(2);
  d().TapKey(sim::KeyO);
  d().RunFor(1500);
  d().FailNextCreationsOf("A_M_M_RANCHER_01", 5);
  d().ForceRandom({0, 190000, 190000, 190000, 190000, 190000});
  d().TapKey(sim::KeyPageUp);
  d().TapKey(sim::KeyK);
  ASSERT_TRUE(d().RunUntil([&] { return d().StatusLine() == RaidMessage; }, 400));
  EXPECT_EQ(d().Characters(sim::Role::RustlerHorse).size(), 5u) << "the horses stay in the world";
  EXPECT_EQ(d().OwnedCharacters().size(), 10u) << "only the herd is the mode's";
}

}  // namespace
