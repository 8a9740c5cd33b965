// What the player does at the camps, played through the loop: which prompts are on offer where,
// which cowboy the dismiss prompt picks, buying a cow and selling the herd. The sale's market
// payment is also run by itself on the script fibre, with the day's factor and the player's
// standing chosen, since the game only reaches those through its own clock and long play.
#include <string>
#include <vector>

#include "cowboys/cowboys.h"
#include "cowboys_fixture.h"
#include "herd/herd.h"
#include "ranch/ranch.h"

namespace {

using namespace cowboys_test;

const sim::Pos BuyA = CampPos(CampKind::Buy, 0);
const sim::Pos BuyB = CampPos(CampKind::Buy, 1);
const sim::Pos SaleA = CampPos(CampKind::Sale, 0);
const sim::Pos SaleB = CampPos(CampKind::Sale, 1);

const char* const PromptLabels[7] = {"Buy Cows",  "Sell Cows",   "Run Herd",      "Walk Herd",
                                     "Stop Herd", "Hire Cowboy", "Dismiss Cowboy"};

class ActionsTest : public CowboyTest {
 protected:
  void StandAt(const sim::Pos& at) { d().SetPlayerPosition(at.x, at.y, at.z); }

  // The prompt is enabled and shown after the last pass.
  bool Offered(const std::string& label) {
    const sim::PromptState* p = d().FindPrompt(label);
    return p != nullptr && p->enabled && p->visible;
  }

  std::vector<std::string> OfferedPrompts() {
    std::vector<std::string> out;
    for (const char* label : PromptLabels)
      if (Offered(label)) out.push_back(label);
    return out;
  }

  // Puts a character (a rider with his horse) at the point, standing still.
  void Place(uint32_t handle, const sim::Pos& at) {
    sim::Character& c = Mutable(handle);
    c.pos = at;
    c.task = sim::Task();
    if (c.mount != 0) Place(c.mount, at);
  }

  int HerdSizeShown() { return std::atoi(OverlayLine("Herd size: ").c_str() + 11); }
  std::string SkillShown() { return OverlayLine("Herding Skill: "); }

  SalePayments Gifts() { return SaleGifts(d().Ledger()); }
};

// Buy Cows within 5 m of a buy camp, Sell Cows within 40 m of a sale camp, both strictly and in
// three dimensions, either camp of the pair; nothing else is offered with herding off, no cowboy
// and no aim.
TEST_F(ActionsTest, CampPromptsAreOfferedStrictlyWithinReachOfEitherCamp) {
  struct Case {
    const char* where;
    sim::Pos at;
    std::vector<std::string> offered;
  };
  const std::vector<std::string> buy = {"Buy Cows", "Hire Cowboy"}, sell = {"Sell Cows"}, none;
  const Case cases[] = {
      {"at buy camp A", BuyA, buy},
      {"exactly 5 m east of buy camp B", {BuyB.x + 5.0f, BuyB.y, BuyB.z}, none},
      {"4.99 m east of buy camp B", {BuyB.x + 4.99f, BuyB.y, BuyB.z}, buy},
      {"exactly 5 m from buy camp B, 3 across and 4 up", {BuyB.x + 3.0f, BuyB.y, BuyB.z + 4.0f}, none},
      {"4.99 m above buy camp B", {BuyB.x, BuyB.y, BuyB.z + 4.99f}, buy},
      {"at sale camp A", SaleA, sell},
      {"exactly 40 m east of sale camp B", {SaleB.x + 40.0f, SaleB.y, SaleB.z}, none},
      {"39.99 m east of sale camp B", {SaleB.x + 39.99f, SaleB.y, SaleB.z}, sell},
      {"exactly 40 m from sale camp B, 24 across and 32 down", {SaleB.x, SaleB.y + 24.0f, SaleB.z - 32.0f}, none},
      {"far from every camp", {0.0f, 0.0f, 0.0f}, none},
  };
  LoadPlugin();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    StandAt(c.at);
    d().RunFrames(1);
    EXPECT_EQ(OfferedPrompts(), c.offered);
  }
}

// The roster's room, not the camp, decides Hire Cowboy once at a buy camp; away from the buy
// camps it is hidden whatever the roster.
TEST_F(ActionsTest, HireIsOfferedAtABuyCampOnlyWhileTheRosterHasRoom) {
  StartAtCamp();
  d().SetCash(100000);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Hire({1, i}));
  EXPECT_TRUE(Offered("Buy Cows"));
  EXPECT_FALSE(Offered("Hire Cowboy"));

  for (const sim::Character* r : Riders()) Place(r->handle, {BuyA.x + 3.0f, BuyA.y, BuyA.z});
  d().RunFrames(1);
  ASSERT_TRUE(d().CompletePrompt("Dismiss Cowboy"));
  d().RunFrames(2);
  ASSERT_EQ(RosterShown(), "Cowboys hired: 2/3");
  EXPECT_TRUE(Offered("Hire Cowboy"));
  StandAt(SaleA);
  d().RunFrames(1);
  EXPECT_FALSE(Offered("Hire Cowboy"));
}

// With herding off the Run, Walk and Stop prompts are hidden, and a completion the game still
// reports for them gives the herd no order; with herding on they are offered and act.
TEST_F(ActionsTest, HerdPromptsAreHiddenAndIgnoredWhileHerdingIsOff) {
  StartAtCamp();
  d().SetCash(10000);
  Buy();
  Buy();
  ASSERT_EQ(Cows().size(), 2u);
  d().SetCallLog(true);
  for (const char* label : {"Run Herd", "Walk Herd", "Stop Herd"}) {
    SCOPED_TRACE(label);
    EXPECT_FALSE(Offered(label));
    EXPECT_FALSE(d().CompletePrompt(label));
    d().world().prompts[d().FindPrompt(label)->handle].completed = true;
    d().world().callLog.clear();
    d().RunFrames(1);
    for (const sim::CallRecord& c : d().CallLog())
      EXPECT_TRUE(c.name != "WalkToCoord" && c.name != "ClearTasks") << c.name << " given while herding is off";
  }

  d().TapKey(sim::KeyK);
  d().RunFrames(2);  // K is read after the prompts, so they follow on the next pass
  for (const char* label : {"Run Herd", "Walk Herd", "Stop Herd"}) EXPECT_TRUE(Offered(label)) << label;
  ASSERT_TRUE(d().CompletePrompt("Stop Herd"));
  d().world().callLog.clear();
  d().RunFrames(1);
  int ordered = 0;
  for (const sim::CallRecord& c : d().CallLog()) ordered += c.name == "ClearTasks" || c.name == "WalkToCoord";
  EXPECT_GE(ordered, 2);
}

// Whatever the pass does, including the passes that pause for a purchase or a hire, each of the
// seven prompts gets one PromptSetEnabled followed at once by one PromptSetVisible of the same
// value, and nothing else changes their state.
TEST_F(ActionsTest, EveryPromptGetsOneEnableAndShowPairEachPass) {
  d().Readings().promptCompletionOutlivesRestart = false;  // no prompt is made afresh: each keeps its number
  StartAtCamp();
  d().SetCash(100000);
  d().SetModelLoadFrames(0);  // models come at once, so every scriptWait(0) ends a pass
  d().SetCallLog(true);
  d().SetWaitLog(true);
  d().world().callLog.clear();

  d().RunFrames(2);
  Buy();
  ASSERT_TRUE(Hire({3, 0}));
  d().TapKey(sim::KeyK);
  d().RunFrames(2);
  ASSERT_TRUE(d().CompletePrompt("Walk Herd"));
  d().RunFrames(1);
  d().AimAt(Riders().at(0)->handle);
  d().RunFrames(1);
  ASSERT_TRUE(d().CompletePrompt("Dismiss Cowboy"));
  d().RunFrames(1);
  d().StopAiming();
  StandAt(SaleB);
  d().RunFrames(1);
  ASSERT_TRUE(d().CompletePrompt("Sell Cows"));
  d().RunFrames(2);

  std::vector<uint32_t> handles;
  for (const char* label : PromptLabels) handles.push_back(d().FindPrompt(label)->handle);

  // The log is cut where a pass begins: a yield followed by the player's character, the loop's
  // first question. A pass that waits inside (a purchase's pause, a model) yields more than once.
  const std::vector<sim::CallRecord>& log = d().CallLog();
  std::vector<size_t> ends;
  for (size_t i = 0; i + 1 < log.size(); ++i)
    if (log[i].name == "scriptWait" && log[i + 1].name == "PlayerCharacter") ends.push_back(i);
  ASSERT_GE(ends.size(), 10u);
  int pausedPasses = 0;
  for (size_t k = 0; k + 1 < ends.size(); ++k) {
    SCOPED_TRACE("pass " + std::to_string(k));
    std::vector<std::vector<size_t>> calls(handles.size());
    bool waited = false;
    for (size_t i = ends[k] + 1; i < ends[k + 1]; ++i) {
      if (log[i].name == "scriptWait" && !waited) ++pausedPasses, waited = true;
      if (log[i].name != "PromptSetEnabled" && log[i].name != "PromptSetVisible") continue;
      for (size_t p = 0; p < handles.size(); ++p)
        if (static_cast<uint32_t>(log[i].args[0]) == handles[p]) calls[p].push_back(i);
    }
    for (size_t p = 0; p < handles.size(); ++p) {
      SCOPED_TRACE(PromptLabels[p]);
      ASSERT_EQ(calls[p].size(), 2u);
      const sim::CallRecord& enable = log[calls[p][0]];
      const sim::CallRecord& show = log[calls[p][1]];
      EXPECT_EQ(enable.name, "PromptSetEnabled");
      EXPECT_EQ(show.name, "PromptSetVisible");
      EXPECT_EQ(calls[p][1], calls[p][0] + 1);
      EXPECT_EQ(enable.args[1], show.args[1]);
    }
  }
  EXPECT_EQ(pausedPasses, 2);  // the purchase and the hire
}

// Aiming at a cowboy selects him wherever he stands; aiming at anything else, or at nothing,
// falls back to the first cowboy in hiring order within reach, not the nearest.
TEST_F(ActionsTest, AimChoosesTheCowboyToDismissElseTheFirstHiredWithinReach) {
  struct Case {
    const char* what;
    int aimAt;           // 0 aims at nobody, 1..3 at that cowboy, -1 at a cow
    float distances[3];  // from the player along +x, in hiring order
    const char* dismissed;
  };
  const Case cases[] = {
      {"aim at the farther of two in reach", 2, {3.0f, 8.0f, 60.0f}, "Buck"},
      {"aim at one out of reach", 3, {3.0f, 8.0f, 60.0f}, "Tex"},
      {"aim at a cow", -1, {8.0f, 3.0f, 60.0f}, "Jake"},
      {"aim at nothing", 0, {12.0f, 9.0f, 3.0f}, "Buck"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    StartAtCamp();
    d().SetCash(100000);
    Buy();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Hire({1, i}));
    std::vector<const sim::Character*> riders = Riders();
    ASSERT_EQ(riders.size(), 3u);
    sim::Pos p = {100.0f, 100.0f, 0.0f};
    StandAt(p);
    for (int i = 0; i < 3; ++i) Place(riders[i]->handle, {p.x + c.distances[i], p.y, p.z});
    if (c.aimAt > 0) d().AimAt(riders[c.aimAt - 1]->handle);
    if (c.aimAt < 0) d().AimAt(Cows().at(0));
    d().RunFrames(1);
    ASSERT_TRUE(d().CompletePrompt("Dismiss Cowboy"));
    d().RunFrames(1);
    EXPECT_EQ(d().StatusLine(), std::string("Dismissed cowboy ") + c.dismissed);
    EXPECT_EQ(Riders().size(), 2u);
  }
}

// The reach of the dismiss prompt: under 10 m on foot, under 50 m mounted.
TEST_F(ActionsTest, DismissReachIsTenMetresOnFootAndFiftyMounted) {
  struct Case {
    bool mounted;
    float distance;
    bool offered;
  };
  const Case cases[] = {
      {false, 9.99f, true}, {false, 10.0f, false}, {true, 10.0f, true},
      {true, 49.0f, true},  {true, 49.99f, true},  {true, 50.0f, false},
  };
  StartAtCamp();
  d().SetCash(10000);
  ASSERT_TRUE(Hire({1, 0}));
  uint32_t rider = Riders().at(0)->handle;
  sim::Pos p = {100.0f, 100.0f, 0.0f};
  StandAt(p);
  for (const Case& c : cases) {
    SCOPED_TRACE((c.mounted ? "mounted at " : "on foot at ") + std::to_string(c.distance));
    d().SetPlayerMounted(c.mounted);
    Place(rider, {p.x + c.distance, p.y, p.z});
    d().RunFrames(1);
    EXPECT_EQ(Offered("Dismiss Cowboy"), c.offered);
  }
}

// The cow comes out 2 m along +x and +y from the buy camp nearer the player once the half-second
// pause is over, wherever he completed the prompt.
TEST_F(ActionsTest, BoughtCowAppearsBesideTheBuyCampNearestThePlayerAfterThePause) {
  struct Case {
    const char* what;
    sim::Pos bought, after;
    sim::Pos camp;
  };
  const Case cases[] = {
      {"stays at camp A", BuyA, BuyA, BuyA},
      {"rides from camp A to near camp B", BuyA, {-2000.0f, -2000.0f, 0.0f}, BuyB},
      {"rides from camp B to near camp A", BuyB, {1000.0f, 0.0f, 0.0f}, BuyA},
      {"stands 3 m from camp B", {BuyB.x + 3.0f, BuyB.y, BuyB.z}, {BuyB.x + 3.0f, BuyB.y, BuyB.z}, BuyB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    LoadPlugin();
    d().SetCash(2000);
    StandAt(c.bought);
    d().RunFrames(1);
    ASSERT_TRUE(d().CompletePrompt("Buy Cows"));
    d().RunFrames(2);  // the pass that saw the completion is in its pause
    StandAt(c.after);
    d().RunFor(1000);
    std::vector<uint32_t> cows = Cows();
    ASSERT_EQ(cows.size(), 1u);
    const sim::Character* cow = d().FindCharacter(cows[0]);
    EXPECT_EQ(cow->pos.x, c.camp.x + 2.0f);
    EXPECT_EQ(cow->pos.y, c.camp.y + 2.0f);
    EXPECT_EQ(cow->pos.z, c.camp.z);
    EXPECT_EQ(d().Cash(), 0);
    EXPECT_EQ(d().StatusLine(), "You bought a Cow!");
  }
}

// A cow costs 2000 cents, taken only when it stands in the world; too little money, or a cow the
// game could not create, leaves the money and the herd as they were and says why.
TEST_F(ActionsTest, PurchaseTakesTheMoneyOnlyForACowThatWasCreated) {
  struct Case {
    int32_t cash;
    bool creationFails;
    int32_t cashAfter;
    int herdAfter;
    const char* message;
  };
  const Case cases[] = {
      {2000, false, 0, 1, "You bought a Cow!"},
      {1999, false, 1999, 0, "Not enough money to buy a Cow!"},
      {0, false, 0, 0, "Not enough money to buy a Cow!"},
      {5000, true, 5000, 0, "The cow could not be brought out. No money was taken."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + (" with " + std::to_string(c.cash)));
    Restart();
    StartAtCamp();
    d().SetCash(c.cash);
    if (c.creationFails) d().FailNextCreationsOf("A_C_COW", 1);
    Buy();
    EXPECT_EQ(d().Cash(), c.cashAfter);
    EXPECT_EQ(static_cast<int>(Cows().size()), c.herdAfter);
    EXPECT_EQ(HerdSizeShown(), c.herdAfter);
    EXPECT_EQ(d().StatusLine(), c.message);
    int takes = 0;
    for (const sim::LedgerEntry& e : d().Ledger()) takes += e.kind == "take";
    EXPECT_EQ(takes, c.cashAfter == c.cash ? 0 : 1);
  }
}

// A sale pays 2500 cents for each cow at a sale camp, then the market payment for those head
// alone; the herd ends, the cows left behind stay in the world without blips, and reputation
// rises by one.
TEST_F(ActionsTest, SaleAtACampPaysTheDeliveredHeadAndEndsTheHerd) {
  StartAtCamp();
  d().SetCash(100000);
  for (int i = 0; i < 3; ++i) Buy();
  std::vector<uint32_t> cows = Cows();
  ASSERT_EQ(cows.size(), 3u);
  Place(cows[0], {SaleB.x + 10.0f, SaleB.y, SaleB.z});
  Place(cows[1], {SaleA.x, SaleA.y - 39.0f, SaleA.z});
  Place(cows[2], {SaleB.x + 41.0f, SaleB.y, SaleB.z});
  StandAt(SaleB);
  d().RunFor(4000);  // the purchase message is gone
  const int32_t before = d().Cash();
  d().SetCallLog(true);

  ASSERT_TRUE(d().CompletePrompt("Sell Cows"));
  d().RunFrames(1);
  std::vector<sim::LedgerEntry> perHead = Gifts().perHead, market = Gifts().market;
  ASSERT_EQ(perHead.size(), 2u);
  ASSERT_EQ(market.size(), 1u);
  EXPECT_EQ(perHead[0].delta, 2500);
  int32_t paid = market[0].delta - 1;  // less the herding skill of 1
  EXPECT_GE(paid, 4000);
  EXPECT_LE(paid, 6000);
  for (const sim::LedgerEntry& e : {perHead[0], perHead[1], market[0]})
    EXPECT_EQ(static_cast<uint32_t>(e.code), H("ADD_REASON_DEFAULT"));  // as the game's own scripts pay
  EXPECT_EQ(d().Cash(), before + 5000 + market[0].delta);
  // The market message follows the factor the payment shows.
  const char* message = paid > 5000 ? "Market is strong today, buyers pay more"
                        : paid < 5000 ? "Market is weak today, prices are down" : "";
  EXPECT_EQ(d().StatusLine(), message);

  EXPECT_FALSE(d().world().Exists(cows[0]));
  EXPECT_FALSE(d().world().Exists(cows[1]));
  EXPECT_TRUE(d().world().Exists(cows[2]));
  EXPECT_EQ(HerdSizeShown(), 0);
  EXPECT_EQ(ReputationShown(), 1);
  EXPECT_EQ(SkillShown(), "Herding Skill: 1");
  for (const sim::Blip* b : d().Blips()) EXPECT_NE(b->entity, cows[2]);

  // The herd that is left is no longer the player's: a second sale has nothing to sell.
  Place(cows[2], SaleB);
  ASSERT_TRUE(d().CompletePrompt("Sell Cows"));
  d().RunFrames(1);
  EXPECT_EQ(Gifts().perHead.size() + Gifts().market.size(), 3u);
  EXPECT_TRUE(d().world().Exists(cows[2]));
}

// A sale with no cow at a sale camp pays nothing more and keeps the herd; with no herd at all the
// prompt does nothing whatever.
TEST_F(ActionsTest, SaleWithoutDeliveredCowsChangesNothing) {
  StartAtCamp();
  d().SetCash(100000);
  Buy();
  Buy();
  StandAt(SaleB);
  d().RunFor(4000);
  const int32_t before = d().Cash();
  const size_t entries = d().Ledger().size();
  ASSERT_TRUE(d().CompletePrompt("Sell Cows"));
  d().RunFrames(1);
  EXPECT_EQ(d().Ledger().size(), entries);
  EXPECT_EQ(d().Cash(), before);
  EXPECT_EQ(d().StatusLine(), "");
  EXPECT_EQ(ReputationShown(), 0);
  EXPECT_EQ(HerdSizeShown(), 2);
  EXPECT_EQ(Cows().size(), 2u);

  Restart();
  LoadPlugin();
  StandAt(SaleB);
  d().SetCash(0);
  d().RunFrames(1);
  d().SetCallLog(true);
  ASSERT_TRUE(d().CompletePrompt("Sell Cows"));
  d().RunFrames(1);
  for (const sim::CallRecord& c : d().CallLog())
    EXPECT_TRUE(c.name != "GiveCash" && c.name != "BlipExists" && c.name != "RemoveBlip") << c.name;
  EXPECT_TRUE(Gifts().perHead.empty() && Gifts().market.empty());
  EXPECT_EQ(d().StatusLine(), "");
  EXPECT_EQ(ReputationShown(), 0);
}

// ---- the market payment, run by itself -----------------------------------------------------

class SalePaymentTest : public SimTest {
 protected:
  // A fresh world and plug-in state for one case: the seven prompts registered, the player at
  // sale camp B, and the herd: `delivered` cows at the camp, then `away` cows 100 m out.
  void Start(int delivered, int away) {
    if (driver_) {
      for (const std::string& v : driver_->Violations()) ADD_FAILURE() << "contract violation: " << v;
      driver_.reset();
    }
    HerdList.clear();
    StrayList.clear();
    CowBlipList.clear();
    CowboyList.clear();
    StatusMessage.clear();
    for (Prompt* slot :
         {&BuyPrompt, &SellPrompt, &RunPrompt, &WalkPrompt, &StopPrompt, &HirePrompt, &DismissPrompt}) {
      sim::PromptState s;
      s.handle = d().world().NewPrompt();
      s.ended = true;
      d().world().prompts[s.handle] = s;
      *slot = s.handle;
    }
    d().SetPlayerPosition(SaleB.x, SaleB.y, SaleB.z);
    d().world().names[sim::HashName("A_C_COW")] = "A_C_COW";
    for (int i = 0; i < delivered + away; ++i) {
      float x = SaleB.x + (i < delivered ? 1.0f : 100.0f);
      HerdList.push_back(d().world().NewCharacter(sim::HashName("A_C_COW"), {x, SaleB.y, SaleB.z}, 0));
    }
  }

  // One pass of the player's actions with Sell Cows completed.
  void Sell() {
    d().world().prompts[SellPrompt].completed = true;
    ASSERT_TRUE(d().RunScript([] { UpdatePlayerActions(NthCamp(CampKind::Sale, 1).position); }));
  }

  static std::vector<int32_t> Deltas(const std::vector<sim::LedgerEntry>& gifts) {
    std::vector<int32_t> out;
    for (const sim::LedgerEntry& e : gifts) out.push_back(e.delta);
    return out;
  }
};

// amount = trunc(n x 2500 x factor) in single precision, then x 1.1 above reputation 20 or x 0.9
// below -10 (truncated again), plus the herding skill; n is the head delivered at the camp.
TEST_F(SalePaymentTest, MarketPaymentFollowsHeadFactorStandingAndSkill) {
  struct Case {
    const char* what;
    int delivered, away;
    float factor;
    int32_t reputation, skill;
    int32_t paid;
    int32_t skillAfter;
    const char* message;
  };
  const Case cases[] = {
      {"an even market", 4, 0, 1.0f, 0, 1, 10001, 1, ""},
      {"a weak market, truncated in single precision", 1, 0, 0.83f, 0, 0, 2075, 0,
       "Market is weak today, prices are down"},
      {"the lowest factor", 3, 2, 0.8f, 0, 1, 6001, 1, "Market is weak today, prices are down"},
      {"the highest factor", 1, 0, 1.2f, 0, 2, 3002, 2, "Market is strong today, buyers pay more"},
      {"good standing, both products in single precision", 2, 0, 1.17f, 21, 2, 6437, 2,
       "Market is strong today, buyers pay more"},
      {"good standing again", 5, 0, 1.13f, 21, 0, 15537, 0, "Market is strong today, buyers pay more"},
      {"reputation 20 is not good standing", 2, 0, 1.0f, 20, 1, 5001, 1, ""},
      {"reputation -10 is not bad standing", 2, 0, 1.0f, -10, 1, 5001, 1, ""},
      {"bad standing", 3, 0, 0.8f, -11, 1, 5401, 1, "Market is weak today, prices are down"},
      {"eleven head raise the skill", 11, 0, 1.0f, 0, 1, 27501, 2, ""},
      {"the skill stops at two", 11, 0, 1.0f, 0, 2, 27502, 2, ""},
      {"ten head do not raise it", 10, 0, 1.0f, 0, 1, 25001, 1, ""},
      {"cows left on the trail are not counted", 1, 11, 1.0f, 0, 1, 2501, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.delivered, c.away);
    MarketFactor = c.factor;
    Reputation = c.reputation;
    HerdingSkill = c.skill;
    Sell();
    SalePayments gifts = SaleGifts(d().Ledger());
    EXPECT_EQ(Deltas(gifts.perHead), std::vector<int32_t>(static_cast<size_t>(c.delivered), 2500));
    EXPECT_EQ(Deltas(gifts.market), std::vector<int32_t>{c.paid});
    EXPECT_EQ(StatusMessage, c.message);
    EXPECT_EQ(Reputation, c.reputation + 1);
    EXPECT_EQ(HerdingSkill, c.skillAfter);
    EXPECT_TRUE(HerdList.empty());
    EXPECT_EQ(d().Characters(sim::Role::Cow).size(), static_cast<size_t>(c.away));
  }
}

// No cow at a sale camp: no payment, no message, standing, skill and herd untouched, whatever the
// market and the number of cows out on the trail.
TEST_F(SalePaymentTest, SaleThatDeliveredNoCowStopsThere) {
  for (int away : {1, 11}) {
    SCOPED_TRACE(std::to_string(away) + " away");
    Start(0, away);
    MarketFactor = 1.2f;
    Reputation = 21;
    HerdingSkill = 1;
    Sell();
    EXPECT_TRUE(d().Ledger().empty());
    EXPECT_EQ(StatusMessage, "");
    EXPECT_EQ(Reputation, 21);
    EXPECT_EQ(HerdingSkill, 1);
    EXPECT_EQ(HerdList.size(), static_cast<size_t>(away));
  }
}

}  // namespace
