// The simulator's table of the game natives the mode calls: hash, name, argument count, result
// kind and the handler that acts on the world.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sim_api.h"

namespace sim {

class HostServices;
struct World;

enum class ResultKind { None, Bool, Int, Handle, Float, Vec3, String };

// One native call as the hook received it.
struct NativeInfo;

struct NativeCall {
  const NativeInfo* info;
  HostServices& host;
  World& world;
  const uint64_t* args;
  uint64_t* result;  // the result area: at least four slots

  int32_t I32(int i) const { return static_cast<int32_t>(static_cast<uint32_t>(args[i])); }
  uint32_t U32(int i) const { return static_cast<uint32_t>(args[i]); }
  float F32(int i) const;
  template <typename T>
  T* Ptr(int i) const {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(args[i]));
  }
  void ReturnU32(uint32_t v);
  void ReturnBool(bool v) { ReturnU32(v ? 1u : 0u); }
  void ReturnFloat(float v);
  void ReturnVec3(float x, float y, float z);
  void ReturnU64(uint64_t v) { result[0] = v; }
};

typedef void (*NativeHandler)(NativeCall& call);

// Argument kinds, one letter per argument: i int32, e character handle, h other handle or hash,
// f float (all four travel in the low 32 bits of their slot), p pointer, s game string (both 64 bits).
struct NativeInfo {
  uint64_t hash;
  const char* name;
  const char* args;
  ResultKind result;
  NativeHandler handler;
  int Argc() const;
};

// The hook's own watch beside the world's (World::CallWatch): the call is timed.
constexpr uint64_t TimedCall = 1ull << 34;

// The row of a hash with what the hook checks on every call: how many arguments it takes and
// which travel in the low 32 bits of their slot (bit i for argument i).
struct NativeSignature {
  uint64_t hash;
  const NativeInfo* info;
  NativeHandler handler;  // the row's handler, copied here for the per-call path
  int argc;
  uint32_t narrowArgs;
  uint32_t characterArgs;  // one bit per character-handle argument
  // The watches that send a call of this native the long way: the world's that concern it
  // (World::CallWatch) and the hook's own (a timed call).
  uint64_t lateMask;
};

SIM_API const NativeInfo* FindNative(uint64_t hash);
const NativeSignature* FindNativeSignature(uint64_t hash);
SIM_API const NativeInfo* FindNativeByName(const char* name);
SIM_API const NativeInfo* NativeTable(std::size_t* count);

}  // namespace sim
