// Selling at a sale camp through the "Sell Cows" prompt: which cows are paid for and deleted,
// and the cow blips that go with any sale.
#include <cmath>
#include <string>
#include <vector>

#include "herd_fixture.h"

namespace {

using namespace herd_test;
using HerdSaleTest = HerdTest;

const sim::Pos CampB = CampPos(CampKind::Sale, 1);  // the second sale camp
const sim::Pos CampA = CampPos(CampKind::Sale, 0);  // the first

struct Placement {
  sim::Pos at;
  bool dead = false;
};

const Placement In = {{CampB.x + 10, CampB.y + 5, CampB.z}};
const Placement Far = {{CampB.x + 200, CampB.y, CampB.z}};
const Placement OnTheEdge = {{CampB.x + 40, CampB.y, CampB.z}};  // squared distance exactly 1600
const Placement JustInside = {{std::nextafter(CampB.x + 40, CampB.x), CampB.y, CampB.z}};
const Placement AtCampA = {{CampA.x + 5, CampA.y - 5, CampA.z}};
const Placement DeadIn = {{CampB.x - 3, CampB.y, CampB.z}, true};

// The player stands at Sale Camp B with a herd laid out about the map and completes "Sell Cows".
// Each cow within 40 m of either camp is paid 2500 and deleted, dead or alive; the others stay in
// the world as they were. Once any cow sold, no cow blip is left; when none did, every cow keeps
// its blip.
TEST_F(HerdSaleTest, CowsWithinFortyMetresOfACampAreSoldAndEveryCowBlipGoesWithASale) {
  struct Case {
    const char* name;
    std::vector<Placement> herd;
    std::vector<bool> sold;
  };
  const Case cases[] = {
      {"the middle one of three", {Far, In, Far}, {false, true, false}},
      {"two side by side", {In, In, Far}, {true, true, false}},
      {"just inside the edge, then on it", {JustInside, OnTheEdge}, {true, false}},
      {"at the other camp", {Far, AtCampA}, {false, true}},
      {"a dead cow", {DeadIn}, {true}},
      {"none at a camp", {Far, Far}, {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    StartAtBuyCamp();
    std::vector<uint32_t> cows = BuyHerd(std::vector<int32_t>(c.herd.size(), NotStray));
    ASSERT_EQ(cows.size(), c.herd.size());
    d().SetPlayerPosition(CampB.x, CampB.y, CampB.z);
    for (size_t i = 0; i < cows.size(); ++i) {
      Place(cows[i], c.herd[i].at);
      if (c.herd[i].dead) d().Kill(cows[i]);
    }
    d().RunFrames(1);
    size_t ledger = d().Ledger().size();

    ASSERT_TRUE(d().CompletePrompt("Sell Cows"));
    d().RunFrames(1);

    int paidPerHead = 0;
    for (const sim::LedgerEntry& e : SaleGifts(d().Ledger(), ledger).perHead) {
      ++paidPerHead;
      EXPECT_EQ(e.delta, 2500);
    }
    int sold = 0;
    for (size_t i = 0; i < cows.size(); ++i) {
      sold += c.sold[i];
      EXPECT_EQ(d().world().Exists(cows[i]), !c.sold[i]) << "cow " << i;
      if (!c.sold[i]) {
        EXPECT_EQ(d().FindCharacter(cows[i])->pos.x, c.herd[i].at.x) << "cow " << i << " left alone";
      }
    }
    EXPECT_EQ(paidPerHead, sold);
    EXPECT_EQ(d().world().deleteEntityCalls, sold);
    size_t cowBlips = 0;
    for (const sim::Blip* b : d().Blips()) cowBlips += b->style == H("BLIP_STYLE_OBJECTIVE");
    EXPECT_EQ(cowBlips, sold > 0 ? 0u : cows.size());
  }
}

}  // namespace
