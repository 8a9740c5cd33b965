// The hostile game: the faults it deals at random moments, one catalogue row each, and what it
// does on its own every frame (the calendar, bringing the player back after a death).
#include "chaos.h"

namespace chaos {

namespace {

constexpr int64_t GameDayMs = 24 * 3600000ll;
constexpr int64_t PlayerRespawnMs = 10000;
const char* const Models[] = {"A_C_COW", "A_M_M_RANCHER_01", "A_C_HORSE_KENTUCKYSADDLE_BLACK",
                              "A_C_HORSE_KENTUCKYSADDLE_GREY"};

// Any existing character, the player among them when `player` is true; 0 when there is none.
uint32_t AnyCharacter(Play& p, bool player) {
  std::vector<const sim::Character*> all = p.d.AllCharacters();
  std::vector<uint32_t> pick;
  for (const sim::Character* c : all)
    if (player || !c->isPlayer) pick.push_back(c->handle);
  return pick.empty() ? 0 : pick[p.dice.Below(static_cast<uint32_t>(pick.size()))];
}

std::string Describe(Play& p, uint32_t handle) {
  const sim::Character* c = p.d.FindCharacter(handle);
  if (c == nullptr) return std::to_string(handle);
  return std::string(sim::RoleName(p.d.world().RoleOf(*c))) + " " + std::to_string(handle);
}

// ---- the rows ---------------------------------------------------------------------------------

void KillOne(Play& p) {
  uint32_t h = AnyCharacter(p, true);
  if (h == 0) return;
  p.d.Kill(h);
  if (h == p.d.Player()) p.playerDiedAtMs = p.d.GameTime();
  p.Struck("kills a character", Describe(p, h));
}

void VanishOne(Play& p) {
  uint32_t h = AnyCharacter(p, false);  // the player always stays in the world
  if (h == 0) return;
  p.d.Vanish(h);
  p.Struck("makes a character vanish", Describe(p, h));
}

void FailCreations(Play& p) {
  int n = p.dice.Between(1, 4);
  p.d.FailNextCreations(n);
  p.Struck("fails the next creations", std::to_string(n));
}

void FailCreationsOfAModel(Play& p) {
  const char* model = Models[p.dice.Below(4)];
  p.d.FailNextCreationsOf(model, p.dice.Between(1, 3));
  p.Struck("fails creations of one model", model);
}

void DelayModelLoads(Play& p) {
  int frames = p.dice.Between(2, 150);
  p.d.SetModelLoadFrames(frames);
  p.Struck("delays model loads", std::to_string(frames) + " frames");
}

void LoadModelsPromptly(Play& p) {
  p.d.SetModelLoadFrames(1);
  p.Struck("loads models promptly again");
}

void FailGroundQueries(Play& p) {
  int n = p.dice.Between(1, 6);
  p.d.FailGroundHeight(n);
  p.Struck("fails ground queries", std::to_string(n));
}

void FailTheClipboard(Play& p) {
  int n = p.dice.Between(1, 3);
  switch (p.dice.Below(4)) {
    case 0: p.d.FailOpenClipboard(n); return p.Struck("fails the clipboard", "OpenClipboard");
    case 1: p.d.FailSetClipboardData(n); return p.Struck("fails the clipboard", "SetClipboardData");
    case 2: p.d.FailGlobalAlloc(n); return p.Struck("fails the clipboard", "GlobalAlloc");
    default: p.d.FailGlobalLock(n); return p.Struck("fails the clipboard", "GlobalLock");
  }
}

void BlockTheFile(Play& p) {
  p.d.BlockFile("player_coords.txt");
  p.Struck("blocks the file");
}

void FreeTheFile(Play& p) {
  p.d.UnblockFile("player_coords.txt");
  p.Struck("frees the file");
}

void DayForwards(Play& p) {
  int days = p.dice.Between(1, 3);
  p.d.SetClockDay(p.d.world().clockDay + days);
  p.Struck("moves the day forwards (the player slept)", std::to_string(days));
}

void DayBack(Play& p) {
  int days = p.dice.Between(1, 2);
  p.d.SetClockDay(p.d.world().clockDay - days);
  p.Struck("moves the day back (an older save)", std::to_string(days));
}

void ReuseGoneHandles(Play& p) {
  int n = p.dice.Between(1, 3);
  p.d.ReuseGoneHandles(n);
  p.Struck("gives the handles of gone characters out again", std::to_string(n));
}

// Where the hook starts the script again when a save loads, a coin makes this a save load instead,
// so the script starts again about as often as the plug-in reloads.
void ReloadThePlugin(Play& p) {
  if (p.d.Readings().restartsScriptOnLoad && p.dice.OneIn(2)) {
    LoadSave(p);
    return p.Struck("loads a save: the hook starts the script again");
  }
  Reload(p);
  p.Struck("reloads the plug-in");
}

}  // namespace

const std::vector<Row>& WorldFaults() {
  static const std::vector<Row> rows = {
      {"kill a character, the player included", 5, KillOne},
      {"make a character vanish", 4, VanishOne},
      {"fail the next creations", 2, FailCreations},
      {"fail creations of one model", 1, FailCreationsOfAModel},
      {"delay model loads", 2, DelayModelLoads},
      {"load models promptly again", 2, LoadModelsPromptly},
      {"fail ground queries", 2, FailGroundQueries},
      {"fail the clipboard", 2, FailTheClipboard},
      {"block the coordinates file", 1, BlockTheFile},
      {"free the coordinates file", 1, FreeTheFile},
      {"move the day forwards", 2, DayForwards},
      {"move the day back", 1, DayBack},
      {"give a gone character's handle to the next one made", 2, ReuseGoneHandles},
      {"reload the plug-in, or load a save", 1, ReloadThePlugin},
  };
  return rows;
}

void WorldTurn(Play& p, uint32_t oneIn) {
  sim::World& w = p.d.world();
  if (p.playerDiedAtMs >= 0 && p.d.GameTime() - p.playerDiedAtMs > PlayerRespawnMs) {
    w.Player().alive = true;
    p.playerDiedAtMs = -1;
  }
  int64_t day = p.d.GameTime() / GameDayMs;  // the calendar turns at midnight
  if (p.dayNumber >= 0 && day != p.dayNumber) p.d.SetClockDay(w.clockDay + 1);
  p.dayNumber = day;
  if (p.Quiet()) return;  // the ranch stands up again: what stands must be told
  if (p.dice.OneIn(oneIn)) ActOne(p, WorldFaults());
  if (p.keepsRanch) BookTurn(p, oneIn);
  if (p.playsStory) StoryTurn(p, oneIn);
}

}  // namespace chaos
