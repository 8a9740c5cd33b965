// Creating, dressing and deleting characters, shared by every subsystem that spawns them.
#include "host/characters.h"

#include <cstdio>

#include "host/game_time.h"
#include "host/natives.h"
#include "host/waits.h"

// Whole load: where this file's notes go, set by the entry point.
static HostNoteSink HostNotes = nullptr;

void SetHostNoteSink(HostNoteSink sink) { HostNotes = sink; }

void WaitForModel(Hash model) {
  bool timing = false, said = false;
  int32_t started = 0;
  while (!ModelIsLoaded(model)) {
    if (!said) {
      int32_t now = GameTimer();
      if (!timing) {
        started = now;
        timing = true;
      } else if (ElapsedMs(now, started) >= SlowModelWaitMs) {
        char text[96];
        std::snprintf(text, sizeof text, "model 0x%08X still not loaded after %d s; still waiting",
                      static_cast<unsigned>(model), static_cast<int>(SlowModelWaitMs / 1000));
        if (HostNotes != nullptr) HostNotes(text);
        said = true;
      }
    }
    WaitFrameInPass();
  }
}

void LoadModel(Hash model, int32_t flag) {
  RequestModel(model, flag);
  WaitForModel(model);
}

// Whole load: set by the mode at each start of the script.
static NewCharacterListener NewCharacterHeard = nullptr;

void SetNewCharacterListener(NewCharacterListener listener) { NewCharacterHeard = listener; }

static Ped CreateDressedCharacter(Hash model, float x, float y, float z, int32_t outfitPreset) {
  LoadModel(model, 1);
  Ped ped = CreateCharacter(model, x, y, z);
  if (ped == 0) return 0;  // not created (the pool is full): character 0 is nobody's to dress
  if (NewCharacterHeard != nullptr) NewCharacterHeard(ped);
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
  if (EntityExists(*handle)) ReleaseSeenCharacter(handle);
}

void ReleaseSeenCharacter(Entity* handle) { ReleaseEntity(handle); }

void ForgetHandleIfGone(Entity* handle) {
  if (*handle != 0 && !EntityExists(*handle)) *handle = 0;
}
