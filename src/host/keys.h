// The key-state table: the last keyboard event of every key, written by the hook's keyboard path
// and read by the ranch loop on the script fibre.
#pragma once

#include <atomic>

#include "host/platform.h"

// One word per virtual-key code 0..254, written whole by the keyboard path: the event's
// GetTickCount in the low 32 bits, its flags above. 0 means no pending event. A reader never sees
// a press with a release's flag or a release with a press's tick.
constexpr uint64_t KeyIsUp = 1ull << 32;     // the event was a release
constexpr uint64_t KeyWithAlt = 1ull << 33;  // stored, never read
constexpr uint64_t KeyWasDown = 1ull << 34;  // stored, never read
inline uint32_t KeyEventTick(uint64_t word) { return static_cast<uint32_t>(word); }

constexpr int KeyCount = 255;

extern std::atomic<uint64_t> KeyStateTable[KeyCount];
static_assert(sizeof(std::atomic<uint64_t>) == 8, "one 64-bit word per key");

void OnKeyboardEvent(DWORD key, WORD repeats, BYTE scanCode, BOOL isExtended, BOOL isWithAlt,
                     BOOL wasDownBefore, BOOL isUpNow);

// Script start: releases made before now never act.
void StartReadingKeys();

// True when the key was released since this key's previous read (a wait in between, however long,
// changes nothing); the release is taken, so it is reported once. Ages are unsigned differences of
// the tick count, whose wrap changes nothing.
bool KeyJustReleased(DWORD key);

// The pass reaches a key's place without acting on it (its action is not available now): a
// release made before now is dropped, never to act later.
inline void PassOverKey(DWORD key) { (void)KeyJustReleased(key); }
