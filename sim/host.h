// The hook's side of the plug-in: script and keyboard registration, the script fibre, native
// calls as they are built slot by slot, contract violations, and the frame loop that drives it
// all. One Host exists at a time; the hook's C functions reach it through Host::Current().
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "host_services.h"
#include "natives.h"
#include "sim_api.h"
#include "world.h"

struct Fibre;


namespace sim {


typedef void (*KeyHandler)(uint32_t key, uint16_t repeats, uint8_t scanCode, int32_t isExtended,
                           int32_t isWithAlt, int32_t wasDownBefore, int32_t isUpNow);

struct HostOptions {
  uint64_t seed = 1;          // the world's random generator
  uint64_t startTickMs = 0;   // Windows tick count at frame 0
  int64_t startGameTimeMs = 0;
  int fps = 30;
};

struct KeyEvent {
  uint32_t key = 0;
  bool isUp = false;
  bool wasDown = false;
  bool withAlt = false;
};

class SIM_API Host final : public HostServices {
 public:
  explicit Host(const HostOptions& options = HostOptions());
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  static Host* Current();

  World world;

  // Hook interface (called by the C functions the plug-in imports).
  void ScriptRegister(void* module, void (*entry)());
  void ScriptUnregister(void* module);
  // The hook starts the registered script again on a fresh fibre, as when the game loads a save:
  // the running fibre is dropped wherever it waits, and the plug-in stays loaded; the load deletes
  // the prompts the game holds, or keeps them, as the prompts-on-load reading says. Host side only.
  void RestartScript();
  void KeyboardRegister(KeyHandler handler);
  void KeyboardUnregister(KeyHandler handler);
  void ScriptWait(uint32_t ms);
  // The native call being built is the hook's, not a host's: one host exists at a time, and these
  // reach the call without going through it. With no host, they report and abort.
  static void NativeInit(uint64_t hash);
  static void NativePush(uint64_t slot);
  SIM_ALWAYS_INLINE static uint64_t* NativeCall();

  // Frame loop.
  void RunFrame();
  void SetFps(int fps);
  int Fps() const { return fps_; }
  // Runs fn as the script on the script fibre, frame after frame, until it returns or
  // maxFrames have passed; true when it returned. No plug-in script may be registered.
  bool RunScript(std::function<void()> fn, int maxFrames);

  // Keyboard: queued events reach the callbacks at the next frame, before the script runs;
  // SendKey delivers at once. Both run on the host side, never on the script fibre.
  void QueueKey(const KeyEvent& e) { pendingKeys_.push_back(e); }
  void SendKey(const KeyEvent& e);

  void Violation(const std::string& what) override;
  bool OnScriptFibre() const;
  // The script's waits: the milliseconds of its latest, and whether it ran in the last frame.
  uint32_t LastWaitMs() const { return waitMs_; }
  bool ScriptRanLastFrame() const { return scriptRanLastFrame_; }
  // A script that makes this many native calls without waiting is taken to be stuck in a loop
  // that never yields: a violation, and the hook suspends it as though it had waited.
  static const int MaxCallsWithoutWait = 200000;
  bool ScriptRegistered() const { return scriptEntry_ != nullptr; }
  size_t KeyboardHandlerCount() const { return keyHandlers_.size(); }

  // Record of every contract violation, and of the hook's registration events in order
  // ("scriptRegister", "keyboardHandlerRegister", "scriptUnregister", "keyboardHandlerUnregister").
  std::vector<std::string> violations;
  std::vector<std::string> hookEvents;

  // Called at the end of every frame, after the frame was drawn.
  std::function<void(Host&)> observer;

  // Figures for the benchmarks: native calls made and, while timing is on, clock ticks (Ticks)
  // spent in the script's runs and inside the hook's handling of native calls; the plug-in's own
  // share is the first less the second. Timing is switched on or off for the script's next run.
  // While timing, the executables that link sim/alloc_count.cpp also count in `allocations` the
  // plug-in's heap allocations: those made on the script fibre outside the hook's handling of a
  // native call (inCall).
  struct Meter {
    uint64_t nativeCalls = 0;
    bool timing = false;
    uint64_t scriptTicks = 0, hookTicks = 0;
    bool inCall = false;
    uint64_t allocations = 0;
  };
  Meter meter;
  static uint64_t Ticks();  // the processor's cycle counter where there is one, else nanoseconds

  // Changes whenever a drawn frame's texts differ from the frame before's.
  uint64_t TextsVersion() const { return textsVersion_; }

 private:
  SIM_COLD void SlowInit(uint64_t hash);  // reports what is amiss, then opens the call as nativeInit does
  SIM_COLD void NoteCallStart();
  SIM_COLD void NoteCallEnd();
  SIM_COLD void PushFault();
  SIM_COLD uint64_t* SlowCall();  // a call not found in the signature cache, or with none open
  SIM_COLD void CheckedCall(const NativeSignature* sig);
  SIM_COLD void CallFault(const NativeSignature* sig);
  SIM_COLD void HighHalfFault(const NativeSignature& sig);
  SIM_COLD void DeletedCharacterCheck(const NativeSignature& sig);
  SIM_COLD void WaitlessFault();  // the script went MaxCallsWithoutWait calls without a wait
  SIM_COLD void LogCall(const NativeInfo& n);
  static void FibreMain(void* self);
  bool StartFibreIfDue();  // true when the script ran this frame
  void DrawFrame(bool scriptRan);
  void AbandonFibre();

  int fps_ = 30;
  uint32_t frameRemainder_ = 0;

  void* scriptModule_ = nullptr;
  void (*scriptEntry_)() = nullptr;
  std::function<void()> runFn_;
  std::vector<KeyHandler> keyHandlers_;
  std::deque<KeyEvent> pendingKeys_;

  Fibre* fibre_ = nullptr;
  bool abandonPending_ = false;
  bool scriptRanLastFrame_ = false;
  int fibreCallsLeft_;       // the script's count of calls before it must wait, while it is suspended
  uint64_t waitFrame_ = 0;   // the frame in which the script last waited
  uint64_t waitTick_ = 0;    // the tick count when it waited
  uint32_t waitMs_ = 0;

  uint64_t callStartTicks_ = 0;
  sim::NativeCall call_;  // handed to every handler

  uint64_t textsVersion_ = 0;
};

}  // namespace sim
