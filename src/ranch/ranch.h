// The frame, which calls every other folder: the loop and its steps, the start of the script, the
// market, the player's actions at the camps, the hotkeys and the overlay. The state the folders
// share is in state/state.h.
#pragma once

#include <string>

#include "host/types.h"
#include "state/state.h"

// The loop: set-up, then one pass per game frame. Never returns.
void RanchLoop();

// Each start of the script begins here, before the settings are read: whatever an earlier start
// left (the hook starts the script again when the game loads a save, the plug-in still loaded) is
// handed back to the game, its blips removed and its prompts deleted, and every global of the
// mode goes back to its value at load. On the first start there is nothing to hand back. From here
// on every character SpawnPed creates has its number forgotten by the lists below that still
// keep it for one gone (SetNewCharacterListener), and every frame a pass waits through shows the
// overlay and the status line as they were last drawn (SetWaitFrameKeeper).
void StartRanchAfresh();

// Letting characters go: every way a character leaves the mode's lists, what becomes of it, and
// which lists it touches. Kept: stays the mode's, in its lists. Forgotten: already gone from the
// world; its number leaves the lists (its blip removed) and nothing is asked of the game for it.
// Handed back: ReleaseCharacter; the game keeps it and clears it away in its own time. Deleted:
// DeleteCharacter. DebugSpawnList is touched by none: it counts the O key's cows for good.
//
// | routine (folder)                 | runs                          | the characters                        | lists touched                 |
// |----------------------------------|-------------------------------|---------------------------------------|-------------------------------|
// | HandBackDeadCows (herd)          | each pass, herding a herd     | dead: handed back; gone: forgotten;   | HerdList, StrayList,          |
// |                                  |                               | living: kept                          | CowBlipList                   |
// | ForgetVanishedCows (herd)        | each pass, otherwise          | gone: forgotten; dead, living: kept   | HerdList, StrayList,          |
// |                                  |                               |                                       | CowBlipList                   |
// | SellCows (herd)                  | a sale                        | sold (within 40 m): deleted           | HerdList, StrayList; every    |
// |                                  |                               |                                       | blip of CowBlipList removed   |
// | HandBackUnsoldCows (herd)        | after a sale that sold        | every cow left in HerdList: handed    | HerdList (an unsold stray     |
// |                                  |                               | back                                  | stays in StrayList)           |
// | ForgetReissuedNumber (ranch):    | SpawnPed created a character  | the one that held the number is gone: | the three below               |
// |   ForgetReissuedCowNumber (herd) |                               | forgotten                             | HerdList, StrayList,          |
// |                                  |                               |                                       | CowBlipList                   |
// |   ForgetReissuedCowboyNumber     |                               | forgotten (zeroed in the record)      | CowboyList, HorseAwaitingRider|
// |   ForgetReissuedRustlerNumber    |                               | forgotten (zeroed in the record)      | RustlerList                   |
// | ForgetHandleIfGone (host)        | upkeep, for a kept horse      | gone: forgotten (zeroed); else kept   | the one handle given          |
// | CheckCowboyAvailability (cowboys)| upkeep                        | dead or gone rider: handed back, his  | CowboyList, CowboyBlipList    |
// |                                  |                               | horse deleted                         | (rebuilt)                     |
// | DismissCowboy, desertion,        | the prompt, unpaid wages,     | rider and horse: deleted              | CowboyList                    |
// |   the C key (cowboys, ranch)     | C switching cowboys off       |                                       |                               |
// | ReleaseSpentRustlers (rustlers)  | upkeep                        | out of the fight: rider and horse     | RustlerList                   |
// |                                  |                               | handed back                           |                               |
// | EndRaidForTheStory (rustlers)    | the story takes the player    | far and the screen dark: deleted;     | RustlerList                   |
// |                                  |                               | others sent riding off, handed back   |                               |
// | HandBackHerd (herd)              | a start of the script         | every cow: handed back                | HerdList, StrayList,          |
// |                                  |                               |                                       | CowBlipList (blips removed)   |
// | HandBackCowboys (cowboys)        | a start of the script         | riders, horses and a horse awaiting   | CowboyList, HorseAwaitingRider|
// |                                  |                               | its rider: handed back                | CowboyBlipList                |
// | HandBackRustlers (rustlers)      | a start of the script         | riders and horses: handed back        | RustlerList                   |

// The day's market factor: one of MarketSteps values from MarketFactorMin, MarketFactorStep apart.
constexpr int MarketSteps = 41;
constexpr float MarketFactorMin = 0.8f;
constexpr float MarketFactorStep = 0.01f;
constexpr float MarketFactorMax = MarketFactorMin + static_cast<float>(MarketSteps - 1) * MarketFactorStep;

// The sale's market payment and what a sale does to the standing.
constexpr int32_t GoodReputation = 20;   // above: buyers pay 10% more
constexpr int32_t BadReputation = -10;   // below: buyers pay 10% less
constexpr int SkillRaiseHeadCount = 10;  // a sale of more head raises HerdingSkill
constexpr int32_t MaxHerdingSkill = 2;

// Cows the O key spawns at each press.
constexpr int DebugSpawnCount = 10;

// The story: before anything else in a pass, the herd and the hands are held where they stand
// when the story takes the player away (a mission, a dark screen or a cutscene: death, arrest,
// fast travel, sleep), a raid under way ends, and once he is back in free roam the status line
// says where they wait. p is where the pass found the player.
void FollowTheStory(const Vec3& p);
// Each start of the script: the player is not away from an earlier start's herd.
void ForgetWhereThePlayerWas();
// "Your herd waits 2.1 km to the south-west": where the herd (or the cowboys: `what`) waits, seen
// from the player.
std::string RanchWaitsText(const Vec3& player, const Vec3& ranch, const char* what);

// Market and status line.
void UpdateMarket();
void AnnounceMarket();
void DrawStatusMessage();

// Prompts and player actions at the camps; p is the player's position read at the start of the pass.
void UpdatePlayerActions(const Vec3& p);

// Hotkeys and the debug overlay.
void HandleHudKey();
void DrawDebugHud();
// The O, P, K, R and C keys; when one of them waited (O), the overlay is drawn again before the pass ends.
void HandleHotkeys(const Vec3& p);
// Step 7 with the overlay hidden: a hotkey released now never acts later, once it is shown again.
void PassOverHotkeys();
