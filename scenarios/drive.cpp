// Cattle drives: buy a herd at a buy camp, hire hands, drive the herd across country from behind
// and sell it at a sale camp, the way a player does it.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "state/state.h"
#include "rustlers/rustlers.h"
#include "scenario.h"

namespace scenarios {

namespace {

struct Point {
  float x, y, z;
};

// The camp the drives start from; the sale camp is found on the map, as the player finds it.
constexpr Point BuyCampA = {1422.6973f, 295.06317f, 88.96283f};

const float SaleReach = std::sqrt(SaleReachSq);  // a cow sells, and the sale prompt shows, closer than this
constexpr float RideSpeed = 7.0f;        // metres a second, the rider's canter
constexpr float BehindHindmost = 25.0f;  // metres the rider keeps behind the hindmost cow
constexpr float SlowDownWithin = 90.0f;  // the herd walks the last stretch to the camp
constexpr float StopWithin = 8.0f;       // and stops once its centre is this close
constexpr int64_t PromptTimeoutMs = 5000;
constexpr int64_t TrailReportMs = 120000;  // how often the drive notes how far it has come

float Distance(const Point& a, const sim::Pos& b) {
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// How far the farthest cow stands from the herd's centre, in the plane.
float Spread(const HerdView& h) {
  float spread = 0;
  for (const sim::Pos& cow : h.cows) spread = std::fmax(spread, PlanarDistance(cow.x, cow.y, h.centre.x, h.centre.y));
  return spread;
}

// The "Sell Cows" blip nearest to a point.
Point NearestSaleCamp(const sim::Driver& d, const Point& from) {
  Point best = from;
  float bestDistance = -1;
  for (const sim::Blip* b : d.Blips()) {
    if (b->entity != 0 || b->label != "Sell Cows") continue;
    float away = PlanarDistance(b->pos.x, b->pos.y, from.x, from.y);
    if (bestDistance < 0 || away < bestDistance) {
      bestDistance = away;
      best = {b->pos.x, b->pos.y, b->pos.z};
    }
  }
  return best;
}

// Whether the timeline so far holds a note with `part` in it.
bool Saw(const Run& run, const std::string& part) {
  for (const Run::Event& e : run.timeline)
    if (e.text.find(part) != std::string::npos) return true;
  return false;
}

int HerdSizeOnHud(const sim::Driver& d) { return HudNumber(d, "Herd size"); }

// Where the rider wants to be: on the line from the camp through the herd's centre, a little behind
// the hindmost cow. Cows farther than 50 m from him stand still, so riding behind the hindmost
// holds the leaders back while the laggards close up, and the herd stays together.
void RiderGoal(const HerdView& h, const Point& camp, float& gx, float& gy) {
  float dx = camp.x - h.centre.x, dy = camp.y - h.centre.y;
  float dist = std::sqrt(dx * dx + dy * dy);
  float ux = dist > 0 ? dx / dist : 0, uy = dist > 0 ? dy / dist : 0;
  float hindmost = 0;  // along the way to the camp, from the centre
  for (const sim::Pos& cow : h.cows) {
    float along = (cow.x - h.centre.x) * ux + (cow.y - h.centre.y) * uy;
    if (along == along && !(hindmost < along)) hindmost = along;  // fmin, without a call
  }
  gx = h.centre.x + ux * (hindmost - BehindHindmost);
  gy = h.centre.y + uy * (hindmost - BehindHindmost);
}

// One frame's ride from where the rider is, p, towards (gx, gy).
void StepRiderTowards(sim::Driver& d, const sim::Pos& p, float gx, float gy) {
  float step = RideSpeed / static_cast<float>(d.host().Fps());
  float dx = gx - p.x, dy = gy - p.y;
  float dist = std::sqrt(dx * dx + dy * dy);
  if (dist <= step) {
    d.SetPlayerPosition(gx, gy);
  } else {
    d.SetPlayerPosition(p.x + dx / dist * step, p.y + dy / dist * step);
  }
}

// Drives the herd from behind until its centre is close to the camp, then stops it there.
bool DriveHerdTo(sim::Driver& d, Run& run, const Point& camp, const char* cruisingPace) {
  const char* pace = "";
  bool aheadOfHerd = false;  // reported once
  int64_t nextReportMs = d.GameTime() + TrailReportMs;
  HerdView h;
  while (TimeLeft(d, run)) {
    LookAtHerd(d, h);
    if (!run.Expect(d, h.count > 0, "the herd is still there on the drive")) return false;
    float left = PlanarDistance(camp.x, camp.y, h.centre.x, h.centre.y);
    if (d.GameTime() >= nextReportMs) {
      nextReportMs += TrailReportMs;
      run.Note(d, "on the trail: " + std::to_string(static_cast<int>(left)) + " m to the sale camp, " +
                      std::to_string(h.count) + " head within " + std::to_string(static_cast<int>(Spread(h)) + 1) +
                      " m of the herd's centre");
    }
    if (left < StopWithin) return Complete(d, run, "Stop Herd");
    const char* wanted = left > SlowDownWithin ? cruisingPace : "Walk Herd";
    if (wanted != pace && std::strcmp(wanted, pace) != 0) {  // most frames: the very text asked for last
      if (!Complete(d, run, wanted)) return false;
      pace = wanted;
      continue;
    }
    sim::Pos rider = d.PlayerPosition();
    if (PlanarDistance(camp.x, camp.y, rider.x, rider.y) < left && !aheadOfHerd) {
      aheadOfHerd = true;
      run.Expect(d, false, "the rider keeps behind the herd");
    }
    float gx, gy;
    RiderGoal(h, camp, gx, gy);
    StepRiderTowards(d, rider, gx, gy);
    d.RunFrames(1);
  }
  return run.Expect(d, false, "the herd reaches the sale camp in time");
}

bool EveryCowWithin(const sim::Driver& d, const Point& camp, float reach) {
  for (const sim::Character* cow : d.Characters(sim::Role::Cow))
    if (Distance(camp, d.world().PositionOf(*cow)) >= reach) return false;
  return true;
}

struct Drive {
  int cows;
  int cowboys;
  int32_t startCash;        // cents
  const char* pace;         // "Run Herd" or "Walk Herd" on the open range
  bool raids;               // rustler raids switched on before the drive (off otherwise)
  bool pad;                 // the switches are used on the pad, with its combinations, not keys
};

// Rides round the halted herd to its far side from the camp, where the drive there starts.
bool RideBehind(sim::Driver& d, Run& run, const Point& camp) {
  float gx, gy;
  RiderGoal(LookAtHerd(d), camp, gx, gy);
  return RideTo(d, run, gx, gy, RideSpeed);
}

// A raid drive that met no raid on the road drives the herd on, back to the buy camp and out to
// the sale camp again, until one comes: a raid rolls every RaidRollPeriodMs while the herd is
// herded, each roll brings one at RaidChancePercent, and the scenario's length holds two dozen.
bool RideOnUntilRaid(sim::Driver& d, Run& run, const Point& camp, const char* pace) {
  const Point legs[] = {BuyCampA, camp};
  while (!Saw(run, "raid: ")) {
    run.Note(d, "no raid yet: the herd is driven back to the buy camp and out again");
    for (const Point& to : legs)
      if (!RideBehind(d, run, to) || !DriveHerdTo(d, run, to, pace)) return false;
  }
  return true;
}

}  // namespace

bool DriveAndSell(sim::Driver& d, Run& run, const char* pace, bool raids) {
  HerdView h = LookAtHerd(d);
  Point camp = NearestSaleCamp(d, Point{h.centre.x, h.centre.y, h.centre.z});
  run.Note(d, "sale camp " + std::to_string(static_cast<int>(PlanarDistance(camp.x, camp.y, h.centre.x, h.centre.y))) +
                  " m away");
  if (!RideBehind(d, run, camp)) return false;
  if (!SwitchTo(d, run, "Toggle Rustlers", raids ? "ENABLED" : "DISABLED")) return false;
  if (!SwitchTo(d, run, "Herding", "ACTIVE")) return false;

  if (!DriveHerdTo(d, run, camp, pace)) return false;
  if (raids && !RideOnUntilRaid(d, run, camp, pace)) return false;
  RunFor(d, run, 1000);  // the herd halts
  if (!WaitFor(d, run, [&] { return EveryCowWithin(d, camp, SaleReach); }, 30000,
               "every cow stands within 40 m of the sale camp"))
    return false;
  if (Distance(camp, d.PlayerPosition()) >= SaleReach && !RideTo(d, run, camp.x, camp.y, RideSpeed)) return false;
  if (!Complete(d, run, "Sell Cows")) return false;
  WaitFor(d, run, [&] { return HerdSizeOnHud(d) == 0; }, PromptTimeoutMs, "the sale takes the whole herd");
  run.Expect(d, d.Characters(sim::Role::Cow).empty(), "no cow of the herd is left at the camp");
  return true;
}

namespace {

void PlayDrive(sim::Driver& d, Run& run, const Drive& drive) {
  d.SetCash(drive.startCash);
  d.SetPlayerPosition(BuyCampA.x, BuyCampA.y, BuyCampA.z);
  d.SetPlayerMounted(true);
  run.Note(d, "player rides into the buy camp with " + Money(d.Cash()));
  d.RunFrames(2);
  if (drive.pad) TakeUpThePad(d, run);
  if (!ShowOverlay(d, run)) return;
  if (drive.cowboys > 0 && !SwitchTo(d, run, "Toggle Cowboys", "ENABLED")) return;

  if (!BuyCows(d, run, drive.cows) || !HireCowboys(d, run, drive.cowboys)) return;

  int bought = HerdSizeOnHud(d);
  if (!DriveAndSell(d, run, drive.pace, drive.raids)) return;
  run.Expect(d, bought == drive.cows, "the herd counted every cow bought");
  run.Expect(d, Saw(run, " in cowboy wages"), "the hands were paid on the way");
}

}  // namespace

// The default drive: a dozen head and two hands from the buy camp to the sale camp about 1.7 km
// west, at a run, through at least one wage pass.
void PlayCattleDrive(sim::Driver& d, Run& run) {
  PlayDrive(d, run, Drive{12, 2, 40000, "Run Herd", false, false});
}

// The default drive played on a controller: the prompts as before, herding switched on with the
// pad's combination the overlay names; no key is pressed while the pad has a combination for it.
void PlayCattleDrivePad(sim::Driver& d, Run& run) {
  PlayDrive(d, run, Drive{12, 2, 40000, "Run Herd", false, true});
  run.Expect(d, !Saw(run, "player presses "), "no key is pressed on the pad");
}

// The same road at a walk with raids switched on, past the raid roll at fifteen minutes; when the
// rolls on the road bring no raid, the herd waits at the sale camp for one before it is sold.
void PlayRustlerRaid(sim::Driver& d, Run& run) {
  PlayDrive(d, run, Drive{8, 3, 40000, "Walk Herd", true, false});
  run.Expect(d, Saw(run, "raid: " + std::to_string(RustlersPerRaid) + " rustlers ride in"),
             "a whole raid's rustlers ride in");
}

}  // namespace scenarios
