// The ground under points the game may not have loaded yet (far from the player, or right after a
// load): asked for, then looked up again frame by frame while a patience lasts.
#pragma once

#include <cstddef>
#include <vector>

#include "host/types.h"

constexpr int32_t GroundPatienceMs = 1000;  // game time one search waits, in all, for ground to load

// One search over any number of points: its patience is shared by all of them.
struct GroundSearch {
  int32_t patienceLeftMs = GroundPatienceMs;
  int queries = 0;   // ground queries asked
  int fellBack = 0;  // points whose ground never came
};

// Puts each point on the ground under it. A point whose ground the game has not loaded is asked
// for (about its own height) and looked up again, all such points together, each frame of a wait
// inside the pass while the search's patience lasts; one still without ground keeps its height and
// counts as fallen back.
void PutOnGround(std::vector<Vec3>& points, GroundSearch& search);
