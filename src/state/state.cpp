// The mode's shared state: its globals, the camps, the reputation and payment rules, the status message.
#include "state/state.h"

#include <algorithm>

#include "host/natives.h"

// Whole load: ResetRanchState gives them the values every load starts from, as the library loads
// (LoadValuesSet below) and at every start of the script.
bool HerdingActive;
bool RustlersEnabled;
bool CowboysEnabled;
bool HudVisible;
float HerdSpeed;
float MarketFactor;
int32_t MarketDay;
int32_t Reputation;
int32_t HerdingSkill;
std::string StatusMessage;
int32_t StatusMessageTime;
int32_t LastUpkeepTime;
int32_t LastHerdUpdateTime;
int32_t LastRustlerRollTime;
Prompt BuyPrompt, SellPrompt, RunPrompt, WalkPrompt, StopPrompt, HirePrompt, DismissPrompt;
Blip CampBlips[CampCount];
std::vector<Ped> DebugSpawnList;
Hash CowModel;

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
  for (const RanchPrompt& prompt : RanchPrompts) *prompt.slot = 0;
  for (Blip& blip : CampBlips) blip = 0;
  DebugSpawnList.clear();
  CowModel = 0;
}

const RanchPrompt RanchPrompts[RanchPromptCount] = {
    {&BuyPrompt, "INPUT_CONTEXT_A", "Buy Cows"},
    {&SellPrompt, "INPUT_CONTEXT_X", "Sell Cows"},
    {&RunPrompt, "INPUT_FRONTEND_UP", "Run Herd"},
    {&WalkPrompt, "INPUT_FRONTEND_RIGHT", "Walk Herd"},
    {&StopPrompt, "INPUT_FRONTEND_DOWN", "Stop Herd"},
    {&HirePrompt, "INPUT_CONTEXT_B", "Hire Cowboy"},
    {&DismissPrompt, "INPUT_CONTEXT_Y", "Dismiss Cowboy"},
};

// The globals above are made before this line, RanchPrompts is constant: it runs once as the
// library loads, before anything reads them.
[[maybe_unused]] static const bool LoadValuesSet = (ResetRanchState(), true);

const char* RanchPromptLabel(Prompt prompt) {
  for (const RanchPrompt& each : RanchPrompts)
    if (*each.slot == prompt && prompt != 0) return each.label;
  return "";
}

// Camp positions, metres.
const Vec3 BuyCampA = {1422.6973f, 295.06317f, 88.96283f};
const Vec3 SaleCampA = {-258.02762f, 669.9473f, 113.267586f};
const Vec3 BuyCampB = {-2373.0f, -2410.0f, 61.5f};
const Vec3 SaleCampB = {-754.0f, -1291.0f, 43.0f};

void AdjustReputation(int32_t delta) {
  Reputation = std::clamp(Reputation + delta, ReputationMin, ReputationMax);
}


bool TakePayment(int32_t cents) {
  if (CashBalance() < cents) return false;
  TakeCash(cents);
  return true;
}

bool NearEitherCamp(const Vec3& p, const Vec3& campA, const Vec3& campB, float reachSq) {
  return DistanceSquared(p, campA) < reachSq || DistanceSquared(p, campB) < reachSq;
}

void ShowStatusMessage(const std::string& text) {
  StatusMessage = text;
  StatusMessageTime = GameTimer();
}
