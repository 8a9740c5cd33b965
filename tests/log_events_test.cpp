// The lines Drover.log gains as the mode plays: characters the game would not create, a model
// that keeps the loop waiting, desertions, raids and the capture's fallbacks. Each test plays in a
// game folder of its own and reads the log back from there.
#include <cstdio>
#include <string>
#include <vector>

#include "cowboys_fixture.h"
#include "game_folder.h"

namespace {

using namespace cowboys_test;
using Lines = std::vector<std::string>;

class LogEvents : public CowboyTest {
 protected:
  LogEvents() : game("game") { options.pluginFolder = game.Path(); }

  Lines Logged(const std::string& prefix) { return game.LogLinesStartingWith(prefix); }

  GameFolder game;
};

TEST_F(LogEvents, ACowOrCowboyTheGameWouldNotCreate) {
  StartAtCamp();
  d().SetCash(4500);
  d().FailNextCreations(1);
  Buy();
  d().world().forcedRandom.clear();  // the stray roll of a cow never made
  d().FailNextCreationsOf("A_M_M_RANCHER_01", 1);
  ASSERT_TRUE(Hire({3}));

  EXPECT_EQ(Logged("a cow "), Lines{"a cow could not be created at the buy camp; no money was taken"});
  EXPECT_EQ(Logged("a cowboy"), Lines{"a cowboy could not be created for hire (no rider); no money was taken"});
}

// The player spends in the game while the models load: the cow and the cowboy, once they stand,
// are no longer covered, and each refusal is logged. A hire whose horse the game would not create
// says so too.
TEST_F(LogEvents, APurchaseOrHireRefusedBecauseTheMoneyRanShortDuringTheWait) {
  StartAtCamp();
  d().SetModelLoadFrames(5);
  d().SetCash(2000);
  d().SetCashDuringNextModelLoad(1999);
  Buy();
  d().world().forcedRandom.clear();  // the stray roll of a cow never kept
  d().SetCash(2500);
  d().SetCashDuringNextModelLoad(2499);
  ASSERT_TRUE(Hire({3}));
  d().world().forcedRandom.clear();
  d().SetCash(2500);
  d().FailNextCreationsOf("A_C_HORSE_KENTUCKYSADDLE_BLACK", 1);
  ASSERT_TRUE(Hire({3}));

  EXPECT_EQ(Logged("a cow purchase"), Lines{"a cow purchase refused: the money ran short while the cow was brought "
                                            "out; the cow was sent away, nothing taken"});
  EXPECT_EQ(Logged("a hire"), Lines{"a hire refused: the money ran short while the cowboy was brought out; rider "
                                    "and horse were sent away, nothing taken"});
  EXPECT_EQ(Logged("a cowboy"), Lines{"a cowboy could not be created for hire (no horse); no money was taken"});
  EXPECT_EQ(d().Cash(), 2500);
}

// A load of 25 s: said once, after 10 s; the wait itself goes on until the model is there.
TEST_F(LogEvents, AModelStillLoadingAfterTenSecondsIsLoggedOncePerWait) {
  options.fps = 30;
  LoadPlugin();
  d().RunFrames(2);
  d().SetModelLoadFrames(25 * 30);
  d().TapKey(sim::KeyO);
  d().RunFor(20000);
  char line[80];
  std::snprintf(line, sizeof line, "model 0x%08X still not loaded after 10 s; still waiting",
                static_cast<unsigned>(H("A_C_COW")));
  EXPECT_EQ(Logged("model "), Lines{line});
  EXPECT_TRUE(Cows().empty());
  d().RunFor(10000);
  EXPECT_EQ(Cows().size(), 10u);
  EXPECT_EQ(Logged("model "), Lines{line});
}

TEST_F(LogEvents, EachDesertion) {
  options.startGameTimeMs = 280000;  // the first wage pass comes at about 306 s
  StartAtCamp();
  d().SetCash(5000);
  ASSERT_TRUE(Hire({3, 0}));
  ASSERT_TRUE(Hire({4, 1}));
  d().SetCash(44);  // the wages are 45 cents
  d().ForceRandom({0, 0});
  PlayUntil(306000);
  EXPECT_EQ(Logged("cowboy "), (Lines{"cowboy Jake deserted: wages of $0.45 due, not paid",
                                      "cowboy Buck deserted: wages of $0.45 due, not paid"}));
}

// Ten test cows make a herd; with raids and herding on, the overdue roll hits, and the game
// creates none of the five rustlers.
TEST_F(LogEvents, ARaidAndEachRustlerNotCreated) {
  options.fps = 20;
  options.startGameTimeMs = 1000000;
  LoadPlugin();
  d().RunFrames(2);
  d().TapKey(sim::KeyO);
  d().RunFor(1500);
  d().FailNextCreations(10);
  d().ForceRandom({0, 180000, 181000, 182000, 183000, 184000});
  d().TapKey(sim::KeyPageUp);
  d().TapKey(sim::KeyK);
  ASSERT_TRUE(d().RunUntil([&] { return !Logged("rustler raid").empty(); }, 400));

  EXPECT_EQ(Logged("a rustler"), Lines(5, "a rustler could not be created (no horse); the raid goes on without him"));
  EXPECT_EQ(Logged("rustler raid"), Lines{"rustler raid: 0 of 5 rustlers ride at the player and a herd of 10"});
}

TEST_F(LogEvents, TheCapturesFallbacks) {
  options.workingDirectory = game.Path();
  LoadPlugin();
  d().RunFrames(2);
  d().FailGlobalAlloc(1);
  d().TapKey(sim::KeyP);
  d().RunFrames(1);
  d().FailOpenClipboard(1);
  d().TapKey(sim::KeyP);
  d().RunFrames(1);
  std::remove("player_coords.txt");
  ASSERT_TRUE(d().BlockFile("player_coords.txt"));
  d().FailOpenClipboard(1);
  d().TapKey(sim::KeyP);
  d().RunFrames(1);

  EXPECT_EQ(Logged("capture"), (Lines{
                                   "capture: no memory for the clipboard; writing to player_coords.txt",
                                   "capture: the clipboard could not take the text; writing to player_coords.txt",
                                   "capture: the clipboard could not take the text; writing to player_coords.txt",
                                   "capture: player_coords.txt could not be opened in the current folder (Is a "
                                   "directory); nothing saved",
                               }));
}

}  // namespace

// Field notes: once per start, what the game answered where nobody can tell ahead, each in one
// line. Under the milder readings the answers differ and the lines say so.
TEST_F(LogEvents, FieldNotesSayOncePerStartWhatTheGameAnswered) {
  struct Case {
    const char* what;
    bool harsh;
    Lines lines;
  };
  const Case cases[] = {
      {"harsher readings", true,
       {"field note: \"Buy Cows\" still answered completed at its next reading after its restart",
        "field note: RandomIntInRange(0, 100) gave its upper bound 100: the bound can come out",
        "field note: a blip with the cowboy's style came back as a blip",
        "field note: a payment of $25.00 with reason ADD_REASON_DEFAULT moved the balance by its amount"}},
      {"milder readings", false,
       {"field note: \"Buy Cows\" answered not completed at its next reading after its restart",
        "field note: RandomIntInRange(0, 100) gave its upper bound 100: the bound can come out",
        "field note: a blip with the cowboy's style came back as a blip",
        "field note: a payment of $25.00 with reason ADD_REASON_DEFAULT moved the balance by its amount"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    d().Readings().promptStaysCompleted = c.harsh;
    d().Readings().promptCompletionOutlivesRestart = c.harsh;
    d().Readings().oddPaymentCodeMoves = c.harsh;  // the game's own reason is paid under both
    StartAtCamp();
    d().SetCash(100000);
    for (int i = 0; i < 2; ++i) {  // the second purchase and hire note nothing more
      ASSERT_TRUE(d().CompletePrompt("Buy Cows"));
      d().ForceRandom({0, 100});  // the cow model, then a stray roll at its upper bound
      d().RunFor(1000);
      ASSERT_TRUE(Hire(Draws{}));
    }
    const sim::Pos camp = CampPos(CampKind::Sale, 1);  // the herd with the player at a sale camp
    d().SetPlayerPosition(camp.x, camp.y, camp.z);
    for (uint32_t cow : Cows()) Mutable(cow).pos = {camp.x + 3.0f, camp.y, camp.z};
    d().RunFrames(1);
    ASSERT_TRUE(d().CompletePrompt("Sell Cows"));
    d().RunFrames(2);
    EXPECT_EQ(Logged("field note: "), c.lines);
  }
}

// The raid's search for the ground, noted at the first raid of a start.
TEST_F(LogEvents, FieldNoteOnTheFirstRaidsGround) {
  options.startGameTimeMs = 1000000;  // the raid roll is due as soon as there is a herd to drive
  LoadPlugin();
  d().RunFrames(2);
  d().TapKey(sim::KeyO);
  d().RunFor(1500);
  d().SetPlayerPosition(0.0f, 0.0f);
  d().FailGroundHeight(-1);
  d().ForceRandom({0});
  for (int i = 0; i < 5; ++i) d().ForceRandom({190000, 0, 10});
  d().TapKey(sim::KeyPageUp);
  d().TapKey(sim::KeyK);
  ASSERT_TRUE(d().RunUntil([&] { return d().StatusLine().find("Rustlers Spotted!") == 0; }, 400));
  Lines raid = Logged("field note: the raid");
  ASSERT_EQ(raid.size(), 1u);
  EXPECT_EQ(raid[0].find("field note: the raid's ground: 5 spawn points took "), 0u) << raid[0];
  EXPECT_NE(raid[0].find("; 5 fell back to the player's height"), std::string::npos) << raid[0];
}

// The hook starts the script again when the game loads a save: the log goes on, one line says so,
// the settings are read again and the field notes are noted afresh.
TEST_F(LogEvents, AScriptStartedAgainSaysSoAndReadsTheSettingsAgain) {
  StartAtCamp();
  d().SetCash(100000);
  Buy();
  d().RestartScript();
  d().RunFrames(2);
  Buy();
  EXPECT_EQ(Logged("Drover "), Lines(1, Logged("Drover ")[0])) << "the log is not started afresh";
  EXPECT_EQ(Logged("the script started again"),
            Lines{"the script started again (the game loaded a save): the mode starts afresh"});
  EXPECT_EQ(Logged("settings in force: ").size(), 2u);
  EXPECT_EQ(Logged("field note: \"Buy Cows\"").size(), 2u);
}

// At the first start after another, a note says whether the earlier start's prompts were still
// there: the game may clear a script's prompts when it loads a save. Later starts say nothing more.
TEST_F(LogEvents, FieldNoteOnTheEarlierStartsPrompts) {
  struct Case {
    const char* what;
    bool cleared;
    const char* line;
  };
  const Case cases[] = {
      {"the load cleared them", true,
       "field note: the script started again: none of the earlier start's 7 prompts was still valid (the game had "
       "cleared them)"},
      {"the load kept them", false,
       "field note: the script started again: 7 of the earlier start's 7 prompts were still valid, and were deleted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    d().Readings().promptsClearedOnLoad = c.cleared;
    StartAtCamp();
    EXPECT_TRUE(Logged("field note: the script started").empty());
    for (int i = 0; i < 3; ++i) {
      d().RestartScript();
      d().RunFrames(2);
    }
    EXPECT_EQ(Logged("field note: the script started"), Lines{c.line});
  }
}
