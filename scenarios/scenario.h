// Scenarios: scripted plays of the mode against the simulated game, written once and run by
// drover-sim, the host test suite and the Windows runner under Wine.
//
// To add one: write `static void PlayMyThing(sim::Driver& d, scenarios::Run& run)` in a file of
// this folder (see drive.cpp), and add a row to the table in catalogue.cpp. A scenario drives the
// player through the driver, notes what the player saw and did with run.Note(...), and states what
// must hold with run.Expect(...). It must be deterministic: everything it does follows from the
// driver's seeds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "driver.h"

namespace scenarios {

// What one scenario run records: the timeline, failed expectations and the summary figures.
struct Run {
  struct Event {
    int64_t gameMs;
    std::string text;
  };
  std::vector<Event> timeline;
  std::vector<std::string> failures;
  int64_t lengthMs = 0;  // game time the scenario may use; 0: its own default
  std::function<void(const Event&)> onEvent;  // called as each event is noted (live output)

  void Note(const sim::Driver& d, const std::string& text);
  // Records a failure (with the game time) when `holds` is false; returns holds.
  bool Expect(const sim::Driver& d, bool holds, const std::string& what);
  bool Passed() const { return failures.empty(); }
};

struct Scenario {
  const char* name;
  const char* summary;
  int64_t defaultLengthMs;  // game time
  uint64_t defaultSeed;
  void (*play)(sim::Driver& d, Run& run);
};

// Every scenario, in the order drover-sim lists them; the first is the default.
const std::vector<Scenario>& Catalogue();
const Scenario* FindScenario(const std::string& name);

}  // namespace scenarios
