// The ground under points the game may not have loaded yet, shared by every search for it.
#include "host/ground.h"

#include <algorithm>

#include "host/natives.h"
#include "host/waits.h"

// Game time between two readings of the timer, as a signed difference that survives wrap-around.
static int32_t MsBetween(int32_t before, int32_t after) {
  return static_cast<int32_t>(static_cast<uint32_t>(after) - static_cast<uint32_t>(before));
}

void PutOnGround(std::vector<Vec3>& points, GroundSearch& search) {
  std::vector<std::size_t> missing;
  for (std::size_t i = 0; i < points.size(); ++i) {
    ++search.queries;
    float z = 0.0f;
    if (GroundHeightAt(points[i].x, points[i].y, &z)) {
      points[i].z = z;
      continue;
    }
    RequestCollisionAtCoord(points[i].x, points[i].y, points[i].z);
    missing.push_back(i);
  }
  while (!missing.empty() && search.patienceLeftMs > 0) {
    int32_t before = GameTimer();
    WaitFrameInPass();
    search.patienceLeftMs -= std::max<int32_t>(MsBetween(before, GameTimer()), 1);  // a clock set back too
    missing.erase(std::remove_if(missing.begin(), missing.end(),
                                 [&](std::size_t i) {
                                   ++search.queries;
                                   float z = 0.0f;
                                   if (!GroundHeightAt(points[i].x, points[i].y, &z)) return false;
                                   points[i].z = z;
                                   return true;
                                 }),
                  missing.end());
  }
  search.fellBack += static_cast<int>(missing.size());
}
