// Cowboys leaving the roster: the upkeep's availability check, numbers the game gave away, handing
// every cowboy back at a new start, dismissal, and the switch that sends every cowboy away.
#include <cmath>
#include <cstdio>

#include "cowboys/cowboys.h"
#include "host/characters.h"
#include "host/natives.h"
#include "log/field_notes.h"
#include "log/log.h"
#include "state/state.h"
#include "ui/ui.h"

constexpr float NearestSearchStart = 999999.0f;

// Closes the gap; the record that moves into place i is the next one a walking pass examines.
static void RemoveCowboy(size_t i) { CowboyList.erase(CowboyList.begin() + static_cast<std::ptrdiff_t>(i)); }

void SendCowboyAway(size_t i) {
  Cowboy& cowboy = CowboyList[i];
  DeleteCharacter(&cowboy.Rider);
  DeleteCharacter(&cowboy.Horse);
  RemoveCowboy(i);
}

void SendEveryCowboyAway() {
  for (Cowboy& cowboy : CowboyList) {
    DeleteCharacter(&cowboy.Rider);
    DeleteCharacter(&cowboy.Horse);
  }
  CowboyList.clear();  // their blips go at the next upkeep, which rebuilds them from the roster
}

void CheckCowboyAvailability() {
  for (size_t i = 0; i < CowboyList.size();) {
    Cowboy& cowboy = CowboyList[i];
    if (IsAlive(cowboy.Rider)) {
      ForgetHandleIfGone(&cowboy.Horse);  // or a dismissal could delete whoever takes its number
      ++i;
      continue;
    }
    ShowStatusMessage("Cowboy " + cowboy.Name + " is no longer available");
    DeleteCharacter(&cowboy.Horse);
    ReleaseCharacter(&cowboy.Rider);  // the rider is left to the game, which removes the body in time
    RemoveCowboy(i);
  }

  for (Blip& blip : CowboyBlipList) RemoveBlipIfExists(&blip);
  CowboyBlipList.clear();
  for (const Cowboy& cowboy : CowboyList)
    if (EntityExists(cowboy.Rider)) AddCowboyBlip(cowboy.Rider);
}

void ForgetReissuedCowboyNumber(Ped number) {
  for (Cowboy& cowboy : CowboyList) {
    if (cowboy.Rider == number) cowboy.Rider = 0;
    if (cowboy.Horse == number) cowboy.Horse = 0;
  }
  if (HorseAwaitingRider == number) HorseAwaitingRider = 0;
}

void HandBackCowboys() {
  for (Cowboy& cowboy : CowboyList) {
    ReleaseCharacter(&cowboy.Rider);
    ReleaseCharacter(&cowboy.Horse);
  }
  CowboyList.clear();
  ReleaseCharacter(&HorseAwaitingRider);
  HorseAwaitingRider = 0;
  for (Blip& blip : CowboyBlipList) RemoveBlipIfExists(&blip);
  CowboyBlipList.clear();
  LastWageTime = 0;
}

static size_t NearestCowboyInReach() {
  Vec3 p = EntityPosition(PlayerCharacter(), 0, 0);
  float reach = PedIsMounted(PlayerCharacter()) ? DismissReachMounted : DismissReachOnFoot;
  float best = NearestSearchStart;
  size_t chosen = CowboyList.size();
  for (size_t i = 0; i < CowboyList.size(); ++i) {
    Ped rider = CowboyList[i].Rider;
    if (!EntityExists(rider)) continue;
    float d = std::sqrt(DistanceSquared(p, EntityPosition(rider, 0, 0)));
    if (d < best && d < reach) {
      chosen = i;
      best = d;
    }
  }
  return chosen;
}

void DismissCowboy(Ped target) {
  if (CowboyList.empty()) {
    ShowStatusMessage("No cowboys to dismiss!");
    return;
  }
  size_t chosen = CowboyList.size();
  if (target != 0) {
    for (size_t i = 0; i < CowboyList.size() && chosen == CowboyList.size(); ++i)
      if (CowboyList[i].Rider == target) chosen = i;
  } else {
    chosen = NearestCowboyInReach();
  }
  if (chosen == CowboyList.size()) {
    ShowStatusMessage("No cowboy to dismiss!");
    return;
  }

  Cowboy& cowboy = CowboyList[chosen];
  std::string message = "Dismissed cowboy " + cowboy.Name;
  SendCowboyAway(chosen);
  ShowStatusMessage(message);
}
