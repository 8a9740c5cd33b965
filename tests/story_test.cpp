// The mode and the game's story: nothing drawn where the screen is not shown, prompts, hotkeys,
// wages and raids only in free roam, and a herd and hands that wait where they stood through a
// mission, a death, an arrest, a fast travel or a sleep.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "cowboys_fixture.h"

namespace {

using namespace cowboys_test;

// A way the game leaves free roam, set on the world and put back.
struct Away {
  const char* what;
  std::function<void(sim::World&, bool)> set;  // true: away; false: back
  bool screenShown;                            // the mode may still draw meanwhile
};

const std::vector<Away>& WaysAway() {
  static const std::vector<Away> ways = {
      {"a dark screen", [](sim::World& w, bool on) { w.story.fadedIn = !on; }, false},
      {"a loading screen", [](sim::World& w, bool on) { w.loadingFramesLeft = on ? 1000000 : 0; }, false},
      {"the pause menu", [](sim::World& w, bool on) { w.pauseMenuOpen = on; }, false},
      {"the HUD hidden", [](sim::World& w, bool on) { w.story.hudHidden = on; }, false},
      {"the player without control", [](sim::World& w, bool on) { w.story.controlOff = on; }, false},
      {"a mission", [](sim::World& w, bool on) { w.story.missionFlag = on; }, true},
      {"the player dead or arrested", [](sim::World& w, bool on) { w.story.playing = !on; }, true},
  };
  return ways;
}

class StoryTest : public CowboyTest {
 protected:
  // Plays frames until the status line shows something with `part`, at most n frames.
  bool StatusShows(const std::string& part, int n = 300) {
    return d().RunUntil([&] { return d().StatusLine().find(part) != std::string::npos; }, n);
  }
  int Taken() { return TakenSoFar(); }
};

TEST_F(StoryTest, NothingIsDrawnWhereTheScreenIsNotShownAndPromptsShowOnlyInFreeRoam) {
  for (const Away& way : WaysAway()) {
    SCOPED_TRACE(way.what);
    StartAtCamp();
    ASSERT_FALSE(d().Texts().empty());
    ASSERT_FALSE(d().ShownPrompts().empty());
    way.set(d().world(), true);
    d().RunFrames(2);
    EXPECT_EQ(d().Texts().empty(), !way.screenShown) << Screen();
    EXPECT_TRUE(d().ShownPrompts().empty()) << "no camp prompt outside free roam";
    EXPECT_FALSE(d().CompletePrompt("Buy Cows"));
    way.set(d().world(), false);
    d().RunFrames(2);
    EXPECT_TRUE(OverlayLine("Herd size").size() > 0) << "the overlay is back";
    EXPECT_EQ(d().ShownPrompts(), (std::vector<std::string>{"Buy Cows", "Hire Cowboy"})) << "the prompts as they were";
    Restart();
  }
}

TEST_F(StoryTest, TheStatusLineHidesWithTheRadarAndKeepsTheRestOfItsTime) {
  StartAtCamp();
  d().TapKey(sim::KeyPageUp);
  d().RunFrames(2);
  ASSERT_EQ(d().StatusLine(), "Rustler attacks ENABLED.");
  d().RunFor(1000);
  d().story().radarHidden = true;
  d().RunFrames(1);
  EXPECT_EQ(d().StatusLine(), "") << "hidden with the radar";
  EXPECT_FALSE(OverlayLine("Herd size").empty()) << "the overlay is not a toast: it stays";
  d().RunFor(10000);
  d().story().radarHidden = false;
  d().RunFrames(1);
  EXPECT_EQ(d().StatusLine(), "Rustler attacks ENABLED.") << "back for the time it had left";
  d().RunFor(1500);
  EXPECT_EQ(d().StatusLine(), "Rustler attacks ENABLED.");
  d().RunFor(1000);
  EXPECT_EQ(d().StatusLine(), "") << "about two seconds were left, not three";
}

TEST_F(StoryTest, HotkeysRestOutsideFreeRoamAndAReleaseThenIsSpent) {
  for (const Away& way : WaysAway()) {
    SCOPED_TRACE(way.what);
    StartAtCamp();
    way.set(d().world(), true);
    d().TapKey(sim::KeyK);
    d().TapKey(sim::KeyU);
    d().RunFrames(3);
    way.set(d().world(), false);
    d().RunFrames(3);
    EXPECT_NE(OverlayLine("ToggleHud").find("INACTIVE"), std::string::npos) << "K did nothing, then or later";
    EXPECT_TRUE(d().Notifications().empty()) << "U did nothing";
    Restart();
  }
}

// Wages that fall due while the story has the player are paid once he is back, all of them and
// once, in one pass.
TEST_F(StoryTest, WagesWaitForFreeRoamAndArePaidOnceForEveryPeriodThatFellDue) {
  StartAtCamp();
  d().SetCash(100000);
  ASSERT_TRUE(Hire({/*skill*/ 2, 0, 0, 0}));  // 15 cents a period
  int32_t afterHire = Taken();
  d().RunFor(60000);
  d().story().missionFlag = true;
  d().RunFor(11 * 60000);  // two periods fall due in the mission, a third nearly
  EXPECT_EQ(Taken(), afterHire) << "nothing taken in the mission";
  d().story().missionFlag = false;
  d().RunFor(6000);
  EXPECT_EQ(Taken() - afterHire, 2 * 15) << "both periods, in one pass";
  int takes = 0;
  for (const sim::LedgerEntry& e : d().Ledger()) takes += e.kind == "take";
  EXPECT_EQ(takes, 2) << "the hire, then one wage pass";
  d().RunFor(4 * 60000);
  EXPECT_EQ(Taken() - afterHire, 2 * 15) << "the next falls due a whole period after that pass";
}

class StoryRaidTest : public StoryTest {
 protected:
  StoryRaidTest() { options.startGameTimeMs = 1000000; }  // a raid roll is due at once

  void HerdingWithRaids() {
    StartAtCamp();
    d().TapKey(sim::KeyO);
    d().RunFor(1500);
    d().ForceRandom({0});  // the roll brings a raid
    d().TapKey(sim::KeyPageUp);
    d().TapKey(sim::KeyK);
  }
  int Rustlers() { return static_cast<int>(d().Characters(sim::Role::Rustler).size()); }
};

TEST_F(StoryRaidTest, NoRaidStartsInAMissionAnEncounterWhileWantedOrInAFight) {
  const std::vector<std::pair<const char*, std::function<void(sim::Story&)>>> cases = {
      {"a mission", [](sim::Story& s) { s.missionFlag = true; }},
      {"a random encounter", [](sim::Story& s) { s.randomEventFlag = true; }},
      {"the law after the player", [](sim::Story& s) { s.lawIncident = true; }},
      {"a fight", [](sim::Story& s) { s.fighters = 2; }},
      {"a cutscene", [](sim::Story& s) { s.controlOff = s.hudHidden = true; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    LoadPlugin();
    d().RunFrames(2);
    d().TapKey(sim::KeyO);
    d().RunFor(1500);
    c.second(d().story());
    d().ForceRandom({0});
    d().TapKey(sim::KeyPageUp);  // hotkeys rest too: raids and herding are switched before, here in free roam
    d().story() = sim::Story();
    d().RunFrames(2);
    d().TapKey(sim::KeyK);
    d().RunFrames(1);
    c.second(d().story());
    d().RunFor(5000);
    EXPECT_EQ(Rustlers(), 0);
    Restart();
  }
  HerdingWithRaids();
  d().RunFor(5000);
  EXPECT_EQ(Rustlers(), 5) << "in free roam the same roll brings the raid";
}

TEST_F(StoryRaidTest, ARaidUnderWayEndsAsTheGamesEncountersEnd) {
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "the screen dark (a death)" : "a mission");
    HerdingWithRaids();
    d().RunFor(5000);
    ASSERT_EQ(Rustlers(), 5);
    if (dark)
      d().story().fadedIn = false;
    else
      d().story().missionFlag = true;
    d().RunFrames(2);
    int deleted = 0, riding = 0;
    for (const auto& entry : d().world().characters) {
      const sim::Character& c = entry.second;
      if (d().world().RoleOf(c) != sim::Role::Rustler) continue;
      EXPECT_FALSE(c.ownedByScript && c.exists) << "no rustler stays the mode's";
      deleted += !c.exists;
      riding += c.exists && c.task.kind == sim::TaskKind::Walk;
    }
    // The raid rides in from 180 m or more: all far, so a dark screen deletes them all.
    EXPECT_EQ(deleted, dark ? 5 : 0);
    EXPECT_EQ(riding, dark ? 0 : 5) << "in sight, they ride off";
    Restart();
  }
}

TEST_F(StoryTest, TheHerdAndHandsWaitWhereTheyStandAndThePlayerIsToldWhere) {
  StartAtCamp();
  d().SetCash(100000);
  for (int i = 0; i < 3; ++i) Buy();
  ASSERT_TRUE(Hire({3, 1, 0, 0}));
  d().TapKey(sim::KeyK);
  d().RunFrames(2);
  ASSERT_TRUE(d().CompletePrompt("Walk Herd"));
  d().RunFor(3000);
  int32_t taken = Taken();

  // A fast travel two kilometres to the north-east of the camp.
  d().BeginStory(sim::Episode::FastTravel, sim::StoryPlace{CampX + 1414.0f, CampY + 1414.0f, CampZ});
  ASSERT_TRUE(d().RunUntil([&] { return !d().story().Busy(); }, 1000));
  ASSERT_TRUE(StatusShows("Your herd waits"));
  EXPECT_EQ(d().StatusLine(), "Your herd waits 2.0 km to the south-west");
  EXPECT_NE(OverlayLine("ToggleHud").find("INACTIVE"), std::string::npos) << "herding switched off";
  EXPECT_EQ(d().Characters(sim::Role::Cow).size(), 3u);
  for (const sim::Character* cow : d().Characters(sim::Role::Cow)) {
    EXPECT_TRUE(cow->ownedByScript) << "still the mode's";
    EXPECT_EQ(cow->task.kind, sim::TaskKind::None) << "its task cleared";
    sim::Pos p = d().world().PositionOf(*cow);
    EXPECT_LT(std::hypot(p.x - CampX, p.y - CampY), 40.0f) << "it stayed where it stood";
  }
  ASSERT_EQ(Riders().size(), 1u);
  EXPECT_TRUE(Riders()[0]->ownedByScript);
  EXPECT_EQ(Taken(), taken);
}

// Whether the game's clearing of the area about a death removes the mode's characters is unknown:
// either way the mode plays on soundly, and a cow removed is lost, never charged or counted again.
TEST_F(StoryTest, ADeathBesideTheHerdIsSoundWhetherTheGameClearsTheModesCharacters) {
  for (bool removes : {true, false}) {
    SCOPED_TRACE(removes ? "area-clear=removes" : "area-clear=keeps");
    StartAtCamp();
    d().Readings().areaClearRemoves = removes;
    d().SetCash(100000);
    for (int i = 0; i < 2; ++i) Buy();
    ASSERT_TRUE(Hire({1, 0, 0, 0}));
    int32_t taken = Taken();
    d().BeginStory(sim::Episode::Death, sim::StoryPlace{CampX, CampY - 2500.0f, CampZ});
    ASSERT_TRUE(d().RunUntil([&] { return !d().story().Busy(); }, 1000));
    d().RunFor(8 * 60000);  // past a wage period
    std::size_t left = removes ? 0u : 2u;
    EXPECT_EQ(d().Characters(sim::Role::Cow).size(), left);
    EXPECT_EQ(OverlayLine("Herd size"), "Herd size: " + std::to_string(left));
    EXPECT_EQ(RosterShown(), removes ? "Cowboys hired: 0/3" : "Cowboys hired: 1/3");
    EXPECT_EQ(Taken() - taken, removes ? 0 : 10) << "wages only for a cowboy still there";
    Restart();
  }
}

}  // namespace
