// Where the player stands among the camps.
#include "state/camps.h"

// Both functions walk Camps row by row on squared distances, so a 5 m reach is passed as 25.
bool NearCamp(const Vec3& p, CampKind kind, float reachSq) {
  for (const Camp& camp : Camps)
    if (camp.kind == kind && DistanceSquared(p, camp.position) < reachSq) return true;
  return false;
}

const Camp& NearestCamp(const Vec3& p, CampKind kind) {
  const Camp* nearest = nullptr;
  for (const Camp& camp : Camps) {
    if (camp.kind != kind) continue;
    if (nearest == nullptr || DistanceSquared(p, camp.position) < DistanceSquared(p, nearest->position)) nearest = &camp;
  }
  // With no camp of the kind, the first row is returned whatever its kind.
  return nearest != nullptr ? *nearest : *Camps.begin();
}
