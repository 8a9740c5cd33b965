// Drover.asi in the stand-in hook under Windows: loading and unloading through the system
// loader, the script on a Windows fibre, keyboard events through the registered callback.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver.h"

namespace {

typedef std::vector<std::string> Events;

class DroverAsi : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(d.Load()) << d.PluginPath() << ": " << d.LoadError(); }

  void TearDown() override {
    if (d.Loaded()) d.Unload();
    for (const std::string& v : d.Violations()) ADD_FAILURE() << "contract violation: " << v;
  }

  bool HudShown() const { return d.TextShown("ToggleHud (U)"); }

  sim::Driver d;
};

TEST_F(DroverAsi, LoadingRegistersTheScriptThenTheKeyboardCallback) {
  EXPECT_EQ(d.HookEvents(), (Events{"scriptRegister", "keyboardHandlerRegister"}));
  EXPECT_TRUE(d.host().ScriptRegistered());
  EXPECT_EQ(d.host().KeyboardHandlerCount(), 1u);
  // The plug-in really is the module the Windows loader mapped, bound to the stand-in hook.
  EXPECT_NE(GetModuleHandleA("Drover.asi"), nullptr);
}

TEST_F(DroverAsi, FramesRunTheScriptOnAWindowsFibre) {
  EXPECT_FALSE(IsThreadAFiber());
  d.RunFrames(3);
  // The host thread became a fibre to switch to the script's, and the script drew the overlay
  // from there; a native called anywhere but on the script fibre is a violation.
  EXPECT_TRUE(IsThreadAFiber());
  EXPECT_TRUE(HudShown());
  EXPECT_EQ(d.Blips().size(), 4u) << "the four camp blips";
}

TEST_F(DroverAsi, AKeyReleasedThroughTheHookReachesTheHotkeys) {
  d.RunFrames(2);
  ASSERT_TRUE(HudShown());
  d.TapKey(sim::KeyU);
  d.RunFrames(1);
  EXPECT_FALSE(HudShown());
  d.TapKey(sim::KeyU);
  d.RunFrames(1);
  EXPECT_TRUE(HudShown());
}

TEST_F(DroverAsi, UnloadingWithdrawsTheScriptBeforeTheKeyboardCallback) {
  d.RunFrames(2);
  d.Unload();
  EXPECT_EQ(d.HookEvents(), (Events{"scriptRegister", "keyboardHandlerRegister",
                                    "scriptUnregister", "keyboardHandlerUnregister"}));
  EXPECT_EQ(GetModuleHandleA("Drover.asi"), nullptr) << "FreeLibrary unmapped the plug-in";
}

TEST_F(DroverAsi, ASecondLoadStartsFromTheInitialState) {
  d.RunFrames(2);
  d.TapKey(sim::KeyU);
  d.RunFrames(1);
  ASSERT_FALSE(HudShown());
  d.Unload();

  ASSERT_TRUE(d.Load());
  d.RunFrames(2);
  EXPECT_TRUE(HudShown()) << "the overlay is visible again after a fresh load";
}

// The capture tool uses the system's global memory and clipboard, not simulated ones.
TEST_F(DroverAsi, CaptureKeyPutsCoordinatesOnTheWindowsClipboard) {
  d.SetPlayerPosition(-754.0f, -1291.0f, 43.0f);
  d.SetPlayerHeading(271.25f);
  d.RunFrames(2);
  d.TapKey(sim::KeyP);
  d.RunFrames(1);
  EXPECT_TRUE(d.TextShown("Coordinates and Heading copied to clipboard!"));
  EXPECT_EQ(d.ClipboardText(), "-754.000000, -1291.000000, 43.000000, H: 271.250");
}

// The plug-in's GetTickCount and GetTickCount64 are the simulator's clock, as on the host build.
TEST_F(DroverAsi, KeyTimingFollowsTheSimulatedTickCount) {
  d.RunFrames(2);
  d.SendKeyNow({sim::KeyU, true, true, false});
  d.world().tickMs += 200;  // the release is 200 ms old by simulated time, a moment by the real clock
  d.RunFrames(1);
  EXPECT_TRUE(HudShown()) << "a release older than 100 ms is not a key press";
}

std::vector<sim::Pos> TestCowsSpawnedWithTickAt(uint64_t startTickMs) {
  sim::DriverOptions o;
  o.startTickMs = startTickMs;
  sim::Driver d(o);
  EXPECT_TRUE(d.Load());
  d.RunFrames(2);
  d.TapKey(sim::KeyO);
  d.RunFor(2000);
  std::vector<sim::Pos> at;
  for (const sim::Character* c : d.Characters(sim::Role::Cow)) at.push_back(c->pos);
  EXPECT_EQ(at.size(), 10u);
  EXPECT_TRUE(d.Violations().empty());
  return at;
}

TEST(DroverAsiSeed, TheRandomSeedIsTheSimulatedTickCount) {
  std::vector<sim::Pos> a = TestCowsSpawnedWithTickAt(123456), b = TestCowsSpawnedWithTickAt(123456),
                        c = TestCowsSpawnedWithTickAt(654321);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].x, b[i].x);
    EXPECT_EQ(a[i].y, b[i].y);
  }
  ASSERT_FALSE(c.empty());
  EXPECT_NE(a[0].x, c[0].x) << "another tick count seeds another sequence";
}

}  // namespace
