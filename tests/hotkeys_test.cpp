// Hotkeys as a player meets them: they rest while the game's pause menu or on-screen keyboard is
// up, and a key let go while the mode waits inside a pass acts once, when the mode gets to it. The
// same file runs against Drover.asi under Wine.
#include <string>

#include "sim_fixture.h"

namespace {

constexpr int FramesPerSecond = 30;
constexpr int DebugSpawnPauseFrames = 15;  // the O key's half-second pause, at 30 frames a second

class HotkeyTest : public SimTest {
 protected:
  void SetUp() override {
    LoadPlugin();
    d().SetPlayerPosition(0.0f, 0.0f);
    d().RunFrames(2);
  }
  // What the hotkeys switch, as the overlay and the notifications show it.
  std::string Switches() {
    return OverlayLine("ToggleHud") + " | " + OverlayLine("Spawn cows") + " | " + OverlayLine("Toggle Rustlers") +
           " | " + OverlayLine("Toggle Cowboys") + " | notifications " + std::to_string(d().Notifications().size());
  }
};

// The pause menu and the on-screen keyboard each stop every hotkey and pad combination; a release
// made then is spent, and does not act once the player is back in the game.
TEST_F(HotkeyTest, KeysAndPadRestWhileThePlayerIsNotPlaying) {
  struct Case {
    const char* name;
    void (*open)(sim::Driver&);
    void (*close)(sim::Driver&);
  };
  const Case cases[] = {
      {"the pause menu", [](sim::Driver& d) { d.SetPauseMenuOpen(true); },
       [](sim::Driver& d) { d.SetPauseMenuOpen(false); }},
      {"the on-screen keyboard, finished", [](sim::Driver& d) { d.OpenOnscreenKeyboard(); },
       [](sim::Driver& d) { d.CloseOnscreenKeyboard(true); }},
      {"the on-screen keyboard, cancelled", [](sim::Driver& d) { d.OpenOnscreenKeyboard(); },
       [](sim::Driver& d) { d.CloseOnscreenKeyboard(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = Switches();
    ASSERT_NE(OverlayLine("ToggleHud"), "");
    c.open(d());
    for (uint32_t vk : {sim::KeyK, sim::KeyPageUp, sim::KeyC, sim::KeyU}) Tap(vk);
    Combo("Select", "Left");  // raids, on the pad
    Combo("Left", "RS");      // the overlay, on the pad
    Tap(0x7B);                // F12, bound to nothing: back on the keyboard, whose names the overlay shows
    d().RunFrames(FramesPerSecond);
    // Nothing is drawn over the pause menu; over the game's keyboard the overlay shows, unchanged.
    if (std::string(c.name) == "the pause menu")
      EXPECT_EQ(OverlayLine("ToggleHud"), "");
    else
      EXPECT_EQ(Switches(), before);
    c.close(d());
    d().RunFrames(FramesPerSecond);
    EXPECT_EQ(Switches(), before);
    EXPECT_TRUE(d().Characters(sim::Role::Cow).empty());
  }
  Tap(sim::KeyPageUp);  // back in the game, a key acts again
  EXPECT_EQ(OverlayLine("Toggle Rustlers"), "Toggle Rustlers (PageUp): ENABLED");
}

// Naming a horse "Coco" with the overlay shown: the letters reach the keyboard handler, but C
// deletes no cowboy and O spawns no cow.
TEST_F(HotkeyTest, TypingANameWithHotkeyLettersDoesNothing) {
  d().OpenOnscreenKeyboard();
  d().RunFrames(FramesPerSecond);
  for (const char* letter : {"C", "o", "c", "o"}) {
    d().TypeText(letter);
    d().RunFrames(4);
  }
  d().RunFrames(FramesPerSecond);
  d().CloseOnscreenKeyboard(true);
  d().RunFrames(FramesPerSecond);
  EXPECT_EQ(OverlayLine("Toggle Cowboys"), "Toggle Cowboys (C): ENABLED");
  EXPECT_EQ(OverlayLine("Spawn cows"), "Spawn cows/amount (O): 0");
  EXPECT_TRUE(d().Characters(sim::Role::Cow).empty());
}

// The keyboard's state is asked only once a bound key or combination was let go: asking it also
// updates the keyboard's result for the game's script that opened it.
TEST_F(HotkeyTest, TheKeyboardIsAskedOnlyWhenABindingWasLetGo) {
  d().HoldControl("INPUT_FRONTEND_LEFT");  // the player on the pad, holding half a combination
  d().RunFrames(FramesPerSecond);
  d().ReleaseControl("INPUT_FRONTEND_LEFT");
  d().RunFrames(2);
  d().TapKey(0x7B);  // F12, bound to nothing
  d().RunFrames(FramesPerSecond);
  EXPECT_EQ(d().world().onscreenKeyboardQueries, 0);
  Tap(sim::KeyPageUp);
  EXPECT_EQ(d().world().onscreenKeyboardQueries, 1);
  EXPECT_EQ(OverlayLine("Toggle Rustlers"), "Toggle Rustlers (PageUp): ENABLED");
}

// O pauses its pass for half a second. K let go during the pause is read later in the same pass;
// O let go again during it is read in the next pass: each acts once.
TEST_F(HotkeyTest, KeysLetGoWhileThePassWaitsActOnce) {
  Tap(sim::KeyO);  // the pass reads O and pauses
  d().RunFrames(3);
  d().TapKey(sim::KeyK);
  d().RunFrames(2);
  d().TapKey(sim::KeyO);
  d().RunFrames(DebugSpawnPauseFrames * 4);
  EXPECT_EQ(OverlayLine("ToggleHud"), "ToggleHud (U) Herding (K): ACTIVE");
  EXPECT_EQ(OverlayLine("Spawn cows"), "Spawn cows/amount (O): 20");
  d().RunFrames(DebugSpawnPauseFrames * 4);
  EXPECT_EQ(OverlayLine("Spawn cows"), "Spawn cows/amount (O): 20");
  EXPECT_EQ(OverlayLine("ToggleHud"), "ToggleHud (U) Herding (K): ACTIVE");
}

// A key let go while its pass does not read it (the overlay hidden) never acts later.
TEST_F(HotkeyTest, AKeyItsPassDidNotReadNeverActsLater) {
  Tap(sim::KeyU);
  ASSERT_EQ(OverlayLine("ToggleHud"), "");
  Tap(sim::KeyK);
  d().RunFrames(FramesPerSecond * 60);
  Tap(sim::KeyU);
  d().RunFrames(FramesPerSecond);
  EXPECT_EQ(OverlayLine("ToggleHud"), "ToggleHud (U) Herding (K): INACTIVE");
}

}  // namespace
