// Buying cows into the herd at a buy camp, a creation the game refuses, a model that loads slowly,
// and the herd losing its dead and vanished cows while it is driven.
#include <vector>

#include "herd_fixture.h"

namespace {

using namespace herd_test;
using HerdRosterTest = HerdTest;

std::vector<const sim::Blip*> CowBlips(const sim::Driver& d) {
  std::vector<const sim::Blip*> out;
  for (const sim::Blip* b : d.Blips())
    if (b->style == H("BLIP_STYLE_OBJECTIVE")) out.push_back(b);
  return out;
}

// Each bought cow stands at the camp facing north, joins the herd and gets one blip named "cow",
// in the order of purchase; the model goes back once the cow stands. The O key's test cows join
// the herd without a blip.
TEST_F(HerdRosterTest, EachBoughtCowJoinsTheHerdWithOneBlipInPurchaseOrder) {
  StartAtBuyCamp();
  std::vector<uint32_t> cows = BuyHerd({NotStray, 0, NotStray});
  ASSERT_EQ(cows.size(), 3u);
  EXPECT_EQ(HerdSizeShown(), 3);

  std::vector<const sim::Blip*> blips = CowBlips(d());
  ASSERT_EQ(blips.size(), 3u);
  for (size_t i = 0; i < cows.size(); ++i) {
    const sim::Character& cow = *d().FindCharacter(cows[i]);
    EXPECT_EQ(cow.modelName, "A_C_COW");
    EXPECT_EQ(cow.Heading(), 0.0f);
    EXPECT_NEAR(cow.pos.x, CampX, 5.0f);
    EXPECT_NEAR(cow.pos.y, CampY, 5.0f);
    EXPECT_EQ(blips[i]->entity, cows[i]) << "blips follow the order of purchase";
    EXPECT_EQ(blips[i]->label, "cow") << "named with the text as written, not as a text-label key";
  }
  const sim::ModelState& model = d().world().models.at(H("A_C_COW"));
  EXPECT_EQ(model.releases, 3);
  EXPECT_FALSE(model.loaded);

  d().TapKey(sim::KeyO);
  d().RunFor(2000);
  ASSERT_EQ(Cows().size(), 13u);
  EXPECT_EQ(HerdSizeShown(), 13);
  EXPECT_EQ(CowBlips(d()).size(), 3u);
}

// When the game creates no cow, the herd, its strays and its blips stay as they were (no stray
// roll is drawn), the model is still released, and the purchase costs nothing.
TEST_F(HerdRosterTest, FailedCreationLeavesTheHerdAsItWasAndReleasesTheModel) {
  StartAtBuyCamp();
  BuyHerd({0});
  int32_t cash = d().Cash();
  size_t ledger = d().Ledger().size();

  d().FailNextCreations(1);
  d().SetCallLog(true);
  BuyWithDraws({0});
  EXPECT_EQ(Cows().size(), 1u);
  EXPECT_EQ(HerdSizeShown(), 1);
  EXPECT_EQ(CowBlips(d()).size(), 1u);
  EXPECT_EQ(Calls("RandomIntInRange").size(), 1u) << "only the model pick; a cow never made gets no stray roll";
  EXPECT_EQ(Calls("ReleaseModel").size(), 1u);
  EXPECT_EQ(d().world().models.at(H("A_C_COW")).releases, 2);
  EXPECT_EQ(d().Cash(), cash);
  EXPECT_EQ(d().Ledger().size(), ledger);

  BuyWithDraws({0, NotStray});  // the next purchase goes through as usual
  EXPECT_EQ(HerdSizeShown(), 2);
  EXPECT_EQ(CowBlips(d()).size(), 2u);
}

// A model that takes a while to stream in holds the whole loop, frame after frame, until the cow
// can be created: the screen stays as it was meanwhile, and the cow is never made from an
// unloaded model.
TEST_F(HerdRosterTest, SlowModelHoldsTheLoopUntilTheCowCanBeCreated) {
  StartAtBuyCamp();
  d().SetModelLoadFrames(40);
  const std::string screen = Screen();
  ASSERT_TRUE(d().CompletePrompt("Buy Cows"));
  d().ForceRandom({0, NotStray});
  d().RunFrames(1);
  int keptFrames = 0;
  ASSERT_TRUE(d().RunUntil([&] {
    if (!Cows().empty()) return true;
    EXPECT_EQ(Screen(), screen);
    ++keptFrames;
    return false;
  }, 200));
  EXPECT_GE(keptFrames, 9 + 40);  // the 500 ms pause, then every frame of the load
  EXPECT_EQ(HerdSizeShown(), 1);  // the frame that made the cow ended the pass
}

// The status line stays through a purchase's pause and a model load, for what is left of its
// three seconds: the first cow's message shows all through the second purchase until its time is
// up, and not a frame longer.
TEST_F(HerdRosterTest, StatusLineStaysThroughAWaitForItsDisplayTime) {
  StartAtBuyCamp();
  ASSERT_TRUE(d().CompletePrompt("Buy Cows"));
  d().ForceRandom({0, NotStray});
  ASSERT_TRUE(d().RunUntil([&] { return d().StatusLine() == "You bought a Cow!"; }, 100));
  int64_t shownSince = d().GameTime();  // set in the pass of this frame
  d().RunFrames(1);
  d().SetModelLoadFrames(60);  // three seconds: past the message's time
  ASSERT_TRUE(d().CompletePrompt("Buy Cows"));
  d().ForceRandom({0, NotStray});
  ASSERT_TRUE(d().RunUntil([&] {
    if (Cows().size() == 2) return true;
    bool due = d().GameTime() - shownSince < 3000;
    EXPECT_EQ(d().StatusLine(), due ? "You bought a Cow!" : "") << "at " << d().GameTime() - shownSince << " ms";
    EXPECT_EQ(HerdSizeShown(), 1);
    return false;
  }, 200));
}

// While herding, a cow that died or vanished leaves the herd in the next pass, and the cows behind
// it close up in order: the cow bought fourth takes the second formation slot.
TEST_F(HerdRosterTest, DeadAndVanishedCowsLeaveTheHerdAndTheRestCloseUpInOrder) {
  StartAtBuyCamp();
  std::vector<uint32_t> cows = BuyHerd({NotStray, NotStray, NotStray, NotStray});
  StartHerding();
  d().Kill(cows[1]);
  d().Vanish(cows[2]);
  const sim::Pos c = {1000.0f, 300.0f, 80.0f};
  // Driver due south of the herd's centre: the herd is driven north, lead point 20 m north of it.
  HerdPass({c.x, c.y - 30.0f, c.z}, cows,
           {{c.x - 1, c.y, c.z}, {c.x + 5, c.y + 5, c.z}, {c.x - 5, c.y - 5, c.z}, {c.x + 1, c.y, c.z}});
  EXPECT_EQ(HerdSizeShown(), 2);
  EXPECT_EQ(CowsOrdered(), 2) << "the dead cow is not ordered";
  const sim::Task& first = TaskOf(cows[0]);
  const sim::Task& fourth = TaskOf(cows[3]);
  ASSERT_EQ(first.kind, sim::TaskKind::Walk);
  ASSERT_EQ(fourth.kind, sim::TaskKind::Walk);
  EXPECT_NEAR(first.target.x, c.x, 1e-3f);
  EXPECT_NEAR(first.target.y, c.y + 20.0f, 1e-3f);
  EXPECT_NEAR(fourth.target.x, c.x - 2.0f, 1e-3f);  // slot 1: row 0, column 1
  EXPECT_NEAR(fourth.target.y, c.y + 18.0f, 1e-3f);
}

}  // namespace

// A cow that vanishes or dies takes its blip with it as it leaves the herd; a sale then removes
// the blips of the cows still in the herd, and no other blip.
TEST_F(HerdRosterTest, ACowsBlipLeavesWithTheCowAndASaleRemovesOnlyTheHerdsBlips) {
  StartAtBuyCamp();
  std::vector<uint32_t> cows = BuyHerd({99, 99, 99});
  ASSERT_EQ(CowBlips(d()).size(), 3u);
  d().SetCallLog(true);

  d().Vanish(cows[0]);  // herding off: a vanished cow leaves at once
  d().RunFrames(1);
  ASSERT_EQ(CowBlips(d()).size(), 2u);
  EXPECT_EQ(CowBlips(d())[0]->entity, cows[1]);

  StartHerding();
  d().Kill(cows[1]);  // herding: a dead cow leaves at the pruning
  d().RunFrames(1);
  ASSERT_EQ(CowBlips(d()).size(), 1u);
  EXPECT_EQ(CowBlips(d())[0]->entity, cows[2]);

  const sim::Pos camp = CampPos(CampKind::Sale, 1);
  d().SetPlayerPosition(camp.x, camp.y, camp.z);
  Place(cows[2], {camp.x + 3.0f, camp.y, camp.z});
  d().RunFrames(1);
  ASSERT_TRUE(d().CompletePrompt("Sell Cows"));
  d().RunFrames(2);
  EXPECT_TRUE(CowBlips(d()).empty());
  EXPECT_EQ(d().Blips().size(), 4u) << "the camps' blips stay";
}
