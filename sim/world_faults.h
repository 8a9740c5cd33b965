// The faults a test can inject into the simulated world, each firing on demand: creations the
// game refuses, ground queries that fail, Windows calls that fail, money the player spends while a
// model loads, a gone character's handle given out again, and junk in result slots.
#pragma once

#include <cstdint>

namespace sim {

// A fault that fires for the next `count` occasions; -1 fires every time.
struct Fault {
  int count = 0;
  bool Fire() {
    if (count == 0) return false;
    if (count > 0) --count;
    return true;
  }
};

struct WorldFaults {
  Fault failCreateCharacter;
  uint32_t failCreateModel = 0;  // when set, only creations of this model take the fault
  Fault failGroundHeight;
  Fault failGlobalAlloc, failGlobalLock, failOpenClipboard, failSetClipboardData;

  // While reuseGoneHandle fires, the next character created takes the handle of the latest one
  // gone at least handleComesBackMs ago (WorldTunables), as the game does once a slot has been
  // reused often enough.
  Fault reuseGoneHandle;

  // The player's money becomes this (a "set" in the ledger) the first time a script finds a model
  // still loading, as when the player spends in the game meanwhile.
  bool cashChangePending = false;
  int32_t cashDuringModelLoad = 0;

  // Fill the unused high halves of result slots with junk.
  static constexpr uint64_t JunkHigh = 0xDEADBEEF00000000ull;
  void SetJunkHighBits(bool on) {
    junkHigh_ = on ? JunkHigh : 0;
    resultFill_ = on ? JunkHigh | 0xA5A5A5A5u : 0;
  }
  uint64_t JunkHighHalf() const { return junkHigh_; }  // to be ORed into a 32-bit result's slot
  uint64_t ResultFill() const { return resultFill_; }  // what a result slot holds before its native writes it

 private:
  uint64_t junkHigh_ = 0, resultFill_ = 0;
};

}  // namespace sim
