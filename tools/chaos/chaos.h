// Chaos: a careless player and a hostile game playing the plug-in in the simulator, and the
// checks every frame must pass. drover-soak draws its chances from a seeded generator; the fuzz
// target draws them from its input. Both play the same two catalogues and run the same checks.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "driver.h"

namespace chaos {

constexpr int64_t WagePeriodMs = 300000;  // the mode's wages fall due every 5 minutes of game time
constexpr int32_t MinWage = 10, MaxWageBill = 90, WageStep = 5;  // (skill + 1) x 5 a cowboy, three at most

// Where chance comes from.
class Dice {
 public:
  virtual ~Dice() = default;
  virtual uint32_t Below(uint32_t n) = 0;  // 0 .. n - 1; n is at least 1
  bool OneIn(uint32_t n) { return Below(n) == 0; }
  int32_t Between(int32_t lo, int32_t hi) { return lo + static_cast<int32_t>(Below(static_cast<uint32_t>(hi - lo) + 1)); }
  float Metres(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Below(10001)) / 10000.0f; }
};

// SplitMix64 over a seed: the soak's dice.
class SeededDice : public Dice {
 public:
  explicit SeededDice(uint64_t seed) : state_(seed) {}
  uint32_t Below(uint32_t n) override;

 private:
  uint64_t state_;
};

// One step of something the player means to do over several frames.
struct Step {
  enum Kind { MoveTo, Complete, Key, Wait, GetBehindHerd, Drive, PauseMenu, Keyboard, Type } kind = Wait;
  explicit Step(Kind k) : kind(k) {}
  float x = 0, y = 0;           // MoveTo, Drive: where to
  float speed = 0;              // MoveTo: metres a second
  std::string prompt;           // Complete: the label
  uint32_t key = 0;             // Key
  int frames = 0;               // Wait; Complete: how long to wait for the prompt to show
  bool open = false;            // PauseMenu, Keyboard: opened, or closed
  bool finished = false;        // Keyboard closed: finished, or cancelled
  std::string text;             // Type: letters typed at once
};

// One chaotic play of the plug-in: the driver, the dice, the player's errand and the tallies.
// Made once the plug-in is loaded.
struct Play {
  Play(sim::Driver& driver, Dice& chance)
      : d(driver), dice(chance), startedAtMs(driver.GameTime()), loadedAtMs(startedAtMs), pluginLoadedAtMs(startedAtMs) {}

  sim::Driver& d;
  Dice& dice;
  const int64_t startedAtMs;        // game time when the play began; notes count from it

  std::deque<Step> errand;          // the player's current plan, front first
  int64_t errandStartedMs = 0;
  int debugSpawns = 0;              // O presses, limited so the world stays finite
  int64_t loadedAtMs;               // game time of the script's latest start: a load, or a save load that restarted it
  int64_t pluginLoadedAtMs;         // game time of the plug-in's latest load
  uint64_t restartedAtFrame = 0;    // frame of a save load that restarted the script, till the checks have looked; 0: none
  bool drawsReadingsAtLoads = false;  // each load of the plug-in meets a game whose readings are drawn afresh (the soak)
  int64_t playerDiedAtMs = -1;      // the game brings the player back after a while
  int64_t dayNumber = -1;           // game days since the game timer's zero, as last seen

  // The ranch book, when the play keeps the ranch (KeepRanch drawn on): the ranch as the book
  // should have it, by the game's calendar, and the start whose standing-up the checks await.
  struct RanchMoment {
    int64_t calendar = 0;
    int livingCows = 0, listedCows = 0, livingRiders = 0, listedRiders = 0;  // of this load, the mode's
    // Gone from the world lately: the mode may list them still, until a pass of its own prunes them
    // (a pass waiting on a model does not).
    int goneCows = 0, goneRiders = 0;
    // The book may not hold this moment: a fault of the disk kept it from being written. A save
    // made then may bring back the ranch as the book last held it.
    bool unsure = false;
    // Paid for, but the game would not create them at the start's stand-up: the book keeps them
    // for a later start.
    int owedCows = 0, owedRiders = 0;
  };
  struct StandUp {
    bool awaited = false;           // a start of the script is standing the ranch up: nobody acts meanwhile
    std::string what;               // "a save load", "a restart of the game", ...
    int64_t readCalendar = -1;      // the calendar in the first frame the player was in control again
    int64_t controlAtMs = -1;       // the game time then
    uint64_t checkFrame = 0;        // the frame the ranch must stand by
    std::size_t ledgerAt = 0;       // nothing may be taken from here on until then
    uint64_t refusedAtStart = 0;    // the game's refusals to create a character, before the start
    bool afterPowerCut = false;     // the log must not find the book damaged
    bool expectedKnown = false;     // a save was loaded: `expected` is its ranch
    long beyondReachBefore = 0;     // the log's lines saying a save is older than the book reaches
    bool bookTellsTheSave = true;   // a save loaded is one the book holds, in one history alone
    RanchMoment expected;
  };
  bool keepsRanch = false;
  bool playsStory = false;          // missions, encounters, death, arrest, fast travel and sleep (StoryTurn)
  std::vector<RanchMoment> ranchHistory;  // of the history played now, oldest first, calendars rising
  std::vector<RanchMoment> savedRanch;    // each save's ranch, as Driver::Saves() lists them
  // Each save's span in the book just after it was made (its history's start and its own), or -1s.
  std::vector<std::pair<long long, long long>> savedSpan;
  bool watchesSaves = false;
  int owedCows = 0, owedRiders = 0;       // as the latest stand-up left them
  StandUp standUp;
  long gameLoads = 0, gameRestarts = 0, powerCuts = 0, beyondReach = 0;
  long savesTheBookForgot = 0, savesTheBookCannotTell = 0;
  // A fault of the book's disk in force (one at a time), till this game time; then a little time
  // for the mode's next try to write what it could not.
  std::string bookFault;
  int64_t bookFaultUntilMs = -1;
  int64_t bookBehindUntilMs = -1;  // the book may lag the ranch till this game time
  // Player and world hold still while a start stands the ranch up, so that what stands can be told.
  bool Quiet() const { return standUp.awaited; }

  std::map<std::string, long> actions, faults;  // by kind
  std::map<std::string, long> readingsDrawn;    // "prompts=one-frame": how many loads met it
  long actionCount = 0, faultCount = 0, reloads = 0, saveLoads = 0;
  std::deque<std::string> recent;   // the latest actions and faults, for failure messages

  void Did(const std::string& kind, const std::string& detail = "");    // a player action
  void Struck(const std::string& kind, const std::string& detail = ""); // a world fault
  std::string Recent() const;
  void Note(const std::string& line);
  // A character the plug-in made since its latest load (those of earlier loads are the game's).
  bool OfThisLoad(const sim::Character& c) const { return !c.isPlayer && c.createdAtMs > loadedAtMs; }
  std::vector<const sim::Character*> Mine(sim::Role role) const;  // existing ones of this load
};

// A catalogue row: what is done, how often against the others, and the doing. A row that starts
// an errand (a plan over many frames) is not picked while another errand is under way.
struct Row {
  const char* name;
  int weight;
  void (*act)(Play& play);
  bool startsErrand = false;
};

const std::vector<Row>& PlayerActions();
const std::vector<Row>& WorldFaults();

// Picks a row by weight and acts it; busy: only rows that start no errand.
void ActOne(Play& play, const std::vector<Row>& rows, bool busy = false);

// The player's frame: the errand goes on, and now and then he does something else.
void PlayerTurn(Play& play, uint32_t oneIn);
// The world's frame: the calendar and the player's return to life, and now and then a fault.
void WorldTurn(Play& play, uint32_t oneIn);

// The player's plans and limits begin again with the mode.
void StartedAfresh(Play& play);
// Unloads and loads the plug-in again, as the hook's reload does.
void Reload(Play& play);
// The game loads a save, and the hook starts the script again on a fresh fibre (the restart
// reading's harsher answer): the plug-in stays loaded and must begin afresh, handing back what
// the earlier start held.
void LoadSave(Play& play);
// A start of the script under KeepRanch: the checks wait for the ranch to stand up again.
// With `expected`, a save was loaded: the ranch to stand is the one it was made with.
void AwaitStandUp(Play& play, const std::string& what, const Play::RanchMoment* expected = nullptr);
// The ranch book's share of the world's frame: now and then the player saves, the game autosaves,
// loads the latest save, is quit and started again, or loses its power in a write of the book.
void BookTurn(Play& play, uint32_t oneIn);
// The ranch book's checks: after each start, the herd and the cowboys of the save's moment stand
// again, less those lost before it, and nothing was taken for them.
void CheckRanchBook(Play& play, std::vector<std::string>& out);

// The story's share of the world's frame, when the play has the story on: now and then a mission,
// an encounter, a death, an arrest, a fast travel, a sleep, the law or a fight (story.cpp).
void StoryTurn(Play& play, uint32_t oneIn);
// The story's checks: nothing drawn where the screen is not shown, no rustler brought out outside
// free roam.
void CheckStory(Play& play, std::vector<std::string>& out);
// The most a wage pass of that many periods may take: the cowboys of this load alive now, each at
// the highest wage. A cowboy the game removed is paid nothing.
int32_t MostWagesFor(Play& play, int periods);

// Each reading of the game, harsher or milder by a coin, tallied and noted.
void DrawReadings(Play& play);

// The checks every frame must pass. After() returns the violations this frame found.
class Checks {
 public:
  explicit Checks(Play& play);
  std::vector<std::string> After();
  // Sets the simulator's history aside (characters and blips gone, the ledger already checked, the
  // hook's record of registrations), so that a long play's memory follows what the world holds.
  void Compact();
  long sales = 0, hires = 0, raids = 0, cowsBought = 0;

 private:
  void Balance(std::vector<std::string>& out);
  void Roster(std::vector<std::string>& out);
  void FollowRustlers();
  void Owned(std::vector<std::string>& out);
  void Waits(std::vector<std::string>& out);
  void EarlierStart(std::vector<std::string>& out);
  void Rest(std::vector<std::string>& out);
  bool InFlight(uint64_t madeAtFrame) const;

  Play& play_;
  std::size_t violationsSeen_ = 0, ledgerSeen_ = 0;
  int64_t lastWageMs_ = INT64_MIN / 2;
  int64_t lastModelWaitMs_ = INT64_MIN / 2;  // game time of the latest frame with a model loading
  uint64_t lastModelWaitFrame_ = 0;          // and that frame
  std::map<uint32_t, uint64_t> madeAtFrame_;  // characters made lately, by handle: the frame they were made in
  bool raidShown_ = false;
  std::string lastStatusLine_;  // as the last frame showed it
  std::map<uint32_t, int64_t> rustlerOutSince_;  // game time each rustler of this load left the fight
  std::set<uint32_t> rustlersFighting_;          // rustlers in the fight at the last frame, and those made since
  int64_t restingSinceMs_ = -1;                  // game time the player went into a menu or began typing; -1: playing
  std::map<std::string, std::string> restShown_;  // the switches' overlay lines as last seen while he was away
  std::size_t restNotifications_ = 0;
};

}  // namespace chaos
