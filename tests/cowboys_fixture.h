// Playing the cowboy side of the mode: hiring at Buy Camp A through the "Hire Cowboy" prompt with
// the game's draws chosen, and reading the roster back from the world and the overlay.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sim_fixture.h"

namespace cowboys_test {

constexpr Vec3 FirstBuyCamp = NthCamp(CampKind::Buy, 0).position;
constexpr float CampX = FirstBuyCamp.x, CampY = FirstBuyCamp.y, CampZ = FirstBuyCamp.z;  // the first buy camp

// The draws of one hire, in the order the game is asked for them.
struct Draws {
  int skill = 1;
  int name = 0;    // index into the fifteen names
  int horse = 0;   // index into the four horse models
  int saddle = 0;  // index into the 69 saddles
};


class CowboyTest : public SimTest {
 protected:
  // Loads the plug-in with the player standing at the camp, set-up and first passes done.
  void StartAtCamp() {
    LoadPlugin();
    d().SetPlayerPosition(CampX, CampY);
    d().RunFrames(2);
  }

  // Completes the prompt and plays on past the pause and the spawn; false when the prompt was
  // not on offer.
  bool Hire(const Draws& w) {
    if (!d().CompletePrompt("Hire Cowboy")) return false;
    d().ForceRandom({w.horse, w.saddle, w.skill, w.name});
    d().RunFor(1000);
    return true;
  }

  // Plays frame by frame until the game time reaches `until`, returning each status line as it
  // first appears (a message lasts 3 s, so a long run would miss it at the end).
  std::vector<std::string> PlayUntil(int64_t until) {
    std::vector<std::string> seen;
    std::string last = d().StatusLine();
    while (d().GameTime() < until) {
      d().RunFrames(1);
      std::string now = d().StatusLine();
      if (now != last && !now.empty()) seen.push_back(now);
      last = now;
    }
    return seen;
  }

  // Buys one cow at the camp the player stands at, the stray roll kept out of the strays.
  void Buy() {
    ASSERT_TRUE(d().CompletePrompt("Buy Cows"));
    d().ForceRandom({0, 99});
    d().RunFor(1000);
  }

  std::vector<const sim::Character*> Riders() { return d().Characters(sim::Role::Cowboy); }
  std::vector<const sim::Character*> Horses() { return d().Characters(sim::Role::CowboyHorse); }

  int ReputationShown() { return std::atoi(OverlayLine("Reputation: ").c_str() + 12); }
  std::string RosterShown() { return OverlayLine("Cowboys hired: "); }

  // Cowboy blips that exist now.
  std::vector<const sim::Blip*> CowboyBlips() {
    std::vector<const sim::Blip*> out;
    for (const sim::Blip* b : d().Blips())
      if (b->style == H("BLIP_STYLE_PLAYER")) out.push_back(b);
    return out;
  }

  int32_t TakenSoFar() {
    int32_t sum = 0;
    for (const sim::LedgerEntry& e : d().Ledger())
      if (e.kind == "take") sum -= e.delta;
    return sum;
  }
};

}  // namespace cowboys_test
