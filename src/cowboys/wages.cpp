// Wages: what falls due each wage period, and the desertions when the player cannot pay.
#include <cmath>
#include <cstdio>

#include "cowboys/cowboys.h"
#include "host/characters.h"
#include "host/natives.h"
#include "log/field_notes.h"
#include "log/log.h"
#include "state/state.h"
#include "ui/ui.h"

int32_t LastWageTime = 0;

constexpr int32_t DesertChancePercent = 30;    // per cowboy, in a pass the player cannot pay
constexpr int32_t DesertionReputationLoss = 2;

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
    SendCowboyAway(i);
    AdjustReputation(-DesertionReputationLoss);
    ShowStatusMessage(message);
    Log(note);
  }
}

bool WagesDue(int32_t now) { return PeriodPassed(now, LastWageTime, WagePeriodMs); }

// The wage periods that have fallen due since the last wage pass: one in free roam, more when the
// pass waited for the player to come back from the story. A clock that looks set back owes one.
static int32_t PeriodsDue(int32_t now) {
  int32_t elapsed = ElapsedMs(now, LastWageTime);
  if (elapsed <= WagePeriodMs) return 1;
  return (elapsed - 1) / WagePeriodMs;
}

void PayCowboyWages() {
  int32_t now = GameTimer();
  if (!WagesDue(now)) return;
  int32_t periods = PeriodsDue(now);
  LastWageTime = now;  // the periods are spent even when nothing is paid
  if (CowboyList.empty()) return;

  float total = 0.0f;
  for (const Cowboy& cowboy : CowboyList)
    if (IsAlive(cowboy.Rider)) total += cowboy.Wage;
  if (!(total > 0.0f)) return;

  int32_t amount = static_cast<int32_t>(total) * periods;
  if (CashBalance() >= amount) {
    TakeCash(amount);
    ShowStatusMessage("Paid " + Dollars(amount) + " in cowboy wages");
    return;
  }
  DesertOverUnpaidWages(amount);
}
