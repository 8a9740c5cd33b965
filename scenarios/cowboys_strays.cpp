// Hired hands at work: three cowboys beside a herd of twelve bring two strays back to the herd.
//
// The player waits at the camp, so the herd walks out to the edge of his 50 m reach and stands.
// The strays are set beyond that reach, where the herd pass stops them every second and only the
// hands' pushes move them: a push carries a stray a metre and a half before the next pass stops it,
// and every hand goes after the one stray that scores highest, so with two alike the hands ride
// from one to the other. A middling crew, as this seed's (skills 3, 4 and 2), brings both in within
// the minute; the weakest crews (three hands of skill 5 in all) need more than two, so the hands
// have three.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "cowboys/cowboys.h"
#include "herd/herd.h"
#include "scenario.h"

namespace scenarios {

namespace {

constexpr Vec3 FirstBuyCamp = NthCamp(CampKind::Buy, 0).position;
constexpr float CampX = FirstBuyCamp.x, CampY = FirstBuyCamp.y, CampZ = FirstBuyCamp.z;  // the first buy camp
constexpr int HerdHead = 12;
constexpr int Hands = 3;
constexpr float StrayOut = 30.0f;     // metres from the herd's centre where the strays are set
constexpr float BackWithin = 15.0f;   // a cow this close to the centre is no stray
constexpr int64_t AllowedMs = 180000;  // game time the hands have to bring both back
constexpr int64_t SettleMs = 60000;

struct Spot {
  float x = 0, y = 0, z = 0;
};

float Distance(const Spot& a, const Spot& b) {
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Spot Where(const sim::Driver& d, uint32_t handle) {
  const sim::Character* c = d.FindCharacter(handle);
  sim::Pos p = c != nullptr ? d.world().PositionOf(*c) : sim::Pos();
  return {p.x, p.y, p.z};
}

// The herd as the player sees it: its living cows, in the order they were bought.
std::vector<uint32_t> Herd(const sim::Driver& d) {
  std::vector<uint32_t> cows;
  for (const sim::Character* c : d.Characters(sim::Role::Cow))
    if (c->alive) cows.push_back(c->handle);
  return cows;
}

Spot Centre(const sim::Driver& d, const std::vector<uint32_t>& cows) {
  Spot m;
  for (uint32_t cow : cows) {
    Spot q = Where(d, cow);
    m.x += q.x, m.y += q.y, m.z += q.z;
  }
  float n = static_cast<float>(cows.size());
  return {m.x / n, m.y / n, m.z / n};
}

std::string Metres(float m) { return std::to_string(static_cast<int>(m + 0.5f)) + " m"; }

bool BuyAndHire(sim::Driver& d, Run& run) { return BuyCows(d, run, HerdHead) && HireCowboys(d, run, Hands); }

// The player stays at the camp; the herd walks on ahead of him until it is out of his reach and
// stands. Settled once its centre has moved less than half a metre in two seconds.
bool LetTheHerdSettle(sim::Driver& d, Run& run) {
  Spot last = Centre(d, Herd(d));
  int64_t end = d.GameTime() + SettleMs;
  while (d.GameTime() < end && TimeLeft(d, run)) {
    RunFor(d, run, 2000);
    Spot now = Centre(d, Herd(d));
    if (Distance(now, last) < 0.5f) return true;
    last = now;
  }
  return run.Expect(d, false, "the herd comes to a stand");
}

// Takes the first two cows bought out to either side of the herd's far half, 45 degrees off the
// line from the player through the centre, so that they end up 30 m from the centre of all
// twelve and out of the player's own reach: only the hands can bring them back.
std::vector<uint32_t> SetStraysOut(sim::Driver& d) {
  std::vector<uint32_t> cows = Herd(d);
  std::vector<uint32_t> strays(cows.begin(), cows.begin() + 2);
  std::vector<uint32_t> rest(cows.begin() + 2, cows.end());
  Spot c = Centre(d, rest);
  sim::Pos p = d.PlayerPosition();
  float ux = c.x - p.x, uy = c.y - p.y, ul = std::sqrt(ux * ux + uy * uy);
  ux /= ul, uy /= ul;
  const float half = std::sqrt(0.5f);
  const float dir[2][2] = {{(ux - uy) * half, (uy + ux) * half}, {(ux + uy) * half, (uy - ux) * half}};
  // Setting the two out moves the centre towards them by a twelfth of their offsets.
  float sx = (dir[0][0] + dir[1][0]) / HerdHead, sy = (dir[0][1] + dir[1][1]) / HerdHead;
  float lx = dir[0][0] - sx, ly = dir[0][1] - sy;
  float r = StrayOut / std::sqrt(lx * lx + ly * ly);
  for (int i = 0; i < 2; ++i) {
    sim::Character& cow = *d.world().Find(strays[static_cast<size_t>(i)]);
    float x = c.x + r * dir[i][0], y = c.y + r * dir[i][1];
    cow.pos = sim::Pos{x, y, d.world().GroundHeight(x, y)};
    cow.task = sim::Task();
  }
  return strays;
}

}  // namespace

void PlayCowboysStrays(sim::Driver& d, Run& run) {
  d.SetCash(HerdHead * CowPriceCents + Hands * CowboyHireCents);
  d.SetPlayerPosition(CampX, CampY, CampZ);
  d.RunFrames(2);
  run.Note(d, "player walks into the buy camp with " + Money(d.Cash()));
  if (!ShowOverlay(d, run) || !SwitchTo(d, run, "Toggle Cowboys", "ENABLED")) return;
  if (!BuyAndHire(d, run)) return;

  if (!SwitchTo(d, run, "Herding", "ACTIVE")) return;
  if (!LetTheHerdSettle(d, run)) return;
  sim::Pos p = d.PlayerPosition();
  Spot player = {p.x, p.y, p.z};
  run.Note(d, "the herd stands " + Metres(Distance(Centre(d, Herd(d)), player)) + " from the player");

  std::vector<uint32_t> strays = SetStraysOut(d);
  Spot c = Centre(d, Herd(d));
  for (uint32_t stray : strays)
    run.Note(d, "a cow strays " + Metres(Distance(Where(d, stray), c)) + " from the centre, " +
                    Metres(Distance(Where(d, stray), player)) + " from the player");

  int64_t start = d.GameTime();
  std::vector<bool> back(strays.size(), false);
  auto allBack = [&] {
    std::vector<uint32_t> herd = Herd(d);
    if (herd.size() != static_cast<size_t>(HerdHead)) return false;
    Spot centre = Centre(d, herd);
    bool all = true;
    for (size_t i = 0; i < strays.size(); ++i) {
      bool in = Distance(Where(d, strays[i]), centre) <= BackWithin;
      if (in && !back[i])
        run.Note(d, "stray " + std::to_string(i + 1) + " is back within 15 m after " +
                        std::to_string((d.GameTime() - start) / 1000) + " s");
      back[i] = back[i] || in;
      all = all && in;
    }
    return all;
  };
  if (!WaitFor(d, run, allBack, AllowedMs, "within three minutes both strays are back within 15 m of the herd's centre"))
    return;
  run.Note(d, "both strays are with the herd after " + std::to_string((d.GameTime() - start) / 1000) + " s");
  run.Expect(d, HudNumber(d, "Herd size") == HerdHead, "the herd still counts all twelve");
}

}  // namespace scenarios
