// The game's calendar, its loading screens and its saves: what a save keeps and what loading one
// brings back.
#include "world.h"

namespace sim {

// Behind a loading screen the world is not played, and its clock stands; it runs again from the
// first frame the screen is down, whether or not the player is in control yet.
void World::AdvanceCalendar(int64_t gameMs) {
  if (LoadingScreenUp() || (pauseMenuOpen && readings.calendarStandsInMenu)) return;
  calendarRemainderMs += gameMs * CalendarRate;
  calendarSeconds += calendarRemainderMs / 1000;
  calendarRemainderMs %= 1000;
}

void World::StepLoading() {
  if (savePendingFrames > 0) --savePendingFrames;
  if (loadingFramesLeft > 0)
    --loadingFramesLeft;
  else if (controlOffFramesLeft > 0)
    --controlOffFramesLeft;
}

void World::MakeSave(bool autosave) {
  Save save;
  save.madeAtGameMs = gameTimeMs;
  save.calendarSeconds = calendarSeconds;
  save.cash = cash;
  save.clockDay = clockDay;
  if (const Character* player = Find(playerHandle)) save.player = player->pos;
  save.autosave = autosave;
  saves.push_back(save);
}

void World::LoadSave(const Save& save) {
  calendarSeconds = save.calendarSeconds;
  calendarRemainderMs = 0;
  clockDay = save.clockDay;
  int32_t delta = save.cash - cash;
  cash = save.cash;
  AddLedger(delta, "load", 0);
  for (auto& entry : characters) {
    Character& c = entry.second;
    if (c.isPlayer) {
      c.pos = save.player;
      c.mount = 0;
      continue;
    }
    Vanish(c.handle);
  }
  playerMounted = false;
  playerAiming = false;
  playerAimTarget = 0;
  story.Settle();  // whatever episode ran is over: the save was made in free roam
  ShowLoadingScreen();
}

}  // namespace sim
