// The simulated world's tunables: how fast models load and characters move, how large the game's
// character pool is, how the game clears away characters handed back to it, how far the ground is
// loaded and when a gone character's handle may come back.
#pragma once

#include <cstdint>

namespace sim {

struct WorldTunables {
  int modelLoadFrames = 1;
  // The character pool the whole game shares: at most this many characters besides the player,
  // the world's own included; CreateCharacter answers 0 while it is full.
  int poolSize = 110;
  // The game's population management of characters handed back: a dead one is removed this long
  // after its death or release, whichever came later; a living one once it is this far from the
  // player (in the plane).
  int64_t releasedDeadLingerMs = 60000;
  float releasedLivingReach = 300.0f;
  float paceOnFoot = 1.4f;    // m/s per unit of walk speed
  float paceHorse = 3.0f;
  // How long after a character is gone its handle may be given out again (WorldFaults::reuseGoneHandle).
  int64_t handleComesBackMs = 60000;

  static constexpr float GroundLoadedReach = 100.0f;  // metres from the player, in the plane
  static constexpr float GroundRequestReach = 50.0f;  // a request loads the ground this far about its point
  static constexpr int GroundLoadFrames = 3;          // frames from a request to the ground it loads
  static constexpr int64_t GroundKeptMs = 60000;      // ground asked for stays loaded this long
};

}  // namespace sim
