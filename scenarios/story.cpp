// The story: a herd and two hands driven from the buy camp, then the player rides off to a
// mission, dies and respawns far away, and fast travels back. Through each the mode rests (nothing
// drawn on a dark screen or in a cutscene, no prompt, no wage taken), keeps its herd and hands
// where they stood, and picks up again once the player is back in free roam.
#include <string>

#include "scenario.h"

namespace scenarios {

namespace {

constexpr float CampX = 1422.6973f, CampY = 295.06317f, CampZ = 88.96283f;  // the first buy camp
constexpr int HerdCows = 8;
constexpr int Hands = 2;
constexpr int32_t StartCash = 40000;
// The mission's location, which the game clears, and the place the player rides to before he
// dies: far enough from the herd that neither clearing reaches it.
constexpr float MissionX = 3000.0f, MissionY = 0.0f;
constexpr float RideOffX = 600.0f;
constexpr float RideSpeed = 7.0f;
constexpr int MissionFrames = 6 * 60 * 30;  // six minutes of mission at 30 fps: a wage falls due
constexpr float RespawnY = -2000.0f;        // the respawn point, two kilometres south of the herd
constexpr int64_t BackWithinMs = 20000;

bool WaitsLine(const sim::Driver& d) { return d.StatusLine().find("waits") != std::string::npos; }

struct Standing {
  int cows = 0, hands = 0;
};
Standing Count(const sim::Driver& d) {
  Standing s;
  s.cows = static_cast<int>(d.Characters(sim::Role::Cow).size());
  s.hands = static_cast<int>(d.Characters(sim::Role::Cowboy).size());
  return s;
}

// Plays the episode to its end, checking every frame that nothing is drawn while the screen is
// not shown, no prompt shows outside free roam and nothing is taken; then waits for the player to
// be told where his herd waits.
void Rest(sim::Driver& d, Run& run, sim::Episode e, const char* what, sim::StoryPlace to = sim::StoryPlace()) {
  std::size_t ledgerAt = d.Ledger().size();
  d.BeginStory(e, to);
  run.Note(d, std::string("the story: ") + what);
  int drawnDark = 0, promptsOutside = 0, herdingOn = 0;
  do {
    d.RunFrames(1);
    const sim::Story& s = d.story();
    if (!s.ScreenShown(d.world()) && !d.Texts().empty()) ++drawnDark;
    if (!s.FreeRoam(d.world()) && !d.ShownPrompts().empty()) ++promptsOutside;
    if (HudValue(d, "Herding") == "ACTIVE") ++herdingOn;
  } while (d.story().Busy() && TimeLeft(d, run));
  run.Expect(d, drawnDark == 0, std::string("nothing is drawn on a dark screen or in a cutscene: ") + what);
  run.Expect(d, promptsOutside == 0, std::string("no prompt shows outside free roam: ") + what);
  run.Expect(d, herdingOn == 0, std::string("herding is off while the herd waits: ") + what);
  run.Expect(d, d.Ledger().size() == ledgerAt, std::string("nothing is taken while the story has the player: ") + what);
  if (!WaitFor(d, run, [&] { return WaitsLine(d); }, BackWithinMs, std::string("the player is told where his herd waits after ") + what))
    return;
  Standing now = Count(d);
  run.Expect(d, now.cows == HerdCows && HudNumber(d, "Herd size") == HerdCows, std::string("the herd is kept through ") + what);
  run.Expect(d, now.hands == Hands && HudNumber(d, "Cowboys hired") == Hands, std::string("the hands are kept through ") + what);
}

}  // namespace

void PlayStory(sim::Driver& d, Run& run) {
  d.SetCash(StartCash);
  d.SetPlayerPosition(CampX, CampY, CampZ);
  d.SetPlayerMounted(true);
  d.RunFrames(2);
  run.Note(d, "player rides into the buy camp with " + Money(d.Cash()));
  if (!ShowOverlay(d, run) || !BuyCows(d, run, HerdCows) || !HireCowboys(d, run, Hands)) return;
  if (!SwitchTo(d, run, "Toggle Rustlers", "DISABLED") || !SwitchTo(d, run, "Herding", "ACTIVE")) return;
  if (!Complete(d, run, "Walk Herd")) return;
  RunFor(d, run, 10000);

  d.story().missionFrames = MissionFrames;
  std::size_t ledgerBeforeMission = d.Ledger().size();
  Rest(d, run, sim::Episode::Mission, "a mission", sim::StoryPlace{MissionX, MissionY, CampZ});
  // Wages that fell due in the mission are paid once the player is back, in one pass.
  int wageTakes = 0;
  RunFor(d, run, 6000);
  for (std::size_t i = ledgerBeforeMission; i < d.Ledger().size(); ++i) wageTakes += d.Ledger()[i].kind == "take";
  run.Expect(d, wageTakes == 1, "the wages that fell due in the mission are paid once, after it");
  run.Note(d, "the player has " + Money(d.Cash()) + " after the mission");
  if (!RideTo(d, run, CampX + RideOffX, CampY, RideSpeed)) return;

  Rest(d, run, sim::Episode::Death, "the player dies and respawns",
       sim::StoryPlace{CampX + RideOffX, CampY + RespawnY, CampZ});
  HerdView herd = LookAtHerd(d);
  Rest(d, run, sim::Episode::FastTravel, "a fast travel back to the herd",
       sim::StoryPlace{herd.centre.x - 30.0f, herd.centre.y, herd.centre.z});

  // Picking up again: herding on, the herd walked on.
  if (!SwitchTo(d, run, "Herding", "ACTIVE") || !Complete(d, run, "Walk Herd")) return;
  sim::Pos before = LookAtHerd(d).centre;
  RideTo(d, run, herd.centre.x + 200.0f, herd.centre.y, 2.0f);
  sim::Pos after = LookAtHerd(d).centre;
  float moved = PlanarDistance(before.x, before.y, after.x, after.y);
  run.Expect(d, moved > 20.0f, "the herd moves again once herding is switched back on");
  run.Note(d, "the herd walked " + std::to_string(static_cast<int>(moved)) + " m after the story, " +
                  std::to_string(Count(d).cows) + " head, the player has " + Money(d.Cash()));
}

}  // namespace scenarios
