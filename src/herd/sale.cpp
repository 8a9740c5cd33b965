// Selling cattle at the sale camps.
#include <algorithm>

#include "herd/herd.h"
#include "host/characters.h"
#include "host/natives.h"
#include "log/field_notes.h"
#include "state/state.h"
#include "ui/ui.h"

int SellCows() {
  int sold = 0;
  for (size_t i = 0; i < HerdList.size();) {
    Ped cow = HerdList[i];
    if (!EntityExists(cow)) {
      ++i;
      continue;
    }
    Vec3 q = EntityPosition(cow, 1, 1);
    if (!NearEitherCamp(q, SaleCampA, SaleCampB, SaleReachSq)) {
      ++i;
      continue;
    }
    PayPlayer(CowSalePriceCents);
    // Deleted, the cow's handle is dead to us, and the game gives its number out again in time:
    // it leaves the strays as well as the herd, so that no later pass asks after it.
    StrayList.erase(std::remove(StrayList.begin(), StrayList.end(), cow), StrayList.end());
    DeleteCharacter(&cow);  // a local copy: the list entry is erased below either way
    HerdList.erase(HerdList.begin() + static_cast<std::ptrdiff_t>(i));
    ++sold;  // the next entry has moved into place i
  }
  if (sold == 0) return 0;  // a sale of nothing leaves the herd as it was, blips and all
  for (CowBlip& blip : CowBlipList) RemoveBlipIfExists(&blip.Marker);
  CowBlipList.clear();
  return sold;
}
