// The hook: registration, the script fibre, native calls slot by slot and the frame loop.
#include "host.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__x86_64__) || defined(_M_X64)
#include <x86intrin.h>
#endif

#include "disk.h"
#include "fibre.h"
#include "natives.h"

namespace sim {

namespace {

Host* CurrentHost = nullptr;

const std::size_t ScriptStackBytes = 4u << 20;
// What an empty line of the signature cache holds: a row of hash 0 whose argument count no call has.
const NativeSignature NoSignature = {0, nullptr, nullptr, -1, 0, 0, 0};

// The native call being built and the script fibre's state, kept where the hook's functions reach
// them without a pointer. One host exists at a time; with none, no call is open and no script
// runs, so every call goes to the paths that report it, and those find no host and abort.
struct HookState {
  static const unsigned MaxArgs = 32;
  // Arguments may be pushed while argc is below argLimit: the room in args while a call is open,
  // 0 while none is.
  unsigned argc = 0;
  unsigned argLimit = 0;
  // nativeInit's own test beside argLimit: 0 while the script fibre runs with nothing to do
  // around its calls; otherwise a call is opened the long way.
  unsigned notReady = 1;
  // Native calls the script may still make before it must wait; counted on the fibre only (the
  // host's count is put back whenever the fibre is resumed).
  int callsLeft = Host::MaxCallsWithoutWait;
  // Every argument of the open call ORed together: whether any has a high half is one test.
  uint64_t argsOred = 0;
  bool onFibre = false;   // the script fibre is running
  // TimedCall while the hook times the script's calls (the host's meter.timing when the script
  // was last resumed), for the test against a row's lateMask; 0 otherwise.
  uint64_t watch = 0;
  // The open call's native; while none is open, a hash no native has and no cache line holds, so
  // a call made then never finds a row in the cache.
  static constexpr uint64_t NoHash = 1;
  uint64_t hash = NoHash;
  Host* host = nullptr;
  uint64_t args[MaxArgs] = {};
  uint64_t result[8] = {};
  // The natives a frame calls are few: each is found in the table once, then in its cache line,
  // chosen by the hash's top bits (which differ for every native the mode calls).
  static const int CacheBits = 10;
  // Never null: an empty line holds a row no call matches.
  const NativeSignature* cache[1u << CacheBits];

  bool CallOpen() const { return argLimit != 0; }
  void CloseCall() {
    argLimit = 0;
    hash = NoHash;
  }
  bool Timing() const { return watch != 0; }
  void SetFibre(bool on) {
    onFibre = on;
    notReady = !on || Timing();
  }
  const NativeSignature*& LineOf(uint64_t h) { return cache[h >> (64 - CacheBits)]; }
  // Whether an argument that travels in the low 32 bits of its slot has anything in the high half.
  bool NarrowArgHigh(const NativeSignature& sig) const {
    for (uint32_t m = sig.narrowArgs; m != 0; m &= m - 1) {
      if ((args[__builtin_ctz(m)] >> 32) != 0) return true;
    }
    return false;
  }
};

HookState Hook;

SIM_COLD void NoHost() {
  std::fprintf(stderr, "sim: a hook function was called with no host running\n");
  std::abort();
}

Host& Need() {
  if (CurrentHost == nullptr) NoHost();
  return *CurrentHost;
}

}  // namespace

Host::Host(const HostOptions& options) : call_{nullptr, *this, world, Hook.args, Hook.result} {
  if (CurrentHost != nullptr) {
    std::fprintf(stderr, "sim: only one host may exist at a time\n");
    std::abort();
  }
  CurrentHost = this;
  ResetDisk();
  Hook = HookState();
  for (const NativeSignature*& line : Hook.cache) line = &NoSignature;
  Hook.host = this;
  fibreCallsLeft_ = Hook.callsLeft;
  world.rngState = options.seed;
  world.tickMs = options.startTickMs;
  world.gameTimeMs = options.startGameTimeMs;
  SetFps(options.fps);
}

Host::~Host() {
  if (fibre_ != nullptr) FibreDestroy(fibre_);
  CurrentHost = nullptr;
  Hook.host = nullptr;
  Hook.SetFibre(false);
  Hook.CloseCall();
}

bool Host::OnScriptFibre() const { return Hook.onFibre; }

Host* Host::Current() { return CurrentHost; }

uint64_t Host::Ticks() {
#if defined(__x86_64__) || defined(_M_X64)
  return __rdtsc();
#else
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
#endif
}

void Host::SetFps(int fps) {
  fps_ = fps > 0 ? fps : 30;
  frameRemainder_ = 0;
}

void Host::Violation(const std::string& what) {
  char where[48];
  std::snprintf(where, sizeof where, "frame %llu: ", static_cast<unsigned long long>(world.frame));
  violations.push_back(where + what);
}

// ---- registration -------------------------------------------------------------------------

void Host::ScriptRegister(void* module, void (*entry)()) {
  hookEvents.push_back("scriptRegister");
  if (scriptEntry_ != nullptr || fibre_ != nullptr) {
    Violation("scriptRegister while a script is already registered");
    return;
  }
  if (entry == nullptr) Violation("scriptRegister with a null entry");
  scriptModule_ = module;
  scriptEntry_ = entry;
  ++scriptSerial_;
}

void Host::ScriptUnregister(void* module) {
  hookEvents.push_back("scriptUnregister");
  if (scriptEntry_ == nullptr) {
    Violation("scriptUnregister with no script registered");
    return;
  }
  if (module != scriptModule_) Violation("scriptUnregister with another module's handle");
  scriptEntry_ = nullptr;
  scriptModule_ = nullptr;
  // The labels live in the plug-in, which is about to be unloaded: its prompts keep the last text
  // they showed, and a later load's script must not make them read the old pointers again.
  for (auto& entry : world.prompts) entry.second.labelPointer = nullptr;
  AbandonFibre();
}

void Host::RestartScript() {
  hookEvents.push_back("script started again");
  if (Hook.onFibre) {
    Violation("the script restarted from its own fibre");
    return;
  }
  AbandonFibre();  // StartFibreIfDue makes a fresh one at the next frame
  if (world.readings.promptsClearedOnLoad) world.ClearPrompts();
}

void Host::AbandonFibre() {
  if (fibre_ == nullptr) return;
  if (Hook.onFibre) {
    abandonPending_ = true;  // freed once control is back on the host side
    return;
  }
  FibreDestroy(fibre_);
  fibre_ = nullptr;
  Hook.CloseCall();
}

void Host::KeyboardRegister(KeyHandler handler) {
  hookEvents.push_back("keyboardHandlerRegister");
  if (handler == nullptr) {
    Violation("keyboardHandlerRegister with a null handler");
    return;
  }
  for (KeyHandler h : keyHandlers_) {
    if (h == handler) {
      Violation("keyboardHandlerRegister of a handler already registered");
      return;
    }
  }
  keyHandlers_.push_back(handler);
}

void Host::KeyboardUnregister(KeyHandler handler) {
  hookEvents.push_back("keyboardHandlerUnregister");
  for (auto it = keyHandlers_.begin(); it != keyHandlers_.end(); ++it) {
    if (*it == handler) {
      keyHandlers_.erase(it);
      return;
    }
  }
  Violation("keyboardHandlerUnregister of a handler not registered");
}

void Host::SendKey(const KeyEvent& e) {
  if (Hook.onFibre) {
    Violation("a key event sent from the script fibre");
    return;
  }
  std::vector<KeyHandler> handlers = keyHandlers_;
  for (KeyHandler h : handlers) {
    h(e.key, 1, 0, 0, e.withAlt ? 1 : 0, e.wasDown ? 1 : 0, e.isUp ? 1 : 0);
  }
}

// ---- the script fibre ------------------------------------------------------------------------

void Host::FibreMain(void* self) {
  Host* h = static_cast<Host*>(self);
  if (h->runFn_) {
    h->runFn_();
  } else if (h->scriptEntry_ != nullptr) {
    h->scriptEntry_();
  }
}

void Host::ScriptWait(uint32_t ms) {
  if (!Hook.onFibre) {
    Violation("scriptWait called off the script fibre");
    return;
  }
  if (Hook.CallOpen()) {
    const NativeInfo* n = FindNative(Hook.hash);
    Violation(std::string("scriptWait while a native call is being built (") +
              (n ? n->name : "unknown") + ")");
    Hook.CloseCall();
  }
  if (world.LogCalls() && world.logWaits) world.callLog.push_back({"scriptWait", {ms}});
  Hook.callsLeft = MaxCallsWithoutWait;
  waitFrame_ = world.frame;
  waitTick_ = world.tickMs;
  waitMs_ = ms;
  Hook.SetFibre(false);
  FibreSuspend(fibre_);
  Hook.SetFibre(true);
}

bool Host::StartFibreIfDue() {
  if (fibre_ == nullptr && scriptEntry_ != nullptr) {
    fibre_ = FibreCreate(&Host::FibreMain, this, ScriptStackBytes);
    waitFrame_ = world.frame - 1;
    waitTick_ = world.tickMs;
    waitMs_ = 0;
  }
  if (fibre_ == nullptr || FibreFinished(fibre_)) return false;
  if (world.frame <= waitFrame_ || world.tickMs - waitTick_ < waitMs_) return false;
  Hook.watch = meter.timing ? TimedCall : 0;
  Hook.SetFibre(true);
  Hook.callsLeft = fibreCallsLeft_;
  uint64_t started = meter.timing ? Ticks() : 0;
  FibreResume(fibre_);
  if (meter.timing) meter.scriptTicks += Ticks() - started;
  fibreCallsLeft_ = Hook.callsLeft;
  Hook.SetFibre(false);
  if (Hook.CallOpen()) {
    Violation("the script returned with a native call half built");
    Hook.CloseCall();
  }
  if (abandonPending_) {
    abandonPending_ = false;
    FibreDestroy(fibre_);
    fibre_ = nullptr;
  }
  return true;
}

bool Host::RunScript(std::function<void()> fn, int maxFrames) {
  if (fibre_ != nullptr || scriptEntry_ != nullptr) {
    Violation("RunScript while the plug-in's script is registered");
    return false;
  }
  runFn_ = std::move(fn);
  fibre_ = FibreCreate(&Host::FibreMain, this, ScriptStackBytes);
  waitFrame_ = world.frame;
  waitTick_ = world.tickMs;
  waitMs_ = 0;
  for (int i = 0; i < maxFrames && !FibreFinished(fibre_); ++i) RunFrame();
  bool done = FibreFinished(fibre_);
  FibreDestroy(fibre_);
  fibre_ = nullptr;
  runFn_ = nullptr;
  return done;
}

// ---- the frame loop --------------------------------------------------------------------------

void Host::RunFrame() {
  // 1. Clocks.
  frameRemainder_ += 1000;
  uint32_t dt = frameRemainder_ / static_cast<uint32_t>(fps_);
  frameRemainder_ %= static_cast<uint32_t>(fps_);
  ++world.frame;
  DiskFrameStarts(world.frame);
  world.tickMs += dt;
  world.gameTimeMs += dt;
  world.AdvanceCalendar(dt);
  world.StepLoading();
  world.story.Step(world);

  // 2. The world moves; models stream in.
  world.Step(static_cast<float>(dt) / 1000.0f);

  // 3. Keyboard events, host side.
  while (!pendingKeys_.empty()) {
    KeyEvent e = pendingKeys_.front();
    pendingKeys_.pop_front();
    SendKey(e);
  }

  // 4. The script runs until its next wait.
  for (PromptState* p : world.PromptsInOrder()) {
    p->setEnabledCalls = 0;
    p->setVisibleCalls = 0;
  }
  pendingTexts.clear();
  bool scriptRan = StartFibreIfDue();
  scriptRanLastFrame_ = scriptRan;
  DiskFrameEnds();

  // 5. The frame is drawn.
  DrawFrame(scriptRan);

  if (observer) observer(*this);
}

void Host::DrawFrame(bool scriptRan) {
  // Texts are read now, after the script yielded, as the game reads them. The last frame's
  // records are reused, so a steady screen is read without allocating.
  std::vector<ScreenText>& shown = world.lastFrameTexts;
  bool changed = shown.size() != pendingTexts.size();
  shown.resize(pendingTexts.size());
  for (std::size_t i = 0; i < pendingTexts.size(); ++i) {
    const PendingText& t = pendingTexts[i];
    ScreenText& s = shown[i];
    const char* text = t.text != nullptr ? t.text : "";
    if (std::strcmp(s.text.c_str(), text) != 0) {
      s.text.assign(text);
      changed = true;
    }
    if (s.x != t.x || s.y != t.y || s.scale != t.scale || s.r != t.r || s.g != t.g || s.b != t.b || s.a != t.a) {
      s.x = t.x, s.y = t.y, s.scale = t.scale;
      s.r = t.r, s.g = t.g, s.b = t.b, s.a = t.a;
      changed = true;
    }
  }
  if (changed) ++textsVersion_;
  pendingTexts.clear();
  // A label lives in the memory of the script that made the prompt: once that script is gone (the
  // plug-in unloaded, perhaps loaded again since), the prompt keeps the label last read.
  bool scriptAlive = scriptEntry_ != nullptr || fibre_ != nullptr;
  for (PromptState* each : world.PromptsInOrder()) {
    PromptState& p = *each;
    if (scriptAlive && p.script == scriptSerial_ && p.labelPointer != nullptr &&
        std::strcmp(p.label.c_str(), p.labelPointer) != 0) {
      p.label = p.labelPointer;
    }
    // A completion waits for the script to see it; then it stays or ends, as the game reads it.
    if (scriptRan && !world.readings.promptStaysCompleted) p.completed = false;
  }
  gameStringBase_ += gameStrings_.size();
  gameStrings_.clear();
}

const char* HostServices::NotAGameString(uint64_t value, const char* user) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s given 0x%016llx, not a game string of this frame", user,
                static_cast<unsigned long long>(value));
  Violation(buf);
  return nullptr;
}

// ---- native calls ----------------------------------------------------------------------------

// The checks of a native call are made on every call; what they report is built out of line.
namespace {

inline void OpenCall(uint64_t hash) {
  Hook.argc = 0;
  Hook.argLimit = HookState::MaxArgs;
  Hook.argsOred = 0;
  Hook.hash = hash;
}

}  // namespace

inline void Host::NativeInit(uint64_t hash) {
  if ((Hook.argLimit | Hook.notReady) != 0) return Need().SlowInit(hash);
  OpenCall(hash);
}

void Host::NoteCallStart() {
  meter.inCall = true;
  callStartTicks_ = Ticks();
}
void Host::NoteCallEnd() {
  meter.hookTicks += Ticks() - callStartTicks_;
  meter.inCall = false;
}

// A call opened off the fibre, over another, or timed.
void Host::SlowInit(uint64_t hash) {
  if (!Hook.onFibre) {
    const NativeInfo* n = FindNative(hash);
    Violation(std::string("native ") + (n ? n->name : "(unknown)") +
              " called off the script fibre");
  }
  if (Hook.CallOpen()) {
    const NativeInfo* n = FindNative(Hook.hash);
    Violation(std::string("nativeInit before the previous call (") + (n ? n->name : "unknown") +
              ") was made");
  }
  OpenCall(hash);
  if (Hook.Timing()) NoteCallStart();
}

inline void Host::NativePush(uint64_t slot) {
  unsigned i = Hook.argc;
  if (i >= Hook.argLimit) return Need().PushFault();  // no call open, or no room left
  // Whether any argument carries anything in its high half; if one does, the native's 32-bit
  // arguments are looked at when the call is made.
  Hook.argsOred |= slot;
  Hook.args[i] = slot;
  Hook.argc = i + 1;
}

void Host::PushFault() {
  Violation(!Hook.CallOpen() ? "nativePush64 without nativeInit" : "nativePush64: too many arguments");
}

inline uint64_t* Host::NativeCall() {
  const NativeSignature* sig = Hook.LineOf(Hook.hash);
  if (sig->hash != Hook.hash || static_cast<int>(Hook.argc) != sig->argc) return Need().SlowCall();  // or no call open
  Host& h = *Hook.host;  // set while a call is open
  const World& w = h.world;
  ++h.meter.nativeCalls;
  uint64_t fill = w.ResultFill();
  uint64_t* r = Hook.result;
  r[0] = r[1] = r[2] = r[3] = r[4] = r[5] = r[6] = r[7] = fill;
  Hook.CloseCall();
  // Anything to report or to do besides the handler goes the long way, which makes the same checks
  // again in order. A handler leaves the call log, the replaced results and the timing as they
  // were, so whether any is wanted is known before it runs.
  if (--Hook.callsLeft < 1 || ((Hook.watch | w.CallWatch()) & sig->lateMask) != 0 ||
      ((Hook.argsOred >> 32) != 0 && Hook.NarrowArgHigh(*sig))) {
    h.CheckedCall(sig);
    return Hook.result;
  }
  h.call_.info = sig->info;
  sig->handler(h.call_);
  return Hook.result;
}

// The rest of a call, once its row is found and the call closed: every check, then the handler
// with whatever is wanted around it.
void Host::CheckedCall(const NativeSignature* sig) {
  // Off the fibre the count means nothing (the script's is put back when the fibre resumes).
  if (Hook.callsLeft <= 0 && Hook.onFibre) WaitlessFault();
  // 32-bit values travel zero-extended: anything in a high half is a packing fault.
  if (Hook.NarrowArgHigh(*sig)) HighHalfFault(*sig);
  if (sig->characterArgs != 0 && !world.DeletedByScript().empty()) DeletedCharacterCheck(*sig);
  call_.info = sig->info;
  if (world.LogCalls()) LogCall(*call_.info);
  sig->handler(call_);
  std::vector<uint64_t> replaced = world.TakeNextResult();
  for (std::size_t i = 0; i < replaced.size() && i < 8; ++i) Hook.result[i] = replaced[i];
  if (Hook.Timing()) NoteCallEnd();
}

// A call that is not a cached native with its arguments, or with no call open: it is counted and
// its results filled as any, then found in the table and made, or reported.
uint64_t* Host::SlowCall() {
  ++meter.nativeCalls;
  uint64_t fill = world.ResultFill();
  for (uint64_t& r : Hook.result) r = fill;
  const NativeSignature* sig = nullptr;
  if (Hook.CallOpen()) {
    sig = FindNativeSignature(Hook.hash);
    if (sig != nullptr) Hook.LineOf(Hook.hash) = sig;
  }
  if (sig == nullptr || static_cast<int>(Hook.argc) != sig->argc) {
    CallFault(sig);
    return Hook.result;
  }
  Hook.CloseCall();
  --Hook.callsLeft;
  CheckedCall(sig);
  return Hook.result;
}

// A character the plug-in deleted is dead to it: with the game's slots coming back, the number
// may already be another's character.
void Host::DeletedCharacterCheck(const NativeSignature& sig) {
  for (unsigned i = 0; i < Hook.argc; ++i) {
    uint32_t handle = static_cast<uint32_t>(Hook.args[i]);
    if (((sig.characterArgs >> i) & 1u) == 0 || world.DeletedByScript().count(handle) == 0) continue;
    Violation(std::string(sig.info->name) + " on character " + std::to_string(handle) +
              ", which the plug-in itself deleted");
  }
}

void Host::WaitlessFault() {
  Violation("the script made " + std::to_string(MaxCallsWithoutWait) + " native calls without waiting");
  ScriptWait(0);
}

void Host::LogCall(const NativeInfo& n) {
  world.callLog.push_back({n.name, std::vector<uint64_t>(Hook.args, Hook.args + Hook.argc)});
}

void Host::CallFault(const NativeSignature* sig) {
  if (!Hook.CallOpen()) {
    Violation("nativeCall without nativeInit");
    return;
  }
  uint64_t hash = Hook.hash;
  Hook.CloseCall();
  if (sig == nullptr) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "unknown native hash 0x%016llX", static_cast<unsigned long long>(hash));
    Violation(buf);
    return;
  }
  char buf[120];
  std::snprintf(buf, sizeof buf, "%s called with %d arguments, takes %d", sig->info->name,
                static_cast<int>(Hook.argc), sig->argc);
  Violation(buf);
}

void Host::HighHalfFault(const NativeSignature& sig) {
  for (unsigned i = 0; i < Hook.argc; ++i) {
    if (((sig.narrowArgs >> i) & 1u) == 0 || (Hook.args[i] >> 32) == 0) continue;
    char buf[140];
    std::snprintf(buf, sizeof buf, "%s argument %d is 0x%016llX: high half not zero", sig.info->name, i,
                  static_cast<unsigned long long>(Hook.args[i]));
    Violation(buf);
  }
}

}  // namespace sim

// ---- the hook's exported functions -----------------------------------------------------------

extern "C" {

SIM_API void scriptWait(uint32_t ms) { sim::Need().ScriptWait(ms); }
SIM_API void scriptRegister(void* module, void (*entry)()) { sim::Need().ScriptRegister(module, entry); }
SIM_API void scriptUnregister(void* module) { sim::Need().ScriptUnregister(module); }
SIM_API void keyboardHandlerRegister(sim::KeyHandler handler) { sim::Need().KeyboardRegister(handler); }
SIM_API void keyboardHandlerUnregister(sim::KeyHandler handler) {
  sim::Need().KeyboardUnregister(handler);
}
SIM_API void nativeInit(uint64_t hash) { sim::Host::NativeInit(hash); }
SIM_API void nativePush64(uint64_t slot) { sim::Host::NativePush(slot); }
SIM_API uint64_t* nativeCall() { return sim::Host::NativeCall(); }

}
