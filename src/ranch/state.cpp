// RanchState: the mode's globals, the camps and the reputation rule.
#include "ranch/ranch.h"

#include <algorithm>

#include "host/natives.h"

// Whole load: these are the values every load starts from.
bool HerdingActive = false;
bool RustlersEnabled = false;
bool CowboysEnabled = true;
bool HudVisible = true;
float HerdSpeed = 1.0f;
float MarketFactor = 1.0f;
int32_t MarketDay = -1;
int32_t Reputation = 0;
int32_t HerdingSkill = 1;
std::string StatusMessage;
int32_t StatusMessageTime = 0;
int32_t LastUpkeepTime = 0;
int32_t LastHerdUpdateTime = 0;
int32_t LastRustlerRollTime = 0;
Prompt BuyPrompt = 0, SellPrompt = 0, RunPrompt = 0, WalkPrompt = 0, StopPrompt = 0, HirePrompt = 0,
       DismissPrompt = 0;
Blip CampBlips[CampCount] = {};
std::vector<Ped> DebugSpawnList;
Hash CowModel = 0;

// Repeats the initial values above by hand: a global added or a default changed there needs the
// same here, or a later start begins differently from the first.
void ResetRanchState() {
  HerdingActive = false;
  RustlersEnabled = false;
  CowboysEnabled = true;
  HudVisible = true;
  HerdSpeed = 1.0f;
  MarketFactor = 1.0f;
  MarketDay = -1;
  Reputation = 0;
  HerdingSkill = 1;
  StatusMessage.clear();
  StatusMessageTime = 0;
  LastUpkeepTime = 0;
  LastHerdUpdateTime = 0;
  LastRustlerRollTime = 0;
  // Only forgets the handles: a prompt still registered has to be deleted before this, while its
  // slot still holds the number.
  for (const RanchPrompt& prompt : RanchPrompts) *prompt.slot = 0;
  for (Blip& blip : CampBlips) blip = 0;
  DebugSpawnList.clear();
  CowModel = 0;
}

// Rows point at the globals themselves, so a lookup sees the current handles. A row too few would
// leave a null slot, which the loops over this table dereference.
const RanchPrompt RanchPrompts[RanchPromptCount] = {
    {&BuyPrompt, "INPUT_CONTEXT_A", "Buy Cows"},
    {&SellPrompt, "INPUT_CONTEXT_X", "Sell Cows"},
    {&RunPrompt, "INPUT_FRONTEND_UP", "Run Herd"},
    {&WalkPrompt, "INPUT_FRONTEND_RIGHT", "Walk Herd"},
    {&StopPrompt, "INPUT_FRONTEND_DOWN", "Stop Herd"},
    {&HirePrompt, "INPUT_CONTEXT_B", "Hire Cowboy"},
    {&DismissPrompt, "INPUT_CONTEXT_Y", "Dismiss Cowboy"},
};

const char* RanchPromptLabel(Prompt prompt) {
  // Without the zero test, 0 would match the first empty slot and could return "Buy Cows".
  for (const RanchPrompt& each : RanchPrompts)
    if (*each.slot == prompt && prompt != 0) return each.label;
  return "";
}

// Camp positions, metres.
const Vec3 BuyCampA = {1422.6973f, 295.06317f, 88.96283f};
const Vec3 SaleCampA = {-258.02762f, 669.9473f, 113.267586f};
const Vec3 BuyCampB = {-2373.0f, -2410.0f, 61.5f};
const Vec3 SaleCampB = {-754.0f, -1291.0f, 43.0f};

// What goes past a bound is lost: at ReputationMax, +5 then -5 ends 5 below it.
void AdjustReputation(int32_t delta) {
  Reputation = std::clamp(Reputation + delta, ReputationMin, ReputationMax);
}

// All or nothing: a balance equal to the price is enough, one cent less takes nothing.
bool TakePayment(int32_t cents) {
  if (CashBalance() < cents) return false;
  TakeCash(cents);
  return true;
}

// The reach comes squared, 100 for 10 m, and a point exactly at it counts as outside.
bool NearEitherCamp(const Vec3& p, const Vec3& campA, const Vec3& campB, float reachSq) {
  return DistanceSquared(p, campA) < reachSq || DistanceSquared(p, campB) < reachSq;
}
