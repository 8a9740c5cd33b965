// Every setting of Drover.ini as one table, the values in force, and the generic code that walks
// the table: defaults, lookups by name, applying values and describing them for the log.
#include "settings/table.h"

#include "host/control_names.h"
#include "state/state.h"

const char SettingsFileName[] = "Drover.ini";

// Default hotkeys, Windows virtual-key codes. Raids are on PageUp, which the game leaves free: on R,
// the game's reload key, every reload with the overlay shown would switch them.
constexpr DWORD DefaultOverlayKey = 0x55, DefaultHerdingKey = 0x4B, DefaultSpawnKey = 0x4F, DefaultCaptureKey = 0x50,
                DefaultRaidsKey = 0x21, DefaultCowboysKey = 0x43;

// Default pad combinations, chosen for what the buttons also do in the game, since a frontend
// control sits on the game's own button: no bumper (LB held opens the weapon wheel and slows the
// game; RB slows the horse), no trigger or face button, none of the D-pad's Up, Right and Down,
// which the mode's own prompts use, and never both sticks at once (Eagle Eye). What is left is the
// D-pad's Left (free in normal play), the stick clicks (right: a glance behind; left: calm the
// horse, or crouch on foot) and Select (the camera). Their five pairs go to the overlay, the three
// switches of a drive and the test cows, the D-pad's Left in the cheapest; the coordinate capture,
// a test tool, has the overlay's two controls the other way round.
constexpr PadCombo DefaultOverlayPad = MakePadCombo(PadLeft, PadRS), DefaultHerdingPad = MakePadCombo(PadLeft, PadLS),
                   DefaultSpawnPad = MakePadCombo(PadSelect, PadLS), DefaultCapturePad = MakePadCombo(PadRS, PadLeft),
                   DefaultRaidsPad = MakePadCombo(PadSelect, PadLeft), DefaultCowboysPad = MakePadCombo(PadSelect, PadRS);

DWORD ToggleOverlayKey = DefaultOverlayKey;
DWORD ToggleHerdingKey = DefaultHerdingKey;
DWORD SpawnTestCowsKey = DefaultSpawnKey;
DWORD CaptureCoordinatesKey = DefaultCaptureKey;
DWORD ToggleRaidsKey = DefaultRaidsKey;
DWORD ToggleCowboysKey = DefaultCowboysKey;

bool KeepRanch = false;

PadCombo ToggleOverlayPad = DefaultOverlayPad;
PadCombo ToggleHerdingPad = DefaultHerdingPad;
PadCombo SpawnTestCowsPad = DefaultSpawnPad;
PadCombo CaptureCoordinatesPad = DefaultCapturePad;
PadCombo ToggleRaidsPad = DefaultRaidsPad;
PadCombo ToggleCowboysPad = DefaultCowboysPad;

// Every setting, walked by the generic code below. The start switches' defaults are the values
// the mode starts with (state/state.cpp); KeepRanch is the book's (book/book.h).
const SettingDefinition SettingsTable[] = {
    // section  name                  kind                  default            sets
    {"Keys", "ToggleOverlay", SettingKind::Key, DefaultOverlayKey, &ToggleOverlayKey, nullptr, nullptr, false},
    {"Keys", "ToggleHerding", SettingKind::Key, DefaultHerdingKey, &ToggleHerdingKey, nullptr, nullptr, true},
    {"Keys", "SpawnTestCows", SettingKind::Key, DefaultSpawnKey, &SpawnTestCowsKey, nullptr, nullptr, true},
    {"Keys", "CaptureCoordinates", SettingKind::Key, DefaultCaptureKey, &CaptureCoordinatesKey, nullptr, nullptr, true},
    {"Keys", "ToggleRaids", SettingKind::Key, DefaultRaidsKey, &ToggleRaidsKey, nullptr, nullptr, true},
    {"Keys", "ToggleCowboys", SettingKind::Key, DefaultCowboysKey, &ToggleCowboysKey, nullptr, nullptr, true},
    {"Start", "OverlayVisible", SettingKind::Switch, 1, nullptr, &HudVisible, nullptr, false},
    {"Start", "RaidsEnabled", SettingKind::Switch, 0, nullptr, &RustlersEnabled, nullptr, false},
    {"Start", "CowboysEnabled", SettingKind::Switch, 1, nullptr, &CowboysEnabled, nullptr, false},
    {"Pad", "ToggleOverlay", SettingKind::Pad, DefaultOverlayPad, nullptr, nullptr, &ToggleOverlayPad, false},
    {"Pad", "ToggleHerding", SettingKind::Pad, DefaultHerdingPad, nullptr, nullptr, &ToggleHerdingPad, true},
    {"Pad", "SpawnTestCows", SettingKind::Pad, DefaultSpawnPad, nullptr, nullptr, &SpawnTestCowsPad, true},
    {"Pad", "CaptureCoordinates", SettingKind::Pad, DefaultCapturePad, nullptr, nullptr, &CaptureCoordinatesPad, true},
    {"Pad", "ToggleRaids", SettingKind::Pad, DefaultRaidsPad, nullptr, nullptr, &ToggleRaidsPad, true},
    {"Pad", "ToggleCowboys", SettingKind::Pad, DefaultCowboysPad, nullptr, nullptr, &ToggleCowboysPad, true},
    {"Ranch", "KeepRanch", SettingKind::Switch, 0, nullptr, &KeepRanch, nullptr, false},
};

static_assert(sizeof SettingsTable / sizeof SettingsTable[0] == SettingCount, "one row per setting");

int FindSetting(const std::string& section, const std::string& name) {
  for (int i = 0; i < SettingCount; ++i)
    if (SameName(section, SettingsTable[i].section) && SameName(name, SettingsTable[i].name)) return i;
  return -1;
}

bool KnownSection(const std::string& name, std::string* canonical) {
  for (const SettingDefinition& s : SettingsTable) {
    if (SameName(name, s.section)) {
      *canonical = s.section;
      return true;
    }
  }
  return false;
}

std::string WhereSettingBelongs(const std::string& name) {
  for (const SettingDefinition& s : SettingsTable)
    if (SameName(name, s.name)) return std::string(" (it belongs in [") + s.section + "])";
  return "";
}

std::string ValueText(const SettingDefinition& s, uint32_t value) {
  if (s.kind == SettingKind::Key) return KeyName(value);
  if (s.kind == SettingKind::Pad) return PadComboName(value);
  return value != 0 ? "true" : "false";
}

std::vector<uint32_t> DefaultSettingValues() {
  std::vector<uint32_t> values;
  for (const SettingDefinition& s : SettingsTable) values.push_back(s.defaultValue);
  return values;
}

// "Name=value, ..." for the settings of one kind or the others.
static std::string Describe(const std::vector<uint32_t>& values, bool pad) {
  std::string text;
  for (int i = 0; i < SettingCount; ++i) {
    if ((SettingsTable[i].kind == SettingKind::Pad) != pad) continue;
    text += (text.empty() ? "" : ", ") + std::string(SettingsTable[i].name) + "=" +
            ValueText(SettingsTable[i], values[static_cast<std::size_t>(i)]);
  }
  return text;
}

std::string DescribeSettings(const std::vector<uint32_t>& values) { return Describe(values, false); }
std::string DescribePadSettings(const std::vector<uint32_t>& values) { return Describe(values, true); }

void ApplySettings(const std::vector<uint32_t>& values) {
  for (int i = 0; i < SettingCount; ++i) {
    const SettingDefinition& s = SettingsTable[i];
    uint32_t v = values[static_cast<std::size_t>(i)];
    if (s.key != nullptr) *s.key = v;
    if (s.start != nullptr) *s.start = v != 0;
    if (s.pad != nullptr) *s.pad = v;
  }
}

bool AnyPadBinding() {
  for (const SettingDefinition& s : SettingsTable)
    if (s.pad != nullptr && *s.pad != NoPadCombo) return true;
  return false;
}
