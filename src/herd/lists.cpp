// The herd's lists: its cows, strays and blips, the pass's look at them, letting cows go, and the
// herd's centre.
#include <algorithm>

#include "herd/herd.h"
#include "host/characters.h"
#include "host/natives.h"
#include "log/field_notes.h"
#include "log/log.h"
#include "ui/ui.h"

std::vector<Ped> HerdList;
std::vector<Ped> StrayList;
std::vector<CowBlip> CowBlipList;

Vec3 HerdCentroid() {
  Vec3 sum = {0.0f, 0.0f, 0.0f};
  int count = 0;
  for (Ped cow : HerdList) {
    Vec3 q = EntityPosition(cow, 1, 1);
    sum.x += q.x;
    sum.y += q.y;
    sum.z += q.z;
    ++count;
  }
  if (count == 0) return {0.0f, 0.0f, 0.0f};
  float r = 1.0f / static_cast<float>(count);
  return {sum.x * r, sum.y * r, sum.z * r};
}

// The blip of a cow leaving the herd goes with it.
static void RemoveCowBlip(Ped cow) {
  for (size_t i = 0; i < CowBlipList.size();) {
    if (CowBlipList[i].Cow != cow) {
      ++i;
      continue;
    }
    RemoveBlipIfExists(&CowBlipList[i].Marker);
    CowBlipList.erase(CowBlipList.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// The herd cows the pass's look found dead or gone. One pass; keeps its room, so a pass that finds
// none allocates nothing.
static std::vector<Ped> LeftTheHerd;

// Whether the look keeps the cow: asks the game once whether it exists and, if it does, once
// whether it is dead. A dead cow is handed back, a gone one forgotten; either loses its blip.
static bool StillInHerd(Ped cow) {
  bool exists = EntityExists(cow);
  if (exists && !EntityIsDead(cow)) return true;
  RemoveCowBlip(cow);
  LeftTheHerd.push_back(cow);
  if (exists) ReleaseSeenCharacter(&cow);  // a vanished cow has nothing left to hand back
  return false;
}

// A stray stays while it is a living herd cow. Strays follow their cows' order in HerdList (both
// are appended together, and removals keep the order), so the search goes on from the last one
// found and only falls back to the whole list. A stray left over from a sale, no longer a herd
// cow, is asked after as before.
static void PruneStrays() {
  size_t from = 0;
  auto gone = [&](Ped stray) {
    auto at = std::find(HerdList.begin() + static_cast<std::ptrdiff_t>(from), HerdList.end(), stray);
    if (at == HerdList.end()) at = std::find(HerdList.begin(), HerdList.end(), stray);
    if (at != HerdList.end()) {
      from = static_cast<size_t>(at - HerdList.begin());
      return false;
    }
    if (std::find(LeftTheHerd.begin(), LeftTheHerd.end(), stray) != LeftTheHerd.end()) return true;
    return !IsAlive(stray);
  };
  StrayList.erase(std::remove_if(StrayList.begin(), StrayList.end(), gone), StrayList.end());
}

// The pass's one look at each herd cow. A stray is a herd cow: it is handed back, if at all, as it
// leaves HerdList.
void HandBackDeadCows() {
  LeftTheHerd.clear();
  HerdList.erase(std::remove_if(HerdList.begin(), HerdList.end(), [](Ped cow) { return !StillInHerd(cow); }),
                 HerdList.end());
  PruneStrays();
}

void ForgetVanishedCows() {
  auto vanished = [](Ped cow) { return !EntityExists(cow); };
  auto vanishedFromHerd = [](Ped cow) {
    if (EntityExists(cow)) return false;
    RemoveCowBlip(cow);
    return true;
  };
  HerdList.erase(std::remove_if(HerdList.begin(), HerdList.end(), vanishedFromHerd), HerdList.end());
  StrayList.erase(std::remove_if(StrayList.begin(), StrayList.end(), vanished), StrayList.end());
}

void ForgetReissuedCowNumber(Ped number) {
  HerdList.erase(std::remove(HerdList.begin(), HerdList.end(), number), HerdList.end());
  StrayList.erase(std::remove(StrayList.begin(), StrayList.end(), number), StrayList.end());
  RemoveCowBlip(number);
}

void HandBackUnsoldCows() {
  for (Ped& cow : HerdList) ReleaseCharacter(&cow);
  HerdList.clear();
}

void HandBackHerd() {
  for (Ped& cow : HerdList) ReleaseCharacter(&cow);
  HerdList.clear();
  StrayList.clear();  // strays are herd cows, handed back above
  for (CowBlip& blip : CowBlipList) RemoveBlipIfExists(&blip.Marker);
  CowBlipList.clear();
}
