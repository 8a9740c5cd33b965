// The herd: its lists, buying a cow, driving the herd in formation, selling at the sale camps.
#pragma once

#include <vector>

#include "host/types.h"
#include "state/state.h"

// Whole load. Handles only: the game owns the cows, which may die or vanish while listed.
extern std::vector<Ped> HerdList;     // every cow of the herd; a cow's index is its formation slot
extern std::vector<Ped> StrayList;    // herd cows that tend to wander; pruned with HerdList, left by a sold cow
// A bought cow's map blip and the cow it follows.
struct CowBlip {
  Ped Cow;
  Blip Marker;
};
// One per bought cow still in the herd: a cow's blip goes as the cow leaves the herd lists, the
// rest at a sale. Kept longer, a blip's number could come to name another blip, the game's own.
extern std::vector<CowBlip> CowBlipList;

constexpr int32_t CowPriceCents = 2000;      // a cow bought at a buy camp
constexpr int32_t CowSalePriceCents = 2500;  // paid per head at a sale

// Creates one cow at the point and, once it stands, charges the price and records it in the herd.
// A cow the player can no longer pay for is deleted. Yields frame by frame while the model loads.
PaidSpawn BuyCow(const Vec3& spawnPoint, int32_t priceCents);

// A cow the player paid for at an earlier start, brought back at the point, the model loaded:
// into the herd (and the strays) with its blip, nothing charged. False when the game did not
// create it.
bool ReturnCow(Hash model, const Vec3& at, bool strays);

// The pass's look at the herd (HandBackDeadCows) asks the game once whether each cow exists and
// once whether it is dead, and leaves only living cows in HerdList. The game changes nothing
// while the script runs, so until the script next yields every cow listed lives: what runs right
// after the look (the herd and cowboy behaviour of TendHerd) asks no more.

// Mean position of the herd's cows, (0, 0, 0) when there is none. Called only right after the
// pass's look, with no wait between: every cow listed lives.
Vec3 HerdCentroid();

// Letting cows go; what each does to the cows and which lists it touches is tabled in
// ranch/ranch.h ("Letting characters go").
// Each pass while herding a herd, the pass's look: the dead handed back, the gone forgotten, the
// living kept.
void HandBackDeadCows();
// Each pass otherwise: the gone forgotten; the dead and the living kept.
void ForgetVanishedCows();
// A number the game has just given to a new character: whatever cow held it is gone, forgotten.
void ForgetReissuedCowNumber(Ped number);
// After a sale: every cow still in HerdList handed back (unsold cows stay in the world).
void HandBackUnsoldCows();
// A start of the script after an earlier one: every cow handed back, every cow blip removed.
void HandBackHerd();

// Stores the pace and halts every living cow where it stands, its task carrying the new pace.
void DriveHerd(float speed);

// One step of herd behaviour: the formation ahead of the herd, away from the driver. Called only
// right after the pass's look, with no wait between.
void UpdateHerd(Ped driver);

// Sells every herd cow within 40 m of a sale camp; when one sold, removes all cow blips.
// Returns the head count sold.
int SellCows();
