// Characters: creating them, dressing them, testing and deleting them.
#pragma once

#include <string>

#include "host/types.h"

// Requests the model, waits for it frame by frame (no time limit), creates the character at the
// point with heading 0 and applies the given outfit preset. The model is not released: callers
// release their models themselves. 0 when the game created nobody (its pool full), and then nothing
// more is asked of the game for it: no native may be called on character 0, callers' included.
Ped SpawnPed(Hash model, const Vec3* position, int32_t outfitPreset = 0);
Ped SpawnPed(Hash model, float x, float y, float z, int32_t outfitPreset = 1);

// Requests a model with the given flag and yields one frame at a time until it is loaded.
void LoadModel(Hash model, int32_t flag);
// Yields one frame at a time until the model is loaded, without a time limit; a wait that passes
// SlowModelWaitMs of game time is logged, once.
void WaitForModel(Hash model);
constexpr int32_t SlowModelWaitMs = 10000;

void RandomizeOutfit(Ped ped);

// The handle denotes a character that exists and is not dead.
bool IsAlive(Entity e);

// Deletes the character and gives it up, both on the same stored handle (zeroed by the game),
// only if it still exists.
void DeleteCharacter(Entity* handle);

// Hands a character the mode no longer uses back to the game, which keeps it in the world and
// removes it by its own rules; only if it still exists. The game zeroes the handle. Every character
// the mode drops from a list without deleting it goes through here: the game never cleans up one
// the mode still owns, and they all share the game's small character pool.
void ReleaseCharacter(Entity* handle);
// The same for a character the caller has just seen exist, with no wait since: the game is not
// asked again.
void ReleaseSeenCharacter(Entity* handle);

// Who hears of every character SpawnPed creates, with its number, before it is dressed: the game
// gives out only numbers no character holds, so whatever a list still keeps under that number
// names one gone, most often one that vanished while the script waited for a model. The mode
// registers at each start of the script; with none registered nobody is told. Whole load.
typedef void (*NewCharacterListener)(Ped ped);
// Where this file's own notes (a model slow to load) go: Drover.log, which host/ cannot include,
// so the entry point registers it before the first pass; with none registered nothing is said.
typedef void (*HostNoteSink)(const std::string& text);
void SetHostNoteSink(HostNoteSink sink);

void SetNewCharacterListener(NewCharacterListener listener);

// Keeps a handle while its character exists and zeroes it once the character is gone from the
// world. The game gives a gone character's number to another one in time; a handle kept past that
// would delete or hand back the wrong one.
void ForgetHandleIfGone(Entity* handle);
