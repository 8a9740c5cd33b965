// Rustler raids on the player and the herd.
#pragma once

#include <vector>

#include "host/types.h"

// One rustler of a raid and his horse, kept until he is out of the fight.
struct Rustler {
  Ped Rider;
  Ped Horse;
};

// Whole load: the rustlers still in a fight, in the order they rode in.
extern std::vector<Rustler> RustlerList;

// A rustler is out of the fight once he is dead or gone, or the player is this far from him.
// Raids ride in from 200 m at most, so every new rustler starts within it.
constexpr float RustlerReleaseDistance = 250.0f;  // metres

constexpr int RustlersPerRaid = 5;

// How a raid ends when the story takes the player away.
constexpr float RustlerUnseenDistance = 25.0f;  // metres: farther, on a dark screen, a rider is deleted
constexpr float RideOffDistance = 300.0f;       // metres: the others ride this far away from the player
constexpr float RideOffSpeed = 3.0f;
constexpr float RideOffArrival = 5.0f;          // metres

// Five mounted, armed rustlers ride in from a ring 180 to 200 m about the player; does nothing
// while raids are switched off, the herd is empty, or the story says no raid may start
// (RaidMayStart). A rider whose turn comes once a mission or an encounter has begun stays out.
void RustlerRaid(Ped player);

// A number the game has just given to a new character: the rustler's rider or horse that held it
// is gone, forgotten (zeroed; a rustler left without a rider is out of the fight at the next
// upkeep). Tabled with the other ways characters leave the lists in ranch/ranch.h.
void ForgetReissuedRustlerNumber(Ped number);

// A start of the script after an earlier one: every rustler and his horse handed back to the
// game, RustlerList emptied.
void HandBackRustlers();

// A mission, a dark screen or a move the game made took the player away: the raid ends as the
// game's own encounters do. A rider over RustlerUnseenDistance away while the screen is dark is
// deleted with his horse; every other rides off and is handed back with his horse. RustlerList
// is emptied.
void EndRaidForTheStory(bool screenDark);

// Hands every rustler out of the fight, and his horse, back to the game and drops them from
// RustlerList.
void ReleaseSpentRustlers();
