// Screen text: every call sets scale and colour, then draws its text as it stands.
#include "host/natives.h"
#include "ui/ui.h"

void DrawHudText(const char* text, float x, float y, float scale, int32_t red, int32_t green, int32_t blue) {
  SetTextScale(scale);
  SetTextColour(red, green, blue);
  GameString g = MakeVarString(text);
  DrawScreenText(g, x, y);
}

void FlashMessage(const char* text) { DrawHudText(text, 0.5f, 0.05f, 1.0f, 255, 255, 255); }
