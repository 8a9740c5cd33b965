// Screen text, the status line, the day's market as a sale pays it, and the prompts and camp
// blips set up before the first pass, all read back from the simulated game.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "sim_fixture.h"

namespace {

const char RaidsOn[] = "Rustler attacks ENABLED.";

class TextTest : public SimTest {
 protected:
  void Start() {
    LoadPlugin();
    d().RunFrames(2);
  }

  int TextsAt(float x, float y) {
    int n = 0;
    for (const sim::ScreenText& t : d().Texts()) n += std::fabs(t.x - x) < 1e-4f && std::fabs(t.y - y) < 1e-4f;
    return n;
  }
};

// ---- screen text ------------------------------------------------------------------------------

TEST_F(TextTest, EveryTextSetsScaleAndColourThenDrawsItsOwnCopyWithNothingInBetween) {
  Start();
  d().TapKey(sim::KeyPageUp);  // a status message on top of the overlay's lines
  d().SetCallLog(true);
  d().RunFrames(1);
  ASSERT_EQ(d().StatusLine(), RaidsOn);

  const std::vector<sim::CallRecord>& log = d().CallLog();
  std::set<uint64_t> copies;
  int draws = 0;
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i].name != "DrawScreenText") continue;
    ++draws;
    ASSERT_GE(i, 3u);
    const sim::CallRecord& scale = log[i - 3];
    const sim::CallRecord& colour = log[i - 2];
    const sim::CallRecord& text = log[i - 1];
    ASSERT_EQ(scale.name, "SetTextScale") << "draw " << draws;
    ASSERT_EQ(colour.name, "SetTextColour") << "draw " << draws;
    ASSERT_EQ(text.name, "MakeVarString") << "draw " << draws;
    EXPECT_EQ(SlotFloat(scale.args[0]), SlotFloat(scale.args[1])) << "one scale for both axes";
    EXPECT_EQ(SlotInt(colour.args[3]), 255) << "always opaque";
    EXPECT_TRUE(copies.insert(text.args[2]).second) << "draw " << draws << " reuses an earlier text buffer";
  }
  EXPECT_EQ(draws, static_cast<int>(d().Texts().size()));
  EXPECT_GE(draws, 9) << "eight overlay lines and the status line";
}

TEST_F(TextTest, StatusLineIsDrawnBelowCentreInItsOwnColourAndScale) {
  Start();
  d().TapKey(sim::KeyPageUp);
  d().RunFrames(1);
  ASSERT_EQ(TextsAt(0.4f, 0.85f), 1);
  for (const sim::ScreenText& t : d().Texts()) {
    if (t.text != RaidsOn) continue;
    EXPECT_FLOAT_EQ(t.scale, 0.5f);
    EXPECT_EQ(t.r, 213);
    EXPECT_EQ(t.g, 225);
    EXPECT_EQ(t.b, 224);
    EXPECT_EQ(t.a, 255);
  }
}

// A message set at T shows on every pass before T + 3000 and on none from then on, also when the
// 32-bit game timer wraps to negative values within those three seconds.
TEST_F(TextTest, StatusMessageShowsForExactlyThreeSecondsOfGameTime) {
  for (int64_t start : {int64_t{20000}, int64_t{2147483647} - 1500}) {
    SCOPED_TRACE(start);
    Restart();
    options.fps = 1000;  // a pass every millisecond, so the boundary pass itself is played
    options.startGameTimeMs = start;
    Start();
    d().TapKey(sim::KeyPageUp);
    d().RunFrames(1);
    ASSERT_EQ(d().StatusLine(), RaidsOn);
    const int64_t set = d().GameTime();

    int wrong = 0;
    int64_t lastShown = set;
    while (d().GameTime() < set + 3200) {
      d().RunFrames(1);
      bool shown = d().StatusLine() == RaidsOn;
      bool expected = d().GameTime() - set < 3000;
      if (shown) lastShown = d().GameTime();
      if (shown != expected && ++wrong <= 3) ADD_FAILURE() << "at T + " << d().GameTime() - set << " shown " << shown;
    }
    EXPECT_EQ(lastShown - set, 2999);
  }
}

TEST_F(TextTest, OfTwoMessagesSetInOnePassOnlyTheLaterIsDrawn) {
  Start();
  d().TapKey(sim::KeyPageUp);  // the hotkeys run R before C
  d().TapKey(sim::KeyC);
  d().RunFrames(1);
  EXPECT_EQ(d().StatusLine(), "Cowboy system DISABLED.");
  EXPECT_EQ(TextsAt(0.4f, 0.85f), 1);
  EXPECT_FALSE(d().TextShown(RaidsOn));
}

TEST_F(TextTest, StatusMessageIsDrawnWhileTheOverlayIsHidden) {
  Start();
  d().TapKey(sim::KeyPageUp);
  d().RunFrames(1);
  d().TapKey(sim::KeyU);
  d().RunFrames(1);
  EXPECT_FALSE(d().TextShown("ToggleHud (U)")) << "the overlay is hidden";
  EXPECT_EQ(d().StatusLine(), RaidsOn);
  EXPECT_EQ(d().Texts().size(), 1u);
}

// ---- market, as a sale at Sale Camp A pays it ---------------------------------------------------

constexpr Vec3 BuyA = NthCamp(CampKind::Buy, 0).position, SaleA = NthCamp(CampKind::Sale, 0).position;
constexpr float BuyAX = BuyA.x, BuyAY = BuyA.y, BuyAZ = BuyA.z;
constexpr float SaleAX = SaleA.x, SaleAY = SaleA.y, SaleAZ = SaleA.z;
constexpr int FrameMs = 50;

// The Windows runtime's rand() after srand(seed), the generator the market draws from.
struct RuntimeRand {
  uint32_t state;
  int Next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

// The day's factor for a draw k, in single precision as the game's runtime computes it.
float Factor(int k) { return static_cast<float>(k) * 0.01f + 0.8f; }

class MarketTest : public TextTest {
 protected:
  MarketTest() { options.fps = 1000 / FrameMs; }

  // Loads with the tick count chosen so that the runtime generator, seeded from the tick count of
  // the first frame, draws k first (the first pass's market roll).
  void StartWithFirstDraw(int k) {
    uint32_t seed = 1000;
    while (RuntimeRand{seed}.Next() % 41 != k) ++seed;
    options.startTickMs = seed - FrameMs;
    LoadPlugin();
    d().RunFrames(1);
    ASSERT_EQ(d().TickCount(), seed);
  }

  // Buys one cow at Buy Camp A, takes it and the player to Sale Camp A, lets the purchase message
  // run out and sells; returns the market payment (0 when none was made).
  int32_t SellOneCow() {
    d().SetCash(100000);
    d().SetPlayerPosition(BuyAX, BuyAY, BuyAZ);
    d().RunFrames(1);
    EXPECT_TRUE(d().CompletePrompt("Buy Cows"));
    d().ForceRandom({0, 99});  // the cow's model, not a stray
    d().RunFor(1000);
    std::vector<const sim::Character*> cows = d().Characters(sim::Role::Cow);
    EXPECT_EQ(cows.size(), 1u);
    if (cows.size() != 1) return 0;
    sim::Character& cow = *d().world().Find(cows[0]->handle);
    cow.pos = {SaleAX + 3.0f, SaleAY, SaleAZ};
    cow.task = sim::Task();
    d().SetPlayerPosition(SaleAX, SaleAY, SaleAZ);
    d().RunFor(3000);
    size_t before = d().Ledger().size();
    EXPECT_TRUE(d().CompletePrompt("Sell Cows"));
    d().RunFrames(1);
    int32_t paid = 0;
    for (const sim::LedgerEntry& e : SaleGifts(d().Ledger(), before).market) paid += e.delta;
    return paid;
  }

  // What one head pays at the factor of draw k, with no reputation bonus and herding skill 1.
  static int32_t OneHeadPays(int k) { return static_cast<int32_t>(2500.0f * Factor(k)) + 1; }
};

TEST_F(MarketTest, FactorIsOneOfFortyOneStepsAndTheSaleSaysWhichWayTheMarketLeans) {
  struct Case {
    int k;
    int32_t paid;
    const char* message;
  };
  const Case cases[] = {
      {0, 2001, "Market is weak today, prices are down"},
      {19, OneHeadPays(19), "Market is weak today, prices are down"},
      {20, 2501, ""},  // exactly 1.0: no message
      {21, OneHeadPays(21), "Market is strong today, buyers pay more"},
      {40, 3001, "Market is strong today, buyers pay more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    Restart();
    StartWithFirstDraw(c.k);
    EXPECT_EQ(SellOneCow(), c.paid);
    EXPECT_EQ(d().StatusLine(), c.message);
  }
  EXPECT_EQ(Factor(20), 1.0f);
}

TEST_F(MarketTest, MarketIsRolledOnTheFirstPassAndWheneverTheDayNumberChanges) {
  LoadPlugin();
  d().RunFrames(1);
  RuntimeRand runtime{static_cast<uint32_t>(d().TickCount())};
  int first = runtime.Next() % 41, second = runtime.Next() % 41, third = runtime.Next() % 41;

  EXPECT_EQ(SellOneCow(), OneHeadPays(first)) << "rolled on the first pass";
  EXPECT_EQ(SellOneCow(), OneHeadPays(first)) << "same day, same market";
  d().SetClockDay(7);
  EXPECT_EQ(SellOneCow(), OneHeadPays(second)) << "a later day";
  d().SetClockDay(3);
  EXPECT_EQ(SellOneCow(), OneHeadPays(third)) << "the clock set back";
}

// ---- prompts and camp blips ---------------------------------------------------------------------

TEST_F(TextTest, SevenPromptsExistFromTheFirstPassHiddenAndDisabled) {
  struct Expected {
    const char* control;
    const char* label;
  };
  const Expected expected[] = {
      {"INPUT_CONTEXT_A", "Buy Cows"},        {"INPUT_CONTEXT_X", "Sell Cows"},
      {"INPUT_FRONTEND_UP", "Run Herd"},      {"INPUT_FRONTEND_RIGHT", "Walk Herd"},
      {"INPUT_FRONTEND_DOWN", "Stop Herd"},   {"INPUT_CONTEXT_B", "Hire Cowboy"},
      {"INPUT_CONTEXT_Y", "Dismiss Cowboy"},
  };
  d().SetCallLog(true);
  LoadPlugin();
  d().RunFrames(1);

  ASSERT_EQ(d().world().prompts.size(), 7u);
  size_t i = 0;
  for (const auto& entry : d().world().prompts) {  // by handle, so in order of creation
    const sim::PromptState& p = entry.second;
    SCOPED_TRACE(expected[i].label);
    EXPECT_EQ(p.label, expected[i].label);
    EXPECT_EQ(p.control, H(expected[i].control));
    EXPECT_EQ(p.mode, 500);
    EXPECT_TRUE(p.ended);
    EXPECT_FALSE(p.enabled);
    EXPECT_FALSE(p.visible);
    ++i;
  }
  EXPECT_FALSE(d().CompletePrompt("Buy Cows")) << "a hidden, disabled prompt cannot be completed";

  // Each definition runs whole before the next begins, and ends disabled and hidden.
  std::vector<std::string> calls;
  for (const sim::CallRecord& c : d().CallLog())
    if (c.name.compare(0, 6, "Prompt") == 0 || c.name == "MakeVarString") calls.push_back(c.name);
  const std::vector<std::string> one = {"PromptBegin",   "PromptSetControl", "MakeVarString",   "PromptSetText",
                                        "PromptSetMode", "PromptEnd",        "PromptSetEnabled", "PromptSetVisible"};
  ASSERT_GE(calls.size(), 7 * one.size());
  for (size_t k = 0; k < 7 * one.size(); ++k) EXPECT_EQ(calls[k], one[k % one.size()]) << "call " << k;
  for (const sim::CallRecord& c : d().CallLog()) {
    if (c.name != "PromptSetEnabled" && c.name != "PromptSetVisible") continue;
    EXPECT_EQ(SlotInt(c.args[1]), 0) << c.name << " away from every camp";
  }
}

TEST_F(TextTest, EveryCampsBlipStandsAtItInTableOrderEachFollowedByTheMapSetting) {
  d().SetCallLog(true);
  LoadPlugin();
  d().RunFrames(1);

  std::vector<const sim::Blip*> blips = d().Blips();
  ASSERT_EQ(blips.size(), ShippedCampCount);
  for (size_t i = 0; i < ShippedCampCount; ++i) {
    SCOPED_TRACE(i);
    const Camp& camp = ShippedCamps[i];
    EXPECT_EQ(blips[i]->label, camp.kind == CampKind::Buy ? "Buy Cows" : "Sell Cows");
    EXPECT_EQ(blips[i]->pos.x, camp.position.x);
    EXPECT_EQ(blips[i]->pos.y, camp.position.y);
    EXPECT_EQ(blips[i]->pos.z, camp.position.z);
    EXPECT_EQ(blips[i]->style, H("BLIP_STYLE_CAMP"));
    EXPECT_EQ(blips[i]->sprite, H("blip_ambient_herd"));
    EXPECT_EQ(blips[i]->entity, 0u);
  }

  std::vector<std::string> calls;
  for (const sim::CallRecord& c : d().CallLog())
    if (c.name.find("Blip") != std::string::npos || c.name == "Native4426") calls.push_back(c.name);
  const std::vector<std::string> one = {"AddBlipAtCoords", "SetBlipSprite", "SetBlipLabel", "Native4426"};
  ASSERT_EQ(calls.size(), ShippedCampCount * one.size());
  for (size_t k = 0; k < calls.size(); ++k) EXPECT_EQ(calls[k], one[k % one.size()]) << "call " << k;

  // Each blip's style is hashed before its sprite, whatever order a compiler evaluates arguments in.
  std::vector<std::string> names = HashedNames(d(), {"BLIP_STYLE_CAMP", "blip_ambient_herd"});
  ASSERT_EQ(names.size(), 2 * ShippedCampCount);
  for (size_t k = 0; k < names.size(); ++k) EXPECT_EQ(names[k], k % 2 == 0 ? "BLIP_STYLE_CAMP" : "blip_ambient_herd") << k;
}

}  // namespace
