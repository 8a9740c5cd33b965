// The table of the game's readings and what reads it.
#include "readings.h"

#include <cstddef>

namespace sim {

// Each reading is acted on in the one function named at the end of its row; the plays that load
// saves (drover-sim, the soak, the fuzzer) also ask restart= to say what a load did.
const std::vector<ReadingInfo>& ReadingTable() {
  // Built on the first call and shared afterwards, so the reference stays valid. Row order
  // matters: ReadingsFromBits matches bits to rows by position, so a row put in the middle shifts
  // the meaning of stored bytes, and DescribeReadings prints in the same order.
  static const std::vector<ReadingInfo> table = {
      {"prompts", &GameReadings::promptStaysCompleted, "stay-completed", "one-frame",
       "a completed prompt answers true until the script restarts its modes, or only once",
       "Host::DrawFrame, sim/host.cpp"},
      {"notification", &GameReadings::notificationReadsLabels, "labels", "as-written",
       "plain strings in the notification record are read as text-label keys, or shown as written",
       "NotificationText, sim/natives.cpp"},
      {"ground", &GameReadings::groundNeedsRequest, "needs-request", "always",
       "the ground query fails beyond 100 m of the player unless asked for, or always answers",
       "World::GroundLoaded, sim/world.cpp"},
      {"payment-code", &GameReadings::oddPaymentCodeMoves, "moves", "ignored",
       "a payment whose code is no add-reason hash moves the balance, or does not",
       "GiveCash, sim/natives.cpp"},
      {"restart", &GameReadings::restartsScriptOnLoad, "yes", "no",
       "the hook starts the script again when a save loads, or never does",
       "Driver::LoadSave, sim/driver.cpp"},
      {"prompt-restart", &GameReadings::promptCompletionOutlivesRestart, "keeps", "clears",
       "where a completion stays, PromptRestartModes leaves it until the prompt is deleted, or resets it",
       "PromptRestartModes, sim/natives.cpp"},
      {"prompts-on-load", &GameReadings::promptsClearedOnLoad, "cleared", "kept",
       "a save load that starts the script again deletes its prompts, or they stay in the game's pool",
       "Host::RestartScript, sim/host.cpp"},
      {"calendar-in-menu", &GameReadings::calendarStandsInMenu, "stands", "runs",
       "the game's calendar stands while the pause menu is up, or runs on",
       "World::AdvanceCalendar, sim/calendar.cpp"},
      {"area-clear", &GameReadings::areaClearRemoves, "removes", "keeps",
       "the game clearing an area (death, arrest, sleep, a mission) removes the script's characters, or keeps them",
       "ClearArea, sim/story.cpp"},
  };
  return table;
}

std::string DescribeReadings(const GameReadings& r) {
  std::string out;
  for (const ReadingInfo& info : ReadingTable()) {
    if (!out.empty()) out += ", ";
    // info.field is a pointer to member, so r.*info.field reads that row's bool in r. Default
    // readings begin "prompts=stay-completed, notification=labels".
    out += std::string(info.name) + "=" + (r.*info.field ? info.harsh : info.mild);
  }
  return out;
}

GameReadings EveryReading(bool harsher) {
  GameReadings r;
  // Fields are reached only through the table: one without a row would keep its default here,
  // whatever harsher says, and be missing from DescribeReadings too.
  for (const ReadingInfo& info : ReadingTable()) r.*info.field = harsher;
  return r;
}

GameReadings ReadingsFromBits(uint8_t bits) {
  GameReadings r;
  const std::vector<ReadingInfo>& table = ReadingTable();
  // The test is inverted because true is the harsher answer, so a zero byte equals the defaults.
  // With bits = 5 (binary 101), rows 0 and 2, prompts and ground, become false and the others stay
  // true; the shift binds before the mask.
  for (std::size_t i = 0; i < table.size(); ++i) r.*table[i].field = (bits >> i & 1) == 0;
  return r;
}

}  // namespace sim
