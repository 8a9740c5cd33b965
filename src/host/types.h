// Game value types as the plug-in holds them: opaque 32-bit handles and the game's Vec3 layout.
#pragma once

#include <cstddef>
#include <cstdint>

typedef uint32_t Entity;  // handle of a game object; only stored, compared and passed back
typedef uint32_t Ped;     // a character (person or animal); a Ped is an Entity
typedef uint32_t Blip;    // a map blip
typedef uint32_t Prompt;  // an on-screen prompt
typedef uint32_t Hash;    // the game's hash of a name, always from HashOfName
typedef uint64_t GameString;  // opaque text value made by MakeVarString, passed on unchanged

// x, y, z each in its own 8-byte slot, as the game returns positions; the upper 4 bytes of each
// slot carry nothing.
struct Vec3 {
  alignas(8) float x;
  alignas(8) float y;
  alignas(8) float z;
};
static_assert(sizeof(Vec3) == 24, "Vec3 is three 8-byte slots");
static_assert(offsetof(Vec3, x) == 0 && offsetof(Vec3, y) == 8 && offsetof(Vec3, z) == 16,
              "Vec3 coordinates sit at bytes 0, 8 and 16");

// Squared three-dimensional distance; every range test of the mode compares squared values.
inline float DistanceSquared(const Vec3& a, const Vec3& b) {
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}
