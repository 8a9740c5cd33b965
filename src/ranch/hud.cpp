// The debug overlay and the hotkeys: the overlay's key every pass; the herding, spawn, capture, raids
// and cowboys keys while the overlay is visible. Each
// action also answers its pad combination while the player is on the pad.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "cowboys/cowboys.h"
#include "herd/herd.h"
#include "host/characters.h"
#include "host/control_names.h"
#include "host/keys.h"
#include "host/natives.h"
#include "host/pad.h"
#include "host/waits.h"
#include "log/log.h"
#include "ranch/ranch.h"
#include "settings/settings.h"
#include "story/story.h"
#include "ui/ui.h"

constexpr int32_t NotificationShowMs = 1500;
constexpr DWORD DebugSpawnPauseMs = 500;
constexpr float TwoPi = 6.2831855f;

// The two records the notification native reads; every field little-endian, pointers 64-bit.
struct NotificationDuration {
  int32_t displayMs;
  uint8_t unused[100];
};
struct NotificationContent {
  uint64_t unused0;
  GameString title;  // game strings: a plain string here is read as a text-label key
  GameString body;
  uint64_t unused24;
  Hash styleA;  // 0, the hash of no name
  uint32_t unused36;
  Hash styleB;  // 0, the hash of no name
  uint8_t unused44[20];
};
static_assert(sizeof(NotificationDuration) == 104, "duration record is 104 bytes");
static_assert(sizeof(NotificationContent) == 64, "content record is 64 bytes");
static_assert(offsetof(NotificationContent, title) == 8 && offsetof(NotificationContent, body) == 16 &&
                  offsetof(NotificationContent, styleA) == 32 && offsetof(NotificationContent, styleB) == 40,
              "content record layout");

// Whether the player is on the pad rather than the keyboard and mouse, asked of the game at the
// start of each pass, and only while some action has a pad combination. One pass.
static bool PadInUse = false;

// Whether the player is playing: in free roam (no pause or other frontend menu up, no cutscene,
// mission, dark screen, death or arrest), and not typing into the game's on-screen keyboard, whose
// letters reach the keyboard handler too. Asked only once a bound key or combination was let go:
// asking the keyboard also updates its result for the game's script that opened it.
static bool PlayerPlaying() { return InFreeRoam() && UpdateOnscreenKeyboard() != OnscreenKeyboardTyping; }

// The action's key was just released, or, on the pad, its combination just done, while the player
// was playing; a release made outside free roam or while typing is spent without acting. The pad
// is read only while in use: the game may map its frontend controls to keys as well.
static bool Triggered(DWORD key, PadCombo pad) {
  bool released = KeyJustReleased(key) || (PadInUse && PadComboDone(pad));
  return released && PlayerPlaying();
}

void HandleHudKey() {
  PadInUse = AnyPadBinding() && !UsingKeyboardAndMouse();
  if (!Triggered(ToggleOverlayKey, ToggleOverlayPad)) return;
  HudVisible = !HudVisible;

  NotificationDuration duration;
  std::memset(&duration, 0, sizeof duration);
  duration.displayMs = NotificationShowMs;
  NotificationContent content;
  std::memset(&content, 0, sizeof content);
  content.title = MakeVarString("Debug HUD");  // the texts are literals: valid past the call
  content.body = MakeVarString(HudVisible ? "Enabled" : "Disabled");
  content.styleA = 0;  // the hash of no name: the game's hash reads its argument as text, never null
  content.styleB = 0;
  ShowNotification(&duration, &content);
}

static const char* OnOff(bool on, const char* yes, const char* no) { return on ? yes : no; }

// "(U)" or "(RB + Left)": the binding in force for the device in use, as the player named it in
// Drover.ini; the key when the action has no pad combination.
static std::string Bound(DWORD key, PadCombo pad, bool padInUse) {
  return "(" + (padInUse && pad != NoPadCombo ? PadComboName(pad) : KeyName(key)) + ")";
}

// The overlay keeps each line's text from frame to frame and writes it again only when what the
// line shows has changed, so a steady frame formats and allocates nothing. The game reads a text
// when it draws the frame, after the script yields: a kept text changes only here, before it is
// drawn in the pass, never between its draw and the yield.
constexpr size_t HudTextRoom = 128;  // bytes of a kept text, its NUL included; a longer one is cut

// What a plain overlay line shows: the bindings it names (0 for none), whether the pad's are the
// ones in force, and its number or toggle.
struct HudInputs {
  DWORD keys[2];
  PadCombo pads[2];
  bool padInUse;
  int64_t value;
};

struct KeptHudText {
  bool built;
  HudInputs inputs;  // what the text was written from
  char text[HudTextRoom];
};

// One plain line: where it goes, what it shows, how it is written. `place` is the line's y for
// the lines above the cowboys and, below them, the step down from the line before.
struct HudLineRow {
  float place;
  HudInputs (*inputs)();
  void (*write)(char* text, size_t room, const HudInputs& in);
};

static void WriteHerding(char* text, size_t room, const HudInputs& in) {
  std::snprintf(text, room, "ToggleHud %s Herding %s: %s", Bound(in.keys[0], in.pads[0], in.padInUse).c_str(),
                Bound(in.keys[1], in.pads[1], in.padInUse).c_str(), OnOff(in.value != 0, "ACTIVE", "INACTIVE"));
}
static void WriteHerdSize(char* text, size_t room, const HudInputs& in) {
  std::snprintf(text, room, "Herd size: %lld", static_cast<long long>(in.value));
}
static void WriteSpawned(char* text, size_t room, const HudInputs& in) {
  std::snprintf(text, room, "Spawn cows/amount %s: %lld", Bound(in.keys[0], in.pads[0], in.padInUse).c_str(),
                static_cast<long long>(in.value));
}
static void WriteHired(char* text, size_t room, const HudInputs& in) {
  std::snprintf(text, room, "Cowboys hired: %lld/%zu", static_cast<long long>(in.value), MaxCowboys);
}
static void WriteReputation(char* text, size_t room, const HudInputs& in) {
  std::snprintf(text, room, "Reputation: %lld", static_cast<long long>(in.value));
}
static void WriteSkill(char* text, size_t room, const HudInputs& in) {
  std::snprintf(text, room, "Herding Skill: %lld", static_cast<long long>(in.value));
}
static void WriteRustlers(char* text, size_t room, const HudInputs& in) {
  std::snprintf(text, room, "Toggle Rustlers %s: %s", Bound(in.keys[0], in.pads[0], in.padInUse).c_str(),
                OnOff(in.value != 0, "ENABLED", "DISABLED"));
}
static void WriteCowboys(char* text, size_t room, const HudInputs& in) {
  std::snprintf(text, room, "Toggle Cowboys %s: %s", Bound(in.keys[0], in.pads[0], in.padInUse).c_str(),
                OnOff(in.value != 0, "ENABLED", "DISABLED"));
}

static int64_t Count(size_t n) { return static_cast<int64_t>(n); }

// Above the cowboys, each at its y.
static const HudLineRow HeadLines[] = {
    {0.05f,
     [] {
       return HudInputs{{ToggleOverlayKey, ToggleHerdingKey}, {ToggleOverlayPad, ToggleHerdingPad}, PadInUse, HerdingActive};
     },
     WriteHerding},
    {0.075f, [] { return HudInputs{{0, 0}, {0, 0}, false, Count(HerdList.size())}; }, WriteHerdSize},
    {0.1f, [] { return HudInputs{{SpawnTestCowsKey, 0}, {SpawnTestCowsPad, 0}, PadInUse, Count(DebugSpawnList.size())}; },
     WriteSpawned},
    {0.125f, [] { return HudInputs{{0, 0}, {0, 0}, false, Count(CowboyList.size())}; }, WriteHired},
};
// Below the cowboys, each a step down from the one before.
static const HudLineRow TailLines[] = {
    {0.0125f, [] { return HudInputs{{0, 0}, {0, 0}, false, Reputation}; }, WriteReputation},
    {0.025f, [] { return HudInputs{{0, 0}, {0, 0}, false, HerdingSkill}; }, WriteSkill},
    {0.0375f, [] { return HudInputs{{ToggleRaidsKey, 0}, {ToggleRaidsPad, 0}, PadInUse, RustlersEnabled}; },
     WriteRustlers},
    {0.025f, [] { return HudInputs{{ToggleCowboysKey, 0}, {ToggleCowboysPad, 0}, PadInUse, CowboysEnabled}; },
     WriteCowboys},
};
constexpr size_t HeadLineCount = sizeof HeadLines / sizeof HeadLines[0];
constexpr size_t TailLineCount = sizeof TailLines / sizeof TailLines[0];

// A cowboy's line, by his place in CowboyList, and what it was written from.
struct KeptCowboyText {
  bool built;
  std::string name;  // a name from CowboyNames: short enough to need no heap
  int32_t skill;
  bool working;
  char text[HudTextRoom];
};

// The overlay's texts as last written. Whole load.
static KeptHudText HeadTexts[HeadLineCount];
static KeptHudText TailTexts[TailLineCount];
static KeptCowboyText CowboyTexts[MaxCowboys];

static bool Same(const HudInputs& a, const HudInputs& b) {
  return a.keys[0] == b.keys[0] && a.keys[1] == b.keys[1] && a.pads[0] == b.pads[0] && a.pads[1] == b.pads[1] &&
         a.padInUse == b.padInUse && a.value == b.value;
}

// The line's text, written again first if what it shows has changed.
static const char* Text(const HudLineRow& row, KeptHudText& kept) {
  HudInputs now = row.inputs();
  if (!kept.built || !Same(kept.inputs, now)) {
    row.write(kept.text, sizeof kept.text, now);
    kept.inputs = now;
    kept.built = true;
  }
  return kept.text;
}

static const char* Text(const Cowboy& cowboy, KeptCowboyText& kept) {
  if (!kept.built || kept.skill != cowboy.Skill || kept.working != cowboy.Working || kept.name != cowboy.Name) {
    kept.name = cowboy.Name;
    kept.skill = cowboy.Skill;
    kept.working = cowboy.Working;
    std::snprintf(kept.text, sizeof kept.text, "  %s (Skill:%d %s)", cowboy.Name.c_str(), static_cast<int>(cowboy.Skill),
                  OnOff(cowboy.Working, "WORKING", "IDLE"));
    kept.built = true;
  }
  return kept.text;
}

// The overlay is held on screen through the frames a pass waits: its kept texts stay as they are
// until the next pass draws it.
static void HudLine(const char* text, float y) { DrawHeldText(HeldGroup::Overlay, text, 0.05f, y, 0.4f, 255, 255, 255); }

// Drawn only where it may be seen: never on a dark screen, over a menu or in a cutscene.
void DrawDebugHud() {
  if (!ScreenShown()) return;
  BeginHeldGroup(HeldGroup::Overlay);
  for (size_t i = 0; i < HeadLineCount; ++i) HudLine(Text(HeadLines[i], HeadTexts[i]), HeadLines[i].place);

  float y = 0.15f;
  for (size_t i = 0; i < CowboyList.size() && i < MaxCowboys; ++i) {
    const Cowboy& cowboy = CowboyList[i];
    if (!EntityExists(cowboy.Rider)) continue;  // no line, and the next takes its place
    DrawHeldText(HeldGroup::Overlay, Text(cowboy, CowboyTexts[i]), 0.05f, y, 0.35f, 150, 255, 150);
    y += 0.025f;
  }

  for (size_t i = 0; i < TailLineCount; ++i) {
    y += TailLines[i].place;
    HudLine(Text(TailLines[i], TailTexts[i]), y);
  }
}

// O: ten test cows on a ring of 1 to 2.5 m about where the player stood at the start of the pass.
static void SpawnDebugCows(const Vec3& p) {
  PauseInPass(DebugSpawnPauseMs);
  for (int i = 0; i < DebugSpawnCount; ++i) {
    float angle = static_cast<float>(RuntimeRand()) * TwoPi / 32767.0f;
    float radius = 1.0f + static_cast<float>(RuntimeRand()) * 1.5f / 32767.0f;
    Vec3 point = {p.x + CosF(angle) * radius, p.y + SinF(angle) * radius, p.z};
    Ped cow = SpawnPed(CowModel, &point, 0);
    DebugSpawnList.push_back(cow);  // the overlay counts the cows asked for
    if (cow == 0) {  // the game's answer when it cannot create: nothing to herd or to set
      Log("a test cow could not be created");
      continue;
    }
    HerdList.push_back(cow);
    SetPedFlag(cow, true);
  }
}

static void ToggleHerding(const Vec3&) {
  HerdingActive = !HerdingActive;
  if (HerdingActive) return;
  for (Ped cow : HerdList)
    if (EntityExists(cow)) ClearTasks(cow);  // the herd stops where it stands
}

static void ToggleRustlers(const Vec3&) {
  RustlersEnabled = !RustlersEnabled;
  ShowStatusMessage(RustlersEnabled ? "Rustler attacks ENABLED." : "Rustler attacks DISABLED.");
}

static void ToggleCowboys(const Vec3&) {
  CowboysEnabled = !CowboysEnabled;
  if (CowboysEnabled) {
    ShowStatusMessage("Cowboy system ENABLED.");
    return;
  }
  SendEveryCowboyAway();
  ShowStatusMessage("Cowboy system DISABLED.");
}

static void Capture(const Vec3&) { CaptureCoordinates(); }

struct Hotkey {
  const DWORD* key;     // the bindings in force
  const PadCombo* pad;
  void (*action)(const Vec3& p);
};

static const Hotkey Hotkeys[] = {
    {&SpawnTestCowsKey, &SpawnTestCowsPad, SpawnDebugCows}, {&CaptureCoordinatesKey, &CaptureCoordinatesPad, Capture},
    {&ToggleHerdingKey, &ToggleHerdingPad, ToggleHerding},  {&ToggleRaidsKey, &ToggleRaidsPad, ToggleRustlers},
    {&ToggleCowboysKey, &ToggleCowboysPad, ToggleCowboys},
};

void HandleHotkeys(const Vec3& p) {
  uint32_t drawnInFrame = ScriptFrame();  // the overlay was drawn just before, in this frame
  for (const Hotkey& hotkey : Hotkeys)
    if (Triggered(*hotkey.key, *hotkey.pad)) hotkey.action(p);
  // A hotkey that waited (O) leaves the pass to end in a later frame, whose screen the overlay was
  // only kept on as it was: it is drawn afresh there, as the pass leaves the mode.
  if (ScriptFrame() != drawnInFrame) DrawDebugHud();
}

// The pad needs nothing here: a combination is done in one frame only.
void PassOverHotkeys() {
  for (const Hotkey& hotkey : Hotkeys) PassOverKey(*hotkey.key);
}
