// The key-state table: the last keyboard event of every key, written by the hook's keyboard path
// and read by the ranch loop on the script fibre.
#pragma once

#include <atomic>

#include "host/platform.h"

// One entry per virtual-key code 0..254; all zero means no pending event. Each field is one
// aligned 32-bit value read and written whole, so no lock is needed: a torn entry can at worst
// miss or delay one release.
struct KeyState {
  std::atomic<uint32_t> eventTick;  // GetTickCount when the key's last event arrived, ms
  std::atomic<int32_t> withAlt;     // stored, never read
  std::atomic<int32_t> wasDown;     // stored, never read
  std::atomic<int32_t> isUp;        // not 0 when the last event was a release
};
static_assert(sizeof(KeyState) == 16, "four 32-bit fields");

constexpr int KeyCount = 255;
constexpr uint32_t KeyReleaseWindowMs = 100;

extern KeyState KeyStateTable[KeyCount];

void OnKeyboardEvent(DWORD key, WORD repeats, BYTE scanCode, BOOL isExtended, BOOL isWithAlt,
                     BOOL wasDownBefore, BOOL isUpNow);

// True once per release younger than 100 ms of tick count; a true result clears the entry.
bool KeyJustReleased(DWORD key);
