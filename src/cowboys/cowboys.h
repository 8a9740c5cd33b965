// Cowboys: the roster and hiring, herding behaviour, wages, departures (availability, dismissal)
// and saddles.
#pragma once

#include <string>
#include <vector>

#include "host/types.h"
#include "state/state.h"

// One hired cowboy. A record owns its Name; the game owns Rider and Horse.
struct Cowboy {
  Ped Rider;           // model "A_M_M_RANCHER_01"
  Ped Horse;           // his mount
  int32_t Skill;       // 1 .. MaxCowboySkill
  float Wage;          // cents per wage period: (Skill + 1) x WageCentsPerSkillStep
  int32_t HiredAt;     // game time when his spawn completed, ms
  bool Working;        // at work near the player; shown as WORKING or IDLE
  Vec3 LastPosition;   // spawn point, then his position as last read by the herding pass
  std::string Name;
};

constexpr size_t MaxCowboys = 3;
constexpr int32_t MaxCowboySkill = 5;  // a hire draws a skill from 1 to this
constexpr int32_t CowboyHireCents = 2500;
constexpr int32_t WagePeriodMs = 300000;        // game time: wages fall due every 5 minutes of play
constexpr float WageCentsPerSkillStep = 5.0f;   // a wage is (Skill + 1) x this, in cents
constexpr float DismissReachOnFoot = 10.0f;   // metres
constexpr float DismissReachMounted = 50.0f;  // metres

// Whole load. CowboyList is in hiring order; a cowboy's index is his slot about the herd.
extern std::vector<Cowboy> CowboyList;
extern std::vector<Blip> CowboyBlipList;  // rebuilt by every availability pass
extern const char* const CowboyNames[15];
extern int32_t LastWageTime;              // game time of the last wage pass, ms
// The horse of a hire under way, from its creation until its rider stands beside it; 0 otherwise.
// The script may be started again while the rider's model loads, and the horse must not be left
// the mode's for good.
extern Ped HorseAwaitingRider;

void HireCowboy();
// Creates a rider and his horse at the point and, once both stand, charges the hire fee, then
// equips, mounts and marks him and fills `cowboy`. The record is not added to CowboyList. Unless
// the outcome is Created, nothing is left behind and nothing is charged. A cowboy `returning`
// (paid for at an earlier start; null for a new hire) keeps his skill, wage, work and name, and
// nothing is charged for him.
PaidSpawn SpawnCowboy(const Vec3& spawnPoint, const Cowboy* returning, Cowboy& cowboy);
// A cowboy hired at an earlier start, brought back at his LastPosition with his name, skill,
// wage and work, on a saddled horse, with his blip, into CowboyList, nothing charged. False when
// the roster is full or the game did not create him and his horse.
bool ReturnCowboy(const Cowboy& recorded);

// Adds a companion blip that follows the rider to CowboyBlipList.
void AddCowboyBlip(Ped rider);

void ApplyRandomSaddle(Ped horse);
// The cowboys' behaviour: with a herd, called only right after the pass's look at it (herd/herd.h),
// with no wait between.
void UpdateCowboyHerding();
void CheckCowboyAvailability();
// Whether a wage period has passed since the last wage pass.
bool WagesDue(int32_t now);
// A wage pass: every period due since the last one, paid at once for the cowboys alive now, or,
// when the player cannot pay, each cowboy may desert.
void PayCowboyWages();
// A number the game has just given to a new character: his rider or horse that held it is gone,
// forgotten (zeroed in the record; the upkeep deals with a cowboy left without a rider). Tabled
// with the other ways characters leave the lists in ranch/ranch.h.
void ForgetReissuedCowboyNumber(Ped number);
// target: the rider of the cowboy to dismiss, or 0 for the nearest one within reach.
void DismissCowboy(Ped target);
// The cowboy at that place in CowboyList deleted, rider and horse, and taken off the roster.
void SendCowboyAway(size_t i);
// Every cowboy deleted, rider and horse, and the roster emptied (the cowboys switched off); the
// blips go at the next upkeep.
void SendEveryCowboyAway();
// A start of the script after an earlier one: every cowboy's rider and horse (and the horse of a
// hire under way) handed back to the game, the cowboy blips removed, the roster emptied.
void HandBackCowboys();
