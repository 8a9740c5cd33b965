// KeyStateTable, the keyboard callback and the hotkey test.
#include "host/keys.h"

// Zero at load; lives as long as the plug-in.
std::atomic<uint64_t> KeyStateTable[KeyCount];

// The tick count of each key's latest read, script fibre only: a release counts once it is no
// older than that read. Set for every key at each script start.
static uint32_t KeyReadTick[KeyCount];

void OnKeyboardEvent(DWORD key, WORD, BYTE, BOOL, BOOL isWithAlt, BOOL wasDownBefore, BOOL isUpNow) {
  if (key >= static_cast<DWORD>(KeyCount)) return;
  uint64_t word = GetTickCount() | (isUpNow ? KeyIsUp : 0) | (isWithAlt ? KeyWithAlt : 0) |
                  (wasDownBefore ? KeyWasDown : 0);
  KeyStateTable[key].store(word, std::memory_order_release);
}

void StartReadingKeys() {
  uint32_t now = GetTickCount();
  for (uint32_t& tick : KeyReadTick) tick = now;
}

// The key's pending release, cleared in the same step, or 0. A press written meanwhile stays.
static uint64_t TakeRelease(std::atomic<uint64_t>& entry) {
  uint64_t word = entry.load(std::memory_order_acquire);
  while ((word & KeyIsUp) != 0)
    if (entry.compare_exchange_weak(word, 0, std::memory_order_acq_rel, std::memory_order_acquire)) return word;
  return 0;
}

bool KeyJustReleased(DWORD key) {
  if (key >= static_cast<DWORD>(KeyCount)) return false;
  uint64_t release = TakeRelease(KeyStateTable[key]);
  // Read after the table, so no event taken is younger than now.
  uint32_t now = GetTickCount();
  uint32_t sinceLastRead = now - KeyReadTick[key];
  KeyReadTick[key] = now;
  return release != 0 && now - KeyEventTick(release) <= sinceLastRead;
}
