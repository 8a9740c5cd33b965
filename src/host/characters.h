// Characters: creating them, dressing them, testing and deleting them.
#pragma once

#include "host/types.h"

// Requests the model, waits for it frame by frame (no time limit), creates the character at the
// point with heading 0 and applies the given outfit preset. The handle is not tested and the model
// is not released: callers test with EntityExists and release their models themselves.
Ped SpawnPed(Hash model, const Vec3* position, int32_t outfitPreset = 0);
Ped SpawnPed(Hash model, float x, float y, float z, int32_t outfitPreset = 1);

// Requests a model with the given flag and yields one frame at a time until it is loaded.
void LoadModel(Hash model, int32_t flag);

void RandomizeOutfit(Ped ped);

// The handle denotes a character that exists and is not dead.
bool IsAlive(Entity e);

// Deletes the character and gives it up, both on the same stored handle (zeroed by the game),
// only if it still exists.
void DeleteCharacter(Entity* handle);
