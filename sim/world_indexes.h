// The world's indexes, kept beside its maps so that the passes made every frame need no map
// walks: characters and prompts by handle, and lists of them in handle order. World keeps them up
// to date; nothing else reads them directly.
#pragma once

#include <cstdint>
#include <vector>

namespace sim {

struct Character;
struct PromptState;
struct ModelState;

class WorldIndexes {
 protected:
  // Step's lists of this frame, each in handle order: the characters riding a mount, and those
  // handed back to the game.
  std::vector<Character*> riding_, handedBack_;
  std::vector<Character*> mayBeBusy_;  // see World::MayBeBusy
  mutable bool mayBeBusyStale_ = true;
  std::vector<ModelState*> modelsInOrder_;
  // Lookups by handle, filled as handles are first asked for; characters and prompts are never
  // taken out of their maps, so the pointers stay good.
  std::vector<Character*> characterIndex_;
  std::vector<PromptState*> promptIndex_;
  uint32_t characterSlots_ = 0, promptSlots_ = 0;  // the two indexes' sizes, for the lookups' one test
  mutable std::vector<Character*> inHandleOrder_;  // see World::InHandleOrder
  mutable std::vector<Character*> cowsInHandleOrder_;  // kept with it
  std::vector<PromptState*> promptsInOrder_;
};

}  // namespace sim
