// The debug overlay and the hotkeys: U every pass; O, P, K, R, C while the overlay is visible.
#include <cmath>
#include <cstring>

#include "cowboys/cowboys.h"
#include "herd/herd.h"
#include "host/characters.h"
#include "host/keys.h"
#include "host/natives.h"
#include "log/log.h"
#include "ranch/ranch.h"
#include "settings/settings.h"
#include "ui/ui.h"

constexpr int32_t NotificationShowMs = 1500;
constexpr DWORD DebugSpawnPauseMs = 500;
constexpr int DebugSpawnCount = 10;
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
  Hash styleA;  // HashOfName of a null name
  uint32_t unused36;
  Hash styleB;  // HashOfName of a null name
  uint8_t unused44[20];
};
static_assert(sizeof(NotificationDuration) == 104, "duration record is 104 bytes");
static_assert(sizeof(NotificationContent) == 64, "content record is 64 bytes");
static_assert(offsetof(NotificationContent, title) == 8 && offsetof(NotificationContent, body) == 16 &&
                  offsetof(NotificationContent, styleA) == 32 && offsetof(NotificationContent, styleB) == 40,
              "content record layout");

void HandleHudKey() {
  if (!KeyJustReleased(ToggleOverlayKey)) return;
  HudVisible = !HudVisible;

  NotificationDuration duration;
  std::memset(&duration, 0, sizeof duration);
  duration.displayMs = NotificationShowMs;
  NotificationContent content;
  std::memset(&content, 0, sizeof content);
  content.title = MakeVarString("Debug HUD");  // the texts are literals: valid past the call
  content.body = MakeVarString(HudVisible ? "Enabled" : "Disabled");
  content.styleA = HashOfName(nullptr);
  content.styleB = HashOfName(nullptr);
  ShowNotification(&duration, &content);
}

static const char* OnOff(bool on, const char* yes, const char* no) { return on ? yes : no; }

static void HudLine(const std::string& text, float y) { DrawHudText(text, 0.05f, y, 0.4f, 255, 255, 255); }

// "(U)": the key in force, as the player named it in Drover.ini.
static std::string Bound(DWORD key) { return "(" + KeyName(key) + ")"; }

void DrawDebugHud() {
  HudLine("ToggleHud " + Bound(ToggleOverlayKey) + " Herding " + Bound(ToggleHerdingKey) + ": " +
              OnOff(HerdingActive, "ACTIVE", "INACTIVE"),
          0.05f);
  HudLine("Herd size: " + std::to_string(HerdList.size()), 0.075f);
  HudLine("Spawn cows/amount " + Bound(SpawnTestCowsKey) + ": " + std::to_string(DebugSpawnList.size()), 0.1f);
  HudLine("Cowboys hired: " + std::to_string(CowboyList.size()) + "/" + std::to_string(MaxCowboys), 0.125f);

  float y = 0.15f;
  for (size_t i = 0; i < CowboyList.size() && i < MaxCowboys; ++i) {
    const Cowboy& cowboy = CowboyList[i];
    if (!EntityExists(cowboy.Rider)) continue;
    DrawHudText("  " + cowboy.Name + " (Skill:" + std::to_string(cowboy.Skill) + " " +
                    OnOff(cowboy.Working, "WORKING", "IDLE") + ")",
                0.05f, y, 0.35f, 150, 255, 150);
    y += 0.025f;
  }

  y += 0.0125f;
  HudLine("Reputation: " + std::to_string(Reputation), y);
  y += 0.025f;
  HudLine("Herding Skill: " + std::to_string(HerdingSkill), y);
  y += 0.0375f;
  HudLine("Toggle Rustlers " + Bound(ToggleRaidsKey) + ": " + OnOff(RustlersEnabled, "ENABLED", "DISABLED"), y);
  y += 0.025f;
  HudLine("Toggle Cowboys " + Bound(ToggleCowboysKey) + ": " + OnOff(CowboysEnabled, "ENABLED", "DISABLED"), y);
}

// O: ten test cows on a ring of 1 to 2.5 m about where the player stood at the start of the pass.
static void SpawnDebugCows(const Vec3& p) {
  scriptWait(DebugSpawnPauseMs);
  for (int i = 0; i < DebugSpawnCount; ++i) {
    float angle = static_cast<float>(RuntimeRand()) * TwoPi / 32767.0f;
    float radius = 1.0f + static_cast<float>(RuntimeRand()) * 1.5f / 32767.0f;
    Vec3 point = {p.x + CosF(angle) * radius, p.y + SinF(angle) * radius, p.z};
    Ped cow = SpawnPed(CowModel, &point, 0);
    if (cow == 0) Log("a test cow could not be created");  // the game's answer when it cannot create
    DebugSpawnList.push_back(cow);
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
  for (Cowboy& cowboy : CowboyList) {
    DeleteCharacter(&cowboy.Rider);
    DeleteCharacter(&cowboy.Horse);
  }
  CowboyList.clear();  // their blips go at the next upkeep, which rebuilds them from the roster
  ShowStatusMessage("Cowboy system DISABLED.");
}

static void Capture(const Vec3&) { CaptureCoordinates(); }

struct Hotkey {
  const DWORD* key;  // the binding in force
  void (*action)(const Vec3& p);
};

void HandleHotkeys(const Vec3& p) {
  static const Hotkey hotkeys[] = {
      {&SpawnTestCowsKey, SpawnDebugCows}, {&CaptureCoordinatesKey, Capture}, {&ToggleHerdingKey, ToggleHerding},
      {&ToggleRaidsKey, ToggleRustlers},   {&ToggleCowboysKey, ToggleCowboys},
  };
  for (const Hotkey& hotkey : hotkeys)
    if (KeyJustReleased(*hotkey.key)) hotkey.action(p);
}
