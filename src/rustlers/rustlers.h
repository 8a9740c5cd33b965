// Rustler raids on the player and the herd.
#pragma once

#include "host/types.h"

// Five mounted, armed rustlers ride in from a ring 180 to 200 m about the player; does nothing
// while raids are switched off or the herd is empty.
void RustlerRaid(Ped player);
