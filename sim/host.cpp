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

#include "fibre.h"
#include "natives.h"

namespace sim {

namespace {

Host* CurrentHost = nullptr;

const std::size_t ScriptStackBytes = 4u << 20;
const uint64_t GameStringTag = 0x4753000000000000ull;
const uint64_t JunkHigh = 0xDEADBEEF00000000ull;
// What an empty line of the signature cache holds: a row whose argument count no call has.
const NativeSignature NoSignature = {nullptr, -1, 0, 0};

SIM_COLD void NoHost() {
  std::fprintf(stderr, "sim: a hook function was called with no host running\n");
  std::abort();
}

Host& Need() {
  if (CurrentHost == nullptr) NoHost();
  return *CurrentHost;
}

}  // namespace

Host::Host(const HostOptions& options) {
  if (CurrentHost != nullptr) {
    std::fprintf(stderr, "sim: only one host may exist at a time\n");
    std::abort();
  }
  CurrentHost = this;
  for (SignatureCacheLine& line : signatureCache_) line = {0, &NoSignature};
  world.rngState = options.seed;
  world.tickMs = options.startTickMs;
  world.gameTimeMs = options.startGameTimeMs;
  SetFps(options.fps);
}

Host::~Host() {
  if (fibre_ != nullptr) FibreDestroy(fibre_);
  CurrentHost = nullptr;
}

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

void Host::AbandonFibre() {
  if (fibre_ == nullptr) return;
  if (onFibre_) {
    abandonPending_ = true;  // freed once control is back on the host side
    return;
  }
  FibreDestroy(fibre_);
  fibre_ = nullptr;
  CloseCall();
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
  if (onFibre_) {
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
  if (!onFibre_) {
    Violation("scriptWait called off the script fibre");
    return;
  }
  if (CallOpen()) {
    const NativeInfo* n = FindNative(callHash_);
    Violation(std::string("scriptWait while a native call is being built (") +
              (n ? n->name : "unknown") + ")");
    CloseCall();
  }
  if (world.logCalls && world.logWaits) world.callLog.push_back({"scriptWait", {ms}});
  callsSinceWait_ = 0;
  waitFrame_ = world.frame;
  waitTick_ = world.tickMs;
  waitMs_ = ms;
  onFibre_ = false;
  FibreSuspend(fibre_);
  onFibre_ = true;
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
  onFibre_ = true;
  uint64_t started = meter.timing ? Ticks() : 0;
  FibreResume(fibre_);
  if (meter.timing) meter.scriptTicks += Ticks() - started;
  onFibre_ = false;
  if (CallOpen()) {
    Violation("the script returned with a native call half built");
    CloseCall();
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
  world.tickMs += dt;
  world.gameTimeMs += dt;

  // 2. The world moves; models stream in.
  world.Step(static_cast<float>(dt) / 1000.0f);

  // 3. Keyboard events, host side.
  while (!pendingKeys_.empty()) {
    KeyEvent e = pendingKeys_.front();
    pendingKeys_.pop_front();
    SendKey(e);
  }

  // 4. The script runs until its next wait.
  for (auto& p : world.prompts) {
    p.second.setEnabledCalls = 0;
    p.second.setVisibleCalls = 0;
  }
  pendingTexts.clear();
  bool scriptRan = StartFibreIfDue();
  scriptRanLastFrame_ = scriptRan;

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
  for (auto& entry : world.prompts) {
    PromptState& p = entry.second;
    if (scriptAlive && p.script == scriptSerial_ && p.labelPointer != nullptr &&
        std::strcmp(p.label.c_str(), p.labelPointer) != 0) {
      p.label = p.labelPointer;
    }
    if (scriptRan) p.completeThisFrame = false;  // a completion waits for the script to see it
  }
  gameStringBase_ += gameStrings_.size();
  gameStrings_.clear();
}

uint64_t Host::MakeGameString(const char* text) {
  gameStrings_.emplace_back(GameStringTag | (gameStringBase_ + gameStrings_.size()), text);
  return gameStrings_.back().first;
}

const char* Host::ResolveGameString(uint64_t value, const char* user) {
  uint64_t serial = value & 0x0000FFFFFFFFFFFFull;
  if ((value & 0xFFFF000000000000ull) != GameStringTag || serial < gameStringBase_ ||
      serial - gameStringBase_ >= gameStrings_.size()) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s given 0x%016llx, not a game string of this frame", user,
                  static_cast<unsigned long long>(value));
    Violation(buf);
    return nullptr;
  }
  return gameStrings_[serial - gameStringBase_].second;
}

// ---- native calls ----------------------------------------------------------------------------

// The checks of a native call are made on every call; what they report is built out of line.
inline void Host::NativeInit(uint64_t hash) {
  if (!onFibre_ || CallOpen()) return InitFault(hash);
  OpenCall(hash);
}

inline void Host::OpenCall(uint64_t hash) {
  argLimit_ = MaxArgs;
  argc_ = 0;
  highArgs_ = 0;
  callHash_ = hash;
  if (meter.timing) NoteCallStart();
}

void Host::NoteCallStart() { callStartTicks_ = Ticks(); }
void Host::NoteCallEnd() { meter.hookTicks += Ticks() - callStartTicks_; }

void Host::InitFault(uint64_t hash) {
  if (!onFibre_) {
    const NativeInfo* n = FindNative(hash);
    Violation(std::string("native ") + (n ? n->name : "(unknown)") +
              " called off the script fibre");
  }
  if (CallOpen()) {
    const NativeInfo* n = FindNative(callHash_);
    Violation(std::string("nativeInit before the previous call (") + (n ? n->name : "unknown") +
              ") was made");
  }
  OpenCall(hash);
}

inline void Host::NativePush(uint64_t slot) {
  if (argc_ >= argLimit_) return PushFault();  // no call open, or no room left
  // Which arguments carry anything in their high half, checked against the native's 32-bit
  // arguments when the call is made.
  highArgs_ |= static_cast<uint32_t>((slot >> 32) != 0) << argc_;
  args_[argc_++] = slot;
}

void Host::PushFault() {
  Violation(!CallOpen() ? "nativePush64 without nativeInit" : "nativePush64: too many arguments");
}

inline uint64_t* Host::NativeCall() {
  ++meter.nativeCalls;
  uint64_t fill = world.junkHighBits ? JunkHigh | 0xA5A5A5A5u : 0;
  result_[0] = result_[1] = result_[2] = result_[3] = result_[4] = result_[5] = result_[6] = result_[7] = fill;
  // The natives a frame calls are few: each is found in the table once, then in its cache line,
  // chosen by the hash's top bits (which differ for every native the mode calls).
  const SignatureCacheLine& line = signatureCache_[callHash_ >> (64 - SignatureCacheBits)];
  const NativeSignature* sig = line.sig;
  if (line.hash != callHash_ || argc_ != sig->argc || !CallOpen()) {
    sig = SignatureOrFault();
    if (sig == nullptr) return result_;
  }
  CloseCall();
  if (onFibre_ && ++callsSinceWait_ >= MaxCallsWithoutWait) WaitlessFault();
  // 32-bit values travel zero-extended: anything in a high half is a packing fault.
  if ((highArgs_ & sig->narrowArgs) != 0) HighHalfFault(*sig);
  if (sig->characterArgs != 0 && !world.deletedByScript.empty()) DeletedCharacterCheck(*sig);
  call_.info = sig->info;
  call_.argc = argc_;
  // A handler leaves the call log, the replaced results and the timing as they were, so whether
  // any is wanted is known before it runs.
  if (world.logCalls || !world.nextResultSlots.empty() || meter.timing) {
    HandleWithExtras();
  } else {
    call_.info->handler(call_);
  }
  return result_;
}

void Host::HandleWithExtras() {
  if (world.logCalls) LogCall(*call_.info);
  call_.info->handler(call_);
  if (!world.nextResultSlots.empty()) ReplaceResult();
  if (meter.timing) NoteCallEnd();
}

const NativeSignature* Host::SignatureOrFault() {
  const NativeSignature* sig = nullptr;
  if (CallOpen()) {
    sig = FindNativeSignature(callHash_);
    if (sig != nullptr) signatureCache_[callHash_ >> (64 - SignatureCacheBits)] = {callHash_, sig};
  }
  if (sig == nullptr || argc_ != sig->argc) {
    CallFault(sig);
    return nullptr;
  }
  return sig;
}

// A character the plug-in deleted is dead to it: with the game's slots coming back, the number
// may already be another's character.
void Host::DeletedCharacterCheck(const NativeSignature& sig) {
  for (int i = 0; i < argc_; ++i) {
    uint32_t handle = static_cast<uint32_t>(args_[i]);
    if (((sig.characterArgs >> i) & 1u) == 0 || world.deletedByScript.count(handle) == 0) continue;
    Violation(std::string(sig.info->name) + " on character " + std::to_string(handle) +
              ", which the plug-in itself deleted");
  }
}

void Host::WaitlessFault() {
  Violation("the script made " + std::to_string(MaxCallsWithoutWait) + " native calls without waiting");
  ScriptWait(0);
}

void Host::LogCall(const NativeInfo& n) {
  world.callLog.push_back({n.name, std::vector<uint64_t>(args_, args_ + argc_)});
}

void Host::ReplaceResult() {
  for (std::size_t i = 0; i < world.nextResultSlots.size() && i < 8; ++i) result_[i] = world.nextResultSlots[i];
  world.nextResultSlots.clear();
}

void Host::CallFault(const NativeSignature* sig) {
  if (!CallOpen()) {
    Violation("nativeCall without nativeInit");
    return;
  }
  CloseCall();
  if (sig == nullptr) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "unknown native hash 0x%016llX",
                  static_cast<unsigned long long>(callHash_));
    Violation(buf);
    return;
  }
  char buf[120];
  std::snprintf(buf, sizeof buf, "%s called with %d arguments, takes %d", sig->info->name, argc_, sig->argc);
  Violation(buf);
}

void Host::HighHalfFault(const NativeSignature& sig) {
  for (int i = 0; i < argc_; ++i) {
    if (((sig.narrowArgs >> i) & 1u) == 0 || (args_[i] >> 32) == 0) continue;
    char buf[140];
    std::snprintf(buf, sizeof buf, "%s argument %d is 0x%016llX: high half not zero", sig.info->name, i,
                  static_cast<unsigned long long>(args_[i]));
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
SIM_API void nativeInit(uint64_t hash) { sim::Need().NativeInit(hash); }
SIM_API void nativePush64(uint64_t slot) { sim::Need().NativePush(slot); }
SIM_API uint64_t* nativeCall() { return sim::Need().NativeCall(); }

}
