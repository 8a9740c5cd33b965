// What the natives use of the hook: the game strings of the frame, the text state of the frame's
// drawing, the count of the script's registrations and the record of contract violations. The hook
// (Host) holds them; the natives see them through this header alone, so neither side's header
// needs the other's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim_api.h"

// SIM_COLD marks the reporting paths of the hook's per-call checks, kept out of line so that the
// checks stay small; SIM_ALWAYS_INLINE marks the one per-call path inlined into its exported function.
#if defined(__GNUC__)
#define SIM_COLD __attribute__((noinline, cold))
#define SIM_ALWAYS_INLINE __attribute__((always_inline))
#else
#define SIM_COLD
#define SIM_ALWAYS_INLINE
#endif

namespace sim {

// A list filled again every frame: an append is a store and a count, and the list grows out of
// line, keeping its room from frame to frame.
template <class T>
class FrameList {
 public:
  void push_back(const T& v) {
    if (size_ == room_) Grow();
    items_[size_++] = v;
  }
  std::size_t size() const { return size_; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  void clear() { size_ = 0; }

 private:
  SIM_COLD void Grow() {
    items_.resize(items_.empty() ? 16 : 2 * items_.size());
    room_ = items_.size();
  }
  std::vector<T> items_;
  std::size_t size_ = 0, room_ = 0;
};

class SIM_API HostServices {
 public:
  // Notes a contract violation (the hook records it and, in tests, reports it).
  virtual void Violation(const std::string& what) = 0;
  // Counts registrations: each load of the plug-in registers its script once.
  uint64_t ScriptSerial() const { return scriptSerial_; }

  // Game strings made by MakeVarString are good for the frame they were made in.
  static constexpr uint64_t GameStringTag = 0x4753000000000000ull;  // in the top 16 bits, the serial below
  uint64_t MakeGameString(const char* text) {
    uint64_t value = GameStringTag | (gameStringBase_ + gameStrings_.size());
    gameStrings_.push_back(text);
    return value;
  }
  // The text of a game string of this frame, or nullptr for any other value (not a violation).
  const char* FindGameString(uint64_t value) const {
    uint64_t i = (value & 0x0000FFFFFFFFFFFFull) - gameStringBase_;
    return (value & 0xFFFF000000000000ull) == GameStringTag && i < gameStrings_.size() ? gameStrings_[i] : nullptr;
  }
  const char* ResolveGameString(uint64_t value, const char* user) {
    // A serial below this frame's first wraps round to far above its last.
    uint64_t i = (value & 0x0000FFFFFFFFFFFFull) - gameStringBase_;
    if ((value & 0xFFFF000000000000ull) != GameStringTag || i >= gameStrings_.size()) return NotAGameString(value, user);
    return gameStrings_[i];
  }

  // Text state and texts drawn during the current frame's script run.
  struct PendingText {
    const char* text;
    float x, y, scale;
    int32_t r, g, b, a;
  };
  float textScale = 1.0f;
  int32_t textColour[4] = {255, 255, 255, 255};
  FrameList<PendingText> pendingTexts;

 protected:
  HostServices() = default;
  ~HostServices() = default;
  SIM_COLD const char* NotAGameString(uint64_t value, const char* user);  // reports; nullptr

  uint64_t scriptSerial_ = 0;
  FrameList<const char*> gameStrings_;  // this frame's, by serial from gameStringBase_
  uint64_t gameStringBase_ = 0;
};

}  // namespace sim
