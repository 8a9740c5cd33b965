// One game hour of screen text: the overlay every frame, a status message every ten seconds and a
// coordinate capture (a one-frame message) every seven. Prints the heap in use after the first
// minute and at every ten minutes after; a flat figure means the texts handed to the game do not
// pile up. Not a test: run it and read the figures.
//
// usage: text_soak_bench [minutes]   (default 60)
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "driver.h"
#include "platform.h"

int main(int argc, char** argv) {
  const int minutes = argc > 1 ? std::atoi(argv[1]) : 60;
  sim::Driver d;
  if (!d.Load()) {
    std::fprintf(stderr, "%s: %s\n", d.PluginPath().c_str(), d.LoadError().c_str());
    return 1;
  }

  size_t texts = 0;
  d.SetObserver([&](sim::Driver& dr) { texts += dr.Texts().size(); });

  // One minute of play: keys every few seconds, as through the whole hour.
  auto playMinute = [&] {
    for (int s = 0; s < 60; ++s) {
      if (s % 10 == 0) d.TapKey(sim::KeyPageUp);
      if (s % 7 == 0) d.TapKey(sim::KeyP);
      d.RunFor(1000);
    }
  };

  std::printf("%-10s %14s %14s\n", "game time", "heap in use", "texts drawn");  // stdout's buffer now
  auto wall = std::chrono::steady_clock::now();
  playMinute();
  const size_t start = sim::HeapInUse();
  std::printf("%7d min %14zu %14zu\n", 1, start, texts);
  for (int m = 2; m <= minutes; ++m) {
    playMinute();
    if (m % 10 == 0 || m == minutes) std::printf("%7d min %14zu %14zu\n", m, sim::HeapInUse(), texts);
  }
  const size_t end = sim::HeapInUse();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();

  std::printf("heap growth over %d game minutes: %lld bytes (%zu texts drawn, %.1f s of wall time)\n",
              minutes - 1, static_cast<long long>(end) - static_cast<long long>(start), texts, seconds);
  for (const std::string& v : d.Violations()) std::printf("contract violation: %s\n", v.c_str());
  return d.Violations().empty() ? 0 : 1;
}
