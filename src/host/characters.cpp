// Creating, dressing and deleting characters, shared by every subsystem that spawns them.
#include "host/characters.h"

#include "host/natives.h"

void LoadModel(Hash model, int32_t flag) {
  RequestModel(model, flag);
  while (!ModelIsLoaded(model)) scriptWait(0);
}

static Ped CreateDressedCharacter(Hash model, float x, float y, float z, int32_t outfitPreset) {
  LoadModel(model, 1);
  Ped ped = CreateCharacter(model, x, y, z);
  Native9587(ped);
  SetOutfitPreset(ped, outfitPreset);
  NativeCC8C(ped);
  return ped;
}

Ped SpawnPed(Hash model, const Vec3* position, int32_t outfitPreset) {
  return CreateDressedCharacter(model, position->x, position->y, position->z, outfitPreset);
}

Ped SpawnPed(Hash model, float x, float y, float z, int32_t outfitPreset) {
  return CreateDressedCharacter(model, x, y, z, outfitPreset);
}

void RandomizeOutfit(Ped ped) {
  if (!EntityExists(ped)) return;
  RandomOutfit(ped);
  NativeCC8C(ped);
}

bool IsAlive(Entity e) { return EntityExists(e) && !EntityIsDead(e); }

void DeleteCharacter(Entity* handle) {
  if (!EntityExists(*handle)) return;
  DeleteEntity(handle);
  ReleaseEntity(handle);
}

void ReleaseCharacter(Entity* handle) {
  if (EntityExists(*handle)) ReleaseEntity(handle);
}
