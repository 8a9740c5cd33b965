// Drover.asi in the stand-in hook under Windows: loading and unloading through the loader,
// the script on a Windows fibre, keyboard events through the registered callback.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host.h"

namespace {

const uint32_t KeyU = 0x55;

class DroverAsi : public ::testing::Test {
 protected:
  void TearDown() override {
    if (module_ != nullptr) Unload();
    for (const std::string& v : host_.violations) ADD_FAILURE() << "contract violation: " << v;
  }

  void Load() {
    module_ = LoadLibraryA(DROVER_PLUGIN_FILE);
    ASSERT_NE(module_, nullptr) << "LoadLibrary failed, error " << GetLastError();
  }

  void Unload() {
    ASSERT_TRUE(FreeLibrary(module_));
    module_ = nullptr;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) host_.RunFrame();
  }

  void PressAndRelease(uint32_t key) {
    host_.SendKey({key, false, false, false});
    host_.SendKey({key, true, true, false});
  }

  bool HudShown() const {
    for (const sim::ScreenText& t : host_.world.lastFrameTexts)
      if (t.text.rfind("ToggleHud (U)", 0) == 0) return true;
    return false;
  }

  std::vector<std::string> Events() const { return host_.hookEvents; }

  sim::Host host_;
  HMODULE module_ = nullptr;
};

TEST_F(DroverAsi, LoadingRegistersTheScriptThenTheKeyboardCallback) {
  Load();
  EXPECT_EQ(Events(), (std::vector<std::string>{"scriptRegister", "keyboardHandlerRegister"}));
  EXPECT_TRUE(host_.ScriptRegistered());
  EXPECT_EQ(host_.KeyboardHandlerCount(), 1u);
}

TEST_F(DroverAsi, FramesRunTheScriptOnAWindowsFibre) {
  Load();
  EXPECT_FALSE(IsThreadAFiber());
  Frames(3);
  // The host thread became a fibre to switch to the script's, and the script drew the overlay
  // from there: every native call on the script fibre, or the violations fail the test.
  EXPECT_TRUE(IsThreadAFiber());
  EXPECT_TRUE(HudShown());
  EXPECT_EQ(host_.world.blips.size(), 4u) << "the four camp blips";
}

TEST_F(DroverAsi, AKeyReleasedThroughTheHookReachesTheHotkeys) {
  Load();
  Frames(2);
  ASSERT_TRUE(HudShown());
  PressAndRelease(KeyU);
  Frames(1);
  EXPECT_FALSE(HudShown());
  PressAndRelease(KeyU);
  Frames(1);
  EXPECT_TRUE(HudShown());
}

TEST_F(DroverAsi, UnloadingWithdrawsTheScriptBeforeTheKeyboardCallback) {
  Load();
  Frames(2);
  Unload();
  EXPECT_EQ(Events(), (std::vector<std::string>{"scriptRegister", "keyboardHandlerRegister",
                                                "scriptUnregister", "keyboardHandlerUnregister"}));
  EXPECT_FALSE(host_.ScriptRegistered());
  EXPECT_EQ(host_.KeyboardHandlerCount(), 0u);
}

TEST_F(DroverAsi, ASecondLoadStartsFromTheInitialState) {
  Load();
  Frames(2);
  PressAndRelease(KeyU);
  Frames(1);
  ASSERT_FALSE(HudShown());
  Unload();

  Load();
  Frames(2);
  EXPECT_TRUE(HudShown()) << "the overlay is visible again after a fresh load";
}

}  // namespace
