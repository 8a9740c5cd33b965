// UpdatePlayerActions: which prompts the player sees this pass, and what a completed prompt does.
#include <algorithm>

#include "cowboys/cowboys.h"
#include "herd/herd.h"
#include "host/natives.h"
#include "log/field_notes.h"
#include "ranch/ranch.h"

constexpr int32_t CowPriceCents = 2000;
constexpr int32_t SalePayoutCode = 3000;   // GiveCash code of the market payment
constexpr DWORD PromptPauseMs = 500;       // after a completed Buy Cows or Hire Cowboy prompt
constexpr float CowSpawnOffset = 2.0f;     // a bought cow appears this far along +x and +y of the camp
constexpr int32_t GoodReputation = 20;     // above: buyers pay 10% more
constexpr int32_t BadReputation = -10;     // below: buyers pay 10% less
constexpr int SkillRaiseHeadCount = 10;    // a sale of more head raises HerdingSkill
constexpr int32_t MaxHerdingSkill = 2;

struct PacePrompt {
  const Prompt* prompt;
  float speed;
};

// Showing a prompt enables it and makes it visible; hiding does both the other way.
static void ShowPrompt(Prompt prompt, bool on) {
  PromptSetEnabled(prompt, on);
  PromptSetVisible(prompt, on);
}

// Whether the player completed the prompt's hold. The game may keep a completed hold completed
// until its modes are restarted, hidden or disabled meanwhile as well, so each prompt is read on
// every pass and a completion is reset at once, before any wait and whether or not the pass acts
// on it: one hold, one action, and no hold left over to act when the prompt applies again.
static bool HoldCompleted(const Prompt& prompt) {
  bool completed = PromptCompleted(prompt);
  NotePromptReading(prompt, RanchPromptLabel(prompt), completed);
  if (completed) PromptRestartModes(prompt);
  return completed;
}

// The rider the Dismiss Cowboy prompt would act on: the cowboy aimed at, else the first in hiring
// order within reach (not the nearest), else 0.
static Ped SelectCowboyToDismiss() {
  Entity target = 0;
  if (PlayerIsAiming(PlayerIndex()) && PlayerAimTarget(PlayerIndex(), &target)) {
    for (const Cowboy& cowboy : CowboyList)
      if (EntityExists(cowboy.Rider) && cowboy.Rider == target) return cowboy.Rider;
  }
  if (CowboyList.empty()) return 0;

  Ped player = PlayerCharacter();
  Vec3 q = EntityPosition(player, 0, 0);
  float reach = PedIsMounted(player) ? DismissReachMounted : DismissReachOnFoot;
  for (const Cowboy& cowboy : CowboyList) {
    if (EntityExists(cowboy.Rider) && DistanceSquared(EntityPosition(cowboy.Rider, 0, 0), q) < reach * reach)
      return cowboy.Rider;
  }
  return 0;
}

static void DriveHerdOnPrompts() {
  static const PacePrompt paces[] = {{&RunPrompt, 2.0f}, {&WalkPrompt, 1.0f}, {&StopPrompt, 0.0f}};
  for (const PacePrompt& pace : paces) ShowPrompt(*pace.prompt, HerdingActive);
  for (const PacePrompt& pace : paces)
    if (HoldCompleted(*pace.prompt) && HerdingActive) DriveHerd(pace.speed);
}

static const char* const NoMoneyForCow = "Not enough money to buy a Cow!";

// The balance is tested before the cow is brought out and again, by BuyCow, once it stands:
// the player may have spent money while its model loaded.
static void BuyOneCow() {
  scriptWait(PromptPauseMs);
  if (CashBalance() < CowPriceCents) {
    ShowStatusMessage(NoMoneyForCow);
    return;
  }
  Vec3 q = EntityPosition(PlayerCharacter(), 0, 0);
  const Vec3& camp = DistanceSquared(BuyCampA, q) < DistanceSquared(BuyCampB, q) ? BuyCampA : BuyCampB;
  Vec3 spawn = {camp.x + CowSpawnOffset, camp.y + CowSpawnOffset, camp.z};
  static const char* const outcomes[] = {
      "You bought a Cow!",                                      // PaidSpawn::Created
      "The cow could not be brought out. No money was taken.",  // PaidSpawn::NotCreated
      NoMoneyForCow,                                            // PaidSpawn::NotPaid
  };
  ShowStatusMessage(outcomes[static_cast<int>(BuyCow(spawn, CowPriceCents))]);
}

// The market payment rests on the head count delivered at a sale camp; a sale that delivered
// nothing pays nothing more and keeps the herd.
static void SellHerd() {
  int n = SellCows();
  if (n == 0) return;
  int32_t amount = static_cast<int32_t>(static_cast<float>(n * CowSalePriceCents) * MarketFactor);
  AnnounceMarket();
  if (Reputation > GoodReputation)
    amount = static_cast<int32_t>(static_cast<float>(amount) * 1.1f);
  else if (Reputation < BadReputation)
    amount = static_cast<int32_t>(static_cast<float>(amount) * 0.9f);
  amount += HerdingSkill;
  PayPlayer(amount, SalePayoutCode);
  AdjustReputation(+1);
  if (n > SkillRaiseHeadCount) HerdingSkill = std::min(HerdingSkill + 1, MaxHerdingSkill);
  LetHerdGo();  // unsold cows stay in the world, no longer the player's herd
}

void UpdatePlayerActions(const Vec3& p) {
  Ped selected = SelectCowboyToDismiss();
  ShowPrompt(DismissPrompt, selected != 0);

  DriveHerdOnPrompts();

  bool atBuyCamp = NearEitherCamp(p, BuyCampA, BuyCampB, CampReachSq);
  bool waited = false;  // a pause or a spawn let frames pass in this pass
  ShowPrompt(BuyPrompt, atBuyCamp);
  if (HoldCompleted(BuyPrompt) && atBuyCamp) {
    BuyOneCow();
    waited = true;
  }
  ShowPrompt(HirePrompt, atBuyCamp && CowboyList.size() < MaxCowboys);
  if (HoldCompleted(HirePrompt)) {
    scriptWait(PromptPauseMs);
    HireCowboy();
    waited = true;
  }

  // The selection is a rider's number: once frames have passed, he may be gone and his number
  // another's (the cowboy just hired, say), so the cowboy is chosen again as things stand now.
  if (HoldCompleted(DismissPrompt)) DismissCowboy(waited ? SelectCowboyToDismiss() : selected);

  ShowPrompt(SellPrompt, NearEitherCamp(p, SaleCampA, SaleCampB, SaleReachSq));
  if (HoldCompleted(SellPrompt) && !HerdList.empty()) SellHerd();
}
