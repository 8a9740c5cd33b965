// Waiting inside a pass: a purchase's pause, a model load, the ground under a raid. The game
// draws a frame for every frame the script waits through, and shows only what the script drew
// for it, so each frame of such a wait first runs the keeper the mode registers (the mode draws
// its screen again, as it was). Nothing else runs while the pass waits.
#pragma once

#include "host/platform.h"

// What runs before the script yields a frame inside a pass. The mode registers it at each start
// of the script, which also clears LoadingScreenInAWait; with none registered nothing runs. Whole
// load.
typedef void (*WaitFrameKeeper)();
void SetWaitFrameKeeper(WaitFrameKeeper keeper);

// The loop's yield at the end of a pass: the game runs its frame, and the next pass begins.
void EndPass();

// One frame of a wait inside a pass: the keeper, then the game runs its frame.
void WaitFrameInPass();

// Counts the frames the script has yielded, at the end of a pass and inside one, since the plug-in
// was loaded; what the script draws between two yields is one frame's screen.
uint32_t ScriptFrame();

// Frame by frame until the Windows tick count has moved on by ms (as the hook's own timed wait
// counts), the keeper running each frame; at least one frame.
void PauseInPass(DWORD ms);

// Set when a wait inside a pass met the game's loading screen with the ranch book kept: the game
// loaded a save while the script ran on. Characters a purchase brought out across it are not the
// loaded game's to pay for: they are sent away and nothing is taken. The ranch book's step at
// the end of the pass clears it as it stands the ranch up again from the book.
extern bool LoadingScreenInAWait;
