// The debug overlay and the hotkeys as the game plays them: every line of the overlay where and
// how it is drawn, the U key's notification byte for byte, and the O, K, PageUp and C keys, which act
// only while the overlay is up.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "cowboys_fixture.h"

namespace {

using namespace cowboys_test;

struct Line {
  std::string text;
  float y;
  float scale;
  int32_t r, g, b;
};

const int32_t White = 255;

Line Plain(const std::string& text, float y) { return {text, y, 0.4f, White, White, White}; }
Line Hand(const std::string& text, float y) { return {text, y, 0.35f, 150, 255, 150}; }

class HudTest : public CowboyTest {
 protected:
  // The overlay as drawn in the last frame: every text at x 0.05, fully opaque, in order.
  std::vector<Line> Overlay() {
    std::vector<Line> out;
    for (const sim::ScreenText& t : d().Texts()) {
      if (t.x != 0.05f) continue;
      EXPECT_EQ(t.a, 255) << t.text;
      out.push_back({t.text, t.y, t.scale, t.r, t.g, t.b});
    }
    return out;
  }

  void ExpectOverlay(const std::vector<Line>& want) {
    std::vector<Line> got = Overlay();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(want[i].text);
      EXPECT_EQ(got[i].text, want[i].text);
      EXPECT_EQ(got[i].y, want[i].y);  // the single-precision sums, bit for bit
      EXPECT_EQ(got[i].scale, want[i].scale);
      EXPECT_EQ(got[i].r, want[i].r);
      EXPECT_EQ(got[i].g, want[i].g);
      EXPECT_EQ(got[i].b, want[i].b);
    }
  }

  // The four lines that close the overlay, the first at y.
  static std::vector<Line> Standing(float y, int reputation, const char* rustlers, const char* cowboys) {
    float skill = y + 0.025f, raids = skill + 0.0375f, hands = raids + 0.025f;
    return {Plain("Reputation: " + std::to_string(reputation), y), Plain("Herding Skill: 1", skill),
            Plain(std::string("Toggle Rustlers (PageUp): ") + rustlers, raids),
            Plain(std::string("Toggle Cowboys (C): ") + cowboys, hands)};
  }

  void Tap(uint32_t key, int frames = 1) {
    d().TapKey(key);
    d().RunFrames(frames);
  }

  int HerdSizeShown() { return std::atoi(OverlayLine("Herd size: ").c_str() + 11); }
  int SpawnedShown() { return std::atoi(OverlayLine("Spawn cows/amount (O): ").c_str() + 23); }

  // Plays on to the frame right after a cowboy upkeep (it rebuilds the cowboy blips), so the
  // next one is five seconds away.
  void RunPastUpkeep() {
    d().SetCallLog(true);
    ASSERT_TRUE(d().RunUntil([&] {
      bool upkeep = false;
      for (const sim::CallRecord& c : d().CallLog()) upkeep |= c.name == "AddBlipForEntity";
      d().world().callLog.clear();
      return upkeep;
    }, 400));
  }
};

TEST_F(HudTest, OverlayWithoutCowboysPutsStandingBelowTheRoster) {
  LoadPlugin();
  d().RunFrames(1);
  std::vector<Line> want = {
      Plain("ToggleHud (U) Herding (K): INACTIVE", 0.05f),
      Plain("Herd size: 0", 0.075f),
      Plain("Spawn cows/amount (O): 0", 0.1f),
      Plain("Cowboys hired: 0/3", 0.125f),
  };
  for (const Line& l : Standing(0.16250001f, 0, "DISABLED", "ENABLED")) want.push_back(l);
  ExpectOverlay(want);
}

// One line per cowboy from y 0.15, 0.025 apart, saying whether he works the herd; the standing
// lines follow 0.0125 below the last.
TEST_F(HudTest, EachCowboyHasHisLineAndTheStandingMovesDown) {
  StartAtCamp();
  d().SetCash(100000);
  ASSERT_TRUE(Hire({1, 0}));
  ASSERT_TRUE(Hire({5, 1}));
  ASSERT_TRUE(Hire({3, 2}));
  d().TapKey(sim::KeyK);
  d().TapKey(sim::KeyPageUp);
  d().RunFrames(2);  // the overlay is drawn before the keys are read
  std::vector<Line> want = {
      Plain("ToggleHud (U) Herding (K): ACTIVE", 0.05f),
      Plain("Herd size: 0", 0.075f),
      Plain("Spawn cows/amount (O): 0", 0.1f),
      Plain("Cowboys hired: 3/3", 0.125f),
      Hand("  Jake (Skill:1 IDLE)", 0.15f),
      Hand("  Buck (Skill:5 IDLE)", 0.15f + 0.025f),
      Hand("  Tex (Skill:3 IDLE)", 0.15f + 0.025f + 0.025f),
  };
  for (const Line& l : Standing(0.23750003f, 3, "ENABLED", "ENABLED")) want.push_back(l);
  ExpectOverlay(want);

  // With a herd to work, the cowboys within reach of the player are at work.
  Buy();
  d().RunFor(1100);
  EXPECT_EQ(OverlayLine("  Jake"), "  Jake (Skill:1 WORKING)");
  EXPECT_EQ(OverlayLine("  Tex"), "  Tex (Skill:3 WORKING)");
}

// A cowboy whose rider is gone still counts until the upkeep drops him, but has no line and
// takes no room.
TEST_F(HudTest, CowboyWithoutARiderIsCountedButHasNoLine) {
  StartAtCamp();
  d().SetCash(100000);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Hire({2, i}));
  RunPastUpkeep();
  d().Vanish(Riders().at(1)->handle);
  d().RunFrames(1);
  std::vector<Line> want = {
      Plain("ToggleHud (U) Herding (K): INACTIVE", 0.05f),
      Plain("Herd size: 0", 0.075f),
      Plain("Spawn cows/amount (O): 0", 0.1f),
      Plain("Cowboys hired: 3/3", 0.125f),
      Hand("  Jake (Skill:2 IDLE)", 0.15f),
      Hand("  Tex (Skill:2 IDLE)", 0.15f + 0.025f),
  };
  for (const Line& l : Standing(0.15f + 0.025f + 0.025f + 0.0125f, 3, "DISABLED", "ENABLED")) want.push_back(l);
  ExpectOverlay(want);
}

// U works whether the overlay is up or not, and each press shows the game's notification: a
// 104-byte duration record of 1500 ms and a 64-byte content record with the title, the new state
// and two style hashes of a null name, every other byte zero.
TEST_F(HudTest, UTogglesTheOverlayAndSaysSoInANotification) {
  LoadPlugin();
  d().RunFrames(1);
  d().SetCallLog(true);
  for (const char* body : {"Disabled", "Enabled", "Disabled"}) {
    SCOPED_TRACE(body);
    d().world().callLog.clear();
    size_t before = d().Notifications().size();
    Tap(sim::KeyU);
    ASSERT_EQ(d().Notifications().size(), before + 1);
    const sim::Notification& n = d().Notifications().back();
    EXPECT_EQ(n.title, "Debug HUD");
    EXPECT_EQ(n.body, body);
    EXPECT_EQ(n.durationMs, 1500);
    EXPECT_EQ(Overlay().empty(), std::string(body) == "Disabled");

    ASSERT_EQ(n.durationRecord.size(), 104u);
    ASSERT_EQ(n.contentRecord.size(), 64u);
    const uint8_t* dr = n.durationRecord.data();
    const uint8_t* cr = n.contentRecord.data();
    EXPECT_EQ(std::vector<uint8_t>(dr, dr + 4), (std::vector<uint8_t>{0xDC, 0x05, 0, 0}));
    for (int i = 4; i < 104; ++i) EXPECT_EQ(dr[i], 0) << "duration byte " << i;
    uint64_t title, text;
    std::memcpy(&title, cr + 8, 8);
    std::memcpy(&text, cr + 16, 8);
    EXPECT_NE(title, 0u);
    EXPECT_NE(text, 0u);
    uint32_t hashA, hashB;
    std::memcpy(&hashA, cr + 32, 4);
    std::memcpy(&hashB, cr + 40, 4);
    EXPECT_EQ(hashA, 0u);  // the hash of no name
    EXPECT_EQ(hashB, 0u);
    for (int i = 0; i < 64; ++i) {
      bool field = (i >= 8 && i < 24) || (i >= 32 && i < 36) || (i >= 40 && i < 44);
      if (!field) {
        EXPECT_EQ(cr[i], 0) << "content byte " << i;
      }
    }
    int nullHashes = 0;  // written without a call: the game's hash reads its argument as text
    for (const sim::CallRecord& c : d().CallLog()) nullHashes += c.name == "HashOfName" && c.args[0] == 0;
    EXPECT_EQ(nullHashes, 0);
  }
}

// With the overlay hidden only U acts: K, O, P, PageUp and C do nothing, and are not kept for when the
// overlay comes back.
TEST_F(HudTest, HiddenOverlayIgnoresTheOtherHotkeysAndForgetsThem) {
  StartAtCamp();
  d().SetCash(100000);
  ASSERT_TRUE(Hire({2, 0}));
  d().RunFor(4000);
  Tap(sim::KeyU);
  ASSERT_TRUE(Overlay().empty());
  for (uint32_t key : {sim::KeyK, sim::KeyO, sim::KeyP, sim::KeyPageUp, sim::KeyC}) Tap(key, 2);
  d().RunFrames(5);
  Tap(sim::KeyU, 2);
  EXPECT_EQ(OverlayLine("ToggleHud"), "ToggleHud (U) Herding (K): INACTIVE");
  EXPECT_EQ(HerdSizeShown(), 0);
  EXPECT_EQ(SpawnedShown(), 0);
  EXPECT_EQ(RosterShown(), "Cowboys hired: 1/3");
  EXPECT_EQ(OverlayLine("Toggle Rustlers"), "Toggle Rustlers (PageUp): DISABLED");
  EXPECT_EQ(OverlayLine("Toggle Cowboys"), "Toggle Cowboys (C): ENABLED");
  EXPECT_TRUE(Cows().empty());
  EXPECT_EQ(Riders().size(), 1u);
  EXPECT_EQ(d().StatusLine(), "");
  EXPECT_EQ(d().ClipboardText(), "");
  EXPECT_EQ(d().Notifications().size(), 2u);
}

// O: after a half-second pause, ten cows on a ring of 1 to 2.5 m about where the player stood
// when the pass began, into the herd and the O count, without blips. The O count keeps every cow
// it ever made; the herd size follows the pruning of the same pass.
TEST_F(HudTest, OSpawnsTenCowsIntoTheHerdAndTheCountKeepsThemAll) {
  LoadPlugin();
  const sim::Pos p = {500.0f, 400.0f, 30.0f};
  d().SetPlayerPosition(p.x, p.y, p.z);
  d().RunFrames(1);
  d().TapKey(sim::KeyO);
  d().RunFrames(2);  // the pass is in its pause
  d().SetPlayerPosition(p.x + 50.0f, p.y, p.z);
  d().RunFor(1000);
  std::vector<uint32_t> cows = Cows();
  ASSERT_EQ(cows.size(), 10u);
  for (uint32_t cow : cows) {
    const sim::Character* c = d().FindCharacter(cow);
    float r = std::hypot(c->pos.x - p.x, c->pos.y - p.y);
    EXPECT_GE(r, 0.999f);
    EXPECT_LE(r, 2.501f);
    EXPECT_EQ(c->pos.z, p.z);
    EXPECT_EQ(c->pedFlag, 1);
  }
  for (const sim::Blip* b : d().Blips()) EXPECT_EQ(b->entity, 0u) << "a spawned cow has a blip";
  EXPECT_EQ(HerdSizeShown(), 10);
  EXPECT_EQ(SpawnedShown(), 10);

  Tap(sim::KeyO);
  d().RunFor(1000);
  EXPECT_EQ(Cows().size(), 20u);
  EXPECT_EQ(SpawnedShown(), 20);

  // Herding on: three gone cows leave the herd in the pass that finds them, not the O count.
  Tap(sim::KeyK, 2);
  d().Kill(cows[0]);
  d().Vanish(cows[1]);
  d().Kill(cows[9]);
  d().RunFrames(1);
  EXPECT_EQ(HerdSizeShown(), 17);
  EXPECT_EQ(SpawnedShown(), 20);
}

// K switching herding off halts every cow of the herd that still exists where it stands;
// switching it on gives no order of its own.
TEST_F(HudTest, KSwitchingHerdingOffClearsTheHerdsTasks) {
  StartAtCamp();
  d().SetCash(100000);
  for (int i = 0; i < 3; ++i) Buy();
  std::vector<uint32_t> cows = Cows();
  ASSERT_EQ(cows.size(), 3u);
  Tap(sim::KeyK, 2);
  ASSERT_TRUE(d().CompletePrompt("Walk Herd"));
  d().RunFor(3500);  // past the purchase message, the herd on the move
  for (uint32_t cow : cows) ASSERT_EQ(d().FindCharacter(cow)->task.kind, sim::TaskKind::Walk);
  d().Vanish(cows[2]);

  d().SetCallLog(true);
  d().world().callLog.clear();
  Tap(sim::KeyK, 2);
  EXPECT_EQ(OverlayLine("ToggleHud"), "ToggleHud (U) Herding (K): INACTIVE");
  std::vector<uint32_t> cleared;
  for (const sim::CallRecord& c : d().CallLog())
    if (c.name == "ClearTasks") cleared.push_back(static_cast<uint32_t>(c.args[0]));
  EXPECT_EQ(cleared, (std::vector<uint32_t>{cows[0], cows[1]}));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(d().FindCharacter(cows[i])->task.kind, sim::TaskKind::None);
  EXPECT_EQ(d().StatusLine(), "");

  d().world().callLog.clear();
  Tap(sim::KeyK, 2);
  EXPECT_EQ(OverlayLine("ToggleHud"), "ToggleHud (U) Herding (K): ACTIVE");
  for (const sim::CallRecord& c : d().CallLog())
    EXPECT_TRUE(c.name != "ClearTasks" && c.name != "WalkToCoord") << c.name;
}

TEST_F(HudTest, RTogglesRaidsWithAMessage) {
  LoadPlugin();
  d().RunFrames(1);
  for (const char* state : {"ENABLED", "DISABLED", "ENABLED"}) {
    Tap(sim::KeyPageUp, 2);
    EXPECT_EQ(d().StatusLine(), std::string("Rustler attacks ") + state + ".");
    EXPECT_EQ(OverlayLine("Toggle Rustlers"), std::string("Toggle Rustlers (PageUp): ") + state);
  }
}

// C switching off deletes every rider and horse (each deletion followed by its release) and
// empties the roster, saying so even with nobody hired; hiring goes on while it is off.
TEST_F(HudTest, CSwitchingCowboysOffDismissesEveryoneButHiringGoesOn) {
  StartAtCamp();
  d().SetCash(100000);
  Tap(sim::KeyC, 2);
  EXPECT_EQ(d().StatusLine(), "Cowboy system DISABLED.");
  Tap(sim::KeyC, 2);
  EXPECT_EQ(d().StatusLine(), "Cowboy system ENABLED.");
  EXPECT_EQ(OverlayLine("Toggle Cowboys"), "Toggle Cowboys (C): ENABLED");

  ASSERT_TRUE(Hire({2, 0}));
  ASSERT_TRUE(Hire({4, 1}));
  std::vector<uint32_t> all;
  for (const sim::Character* r : Riders()) all.push_back(r->handle), all.push_back(r->mount);
  d().Kill(all[0]);  // a dead rider still exists and goes too
  d().SetCallLog(true);
  d().world().callLog.clear();
  Tap(sim::KeyC, 2);
  EXPECT_EQ(d().StatusLine(), "Cowboy system DISABLED.");
  EXPECT_EQ(OverlayLine("Toggle Cowboys"), "Toggle Cowboys (C): DISABLED");
  for (uint32_t h : all) EXPECT_FALSE(d().world().Exists(h));
  std::vector<std::string> calls;
  for (const sim::CallRecord& c : d().CallLog())
    if (c.name == "DeleteEntity" || c.name == "ReleaseEntity") calls.push_back(c.name);
  EXPECT_EQ(calls.size(), 8u);
  for (size_t i = 0; i + 1 < calls.size(); i += 2) {
    EXPECT_EQ(calls[i], "DeleteEntity");
    EXPECT_EQ(calls[i + 1], "ReleaseEntity");
  }
  d().RunFrames(1);
  EXPECT_EQ(RosterShown(), "Cowboys hired: 0/3");
  EXPECT_EQ(OverlayLine("  "), "");

  ASSERT_TRUE(Hire({3, 2}));
  EXPECT_EQ(d().StatusLine(), "Hired cowboy Tex (Skill: 3/5)");
  EXPECT_EQ(RosterShown(), "Cowboys hired: 1/3");
  EXPECT_EQ(OverlayLine("  Tex"), "  Tex (Skill:3 IDLE)");
  EXPECT_EQ(OverlayLine("Toggle Cowboys"), "Toggle Cowboys (C): DISABLED");
}

}  // namespace
