// Playing the herd: buying cows at Buy Camp A with the game's draws chosen, laying out player and
// cows for one herd pass, and reading back the orders the pass gave and what the overlay shows.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sim_fixture.h"

namespace herd_test {

constexpr Vec3 FirstBuyCamp = NthCamp(CampKind::Buy, 0).position;
constexpr float CampX = FirstBuyCamp.x, CampY = FirstBuyCamp.y, CampZ = FirstBuyCamp.z;  // the first buy camp
constexpr int FrameMs = 50;  // 20 frames a second, so a herd pass comes exactly 1050 ms after the last
constexpr int NotStray = 99;  // a stray roll that keeps a bought cow out of the strays


class HerdTest : public SimTest {
 protected:
  HerdTest() { options.fps = 1000 / FrameMs; }

  // Loads the plug-in with the player at the buy camp with money to spend.
  void StartAtBuyCamp(int32_t cents = 100000) {
    LoadPlugin();
    d().SetPlayerPosition(CampX, CampY, CampZ);
    d().SetCash(cents);
    d().RunFrames(2);
  }

  // Completes "Buy Cows" and plays on past the pause and the spawn. `draws` are the game's
  // answers in the order the purchase asks: the model's index, then the stray roll.
  void BuyWithDraws(const std::vector<int32_t>& draws) {
    ASSERT_TRUE(d().CompletePrompt("Buy Cows"));
    d().ForceRandom(draws);
    d().RunFor(1000);
  }

  // Buys one cow per stray roll; returns their handles in buying order.
  std::vector<uint32_t> BuyHerd(const std::vector<int32_t>& strayRolls) {
    for (int32_t roll : strayRolls) BuyWithDraws({0, roll});
    std::vector<uint32_t> cows = Cows();
    EXPECT_EQ(cows.size(), strayRolls.size());
    return cows;
  }

  // Puts a character at a point with no task, so it stays there until the plug-in orders it.
  void Place(uint32_t handle, const sim::Pos& at) {
    sim::Character& c = Mutable(handle);
    c.pos = at;
    c.task = sim::Task();
  }

  std::string OverlayValue(const std::string& label) {
    for (const sim::ScreenText& t : d().Texts())
      if (t.text.compare(0, label.size(), label) == 0) return t.text.substr(label.size());
    return "";
  }
  int HerdSizeShown() { return std::atoi(OverlayValue("Herd size: ").c_str()); }
  bool HerdingShownOn() { return OverlayValue("ToggleHud (U) Herding (K): ") == "ACTIVE"; }

  // Taps K (the overlay is up) and plays the frame that reads it. The overlay of that frame was
  // drawn before the key was read; the herd step sees the change from the next pass on.
  void ToggleHerding() {
    d().TapKey(sim::KeyK);
    d().RunFrames(1);
  }

  // Switches herding on and plays to the first herd pass (the first frame in which a cow is
  // ordered); the call log is on from here.
  void StartHerding() {
    d().SetCallLog(true);
    ToggleHerding();
    d().world().callLog.clear();
    ASSERT_TRUE(d().RunUntil([&] {
      bool ran = CowsOrdered() > 0;
      d().world().callLog.clear();
      return ran;
    }, 100));
    ASSERT_TRUE(HerdingShownOn());
    lastPass_ = d().GameTime();
  }

  // Plays to the frame before the next herd pass (more than 1000 ms after the last).
  void RunToEveOfHerdPass() {
    while (d().GameTime() + FrameMs <= lastPass_ + 1000) d().RunFrames(1);
  }

  // Lays out player and cows (in buying order) and plays the one frame of the next herd pass; the
  // orders it gave stay to be read, call log included.
  void HerdPass(const sim::Pos& player, const std::vector<uint32_t>& cows, const std::vector<sim::Pos>& at) {
    RunToEveOfHerdPass();
    d().SetPlayerPosition(player.x, player.y, player.z);
    for (size_t i = 0; i < cows.size() && i < at.size(); ++i) Place(cows[i], at[i]);
    d().world().callLog.clear();
    d().RunFrames(1);
    lastPass_ = d().GameTime();
  }

  // Calls of this frame's log to the named native.
  std::vector<sim::CallRecord> Calls(const std::string& name) {
    std::vector<sim::CallRecord> out;
    for (const sim::CallRecord& c : d().CallLog())
      if (c.name == name) out.push_back(c);
    return out;
  }

  // WalkToCoord and ClearTasks calls given to cows in the call log.
  int CowsOrdered() {
    int n = 0;
    for (const sim::CallRecord& c : d().CallLog()) {
      if (c.name != "WalkToCoord" && c.name != "ClearTasks") continue;
      const sim::Character* ch = d().FindCharacter(static_cast<uint32_t>(c.args[0]));
      if (ch != nullptr && d().world().RoleOf(*ch) == sim::Role::Cow) ++n;
    }
    return n;
  }

  const sim::Task& TaskOf(uint32_t handle) { return d().FindCharacter(handle)->task; }

  int64_t lastPass_ = 0;
};

}  // namespace herd_test
