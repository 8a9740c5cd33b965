// RanchLoop: the set-up before the first pass and the pass the mode runs once per game frame.
#include "book/book.h"
#include "cowboys/cowboys.h"
#include "herd/herd.h"
#include "host/characters.h"
#include "host/natives.h"
#include "host/waits.h"
#include "log/field_notes.h"
#include "log/log.h"
#include "ranch/ranch.h"
#include "rustlers/rustlers.h"
#include "story/story.h"
#include "ui/ui.h"

static void SetUpCampsAndPrompts() {
  CampBlips.assign(Camps.size(), 0);
  for (std::size_t i = 0; i < Camps.size(); ++i) {
    const Camp& camp = Camps.rows[i];
    Hash style = HashOfName("BLIP_STYLE_CAMP");
    Hash sprite = HashOfName("blip_ambient_herd");
    CampBlips[i] = AddBlipAt(style, sprite, CampLabel(camp.kind), &camp.position);
  }
  for (const RanchPrompt& prompt : RanchPrompts) CreatePrompt(*prompt.slot, prompt.controlAction, prompt.label);
}

// An earlier start's camp blips come off the map and its prompts are deleted, those the game still
// holds: a save load may have cleared them already, and the game's scripts ask before every call
// on a prompt they kept. So the game holds seven of the mode's prompts however often saves load.
static void PutAwayCampsAndPrompts() {
  for (Blip& blip : CampBlips)
    if (blip != 0) RemoveBlipIfExists(&blip);
  int earlier = 0, stillValid = 0;
  for (const RanchPrompt& prompt : RanchPrompts) {
    if (*prompt.slot == 0) continue;
    ++earlier;
    stillValid += DeletePromptIfValid(prompt.slot);
  }
  if (earlier > 0) NoteEarlierPrompts(earlier, stillValid);
}

// Every character the mode creates: its number leaves every list that still kept it for one gone.
static void ForgetReissuedNumber(Ped ped) {
  ForgetReissuedCowNumber(ped);
  ForgetReissuedCowboyNumber(ped);
  ForgetReissuedRustlerNumber(ped);
}

// The overlay and the status line in a frame a pass waits through, each only where it may be seen.
static bool HeldGroupShown(HeldGroup group) {
  return group == HeldGroup::StatusLine ? StatusLineShown() : ScreenShown();
}

// Each frame of a wait inside a pass. The game runs whole frames meanwhile, in which it may save,
// so the book first holds the ranch as the pass has left it so far (written only when it changed,
// which in a wait is at its first frame); then the overlay and the status line, as they were.
static void KeepWaitedFrame() {
  KeepRanchBookBeforeAWait();
  KeepHeldTexts(HeldGroupShown);
}

void StartRanchAfresh() {
  HandBackHerd();
  HandBackCowboys();
  HandBackRustlers();
  PutAwayCampsAndPrompts();
  ResetRanchState();
  ForgetStoryAnswers();
  ForgetWhereThePlayerWas();
  StartFieldNotes();
  SetNewCharacterListener(ForgetReissuedNumber);
  SetWaitFrameKeeper(KeepWaitedFrame);
}

// Step 3: availability and wages, then rustlers done with, every 5 s of game time. Wages that fall
// due while the player is away from free roam wait for him, and are paid then in one pass.
static void Upkeep(int32_t now) {
  if (!PeriodPassed(now, LastUpkeepTime, UpkeepPeriodMs)) return;
  CheckCowboyAvailability();
  if (WagesDue(now) && InFreeRoam()) PayCowboyWages();
  ReleaseSpentRustlers();
  LastUpkeepTime = now;
}

// Step 6: only while herding with a herd; the caller tests both before the pruning. A raid asks
// the story itself whether it may ride in.
static void TendHerd(Ped player) {
  HandBackDeadCows();  // the pass's one look at each cow: nothing below waits before it is used

  int32_t now = GameTimer();
  if (PeriodPassed(now, LastHerdUpdateTime, HerdUpdatePeriodMs)) {
    UpdateHerd(player);
    UpdateCowboyHerding();
    LastHerdUpdateTime = now;
  }

  if (!HerdingActive || HerdList.empty()) return;
  now = GameTimer();
  if (PeriodPassed(now, LastRustlerRollTime, RaidRollPeriodMs)) {
    LastRustlerRollTime = now;  // the period is spent whether or not a raid starts
    if (DrawInRange(0, 100) < RaidChancePercent) RustlerRaid(player);
  }
}

void RanchLoop() {
  SetUpCampsAndPrompts();
  CowModel = HashOfName("A_C_COW");

  for (;;) {
    Ped player = PlayerCharacter();            // 1. the player, where he stands, the time
    Vec3 p = EntityPosition(player, 0, 0);
    int32_t now = GameTimer();
    NoteGameTime(now);                         //    (the log's clock for its unload line)
    FollowTheStory(p);                         //    the herd waits while the story has the player

    UpdateMarket();                            // 2. the day's price
    Upkeep(now);                               // 3. availability, wages, rustlers done with
    UpdatePlayerActions(p);                    // 4. prompts: drive, buy, hire, dismiss, sell
    HandleHudKey();                            // 5. U shows or hides the overlay
    if (HerdingActive && !HerdList.empty())    // 6. prune, drive, cowboys, raid roll
      TendHerd(player);
    else                                       //    herding off: cows gone from the world leave
      ForgetVanishedCows();
    if (HudVisible) {                          // 7. overlay and debug hotkeys
      DrawDebugHud();
      HandleHotkeys(p);
    } else {                                   //    hidden: their releases are dropped
      PassOverHotkeys();
    }
    DrawStatusMessage();                       // 8. the status line
    KeepRanchBook(now);                        // 9. the ranch book, when the ranch changed
    EndPass();                                 // 10. the game runs its frame
  }
}
