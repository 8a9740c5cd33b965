// drover-frame-cost: sets up one of the benchmarks' situations, then plays a number of frames
// between callgrind's markers, so that callgrind counts the instructions of those frames only
// (run it under valgrind --tool=callgrind --collect-atstart=no; tools/bench-instructions.sh does).
// Outside valgrind it simply plays them.
//
// usage: drover-frame-cost CASE [FRAMES]   (CASE: idle, idle-hidden, herd-10, herd-100, herd-1000;
//                                            FRAMES: default 300)
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cases.h"
#include "driver.h"

namespace {

struct Case {
  const char* name;
  int cows;  // -1: idle
  bool overlay;
};

const Case Cases[] = {
    {"idle", -1, true}, {"idle-hidden", -1, false}, {"herd-10", 10, true}, {"herd-100", 100, true}, {"herd-1000", 1000, true},
};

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

  sim::Driver d;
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

  uint64_t calls = d.host().meter.nativeCalls;
  CALLGRIND_TOGGLE_COLLECT;
  d.RunFrames(frames);
  CALLGRIND_TOGGLE_COLLECT;
  calls = d.host().meter.nativeCalls - calls;

  std::printf("case %s: %d frames, %llu native calls%s%s\n", c->name, frames, static_cast<unsigned long long>(calls),
              lifted.empty() ? "" : "; ", lifted.c_str());
  return d.Violations().empty() ? 0 : 1;
}
