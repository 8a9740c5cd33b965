// The fuzz target: the input decides, frame by frame, how the game answers (which characters live,
// die or vanish, where they stand, odd places included, creations, model loads, ground and
// clipboard failures, money, the calendar, long frames, reloads, save loads) and what the player
// does. Its last byte decides the game's readings for the whole play, one bit each in the order
// of the simulator's table, a set bit the milder answer (so an empty input plays the harsher
// defaults). Any contract violation or failed check aborts with the frame and the last moves.
//
// Built with libFuzzer (the fuzz preset) it is drover-fuzz; built without it, drover-fuzz-replay
// plays the files it is given once each, which is how the regression inputs run in the suites.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "chaos.h"

namespace {

// The input, read as chances: each answer takes the bytes it needs; an input used up answers 0.
class InputDice : public chaos::Dice {
 public:
  InputDice(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  uint32_t Below(uint32_t n) override {
    if (n <= 1) return 0;
    uint32_t v = 0;
    for (uint32_t span = n - 1; span != 0; span >>= 8) v = (v << 8) | Byte();
    return v % n;
  }
  bool UsedUp() const { return at_ >= size_; }

 private:
  uint32_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  const uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

constexpr int MaxFrames = 20000;         // per input, so that one run stays short
constexpr int64_t LongestFrameMs = 16 * 60000;  // a hitch long enough to reach the raid roll

// The next frame comes after a hitch: the game's timer and the tick count jump before it runs.
void LongFrame(chaos::Play& p) {
  int64_t ms = p.dice.Between(1, static_cast<int32_t>(LongestFrameMs));
  p.d.world().gameTimeMs += ms;
  p.d.world().tickMs += static_cast<uint64_t>(ms);
  p.Struck("a long frame", std::to_string(ms) + " ms");
}

float OddValue(chaos::Dice& dice) {
  static const float odd[] = {0.0f, -0.0f, 1e7f, -1e7f, 1e30f, -1e30f, std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  uint32_t pick = dice.Below(16);
  return pick < 11 ? odd[pick] : dice.Metres(-8000, 8000);
}

// Any character, the player included, is put anywhere, odd places included.
void Displace(chaos::Play& p) {
  std::vector<const sim::Character*> all = p.d.AllCharacters();
  if (all.empty()) return;
  sim::Character& c = *p.d.world().Find(all[p.dice.Below(static_cast<uint32_t>(all.size()))]->handle);
  c.pos = sim::Pos{OddValue(p.dice), OddValue(p.dice), OddValue(p.dice)};
  p.Struck("puts a character somewhere odd", std::to_string(c.handle));
}

void Revive(chaos::Play& p) {
  std::vector<const sim::Character*> all = p.d.AllCharacters();
  if (all.empty()) return;
  p.d.world().Find(all[p.dice.Below(static_cast<uint32_t>(all.size()))]->handle)->alive = true;
  p.Struck("brings a character back to life");
}

void AnyDay(chaos::Play& p) {
  p.d.SetClockDay(static_cast<int32_t>(p.dice.Below(0xFFFFFFFFu)));
  p.Struck("sets the calendar to any day");
}

void AnyMoney(chaos::Play& p) {
  p.d.SetCash(p.dice.Between(0, 1 << 30));
  p.Struck("sets the money to any sum");
}

void SwitchReading(chaos::Play& p) {
  p.d.SetRandomExcludesMax(!p.d.world().randomExcludesMax);
  p.Struck("reads RandomIntInRange the other way");
}

void PlayerMove(chaos::Play& p) { chaos::PlayerTurn(p, 1); }
void WorldFault(chaos::Play& p) { chaos::ActOne(p, chaos::WorldFaults()); }

void LoadSave(chaos::Play& p) {
  chaos::LoadSave(p);
  p.Struck("loads a save: the hook starts the script again");
}

// The moves; a save load that starts the script again only where the hook does that, so that an
// input under restart=no plays as it did before there were save loads.
const std::vector<chaos::Row>& Moves(bool restarts) {
  static const std::vector<chaos::Row> rows = {
      {"a long frame", 1, LongFrame},
      {"the player's errand goes on, and he does something", 1, PlayerMove},
      {"a fault of the soak's world", 1, WorldFault},
      {"a character goes somewhere odd", 1, Displace},
      {"a dead character lives again", 1, Revive},
      {"the calendar shows any day", 1, AnyDay},
      {"the money is any sum", 1, AnyMoney},
      {"RandomIntInRange read the other way", 1, SwitchReading},
  };
  static const std::vector<chaos::Row> withSaveLoads = [] {
    std::vector<chaos::Row> all = rows;
    all.push_back({"the game loads a save, the script started again", 1, LoadSave});
    return all;
  }();
  return restarts ? withSaveLoads : rows;
}

// The readings byte: bit i set gives the i-th reading of the table its milder answer.
void SetReadings(sim::Driver& d, uint8_t bits) { d.Readings() = sim::ReadingsFromBits(bits); }

[[noreturn]] void Fail(chaos::Play& p, const std::string& what) {
  std::fprintf(stderr, "drover-fuzz: VIOLATION at frame %llu: %s\n  the last moves:\n%s",
               static_cast<unsigned long long>(p.d.Frame()), what.c_str(), p.Recent().c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  uint8_t readings = size > 0 ? data[size - 1] : 0;
  InputDice dice(data, size > 0 ? size - 1 : 0);
  sim::DriverOptions options;
  uint32_t start = dice.Below(3);
  options.startGameTimeMs = start == 0 ? 0 : start == 1 ? (1ll << 31) - 3000 : (1ll << 32) - 3000;
  options.startTickMs = (1ull << 32) - 2000;
  options.workingDirectory = (std::filesystem::temp_directory_path() / "drover-fuzz").string();  // player_coords.txt
  sim::Driver d(options);
  if (!d.Load()) {
    std::fprintf(stderr, "drover-fuzz: cannot load the plug-in %s: %s\n", d.PluginPath().c_str(), d.LoadError().c_str());
    std::abort();
  }
  SetReadings(d, readings);
  d.SetRandomExcludesMax(dice.OneIn(2));
  d.SetCash(dice.Between(0, 100000));

  chaos::Play play(d, dice);
  play.Note("world: answers " + sim::DescribeReadings(d.Readings()));
  chaos::Checks checks(play);
  const std::vector<chaos::Row>& moves = Moves(d.Readings().restartsScriptOnLoad);
  // Each turn: one move, then a few frames, each checked.
  for (int frames = 0; !dice.UsedUp() && frames < MaxFrames;) {
    chaos::ActOne(play, moves);
    for (int n = dice.Between(1, 8); n > 0; --n, ++frames) {
      d.RunFrames(1);
      for (const std::string& v : checks.After()) Fail(play, v);
    }
  }
  d.Unload();
  for (const std::string& v : checks.After()) Fail(play, v);
  d.UnblockFile("player_coords.txt");
  return 0;
}

#ifndef DROVER_LIBFUZZER
// drover-fuzz-replay FILE...: each file played once as a fuzz input.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: drover-fuzz-replay FILE...\n");
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "drover-fuzz-replay: cannot read %s\n", argv[i]);
      return 2;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    std::printf("played %s (%zu bytes): no violation\n", argv[i], bytes.size());
  }
  return 0;
}
#endif
