// Scenarios: scripted plays of the mode against the simulated game, written once and run by
// drover-sim, the host test suite and the Windows runner under Wine.
//
// To add one: write `void PlayMyThing(sim::Driver& d, Run& run)` in namespace scenarios, in a file
// of this folder (drive.cpp holds the cattle drives to follow), declare it in catalogue.cpp and add
// a row to the table there. A scenario plays the player through the driver and the helpers below
// (each notes what the player did), notes anything else worth telling with run.Note(...), and
// states what must hold with run.Expect(...). What the player sees (status messages, money, herd
// size, cowboys, raids) is noted for it by Play. It must be deterministic: everything it does
// follows from the driver's seeds, and its arithmetic stays clear of library trigonometry, whose
// last digit may differ between the host build and Windows.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "driver.h"
#include "state/camps.h"

namespace scenarios {

struct CowboySeen {
  std::string name;
  int skill = 0;
};

// The figures of a finished run, read from the simulator's ledger and from what the overlay showed,
// never from the plug-in's own state. Money in cents; spending counted positive.
struct Summary {
  int32_t startCash = 0, endCash = 0;
  int cowsBought = 0, cowsSold = 0;
  int32_t spentOnCows = 0, spentOnHires = 0, spentOnWages = 0;
  int32_t earnedPerHead = 0, earnedFromMarket = 0;  // the sale: a fixed price a head, then the market's payment
  // What the sale's payments asked for beyond what they moved: all of it when the game ignores
  // their codes (GameReadings::oddPaymentCodeMoves false), else nothing.
  int32_t saleAskedNotMoved = 0;
  int32_t fromSaveLoads = 0;                        // the money a save brought back when the game loaded it
  int32_t otherChanges = 0;                         // ledger changes that fit none of the above
  int wagePasses = 0, raids = 0, cowboysGone = 0;
  std::vector<CowboySeen> cowboysHired;
  std::string reputation, herdingSkill;  // as the overlay last showed them; empty if never shown
  // Characters the mode still owned at the end (created, neither deleted nor handed back), by what
  // they are; every one must be explained by the herd, the roster or a rustler still in the fight.
  int ownedCows = 0, ownedCowboys = 0, ownedRustlers = 0, ownedOther = 0;  // cowboys and rustlers: riders and horses

  int32_t EarnedAtSale() const { return earnedPerHead + earnedFromMarket; }
};

// What one scenario run records: the timeline, failed expectations and the summary figures.
struct Run {
  struct Event {
    int64_t gameMs;
    std::string text;
  };
  std::vector<Event> timeline;
  std::vector<std::string> failures;
  int64_t lengthMs = 0;  // game time to play; 0: until the script ends, within the scenario's default
  std::function<void(const Event&)> onEvent;   // called as each event is noted (live output)
  std::function<void(sim::Driver&)> onFrame;   // called after every frame (traces, progress)
  Summary summary;                             // filled by Play at the end
  int64_t deadlineMs = 0;                      // game time the script must be done by; 0: none
  // After the script (and lengthMs), the game plays on frame by frame, watched as before, while
  // this answers true: a save load asked for after the script ended, what came back after it.
  std::function<bool(const sim::Driver&)> playOn;
  bool scriptDone = false;                     // set by Play once the script has returned

  void Note(const sim::Driver& d, const std::string& text);
  // Records a failure (with the game time) when `holds` is false; returns holds.
  bool Expect(const sim::Driver& d, bool holds, const std::string& what);
  bool Expect(const sim::Driver& d, bool holds, const char* what);  // the text made only on a failure
  bool Passed() const { return failures.empty(); }
};

struct Scenario {
  const char* name;
  const char* summary;
  int64_t defaultLengthMs;  // game time
  uint64_t defaultSeed;
  void (*play)(sim::Driver& d, Run& run);
  // Drover.ini as the scenario plays with it, or null to play with none. A scenario with settings
  // plays in a game folder of its own (OptionsFor), where its files (the ranch book) start afresh.
  const char* settings = nullptr;
};

// Every scenario, in the order drover-sim lists them; the first is the default.
const std::vector<Scenario>& Catalogue();
const Scenario* FindScenario(const std::string& name);

// The driver options a scenario runs with for a seed: the seed drives the simulated game's random
// numbers and the start of the tick count, from which the plug-in seeds its own generator.
sim::DriverOptions OptionsFor(uint64_t seed);
// The same for the scenario: one with settings gets a fresh game folder of its own, removed with
// the driver, where Play writes its Drover.ini.
sim::DriverOptions OptionsFor(const Scenario& s, uint64_t seed);

// Plays a scenario on a driver whose plug-in is loaded: notes what the player sees each frame,
// plays the script, keeps the game running to run.lengthMs when that is set, fails the run when
// the script overruns its time, and fills run.summary.
void Play(const Scenario& s, sim::Driver& d, Run& run);

// "$12.50", "-$0.45".
std::string Money(int32_t cents);

// The money a scenario's player starts with, from the mode's prices: the cows and the hands it
// buys, the dearest wages the hands could be owed over the scenario's length, and $100 to spare.
// A change of any price leaves the scenario its money.
int32_t StartingCash(int cows, int hands, int64_t lengthMs);

// Helpers for scripts. Each stops at the run's deadline; a false result has been recorded as a
// failure already.
inline bool TimeLeft(const sim::Driver& d, const Run& run) {
  return run.deadlineMs == 0 || d.GameTime() < run.deadlineMs;
}
void RunFor(sim::Driver& d, Run& run, int64_t gameMs);
bool WaitFor(sim::Driver& d, Run& run, const std::function<bool()>& done, int64_t maxMs, const std::string& what);
// Completes a prompt the player sees and runs the frame in which the plug-in takes it.
bool Complete(sim::Driver& d, Run& run, const std::string& label);
// Taps a hotkey and runs the frame in which the plug-in reads it.
void Press(sim::Driver& d, Run& run, uint32_t vk, const char* keyName);
// Holds the first control action, presses and lets go the second while it is held, then lets go
// the first, a frame for each step, and runs the frame in which the plug-in reads it.
void PressCombo(sim::Driver& d, Run& run, const char* held, const char* released, const char* comboName);
// Rides the player in a straight line, frame by frame.
bool RideTo(sim::Driver& d, Run& run, float x, float y, float metresPerSecond);

// The overlay, read by the words of its lines ("Herd size", "Herding", "Toggle Rustlers"), never
// by the bindings they name: whatever Drover.ini binds, the same words find the same line. A line
// shows the words, then the binding in force in brackets when it has one ("(K)", "(RB + RS)"),
// then ": " and its value. The overlay's own key is named on the herding line, after OverlayWords.
constexpr const char* OverlayWords = "ToggleHud";
struct HudReading {
  bool shown = false;
  std::string binding;  // "" for none
  std::string value;    // "" for none
};
HudReading ReadHud(const sim::Driver& d, const std::string& words);
std::string HudValue(const sim::Driver& d, const std::string& words);  // "" when not shown
int HudNumber(const sim::Driver& d, const std::string& words);         // 0 when not shown

// Windows virtual-key code of a key by the name the overlay gives it ("K", "F6", "PageUp",
// "Semicolon", "0x92"), 0 for none; the game's control action of a pad control by its short name
// ("RB"), nullptr for none.
uint32_t KeyNamed(const std::string& name);
const char* ControlNamed(const std::string& name);

// Does what the overlay line names a binding for, as the player would: the combination when it
// names one (on the pad), else the key. The overlay's own key is looked up in the settings in
// force that Drover.log lists while the overlay is hidden.
bool Use(sim::Driver& d, Run& run, const std::string& words);
// Uses the line's binding when its value is not `wanted` ("ACTIVE", "ENABLED") and waits until it is.
bool SwitchTo(sim::Driver& d, Run& run, const std::string& words, const std::string& wanted);
// Brings the overlay up when it is hidden (Drover.ini may start it so).
bool ShowOverlay(sim::Driver& d, Run& run);
// Puts the player on the pad with a touch of one control, which does no combination by itself.
void TakeUpThePad(sim::Driver& d, Run& run);
// The herd as the rider sees it: every living cow of the mode, by handle, and their mean position.
struct HerdView {
  int count = 0;
  sim::Pos centre;
  std::vector<sim::Pos> cows;
};
HerdView LookAtHerd(const sim::Driver& d);
void LookAtHerd(const sim::Driver& d, HerdView& into);  // the same, in a view kept from frame to frame
inline float PlanarDistance(float ax, float ay, float bx, float by) {
  float dx = ax - bx, dy = ay - by;
  return std::sqrt(dx * dx + dy * dy);
}

// The cowboys the overlay lists, in its order (the roster's), with the skill it shows.
std::vector<CowboySeen> CowboysOnHud(const sim::Driver& d);

// What each change of the ledger was for, in ledger order: the cash set before anything else is
// the start, a take of the cow price a cow, of the hire price a hire, any other take a wage pass
// (wages are cents a cowboy), the sale's two kinds of payment by their codes, and the money as a
// save had it when the game loaded one.
enum class MoneyChange { Start, Cow, Hire, Wages, PerHead, Market, SaveLoad, Other };
std::vector<MoneyChange> SortLedger(const std::vector<sim::LedgerEntry>& ledger);

// From where the herd stands, rides behind it, sets raids as asked and switches herding on (by what
// the settings bind), drives it to the nearest sale camp at the pace and sells it there; true once the sale prompt was completed (whether the
// sale then took every cow is an expectation of its own).
bool DriveAndSell(sim::Driver& d, Run& run, const char* pace, bool raids);

// Buys cows with "Buy Cows", or hires cowboys with "Hire Cowboy", one at a time, each waiting
// until the overlay counts it; the player must stand at a buy camp.
bool BuyCows(sim::Driver& d, Run& run, int cows);
bool HireCowboys(sim::Driver& d, Run& run, int cowboys);

}  // namespace scenarios
