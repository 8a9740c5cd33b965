// The player's hands: reading the overlay by the words of its lines, and pressing whatever key or
// pad combination a line names, as a player who changed Drover.ini reads it off the screen.
//
// The names below are the keyboard's and the pad's, as the README lists what a player may write;
// they are written here apart from the plug-in's own table, so that each checks the other.
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>

#include "scenario.h"

namespace scenarios {

namespace {

struct NamedKey {
  const char* name;
  uint32_t vk;  // Windows virtual-key code
};

const NamedKey NamedKeys[] = {
    {"Backspace", 0x08},  {"Tab", 0x09},         {"Enter", 0x0D},        {"Shift", 0x10},
    {"Ctrl", 0x11},       {"Alt", 0x12},         {"Pause", 0x13},        {"CapsLock", 0x14},
    {"Escape", 0x1B},     {"Space", 0x20},       {"PageUp", 0x21},       {"PageDown", 0x22},
    {"End", 0x23},        {"Home", 0x24},        {"Left", 0x25},         {"Up", 0x26},
    {"Right", 0x27},      {"Down", 0x28},        {"PrintScreen", 0x2C},  {"Insert", 0x2D},
    {"Delete", 0x2E},     {"Multiply", 0x6A},    {"Add", 0x6B},          {"Subtract", 0x6D},
    {"Decimal", 0x6E},    {"Divide", 0x6F},      {"NumLock", 0x90},      {"ScrollLock", 0x91},
    {"LeftShift", 0xA0},  {"RightShift", 0xA1},  {"LeftCtrl", 0xA2},     {"RightCtrl", 0xA3},
    {"LeftAlt", 0xA4},    {"RightAlt", 0xA5},    {"Semicolon", 0xBA},    {"Equals", 0xBB},
    {"Comma", 0xBC},      {"Minus", 0xBD},       {"Period", 0xBE},       {"Slash", 0xBF},
    {"Backquote", 0xC0},  {"LeftBracket", 0xDB}, {"Backslash", 0xDC},    {"RightBracket", 0xDD},
    {"Quote", 0xDE},
};

// The pad's controls by the short names the overlay shows, and the game's control actions.
struct NamedControl {
  const char* name;
  const char* action;
};

const NamedControl NamedControls[] = {
    {"Up", "INPUT_FRONTEND_UP"},     {"Down", "INPUT_FRONTEND_DOWN"}, {"Left", "INPUT_FRONTEND_LEFT"},
    {"Right", "INPUT_FRONTEND_RIGHT"}, {"LB", "INPUT_FRONTEND_LB"},   {"RB", "INPUT_FRONTEND_RB"},
    {"LS", "INPUT_FRONTEND_LS"},     {"RS", "INPUT_FRONTEND_RS"},     {"Select", "INPUT_FRONTEND_SELECT"},
    {"A", "INPUT_FRONTEND_ACCEPT"},  {"B", "INPUT_FRONTEND_CANCEL"},  {"X", "INPUT_FRONTEND_X"},
    {"Y", "INPUT_FRONTEND_Y"},       {"LT", "INPUT_FRONTEND_LT"},     {"RT", "INPUT_FRONTEND_RT"},
};

bool SameName(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && b[i] == '\0';
}

std::string Trim(const std::string& s) {
  std::size_t first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// Whether `words` stand in `text` as a line's label: at its start or after a blank, followed by
// a binding in brackets or by ": ". On a match, `after` is where the words end.
bool LabelAt(const std::string& text, const std::string& words, std::size_t& after) {
  for (std::size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + 1)) {
    if (at != 0 && text[at - 1] != ' ') continue;
    std::size_t end = at + words.size();
    if (text.compare(end, 2, " (") == 0 || text.compare(end, 2, ": ") == 0) {
      after = end;
      return true;
    }
  }
  return false;
}

// A binding of the overlay's key from the log line that starts with `mark`, "" when not found.
std::string OverlayBindingLogged(const sim::Driver& d, const std::string& mark) {
  std::ifstream in(d.BesidePlugin("Drover.log"), std::ios::binary);
  const std::string field = "ToggleOverlay=";
  for (std::string line; std::getline(in, line);) {
    std::size_t at = line.find(mark);
    if (at == std::string::npos) continue;
    std::size_t value = line.find(field, at);
    if (value == std::string::npos) continue;
    value += field.size();
    return line.substr(value, line.find(',', value) - value);
  }
  return std::string();
}

// The overlay's binding for the device in use, from the settings in force as the plug-in logged
// them: the one binding a player must know without the overlay, to bring it up.
std::string OverlayBindingFromLog(const sim::Driver& d) {
  std::string pad = d.UsingPad() ? OverlayBindingLogged(d, "pad combinations in force: ") : "";
  return pad.empty() || pad == "none" ? OverlayBindingLogged(d, "settings in force: ") : pad;
}

}  // namespace

HudReading ReadHud(const sim::Driver& d, const std::string& words) {
  HudReading r;
  for (const sim::ScreenText& t : d.Texts()) {
    std::size_t at = 0;
    if (!LabelAt(t.text, words, at)) continue;
    r.shown = true;
    if (t.text.compare(at, 2, " (") == 0) {
      std::size_t close = t.text.find(')', at + 2);
      if (close == std::string::npos) return r;
      r.binding = t.text.substr(at + 2, close - at - 2);
      at = close + 1;
    }
    if (t.text.compare(at, 2, ": ") == 0) r.value = t.text.substr(at + 2);
    return r;
  }
  return r;
}

std::string HudValue(const sim::Driver& d, const std::string& words) { return ReadHud(d, words).value; }

int HudNumber(const sim::Driver& d, const std::string& words) { return std::atoi(HudValue(d, words).c_str()); }

uint32_t KeyNamed(const std::string& name) {
  for (const NamedKey& k : NamedKeys)
    if (SameName(name, k.name)) return k.vk;
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(name[0])));
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f') && name.find_first_not_of("0123456789", 1) == std::string::npos) {
    int n = std::atoi(name.c_str() + 1);
    if (n >= 1 && n <= 24) return static_cast<uint32_t>(0x70 + n - 1);
  }
  if (name.size() == 7 && SameName(name.substr(0, 6), "NumPad") && std::isdigit(static_cast<unsigned char>(name[6])))
    return static_cast<uint32_t>(0x60 + (name[6] - '0'));
  if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
    char* end = nullptr;
    unsigned long vk = std::strtoul(name.c_str() + 2, &end, 16);
    if (*end == '\0' && vk > 0 && vk < 0x100) return static_cast<uint32_t>(vk);
  }
  return 0;
}

const char* ControlNamed(const std::string& name) {
  for (const NamedControl& c : NamedControls)
    if (SameName(name, c.name)) return c.action;
  return nullptr;
}

bool Use(sim::Driver& d, Run& run, const std::string& words) {
  HudReading line = ReadHud(d, words);
  std::string binding = line.binding;
  if (!line.shown && words == OverlayWords) binding = OverlayBindingFromLog(d);  // the overlay is hidden
  if (!run.Expect(d, !binding.empty(), "the overlay names what " + words + " is bound to")) return false;

  std::size_t plus = binding.find(" + ");
  if (plus != std::string::npos) {
    const char* held = ControlNamed(Trim(binding.substr(0, plus)));
    const char* released = ControlNamed(Trim(binding.substr(plus + 3)));
    if (!run.Expect(d, held != nullptr && released != nullptr, "the pad has the controls of " + binding)) return false;
    PressCombo(d, run, held, released, binding.c_str());
    return true;
  }
  uint32_t vk = KeyNamed(binding);
  if (!run.Expect(d, vk != 0, "the keyboard has a key named " + binding)) return false;
  Press(d, run, vk, binding.c_str());
  return true;
}

bool SwitchTo(sim::Driver& d, Run& run, const std::string& words, const std::string& wanted) {
  if (HudValue(d, words) == wanted) return true;
  if (!Use(d, run, words)) return false;
  return WaitFor(d, run, [&] { return HudValue(d, words) == wanted; }, 1000,
                 ReadHud(d, words).binding + " switches " + words + " to " + wanted);
}

bool ShowOverlay(sim::Driver& d, Run& run) {
  if (ReadHud(d, "Herd size").shown) return true;
  if (!Use(d, run, OverlayWords)) return false;
  return WaitFor(d, run, [&] { return ReadHud(d, "Herd size").shown; }, 1000, "the overlay's key shows the overlay");
}

void TakeUpThePad(sim::Driver& d, Run& run) {
  if (d.UsingPad()) return;
  run.Note(d, "player takes up the pad");
  d.HoldControl(NamedControls[0].action);  // alone, no combination is done
  d.RunFrames(1);
  d.ReleaseControl(NamedControls[0].action);
  d.RunFrames(2);  // the overlay names the pad's combinations from the pass after
}

}  // namespace scenarios
