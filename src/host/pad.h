// The controller: the game's control actions a binding may name, and the test of a combination,
// read through the game's control natives on pad 0.
#pragma once

#include <string>

#include "host/types.h"

// The controls a pad binding may name, in the order of PadControls (pad.cpp).
enum PadControlIndex {
  PadUp, PadDown, PadLeft, PadRight, PadLB, PadRB, PadLS, PadRS, PadSelect,
  PadA, PadB, PadX, PadY, PadLT, PadRT,
  PadControlCount
};

struct PadControl {
  const char* shortName;  // as players write it: "RB"
  const char* action;     // the game's control action, hashed with HashOfName: "INPUT_FRONTEND_RB"
};
extern const PadControl PadControls[PadControlCount];

// A combination: one control held and another released while it is held, packed as
// (held + 1) << 8 | (released + 1). 0 is no binding.
typedef uint32_t PadCombo;
constexpr PadCombo NoPadCombo = 0;
constexpr PadCombo MakePadCombo(int held, int released) {
  return static_cast<PadCombo>((held + 1) << 8 | (released + 1));
}
inline int PadComboHeld(PadCombo c) { return static_cast<int>(c >> 8) - 1; }
inline int PadComboReleased(PadCombo c) { return static_cast<int>(c & 0xFFu) - 1; }

// Script fibre: true in the frame the combination's second control is let go while the first is
// held. No binding is never done.
bool PadComboDone(PadCombo c);
