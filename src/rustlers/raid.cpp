// A rustler raid: five riders spawned about the player, armed and sent at him or his herd; the
// cowboys are readied to fight.
#include <algorithm>
#include <cmath>

#include "cowboys/cowboys.h"
#include "herd/herd.h"
#include "host/characters.h"
#include "host/ground.h"
#include "host/natives.h"
#include "host/waits.h"
#include "log/field_notes.h"
#include "log/log.h"
#include "state/state.h"
#include "rustlers/rustlers.h"
#include "story/story.h"

std::vector<Rustler> RustlerList;

constexpr int32_t RaidDistanceMinMm = 180000, RaidDistanceMaxMm = 200000;
constexpr float BearingStep = 22.61945f;  // radians; 216 degrees modulo a turn: a pentagon
constexpr int32_t RustlerAmmo = 50;
constexpr int32_t PlayerTargetChancePercent = 50;

// The ground under (x, y). So far from the player the game has often not loaded it: the search
// waits for it while the raid's patience lasts; then the player's height stands in (the game
// writes 0.0 where it cannot find the ground).
// The point searched for, whole load for the same reason as the search's own list (host/ground.cpp).
static std::vector<Vec3> SearchedPoint(1);

static float GroundUnder(float x, float y, float playerZ, GroundSearch& search) {
  SearchedPoint.assign(1, Vec3{x, y, playerZ});
  PutOnGround(SearchedPoint, search);
  return SearchedPoint[0].z;
}

// One rustler on his horse at (x, y, z); true when both stand in the world. A rider or horse that
// was not created gets nothing more: whichever of the two exists stays in the world, handed back
// to the game at once.
static bool SpawnRustler(Hash riderModel, Hash horseModel, float x, float y, float z) {
  Ped horse = SpawnPed(horseModel, x, y, z, 1);
  Ped rider = SpawnPed(riderModel, x, y, z, 1);
  bool horseMissing = !EntityExists(horse);
  if (horseMissing || !EntityExists(rider)) {
    Log(std::string("a rustler could not be created (no ") + (horseMissing ? "horse" : "rider") +
        "); the raid goes on without him");
    ReleaseCharacter(&horse);
    ReleaseCharacter(&rider);
    return false;
  }

  NativeF25D(rider);
  const char* weapon = DrawInRange(0, 1) == 0 ? "WEAPON_REVOLVER_CATTLEMAN" : "WEAPON_REPEATER_CARBINE";
  Hash weaponHash = HashOfName(weapon);
  Hash reason = HashOfName("ADD_REASON_DEFAULT");
  GiveWeapon(rider, weaponHash, RustlerAmmo, 1, 0, reason);
  RandomizeOutfit(rider);
  RandomizeOutfit(horse);
  ApplyShopItem(horse, HashOfName("HORSE_EQUIPMENT_CHARRO_01_IMPROVED_NEW_SADDLE_000"));
  PutOnMount(rider, horse);

  // Read now: the raid has waited for ground and models since it began, and the herd may be gone.
  Entity target = PlayerCharacter();
  if (DrawInRange(0, 100) >= PlayerTargetChancePercent && !HerdList.empty())
    target = HerdList[static_cast<size_t>(DrawInRange(0, static_cast<int32_t>(HerdList.size()) - 1))];
  AttackTarget(rider, target);
  RustlerList.push_back({rider, horse});
  return true;
}

static void ReadyCowboysToFight() {
  for (const Cowboy& cowboy : CowboyList) {
    if (!IsAlive(cowboy.Rider)) continue;
    SetCombatAttribute(cowboy.Rider, 5, true);
    SetCombatAttribute(cowboy.Rider, 46, true);
    SetCombatAttribute(cowboy.Rider, 17, false);
    SetRelationshipGroup(cowboy.Rider, HashOfName("PLAYER"));
  }
}

void RustlerRaid(Ped player) {
  if (HerdList.empty() || !RustlersEnabled || !RaidMayStart()) return;
  Vec3 p = EntityPosition(player, 0, 0);

  int arrived = 0;
  GroundSearch ground;
  for (int i = 0; i < RustlersPerRaid; ++i) {
    float distance = static_cast<float>(DrawInRange(RaidDistanceMinMm, RaidDistanceMaxMm)) * 0.001f;
    float bearing = static_cast<float>(i) * BearingStep;
    float x = p.x + CosF(bearing) * distance;
    float y = p.y + SinF(bearing) * distance;
    float z = GroundUnder(x, y, p.z, ground);

    Hash riderModel = HashOfName("A_M_M_RANCHER_01");
    Hash horseModel = HashOfName("A_C_HORSE_KENTUCKYSADDLE_BLACK");
    RequestModel(riderModel, 0);
    RequestModel(horseModel, 0);
    WaitForModel(riderModel);
    WaitForModel(horseModel);

    // The raid has waited for ground and models: a mission or an encounter may have begun since.
    if (RaidMayGoOn()) arrived += SpawnRustler(riderModel, horseModel, x, y, z);
    ReleaseModel(riderModel);
    ReleaseModel(horseModel);
  }

  NoteRaidGround(RustlersPerRaid, ground.queries, ground.fellBack);
  ShowStatusMessage("Rustlers Spotted! They are coming for you and your herd!");
  ReadyCowboysToFight();
  Log("rustler raid: " + std::to_string(arrived) + " of " + std::to_string(RustlersPerRaid) +
      " rustlers ride at the player and a herd of " + std::to_string(HerdList.size()));
}

// Only a rustler the player is known to be near stays in the fight: a distance that is no number
// (a position the game reports as such) lets him go too, or he would be kept for good.
static bool OutOfTheFight(const Rustler& rustler, const Vec3& p) {
  if (!IsAlive(rustler.Rider)) return true;
  return !(DistanceSquared(EntityPosition(rustler.Rider, 0, 0), p) <= RustlerReleaseDistance * RustlerReleaseDistance);
}

void ForgetReissuedRustlerNumber(Ped number) {
  for (Rustler& rustler : RustlerList) {
    if (rustler.Rider == number) rustler.Rider = 0;
    if (rustler.Horse == number) rustler.Horse = 0;
  }
}

void HandBackRustlers() {
  for (Rustler& rustler : RustlerList) {
    ReleaseCharacter(&rustler.Rider);
    ReleaseCharacter(&rustler.Horse);
  }
  RustlerList.clear();
}

void ReleaseSpentRustlers() {
  if (RustlerList.empty()) return;
  Vec3 p = EntityPosition(PlayerCharacter(), 0, 0);
  for (size_t i = 0; i < RustlerList.size();) {
    Rustler& rustler = RustlerList[i];
    if (!OutOfTheFight(rustler, p)) {
      ForgetHandleIfGone(&rustler.Horse);  // or letting him go could hand back whoever takes its number
      ++i;
      continue;
    }
    ReleaseCharacter(&rustler.Rider);
    ReleaseCharacter(&rustler.Horse);
    RustlerList.erase(RustlerList.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// A rider far from the player and out of sight goes at once; any other rides off, away from the
// player, and is handed back, as the game's own encounters end when told to stop.
void EndRaidForTheStory(bool screenDark) {
  if (RustlerList.empty()) return;
  Vec3 p = EntityPosition(PlayerCharacter(), 0, 0);
  for (Rustler& rustler : RustlerList) {
    if (IsAlive(rustler.Rider)) {
      Vec3 q = EntityPosition(rustler.Rider, 0, 0);
      float dx = q.x - p.x, dy = q.y - p.y;
      float d = std::sqrt(dx * dx + dy * dy);
      if (screenDark && d > RustlerUnseenDistance) {
        DeleteCharacter(&rustler.Rider);
        DeleteCharacter(&rustler.Horse);
        continue;
      }
      float away = d > 1.0f ? RideOffDistance / d : 0.0f;
      Vec3 to = {q.x + dx * away, q.y + dy * away + (d > 1.0f ? 0.0f : RideOffDistance), q.z};
      ClearTasks(rustler.Rider);
      WalkToCoord(rustler.Rider, to.x, to.y, to.z, RideOffSpeed, RideOffArrival);
    }
    ReleaseCharacter(&rustler.Rider);
    ReleaseCharacter(&rustler.Horse);
  }
  RustlerList.clear();
  Log("the story took the player away: the raid under way ended");
}
