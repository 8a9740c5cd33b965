// Keeping the roster in order: availability, wages and desertion, dismissal.
#include <cmath>
#include <cstdio>

#include "cowboys/cowboys.h"
#include "host/characters.h"
#include "host/natives.h"
#include "log/field_notes.h"
#include "log/log.h"
#include "ranch/state.h"
#include "ui/ui.h"

int32_t LastWageTime = 0;

constexpr int32_t WagePeriodMs = 300000;       // wages fall due every 5 minutes of game time
constexpr int32_t DesertChancePercent = 30;    // per cowboy, in a pass the player cannot pay
constexpr int32_t DesertionReputationLoss = 2;
constexpr float NearestSearchStart = 999999.0f;

// Closes the gap; the record that moves into place i is the next one a walking pass examines.
static void RemoveCowboy(size_t i) { CowboyList.erase(CowboyList.begin() + static_cast<std::ptrdiff_t>(i)); }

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

// Each cowboy may walk off when the wages cannot be paid; every desertion costs reputation.
static void DesertOverUnpaidWages(int32_t dueCents) {
  for (size_t i = 0; i < CowboyList.size();) {
    if (DrawInRange(0, 100) >= DesertChancePercent) {
      ++i;
      continue;
    }
    Cowboy& cowboy = CowboyList[i];
    std::string message = "Cowboy " + cowboy.Name + " left due to unpaid wages! Your reputation has suffered";
    std::string note = "cowboy " + cowboy.Name + " deserted: wages of " + Dollars(dueCents) + " due, not paid";
    DeleteCharacter(&cowboy.Rider);
    DeleteCharacter(&cowboy.Horse);
    RemoveCowboy(i);
    AdjustReputation(-DesertionReputationLoss);
    ShowStatusMessage(message);
    Log(note);
  }
}

void PayCowboyWages() {
  int32_t now = GameTimer();
  if (!PeriodPassed(now, LastWageTime, WagePeriodMs)) return;
  LastWageTime = now;  // the period is spent even when nothing is paid
  if (CowboyList.empty()) return;

  float total = 0.0f;
  for (const Cowboy& cowboy : CowboyList)
    if (IsAlive(cowboy.Rider)) total += cowboy.Wage;
  if (!(total > 0.0f)) return;

  int32_t amount = static_cast<int32_t>(total);
  if (CashBalance() >= amount) {
    TakeCash(amount);
    ShowStatusMessage("Paid " + Dollars(amount) + " in cowboy wages");
    return;
  }
  DesertOverUnpaidWages(amount);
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
  DeleteCharacter(&cowboy.Rider);
  DeleteCharacter(&cowboy.Horse);
  RemoveCowboy(chosen);
  ShowStatusMessage(message);
}
