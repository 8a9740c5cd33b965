// UpdatePlayerActions: which prompts the player sees this pass, and what a completed prompt does.
#include <algorithm>

#include "cowboys/cowboys.h"
#include "herd/herd.h"
#include "host/characters.h"
#include "host/natives.h"
#include "host/waits.h"
#include "log/field_notes.h"
#include "ranch/ranch.h"
#include "story/story.h"
#include "ui/ui.h"

constexpr DWORD PromptPauseMs = 500;       // after a completed Buy Cows or Hire Cowboy prompt
constexpr float CowSpawnOffset = 2.0f;     // a bought cow appears this far along +x and +y of the camp

// The holds the player completed since the last pass, one for each prompt.
struct CompletedHolds {
  bool run, walk, stop, buy, hire, dismiss, sell;
};

struct PacePrompt {
  const Prompt* prompt;
  bool CompletedHolds::*hold;
  float speed;
};

// Showing a prompt enables it and makes it visible; hiding does both the other way. The prompts
// show only in free roam, and come back as they were once the player is back.
static void ShowPrompt(Prompt prompt, bool on) {
  on = on && InFreeRoam();
  PromptSetEnabled(prompt, on);
  PromptSetVisible(prompt, on);
}

// Whether the player completed the prompt's hold. The game may keep a completed hold completed
// until its modes are restarted, hidden or disabled meanwhile as well, so a completion is reset as
// soon as it is read, whether or not the pass acts on it: one hold, one action, and no hold left
// over to act when the prompt applies again. The game may even keep it through the restart, until
// the prompt is deleted: the prompt is read again at once, and if it still answers completed it is
// made afresh, before anything in the pass can wait, so that the next hold lands on the new one.
static bool HoldCompleted(Prompt& slot) {
  bool completed = PromptCompleted(slot);
  NotePromptReading(slot, completed, RanchPromptLabel);
  if (!completed) return false;
  PromptRestartModes(slot);
  bool kept = PromptCompleted(slot);
  NotePromptReading(slot, kept, RanchPromptLabel);
  if (kept) {
    for (const RanchPrompt& each : RanchPrompts)
      if (each.slot == &slot) RemakePrompt(slot, each.controlAction, each.label);
  }
  return true;
}

// Every prompt is read at the start of every pass, before anything in it can wait: the game may
// also report a completed hold only in the first frame after it, which a read after a purchase's
// pause would miss.
static CompletedHolds TakeCompletedHolds() {
  CompletedHolds h;
  h.run = HoldCompleted(RunPrompt);
  h.walk = HoldCompleted(WalkPrompt);
  h.stop = HoldCompleted(StopPrompt);
  h.buy = HoldCompleted(BuyPrompt);
  h.hire = HoldCompleted(HirePrompt);
  h.dismiss = HoldCompleted(DismissPrompt);
  h.sell = HoldCompleted(SellPrompt);
  // A hold completed as the story took the player away is spent: nothing is bought or sold in a
  // cutscene or a mission.
  bool any = h.run || h.walk || h.stop || h.buy || h.hire || h.dismiss || h.sell;
  if (any && !InFreeRoam()) h = CompletedHolds{};
  return h;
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

// The selection is a rider's number, held across the pauses of a purchase or a hire: a rider gone
// meanwhile may have given his number to the cowboy just hired, whom the player never chose. The
// selection stands while a cowboy of the roster as it was then still holds it (the roster only
// grows meanwhile, and a number given out again is cleared from it).
static bool SelectionStands(Ped selected, size_t rosterAtSelection) {
  if (selected == 0) return true;  // nobody chosen: the dismissal looks for the nearest itself
  for (size_t i = 0; i < rosterAtSelection && i < CowboyList.size(); ++i)
    if (CowboyList[i].Rider == selected) return true;
  return false;
}

static void DriveHerdOnPrompts(const CompletedHolds& holds) {
  static const PacePrompt paces[] = {
      {&RunPrompt, &CompletedHolds::run, 2.0f},
      {&WalkPrompt, &CompletedHolds::walk, 1.0f},
      {&StopPrompt, &CompletedHolds::stop, 0.0f},
  };
  for (const PacePrompt& pace : paces) ShowPrompt(*pace.prompt, HerdingActive);
  if (!HerdingActive) return;
  for (const PacePrompt& pace : paces)
    if (holds.*pace.hold) DriveHerd(pace.speed);
}

static const char* const NoMoneyForCow = "Not enough money to buy a Cow!";

// The balance is tested before the cow is brought out and again, by BuyCow, once it stands:
// the player may have spent money while its model loaded.
static void BuyOneCow() {
  PauseInPass(PromptPauseMs);
  if (CashBalance() < CowPriceCents) {
    ShowStatusMessage(NoMoneyForCow);
    return;
  }
  Vec3 q = EntityPosition(PlayerCharacter(), 0, 0);
  const Vec3& camp = NearestCamp(q, CampKind::Buy).position;
  Vec3 spawn = {camp.x + CowSpawnOffset, camp.y + CowSpawnOffset, camp.z};
  static const PaidSpawnText outcomes[] = {
      {PaidSpawn::Created, "You bought a Cow!"},
      {PaidSpawn::NotCreated, "The cow could not be brought out. No money was taken."},
      {PaidSpawn::NotPaid, NoMoneyForCow},
      {PaidSpawn::Paused, "The game was paused while the cow was brought out. No money was taken."},
  };
  ShowStatusMessage(TextOfOutcome(outcomes, BuyCow(spawn, CowPriceCents)));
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
  PayPlayer(amount);
  AdjustReputation(+1);
  if (n > SkillRaiseHeadCount) HerdingSkill = std::min(HerdingSkill + 1, MaxHerdingSkill);
  HandBackUnsoldCows();  // unsold cows stay in the world, no longer the player's herd
}

void UpdatePlayerActions(const Vec3& p) {
  CompletedHolds holds = TakeCompletedHolds();

  Ped selected = SelectCowboyToDismiss();
  size_t rosterAtSelection = CowboyList.size();
  ShowPrompt(DismissPrompt, selected != 0);

  DriveHerdOnPrompts(holds);

  bool atBuyCamp = NearCamp(p, CampKind::Buy, CampReachSq);
  ShowPrompt(BuyPrompt, atBuyCamp);
  if (holds.buy && atBuyCamp) BuyOneCow();
  ShowPrompt(HirePrompt, atBuyCamp && CowboyList.size() < MaxCowboys);
  if (holds.hire) {
    PauseInPass(PromptPauseMs);
    HireCowboy();
  }

  if (holds.dismiss && SelectionStands(selected, rosterAtSelection)) DismissCowboy(selected);

  ShowPrompt(SellPrompt, NearCamp(p, CampKind::Sale, SaleReachSq));
  if (holds.sell && !HerdList.empty()) SellHerd();
}
