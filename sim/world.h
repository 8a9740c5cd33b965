// The simulated game world: characters, the player, blips, prompts, money, clocks, models,
// screen text, notifications, the clipboard and global memory of the host build. Its tunables,
// the faults a test can inject and its lookup indexes are in headers of their own
// (world_tunables.h, world_faults.h, world_indexes.h). Natives read and change it; the driver
// reads it back.
#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "readings.h"
#include "sim_api.h"
#include "story.h"
#include "world_faults.h"
#include "world_indexes.h"
#include "world_tunables.h"

namespace sim {

struct Pos {
  float x = 0, y = 0, z = 0;
};

enum class Role { None, Player, Cow, Cowboy, Rustler, CowboyHorse, RustlerHorse };
SIM_API const char* RoleName(Role r);

enum class TaskKind { None, Walk, Attack };

struct Task {
  TaskKind kind = TaskKind::None;
  Pos target;               // walk
  float speed = 0;          // walk: move speed (0 stands still)
  float arrivalRadius = 0;  // walk: stops within this horizontal distance
  uint32_t targetEntity = 0;  // attack
};

struct Weapon {
  uint32_t hash = 0;
  int32_t ammo = 0;
  int32_t flagC = 0, flagD = 0;
};

// What a character's model makes it, as far as the world's rules care; fixed at creation.
enum class ModelKind : uint8_t { Other, Cow, Rancher, Horse };

struct Character {
  uint32_t handle = 0;
  uint32_t model = 0;
  std::string modelName;  // as given to HashOfName; empty when never named
  ModelKind kind = ModelKind::Other;  // from modelName
  Pos pos;
  // Degrees. A move notes only the way it went: the angle is worked out when first asked for.
  float Heading() const {
    if (headingPending_) ResolveHeading();
    return heading_;
  }
  void SetHeading(float degrees) {
    heading_ = degrees;
    headingPending_ = false;
  }
  void Face(float dx, float dy) {  // towards (dx, dy) from where it stands
    faceDx_ = dx;
    faceDy_ = dy;
    headingPending_ = true;
  }
  void FaceAs(const Character& other) {
    heading_ = other.heading_;
    headingPending_ = other.headingPending_;
    faceDx_ = other.faceDx_;
    faceDy_ = other.faceDy_;
  }
  bool alive = true;
  bool exists = true;
  bool isPlayer = false;
  uint32_t mount = 0;  // the horse this character rides, 0 on foot
  Task task;
  int32_t outfitPreset = -1;  // -1: never set
  int randomOutfitCalls = 0, nativeCC8CCalls = 0, native9587Calls = 0, native70A2Calls = 0,
      nativeF25DCalls = 0, native9B53Calls = 0, clearTasksCalls = 0;
  std::vector<uint32_t> equipment;  // shop items applied, in order
  std::vector<Weapon> weapons;
  int32_t pedFlag = -1;  // -1: never set
  std::map<int32_t, bool> combatAttributes;
  uint32_t relationshipGroup = 0;
  int64_t createdAtMs = 0;  // game time of creation
  // The script owns what it created until it deletes it or hands it back with ReleaseEntity; the
  // game never removes a character the script owns. The world's own people and animals are never
  // the script's.
  bool ownedByScript = true;
  bool ambient = false;        // one of the world's own population
  bool lookedUp = false;       // its handle has been asked for (World::Find); the world's own start without
  int64_t releasedAtMs = -1;   // game time of ReleaseEntity, -1 while never released
  int64_t diedAtMs = -1;       // game time of death, -1 while alive
  // The ground height last looked up under this character, and where (movement asks every frame).
  bool groundKnown = false;
  float groundX = 0, groundY = 0, groundZ = 0;

 private:
  void ResolveHeading() const {
    // In double, then rounded: the same bits on both targets.
    float h = static_cast<float>(std::atan2(static_cast<double>(-faceDx_), static_cast<double>(faceDy_))) * 57.29578f;
    heading_ = h < 0 ? h + 360.0f : h;
    headingPending_ = false;
  }
  mutable float heading_ = 0;
  mutable bool headingPending_ = false;
  float faceDx_ = 0, faceDy_ = 0;
};

struct Blip {
  uint32_t handle = 0;
  bool exists = true;
  uint32_t entity = 0;  // 0: a blip at a fixed point
  Pos pos;
  uint32_t style = 0, sprite = 0;
  std::string label;  // SetBlipLabel
  std::string name;   // SetBlipName
};

struct PromptState {
  uint32_t handle = 0;
  uint32_t control = 0;
  const char* labelPointer = nullptr;  // read when the frame is drawn, while its script lives
  uint64_t script = 0;                 // the registration of the script that made it (Host)
  std::string label;                   // as read at the last draw
  int32_t mode = 0;
  bool ended = false;
  bool enabled = true;  // a prompt the game has registered is usable and shown until told otherwise
  bool visible = true;
  // A hold completed: PromptCompleted answers true from the next script run on. The game keeps it so
  // (World::readings.promptStaysCompleted) until the script restarts the prompt's modes, or, if a
  // restart does not reset it (readings.promptCompletionOutlivesRestart), until the prompt is
  // deleted; or only for that run.
  bool completed = false;
  // _UI_PROMPT_DELETE, or a save load that cleared the script's prompts: the prompt is gone, kept
  // here only so that a call on it is caught (any call but _UI_PROMPT_IS_VALID is a violation).
  bool deleted = false;
  int restartModesCalls = 0;
  int setEnabledCalls = 0, setVisibleCalls = 0;  // during the last frame's script run
};

struct ScreenText {
  std::string text;
  float x = 0, y = 0, scale = 0;
  int32_t r = 0, g = 0, b = 0, a = 0;
};

struct Notification {
  int32_t durationMs = 0;
  std::string title, body;  // as the game shows them (MissingLabel for a text that is no label)
  uint32_t hashA = 0, hashB = 0;
  int64_t gameTimeMs = 0;
  // Both records byte for byte as the game read them (pointers as they were passed).
  std::vector<uint8_t> durationRecord;  // 104 bytes
  std::vector<uint8_t> contentRecord;   // 64 bytes
};

struct LedgerEntry {
  int64_t gameTimeMs = 0;
  int32_t delta = 0;      // cents the balance moved
  std::string kind;       // "give", "take" or "set"
  int32_t code = 0;       // GiveCash's code
  int32_t asked = 0;      // GiveCash: the cents it was asked to add, moved or not
  int32_t balance = 0;    // after the change
};

struct GlobalBlock {
  std::vector<char> bytes;
  int locks = 0;
  bool ownedByClipboard = false;
};

struct ModelState {
  bool loaded = false;
  bool loading = false;
  int framesLeft = 0;
  int requests = 0, releases = 0;
};


// What a text that is no text-label key shows as, in the simulator's records of the screen.
SIM_API std::string MissingLabel(const std::string& key);

// A request for the ground about a point, from RequestCollisionAtCoord.
struct CollisionRequest {
  float x = 0, y = 0;
  uint64_t frame = 0;     // when it was asked for
  int64_t gameTimeMs = 0;
};

struct CallRecord {
  std::string name;
  std::vector<uint64_t> args;
};

struct SIM_API World : WorldTunables, WorldFaults, WorldIndexes {
  World();

  // Clocks.
  int64_t gameTimeMs = 0;   // GameTimer gives the low 32 bits
  uint64_t tickMs = 0;      // the Windows tick count
  int32_t clockDay = 0;
  uint64_t frame = 0;
  // The game's calendar, as _GET_SECONDS_SINCE_BASE_YEAR gives it: seconds since 1 January 1898.
  // It runs CalendarRate times as fast as the game timer, stands while a loading screen is up,
  // sleeping jumps it ahead, and it travels with a save: loading an older one moves it back.
  static constexpr int64_t CalendarRate = 30;
  static constexpr int64_t CalendarStart = 42876000;  // 12 May 1899, 06:00
  int64_t calendarSeconds = CalendarStart;
  int64_t calendarRemainderMs = 0;  // game time not yet a whole calendar second
  void AdvanceCalendar(int64_t gameMs);
  void Sleep(int hours) { calendarSeconds += int64_t(hours) * 3600; }
  // A loading screen is up for this many more frames, then the player is without control for
  // controlOffFrames more; a game that has started, or loaded a save, is in the player's hands after.
  static constexpr int LoadingScreenFrames = 45;
  static constexpr int ControlOffFrames = 15;
  int loadingFramesLeft = 0;
  int controlOffFramesLeft = 0;
  // An autosave under way: SAVEGAME_IS_SAVE_PENDING answers true while this is above 0.
  int savePendingFrames = 0;
  bool LoadingScreenUp() const { return loadingFramesLeft > 0; }
  bool PlayerInControl() const { return loadingFramesLeft == 0 && controlOffFramesLeft == 0 && !story.controlOff; }
  void StepLoading();
  void ShowLoadingScreen() {
    loadingFramesLeft = LoadingScreenFrames;
    controlOffFramesLeft = ControlOffFrames;
  }

  // Saves, the player's and the game's own: what the game restores when one is loaded.
  struct Save {
    int64_t madeAtGameMs = 0;
    int64_t calendarSeconds = 0;
    int32_t cash = 0;
    int32_t clockDay = 0;
    Pos player;
    bool autosave = false;
  };
  std::vector<Save> saves;  // in the order they were made

  // The plug-in's replacing writes, step by step (host build): every step is counted, and when
  // powerCutInSteps reaches 0 the machine loses its power there: the process ends at once with
  // PowerCutExitCode, as the soak's child process that plays until the cut.
  uint64_t fileWriteSteps = 0;
  int64_t powerCutInSteps = -1;  // -1: never
  static constexpr int PowerCutExitCode = 77;
  void MakeSave(bool autosave);
  // The game loads the save: calendar, money, clock day and the player's place as saved, every
  // character but the player gone (the world is built again from the save, which never holds a
  // script's characters), a loading screen up. The caller starts the script again, or not.
  void LoadSave(const Save& save);

  // Characters, keyed by handle (handles are never 0; reused only as reuseGoneHandle says).
  std::map<uint32_t, Character> characters;
  uint32_t playerHandle = 0;
  bool playerMounted = false;
  bool playerAiming = false;
  uint32_t playerAimTarget = 0;  // 0: aiming at nothing
  int32_t playerIndex = 0;

  std::map<uint32_t, Blip> blips;  // every blip made, removed ones too, until ForgetGone
  // Moves on whenever a native adds, removes or changes a blip: what the blips show is the same
  // while it stands still (a blip on a character follows it without a change here).
  uint64_t blipsVersion = 0;
  std::map<uint32_t, PromptState> prompts;
  std::map<uint32_t, ModelState> models;
  std::map<uint32_t, std::string> names;  // hash -> name, for every name hashed

  int32_t cash = 0;  // cents
  std::vector<LedgerEntry> ledger;

  GameReadings readings;
  // The story: missions, encounters, death, arrest, fast travel and sleep (story.h).
  Story story;
  std::vector<CollisionRequest> collisionRequests;    // oldest first; dropped once GroundKeptMs old
  void RequestCollision(float x, float y);
  // Whether the game has the ground under (x, y) loaded in this frame (see readings).
  bool GroundLoaded(float x, float y) const;

  int native4426Calls = 0;
  int deleteEntityCalls = 0;
  // Every character created and every one DeleteEntity removed, in order; whoever reads them
  // may clear them.
  std::vector<uint32_t> createdLog, deletedLog;
  std::vector<uint32_t> releasedEntities;  // the handle each ReleaseEntity found behind its pointer

  // The pad (pad 0) and the device the player is on. The driver queues controls held and let go,
  // and key events; the game samples them once a frame, before the script runs (SampleInput): a
  // control held and let go within one frame is never seen. A control let go answers
  // IS_CONTROL_JUST_RELEASED in the first frame it is found up, that frame only, whether or not
  // the script asks then. Any pad event puts the player on the pad, a key event on the keyboard.
  struct InputEvent {
    uint32_t control = 0;   // a control action's hash; 0 for a key event
    bool down = false;
  };
  std::vector<InputEvent> inputQueue;
  std::set<uint32_t> padHeld;      // controls down at this frame's sample
  std::set<uint32_t> padReleased;  // controls found up at this frame's sample, down at the last
  bool usingKeyboard = true;       // IS_USING_KEYBOARD_AND_MOUSE
  void SampleInput();

  // Menus and typing. While the pause menu (or any frontend menu) is up, IS_PAUSE_MENU_ACTIVE
  // answers true. While the on-screen keyboard is up (naming a horse, say), UPDATE_ONSCREEN_KEYBOARD
  // answers 0 and the keys the player presses are typed into it, yet they still reach the script
  // hook's keyboard handlers, as the game's window passes every key message on. Once closed, the
  // keyboard answers how it ended (1 finished, 2 cancelled) until another opens; 3 before any.
  // Neither stops the world or the script.
  bool pauseMenuOpen = false;
  int32_t onscreenKeyboard = OnscreenKeyboardNone;
  static constexpr int32_t OnscreenKeyboardTyping = 0, OnscreenKeyboardFinished = 1, OnscreenKeyboardCancelled = 2,
                           OnscreenKeyboardNone = 3;
  long onscreenKeyboardQueries = 0;  // UPDATE_ONSCREEN_KEYBOARD calls: each also updates the keyboard's result
  bool PlayerPlaying() const { return !pauseMenuOpen && onscreenKeyboard != OnscreenKeyboardTyping; }

  std::vector<ScreenText> lastFrameTexts;
  std::vector<Notification> notifications;

  // Windows side of the host build.
  std::map<void*, GlobalBlock> globalBlocks;
  bool clipboardOpen = false;
  std::string clipboardText;
  uint32_t clipboardFormat = 0;

  uint64_t creationsRefused = 0;  // CreateCharacter answers of 0: the pool full, or a fault
  // The next native call's result area gets exactly these slots instead of what its handler
  // wrote (the handler still acts on the world).
  void ReplaceNextResult(std::vector<uint64_t> slots) {
    nextResultSlots_ = std::move(slots);
    UpdateCallWatch();
  }
  // The replaced slots of this call, once: empty when none were set.
  std::vector<uint64_t> TakeNextResult() {
    if (nextResultSlots_.empty()) return {};
    std::vector<uint64_t> slots = std::move(nextResultSlots_);
    nextResultSlots_.clear();
    UpdateCallWatch();
    return slots;
  }

  // Handles. A handle is a slot and a small generation count: the number of a character gone comes
  // back once its slot has been reused often enough, which takes a while (see reuseGoneHandle).
  std::vector<std::pair<uint32_t, int64_t>> recentlyGone;  // handle and game time gone, newest last
  // Handles DeleteEntity removed, until given out again.
  const std::set<uint32_t>& DeletedByScript() const { return deletedByScript_; }
  void NoteDeletedByScript(uint32_t handle) {
    deletedByScript_.insert(handle);
    UpdateCallWatch();
  }
  void NoteGone(uint32_t handle);


  // Random numbers: forced results first, then the seeded generator. RandomIntInRange draws from
  // min to max, both included, unless randomExcludesMax: then max is left out, as the game's own
  // scripts read it ((0, 3) gives 0, 1 or 2; (n, n) gives n).
  uint64_t rngState = 0;
  bool randomExcludesMax = false;
  std::deque<int32_t> forcedRandom;
  int32_t NextRandom(int32_t min, int32_t max);

  // Optional call log. With logWaits also on, every scriptWait is logged as "scriptWait" with
  // its milliseconds, so the log can be cut into the script's passes.
  bool LogCalls() const { return logCalls_; }
  void SetLogCalls(bool on) {
    logCalls_ = on;
    UpdateCallWatch();
  }
  bool logWaits = false;
  std::vector<CallRecord> callLog;

  // What the hook must look at more closely on a native call, kept up to date by the setters
  // above (the bits beside the hook's own, TimedCall).
  static constexpr uint64_t WatchEveryCall = 1ull << 32;      // a call log, or results to replace
  static constexpr uint64_t WatchCharacterArgs = 1ull << 33;  // characters the script deleted
  uint64_t CallWatch() const { return callWatch_; }

  // Lookups; nullptr when unknown. A handle asked for before is found in its index slot here;
  // the rest go to the maps.
  Character* Find(uint32_t handle) {
    Character* c = FindIndexed(handle);
    return c != nullptr ? c : Indexed(handle);
  }
  // The index slot's answer alone: nullptr also for a handle not asked for before, which Find
  // looks further for.
  Character* FindIndexed(uint32_t handle) const {
    uint32_t slot = handle - FirstHandle;
    return slot < characterSlots_ ? characterIndex_[slot] : nullptr;
  }
  const Character* Find(uint32_t handle) const { return const_cast<World*>(this)->Find(handle); }
  bool Exists(uint32_t handle) const {
    const Character* c = Find(handle);
    return c != nullptr && c->exists;
  }
  Character& Player();
  PromptState* FindPrompt(uint32_t handle) {  // a prompt asked for before is in its index slot
    uint32_t slot = handle - FirstPrompt;
    if (slot < promptSlots_ && promptIndex_[slot] != nullptr) return promptIndex_[slot];
    return IndexedPrompt(handle);
  }

  // A new character; one the script creates is the script's until deleted or handed back.
  uint32_t NewCharacter(uint32_t model, Pos at, float heading, bool ownedByScript = true);
  // Characters in the pool: every existing one but the player.
  int PoolInUse() const;
  // Characters the script owns that still exist, by handle.
  std::vector<const Character*> Owned() const;
  uint32_t NewBlip();
  uint32_t NewPrompt();
  // Prompts not deleted, those a registration of the script made (Host::ScriptSerial) or, with 0, all.
  int LivePrompts(uint64_t script = 0) const;
  // Deletes every prompt the game holds, as a save load does under promptsClearedOnLoad.
  void ClearPrompts();

  // Asked for every character in every frame's views of the herd, so inlined into the callers.
  Role RoleOf(const Character& c) const {
    if (c.isPlayer) return Role::Player;
    if (c.kind == ModelKind::Cow) return Role::Cow;
    if (c.kind == ModelKind::Rancher) {
      if (c.outfitPreset == 0) return Role::Cowboy;
      if (c.outfitPreset == 1) return Role::Rustler;
    }
    if (IsHorse(c)) {
      if (c.outfitPreset == 0) return Role::CowboyHorse;
      if (c.outfitPreset == 1) return Role::RustlerHorse;
    }
    return Role::None;
  }
  std::string NameOf(uint32_t hash) const;
  bool IsHorse(const Character& c) const { return c.kind == ModelKind::Horse; }
  // Position of an entity (a rider is where its mount is).
  Pos PositionOf(const Character& c) const {
    if (c.mount != 0) {
      const Character* m = Find(c.mount);
      if (m != nullptr && m->exists) return m->pos;
    }
    return c.pos;
  }

  float GroundHeight(float x, float y) const;

  void AddLedger(int32_t delta, const char* kind, int32_t code);

  // One frame of movement and model streaming, dt in seconds.
  void Step(float dt);

  void Kill(uint32_t handle);
  void Vanish(uint32_t handle);

  // The world's own people and animals, standing in a town far from the camps; they fill part of
  // the pool for the whole run.
  static constexpr int AmbientCount = 40;

  // Every character by rising handle, as the map holds them: the list the passes made every frame
  // walk, the world's and its watchers'.
  const std::vector<Character*>& InHandleOrder() const {
    if (inHandleOrder_.size() != characters.size()) MakeHandleOrder();
    return inHandleOrder_;
  }
  // Those of them with the cow's model (a model is fixed at creation), in the same order.
  const std::vector<Character*>& CowsInHandleOrder() const {
    InHandleOrder();  // made again with it when it is
    return cowsInHandleOrder_;
  }

  // Every prompt by rising handle, as the map holds them (prompts are never taken out of it, a
  // deleted one is marked so), for the passes the hook makes every frame.
  const std::vector<PromptState*>& PromptsInOrder() {
    if (promptsInOrder_.size() != prompts.size()) MakePromptOrder();
    return promptsInOrder_;
  }

  // Drops the records of characters and blips that no longer exist (a long play makes thousands),
  // so that the world's memory follows what is in it. The natives answer a forgotten handle as
  // they answered it gone; only the driver's lookups no longer find it.
  void ForgetGone();

  // The heap the world's records of characters, blips, prompts and handles hold, each allocation
  // of n bytes priced by `cost` (the allocator's own reckoning), so a long run can tell what the
  // world keeps from what its script keeps.
  std::size_t HeldBytes(std::size_t (*cost)(std::size_t)) const;

 private:
  void AddAmbientPopulation();
  // Removes characters handed back, as the game does: those in `handedBack`, all the ones that were.
  void ManagePopulation(const std::vector<Character*>& handedBack);
  // The characters that can have a task, a mount or a release, in handle order: all but those of
  // the world's own population whose handles were never asked for. Every way to give a character
  // any of the three goes through its handle (natives, the driver, tests), and the world's own
  // start with none, so the others need no look each frame. Made again when stale.
  const std::vector<Character*>& MayBeBusy() {
    InHandleOrder();  // stale when made again
    if (mayBeBusyStale_) MakeMayBeBusy();
    return mayBeBusy_;
  }
  void MakeMayBeBusy();
  const std::vector<ModelState*>& ModelsInOrder() {  // every model asked for, as the map holds them
    if (modelsInOrder_.size() != models.size()) MakeModelOrder();
    return modelsInOrder_;
  }
  void MakeModelOrder();
  static constexpr uint32_t FirstHandle = 0x100;  // the first handle the world gives
  Character* Indexed(uint32_t handle);
  PromptState* IndexedPrompt(uint32_t handle);
  static constexpr uint32_t FirstPrompt = 0x20;  // the first prompt handle the world gives
  void MakeHandleOrder() const;
  void MakePromptOrder();

  void UpdateCallWatch() {
    callWatch_ = (logCalls_ || !nextResultSlots_.empty() ? WatchEveryCall : 0) |
                 (deletedByScript_.empty() ? 0 : WatchCharacterArgs);
  }
  std::vector<uint64_t> nextResultSlots_;
  std::set<uint32_t> deletedByScript_;
  bool logCalls_ = false;
  uint64_t callWatch_ = 0;

  uint32_t nextHandle_ = FirstHandle;
  uint32_t nextBlip_ = 0x10;
  uint32_t nextPrompt_ = FirstPrompt;
};

SIM_API uint32_t JenkinsHash(const char* name);

}  // namespace sim
