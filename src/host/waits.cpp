// Waiting inside a pass, frame by frame, the mode's screen kept on each frame.
#include "host/waits.h"

bool LoadingScreenInAWait = false;

// Whole load: set by the mode at each start of the script.
static WaitFrameKeeper Keeper = nullptr;

void SetWaitFrameKeeper(WaitFrameKeeper keeper) {
  Keeper = keeper;
  LoadingScreenInAWait = false;  // a loading screen an earlier start's wait met is not this start's
}

// Whole load.
static uint32_t FramesYielded = 0;

uint32_t ScriptFrame() { return FramesYielded; }

// Counted before the wait: a fibre the hook drops while it waits (a save load) never returns
// from it, and the script it starts afresh draws for the frame after.
static void YieldFrame() {
  ++FramesYielded;
  scriptWait(0);
}

void EndPass() { YieldFrame(); }

void WaitFrameInPass() {
  if (Keeper != nullptr) Keeper();
  YieldFrame();
}

void PauseInPass(DWORD ms) {
  DWORD started = GetTickCount();
  do WaitFrameInPass();
  while (GetTickCount() - started < ms);  // unsigned: the tick count's wrap changes nothing
}
