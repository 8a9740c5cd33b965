// Driving a herd by the formation alone: a dozen head bought at a buy camp, herding on at a walk,
// and a rider who does nothing but keep 15 m behind the herd on the far side from a point 300 m
// off. The herd must get there by itself: no cowboys, no steering beyond where the rider stands.
#include <cmath>
#include <cstdlib>
#include <string>

#include "scenario.h"

namespace scenarios {

namespace {

constexpr Vec3 FirstBuyCamp = NthCamp(CampKind::Buy, 0).position;
constexpr float CampX = FirstBuyCamp.x, CampY = FirstBuyCamp.y, CampZ = FirstBuyCamp.z;  // the first buy camp
constexpr int HerdCows = 12;
// Where the herd is to go, from its centre once bought: 300 m to the north-west, off both axes so
// the formation's diagonal column step is crossed by the driving direction.
constexpr float LegX = -180.0f, LegY = 240.0f;
constexpr float RiderBehind = 15.0f;     // metres behind the herd's centre
constexpr float Arrived = 40.0f;         // the centre within this of the point
constexpr int64_t DriveLimitMs = 10 * 60000;
constexpr float RideSpeed = 7.0f;        // metres a second, riding into place


// The rider's place: on the line from the point through the herd's centre, 15 m beyond the centre.
void RiderPlace(const sim::Pos& c, float px, float py, float& x, float& y) {
  float away = PlanarDistance(px, py, c.x, c.y);
  float ux = away > 0 ? (px - c.x) / away : 0, uy = away > 0 ? (py - c.y) / away : 0;
  x = c.x - ux * RiderBehind;
  y = c.y - uy * RiderBehind;
}


}  // namespace

void PlayHerdDrive(sim::Driver& d, Run& run) {
  d.SetCash(StartingCash(HerdCows, 0, 0));
  d.SetPlayerPosition(CampX, CampY, CampZ);
  d.SetPlayerMounted(true);
  d.RunFrames(2);
  run.Note(d, "player rides into the buy camp with " + Money(d.Cash()));
  if (!ShowOverlay(d, run) || !BuyCows(d, run, HerdCows)) return;

  sim::Pos c = LookAtHerd(d).centre;
  float px = c.x + LegX, py = c.y + LegY;
  run.Note(d, "the point: " + std::to_string(static_cast<int>(PlanarDistance(px, py, c.x, c.y))) + " m from the herd");
  float rx, ry;
  RiderPlace(c, px, py, rx, ry);
  if (!RideTo(d, run, rx, ry, RideSpeed)) return;
  if (!SwitchTo(d, run, "Toggle Rustlers", "DISABLED") || !SwitchTo(d, run, "Herding", "ACTIVE")) return;
  if (!Complete(d, run, "Walk Herd")) return;

  int64_t start = d.GameTime();
  float left = PlanarDistance(px, py, c.x, c.y);
  while (d.GameTime() - start <= DriveLimitMs && TimeLeft(d, run)) {
    c = LookAtHerd(d).centre;
    left = PlanarDistance(px, py, c.x, c.y);
    if (left < Arrived) break;
    RiderPlace(c, px, py, rx, ry);
    d.SetPlayerPosition(rx, ry);
    d.RunFrames(1);
  }
  int64_t took = d.GameTime() - start;
  if (!run.Expect(d, left < Arrived, "the herd's centre comes within 40 m of the point within ten minutes at a walk"))
    return;
  run.Note(d, "the herd's centre is " + std::to_string(static_cast<int>(left)) + " m from the point after " +
                  std::to_string(took / 1000) + " s");
  run.Expect(d, LookAtHerd(d).count == HerdCows && HudNumber(d, "Herd size") == HerdCows, "every cow bought is still in the herd");
}

}  // namespace scenarios
