// The ground under points the game may not have loaded yet, shared by every search for it.
#include "host/ground.h"

#include <algorithm>

#include "host/game_time.h"
#include "host/natives.h"
#include "host/waits.h"

// The points of the search under way still without ground. Whole load, not the search's own: a
// save load may drop the script inside the search's wait, and what its stack held is never freed.
static std::vector<std::size_t> Missing;

void PutOnGround(std::vector<Vec3>& points, GroundSearch& search) {
  std::vector<std::size_t>& missing = Missing;
  missing.clear();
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
    search.patienceLeftMs -= std::max<int32_t>(ElapsedMs(GameTimer(), before), 1);  // a clock set back too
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
