// drover-frame-cost: sets up one of the benchmarks' situations, then plays a number of frames
// between callgrind's markers, so that callgrind counts the instructions of those frames only
// (run it under valgrind --tool=callgrind --collect-atstart=no; tools/bench-instructions.sh does).
// Outside valgrind it plays them counting the plug-in's heap allocations instead (the count needs
// the hook's timing, which would add to the simulator's instructions), and prints them. The case
// "drive" plays the default scenario whole, frames and allocations counted from its load.
//
// usage: drover-frame-cost CASE [FRAMES]   (CASE: idle, idle-hidden, herd-10, herd-100, herd-100-book, herd-1000,
//                                            herd-100-full-book, drive; FRAMES: default 300, not for drive)
#include <valgrind/callgrind.h>
#include <valgrind/valgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cases.h"
#include "driver.h"
#include "scenario.h"

namespace {

struct Case {
  const char* name;
  int cows;  // -1: idle; -2: the default scenario; -3: a start standing 100 cows up from the book
  bool overlay;
  bool book = false;  // KeepRanch: the ranch book kept
  bool fullBook = false;  // the book found at the start holds as many older entries as it keeps
};

const Case Cases[] = {
    {"idle", -1, true},      {"idle-hidden", -1, false}, {"herd-10", 10, true},
    {"herd-100", 100, true}, {"herd-1000", 1000, true},  {"drive", -2, true},
    {"herd-100-book", 100, true, true}, {"herd-100-full-book", 100, true, true, true},
    {"stand-up-100", -3, true, true},
};

// A book of a long play, as the start finds it: 159 older entries, each folded to a herd and its
// strays about their places and three cowboys, the herd a different size each time, and the
// newest (the ranch the start stands up) with nothing.
std::string FullBook() {
  std::string text = "Drover ranch book, version 1\n";
  char line[160];
  const int64_t first = sim::World::CalendarStart - 200 * 60;
  for (int i = 0; i < 160; ++i) {
    std::snprintf(line, sizeof line, "entry %lld purchase\nswitches herding 0 raids 0 cowboys 1 overlay 1\n"
                                     "standing reputation 4 skill 1 pace 1.00 wages-paid-ms-ago 60000\n",
                  static_cast<long long>(first + i * 60));
    text += line;
    if (i < 159) {
      std::snprintf(line, sizeof line, "cows %d 1422.70 295.06 88.96 herd\ncows 4 1402.70 291.06 88.96 stray\n",
                    20 + i % 90);
      text += line;
      for (const char* name : {"Jake", "Buck", "Wes"}) {
        std::snprintf(line, sizeof line, "cowboy 3 20.00 working 1420.00 290.00 88.00 %s\n", name);
        text += line;
      }
    }
    text += "end\n";
  }
  return text;
}

// A driver whose plug-in plays from a game folder of its own, with KeepRanch when the case keeps
// the book.
sim::DriverOptions OptionsOf(const Case& c) {
  sim::DriverOptions o;
  if (c.book) {
    o.pluginFolder = sim::FreshFolder("drover-frame-cost");
    o.removePluginFolder = true;
  }
  return o;
}

// 100 cows and three hands herded with the book kept, saved, then the save loaded: the frames from
// the load, and from the player's control, until the 100 stand again.
int StandUp(sim::Driver& d) {
  if (!bench::SetUpHerd(d, 100, 3)) return 1;
  d.RunFrames(30);
  d.SaveGame();
  d.LoadSave();
  uint64_t loaded = d.Frame(), control = 0;
  bool stood = d.RunUntil(
      [&] {
        if (control == 0 && d.world().PlayerInControl()) control = d.Frame();
        return bench::OverlayNumber(d, "Herd size: ") == 100 && d.Characters(sim::Role::Cow).size() == 100;
      },
      3000);
  std::printf("case stand-up-100: %llu frames from the save's load to 100 cows standing again, %llu of them after the "
              "player was in control\n",
              static_cast<unsigned long long>(d.Frame() - loaded), static_cast<unsigned long long>(d.Frame() - control));
  return stood && d.Violations().empty() ? 0 : 1;
}

// What the measured frames cost: frames, native calls and, when counted, allocations.
void Report(const Case& c, int64_t frames, uint64_t calls, uint64_t allocations, bool counted,
            const std::string& lifted) {
  std::printf("case %s: %lld frames, %llu native calls", c.name, static_cast<long long>(frames),
              static_cast<unsigned long long>(calls));
  if (counted) std::printf(", %llu allocations", static_cast<unsigned long long>(allocations));
  std::printf("%s%s\n", lifted.empty() ? "" : "; ", lifted.c_str());
}

// The default scenario, whole: every frame from the load on is measured.
int PlayDrive(const Case& c, bool counting) {
  const scenarios::Scenario& s = scenarios::Catalogue().front();
  sim::Driver d(scenarios::OptionsFor(s.defaultSeed));
  d.host().meter.timing = counting;
  if (!d.Load()) {
    std::fprintf(stderr, "drover-frame-cost: cannot load the plug-in: %s\n", d.LoadError().c_str());
    return 1;
  }
  scenarios::Run run;
  scenarios::Play(s, d, run);
  Report(c, static_cast<int64_t>(d.Frame()), d.host().meter.nativeCalls, d.host().meter.allocations, counting, "");
  return run.Passed() && d.Violations().empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const Case* c = nullptr;
  for (const Case& k : Cases)
    if (argc > 1 && std::strcmp(argv[1], k.name) == 0) c = &k;
  int frames = argc > 2 ? std::atoi(argv[2]) : 300;
  if (c == nullptr || frames <= 0) {
    std::fprintf(stderr, "usage: drover-frame-cost CASE [FRAMES]; CASE is one of:");
    for (const Case& k : Cases) std::fprintf(stderr, " %s", k.name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  const bool counting = !RUNNING_ON_VALGRIND;
  if (c->cows == -2) return PlayDrive(*c, counting);

  sim::Driver d(OptionsOf(*c));
  if (c->book && !d.WriteBesidePlugin("Drover.ini", "[Ranch]\nKeepRanch = yes\n")) return 1;
  if (c->fullBook && !d.WriteBesidePlugin("Drover.ranch", FullBook())) return 1;
  if (c->cows == -3) {
    bench::LiftCharacterPool(d, 300);
    return StandUp(d);
  }
  std::string lifted;
  bool ready = false;
  if (c->cows < 0) {
    ready = bench::SetUpIdle(d, c->overlay);
  } else {
    lifted = bench::LiftCharacterPool(d, c->cows + 10);
    ready = bench::SetUpHerd(d, c->cows, 3);
  }
  if (!ready || !d.Violations().empty()) {
    std::fprintf(stderr, "drover-frame-cost: %s could not be set up%s%s\n", c->name,
                 d.Violations().empty() ? "" : ": ", d.Violations().empty() ? "" : d.Violations().front().c_str());
    return 1;
  }

  sim::Host::Meter& meter = d.host().meter;
  meter.timing = counting;
  uint64_t calls = meter.nativeCalls, allocations = meter.allocations;
  CALLGRIND_TOGGLE_COLLECT;
  d.RunFrames(frames);
  CALLGRIND_TOGGLE_COLLECT;
  meter.timing = false;
  Report(*c, frames, meter.nativeCalls - calls, meter.allocations - allocations, counting, lifted);
  if (!counting) return d.Violations().empty() ? 0 : 1;
  // The share of the story's questions (free roam, the screen, missions) in those native calls,
  // from a call log over as many frames more, outside valgrind.
  static const char* const story[] = {"IsScreenFadedIn", "LoadingScreenActive", "IsPauseMenuActive", "IsHudHidden",
                                      "PlayerControlOn", "IsRadarHidden", "IsPlayerPlaying", "MissionFlag",
                                      "RandomEventFlag", "LawIncidentActive", "PedsInCombatWith"};
  d.SetCallLog(true);
  d.RunFrames(frames);
  long asked = 0;
  for (const sim::CallRecord& call : d.CallLog())
    for (const char* name : story) asked += call.name == name;
  std::printf("case %s: %.2f of the story's questions a frame\n", c->name, static_cast<double>(asked) / frames);
  return d.Violations().empty() ? 0 : 1;
}
