// The mode's state that several folders share: switches, standing, camps, timers, the purchase rules
// and the status message. It includes nothing but host/, so every folder that uses it can.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/game_time.h"
#include "host/types.h"
#include "state/camps.h"

// The mode's toggles, pace, market and standing. Whole load: set at load, and back to the same values at every
// start of the script (ResetRanchState).
extern bool HerdingActive;    // K toggles; gates herd prompts, herd and cowboy behaviour, raids
extern bool RustlersEnabled;  // R toggles; a raid does nothing while false
extern bool CowboysEnabled;   // C toggles; switching off deletes every cowboy
extern bool HudVisible;       // U toggles; gates the overlay and the O, P, K, R, C keys
extern float HerdSpeed;       // move speed of the herd: Run 2.0, Walk 1.0, Stop 0.0
extern float MarketFactor;    // sale price multiplier, 0.80 .. 1.20 once rolled
extern int32_t MarketDay;     // ClockDay at the last market roll, -1 before the first
extern int32_t Reputation;    // changed only through AdjustReputation
extern int32_t HerdingSkill;  // raised by large sales, at most 2

// Game times (ms) at which the slower work last ran. Whole load.
extern int32_t LastUpkeepTime;       // cowboy availability and wages, rustlers done with
extern int32_t LastHerdUpdateTime;   // herd and cowboy behaviour
extern int32_t LastRustlerRollTime;  // raid roll

// How often the slower work runs: each when more than its period has passed since its last time.
constexpr int32_t UpkeepPeriodMs = 5000;      // cowboy availability and wages, rustlers done with
constexpr int32_t HerdUpdatePeriodMs = 1000;  // herd and cowboy behaviour
constexpr int32_t RaidRollPeriodMs = 900000;  // one raid roll per 15 minutes, while herding a herd
constexpr int32_t RaidChancePercent = 30;     // of a roll bringing a raid

// The seven prompts, created before the first pass of each start of the script and kept for it.
extern Prompt BuyPrompt, SellPrompt, RunPrompt, WalkPrompt, StopPrompt, HirePrompt, DismissPrompt;

// Each prompt's slot, control action and label, in the order they are created.
struct RanchPrompt {
  Prompt* slot;
  const char* controlAction;
  const char* label;
};
constexpr int RanchPromptCount = 7;
extern const RanchPrompt RanchPrompts[RanchPromptCount];
// The label of the prompt with that handle, "" for none of the seven.
const char* RanchPromptLabel(Prompt prompt);

// The camps' blips, one for each row of Camps (state/camps.h) in its order, placed before the
// first pass of each start of the script; 0 before they are placed.
extern std::vector<Blip> CampBlips;

// Cows spawned by the O key; only appended to.
extern std::vector<Ped> DebugSpawnList;

// Hash of "A_C_COW", taken once before the first pass.
extern Hash CowModel;

constexpr float CampReachSq = 25.0f;    // within 5 m of a buy camp, squared
constexpr float SaleReachSq = 1600.0f;  // within 40 m of a sale camp, squared

constexpr int32_t ReputationMin = -100;
constexpr int32_t ReputationMax = 100;

// Puts the globals of this file back to the values every load starts from.
void ResetRanchState();

// Adds the delta to Reputation and keeps it within ReputationMin .. ReputationMax.
void AdjustReputation(int32_t delta);

// Charges the player when the balance covers the price; otherwise takes nothing and answers false.
// The mode never takes the balance below zero.
bool TakePayment(int32_t cents);

// How a purchase that creates characters ended. They are paid for only once they stand in the
// world, because the player's money can change in the frames their models take to load. A
// purchase, a cow (Buy Cows) or a cowboy (Hire Cowboy), runs in three steps:
//   1. the prompt's handler tests the balance and refuses at once when it is short (BuyOneCow in
//      ranch/actions.cpp, HireCowboy in cowboys/hiring.cpp);
//   2. the spawn brings the characters out, waiting for their models, and charges with TakePayment
//      once they stand, or deletes them (SpawnPaidCow in herd/buying.cpp, PayForRiderAndHorse in
//      cowboys/hiring.cpp);
//   3. the handler tells the player the outcome, each outcome naming its own text
//      (PaidSpawnText tables beside the handlers).
enum class PaidSpawn {
  Created,     // created and paid for
  NotCreated,  // the game did not create all of it; what it did create was deleted, nothing taken
  NotPaid,     // created, then the balance no longer covered the price: deleted, nothing taken
  Paused,      // created with the pause menu up (the game may be saving): deleted, nothing taken
};

// The status text a purchase's outcome shows.
struct PaidSpawnText {
  PaidSpawn outcome;
  const char* text;
};
// The text the table names for the outcome; nullptr when it names none.
template <size_t N>
const char* TextOfOutcome(const PaidSpawnText (&texts)[N], PaidSpawn outcome) {
  for (const PaidSpawnText& each : texts)
    if (each.outcome == outcome) return each.text;
  return nullptr;
}

// The status message: one line at the foot of the screen, shown for StatusMessageShowMs after it
// is set (DrawStatusMessage in ranch/ranch.h draws it).
void ShowStatusMessage(const std::string& text);
extern std::string StatusMessage;   // the current message; replaced, never cleared
extern int32_t StatusMessageTime;   // GameTimer when StatusMessage was last set
constexpr int32_t StatusMessageShowMs = 3000;
