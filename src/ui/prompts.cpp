// Prompts and blips made once before the first pass, and blip removal.
#include "host/natives.h"
#include "ui/ui.h"


void CreatePrompt(Prompt& slot, const char* controlAction, const char* label) {
  slot = PromptBegin();
  PromptSetControl(slot, HashOfName(controlAction));
  PromptSetText(slot, MakeVarString(label));
  PromptSetMode(slot);
  PromptEnd(slot);
  PromptSetEnabled(slot, false);
  PromptSetVisible(slot, false);
}

Blip AddBlipAt(Hash style, Hash sprite, const char* label, const Vec3* position) {
  Blip b = AddBlipAtCoords(style, position->x, position->y, position->z);
  SetBlipSprite(b, sprite);
  SetBlipLabel(b, label);
  Native4426();
  return b;
}

void RemoveBlipIfExists(Blip* blip) {
  if (BlipExists(*blip)) RemoveBlip(blip);
}
