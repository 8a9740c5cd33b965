// Cowboy herding: chase the farthest stray back to the herd, ride a ring about it, or follow
// the player when there is no herd to work.
#include <cmath>

#include "cowboys/cowboys.h"
#include "herd/herd.h"
#include "host/characters.h"
#include "host/natives.h"
#include "log/field_notes.h"
#include "state/state.h"

constexpr float SlotAngleStep = 2.0943935f;   // radians between neighbouring cowboy slots
constexpr float FollowRingRadius = 12.0f;
constexpr float FollowStartSq = 225.0f;        // 15 m: closer cowboys are left alone
constexpr float FollowHurrySq = 900.0f;        // 30 m: farther ones ride faster
constexpr float FollowSpeed = 1.5f, FollowHurrySpeed = 2.5f;
constexpr float FollowArrivalRadius = 4.0f;
constexpr float WorkRangeSq = 15625.0f;        // 125 m: farther cowboys are idle
constexpr float StrayThreshold = 15.0f;        // metres from the herd centre
constexpr float PlayerWeight = 0.5f;           // of the player-to-cow distance in the stray score
constexpr float ChaseOffset = 12.0f;           // the rider heads this far beyond the stray
constexpr float ChaseArrivalRadius = 3.0f;
constexpr float ChaseSpeedFactor = 1.1f;       // when the herd runs (speed above 1.5)
constexpr int32_t ChancePerSkillPoint = 16;    // percent per pass per point of Skill
constexpr float PushRangeSq = 400.0f;          // 20 m: close enough to push the stray
constexpr float PushDistance = 15.0f;
constexpr int32_t PushJitter = 300;            // thousandths, either way
constexpr float PushArrivalRadius = 1.0f;
constexpr int32_t ThrowChancePercent = 15;     // Native9B53, skill 4 and 5 only
constexpr int32_t ThrowSkill = 4;
constexpr float HerdRingRadius = 30.0f;
constexpr float HerdRingArrivalRadius = 8.0f;
constexpr float StoppedRingSpeed = 0.8f;

struct Planar {
  float x, y;
};

// The unit vector along (x, y), or (0, 0) for a zero vector.
static Planar UnitOf(float x, float y) {
  float length = std::sqrt(x * x + y * y);
  if (length == 0.0f) return {0.0f, 0.0f};
  return {x / length, y / length};
}

static void FollowPlayer() {
  Vec3 p = EntityPosition(PlayerCharacter(), 0, 0);
  for (size_t k = 0; k < CowboyList.size(); ++k) {
    Cowboy& cowboy = CowboyList[k];
    if (!IsAlive(cowboy.Rider)) continue;
    float q = DistanceSquared(p, EntityPosition(cowboy.Rider, 0, 0));
    if (q <= FollowStartSq) continue;
    float angle = static_cast<float>(k) * SlotAngleStep;
    WalkToCoord(cowboy.Rider, p.x + FollowRingRadius * CosF(angle), p.y + FollowRingRadius * SinF(angle),
                p.z, q > FollowHurrySq ? FollowHurrySpeed : FollowSpeed, FollowArrivalRadius);
    cowboy.Working = false;
  }
}

// The cow farthest out by e + 0.5 x (distance to the player), among those more than 15 m from
// the centre; 0 when none is. Every cow of the herd lives: the pass has just looked.
static Ped FindStray(const Vec3& p, const Vec3& c, Vec3* at) {
  Ped stray = 0;
  float best = 0.0f;
  for (Ped cow : HerdList) {
    Vec3 w = EntityPosition(cow, 0, 0);
    float e = std::sqrt(DistanceSquared(c, w));
    float score = e + PlayerWeight * std::sqrt(DistanceSquared(p, w));
    if (score > best && e > StrayThreshold) {
      stray = cow;
      *at = w;
      best = score;
    }
  }
  return stray;
}

static void ChaseStray(const Cowboy& cowboy, const Vec3& r, Ped stray, const Vec3& t, const Vec3& c) {
  Planar v = UnitOf(c.x - t.x, c.y - t.y);
  float chaseSpeed = HerdSpeed > 1.5f ? HerdSpeed * ChaseSpeedFactor : HerdSpeed;
  if (DrawInRange(0, 100) >= ChancePerSkillPoint * cowboy.Skill) return;

  WalkToCoord(cowboy.Rider, t.x - ChaseOffset * v.x, t.y - ChaseOffset * v.y, t.z, chaseSpeed, ChaseArrivalRadius);
  if (DistanceSquared(t, r) >= PushRangeSq) return;

  int32_t a = DrawInRange(-PushJitter, PushJitter);
  int32_t b = DrawInRange(-PushJitter, PushJitter);
  Planar n = UnitOf(v.x + 0.001f * static_cast<float>(a), v.y + 0.001f * static_cast<float>(b));
  WalkToCoord(stray, t.x + PushDistance * n.x, t.y + PushDistance * n.y, t.z, HerdSpeed, PushArrivalRadius);
  if (cowboy.Skill >= ThrowSkill && DrawInRange(0, 100) < ThrowChancePercent) Native9B53(cowboy.Rider, stray);
}

// Slot 0 lies 30 m beyond the centre as seen from the player; the others 120 degrees either side.
static void RideHerdRing(const Cowboy& cowboy, size_t k, const Vec3& c, Planar u) {
  float angle = Atan2F(u.y, u.x) + static_cast<float>(k) * SlotAngleStep;
  float speed = HerdSpeed > 0.0f ? HerdSpeed : StoppedRingSpeed;
  WalkToCoord(cowboy.Rider, c.x + HerdRingRadius * CosF(angle), c.y + HerdRingRadius * SinF(angle), c.z,
              speed, HerdRingArrivalRadius);
}

static void WorkHerd() {
  Vec3 p = EntityPosition(PlayerCharacter(), 0, 0);
  Vec3 c = HerdCentroid();
  Planar u = UnitOf(c.x - p.x, c.y - p.y);
  for (size_t k = 0; k < CowboyList.size(); ++k) {
    Cowboy& cowboy = CowboyList[k];
    if (!IsAlive(cowboy.Rider)) continue;
    Vec3 r = EntityPosition(cowboy.Rider, 0, 0);
    if (DistanceSquared(p, r) > WorkRangeSq) {
      cowboy.Working = false;
      continue;
    }
    cowboy.Working = true;
    Vec3 t{};
    Ped stray = FindStray(p, c, &t);
    if (stray != 0)
      ChaseStray(cowboy, r, stray, t, c);
    else
      RideHerdRing(cowboy, k, c, u);
    cowboy.LastPosition = r;
  }
}

void UpdateCowboyHerding() {
  if (!HerdingActive || HerdList.empty())
    FollowPlayer();
  else
    WorkHerd();
}
