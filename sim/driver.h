// The scenario driver: the one interface through which tests, scenarios and drover-sim play the
// plug-in against the simulated game.
//
// Use:
//   sim::DriverOptions o;            // seed, start tick, start game time, fps, plug-in path
//   sim::Driver d(o);                // creates the simulated host and world (one at a time)
//   d.Load();                        // loads Drover.so / Drover.asi and runs its attach entry
//   d.SetPlayerPosition(1422.7f, 295.1f);
//   d.RunFrames(2);                  // each frame: clocks advance, the world moves, queued keys are
//                                    // delivered, the script runs until it waits, the frame is drawn
//   d.CompletePrompt("Buy Cows");    // true if that prompt is enabled and visible now; the script
//                                    // sees it completed during its next run
//   d.TapKey('U'); d.RunFrames(1);   // keys reach the plug-in's keyboard callback, host side
//   d.HoldControl("INPUT_FRONTEND_RB"); d.RunFrames(1);  // the pad, sampled at the next frame
//   d.SetPauseMenuOpen(true); d.OpenOnscreenKeyboard(); d.TypeText("Coco");  // menus and typing
//   d.StatusLine(); d.Cash(); d.Characters(sim::Role::Cow); d.Texts(); d.Notifications();
//   d.Violations();                  // contract violations; a correct run has none
//   d.Unload();                      // detach entry, then the library is unloaded
//
// Without the plug-in, RunScript(fn) runs fn as the script on the script fibre (natives, waits
// and all), frame by frame until it returns. The plug-in path defaults to DROVER_PLUGIN from the
// environment, else Drover.so (Drover.asi on Windows) beside the running executable.
// The world answers as the game does, harshly where the game's answer is unknown:
//   - the plug-in owns what it creates until it deletes it or hands it back (ReleaseEntity zeroes
//     the handle it is given); DeleteEntity on anything else does nothing and is a violation;
//   - a handle that no longer resolves: EntityExists false, EntityIsDead true, position (0, 0, 0);
//   - characters handed back are removed by the game: a dead one 60 s of game time after its death
//     or release, a living one once 300 m from the player; their handles then stop resolving;
//   - one pool of 110 characters besides the player, 40 of them the world's own (World::AmbientCount):
//     CreateCharacter answers 0 while it is full;
//   - models take frames to load (SetModelLoadFrames), and the player's money may change meanwhile
//     (SetCashDuringNextModelLoad);
//   - a failed ground query writes 0.0 as the height;
//   - where the game's answer is unknown, the harsher of two (GameReadings, set with Readings()):
//     a completed prompt stays completed until its modes are restarted, plain strings in a
//     notification are read as text-label keys, the ground far from the player
//     is found only once asked for, and odd payment codes still move the money.
// world() and host() give full access for anything not covered here. GoogleTest suites derive
// from SimTest (tests/sim_fixture.h), which fails every test that leaves a violation behind.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "disk.h"
#include "host.h"
#include "sim_api.h"
#include "world.h"

namespace sim {

struct DriverOptions {
  uint64_t seed = 1;
  uint64_t startTickMs = 0;
  int64_t startGameTimeMs = 0;
  int fps = 30;
  std::string pluginPath;  // empty: DROVER_PLUGIN, else the plug-in beside the executable
  bool junkHighBits = false;  // unused high halves of result slots carry junk (see World)
  // When set, the driver makes this directory and works in it while it lives, so the files the
  // plug-in writes (player_coords.txt) land there; the previous directory comes back after.
  std::string workingDirectory;
  // When set, the plug-in is copied into this folder (made if need be) and loaded from there, as
  // from a game folder: its Drover.ini and Drover.log are the ones there. UTF-8, any script.
  std::string pluginFolder;
  bool removePluginFolder = false;  // the folder and all in it go with the driver
};

// A folder path of the system's temporary folder no run has used: the name, the process and a count.
SIM_API std::string FreshFolder(const std::string& name);

// Windows virtual-key codes of the mode's hotkeys.
enum : uint32_t { KeyPageUp = 0x21, KeyC = 0x43, KeyK = 0x4B, KeyO = 0x4F, KeyP = 0x50, KeyU = 0x55 };

class SIM_API Driver {
 public:
  explicit Driver(const DriverOptions& options = DriverOptions());
  ~Driver();  // unloads the plug-in if it is still loaded
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Plug-in.
  bool Load();  // false (and LoadError) when the library cannot be loaded
  void Unload();
  bool Loaded() const { return plugin_ != nullptr; }
  const std::string& PluginPath() const { return pluginPath_; }
  // A file beside the plug-in (Drover.ini, Drover.log), UTF-8.
  std::string BesidePlugin(const std::string& name) const;
  bool WriteBesidePlugin(const std::string& name, const std::string& text) const;
  const std::string& LoadError() const { return loadError_; }

  // Time.
  void RunFrames(int n);
  void RunFor(int64_t gameMs);  // runs frames until at least gameMs of game time have passed
  bool RunUntil(const std::function<bool()>& done, int maxFrames);  // true once done() holds
  bool RunScript(std::function<void()> fn, int maxFrames = 100000);
  void SetFps(int fps) { host_->SetFps(fps); }
  int64_t GameTime() const { return world().gameTimeMs; }
  uint64_t TickCount() const { return world().tickMs; }
  uint64_t Frame() const { return world().frame; }
  void SetClockDay(int32_t day) { world().clockDay = day; }
  void ForceRandom(const std::vector<int32_t>& values);  // the next RandomIntInRange results
  // RandomIntInRange's upper bound: included (the default) or left out, as the game has it.
  void SetRandomExcludesMax(bool excluded) { world().randomExcludesMax = excluded; }
  // How the game answers where that is unknown (see GameReadings): each starts at the harsher.
  GameReadings& Readings() { return world().readings; }
  // The game loads a save: the hook starts the plug-in's script again on a fresh fibre without
  // unloading it; the running pass is dropped wherever it waits.
  void RestartScript() { host_->RestartScript(); }
  // The game's calendar (see World): seconds since 1 January 1898; sleeping moves it ahead.
  int64_t CalendarSeconds() const { return world().calendarSeconds; }
  void SetCalendarSeconds(int64_t seconds) { world().calendarSeconds = seconds; }
  void Sleep(int hours) { world().Sleep(hours); }
  // Saves, as the game makes them while the script runs: the player saves from the pause menu (up
  // SaveMenuFrames before the save and as many after, the calendar standing or running as the
  // calendar-in-menu reading says), or the game autosaves (SAVEGAME_IS_SAVE_PENDING true for
  // SaveMenuFrames before the save and as many after). What a load brings back: World::Save. The
  // observer, when set, hears of each save as it is made.
  static constexpr int SaveMenuFrames = 12;
  void SaveGame(bool autosave = false);
  void SetSaveObserver(std::function<void(const World::Save&)> observer) { saveObserver_ = std::move(observer); }
  const std::vector<World::Save>& Saves() const { return world().saves; }
  // The game loads the save (the latest when none is named): calendar, money and the player's
  // place as saved, every character gone, a loading screen up; the hook starts the script again
  // under restart=yes. False when there is no such save.
  bool LoadSave(int index = -1);
  // The player quits the game and starts it again: the plug-in is unloaded, the game loads its
  // latest save (or, with none, stays as it was, its characters gone) behind a loading screen,
  // and the plug-in is loaded afresh. Files on disk stay. False when the plug-in would not load.
  bool RestartGame();
  // The story (sim/story.h): an episode begun at the next frame; false while one is under way.
  // `to` is where a death respawns the player, an arrest or a fast travel puts him.
  bool BeginStory(Episode e, StoryPlace to = StoryPlace(), int hours = 8) { return world().story.Begin(e, to, hours); }
  Story& story() { return world().story; }
  const Story& story() const { return world().story; }
  // Called after every frame is drawn.
  void SetObserver(std::function<void(Driver&)> observer);

  // Keyboard: events queued for the next frame, delivered before the script runs.
  void KeyDown(uint32_t vk);
  void KeyUp(uint32_t vk);
  void TapKey(uint32_t vk);  // press and release, both at the next frame
  void SendKeyNow(const KeyEvent& e) { host_->SendKey(e); }

  // The pad: a control action, by name, held down or let go at the next frame's sample (see
  // World::SampleInput). A pad event puts the player on the pad; a key event (KeyDown, KeyUp)
  // back on the keyboard and mouse.
  void HoldControl(const std::string& action) { world().inputQueue.push_back({JenkinsHash(action.c_str()), true}); }
  void ReleaseControl(const std::string& action) { world().inputQueue.push_back({JenkinsHash(action.c_str()), false}); }
  bool UsingPad() const { return !world().usingKeyboard; }

  // Menus and typing (see World::pauseMenuOpen): the player opens or closes the pause menu, or the
  // game opens its on-screen keyboard. TypeText presses and lets go each letter, digit or space at
  // the next frame, as key events: the keyboard handlers get them whether or not the keyboard is up.
  void SetPauseMenuOpen(bool open) { world().pauseMenuOpen = open; }
  void OpenOnscreenKeyboard() { world().onscreenKeyboard = World::OnscreenKeyboardTyping; }
  void CloseOnscreenKeyboard(bool finished) {
    world().onscreenKeyboard = finished ? World::OnscreenKeyboardFinished : World::OnscreenKeyboardCancelled;
  }
  void TypeText(const std::string& text);
  bool PlayerPlaying() const { return world().PlayerPlaying(); }

  // The player.
  uint32_t Player() const { return world().playerHandle; }
  void SetPlayerPosition(float x, float y);  // on the ground
  void SetPlayerPosition(float x, float y, float z);
  Pos PlayerPosition() const { return world().Find(world().playerHandle)->pos; }
  void SetPlayerHeading(float degrees);
  // Moves the player over the ground towards (x, y) at metresPerSecond, frame by frame, until it
  // is there or maxFrames have run; returns the frames run.
  int MovePlayerTo(float x, float y, float metresPerSecond, int maxFrames = 100000);
  void SetPlayerMounted(bool mounted) { world().playerMounted = mounted; }
  void AimAt(uint32_t target);  // 0: aiming at nothing
  void StopAiming();

  // Prompts.
  bool CompletePrompt(const std::string& label);
  const PromptState* FindPrompt(const std::string& label) const;  // the first of that label the game still holds
  std::vector<std::string> ShownPrompts() const;   // labels of visible prompts, by handle
  std::vector<std::string> EnabledPrompts() const;  // labels of visible and enabled prompts

  // Money.
  void SetCash(int32_t cents);
  // The player's money becomes `cents` the first time the script finds a model still loading
  // (the player spends in the game while the mode waits for a model); noted in the ledger as a set.
  void SetCashDuringNextModelLoad(int32_t cents) {
    world().cashChangePending = true;
    world().cashDuringModelLoad = cents;
  }
  int32_t Cash() const { return world().cash; }
  const std::vector<LedgerEntry>& Ledger() const { return world().ledger; }

  // Faults.
  void FailNextCreations(int n) {
    world().failCreateModel = 0;
    world().failCreateCharacter.count = n;
  }
  // Only creations of the named model fail; others go ahead and do not use up the count.
  void FailNextCreationsOf(const std::string& model, int n) {
    world().failCreateModel = JenkinsHash(model.c_str());
    world().failCreateCharacter.count = n;
  }
  // The next n characters created take the handles of the latest ones gone (see World).
  void ReuseGoneHandles(int n) { world().reuseGoneHandle.count = n; }
  void Kill(uint32_t handle) { world().Kill(handle); }
  void Vanish(uint32_t handle) { world().Vanish(handle); }
  void SetModelLoadFrames(int frames) { world().modelLoadFrames = frames; }  // 0: at once
  // At most `size` characters besides the player, the world's own included (World::AmbientCount).
  void SetCharacterPool(int size) { world().poolSize = size; }
  void FailGroundHeight(int n) { world().failGroundHeight.count = n; }
  void FailOpenClipboard(int n) { world().failOpenClipboard.count = n; }
  void FailSetClipboardData(int n) { world().failSetClipboardData.count = n; }
  void FailGlobalAlloc(int n) { world().failGlobalAlloc.count = n; }
  void FailGlobalLock(int n) { world().failGlobalLock.count = n; }
  // A directory of that name in the working directory: opening the file for writing fails.
  bool BlockFile(const std::string& name);
  bool UnblockFile(const std::string& name);  // removes that directory again
  // The ranch book's file faults. Drover.ranch marked read-only, and held open by another program
  // sharing it with nobody: on Windows the file's own mark and a real handle, elsewhere the
  // simulated disk. A full disk, a folder that may not be written and a slow disk: the simulated
  // disk's, on both (disk()).
  bool SetBookReadOnly(bool on);
  bool HoldBook(bool on);
  DiskFaults& disk() { return Disk(); }
  void SetJunkHighBits(bool on) { world().SetJunkHighBits(on); }
  void SetCallLog(bool on) { world().SetLogCalls(on); }
  void SetWaitLog(bool on) { world().logWaits = on; }  // scriptWait in the call log too

  // Reading back.
  const std::vector<ScreenText>& Texts() const { return world().lastFrameTexts; }  // last frame
  uint64_t TextsVersion() const { return host_->TextsVersion(); }  // changes when Texts() does
  std::string StatusLine() const;  // the text drawn at (0.4, 0.85) in the last frame, or ""
  bool TextShown(const std::string& part) const;  // any text of the last frame contains part
  std::vector<const Character*> Characters(Role role) const;  // existing ones, by handle
  std::vector<const Character*> AllCharacters() const;         // existing ones, by handle
  const Character* FindCharacter(uint32_t handle) const { return world().Find(handle); }
  // Characters the plug-in owns: created by it, still existing, neither deleted nor handed back
  // with ReleaseEntity. The game keeps each of them until the plug-in lets it go.
  std::vector<const Character*> OwnedCharacters() const { return world().Owned(); }
  // The character pool in use: every existing character but the player.
  int CharactersInPool() const { return world().PoolInUse(); }
  std::vector<const Blip*> Blips() const;  // existing ones, by handle
  const std::vector<Notification>& Notifications() const { return world().notifications; }
  const std::vector<std::string>& Violations() const { return host_->violations; }
  const std::vector<std::string>& HookEvents() const { return host_->hookEvents; }
  const std::vector<CallRecord>& CallLog() const { return world().callLog; }
  std::string ClipboardText() const;
  std::size_t LiveGlobalBlocks() const;  // blocks allocated, not freed, not owned by the clipboard
  std::string SnapshotJson() const;      // one line describing the frame
  static std::string JsonString(const std::string& s);  // s as a JSON string, quotes included

  World& world() { return host_->world; }
  const World& world() const { return host_->world; }
  Host& host() { return *host_; }

 private:
  std::unique_ptr<Host> host_;
  std::string pluginPath_;
  std::string loadError_;
  std::function<void(const World::Save&)> saveObserver_;
  void* plugin_ = nullptr;
  std::function<void(Driver&)> observer_;
  std::vector<uint32_t> keysDown_;
  std::string previousDirectory_;
  std::string removeFolder_;
};

SIM_API uint32_t HashName(const char* name);  // the game's name hash

}  // namespace sim
