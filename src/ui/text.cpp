// Screen text: every call sets scale and colour, then draws a fresh copy of its text.
#include <cstring>
#include <memory>
#include <vector>

#include "host/natives.h"
#include "ui/ui.h"

// The copies handed to the game since the start of this pass. One pass.
static std::vector<std::unique_ptr<char[]>> DrawnTexts;

static void DrawCopy(const char* text, size_t length, float x, float y, float scale, int32_t red,
                     int32_t green, int32_t blue) {
  SetTextScale(scale);
  SetTextColour(red, green, blue);
  std::unique_ptr<char[]> copy(new char[length + 1]);
  std::memcpy(copy.get(), text, length + 1);
  GameString g = MakeVarString(copy.get());
  DrawScreenText(g, x, y);
  DrawnTexts.push_back(std::move(copy));
}

void DrawHudText(std::string text, float x, float y, float scale, int32_t red, int32_t green, int32_t blue) {
  DrawCopy(text.c_str(), text.size(), x, y, scale, red, green, blue);
}

void FlashMessage(const char* text) { DrawCopy(text, std::strlen(text), 0.5f, 0.05f, 1.0f, 255, 255, 255); }

void ReleaseDrawnTexts() { DrawnTexts.clear(); }
