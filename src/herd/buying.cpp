// Buying a cow at a buy camp, and bringing back a cow paid for at an earlier start.
#include <algorithm>

#include "herd/herd.h"
#include "host/characters.h"
#include "host/natives.h"
#include "host/waits.h"
#include "log/field_notes.h"
#include "log/log.h"
#include "story/story.h"
#include "ui/ui.h"

constexpr int32_t StrayChancePercent = 20;

// A bought cow in the herd lists, with its map blip.
static void JoinHerd(Ped cow, bool strays) {
  HerdList.push_back(cow);
  if (strays) StrayList.push_back(cow);
  Blip blip = AddBlipForEntity(HashOfName("BLIP_STYLE_OBJECTIVE"), cow);
  SetBlipLabel(blip, "cow");
  CowBlipList.push_back({cow, blip});
}

static PaidSpawn SpawnPaidCow(const Vec3& spawnPoint, Hash model, int32_t priceCents) {
  Ped cow = SpawnPed(model, &spawnPoint, 0);
  if (!EntityExists(cow)) {
    Log("a cow could not be created at the buy camp; no money was taken");
    return PaidSpawn::NotCreated;
  }
  if (LoadingScreenInAWait) {
    Log("a cow purchase dropped: the game loaded a save while the cow was brought out; nothing taken");
    DeleteCharacter(&cow);
    return PaidSpawn::NotCreated;
  }
  // A save made in the menu must not hold the money without the cow, nor the book the cow without
  // the money: nothing is charged while the game may be saving.
  if (GamePaused()) {
    Log("a cow purchase dropped: the pause menu was up when the cow was brought out; nothing taken");
    DeleteCharacter(&cow);
    return PaidSpawn::Paused;
  }
  // No frame passes from here to the charge, so the balance tested is the one charged.
  if (!TakePayment(priceCents)) {
    Log("a cow purchase refused: the money ran short while the cow was brought out; the cow was sent away, "
        "nothing taken");
    DeleteCharacter(&cow);
    return PaidSpawn::NotPaid;
  }
  JoinHerd(cow, DrawInRange(0, 100) < StrayChancePercent);
  return PaidSpawn::Created;
}

PaidSpawn BuyCow(const Vec3& spawnPoint, int32_t priceCents) {
  const Hash cowModels[] = {HashOfName("A_C_COW")};
  Hash model = cowModels[DrawInRange(0, 0)];
  LoadModel(model, 0);
  PaidSpawn outcome = SpawnPaidCow(spawnPoint, model, priceCents);
  ReleaseModel(model);
  return outcome;
}

bool ReturnCow(Hash model, const Vec3& at, bool strays) {
  Ped cow = SpawnPed(model, &at, 0);
  if (!EntityExists(cow)) return false;
  JoinHerd(cow, strays);
  return true;
}
