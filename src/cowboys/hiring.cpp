// The cowboy roster and hiring: a rider on a saddled horse near the player, and a cowboy of an
// earlier start brought back.
#include <cmath>

#include "cowboys/cowboys.h"
#include "host/characters.h"
#include "host/game_time.h"
#include "host/natives.h"
#include "host/waits.h"
#include "log/field_notes.h"
#include "log/log.h"
#include "state/state.h"
#include "story/story.h"

std::vector<Cowboy> CowboyList;
std::vector<Blip> CowboyBlipList;
Ped HorseAwaitingRider = 0;

const char* const CowboyNames[15] = {"Jake", "Buck", "Tex",   "Cole",  "Wade",  "Clay",  "Luke", "Hank",
                                     "Rusty", "Dutch", "Jim", "Jesse", "Colt", "Clint", "Shane"};

static const char* const HorseModels[] = {
    "A_C_HORSE_KENTUCKYSADDLE_BLACK",
    "A_C_HORSE_KENTUCKYSADDLE_CHESTNUTPINTO",
    "A_C_HORSE_KENTUCKYSADDLE_GREY",
    "A_C_HORSE_KENTUCKYSADDLE_SILVERBAY",
};

constexpr const char* RiderModel = "A_M_M_RANCHER_01";
constexpr float SpawnAngleStep = 0.00019175345f;     // 2 pi / 32767, radians per rand() unit
constexpr float SpawnDistanceStep = 0.00015259255f;  // 5 / 32767, metres per rand() unit
constexpr float SpawnDistanceMin = 10.0f;            // metres from the player
constexpr int32_t RevolverSkill = 3;                 // this skill and above also carry a revolver

static void GiveCowboyWeapon(Ped rider, const char* weapon, int32_t ammo) {
  Hash weaponHash = HashOfName(weapon);
  Hash reason = HashOfName("ADD_REASON_DEFAULT");
  GiveWeapon(rider, weaponHash, ammo, 0, 1, reason);
}

void AddCowboyBlip(Ped rider) {
  Blip blip = AddBlipForEntity(HashOfName("BLIP_STYLE_PLAYER"), rider);
  NoteCowboyBlip(blip);
  SetBlipSprite(blip, HashOfName("blip_ambient_companion"));
  CowboyBlipList.push_back(blip);
}

// A hire needs a living horse and a living rider, two characters: the horse was created before
// the rider's model loaded, and a horse gone meanwhile may have given its number to the rider.
// Called right after the rider's creation, once the models' waits are over, so no frame passes
// between the test of the balance and the charge. A cowboy paid for before is charged nothing.
static PaidSpawn PayForRiderAndHorse(Cowboy& cowboy, bool paidBefore) {
  bool horseMissing = !IsAlive(cowboy.Horse) || cowboy.Horse == cowboy.Rider;
  if (horseMissing || !IsAlive(cowboy.Rider)) {
    Log(std::string("a cowboy could not be created for hire (no ") + (horseMissing ? "horse" : "rider") +
        "); no money was taken");
    return PaidSpawn::NotCreated;
  }
  if (!paidBefore && LoadingScreenInAWait) {
    Log("a hire dropped: the game loaded a save while the cowboy was brought out; nothing taken");
    return PaidSpawn::NotCreated;
  }
  if (!paidBefore && GamePaused()) {
    Log("a hire dropped: the pause menu was up when the cowboy was brought out; nothing taken");
    return PaidSpawn::Paused;
  }
  if (paidBefore || TakePayment(CowboyHireCents)) return PaidSpawn::Created;
  Log("a hire refused: the money ran short while the cowboy was brought out; rider and horse were sent away, "
      "nothing taken");
  return PaidSpawn::NotPaid;
}

PaidSpawn SpawnCowboy(const Vec3& s, const Cowboy* returning, Cowboy& cowboy) {
  Hash horseModels[4];
  for (int i = 0; i < 4; ++i) horseModels[i] = HashOfName(HorseModels[i]);
  Hash horseModel = horseModels[DrawInRange(0, 3)];
  LoadModel(horseModel, 0);

  cowboy = Cowboy{};
  cowboy.Horse = SpawnPed(horseModel, &s, 0);
  HorseAwaitingRider = cowboy.Horse;
  if (cowboy.Horse != 0) ApplyRandomSaddle(cowboy.Horse);  // no horse: the hire fails below, unsaddled

  Hash riderModel = HashOfName(RiderModel);
  LoadModel(riderModel, 0);
  Vec3 riderPoint = {s.x + 1.0f, s.y, s.z};
  cowboy.Rider = SpawnPed(riderModel, &riderPoint, 0);
  HorseAwaitingRider = 0;
  PaidSpawn outcome = PayForRiderAndHorse(cowboy, returning != nullptr);
  if (outcome != PaidSpawn::Created) {
    // No cowboy: take back whichever of the two exists and leave nothing behind. A horse whose
    // number the rider took is gone already.
    if (cowboy.Horse == cowboy.Rider) cowboy.Horse = 0;
    DeleteCharacter(&cowboy.Rider);
    DeleteCharacter(&cowboy.Horse);
    ReleaseModel(horseModel);
    ReleaseModel(riderModel);
    cowboy = Cowboy{};
    return outcome;
  }
  RandomizeOutfit(cowboy.Rider);
  PutOnMount(cowboy.Rider, cowboy.Horse);

  if (returning != nullptr) {
    cowboy.Skill = returning->Skill;
    cowboy.Wage = returning->Wage;
    cowboy.Working = returning->Working;
    cowboy.Name = returning->Name;
  } else {
    cowboy.Skill = DrawInRange(1, MaxCowboySkill);
    cowboy.Wage = (static_cast<float>(cowboy.Skill) + 1.0f) * WageCentsPerSkillStep;
    cowboy.Working = false;
  }
  cowboy.HiredAt = GameTimer();
  cowboy.LastPosition = s;
  if (returning == nullptr) cowboy.Name = CowboyNames[DrawInRange(0, 14)];

  GiveCowboyWeapon(cowboy.Rider, "WEAPON_LASSO", 1);
  if (cowboy.Skill >= RevolverSkill) GiveCowboyWeapon(cowboy.Rider, "WEAPON_REVOLVER_CATTLEMAN", 30);
  SetPedFlag(cowboy.Rider, false);
  Native70A2(cowboy.Rider);
  SetCombatAttribute(cowboy.Rider, 46, true);
  AddCowboyBlip(cowboy.Rider);

  ReleaseModel(horseModel);
  ReleaseModel(riderModel);
  return PaidSpawn::Created;
}

static const char* const NoMoneyForCowboy = "Not enough money to hire a cowboy!";

// The balance is tested before the spawn and again, by SpawnCowboy, once rider and horse stand:
// the player may have spent money while their models loaded.
bool ReturnCowboy(const Cowboy& recorded) {
  if (CowboyList.size() >= MaxCowboys) return false;
  Cowboy cowboy;
  if (SpawnCowboy(recorded.LastPosition, &recorded, cowboy) != PaidSpawn::Created) return false;
  CowboyList.push_back(cowboy);
  return true;
}

void HireCowboy() {
  if (CowboyList.size() >= MaxCowboys) {
    ShowStatusMessage("You already have the maximum number of cowboys hired!");
    return;
  }
  if (CashBalance() < CowboyHireCents) {
    ShowStatusMessage(NoMoneyForCowboy);
    return;
  }

  Vec3 p = EntityPosition(PlayerCharacter(), 0, 0);
  float angle = static_cast<float>(RuntimeRand()) * SpawnAngleStep;
  float distance = SpawnDistanceMin + static_cast<float>(RuntimeRand()) * SpawnDistanceStep;
  Vec3 s = {p.x + CosF(angle) * distance, p.y + SinF(angle) * distance, p.z};

  Cowboy cowboy;
  // A hire that went through names its cowboy, below.
  static const PaidSpawnText refusals[] = {
      {PaidSpawn::NotCreated, "No cowboy turned up for hire. No money was taken."},
      {PaidSpawn::NotPaid, NoMoneyForCowboy},
      {PaidSpawn::Paused, "The game was paused while the cowboy rode up. No money was taken."},
  };
  PaidSpawn outcome = SpawnCowboy(s, nullptr, cowboy);
  if (outcome != PaidSpawn::Created) {
    ShowStatusMessage(TextOfOutcome(refusals, outcome));
    return;
  }
  // A crew that was empty owes nothing for the periods before its first hand, which went by unspent
  // while the player was away from free roam: the clock keeps its phase, one period at most due.
  if (CowboyList.empty()) {
    int32_t now = GameTimer();
    int32_t elapsed = ElapsedMs(now, LastWageTime);
    if (elapsed > WagePeriodMs) LastWageTime = TimeBefore(now, elapsed % WagePeriodMs);
  }
  CowboyList.push_back(cowboy);
  ShowStatusMessage("Hired cowboy " + cowboy.Name + " (Skill: " + std::to_string(cowboy.Skill) + "/5)");
  AdjustReputation(+1);
}
