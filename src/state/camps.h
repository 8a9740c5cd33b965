// The camps where the player buys and sells: one table, one row a camp. Adding a camp is adding
// a row to ShippedCamps: the plug-in places its blip and offers its prompts there, and the
// simulator's ground, the scenarios, the tests and the tools take their camps from the same rows.
#pragma once

#include <cstddef>

#include "host/types.h"

enum class CampKind { Buy, Sale };

struct Camp {
  CampKind kind;
  Vec3 position;      // metres; a buy camp's cow appears 2 m along +x and +y of it
  const char* place;  // where it lies, for a reader of the table
};

// The camps as the mode ships them, in the order their blips are placed.
inline constexpr Camp ShippedCamps[] = {
    {CampKind::Sale, {-258.02762f, 669.9473f, 113.267586f}, "the south edge of Valentine"},
    {CampKind::Buy, {1422.6973f, 295.06317f, 88.96283f}, "Emerald Ranch, east of Valentine"},
    {CampKind::Sale, {-754.0f, -1291.0f, 43.0f}, "near Blackwater"},
    {CampKind::Buy, {-2373.0f, -2410.0f, 61.5f}, "MacFarlane's Ranch, New Austin"},
};
constexpr std::size_t ShippedCampCount = sizeof ShippedCamps / sizeof ShippedCamps[0];

// The n-th camp of a kind in the table (0: the first), for code that names one camp.
constexpr const Camp& NthCamp(CampKind kind, int n) {
  for (const Camp& camp : ShippedCamps)
    if (camp.kind == kind && n-- == 0) return camp;
  return ShippedCamps[0];  // no such camp: a constant expression here fails to compile
}

// The label of a camp's blip and of the map: "Buy Cows" or "Sell Cows".
constexpr const char* CampLabel(CampKind kind) { return kind == CampKind::Buy ? "Buy Cows" : "Sell Cows"; }

// The camps the plug-in plays with: ShippedCamps (state/camp_table.cpp), or a table of a test
// build's own. Whole load, constant.
struct CampList {
  const Camp* rows;
  std::size_t count;
  const Camp* begin() const { return rows; }
  const Camp* end() const { return rows + count; }
  std::size_t size() const { return count; }
};
extern const CampList Camps;

// True when p lies strictly within the squared reach of a camp of the kind.
bool NearCamp(const Vec3& p, CampKind kind, float reachSq);
// The camp of the kind nearest to p; of two as near, the earlier in the table.
const Camp& NearestCamp(const Vec3& p, CampKind kind);
