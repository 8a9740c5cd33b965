// The herd lists as only the herd's own operations see them, run as the script against the
// simulated world without the rest of the mode: the centre of the herd, and what a sale leaves
// in the lists. (Played through the hook, the sale action empties the herd right after a sale,
// and dead cows are pruned before anything asks for the centre.)
#include <string>
#include <vector>

#include "herd/herd.h"
#include "host/characters.h"
#include "sim_fixture.h"

namespace {

uint32_t CowModel() { return sim::HashName("A_C_COW"); }

class HerdListsTest : public SimTest {
 protected:
  HerdListsTest() {
    HerdList.clear();
    StrayList.clear();
    CowBlipList.clear();
  }

  uint32_t NewCow(float x, float y, float z) {
    return driver().world().NewCharacter(CowModel(), sim::Pos{x, y, z}, 0.0f);
  }

  uint32_t NewCowBlip(uint32_t cow) {
    sim::Blip b;
    b.handle = driver().world().NewBlip();
    b.entity = cow;
    driver().world().blips[b.handle] = b;
    return b.handle;
  }

  void RunAsScript(const std::function<void()>& fn) { ASSERT_TRUE(driver().RunScript(fn, 10)); }
};

// After the pass's look, the centre is the mean of the cows that exist and live, at their current
// positions; with none such it is the origin.
TEST_F(HerdListsTest, CentreCountsOnlyLivingCowsAndIsTheOriginWithoutThem) {
  struct Case {
    const char* name;
    std::vector<int> fate;  // per cow: 0 alive, 1 dead, 2 vanished
    float x, y, z;
  };
  const sim::Pos at[3] = {{10, 20, 30}, {20, 40, 60}, {90, 90, 90}};
  const Case cases[] = {
      {"all alive", {0, 0, 0}, 40, 50, 60},
      {"the third dead", {0, 0, 1}, 15, 30, 45},
      {"the first vanished", {2, 0, 0}, 55, 65, 75},
      {"all dead or gone", {1, 2, 1}, 0, 0, 0},
      {"no cows", {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HerdList.clear();
    for (size_t i = 0; i < c.fate.size(); ++i) {
      uint32_t cow = NewCow(at[i].x, at[i].y, at[i].z);
      if (c.fate[i] == 1) driver().Kill(cow);
      if (c.fate[i] == 2) driver().Vanish(cow);
      HerdList.push_back(cow);
    }
    Vec3 centre = {};
    RunAsScript([&] {
      HandBackDeadCows();  // the pass's look comes first
      centre = HerdCentroid();
    });
    EXPECT_FLOAT_EQ(centre.x, c.x);
    EXPECT_FLOAT_EQ(centre.y, c.y);
    EXPECT_FLOAT_EQ(centre.z, c.z);
  }
}

// A sale takes the sold cows out of the herd and keeps the others in their order; a cow that no
// longer exists is not paid for and stays listed. The sold cow is deleted and released through
// the same copy of its handle, which the deletion has zeroed.
TEST_F(HerdListsTest, SaleLeavesTheUnsoldCowsInTheirOrder) {
  const sim::Pos camp = CampPos(CampKind::Sale, 1);
  const float cx = camp.x, cy = camp.y, cz = camp.z;
  struct Case {
    const char* name;
    std::vector<int> where;  // per cow: 0 far, 1 at the camp, 2 at the camp but gone
    std::vector<size_t> left;
    int paid;
  };
  const Case cases[] = {
      {"the middle one of three", {0, 1, 0}, {0, 2}, 1},
      {"two side by side, then one far", {1, 1, 0}, {2}, 2},
      {"one gone at the camp, one sold", {2, 1}, {0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> cows;
    for (int w : c.where) {
      uint32_t cow = w == 0 ? NewCow(cx + 300, cy, cz) : NewCow(cx + 1, cy + 1, cz);
      if (w == 2) driver().Vanish(cow);
      cows.push_back(cow);
    }
    HerdList = cows;
    size_t ledger = driver().Ledger().size();
    size_t released = driver().world().releasedEntities.size();
    int sold = -1;
    RunAsScript([&] { sold = SellCows(); });

    std::vector<uint32_t> expected;
    for (size_t i : c.left) expected.push_back(cows[i]);
    EXPECT_EQ(HerdList, expected);
    EXPECT_EQ(sold, c.paid);
    ASSERT_EQ(driver().Ledger().size() - ledger, static_cast<size_t>(c.paid));
    for (size_t i = ledger; i < driver().Ledger().size(); ++i) {
      EXPECT_EQ(driver().Ledger()[i].delta, 2500);
      EXPECT_EQ(static_cast<uint32_t>(driver().Ledger()[i].code), H("ADD_REASON_DEFAULT"));
    }
    const std::vector<uint32_t>& releases = driver().world().releasedEntities;
    EXPECT_EQ(std::vector<uint32_t>(releases.begin() + static_cast<std::ptrdiff_t>(released), releases.end()),
              std::vector<uint32_t>(static_cast<size_t>(c.paid), 0u));
  }
}

// A cow sold is deleted, and its handle is dead to the mode from then on (the game gives the number
// out again): it leaves the strays with the herd, so the next pruning does not ask after it. A
// stray left unsold stays a stray.
TEST_F(HerdListsTest, SoldCowLeavesTheStraysSoNoPassAsksAfterItAgain) {
  const sim::Pos camp = CampPos(CampKind::Sale, 1);
  const float cx = camp.x, cy = camp.y, cz = camp.z;
  uint32_t far = NewCow(cx + 300, cy, cz), sold = NewCow(cx + 1, cy + 1, cz);
  HerdList = {far, sold};
  StrayList = {sold, far};
  RunAsScript([] {
    SellCows();
    HandBackDeadCows();
  });
  EXPECT_EQ(StrayList, std::vector<uint32_t>{far});
  EXPECT_EQ(HerdList, std::vector<uint32_t>{far});
  // The fixture fails the test on the violation a native call on the sold cow would be.
}

// A sale that sold a cow ends with no cow blip: those that still exist are removed, those the game
// already dropped are only forgotten. A sale that sold nothing, with no herd or with no cow at a
// camp, keeps every blip of the herd.
TEST_F(HerdListsTest, SaleRemovesEveryCowBlipOnlyWhenItSoldACow) {
  struct Case {
    const char* what;
    bool herd, atCamp;
    bool blipsGo;
  };
  const Case cases[] = {
      {"one cow sold", true, true, true},
      {"no cow at a camp", true, false, false},
      {"no herd", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    HerdList.clear();
    CowBlipList.clear();
    const sim::Pos camp = CampPos(CampKind::Sale, 1);
    uint32_t cow = c.atCamp ? NewCow(camp.x, camp.y, camp.z) : NewCow(0, 0, 0);
    uint32_t kept = NewCowBlip(cow), gone = NewCowBlip(cow), other = NewCowBlip(cow);
    driver().world().blips[gone].exists = false;
    CowBlipList = {{cow, kept}, {cow, gone}, {cow, other}};
    if (c.herd) HerdList = {cow};
    driver().SetCallLog(true);
    RunAsScript([&] { SellCows(); });

    EXPECT_EQ(CowBlipList.empty(), c.blipsGo);
    EXPECT_EQ(driver().world().blips[kept].exists, !c.blipsGo);
    EXPECT_EQ(driver().world().blips[other].exists, !c.blipsGo);
    int removals = 0;
    for (const sim::CallRecord& call : driver().CallLog()) removals += call.name == "RemoveBlip";
    EXPECT_EQ(removals, c.blipsGo ? 2 : 0);
  }
}

}  // namespace
