// Setting up the benchmarks' situations through the prompts and hotkeys, as a player would.
#include "cases.h"

#include <cstdlib>

#include "state/camps.h"

namespace bench {

namespace {

constexpr float BuyCampAX = NthCamp(CampKind::Buy, 0).position.x, BuyCampAY = NthCamp(CampKind::Buy, 0).position.y;
constexpr int32_t PlentyOfCash = 100000000;  // cents
constexpr int MaxFramesPerStep = 600;         // 20 s of game time at 30 frames a second

// Taps a key and plays the frame in which the plug-in reads it.
void Tap(sim::Driver& d, uint32_t vk) {
  d.TapKey(vk);
  d.RunFrames(1);
}

bool OverlayShown(const sim::Driver& d) { return d.TextShown("Herd size: "); }

// The mode is running with its prompts made and the overlay up.
bool Start(sim::Driver& d) {
  return d.Load() && d.RunUntil([&] { return OverlayShown(d); }, MaxFramesPerStep);
}

// O, ten at a time, until the overlay counts `cows`.
bool SpawnCows(sim::Driver& d, int cows) {
  while (OverlayNumber(d, "Herd size: ") < cows) {
    int before = OverlayNumber(d, "Herd size: ");
    Tap(d, sim::KeyO);
    if (!d.RunUntil([&] { return OverlayNumber(d, "Herd size: ") > before; }, MaxFramesPerStep)) return false;
  }
  return OverlayNumber(d, "Herd size: ") == cows;
}

bool FindSaleCamp(const sim::Driver& d, float& x, float& y) {
  for (const sim::Blip* b : d.Blips()) {
    if (b->entity == 0 && b->label == "Sell Cows") {
      x = b->pos.x, y = b->pos.y;
      return true;
    }
  }
  return false;
}

}  // namespace

int OverlayNumber(const sim::Driver& d, const std::string& label) {
  for (const sim::ScreenText& t : d.Texts())
    if (t.text.compare(0, label.size(), label) == 0) return std::atoi(t.text.c_str() + label.size());
  return 0;
}

std::string LiftCharacterPool(sim::Driver& d, int characters) {
  int needed = characters + sim::World::AmbientCount;
  int pool = d.world().poolSize;
  if (needed <= pool) return "";
  d.world().poolSize = needed;
  return "character pool lifted from " + std::to_string(pool) + " to " + std::to_string(needed) +
         " for this case; the game's would not hold the herd";
}

bool SetUpIdle(sim::Driver& d, bool overlay) {
  if (!Start(d)) return false;
  if (!overlay) Tap(d, sim::KeyU);
  d.RunFrames(60);
  return OverlayShown(d) == overlay;
}

bool SetUpHire(sim::Driver& d) {
  if (!Start(d)) return false;
  d.SetPlayerPosition(BuyCampAX, BuyCampAY);
  d.SetCash(PlentyOfCash);
  d.RunFrames(2);
  return d.FindPrompt("Hire Cowboy") != nullptr;
}

int Hire(sim::Driver& d) {
  int before = OverlayNumber(d, "Cowboys hired: ");
  if (!d.CompletePrompt("Hire Cowboy")) return 0;
  int frames = 0;
  while (OverlayNumber(d, "Cowboys hired: ") <= before) {
    if (++frames > MaxFramesPerStep) return 0;
    d.RunFrames(1);
  }
  return frames;
}

bool SetUpHerd(sim::Driver& d, int cows, int cowboys) {
  if (!SetUpHire(d)) return false;
  for (int i = 0; i < cowboys; ++i)
    if (Hire(d) == 0) return false;
  if (!SpawnCows(d, cows)) return false;
  Tap(d, sim::KeyK);
  d.RunFrames(1);
  if (!d.CompletePrompt("Run Herd")) return false;
  d.RunFrames(300);  // ten seconds: the herd takes up its formation and the hands their places
  return OverlayNumber(d, "Herd size: ") == cows;
}

bool SetUpSale(sim::Driver& d, int cows) {
  float x = 0, y = 0;
  if (!Start(d) || !FindSaleCamp(d, x, y)) return false;
  d.SetPlayerPosition(x, y);
  d.RunFrames(2);
  return SpawnCows(d, cows);
}

bool Sell(sim::Driver& d) {
  if (!d.CompletePrompt("Sell Cows")) return false;
  d.RunFrames(1);
  return OverlayNumber(d, "Herd size: ") == 0;
}

}  // namespace bench
