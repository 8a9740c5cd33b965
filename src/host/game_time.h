// Game time arithmetic: the game timer (GameTimer, ms) is a signed 32-bit count that wraps after
// about 24 days of play, so every timer compares differences, never raw times.
#pragma once

#include <cstdint>

// Game time elapsed since `since`, as a signed 32-bit difference that survives wrap-around.
inline int32_t ElapsedMs(int32_t now, int32_t since) {
  return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(since));
}

// A periodic timer's test: more than the period since its last time. A last time that looks
// ahead of the clock can only be the 0 it starts from, met after the game timer has turned
// negative (a game running for more than 24 days), or one held back for that long: it is due,
// as it is when the game time exceeds the period; it is never left waiting for weeks.
inline bool PeriodPassed(int32_t now, int32_t since, int32_t periodMs) {
  int32_t elapsed = ElapsedMs(now, since);
  return elapsed > periodMs || elapsed < 0;
}

// The game time `ms` before `now`, wrapping as the timer does.
inline int32_t TimeBefore(int32_t now, int32_t ms) {
  return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(ms));
}
