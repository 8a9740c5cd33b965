// NativeInvoker: calls a game native by hash through the hook's three functions.
// Each argument goes into its own zeroed 64-bit slot, its bytes at the low end: 32-bit values
// arrive zero-extended (-1 as 0x00000000FFFFFFFF), floats as their single-precision bits,
// pointers as full addresses. The result area belongs to the hook and is read at once.
#pragma once

#include <cstring>
#include <type_traits>

#include "host/platform.h"
#include "host/types.h"

namespace NativeInvoker {

template <typename T>
inline void PushArgument(T value) {
  static_assert(std::is_trivially_copyable<T>::value && sizeof(T) <= sizeof(UINT64),
                "a native argument fits one slot");
  UINT64 slot = 0;
  std::memcpy(&slot, &value, sizeof(T));
  nativePush64(slot);
}

inline void PushArgument(bool value) { nativePush64(value ? 1u : 0u); }

inline uint32_t LowHalf(UINT64 slot) { return static_cast<uint32_t>(slot & 0xFFFFFFFFu); }

inline float FloatFrom(UINT64 slot) {
  uint32_t bits = LowHalf(slot);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

template <typename R>
inline R ReadResult(const UINT64* p) {
  if constexpr (std::is_same<R, bool>::value) {
    return LowHalf(p[0]) != 0;
  } else if constexpr (std::is_same<R, float>::value) {
    return FloatFrom(p[0]);
  } else if constexpr (std::is_same<R, Vec3>::value) {
    Vec3 v;
    v.x = FloatFrom(p[0]);
    v.y = FloatFrom(p[1]);
    v.z = FloatFrom(p[2]);
    return v;
  } else if constexpr (sizeof(R) == sizeof(UINT64)) {
    return static_cast<R>(p[0]);
  } else {
    static_assert(std::is_integral<R>::value && sizeof(R) == 4, "32-bit integer result");
    return static_cast<R>(LowHalf(p[0]));
  }
}

// Calls the native and returns its result as R (void: nothing is read).
template <typename R, typename... Args>
inline R Invoke(UINT64 hash, Args... args) {
  nativeInit(hash);
  (PushArgument(args), ...);
  UINT64* p = nativeCall();
  if constexpr (std::is_void<R>::value) {
    (void)p;
  } else {
    return ReadResult<R>(p);
  }
}

}  // namespace NativeInvoker
