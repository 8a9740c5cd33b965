// The scenario driver over the simulated host.
#include <filesystem>
#include <fstream>
#include "driver.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform.h"

namespace sim {

namespace {

// Builds a simulated host and world, loads a plug-in against them and turns scenario steps into
// changes of world state and calls to the host. The constructor settles the plug-in's path before
// Load opens it. Setters mostly write straight into the world or queue input there, and the Run
// methods advance time by having the host run frames. The reading methods then filter the world's
// tables into lists, strings or one line of JSON. The destructor undoes the constructor's work in
// order: plug-in, working directory, copied folder.
HostOptions ToHostOptions(const DriverOptions& o) {
  HostOptions h;
  h.seed = o.seed;
  h.startTickMs = o.startTickMs;
  h.startGameTimeMs = o.startGameTimeMs;
  h.fps = o.fps;
  return h;
}

void AppendJsonString(std::string& out, const std::string& s) {
  out += '"';
  for (char ch : s) {
    // Unsigned, so that a byte of a UTF-8 sequence (0x80 and up) is not negative where char is
    // signed, which would send it to the control-character branch. Such bytes are copied through
    // unchanged.
    unsigned char u = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    } else {
      out += ch;
    }
  }
  out += '"';
}

bool IsRelativePath(const std::string& p) {
#ifdef _WIN32
  (void)p;
  return false;  // LoadLibrary's own search order applies
#else
  return !p.empty() && p[0] != '/';
#endif
}

// Three decimals hide float noise, so snapshots stay readable: 1422.7f, widened to about
// 1422.69995, prints as 1422.700.
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

}  // namespace

uint32_t HashName(const char* name) { return JenkinsHash(name); }

Driver::Driver(const DriverOptions& options) : host_(new Host(ToHostOptions(options))) {
  // world() reaches through host_, so the host must exist first; the initializer list sees to
  // that.
  world().SetJunkHighBits(options.junkHighBits);
  pluginPath_ = options.pluginPath;
  if (pluginPath_.empty()) {
    const char* env = std::getenv("DROVER_PLUGIN");
    // A variable that is set but empty counts as unset and gives the default path.
    pluginPath_ = env != nullptr && *env != '\0' ? std::string(env) : DefaultPluginPath();
  }
  // Made absolute before the working directory changes below; otherwise a later Load would look
  // for the plug-in under the new directory.
  if (IsRelativePath(pluginPath_)) pluginPath_ = CurrentDirectory() + "/" + pluginPath_;
  if (!options.pluginFolder.empty()) {
    std::string error;
    std::string copy = CopyIntoFolder(pluginPath_, options.pluginFolder, &error);
    // A failed copy does not throw: it is recorded as a violation, and pluginPath_ keeps naming
    // the original file.
    if (copy.empty()) host_->Violation("cannot copy the plug-in into " + options.pluginFolder + ": " + error);
    else pluginPath_ = copy;
    if (options.removePluginFolder) removeFolder_ = options.pluginFolder;
  }
  if (!options.workingDirectory.empty()) {
    previousDirectory_ = CurrentDirectory();
    if (!MakeDirectory(options.workingDirectory) || !ChangeDirectory(options.workingDirectory)) {
      host_->Violation("cannot work in directory " + options.workingDirectory);
      // Empty means there is nothing to go back to, so the destructor leaves the current directory
      // alone.
      previousDirectory_.clear();
    }
  }
}

// The order matters. The plug-in is closed while the host still exists and before its folder is
// deleted, and the old directory is restored first in case the process was working inside that
// folder. The host itself goes only after this body, when the members are destroyed.
Driver::~Driver() {
  if (plugin_ != nullptr) Unload();
  if (!previousDirectory_.empty()) ChangeDirectory(previousDirectory_);
  if (!removeFolder_.empty()) {
    std::error_code ec;
    // The error_code overload reports a failure instead of throwing; an exception leaving a
    // destructor would end the process.
    std::filesystem::remove_all(std::filesystem::u8path(removeFolder_), ec);
  }
}

// Only composes the path and creates nothing. In process 4211 the first call with "run" gives a
// leaf of run-4211-1, the next run-4211-2. The counter is shared by all names and is not
// synchronised between threads. If the temporary folder cannot be found, the result is the leaf
// alone, a relative path.
std::string FreshFolder(const std::string& name) {
  static int made = 0;
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
  std::string leaf = name + "-" + std::to_string(ProcessNumber()) + "-" + std::to_string(++made);
  return (folder / leaf).u8string();
}

bool Driver::WriteBesidePlugin(const std::string& name, const std::string& text) const {
  // Binary keeps line endings as given on Windows, and trunc replaces earlier contents.
  std::ofstream out(std::filesystem::u8path(BesidePlugin(name)), std::ios::binary | std::ios::trunc);
  out << text;
  // One test covers open, write and flush, because a stream that failed earlier stays failed.
  return static_cast<bool>(out.flush());
}

bool Driver::BlockFile(const std::string& name) { return MakeDirectory(name); }

std::string Driver::BesidePlugin(const std::string& name) const {
  // Accepts either separator and keeps it: /a/b/Drover.so with Drover.ini gives /a/b/Drover.ini. A
  // path without one yields the bare name.
  std::size_t slash = pluginPath_.find_last_of("/\\");
  return slash == std::string::npos ? name : pluginPath_.substr(0, slash + 1) + name;
}

bool Driver::UnblockFile(const std::string& name) { return RemoveEmptyDirectory(name); }

bool Driver::SetBookReadOnly(bool on) { return MarkReadOnly(BesidePlugin("Drover.ranch"), on); }

bool Driver::HoldBook(bool on) { return HoldOpen(BesidePlugin("Drover.ranch"), on); }

bool Driver::Load() {
  // Loading twice keeps the first handle, so one Unload is enough to balance any number of Loads.
  if (plugin_ != nullptr) return true;
  loadError_.clear();
  plugin_ = PluginOpen(pluginPath_, &loadError_);
  return plugin_ != nullptr;
}

void Driver::Unload() {
  if (plugin_ == nullptr) return;
  PluginClose(plugin_);
  plugin_ = nullptr;
}

void Driver::SaveGame(bool autosave) {
  World& w = world();
  bool menuWasOpen = w.pauseMenuOpen;
  if (autosave)
    w.savePendingFrames = 2 * SaveMenuFrames;
  else
    w.pauseMenuOpen = true;
  RunFrames(SaveMenuFrames);
  w.MakeSave(autosave);
  // The observer runs between the two stretches of frames, with the pause menu or the pending save
  // still in force. Its argument refers into the saves list, so it should copy what it wants to
  // keep.
  if (saveObserver_) saveObserver_(w.saves.back());
  RunFrames(SaveMenuFrames);
  w.savePendingFrames = 0;
  w.pauseMenuOpen = menuWasOpen;
}

bool Driver::LoadSave(int index) {
  std::vector<World::Save>& saves = world().saves;
  if (saves.empty() || index >= static_cast<int>(saves.size())) return false;
  // A copy, so the save stays intact whatever loading does to the list. Any negative index picks
  // the last one.
  World::Save save = saves[index < 0 ? saves.size() - 1 : static_cast<std::size_t>(index)];
  world().LoadSave(save);
  if (world().readings.restartsScriptOnLoad && host_->ScriptRegistered()) host_->RestartScript();
  return true;
}

bool Driver::RestartGame() {
  Unload();
  if (!world().saves.empty()) {
    world().LoadSave(world().saves.back());
  } else {
    // With no save to go back to, one is made from the present calendar, money, clock day and
    // player position, so both cases go through the same World::LoadSave. It is not added to the
    // list of saves.
    World::Save now;
    now.calendarSeconds = world().calendarSeconds;
    now.cash = world().cash;
    now.clockDay = world().clockDay;
    now.player = PlayerPosition();
    world().LoadSave(now);
  }
  return Load();
}

void Driver::RunFrames(int n) {
  for (int i = 0; i < n; ++i) host_->RunFrame();
}

// Runs whole frames, so it can overshoot the end by part of a frame. Zero or less runs none.
// Unlike RunUntil it has no frame limit and relies on game time moving forward.
void Driver::RunFor(int64_t gameMs) {
  int64_t end = world().gameTimeMs + gameMs;
  while (world().gameTimeMs < end) host_->RunFrame();
}

bool Driver::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    host_->RunFrame();
  }
  // A last check, for a condition that the final frame made true; with maxFrames at 0 it is the
  // only one.
  return done();
}

bool Driver::RunScript(std::function<void()> fn, int maxFrames) {
  return host_->RunScript(std::move(fn), maxFrames);
}

void Driver::ForceRandom(const std::vector<int32_t>& values) {
  // Appended, so values from an earlier call that are still queued come first.
  for (int32_t v : values) world().forcedRandom.push_back(v);
}

void Driver::SetObserver(std::function<void(Driver&)> observer) {
  observer_ = std::move(observer);
  if (observer_) {
    // The lambda holds this, which stays valid because a Driver cannot be copied or moved.
    host_->observer = [this](Host&) { observer_(*this); };
  } else {
    // Cleared rather than wrapped: calling an empty std::function would throw at the next frame.
    host_->observer = nullptr;
  }
}

void Driver::KeyDown(uint32_t vk) {
  // A second KeyDown without a KeyUp is sent as a repeat, with wasDown true, and the key is listed
  // only once.
  bool held = std::find(keysDown_.begin(), keysDown_.end(), vk) != keysDown_.end();
  if (!held) keysDown_.push_back(vk);
  KeyEvent e;
  e.key = vk;
  e.wasDown = held;
  host_->QueueKey(e);
  world().inputQueue.push_back({});  // the player is on the keyboard
}

void Driver::KeyUp(uint32_t vk) {
  keysDown_.erase(std::remove(keysDown_.begin(), keysDown_.end(), vk), keysDown_.end());
  KeyEvent e;
  e.key = vk;
  e.wasDown = true;
  e.isUp = true;
  host_->QueueKey(e);
  world().inputQueue.push_back({});
}

void Driver::TapKey(uint32_t vk) {
  KeyDown(vk);
  KeyUp(vk);
}

void Driver::TypeText(const std::string& text) {
  for (char ch : text) {
    // toupper is undefined for negative values other than EOF, hence the unsigned cast.
    char up = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    bool typable = (up >= 'A' && up <= 'Z') || (up >= '0' && up <= '9') || up == ' ';
    // Other characters are dropped without notice: "a-1" taps A and 1.
    if (typable) TapKey(static_cast<uint32_t>(up));  // a letter's virtual-key code is its capital
  }
}

void Driver::SetPlayerPosition(float x, float y) { SetPlayerPosition(x, y, world().GroundHeight(x, y)); }

void Driver::SetPlayerPosition(float x, float y, float z) { world().Player().pos = Pos{x, y, z}; }

void Driver::SetPlayerHeading(float degrees) { world().Player().SetHeading(degrees); }

int Driver::MovePlayerTo(float x, float y, float metresPerSecond, int maxFrames) {
  int frames = 0;
  for (; frames < maxFrames; ++frames) {
    // Read afresh each frame, so anything that moves the player in between changes the course
    // instead of being overwritten.
    Pos p = PlayerPosition();
    float dx = x - p.x, dy = y - p.y;
    float d = std::sqrt(dx * dx + dy * dy);
    if (d < 1e-3f) break;
    // At 6 metres per second and 30 fps a step is 0.2 m, so 0.5 m takes three frames: 0.2, 0.2 and
    // the remaining 0.1, set exactly on the target.
    float step = metresPerSecond / static_cast<float>(host_->Fps());
    if (step >= d) {
      SetPlayerPosition(x, y);
    } else {
      SetPlayerPosition(p.x + dx / d * step, p.y + dy / d * step);
    }
    // Degrees from +y, growing towards -x: dx = -1, dy = 0 gives 90. For dx = 1 the arctangent is
    // -90, and adding 360 makes it 270, which keeps the heading from going negative.
    SetPlayerHeading(static_cast<float>(std::atan2(static_cast<double>(-dx), static_cast<double>(dy))) * 57.29578f + (dx > 0 ? 360.0f : 0.0f));
    host_->RunFrame();
  }
  return frames;
}

void Driver::AimAt(uint32_t target) {
  world().playerAiming = true;
  world().playerAimTarget = target;
}

void Driver::StopAiming() {
  world().playerAiming = false;
  world().playerAimTarget = 0;
}

// The newest prompt of that label: after a reload, those of the earlier load are still there.
bool Driver::CompletePrompt(const std::string& label) {
  for (auto it = world().prompts.rbegin(); it != world().prompts.rend(); ++it) {
    PromptState& p = it->second;
    if (p.label != label || p.deleted) continue;
    // The newest live prompt decides alone; if it cannot be completed now, older ones with the
    // same label are not tried.
    if (!p.ended || !p.enabled || !p.visible) return false;
    p.completed = true;
    return true;
  }
  return false;
}

const PromptState* Driver::FindPrompt(const std::string& label) const {
  for (const auto& entry : world().prompts) {
    if (entry.second.label == label && !entry.second.deleted) return &entry.second;
  }
  return nullptr;
}

std::vector<std::string> Driver::ShownPrompts() const {
  std::vector<std::string> out;
  for (const auto& entry : world().prompts) {
    if (entry.second.ended && entry.second.visible) out.push_back(entry.second.label);
  }
  return out;
}

std::vector<std::string> Driver::EnabledPrompts() const {
  std::vector<std::string> out;
  for (const auto& entry : world().prompts) {
    const PromptState& p = entry.second;
    if (p.ended && p.visible && p.enabled) out.push_back(p.label);
  }
  return out;
}

void Driver::SetCash(int32_t cents) {
  // Taken before the balance is overwritten: going from 500 to 200 enters -300 in the ledger.
  int32_t delta = cents - world().cash;
  world().cash = cents;
  world().AddLedger(delta, "set", 0);
}

std::string Driver::StatusLine() const {
  for (const ScreenText& t : Texts()) {
    // Compared with a tolerance, since float coordinates may not match the literals bit for bit.
    if (std::fabs(t.x - 0.4f) < 1e-4f && std::fabs(t.y - 0.85f) < 1e-4f) return t.text;
  }
  return std::string();
}

bool Driver::TextShown(const std::string& part) const {
  for (const ScreenText& t : Texts()) {
    if (t.text.find(part) != std::string::npos) return true;
  }
  return false;
}

// The pointers lead into the world's own table, so they show later changes and should not be kept
// once characters may have been removed.
std::vector<const Character*> Driver::Characters(Role role) const {
  std::vector<const Character*> out;
  for (const auto& entry : world().characters) {
    if (entry.second.exists && world().RoleOf(entry.second) == role) out.push_back(&entry.second);
  }
  return out;
}

std::vector<const Character*> Driver::AllCharacters() const {
  std::vector<const Character*> out;
  for (const auto& entry : world().characters) {
    if (entry.second.exists) out.push_back(&entry.second);
  }
  return out;
}

std::vector<const Blip*> Driver::Blips() const {
  std::vector<const Blip*> out;
  for (const auto& entry : world().blips) {
    if (entry.second.exists) out.push_back(&entry.second);
  }
  return out;
}

std::string Driver::ClipboardText() const { return ClipboardTextOf(world()); }

std::size_t Driver::LiveGlobalBlocks() const {
  std::size_t n = 0;
  for (const auto& entry : world().globalBlocks) {
    if (!entry.second.ownedByClipboard) ++n;
  }
  return n;
}

std::string Driver::JsonString(const std::string& s) {
  std::string out;
  AppendJsonString(out, s);
  return out;
}

std::string Driver::SnapshotJson() const {
  const World& w = world();
  std::string s = "{\"frame\":" + std::to_string(w.frame) +
                  ",\"gameTimeMs\":" + std::to_string(w.gameTimeMs) +
                  ",\"cash\":" + std::to_string(w.cash) + ",\"characters\":[";
  bool first = true;
  for (const Character* c : AllCharacters()) {
    Pos p = w.PositionOf(*c);
    s += first ? "" : ",";
    first = false;
    s += "{\"handle\":" + std::to_string(c->handle) + ",\"role\":\"" + RoleName(w.RoleOf(*c)) +
         "\",\"x\":" + Num(p.x) + ",\"y\":" + Num(p.y) + ",\"z\":" + Num(p.z) +
         ",\"alive\":" + (c->alive ? "true" : "false") + "}";
  }
  s += "],\"blips\":[";
  first = true;
  for (const Blip* b : Blips()) {
    s += first ? "" : ",";
    first = false;
    Pos p = b->pos;
    // A blip tied to an entity that can still be found is reported where that entity is now;
    // otherwise its own stored position is used.
    if (const Character* c = b->entity != 0 ? w.Find(b->entity) : nullptr) p = w.PositionOf(*c);
    s += "{\"handle\":" + std::to_string(b->handle) + ",\"entity\":" + std::to_string(b->entity) +
         ",\"x\":" + Num(p.x) + ",\"y\":" + Num(p.y) + ",\"label\":";
    // A blip without a label falls back to its name; both are escaped, as free text could
    // otherwise break the JSON.
    AppendJsonString(s, !b->label.empty() ? b->label : b->name);
    s += "}";
  }
  s += "],\"prompts\":[";
  first = true;
  for (const std::string& label : ShownPrompts()) {
    s += first ? "" : ",";
    first = false;
    AppendJsonString(s, label);
  }
  s += "],\"texts\":[";
  first = true;
  for (const ScreenText& t : Texts()) {
    s += first ? "" : ",";
    first = false;
    s += "{\"x\":" + Num(t.x) + ",\"y\":" + Num(t.y) + ",\"text\":";
    AppendJsonString(s, t.text);
    s += "}";
  }
  s += "]}";
  return s;
}

}  // namespace sim
