// Prompts and blips made before the first pass, prompts deleted and made again, and blip removal.
#include "host/natives.h"
#include "ui/ui.h"


// Registers prompts and blips with the game and removes them; a prompt's handle goes into the
// caller's slot first, because the later calls, deletion included, work through it.
void CreatePrompt(Prompt& slot, const char* controlAction, const char* label) {
  slot = PromptBegin();
  PromptSetControl(slot, HashOfName(controlAction));
  PromptSetText(slot, MakeVarString(label));
  PromptSetMode(slot);
  PromptEnd(slot);
  PromptSetEnabled(slot, false);
  PromptSetVisible(slot, false);
}

bool DeletePromptIfValid(Prompt* slot) {
  // A zero slot gives false here without asking the game.
  bool valid = *slot != 0 && PromptIsValid(*slot);
  if (valid) PromptDelete(*slot);
  *slot = 0;
  return valid;
}

void RemakePrompt(Prompt& slot, const char* controlAction, const char* label) {
  // Must come first: CreatePrompt overwrites the slot, and the old handle with it.
  PromptDelete(slot);
  CreatePrompt(slot, controlAction, label);
}

Blip AddBlipAt(Hash style, Hash sprite, const char* label, const Vec3* position) {
  Blip b = AddBlipAtCoords(style, position->x, position->y, position->z);
  SetBlipSprite(b, sprite);
  SetBlipLabel(b, label);
  Native4426();
  return b;
}

void RemoveBlipIfExists(Blip* blip) {
  // The pointer must not be null, as it is read before the check.
  if (BlipExists(*blip)) RemoveBlip(blip);
}
