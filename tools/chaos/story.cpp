// The story in a chaotic play: now and then a mission, a random encounter, a death, an arrest, a
// fast travel or a night's sleep, the law after the player or someone fighting him; and what every
// frame must leave true of it: nothing drawn where the screen is not shown, no rustler brought
// out outside free roam, and no wage taken beyond the cowboys still alive.
#include <cstdio>

#include "chaos.h"

namespace chaos {

namespace {

constexpr uint32_t StoryRarity = 40;  // a story row is this much rarer than a world fault
constexpr int MaxWagePerCowboy = 30;  // cents a wage period: (skill 5 + 1) x 5

sim::StoryPlace Somewhere(Play& p, float minMetres, float maxMetres) {
  sim::Pos at = p.d.PlayerPosition();
  float d = p.dice.Metres(minMetres, maxMetres);
  bool east = p.dice.OneIn(2), north = p.dice.OneIn(2);
  return sim::StoryPlace{at.x + (east ? d : -d) * 0.6f, at.y + (north ? d : -d) * 0.8f, at.z};
}

void Begin(Play& p, sim::Episode e, sim::StoryPlace to, int hours = 8) {
  if (!p.d.BeginStory(e, to, hours)) return;
  p.Struck(std::string("the story: ") + sim::EpisodeName(e));
}

void Mission(Play& p) {
  p.d.story().missionFrames = p.dice.Between(300, 9000);
  bool here = p.dice.OneIn(2);  // the mission's location where he stands, or far off
  Begin(p, sim::Episode::Mission, here ? sim::StoryPlace() : Somewhere(p, 500.0f, 3000.0f));
}
void Encounter(Play& p) {
  p.d.story().encounterFrames = p.dice.Between(150, 3000);
  Begin(p, sim::Episode::Encounter, sim::StoryPlace());
}
void Death(Play& p) { Begin(p, sim::Episode::Death, Somewhere(p, 500.0f, 2500.0f)); }
void Arrest(Play& p) { Begin(p, sim::Episode::Arrest, Somewhere(p, 800.0f, 3000.0f)); }
void FastTravel(Play& p) { Begin(p, sim::Episode::FastTravel, Somewhere(p, 300.0f, 3000.0f)); }
void Sleep(Play& p) { Begin(p, sim::Episode::Sleep, sim::StoryPlace(), p.dice.Between(2, 12)); }
void Wanted(Play& p) {
  p.d.story().lawIncident = !p.d.story().lawIncident;
  p.Struck(p.d.story().lawIncident ? "the law is after the player" : "the law gives up");
}
void Fight(Play& p) {
  p.d.story().fighters = p.d.story().fighters > 0 ? 0 : p.dice.Between(1, 4);
  p.Struck(p.d.story().fighters > 0 ? "someone fights the player" : "the fight is over");
}

const std::vector<Row>& StoryRows() {
  static const std::vector<Row> rows = {
      {"a mission", 3, Mission},       {"a random encounter", 2, Encounter}, {"the player dies", 2, Death},
      {"the player is arrested", 1, Arrest}, {"a fast travel", 2, FastTravel}, {"a night's sleep", 2, Sleep},
      {"the law after the player, or not", 1, Wanted}, {"a fight, or its end", 1, Fight},
  };
  return rows;
}

}  // namespace

void StoryTurn(Play& p, uint32_t oneIn) {
  if (p.Quiet() || p.d.story().Busy()) return;
  if (p.dice.OneIn(oneIn * StoryRarity)) ActOne(p, StoryRows());
}

void CheckStory(Play& p, std::vector<std::string>& out) {
  const sim::World& w = p.d.world();
  const sim::Story& s = w.story;
  if (!s.ScreenShown(w) && !p.d.Texts().empty())
    out.push_back("the mode drew \"" + p.d.Texts().front().text + "\" where the screen is not shown (" +
                  (s.Busy() ? s.Describe() : std::string("a menu or a loading screen")) + ")");
  bool raidMayRide = s.FreeRoam(w) && !s.randomEventFlag;
  for (uint32_t h : w.createdLog) {
    const sim::Character* c = w.Find(h);
    if (c == nullptr || raidMayRide) continue;
    sim::Role r = w.RoleOf(*c);
    if (r == sim::Role::Rustler || r == sim::Role::RustlerHorse)
      out.push_back(std::string("a rustler was brought out outside free roam (") +
                    (s.Busy() ? s.Describe() : "a menu, a loading screen or an encounter") + ")");
  }
}

int32_t MostWagesFor(Play& p, int periods) {
  int living = 0;
  for (const sim::Character* c : p.Mine(sim::Role::Cowboy)) living += c->alive;
  // And the hands the mode sent away in this very frame: the pass that pays them may be the one
  // whose C switch lets them go.
  const sim::World& w = p.d.world();
  for (uint32_t h : w.deletedLog) {
    const sim::Character* c = w.Find(h);
    living += c != nullptr && p.OfThisLoad(*c) && w.RoleOf(*c) == sim::Role::Cowboy;
  }
  return living * MaxWagePerCowboy * periods;
}

}  // namespace chaos
