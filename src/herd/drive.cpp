// Driving the herd: the pace prompts and the once-a-second formation ahead of the rider.
#include <algorithm>
#include <cmath>

#include "herd/herd.h"
#include "host/characters.h"
#include "host/natives.h"
#include "log/field_notes.h"
#include "state/state.h"

constexpr float LeadDistance = 20.0f;      // metres from the centroid to the lead point
constexpr float SlotSpacing = 2.0f;        // metres per formation row and per column
constexpr int FormationColumns = 5;
constexpr float DriverReachSq = 2500.0f;   // 50 m: cows farther from the driver are left standing
constexpr int32_t WanderChancePercent = 10;
constexpr int32_t WanderRangeMm = 20000;   // each wander offset, millimetres either way
constexpr float WanderSpeed = 0.8f;
constexpr float HerdArrivalRadius = 0.5f;

void DriveHerd(float speed) {
  HerdSpeed = speed;
  for (Ped cow : HerdList) {
    if (!IsAlive(cow)) continue;
    Vec3 q = EntityPosition(cow, 1, 1);
    WalkToCoord(cow, q.x, q.y, q.z, speed, HerdArrivalRadius);
  }
}

static bool IsStray(Ped cow) { return std::find(StrayList.begin(), StrayList.end(), cow) != StrayList.end(); }

// A stray may break off to a random spot within 20 m on each axis; true when it did.
static bool WanderOff(Ped cow, const Vec3& q) {
  if (!IsStray(cow) || DrawInRange(0, 100) >= WanderChancePercent) return false;
  int32_t ox = DrawInRange(-WanderRangeMm, WanderRangeMm);
  int32_t oy = DrawInRange(-WanderRangeMm, WanderRangeMm);
  WalkToCoord(cow, q.x + static_cast<float>(ox) * 0.001f, q.y + static_cast<float>(oy) * 0.001f, q.z, WanderSpeed,
              HerdArrivalRadius);
  return true;
}

void UpdateHerd(Ped driver) {
  Vec3 p = EntityPosition(driver, 1, 1);
  Vec3 c = HerdCentroid();

  // Unit direction from the driver through the centroid, in the horizontal plane.
  float dx = c.x - p.x, dy = c.y - p.y;
  float d = std::sqrt(dx * dx + dy * dy);
  float ux = 0.0f, uy = 0.0f;
  if (d > 0.0f) {
    float r = 1.0f / d;
    ux = r * dx;
    uy = r * dy;
  }
  float leadX = c.x + LeadDistance * ux, leadY = c.y + LeadDistance * uy;

  for (size_t i = 0; i < HerdList.size(); ++i) {
    Ped cow = HerdList[i];
    Vec3 q = EntityPosition(cow, 1, 1);
    if (WanderOff(cow, q)) continue;
    if (DistanceSquared(q, p) > DriverReachSq) {
      ClearTasks(cow);
      continue;
    }
    // Rows step back towards the driver; columns step diagonally in world axes.
    float row = static_cast<float>(i / FormationColumns), col = static_cast<float>(i % FormationColumns);
    WalkToCoord(cow, leadX - (SlotSpacing * ux * row + SlotSpacing * col),
                leadY - (SlotSpacing * uy * row + SlotSpacing * col), c.z, HerdSpeed, HerdArrivalRadius);
  }
}
