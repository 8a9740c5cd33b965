// The record of a scenario run.
#include "scenario.h"

namespace scenarios {

void Run::Note(const sim::Driver& d, const std::string& text) {
  timeline.push_back({d.GameTime(), text});
  if (onEvent) onEvent(timeline.back());
}

bool Run::Expect(const sim::Driver& d, bool holds, const std::string& what) {
  if (!holds) {
    failures.push_back(what);
    Note(d, "FAILED: " + what);
  }
  return holds;
}

const Scenario* FindScenario(const std::string& name) {
  for (const Scenario& s : Catalogue())
    if (name == s.name) return &s;
  return nullptr;
}

}  // namespace scenarios
