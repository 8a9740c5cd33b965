// The situations the benchmarks measure, each set up through the simulated game the way a player
// gets there (camp prompts, hotkeys), shared by drover-bench and drover-frame-cost.
#pragma once

#include <string>

#include "driver.h"

namespace bench {

// Overlay on or off, with nothing else going on.
bool SetUpIdle(sim::Driver& d, bool overlay);

// A herd of `cows` test cows (O key, ten at a time) with `cowboys` hired hands at Buy Camp A,
// herding on at a run, played until the herd has settled into its drive.
bool SetUpHerd(sim::Driver& d, int cows, int cowboys);

// At Buy Camp A with money to spend and no cowboys yet.
bool SetUpHire(sim::Driver& d);
// Completes "Hire Cowboy" and plays until the overlay counts the new cowboy; frames played.
int Hire(sim::Driver& d);

// `cows` test cows standing at Sale Camp A, the player among them.
bool SetUpSale(sim::Driver& d, int cows);
// Completes "Sell Cows" and plays the frame of the sale; true when the herd was sold.
bool Sell(sim::Driver& d);

// Lets the simulated game hold more characters than the game's pool, for herds bigger than the
// game allows; returns what the benchmark should say about it ("" when nothing was changed).
std::string LiftCharacterPool(sim::Driver& d, int characters);

// The number an overlay line shows after its label, 0 when not shown.
int OverlayNumber(const sim::Driver& d, const std::string& label);

}  // namespace bench
