// The camps table: a camp added by one row of it is a camp like the others. The plug-in under
// test is built with one buy camp more than the shipped ones (extra_camp.cpp).
#include <string>
#include <vector>

#include "extra_camp.h"
#include "herd/herd.h"
#include "sim_fixture.h"

namespace {

class ExtraCampTest : public SimTest {
 protected:
  ExtraCampTest() { options.pluginPath = DROVER_EXTRA_CAMP_PLUGIN; }
};

TEST_F(ExtraCampTest, ACampAddedByOneRowHasItsBlipAndSellsACowThere) {
  const Vec3& camp = ExtraBuyCamp.position;
  LoadPlugin();
  d().SetCash(CowPriceCents);
  d().SetPlayerPosition(camp.x, camp.y, camp.z);
  d().RunFrames(2);

  std::vector<const sim::Blip*> blips = d().Blips();
  ASSERT_EQ(blips.size(), ShippedCampCount + 1);
  EXPECT_EQ(blips.back()->label, "Buy Cows");
  EXPECT_EQ(blips.back()->pos.x, camp.x);
  EXPECT_EQ(blips.back()->pos.y, camp.y);

  ASSERT_TRUE(d().CompletePrompt("Buy Cows")) << "no Buy Cows prompt shown at the new camp";
  d().RunFor(1500);
  std::vector<uint32_t> cows = Cows();
  ASSERT_EQ(cows.size(), 1u);
  const sim::Character* cow = d().FindCharacter(cows[0]);
  EXPECT_EQ(cow->pos.x, camp.x + 2.0f) << "the cow comes out beside the new camp";
  EXPECT_EQ(cow->pos.y, camp.y + 2.0f);
  EXPECT_EQ(d().Cash(), 0);
  EXPECT_EQ(d().StatusLine(), "You bought a Cow!");
  EXPECT_EQ(OverlayLine("Herd size"), "Herd size: 1");
}

}  // namespace
