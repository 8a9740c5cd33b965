// How the simulated game answers where the real game's answer is unknown: nine readings, each
// with a harsher answer (the default) and a milder one. ReadingTable (readings.cpp) names each
// reading, its two answers and the one function that acts on it; every command line and play that
// sets readings goes through it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim_api.h"

namespace sim {

// How the game answers where public knowledge cannot settle it. Each reading starts at the harsher
// answer; the driver, drover-sim, the soak and the fuzzer can set each either way.
struct GameReadings {
  // A completed prompt answers PromptCompleted true until the script restarts its modes, hidden or
  // disabled meanwhile as well; false: only in the script run after it completes.
  bool promptStaysCompleted = true;
  // A plain string at the notification record's title or body is read as a text-label key, and
  // shows as a missing label; false: it shows as written. A game string shows its text either way.
  bool notificationReadsLabels = true;
  // The ground query fails farther than GroundLoadedReach from the player, unless the ground near
  // the point was asked for with RequestCollisionAtCoord GroundLoadFrames frames before or more;
  // false: it always answers.
  bool groundNeedsRequest = true;
  // GiveCash with a code that is no add-reason hash moves the balance anyway; false: it does not
  // (the ledger notes the payment with nothing moved).
  bool oddPaymentCodeMoves = true;
  // The hook starts the script again, on a fresh fibre, when the game loads a save, without
  // unloading the plug-in; false: it never does. Read by the plays that load saves (the soak, the
  // fuzzer): the world itself never loads one.
  bool restartsScriptOnLoad = true;
  // Only where a completion stays: PromptRestartModes leaves a completed hold completed, and only
  // deleting the prompt ends it; false: the restart resets it.
  bool promptCompletionOutlivesRestart = true;
  // A save load that starts the script again deletes every prompt the game holds, the earlier
  // start's among them: a call on one is a violation; false: they stay (and fill the game's pool
  // unless the script deletes them). A load the hook leaves the script running through touches none.
  bool promptsClearedOnLoad = true;
  // The game's calendar stands while the pause menu is up, as the game itself does; false: it runs
  // on. A save made in the menu and a purchase right after it then share a calendar second.
  bool calendarStandsInMenu = true;
  // When the game clears an area (around a death, an arrest, a sleep, a mission's location) it
  // removes the script's own characters there too; false: it leaves them.
  bool areaClearRemoves = true;
};

// Each reading by name, with the words for its two answers, harsher first, for the command lines
// and the plays that draw them.
struct ReadingInfo {
  const char* name;           // "prompts"
  bool GameReadings::*field;
  const char* harsh;          // the answer when the field is true (the default)
  const char* mild;           // when false
  const char* about;          // one line for --help
  const char* actsIn;         // the one function that gives the answer, and its file
};
SIM_API const std::vector<ReadingInfo>& ReadingTable();
// "prompts=stay-completed, ...": every reading as set.
SIM_API std::string DescribeReadings(const GameReadings& r);

// Every reading at its harsher answer, or every one at its milder.
SIM_API GameReadings EveryReading(bool harsher);
// The fuzz input's readings byte: bit i set gives the i-th reading of the table its milder answer.
SIM_API GameReadings ReadingsFromBits(uint8_t bits);

}  // namespace sim
