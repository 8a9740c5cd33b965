// Playing the cowboy side of the mode: hiring at Buy Camp A through the "Hire Cowboy" prompt with
// the game's draws chosen, and reading the roster back from the world and the overlay.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sim_fixture.h"

namespace cowboys_test {

constexpr float CampX = 1422.6973f, CampY = 295.06317f, CampZ = 88.96283f;  // Buy Camp A

// The draws of one hire, in the order the game is asked for them.
struct Draws {
  int skill = 1;
  int name = 0;    // index into the fifteen names
  int horse = 0;   // index into the four horse models
  int saddle = 0;  // index into the 69 saddles
};

inline uint32_t H(const char* name) { return sim::HashName(name); }

inline float SlotFloat(uint64_t slot) {
  uint32_t bits = static_cast<uint32_t>(slot);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

class CowboyTest : public SimTest {
 protected:
  sim::Driver& d() { return driver(); }

  // For a table of cases that each need a fresh load: ends the current play, failing on any
  // contract violation it saw, so the next driver() starts anew.
  void Restart() {
    if (!driver_) return;
    for (const std::string& v : driver_->Violations()) ADD_FAILURE() << "contract violation: " << v;
    driver_.reset();
  }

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

  std::vector<const sim::Character*> Riders() { return d().Characters(sim::Role::Cowboy); }
  std::vector<const sim::Character*> Horses() { return d().Characters(sim::Role::CowboyHorse); }
  sim::Character& Mutable(uint32_t handle) { return *d().world().Find(handle); }

  // The overlay line that starts with the prefix, "" when none was drawn in the last frame.
  std::string OverlayLine(const std::string& prefix) {
    for (const sim::ScreenText& t : d().Texts())
      if (t.text.compare(0, prefix.size(), prefix) == 0) return t.text;
    return "";
  }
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
