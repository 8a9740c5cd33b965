// KeyStateTable, the keyboard callback and the hotkey test.
#include "host/keys.h"

// Zero at load; lives as long as the plug-in.
KeyState KeyStateTable[KeyCount];

void OnKeyboardEvent(DWORD key, WORD, BYTE, BOOL, BOOL isWithAlt, BOOL wasDownBefore, BOOL isUpNow) {
  if (key >= static_cast<DWORD>(KeyCount)) return;
  KeyState& k = KeyStateTable[key];
  k.eventTick.store(GetTickCount(), std::memory_order_relaxed);
  k.withAlt.store(isWithAlt, std::memory_order_relaxed);
  k.wasDown.store(wasDownBefore, std::memory_order_relaxed);
  k.isUp.store(isUpNow, std::memory_order_relaxed);
}

bool KeyJustReleased(DWORD key) {
  if (key >= static_cast<DWORD>(KeyCount)) return false;
  KeyState& k = KeyStateTable[key];
  uint32_t deadline = k.eventTick.load(std::memory_order_relaxed) + KeyReleaseWindowMs;  // modulo 2^32
  bool released = GetTickCount() < deadline && k.isUp.load(std::memory_order_relaxed) != 0;
  if (released) {
    k.eventTick.store(0, std::memory_order_relaxed);
    k.withAlt.store(0, std::memory_order_relaxed);
    k.wasDown.store(0, std::memory_order_relaxed);
    k.isUp.store(0, std::memory_order_relaxed);
  }
  return released;
}
