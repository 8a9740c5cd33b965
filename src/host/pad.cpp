// The pad's control table and the combination test.
#include "host/pad.h"

#include "host/natives.h"

// The short names players write, each mapped once to the game's control action; the game has all
// fifteen. On which button it puts each (Accept on A, Cancel on B) is the usual layout, not known
// for certain.
const PadControl PadControls[PadControlCount] = {
    {"Up", "INPUT_FRONTEND_UP"},       {"Down", "INPUT_FRONTEND_DOWN"}, {"Left", "INPUT_FRONTEND_LEFT"},
    {"Right", "INPUT_FRONTEND_RIGHT"}, {"LB", "INPUT_FRONTEND_LB"},     {"RB", "INPUT_FRONTEND_RB"},
    {"LS", "INPUT_FRONTEND_LS"},       {"RS", "INPUT_FRONTEND_RS"},     {"Select", "INPUT_FRONTEND_SELECT"},
    {"A", "INPUT_FRONTEND_ACCEPT"},    {"B", "INPUT_FRONTEND_CANCEL"},  {"X", "INPUT_FRONTEND_X"},
    {"Y", "INPUT_FRONTEND_Y"},         {"LT", "INPUT_FRONTEND_LT"},     {"RT", "INPUT_FRONTEND_RT"},
};

// The game's hash of each control action, taken the first time the pad is read. Whole load.
static Hash PadControlHashes[PadControlCount];
static bool PadControlsHashed = false;

static Hash ControlHash(int control) {
  if (!PadControlsHashed) {
    for (int i = 0; i < PadControlCount; ++i) PadControlHashes[i] = HashOfName(PadControls[i].action);
    PadControlsHashed = true;
  }
  return PadControlHashes[control];
}

// The release is asked first: it is true in one frame of many, so most frames ask one question.
bool PadComboDone(PadCombo c) {
  if (c == NoPadCombo) return false;
  return ControlJustReleased(ControlHash(PadComboReleased(c))) && ControlPressed(ControlHash(PadComboHeld(c)));
}
