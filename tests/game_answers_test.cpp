// The mode against the game's harsher answers, played through the hook: money the player spends
// while a model loads, a hire whose horse or rider the game would not create, a sale that sells
// nothing, a ground query that fails under a raid; and where the game's answer is unknown, under
// each reading of it: prompts that stay completed, texts read as labels, the script started again,
// ground far away not yet loaded. The same file runs on the host build and against Drover.asi
// under Wine.
#include <functional>
#include <string>
#include <vector>

#include "cowboys_fixture.h"

namespace {

using namespace cowboys_test;

const char RaidMessage[] = "Rustlers Spotted! They are coming for you and your herd!";
const sim::Pos SaleCampB = {-754.0f, -1291.0f, 43.0f};

// The two readings of a completed prompt: it stays completed until its modes are restarted, or it
// answers completed in one frame only.
const bool PromptReadings[] = {true, false};
const char* PromptReading(bool stays) { return stays ? "prompts stay completed" : "prompts complete for one frame"; }

class GameAnswersTest : public CowboyTest {
 protected:
  void ExpectBalanceNeverBelowZero() {
    for (const sim::LedgerEntry& e : d().Ledger()) EXPECT_GE(e.balance, 0) << e.kind << " of " << e.delta;
  }

  size_t CowBlipsShown() { return BlipsOfStyle("BLIP_STYLE_OBJECTIVE"); }

  size_t BlipsOfStyle(const char* style) {
    size_t n = 0;
    for (const sim::Blip* b : d().Blips()) n += b->style == H(style);
    return n;
  }

  int32_t GivenSoFar() {
    int32_t sum = 0;
    for (const sim::LedgerEntry& e : d().Ledger())
      if (e.kind == "give") sum += e.delta;
    return sum;
  }

  // Two cows bought at Buy Camp A, then standing at Sale Camp B with the player.
  void HerdOfTwoAtTheSaleCamp() {
    d().SetCash(100000);
    Buy();
    Buy();
    d().SetPlayerPosition(SaleCampB.x, SaleCampB.y, SaleCampB.z);
    for (uint32_t cow : Cows()) Mutable(cow).pos = {SaleCampB.x + 3.0f, SaleCampB.y, SaleCampB.z};
    d().RunFrames(1);
  }
};

// One completed hold buys one cow, hires one cowboy, sells once or dismisses one cowboy, however
// long the game keeps the hold completed, even through its restart; a second hold acts again. A hold completed as the player
// leaves the camp is not kept for his next visit.
TEST_F(GameAnswersTest, OneHoldActsOnceUnderEitherReadingOfACompletedPrompt) {
  struct Case {
    const char* what;
    std::function<void()> play;
  };
  const Case cases[] = {
      {"buy", [this] {
         StartAtCamp();
         d().SetCash(100000);
         ASSERT_TRUE(d().CompletePrompt("Buy Cows"));
         d().ForceRandom({0, 99});
         d().RunFor(5000);
         EXPECT_EQ(Cows().size(), 1u);
         EXPECT_EQ(TakenSoFar(), 2000);
         Buy();  // a second hold
         d().RunFor(5000);
         EXPECT_EQ(Cows().size(), 2u);
         EXPECT_EQ(TakenSoFar(), 4000);
       }},
      {"buy, the hold completed as the player left the camp", [this] {
         StartAtCamp();
         d().SetCash(100000);
         ASSERT_TRUE(d().CompletePrompt("Buy Cows"));
         d().SetPlayerPosition(CampX + 50.0f, CampY);
         d().RunFor(2000);
         d().SetPlayerPosition(CampX, CampY);
         d().RunFor(3000);
         EXPECT_TRUE(Cows().empty());
         EXPECT_EQ(TakenSoFar(), 0);
       }},
      {"hire", [this] {
         StartAtCamp();
         d().SetCash(100000);
         ASSERT_TRUE(Hire(Draws{}));
         d().RunFor(5000);
         EXPECT_EQ(Riders().size(), 1u);
         EXPECT_EQ(TakenSoFar(), 2500);
         EXPECT_EQ(ReputationShown(), 1);
       }},
      {"sell", [this] {
         StartAtCamp();
         HerdOfTwoAtTheSaleCamp();
         ASSERT_TRUE(d().CompletePrompt("Sell Cows"));
         d().RunFor(2000);
         int32_t paid = GivenSoFar();
         EXPECT_GT(paid, 5000);
         EXPECT_EQ(ReputationShown(), 1);
         // The next herd, brought to the same camp, stays the player's until he sells again.
         d().TapKey(sim::KeyO);
         d().RunFor(5000);
         EXPECT_EQ(GivenSoFar(), paid);
         EXPECT_EQ(ReputationShown(), 1);
         EXPECT_EQ(OverlayLine("Herd size: "), "Herd size: 10");
       }},
      {"hire and dismiss held in one frame: the dismissal comes after the hire's pause", [this] {
         StartAtCamp();
         d().SetCash(100000);
         ASSERT_TRUE(Hire(Draws{}));
         d().SetPlayerMounted(true);
         d().RunFrames(1);
         ASSERT_TRUE(d().CompletePrompt("Dismiss Cowboy"));
         ASSERT_TRUE(Hire(Draws{2, 1, 1, 1}));
         d().RunFor(3000);
         ASSERT_EQ(Riders().size(), 1u);
         EXPECT_EQ(RosterShown(), "Cowboys hired: 1/3");
         EXPECT_EQ(OverlayLine("  Buck"), "  Buck (Skill:2 IDLE)");
       }},
      {"dismiss", [this] {
         StartAtCamp();
         d().SetCash(100000);
         ASSERT_TRUE(Hire(Draws{}));
         ASSERT_TRUE(Hire(Draws{2, 1, 1, 1}));
         d().SetPlayerMounted(true);  // both within 50 m
         d().RunFrames(1);
         ASSERT_TRUE(d().CompletePrompt("Dismiss Cowboy"));
         d().RunFor(3000);
         EXPECT_EQ(Riders().size(), 1u);
         EXPECT_EQ(RosterShown(), "Cowboys hired: 1/3");
       }},
  };
  // A completion that stays may also outlive the restart of the prompt's modes, until the prompt
  // is deleted.
  struct Reading {
    bool stays, outlivesRestart;
    const char* what;
  };
  const Reading readings[] = {{true, true, "prompts stay completed, through a restart"},
                              {true, false, "prompts stay completed until a restart"},
                              {false, true, "prompts complete for one frame"}};
  for (const Reading& r : readings) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + r.what);
      Restart();
      d().Readings().promptStaysCompleted = r.stays;
      d().Readings().promptCompletionOutlivesRestart = r.outlivesRestart;
      c.play();
      d().world().forcedRandom.clear();
      size_t restarts = 0;
      for (const auto& p : d().world().prompts) restarts += p.second.restartModesCalls;
      EXPECT_GT(restarts, 0u) << "every completion read is reset";
    }
  }
}

// The overlay's notification carries its texts as the game shows them, whether it reads a plain
// string as a text-label key or as written; the cow's blip is named with the native that takes
// literal text, never with the one that reads a text-label key.
TEST_F(GameAnswersTest, NotificationAndCowBlipShowTheirTextsUnderEitherReadingOfPlainStrings) {
  for (bool labels : {true, false}) {
    SCOPED_TRACE(labels ? "plain strings read as labels" : "plain strings read as written");
    Restart();
    d().Readings().notificationReadsLabels = labels;
    StartAtCamp();
    d().SetCash(10000);
    d().SetCallLog(true);
    Buy();
    d().TapKey(sim::KeyU);
    d().RunFrames(2);
    ASSERT_EQ(d().Notifications().size(), 1u);
    EXPECT_EQ(d().Notifications()[0].title, "Debug HUD");
    EXPECT_EQ(d().Notifications()[0].body, "Disabled");
    std::vector<std::string> cowBlipNames;
    for (const sim::Blip* b : d().Blips())
      if (b->style == H("BLIP_STYLE_OBJECTIVE")) cowBlipNames.push_back(b->label + b->name);
    EXPECT_EQ(cowBlipNames, std::vector<std::string>{"cow"});
    for (const sim::CallRecord& c : d().CallLog()) EXPECT_NE(c.name, "SetBlipName");
  }
}

// When the game loads a save the hook starts the script again, the plug-in still loaded: the new
// start begins as a fresh load does. What the earlier start had (its herd, its cowboys, a horse
// whose rider was still loading) is handed back to the game, its camp blips removed and its
// prompts hidden and disabled; the toggles, standing and counts are as at load, and the mode plays
// on from there.
TEST_F(GameAnswersTest, AScriptStartedAgainBeginsFromTheStateAtLoad) {
  for (bool midHire : {false, true}) {
    SCOPED_TRACE(midHire ? "while a hire's rider loads" : "between passes");
    Restart();
    StartAtCamp();
    d().SetCash(100000);
    Buy();
    Buy();
    ASSERT_TRUE(Hire(Draws{}));
    d().TapKey(sim::KeyPageUp);  // raids on
    d().TapKey(sim::KeyK);  // herding on
    d().RunFrames(2);
    ASSERT_EQ(d().OwnedCharacters().size(), 4u);
    if (midHire) {
      d().SetModelLoadFrames(20);
      ASSERT_TRUE(d().CompletePrompt("Hire Cowboy"));
      d().ForceRandom({1, 1});  // horse, saddle
      ASSERT_TRUE(d().RunUntil([&] { return Horses().size() == 2; }, 200));
      d().SetModelLoadFrames(1);
    }
    size_t promptsBefore = d().world().prompts.size();

    d().RestartScript();
    d().RunFrames(3);
    d().world().forcedRandom.clear();

    EXPECT_TRUE(d().OwnedCharacters().empty()) << "every character of the earlier start is handed back";
    EXPECT_EQ(d().Characters(sim::Role::Cow).size(), 2u) << "handed back, not deleted";
    EXPECT_EQ(BlipsOfStyle("BLIP_STYLE_CAMP"), 4u);
    EXPECT_EQ(CowBlipsShown() + CowboyBlips().size(), 0u);
    ASSERT_EQ(d().world().prompts.size(), promptsBefore + 7);
    size_t i = 0;
    for (const auto& p : d().world().prompts) {
      if (i++ >= promptsBefore) break;
      EXPECT_FALSE(p.second.enabled || p.second.visible) << p.second.label;
    }
    EXPECT_EQ(d().ShownPrompts(), (std::vector<std::string>{"Buy Cows", "Hire Cowboy"}));
    EXPECT_EQ(OverlayLine("Herd size: "), "Herd size: 0");
    EXPECT_EQ(RosterShown(), "Cowboys hired: 0/3");
    EXPECT_EQ(ReputationShown(), 0);
    EXPECT_EQ(OverlayLine("ToggleHud"), "ToggleHud (U) Herding (K): INACTIVE");
    EXPECT_EQ(OverlayLine("Toggle Rustlers"), "Toggle Rustlers (PageUp): DISABLED");

    int32_t cash = d().Cash();
    Buy();
    EXPECT_EQ(OverlayLine("Herd size: "), "Herd size: 1");
    EXPECT_EQ(d().Cash(), cash - 2000);
  }
}

// The balance is tested again once the cow or the cowboy stands: if the money spent meanwhile
// leaves too little, what was created is deleted, nothing is charged or recorded, and the player
// reads the refusal. A cow or cowboy kept is one paid for, and the balance never goes below zero.
TEST_F(GameAnswersTest, PurchaseOrHireNoLongerCoveredOnceTheModelHasLoadedIsRefused) {
  struct Case {
    const char* what;
    bool hire;
    int32_t start, duringLoad;
    bool kept;
    const char* message;
  };
  const Case cases[] = {
      {"a cow still covered", false, 2500, 2000, true, "You bought a Cow!"},
      {"a cow no longer covered", false, 2500, 1999, false, "Not enough money to buy a Cow!"},
      {"a cowboy still covered", true, 3000, 2500, true, "Hired cowboy Jake (Skill: 1/5)"},
      {"a cowboy no longer covered", true, 3000, 2499, false, "Not enough money to hire a cowboy!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    StartAtCamp();
    d().SetCash(c.start);
    d().SetModelLoadFrames(3);
    d().SetCashDuringNextModelLoad(c.duringLoad);
    if (c.hire) {
      ASSERT_TRUE(Hire(Draws{}));
    } else {
      Buy();
    }
    d().world().forcedRandom.clear();  // a refusal leaves the later draws unasked

    EXPECT_EQ(d().StatusLine(), c.message);
    EXPECT_EQ(d().Cash(), c.kept ? c.duringLoad - (c.hire ? 2500 : 2000) : c.duringLoad);
    EXPECT_EQ(TakenSoFar(), c.kept ? (c.hire ? 2500 : 2000) : 0);
    ExpectBalanceNeverBelowZero();
    size_t characters = c.kept ? (c.hire ? 2u : 1u) : 0u;
    EXPECT_EQ(d().OwnedCharacters().size(), characters);
    EXPECT_EQ(d().Characters(sim::Role::Cow).size() + Riders().size() + Horses().size(), characters);
    EXPECT_EQ(CowBlipsShown() + CowboyBlips().size(), c.kept ? 1u : 0u);
    EXPECT_EQ(ReputationShown(), c.kept && c.hire ? 1 : 0);
    EXPECT_EQ(OverlayLine("Herd size: "), !c.kept || c.hire ? "Herd size: 0" : "Herd size: 1");
    EXPECT_EQ(RosterShown(), c.kept && c.hire ? "Cowboys hired: 1/3" : "Cowboys hired: 0/3");
    for (const auto& m : d().world().models) EXPECT_FALSE(m.second.loaded || m.second.loading) << "a model kept";
  }
}

// A hire needs both the horse and the rider: whichever the game did create is deleted, nothing is
// charged, and the player is told no money was taken.
TEST_F(GameAnswersTest, HireWithoutItsHorseOrItsRiderTakesNothingAndLeavesNobody) {
  for (bool horseMissing : {true, false}) {
    SCOPED_TRACE(horseMissing ? "no horse" : "no rider");
    Restart();
    StartAtCamp();
    d().SetCash(5000);
    if (horseMissing) {
      d().FailNextCreations(1);  // the horse is created first
    } else {
      d().FailNextCreationsOf("A_M_M_RANCHER_01", 1);
    }
    ASSERT_TRUE(Hire(Draws{}));
    d().world().forcedRandom.clear();

    EXPECT_EQ(d().StatusLine(), "No cowboy turned up for hire. No money was taken.");
    EXPECT_EQ(d().Cash(), 5000);
    EXPECT_EQ(TakenSoFar(), 0);
    EXPECT_TRUE(Riders().empty());
    EXPECT_TRUE(Horses().empty());
    EXPECT_TRUE(d().OwnedCharacters().empty());
    EXPECT_TRUE(CowboyBlips().empty());
    EXPECT_EQ(RosterShown(), "Cowboys hired: 0/3");
    EXPECT_EQ(ReputationShown(), 0);
  }
}

// The horse vanishes while the rider's model loads, and the game gives the rider the horse's old
// number: rider and horse are then one character, so there is no cowboy to hire. Nothing is
// charged and the rider is sent away, as when the game would not create the horse.
TEST_F(GameAnswersTest, HireWhoseRiderTookTheVanishedHorsesNumberTakesNothing) {
  StartAtCamp();
  d().SetCash(5000);
  d().SetModelLoadFrames(3);
  d().world().handleComesBackMs = 0;
  d().ReuseGoneHandles(1);
  bool vanished = false;
  d().SetObserver([&](sim::Driver& dr) {
    auto rider = dr.world().models.find(H("A_M_M_RANCHER_01"));
    if (vanished || rider == dr.world().models.end() || !rider->second.loading) return;
    for (const sim::Character* horse : dr.Characters(sim::Role::CowboyHorse)) dr.Vanish(horse->handle);
    vanished = true;
  });
  ASSERT_TRUE(Hire(Draws{}));
  d().SetObserver(nullptr);
  d().world().forcedRandom.clear();
  ASSERT_TRUE(vanished);

  EXPECT_EQ(d().StatusLine(), "No cowboy turned up for hire. No money was taken.");
  EXPECT_EQ(d().Cash(), 5000);
  EXPECT_EQ(TakenSoFar(), 0);
  EXPECT_TRUE(d().OwnedCharacters().empty());
  EXPECT_EQ(RosterShown(), "Cowboys hired: 0/3");
  EXPECT_EQ(ReputationShown(), 0);
}

// The player completes "Dismiss Cowboy" with a cowboy chosen in the same pass as a hire; while the
// hire waits, the chosen cowboy vanishes and the new rider takes his number. The new cowboy, whom
// the player never chose, stays.
TEST_F(GameAnswersTest, DismissalOfACowboyGoneDuringAHireSparesTheNewCowboyWithHisNumber) {
  for (bool stays : PromptReadings) {
    SCOPED_TRACE(PromptReading(stays));
    Restart();
    d().Readings().promptStaysCompleted = stays;
    StartAtCamp();
    d().SetCash(10000);
    ASSERT_TRUE(Hire(Draws{}));
    const uint32_t chosen = Riders()[0]->handle;
    d().SetPlayerMounted(true);  // within 50 m
    d().RunFrames(1);
    d().SetModelLoadFrames(3);
    d().world().handleComesBackMs = 0;
    bool vanished = false;
    d().SetObserver([&](sim::Driver& dr) {
      auto rider = dr.world().models.find(H("A_M_M_RANCHER_01"));
      if (vanished || rider == dr.world().models.end() || !rider->second.loading) return;
      dr.Vanish(chosen);
      dr.ReuseGoneHandles(1);  // the next character created, the new rider, takes his number
      vanished = true;
    });
    ASSERT_TRUE(d().CompletePrompt("Dismiss Cowboy"));
    ASSERT_TRUE(Hire(Draws{2, 1, 1, 1}));
    d().SetObserver(nullptr);
    ASSERT_TRUE(vanished);
    ASSERT_EQ(Riders().size(), 1u);
    EXPECT_EQ(Riders()[0]->handle, chosen) << "the new rider has the number of the one chosen";
    EXPECT_EQ(d().StatusLine(), "Hired cowboy Buck (Skill: 2/5)") << "and no dismissal";
  }
}

// Completing "Sell Cows" with the herd away from every sale camp sells nothing and leaves the herd
// as it was, each cow still marked on the map.
TEST_F(GameAnswersTest, SaleOfNothingKeepsTheHerdAndItsBlips) {
  StartAtCamp();
  d().SetCash(10000);
  Buy();
  Buy();
  ASSERT_EQ(CowBlipsShown(), 2u);
  d().SetPlayerPosition(SaleCampB.x, SaleCampB.y, SaleCampB.z);
  d().RunFrames(1);
  size_t entries = d().Ledger().size();
  ASSERT_TRUE(d().CompletePrompt("Sell Cows"));
  d().RunFrames(2);

  EXPECT_EQ(d().Ledger().size(), entries);
  EXPECT_EQ(CowBlipsShown(), 2u);
  EXPECT_EQ(d().Characters(sim::Role::Cow).size(), 2u);
  EXPECT_EQ(d().OwnedCharacters().size(), 2u);
  EXPECT_EQ(OverlayLine("Herd size: "), "Herd size: 2");
}

// The ground 190 m from the player is not loaded until asked for: the raid asks and looks again,
// and the rustlers ride in on the ground. Where the game never finds it, they ride in at the
// player's height, not at sea level, where the game writes 0.0.
TEST_F(GameAnswersTest, RustlersRideInOnTheGroundOnceAskedForElseAtThePlayersHeight) {
  options.startGameTimeMs = 1000000;  // the raid roll is due as soon as there is a herd to drive
  for (bool neverFound : {false, true}) {
    SCOPED_TRACE(neverFound ? "never found" : "found once asked for");
    Restart();
    LoadPlugin();
    d().RunFrames(2);
    d().TapKey(sim::KeyO);  // ten test cows make the herd
    d().RunFor(1500);
    d().SetPlayerPosition(0.0f, 0.0f, 250.0f);
    if (neverFound) d().FailGroundHeight(-1);
    d().SetCallLog(true);
    d().ForceRandom({0});  // the roll
    for (int i = 0; i < 5; ++i) d().ForceRandom({190000, 0, 10});  // distance, revolver, the player
    d().TapKey(sim::KeyPageUp);
    d().TapKey(sim::KeyK);
    ASSERT_TRUE(d().RunUntil([&] { return d().StatusLine() == RaidMessage; }, 400));
    d().FailGroundHeight(0);

    int created = 0;
    for (const sim::CallRecord& c : d().CallLog()) {
      if (c.name != "CreateCharacter") continue;
      ++created;
      float ground = d().world().GroundHeight(SlotFloat(c.args[1]), SlotFloat(c.args[2]));
      EXPECT_EQ(SlotFloat(c.args[3]), neverFound ? 250.0f : ground);
    }
    EXPECT_EQ(created, 10);
    EXPECT_EQ(d().Characters(sim::Role::Rustler).size(), 5u);
  }
}

// However often saves load, the game holds the seven prompts of the latest start: the earlier
// start's are deleted if the load left them, and never touched if it cleared them. The prompts of
// the new start work.
TEST_F(GameAnswersTest, SaveLoadsLeaveTheGameSevenPromptsOfTheMode) {
  for (bool cleared : {true, false}) {
    SCOPED_TRACE(cleared ? "a load clears the script's prompts" : "a load keeps them");
    Restart();
    d().Readings().promptsClearedOnLoad = cleared;
    StartAtCamp();
    d().SetCash(100000);
    for (int i = 0; i < 20; ++i) {
      d().RestartScript();
      d().RunFrames(2);
    }
    EXPECT_EQ(d().world().LivePrompts(), 7);
    int deletes = 0;
    for (const auto& entry : d().world().prompts) deletes += entry.second.deleted;
    EXPECT_EQ(deletes, 20 * 7);
    Buy();
    EXPECT_EQ(Cows().size(), 1u);
  }
}

// Where the game creates nobody (its pool full), nothing is asked of character 0: no dressing,
// saddle, flag, mount, weapon, task or blip. Each purchase tells the player, and takes nothing.
TEST_F(GameAnswersTest, NothingIsAskedOfACharacterTheGameDidNotCreate) {
  struct Case {
    const char* what;
    const char* failing;  // the model whose creation fails, nullptr for all
    std::function<void()> play;
  };
  const Case cases[] = {
      {"a cow bought", nullptr, [this] { Buy(); }},
      {"a cowboy's horse", "A_C_HORSE_KENTUCKYSADDLE_BLACK", [this] { Hire(Draws{}); }},
      {"a cowboy's rider", "A_M_M_RANCHER_01", [this] { Hire(Draws{}); }},
      {"ten test cows", nullptr, [this] {
         d().TapKey(sim::KeyO);
         d().RunFor(1500);
         EXPECT_EQ(OverlayLine("Herd size: "), "Herd size: 0");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    StartAtCamp();
    d().SetCash(100000);
    d().world().failCreateModel = c.failing != nullptr ? H(c.failing) : 0;
    d().world().failCreateCharacter.count = -1;
    c.play();
    EXPECT_EQ(d().Cash(), 100000);
  }
}

// A sale pays each head and the market with the reason the game's own scripts give, so the money
// moves by every payment's amount whatever the game makes of another reason. The overlay's
// notification names no style: its two name slots hold 0, and no name is hashed from a null pointer.
TEST_F(GameAnswersTest, PaidAsTheGamePaysAndNotifiedWithoutANullName) {
  for (bool oddReasonMoves : {true, false}) {
    SCOPED_TRACE(oddReasonMoves ? "payment-code=moves" : "payment-code=ignored");
    Restart();
    d().Readings().oddPaymentCodeMoves = oddReasonMoves;
    d().Readings().promptCompletionOutlivesRestart = false;  // what is held here is the payment alone
    StartAtCamp();
    HerdOfTwoAtTheSaleCamp();
    const int32_t before = d().Cash();
    const size_t from = d().Ledger().size();
    ASSERT_TRUE(d().CompletePrompt("Sell Cows"));
    d().RunFrames(2);
    int32_t paid = 0, payments = 0;
    for (size_t i = from; i < d().Ledger().size(); ++i) {
      const sim::LedgerEntry& e = d().Ledger()[i];
      if (e.kind != "give") continue;
      ++payments;
      paid += e.delta;
      EXPECT_EQ(static_cast<uint32_t>(e.code), H("ADD_REASON_DEFAULT"));
      EXPECT_EQ(e.delta, e.asked);
    }
    EXPECT_EQ(payments, 3);  // two head, then the market
    EXPECT_GT(paid, 5000);
    EXPECT_EQ(d().Cash(), before + paid);

    d().TapKey(sim::KeyU);
    d().RunFrames(1);
    ASSERT_FALSE(d().world().notifications.empty());
    EXPECT_EQ(d().world().notifications.back().hashA, 0u);
    EXPECT_EQ(d().world().notifications.back().hashB, 0u);
  }
}

}  // namespace
