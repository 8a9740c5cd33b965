// The ranch book: a herd that outlives a save load and a restart of the game, and never a cow
// without its price.
#include <string>

#include "scenario.h"

namespace scenarios {

namespace {

constexpr Vec3 FirstBuyCamp = NthCamp(CampKind::Buy, 0).position;
constexpr float CampX = FirstBuyCamp.x, CampY = FirstBuyCamp.y, CampZ = FirstBuyCamp.z;  // the first buy camp
constexpr int64_t StandUpWithinMs = 10000;  // a loading screen, the player's control, the cows

int Herd(const sim::Driver& d) { return HudNumber(d, "Herd size"); }

// Money the mode took after the ledger's entry `from`: cows, hires, wages.
int32_t TakenSince(const sim::Driver& d, std::size_t from) {
  int32_t taken = 0;
  for (std::size_t i = from; i < d.Ledger().size(); ++i)
    if (d.Ledger()[i].kind == "take") taken -= d.Ledger()[i].delta;
  return taken;
}

// After a load or a restart: the herd of the save's moment stands again, the money as saved, and
// nothing is taken for the cows.
void ExpectHerdBack(sim::Driver& d, Run& run, int cows, int32_t savedCash, const char* after) {
  std::size_t ledgerAtLoad = d.Ledger().size();
  if (!WaitFor(d, run, [&] { return Herd(d) == cows && static_cast<int>(d.Characters(sim::Role::Cow).size()) == cows; },
               StandUpWithinMs, std::string("the ") + std::to_string(cows) + " cows of the save stand again after " + after))
    return;
  run.Note(d, std::to_string(Herd(d)) + " cows stand at the camp again, the player has " + Money(d.Cash()));
  run.Expect(d, d.Cash() == savedCash, std::string("the money is as saved after ") + after);
  run.Expect(d, TakenSince(d, ledgerAtLoad) == 0, std::string("nothing is charged for the cows after ") + after);
}

}  // namespace

// Six cows bought and saved, four more bought after the save: the save's load brings back the six
// and the money as saved; so does quitting and starting the game. Then the six are sold.
void PlayRanchBook(sim::Driver& d, Run& run) {
  d.SetCash(StartingCash(10, 0, 0));  // six cows before the save, four after
  d.SetPlayerPosition(CampX, CampY, CampZ);
  d.SetPlayerMounted(true);
  run.Note(d, "player rides into the buy camp with " + Money(d.Cash()));
  d.RunFrames(2);
  if (!BuyCows(d, run, 6)) return;
  RunFor(d, run, 1000);
  d.SaveGame();
  int32_t savedCash = d.Cash();
  run.Note(d, "the player saves the game with 6 cows and " + Money(savedCash));
  RunFor(d, run, 1000);
  if (!BuyCows(d, run, 4)) return;
  RunFor(d, run, 1000);

  d.LoadSave();
  run.Note(d, "the player loads the save");
  ExpectHerdBack(d, run, 6, savedCash, "the save's load");
  RunFor(d, run, 1000);

  d.RestartGame();
  run.Note(d, "the player quits the game and starts it again");
  ExpectHerdBack(d, run, 6, savedCash, "the game's restart");
  if (!TimeLeft(d, run)) return;

  DriveAndSell(d, run, "Run Herd", false);
}

}  // namespace scenarios
