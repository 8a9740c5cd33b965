// Screen text: every call sets scale and colour, then draws its text as it stands.
#include "host/game_time.h"
#include "host/natives.h"
#include "host/waits.h"
#include "ui/ui.h"

void DrawHudText(const char* text, float x, float y, float scale, int32_t red, int32_t green, int32_t blue) {
  SetTextScale(scale);
  SetTextColour(red, green, blue);
  GameString g = MakeVarString(text);
  DrawScreenText(g, x, y);
}

void FlashMessage(const char* text) { DrawHudText(text, 0.5f, 0.05f, 1.0f, 255, 255, 255); }

// One held text: where and how it was drawn.
struct HeldText {
  const char* text;
  float x, y, scale;
  int32_t red, green, blue;
};

struct HeldTexts {
  uint32_t frame;    // ScriptFrame() when last drawn, by its owner or again by the keeper
  bool drawn;        // drawn at least once since the plug-in loaded
  int32_t since;     // game time the group's display time counts from
  int32_t showMs;    // 0: no display time
  size_t count;
  HeldText texts[HeldGroupRoom];
};

// The groups as last drawn. Whole load.
static HeldTexts Held[HeldGroupCount];

static HeldTexts& Group(HeldGroup group) { return Held[static_cast<int>(group)]; }

void BeginHeldGroup(HeldGroup group, int32_t since, int32_t showMs) {
  HeldTexts& held = Group(group);
  held.frame = ScriptFrame();
  held.drawn = true;
  held.since = since;
  held.showMs = showMs;
  held.count = 0;
}

void DrawHeldText(HeldGroup group, const char* text, float x, float y, float scale, int32_t red, int32_t green,
                  int32_t blue) {
  DrawHudText(text, x, y, scale, red, green, blue);
  HeldTexts& held = Group(group);
  if (held.count < HeldGroupRoom) held.texts[held.count++] = {text, x, y, scale, red, green, blue};
}

void KeepHeldTexts(bool (*shown)(HeldGroup group)) {
  uint32_t now = ScriptFrame();
  for (int g = 0; g < HeldGroupCount; ++g) {
    HeldTexts& held = Held[g];
    if (!held.drawn || held.frame != now - 1) continue;  // drawn this frame already, or not shown in the last
    if (!shown(static_cast<HeldGroup>(g))) continue;     // not shown now: the next pass draws it again if it may
    if (held.showMs > 0) {
      int32_t age = ElapsedMs(GameTimer(), held.since);
      if (age < 0 || age >= held.showMs) continue;
    }
    for (size_t i = 0; i < held.count; ++i) {
      const HeldText& t = held.texts[i];
      DrawHudText(t.text, t.x, t.y, t.scale, t.red, t.green, t.blue);
    }
    held.frame = now;
  }
}
