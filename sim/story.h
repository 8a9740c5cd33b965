// The game's story as the simulated world plays it: missions, random encounters, death and
// respawn, arrest, fast travel and sleep, each an episode of steps a number of frames long, and
// what the game's free-roam scripts read of it (the mission flags, the screen's fade, the HUD and
// radar, the player playing and in control, the law and who fights the player).
#pragma once

#include <cstdint>
#include <string>

#include "sim_api.h"

namespace sim {

struct World;

struct StoryPlace {
  float x = 0, y = 0, z = 0;
};

enum class Episode { None, Mission, Encounter, Death, Arrest, FastTravel, Sleep };
SIM_API const char* EpisodeName(Episode e);

struct SIM_API Story {
  // What the natives answer.
  bool missionFlag = false;      // GET_MISSION_FLAG
  bool randomEventFlag = false;  // GET_RANDOM_EVENT_FLAG
  bool hudHidden = false;        // IS_HUD_HIDDEN
  bool radarHidden = false;      // IS_RADAR_HIDDEN
  bool controlOff = false;       // the story holds the player's control (IS_PLAYER_CONTROL_ON false)
  bool playing = true;           // IS_PLAYER_PLAYING: false while dead or being arrested
  bool fadedIn = true;           // IS_SCREEN_FADED_IN: false while the screen fades or stays dark
  bool lawIncident = false;      // IS_LAW_INCIDENT_ACTIVE
  int fighters = 0;              // characters of the game's own fighting the player, besides attackers

  // The episode under way, its step and the frames left in that step.
  Episode episode = Episode::None;
  int step = 0;
  int framesLeft = 0;
  StoryPlace to;                 // where a death, an arrest or a fast travel puts the player
  int sleepHours = 0;
  int missionFrames = 900;       // frames the mission flag stays on (30 s at 30 fps)
  int encounterFrames = 600;

  // Episodes begun, by kind, and characters of the script the game's clearing removed.
  long begun[7] = {};
  long scriptCharactersCleared = 0;

  bool Busy() const { return episode != Episode::None; }
  // Starts an episode; false while another is under way. `to` is a death's respawn point, an
  // arrest's law office, a fast travel's end and a mission's location (which it clears; none given:
  // where the player stands); `hours` a sleep's.
  bool Begin(Episode e, StoryPlace to = StoryPlace(), int hours = 8);
  // One frame, before the script runs: the episode moves on a step when its frames are spent.
  void Step(World& w);
  // What the game's free-roam scripts would call free roam in this frame.
  bool FreeRoam(const World& w) const;
  // The screen shows what the world looks like: faded in, no loading screen, no pause menu, no
  // cutscene (the HUD shown and the player in control).
  bool ScreenShown(const World& w) const;
  std::string Describe() const;  // "mission, step 1 of 2"
  // Back to free roam at once, the episode under way dropped (a save load); the tallies stay.
  void Settle();

 private:
  void Enter(World& w);  // the current step's changes, as it begins
};

// The game clears the area: every character handed back to the game within the radius of the point
// goes, and, under the area-clear reading's harsher answer, those the script still owns too.
// The world's own people are refilled at once, so they are left as they are.
SIM_API int ClearArea(World& w, float x, float y, float radius);

}  // namespace sim
