// The simulated hook: script fibre and waits, registration through the plug-in's entry, keyboard
// delivery, contract violations, text read at draw time, prompt completion, determinism.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fibre.h"
#include "host/invoker.h"
#include "host/natives.h"
#include "sim_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEST_ASAN 1
#endif
#endif
#ifdef TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

using HostTest = SimTest;

TEST_F(HostTest, ScriptWaitSuspendsForItsMillisecondsOfTickCount) {
  options.startTickMs = 1000000;
  options.fps = 25;  // 40 ms frames
  struct Wait {
    uint32_t ms;
    uint64_t frames;
  } waits[] = {{0, 1}, {1, 1}, {40, 1}, {41, 2}, {500, 13}};
  for (const Wait& w : waits) {
    uint32_t before = 0, after = 0;
    uint64_t frameBefore = 0, frameAfter = 0;
    ASSERT_TRUE(driver().RunScript([&] {
      before = GetTickCount();
      frameBefore = driver().Frame();
      scriptWait(w.ms);
      after = GetTickCount();
      frameAfter = driver().Frame();
    }, 100));
    EXPECT_GE(after - before, w.ms) << w.ms;
    EXPECT_LE(after - before, w.ms + 40) << w.ms;
    EXPECT_EQ(frameAfter - frameBefore, w.frames) << w.ms;
  }
}

TEST_F(HostTest, PluginRegistersScriptThenKeyboardAndWithdrawsScriptFirst) {
  LoadPlugin();
  EXPECT_EQ(driver().HookEvents(),
            (std::vector<std::string>{"scriptRegister", "keyboardHandlerRegister"}));
  driver().RunFrames(3);
  EXPECT_FALSE(driver().Texts().empty());  // the script is running and drawing
  driver().Unload();
  EXPECT_EQ(driver().HookEvents(),
            (std::vector<std::string>{"scriptRegister", "keyboardHandlerRegister",
                                      "scriptUnregister", "keyboardHandlerUnregister"}));
  EXPECT_FALSE(driver().host().ScriptRegistered());
  EXPECT_EQ(driver().host().KeyboardHandlerCount(), 0u);
  driver().RunFrames(3);  // the abandoned fibre never runs again
  EXPECT_TRUE(driver().Texts().empty());
}

TEST_F(HostTest, PluginStartsFreshOnEveryLoad) {
  LoadPlugin();
  driver().RunFrames(2);
  driver().TapKey(sim::KeyU);  // the overlay starts visible: U hides it
  driver().RunFrames(2);
  ASSERT_EQ(driver().Notifications().size(), 1u);
  EXPECT_EQ(driver().Notifications()[0].body, "Disabled");
  driver().Unload();
  LoadPlugin();
  driver().RunFrames(2);
  driver().TapKey(sim::KeyU);
  driver().RunFrames(2);
  ASSERT_EQ(driver().Notifications().size(), 2u);
  EXPECT_EQ(driver().Notifications()[1].body, "Disabled");
}

TEST_F(HostTest, KeyEventsReachTheCallbackOffTheScriptFibre) {
  LoadPlugin();
  driver().RunFrames(1);
  driver().TapKey(sim::KeyU);
  driver().RunFrames(1);
  ASSERT_EQ(driver().Notifications().size(), 1u);
  const sim::Notification& n = driver().Notifications()[0];
  EXPECT_EQ(n.durationMs, 1500);
  EXPECT_EQ(n.title, "Debug HUD");
  EXPECT_EQ(n.hashA, sim::HashName(""));
  EXPECT_EQ(n.hashB, sim::HashName(""));
}

// Each case breaks one rule of the hook and names the violation it must produce.
TEST_F(HostTest, BrokenCallingRulesAreViolations) {
  struct Case {
    const char* name;
    std::function<void()> script;
    const char* expected;
  } cases[] = {
      {"unknown hash", [] { NativeInvoker::Invoke<void>(0x1234567890ABCDEFull, 1); },
       "unknown native hash 0x1234567890ABCDEF"},
      {"too few arguments", [] { NativeInvoker::Invoke<bool>(NativeHash::EntityExists); },
       "EntityExists called with 0 arguments, takes 1"},
      {"too many arguments", [] { NativeInvoker::Invoke<int32_t>(NativeHash::GameTimer, 1); },
       "GameTimer called with 1 arguments, takes 0"},
      {"too few arguments after a good call",
       [] {
         EntityExists(1);
         NativeInvoker::Invoke<bool>(NativeHash::EntityExists);
       },
       "EntityExists called with 0 arguments, takes 1"},
      {"colour out of range", [] { SetTextColour(150, 256, -1); }, "SetTextColour: colour component out of 0..255"},
      {"sign-extended int",
       [] {
         nativeInit(NativeHash::RandomIntInRange);
         nativePush64(0xFFFFFFFFFFFFFFFFull);
         nativePush64(5);
         nativeCall();
       },
       "RandomIntInRange argument 0 is 0xFFFFFFFFFFFFFFFF: high half not zero"},
      {"high half beside a game string's",
       [] {
         GameString g = MakeVarString("text");
         DrawScreenText(g, 0.5f, 0.5f);  // a good call first, so the native is known to the hook
         nativeInit(NativeHash::DrawScreenText);
         nativePush64(g);
         nativePush64(0x0000000100000000ull);
         nativePush64(0);
         nativeCall();
       },
       "DrawScreenText argument 1 is 0x0000000100000000: high half not zero"},
      {"wrong constant", [] { NativeInvoker::Invoke<void>(NativeHash::ClearTasks, 5, 1, 0); },
       "ClearTasks: argument 2 is 0x0000000000000000, expected 0x0000000000000001"},
      {"call built across a wait",
       [] {
         nativeInit(NativeHash::GameTimer);
         scriptWait(0);
         nativeCall();
       },
       "scriptWait while a native call is being built (GameTimer)"},
      {"push without init", [] { nativePush64(1); }, "nativePush64 without nativeInit"},
      {"call without init", [] { nativeCall(); }, "nativeCall without nativeInit"},
      {"stale game string",
       [] {
         GameString g = MakeVarString("old");
         scriptWait(0);
         DrawScreenText(g, 0.5f, 0.5f);
       },
       "DrawScreenText given 0x"},
  };
  for (const Case& c : cases) {
    driver().host().violations.clear();
    driver().RunScript(c.script, 10);
    ASSERT_FALSE(driver().Violations().empty()) << c.name;
    EXPECT_NE(driver().Violations()[0].find(c.expected), std::string::npos)
        << c.name << ": " << driver().Violations()[0];
  }
  driver().host().violations.clear();
}

TEST_F(HostTest, NativeOffTheScriptFibreIsAViolation) {
  driver();
  EntityExists(1);
  ASSERT_EQ(driver().Violations().size(), 1u);
  EXPECT_NE(driver().Violations()[0].find("EntityExists called off the script fibre"),
            std::string::npos);
  driver().host().violations.clear();
}

// A script that goes MaxCallsWithoutWait native calls without waiting is stuck: the hook reports it
// at the call that reaches the limit and suspends it there as though it had waited. The calls the
// host side makes between frames (violations of their own) are not the script's.
TEST_F(HostTest, AScriptThatNeverWaitsIsSuspendedAtTheLimit) {
  const int limit = sim::Host::MaxCallsWithoutWait;
  driver().SetObserver([](sim::Driver&) { EntityExists(1); });
  uint64_t frameAfterWait = 0, frameBeforeLimit = 0, frameAfterLimit = 0;
  ASSERT_TRUE(driver().RunScript([&] {
    scriptWait(0);  // the count starts afresh, with host-side calls after it
    frameAfterWait = driver().Frame();
    for (int i = 1; i < limit; ++i) GameTimer();
    frameBeforeLimit = driver().Frame();
    GameTimer();
    frameAfterLimit = driver().Frame();
  }, 10));
  driver().SetObserver(nullptr);
  EXPECT_EQ(frameBeforeLimit, frameAfterWait) << "suspended before the limit";
  EXPECT_EQ(frameAfterLimit, frameBeforeLimit + 1);
  std::vector<std::string> stuck;
  for (const std::string& v : driver().Violations())
    if (v.find("native calls without waiting") != std::string::npos) stuck.push_back(v);
  ASSERT_EQ(stuck.size(), 1u);
  EXPECT_NE(stuck[0].find("the script made 200000 native calls without waiting"), std::string::npos) << stuck[0];
  driver().host().violations.clear();
}

TEST_F(HostTest, ModelMustBeLoadedToCreateACharacter) {
  driver().RunScript([] { CreateCharacter(HashOfName("A_C_COW"), 0, 0, 0); }, 10);
  ASSERT_EQ(driver().Violations().size(), 1u);
  EXPECT_NE(driver().Violations()[0].find("model A_C_COW is not loaded"), std::string::npos);
  driver().host().violations.clear();
}

// The game reads a drawn text when it draws the frame, after the script has yielded.
TEST_F(HostTest, TextIsReadWhenTheFrameIsDrawn) {
  char text[8] = "before";
  driver().RunScript([&] {
    DrawScreenText(MakeVarString(text), 0.4f, 0.85f);
    std::strcpy(text, "after");
  }, 10);
  EXPECT_EQ(driver().StatusLine(), "after");
}

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer a text freed before the frame is drawn is reported where the game
// reads it.
TEST_F(HostTest, TextFreedBeforeTheFrameIsDrawnIsReported) {
  EXPECT_DEATH(
      driver().RunScript([] {
        char* copy = new char[8];
        std::strcpy(copy, "gone");
        DrawScreenText(MakeVarString(copy), 0.4f, 0.85f);
        delete[] copy;
      }, 10),
      "heap-use-after-free");
}
#endif

TEST_F(HostTest, TextsLastOneFrame) {
  int frame = 0;
  driver().RunScript([&] {
    SetTextScale(0.4f);
    SetTextColour(150, 255, 150);
    DrawScreenText(MakeVarString("first"), 0.05f, 0.15f);
    scriptWait(0);
    ++frame;
  }, 10);
  EXPECT_TRUE(driver().Texts().empty());
  driver().RunScript([&] {
    SetTextScale(0.35f);
    SetTextColour(150, 255, 150);
    DrawScreenText(MakeVarString("one"), 0.05f, 0.15f);
  }, 10);
  ASSERT_EQ(driver().Texts().size(), 1u);
  const sim::ScreenText& t = driver().Texts()[0];
  EXPECT_EQ(t.text, "one");
  EXPECT_EQ(t.scale, 0.35f);
  EXPECT_EQ(t.g, 255);
  EXPECT_EQ(t.a, 255);
  EXPECT_TRUE(driver().StatusLine().empty());
}

TEST_F(HostTest, PromptCompletesOnceAndOnlyWhenEnabledAndVisible) {
  Prompt p = 0;
  driver().RunScript([&] {
    p = PromptBegin();
    PromptSetControl(p, HashOfName("INPUT_CONTEXT_A"));
    PromptSetText(p, MakeVarString("Buy Cows"));
    PromptSetMode(p);
    PromptEnd(p);
    PromptSetEnabled(p, false);
    PromptSetVisible(p, true);
  }, 10);
  EXPECT_FALSE(driver().CompletePrompt("Buy Cows"));  // disabled
  EXPECT_FALSE(driver().CompletePrompt("Sell Cows"));  // no such prompt
  EXPECT_EQ(driver().ShownPrompts(), std::vector<std::string>{"Buy Cows"});
  EXPECT_TRUE(driver().EnabledPrompts().empty());

  driver().RunScript([&] { PromptSetEnabled(p, true); }, 10);
  // The completion waits for a script run to see it. Then, as the game is read, it stays until the
  // script restarts the prompt's modes, hidden and disabled meanwhile too, or even through the
  // restart; or it lasts that run only.
  struct Case {
    const char* what;
    bool stays, outlivesRestart;
    std::vector<bool> seen;
  };
  const Case cases[] = {
      {"stays completed, through a restart", true, true, {true, true, true, true, true}},
      {"stays completed until a restart", true, false, {true, true, true, false, false}},
      {"one frame", false, true, {true, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    driver().Readings().promptStaysCompleted = c.stays;
    driver().Readings().promptCompletionOutlivesRestart = c.outlivesRestart;
    driver().RunScript([&] { PromptSetEnabled(p, true); PromptSetVisible(p, true); }, 10);
    ASSERT_TRUE(driver().CompletePrompt("Buy Cows"));
    driver().RunFrames(3);  // no script runs
    std::vector<bool> seen;
    driver().RunScript([&] {
      seen.push_back(PromptCompleted(p));
      scriptWait(0);
      PromptSetEnabled(p, false);
      PromptSetVisible(p, false);
      seen.push_back(PromptCompleted(p));
      scriptWait(0);
      seen.push_back(PromptCompleted(p));
      PromptRestartModes(p);
      seen.push_back(PromptCompleted(p));
      scriptWait(0);
      seen.push_back(PromptCompleted(p));
    }, 10);
    EXPECT_EQ(seen, c.seen);
  }
}

// A deleted prompt is gone: _UI_PROMPT_IS_VALID answers false, and any other call on it is a
// violation. A save load that starts the script again deletes every prompt, or keeps them, as the
// prompts-on-load reading says.
TEST_F(HostTest, DeletedPromptsAreGoneAndASaveLoadMayClearThem) {
  Prompt p = 0, q = 0;
  bool valid[3] = {};
  driver().RunScript([&] {
    p = PromptBegin();
    q = PromptBegin();
    valid[0] = PromptIsValid(p);
    PromptDelete(p);
    valid[1] = PromptIsValid(p);
    valid[2] = PromptIsValid(0x7777);  // no prompt at all: false, and no fault
  }, 10);
  EXPECT_TRUE(valid[0]);
  EXPECT_FALSE(valid[1]);
  EXPECT_FALSE(valid[2]);
  EXPECT_TRUE(driver().Violations().empty());
  EXPECT_EQ(driver().world().LivePrompts(), 1);
  driver().RunScript([&] { PromptSetEnabled(p, true); }, 10);
  ASSERT_EQ(driver().Violations().size(), 1u);
  EXPECT_NE(driver().Violations()[0].find("PromptSetEnabled: prompt"), std::string::npos) << driver().Violations()[0];
  driver().host().violations.clear();

  for (bool cleared : {false, true}) {
    driver().Readings().promptsClearedOnLoad = cleared;
    driver().RestartScript();
    EXPECT_EQ(driver().world().LivePrompts(), cleared ? 0 : 1);
    EXPECT_EQ(driver().world().prompts.at(q).deleted, cleared);
  }
}

TEST_F(HostTest, PromptCountsEnableAndShowCallsPerFrame) {
  Prompt p = 0;
  driver().RunScript([&] {
    p = PromptBegin();
    PromptEnd(p);
    PromptSetEnabled(p, true);
    PromptSetVisible(p, true);
    PromptSetVisible(p, false);
  }, 10);
  const sim::PromptState& s = driver().world().prompts.at(p);
  EXPECT_EQ(s.setEnabledCalls, 1);
  EXPECT_EQ(s.setVisibleCalls, 2);
  EXPECT_FALSE(s.visible);
}

TEST_F(HostTest, RandomNumbersAreSeededInclusiveAndForceable) {
  auto draw = [&](int n, int32_t lo, int32_t hi) {
    std::vector<int32_t> out;
    driver().RunScript([&] {
      for (int i = 0; i < n; ++i) out.push_back(RandomIntInRange(lo, hi));
    }, 10);
    return out;
  };
  std::vector<int32_t> coin = draw(200, 0, 1);
  EXPECT_NE(std::count(coin.begin(), coin.end(), 0), 0);
  EXPECT_NE(std::count(coin.begin(), coin.end(), 1), 0);
  std::vector<int32_t> zero = draw(5, 0, 0);
  EXPECT_EQ(zero, std::vector<int32_t>(5, 0));
  std::vector<int32_t> pct = draw(2000, 0, 100);
  EXPECT_EQ(*std::min_element(pct.begin(), pct.end()), 0);
  EXPECT_EQ(*std::max_element(pct.begin(), pct.end()), 100);

  driver().ForceRandom({42, 7});
  EXPECT_EQ(draw(2, 0, 100), (std::vector<int32_t>{42, 7}));

}

TEST_F(HostTest, SameSeedDrawsSameNumbers) {
  auto fresh = [&](uint64_t seed) {
    driver_.reset();
    options.seed = seed;
    std::vector<int32_t> out;
    driver().RunScript([&] {
      for (int i = 0; i < 20; ++i) out.push_back(RandomIntInRange(0, 1000000));
    }, 10);
    return out;
  };
  std::vector<int32_t> first = fresh(1);
  EXPECT_EQ(fresh(1), first);
  EXPECT_NE(fresh(99), first);
}

// A run is fixed by its seeds and its script: the same scenario twice gives the same trace.
TEST_F(HostTest, SameScenarioTwiceGivesTheSameTrace) {
  auto play = [&] {
    driver_.reset();
    options.startTickMs = 777777;
    std::vector<std::string> trace;
    LoadPlugin();
    driver().SetObserver([&](sim::Driver& d) {
      if (d.Frame() % 10 == 0) trace.push_back(d.SnapshotJson());
    });
    driver().SetCash(20000);
    driver().SetPlayerPosition(1422.6973f, 295.06317f);
    driver().RunFrames(2);
    driver().CompletePrompt("Buy Cows");
    driver().RunFor(1000);
    driver().CompletePrompt("Hire Cowboy");
    driver().RunFor(1000);
    driver().TapKey(sim::KeyO);
    driver().RunFor(2000);
    driver().TapKey(sim::KeyK);
    driver().RunFrames(2);
    driver().CompletePrompt("Walk Herd");
    driver().MovePlayerTo(1422.6973f, 395.0f, 3.0f);
    driver().RunFor(5000);
    driver().SetObserver(nullptr);
    EXPECT_TRUE(driver().Violations().empty());
    driver().Unload();
    return trace;
  };
  std::vector<std::string> first = play();
  ASSERT_GT(first.size(), 100u);
  EXPECT_NE(first.back().find("\"role\":\"cowboy\""), std::string::npos);
  EXPECT_EQ(play(), first);
}

// A script abandoned in the middle of a frame leaves its frames' redzones marked in the
// sanitizer's shadow. The fibre's end must clear them: a module later mapped over those pages
// would start out marked, and the sanitizer takes a module's globals found marked for a clash,
// which sends it through its records of modules unloaded long ago.
TEST(FibreTest, AnAbandonedFibreLeavesNoMarksWhereItsStackWas) {
#ifndef TEST_ASAN
  GTEST_SKIP() << "the marks are the sanitizer's";
#else
  struct Script {
    Fibre* fibre = nullptr;
    char* local = nullptr;
    bool onFakeStack = false;
  } script;
  script.fibre = FibreCreate(
      [](void* arg) {
        Script& s = *static_cast<Script*>(arg);
        char buf[64];
        std::memset(buf, 1, sizeof buf);
        s.local = buf;  // its address taken: the sanitizer marks the bytes around it
        s.onFakeStack = __asan_addr_is_in_fake_stack(__asan_get_current_fake_stack(), buf, nullptr, nullptr) != nullptr;
        FibreSuspend(s.fibre);
      },
      &script, 64 * 1024);
  FibreResume(script.fibre);
  ASSERT_NE(script.local, nullptr);
  if (script.onFakeStack) GTEST_SKIP() << "the frame lives on the sanitizer's own stack";
  ASSERT_NE(__asan_region_is_poisoned(script.local - 128, 256 + 64), nullptr) << "no marks to clear";
  FibreDestroy(script.fibre);
  EXPECT_EQ(__asan_region_is_poisoned(script.local - 128, 256 + 64), nullptr);
#endif
}

}  // namespace
