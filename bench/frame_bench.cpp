// drover-bench: what the mode costs a frame in the simulated game, with Google Benchmark. Each
// figure is per frame (per hire, per sale for those two): the time, the native calls the plug-in
// made, the plug-in's own time in all and per native call, the simulator's time, and the heap
// allocations the plug-in made (sim/alloc_count.cpp counts them). The split
// comes from the processor's clock read in the hook when a native call starts and when its
// result is returned, and around each run of the script; those reads are charged to the
// simulator's side.
//
// usage: drover-bench [Google Benchmark options, e.g. --benchmark_filter=Herd]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "cases.h"
#include "driver.h"

namespace {

using Clock = std::chrono::steady_clock;

// The cost of what ran between Begin and End: wall time, the script's and the hook's clock ticks.
class Measure {
 public:
  explicit Measure(sim::Driver& d) : host_(d.host()) { host_.meter.timing = true; }
  ~Measure() { host_.meter.timing = false; }

  void Begin() {
    calls_ = host_.meter.nativeCalls;
    allocations_ = host_.meter.allocations;
    script_ = host_.meter.scriptTicks;
    hook_ = host_.meter.hookTicks;
    wall_ = Clock::now();
    ticks_ = sim::Host::Ticks();
  }
  void End() {
    uint64_t ticks = sim::Host::Ticks() - ticks_;
    double ns = std::chrono::duration<double, std::nano>(Clock::now() - wall_).count();
    double nsPerTick = ticks > 0 ? ns / static_cast<double>(ticks) : 0;
    nativeCalls += static_cast<double>(host_.meter.nativeCalls - calls_);
    allocations += static_cast<double>(host_.meter.allocations - allocations_);
    double plugin = static_cast<double>((host_.meter.scriptTicks - script_) - (host_.meter.hookTicks - hook_)) * nsPerTick;
    pluginNs += plugin;
    simulatorNs += ns - plugin;
  }

  // Figures per unit (frame, hire, sale) of `units` measured.
  void Report(benchmark::State& state, const char* unit) const {
    const double n = static_cast<double>(state.iterations());
    if (n == 0) return;
    state.counters[std::string("natives/") + unit] = nativeCalls / n;
    state.counters[std::string("plugin_ns/") + unit] = pluginNs / n;
    state.counters["plugin_ns/native"] = nativeCalls > 0 ? pluginNs / nativeCalls : 0;
    state.counters[std::string("sim_ns/") + unit] = simulatorNs / n;
    state.counters[std::string("allocs/") + unit] = allocations / n;
  }

  double nativeCalls = 0, pluginNs = 0, simulatorNs = 0, allocations = 0;

 private:
  sim::Host& host_;
  uint64_t calls_ = 0, allocations_ = 0, script_ = 0, hook_ = 0, ticks_ = 0;
  Clock::time_point wall_;
};

// Frame after frame of a steady situation: one iteration is one frame.
void PlayFrames(benchmark::State& state, sim::Driver& d) {
  Measure m(d);
  for (auto _ : state) {
    m.Begin();
    d.RunFrames(1);
    m.End();
  }
  m.Report(state, "frame");
  if (!d.Violations().empty()) state.SkipWithError(d.Violations().front().c_str());
}

void IdleOverlayOn(benchmark::State& state) {
  sim::Driver d;
  if (!bench::SetUpIdle(d, true)) return state.SkipWithError("the mode did not start with the overlay up");
  PlayFrames(state, d);
}
BENCHMARK(IdleOverlayOn);

void IdleOverlayOff(benchmark::State& state) {
  sim::Driver d;
  if (!bench::SetUpIdle(d, false)) return state.SkipWithError("the overlay did not go");
  PlayFrames(state, d);
}
BENCHMARK(IdleOverlayOff);

// Herding at a run with three cowboys; the argument is the herd's size.
void Herding(benchmark::State& state) {
  const int cows = static_cast<int>(state.range(0));
  sim::Driver d;
  std::string lifted = bench::LiftCharacterPool(d, cows + 10);
  if (!bench::SetUpHerd(d, cows, 3)) return state.SkipWithError("the herd could not be set up");
  if (!lifted.empty()) state.SetLabel(lifted);
  PlayFrames(state, d);
}
BENCHMARK(Herding)->ArgName("cows")->Arg(10)->Arg(100)->Arg(1000);

// One hire, from the completed prompt to the cowboy on the overlay (the plug-in's pause and the
// models' loading included); each iteration in a fresh game.
void Hire(benchmark::State& state) {
  double frames = 0;
  double natives = 0, plugin = 0, simulator = 0, allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto d = std::make_unique<sim::Driver>();
    if (!bench::SetUpHire(*d)) return state.SkipWithError("not at the buy camp");
    Measure m(*d);
    state.ResumeTiming();
    m.Begin();
    int played = bench::Hire(*d);
    m.End();
    state.PauseTiming();
    if (played == 0) return state.SkipWithError("the cowboy did not join");
    frames += played;
    natives += m.nativeCalls, plugin += m.pluginNs, simulator += m.simulatorNs, allocations += m.allocations;
    d.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frames/hire"] = frames / n;
  state.counters["natives/hire"] = natives / n;
  state.counters["plugin_ns/hire"] = plugin / n;
  state.counters["plugin_ns/native"] = natives > 0 ? plugin / natives : 0;
  state.counters["sim_ns/hire"] = simulator / n;
  state.counters["allocs/hire"] = allocations / n;
}
BENCHMARK(Hire)->Iterations(5)->Unit(benchmark::kMicrosecond);

// The frame in which 1,000 cows at the sale camp are sold; each iteration in a fresh game.
void SaleOf1000Cows(benchmark::State& state) {
  double natives = 0, plugin = 0, simulator = 0, allocations = 0;
  std::string lifted;
  for (auto _ : state) {
    state.PauseTiming();
    auto d = std::make_unique<sim::Driver>();
    lifted = bench::LiftCharacterPool(*d, 1010);
    if (!bench::SetUpSale(*d, 1000)) return state.SkipWithError("the cows could not be brought to the camp");
    Measure m(*d);
    state.ResumeTiming();
    m.Begin();
    bool sold = bench::Sell(*d);
    m.End();
    state.PauseTiming();
    if (!sold) return state.SkipWithError("the herd was not sold");
    natives += m.nativeCalls, plugin += m.pluginNs, simulator += m.simulatorNs, allocations += m.allocations;
    d.reset();
    state.ResumeTiming();
  }
  if (!lifted.empty()) state.SetLabel(lifted);
  const double n = static_cast<double>(state.iterations());
  state.counters["natives/sale"] = natives / n;
  state.counters["plugin_ns/sale"] = plugin / n;
  state.counters["plugin_ns/native"] = natives > 0 ? plugin / natives : 0;
  state.counters["sim_ns/sale"] = simulator / n;
  state.counters["allocs/sale"] = allocations / n;
}
BENCHMARK(SaleOf1000Cows)->Iterations(3)->Unit(benchmark::kMicrosecond);

// Buying cows and herding them with the ranch book kept, on a disk whose every write, flush and
// rename of the book takes 150 ms of real time: the longest frame, of the plug-in alone and of
// the whole frame. The book is written off the frame, so neither waits on the disk. Each
// iteration a fresh game: ten cows bought one by one at the camp, then 70 s of game time herding
// (a purchase writes the book, and the drive its place once a minute).
void BookOnASlowDisk(benchmark::State& state) {
  constexpr int32_t SlowDiskMs = 150;
  double longestPluginMs = 0, longestFrameMs = 0, frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    sim::DriverOptions options;
    options.pluginFolder = sim::FreshFolder("drover-bench");
    options.removePluginFolder = true;
    auto d = std::make_unique<sim::Driver>(options);
    if (!d->WriteBesidePlugin("Drover.ini", "[Ranch]\nKeepRanch = yes\n") || !bench::SetUpHire(*d))
      return state.SkipWithError("not at the buy camp with the book kept");
    d->disk().realTime = true;
    d->disk().slowMs = SlowDiskMs;
    Measure m(*d);
    state.ResumeTiming();
    auto frame = [&] {
      double plugin = m.pluginNs;
      auto wall = Clock::now();
      m.Begin();
      d->RunFrames(1);
      m.End();
      longestFrameMs = std::max(longestFrameMs, std::chrono::duration<double, std::milli>(Clock::now() - wall).count());
      longestPluginMs = std::max(longestPluginMs, (m.pluginNs - plugin) / 1e6);
      ++frames;
    };
    for (int cow = 1; cow <= 10; ++cow) {
      if (!d->CompletePrompt("Buy Cows")) return state.SkipWithError("no Buy Cows prompt");
      for (int i = 0; i < 60 && bench::OverlayNumber(*d, "Herd size: ") < cow; ++i) frame();
      for (int i = 0; i < 20; ++i) frame();  // the pause after a purchase
    }
    d->TapKey(sim::KeyK);
    for (int i = 0; i < 70 * 30; ++i) frame();
    state.PauseTiming();
    if (bench::OverlayNumber(*d, "Herd size: ") != 10) return state.SkipWithError("the ten cows were not bought");
    d.reset();
    state.ResumeTiming();
  }
  state.counters["longest_plugin_frame_ms"] = longestPluginMs;
  state.counters["longest_frame_ms"] = longestFrameMs;
  state.counters["frames"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BookOnASlowDisk)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
