// The story's episodes, step by step, and the area clearing behind them.
#include "story.h"

#include <cstdio>

#include "world.h"

namespace sim {

namespace {

constexpr int FadeFrames = 30;         // a fade out or in, one second at 30 fps
constexpr int DarkFrames = 60;         // the screen dark while the game moves things
constexpr int CutsceneFrames = 90;     // a mission's intro
constexpr int TravelMenuFrames = 60;   // the fast-travel menu up
constexpr int HudBackFrames = 30;      // after a fast travel, before the HUD comes back
constexpr float DeathClearMetres = 200.0f;
constexpr float ArrestClearMetres = 500.0f;
constexpr float SleepClearMetres = 300.0f;
constexpr float MissionClearMetres = 50.0f;  // the mission's own location, where it starts

// The steps of each episode; Enter acts on each as it begins.
int StepsOf(Episode e) {
  switch (e) {
    case Episode::Mission: return 3;     // cutscene, mission, end
    case Episode::Encounter: return 2;   // encounter, end
    case Episode::Death: return 4;       // dying on a fading screen, dark (cleared, respawned), fading in, end
    case Episode::Arrest: return 4;      // the same, to the law office
    case Episode::FastTravel: return 3;  // menu, moved with the HUD off, end
    case Episode::Sleep: return 4;       // fading out, dark (the clock moves on, cleared), fading in, end
    case Episode::None: break;
  }
  return 0;
}

void MovePlayer(World& w, const StoryPlace& to) {
  Character& player = w.Player();
  player.pos = {to.x, to.y, to.z};
  player.groundKnown = false;
}

}  // namespace

const char* EpisodeName(Episode e) {
  switch (e) {
    case Episode::None: return "none";
    case Episode::Mission: return "mission";
    case Episode::Encounter: return "encounter";
    case Episode::Death: return "death";
    case Episode::Arrest: return "arrest";
    case Episode::FastTravel: return "fast travel";
    case Episode::Sleep: return "sleep";
  }
  return "?";
}

int ClearArea(World& w, float x, float y, float radius) {
  int removed = 0;
  for (Character* c : w.InHandleOrder()) {
    if (!c->exists || c->isPlayer || c->ambient) continue;
    Pos p = w.PositionOf(*c);
    float dx = p.x - x, dy = p.y - y;
    if (dx * dx + dy * dy > radius * radius) continue;
    if (c->ownedByScript && !w.readings.areaClearRemoves) continue;
    if (c->ownedByScript) ++w.story.scriptCharactersCleared;
    w.Vanish(c->handle);
    ++removed;
  }
  return removed;
}

bool Story::Begin(Episode e, StoryPlace place, int hours) {
  if (Busy() || e == Episode::None) return false;
  episode = e;
  to = place;
  sleepHours = hours;
  ++begun[static_cast<int>(e)];
  framesLeft = 0;  // entered at the next Step, before the script runs
  step = -1;
  return true;
}

void Story::Enter(World& w) {
  const Character& player = w.Player();
  switch (episode) {
    case Episode::Mission:
      if (step == 0) {
        controlOff = hudHidden = radarHidden = true;
        framesLeft = CutsceneFrames;
      } else if (step == 1) {
        controlOff = hudHidden = radarHidden = false;
        missionFlag = true;
        bool placed = to.x != 0.0f || to.y != 0.0f;  // the mission's own location, else where it starts
        ClearArea(w, placed ? to.x : player.pos.x, placed ? to.y : player.pos.y, MissionClearMetres);
        framesLeft = missionFrames;
      } else {
        missionFlag = false;
      }
      break;
    case Episode::Encounter:
      randomEventFlag = step == 0;
      framesLeft = step == 0 ? encounterFrames : 0;
      break;
    case Episode::Death:
    case Episode::Arrest:
      if (step == 0) {
        playing = false;
        controlOff = true;
        fadedIn = false;
        framesLeft = FadeFrames;
      } else if (step == 1) {
        bool death = episode == Episode::Death;
        float radius = death ? DeathClearMetres : ArrestClearMetres;
        ClearArea(w, player.pos.x, player.pos.y, radius);
        if (!death) ClearArea(w, player.pos.x, player.pos.y, radius);  // an arrest clears twice
        lawIncident = false;
        MovePlayer(w, to);
        w.playerMounted = false;
        framesLeft = DarkFrames;
      } else if (step == 2) {
        framesLeft = FadeFrames;  // fading in: not yet faded in
      } else {
        fadedIn = true;
        playing = true;
        controlOff = false;
      }
      break;
    case Episode::FastTravel:
      if (step == 0) {
        hudHidden = radarHidden = true;
        controlOff = true;
        framesLeft = TravelMenuFrames;
      } else if (step == 1) {
        MovePlayer(w, to);
        framesLeft = HudBackFrames;
      } else {
        hudHidden = radarHidden = false;
        controlOff = false;
      }
      break;
    case Episode::Sleep:
      if (step == 0) {
        fadedIn = false;
        controlOff = true;
        framesLeft = FadeFrames;
      } else if (step == 1) {
        w.Sleep(sleepHours);
        ClearArea(w, player.pos.x, player.pos.y, SleepClearMetres);
        framesLeft = DarkFrames;
      } else if (step == 2) {
        framesLeft = FadeFrames;
      } else {
        fadedIn = true;
        controlOff = false;
      }
      break;
    case Episode::None:
      break;
  }
}

void Story::Step(World& w) {
  if (!Busy()) return;
  if (framesLeft > 0) {
    --framesLeft;
    if (framesLeft > 0) return;
  }
  ++step;
  if (step >= StepsOf(episode)) {
    episode = Episode::None;
    step = 0;
    return;
  }
  Enter(w);
  if (step == StepsOf(episode) - 1) {  // the last step only puts things back
    episode = Episode::None;
    step = 0;
  }
}

bool Story::ScreenShown(const World& w) const {
  return fadedIn && !w.LoadingScreenUp() && !w.pauseMenuOpen && !hudHidden && w.PlayerInControl();
}

bool Story::FreeRoam(const World& w) const { return ScreenShown(w) && playing && !missionFlag; }

void Story::Settle() {
  missionFlag = randomEventFlag = hudHidden = radarHidden = controlOff = lawIncident = false;
  playing = fadedIn = true;
  fighters = 0;
  episode = Episode::None;
  step = 0;
  framesLeft = 0;
}

std::string Story::Describe() const {
  char text[64];
  std::snprintf(text, sizeof text, "%s, step %d of %d", EpisodeName(episode), step + 1, StepsOf(episode));
  return text;
}

}  // namespace sim
