// Playing a scenario: the watch over what the player sees, the helpers scripts use, the summary.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cowboys/cowboys.h"
#include "herd/herd.h"
#include "state/state.h"
#include "rustlers/rustlers.h"
#include "scenario.h"

namespace scenarios {

namespace {

// The mode hands a rustler back once he is dead or the player is RustlerReleaseDistance from him,
// at its upkeep: until then he and his horse are still in the fight. The slack allows for the
// riding done between two upkeeps, and for the frame in which the upkeep falls due.
constexpr float RustlerFightReach = RustlerReleaseDistance + 100.0f;  // metres
// A dead rustler still counts for one whole upkeep period, since he may die just after an upkeep
// and wait that long for the next; the extra 100 ms covers the frame in which it falls due.
constexpr int64_t UpkeepGraceMs = UpkeepPeriodMs + 100;
// WatchStatus searches for this text inside the status line, so other words around it don't
// matter, but the wording itself must stay the mode's own or raids go uncounted.
const char* const RaidMessage = "Rustlers Spotted!";

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

bool SameCowboy(const CowboySeen& a, const CowboySeen& b) { return a.name == b.name && a.skill == b.skill; }

// Those of `a` not matched one for one in `b`.
std::vector<CowboySeen> Missing(const std::vector<CowboySeen>& a, std::vector<CowboySeen> b) {
  // `b` is a copy because each match is struck from it, which makes duplicates count: two cowboys
  // alike in `a` and one such in `b` leave one in the result.
  std::vector<CowboySeen> out;
  for (const CowboySeen& c : a) {
    auto it = std::find_if(b.begin(), b.end(), [&](const CowboySeen& x) { return SameCowboy(c, x); });
    if (it == b.end()) {
      out.push_back(c);
    } else {
      b.erase(it);
    }
  }
  return out;
}

// Counts every entry in the world's table without asking whether the character still exists or is
// alive, so dead rustlers stay in the total and WatchStatus can take differences between raids.
std::size_t CharactersEverOf(const sim::Driver& d, sim::Role role) {
  std::size_t n = 0;
  for (const auto& entry : d.world().characters)
    if (d.world().RoleOf(entry.second) == role) ++n;
  return n;
}

// What the player saw last frame, so each frame notes only what changed.
struct Watch {
  // These are the last values seen, not always the current ones: while the overlay is hidden its
  // fields keep what it showed before. Play and CheckOwnership read them after the script has
  // ended.
  std::string status;
  int32_t cash = 0;
  bool seenCash = false;  // the first frame shows the money without a change
  std::string herding, herdSize, reputation, herdingSkill;
  std::vector<CowboySeen> cowboys;
  std::size_t notifications = 0;
  std::size_t rustlersBeforeRaid = 0;
  bool seenTexts = false;
  uint64_t textsVersion = 0;  // of the screen's texts last read
};

void Join(std::string& line, const std::string& part) {
  if (!line.empty()) line += "; ";
  line += part;
}

void WatchOverlay(const sim::Driver& d, Watch& w, Run& run, std::string& line) {
  std::string herding = HudValue(d, "Herding");
  // Returning before anything is stored keeps the remembered values, so hiding and showing the
  // overlay is not noted as a herd lost and regained or cowboys hired twice.
  if (herding.empty()) return;  // the overlay is hidden: nothing to read
  if (herding != w.herding) Join(line, herding == "ACTIVE" ? "herding on" : "herding off");
  w.herding = herding;
  std::string size = HudValue(d, "Herd size");
  if (size != w.herdSize) Join(line, "herd " + size);
  w.herdSize = size;

  std::vector<CowboySeen> cowboys = CowboysOnHud(d);
  // The comparison is run both ways: those on the overlay now but not before were hired, and those
  // before but not now are gone. The remembered list may be replaced only after both.
  for (const CowboySeen& c : Missing(cowboys, w.cowboys)) {
    Join(line, "cowboy " + c.name + " (skill " + std::to_string(c.skill) + ") rides with the herd");
    run.summary.cowboysHired.push_back(c);
  }
  for (const CowboySeen& c : Missing(w.cowboys, cowboys)) {
    Join(line, "cowboy " + c.name + " is gone");
    ++run.summary.cowboysGone;
  }
  w.cowboys = cowboys;

  std::string reputation = HudValue(d, "Reputation");
  if (reputation != w.reputation) Join(line, "reputation " + reputation);
  w.reputation = reputation;
  std::string skill = HudValue(d, "Herding Skill");
  if (skill != w.herdingSkill) Join(line, "herding skill " + skill);
  w.herdingSkill = skill;
}

void WatchStatus(const sim::Driver& d, Watch& w, Run& run, std::string& line) {
  std::string status = d.StatusLine();
  // A line that stays up is noted once. Because an empty status is remembered too, the same words
  // shown again after a blank are noted, and counted as a raid, a second time.
  if (!status.empty() && status != w.status) {
    Join(line, "\"" + status + "\"");
    if (status.find(RaidMessage) != std::string::npos) {
      std::size_t rustlers = CharactersEverOf(d, sim::Role::Rustler);
      ++run.summary.raids;
      // The running total less the total at the last raid gives this raid's riders: 4 counted
      // before and 8 now reads as 4. PlayRustlerRaid and RideOnUntilRaid search the timeline for
      // this wording.
      Join(line, "raid: " + std::to_string(rustlers - w.rustlersBeforeRaid) + " rustlers ride in");
      w.rustlersBeforeRaid = rustlers;
    }
  }
  w.status = status;
}

void WatchFrame(sim::Driver& d, Watch& w, Run& run) {
  // The status line and the overlay are read from the screen's texts: while the screen shows the
  // same texts as when they were last read, they hold nothing new.
  bool textsChanged = !w.seenTexts || d.TextsVersion() != w.textsVersion;
  bool cashChanged = !w.seenCash || d.Cash() != w.cash;
  // Cash and notifications are tested apart from the texts because either can change while the
  // screen's texts stay the same.
  if (!textsChanged && !cashChanged && w.notifications == d.Notifications().size()) return;  // most frames
  std::string line;
  w.seenTexts = true;
  w.textsVersion = d.TextsVersion();
  if (textsChanged) WatchStatus(d, w, run, line);

  if (cashChanged) {
    int32_t delta = d.Cash() - w.cash;
    // Money writes the minus sign itself, so only a gain needs its sign added: (+$5.00) or
    // (-$5.00).
    std::string change = w.seenCash ? std::string(" (") + (delta > 0 ? "+" : "") + Money(delta) + ")" : "";
    Join(line, "money " + Money(d.Cash()) + change);
    w.cash = d.Cash();
    w.seenCash = true;
  }
  if (textsChanged) WatchOverlay(d, w, run, line);
  // The counter is an index into the driver's list, so several notifications arriving between two
  // frames are all noted, in order.
  for (; w.notifications < d.Notifications().size(); ++w.notifications) {
    const sim::Notification& n = d.Notifications()[w.notifications];
    Join(line, "notification " + n.title + ": " + n.body);
  }
  if (!line.empty()) run.Note(d, line);
}

void SummariseLedger(const sim::Driver& d, Summary& s) {
  // SortLedger gives exactly one kind per entry, in the same order, which is what lets one index
  // serve both lists.
  const std::vector<MoneyChange> kinds = SortLedger(d.Ledger());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const sim::LedgerEntry& e = d.Ledger()[i];
    switch (kinds[i]) {
      case MoneyChange::Start: s.startCash = e.balance; break;
      // Takes carry a negative delta, so subtracting it adds to what was spent.
      case MoneyChange::Cow: ++s.cowsBought; s.spentOnCows -= e.delta; break;
      case MoneyChange::Hire: s.spentOnHires -= e.delta; break;
      case MoneyChange::Wages: ++s.wagePasses; s.spentOnWages -= e.delta; break;
      // What a sale asked for beyond what was really paid is gathered here and in the market case,
      // so a payment that fell short shows in the summary.
      case MoneyChange::PerHead: ++s.cowsSold; s.earnedPerHead += e.delta; s.saleAskedNotMoved += e.asked - e.delta; break;
      case MoneyChange::Market: s.earnedFromMarket += e.delta; s.saleAskedNotMoved += e.asked - e.delta; break;
      case MoneyChange::SaveLoad: s.fromSaveLoads += e.delta; break;
      case MoneyChange::Other: s.otherChanges += e.delta; break;
    }
  }
  // With no entries there is no Start to take the opening balance from, and the money has not
  // moved, so the present cash serves.
  if (d.Ledger().empty()) s.startCash = d.Cash();
  s.endCash = d.Cash();
}

bool StillInTheFight(const sim::Driver& d, const sim::Character& rustler) {
  if (!rustler.alive) return d.GameTime() - rustler.diedAtMs <= UpkeepGraceMs;
  sim::Pos p = d.world().PositionOf(rustler), q = d.PlayerPosition();
  return PlanarDistance(p.x, p.y, q.x, q.y) <= RustlerFightReach;
}

// Nothing may be owned beyond the herd and the roster the overlay shows and the rustlers still in
// the fight: anything else is a character the mode let go without handing it back.
void CheckOwnership(const sim::Driver& d, const Watch& w, Run& run) {
  Summary& s = run.summary;
  // The bounds below are upper limits only: owning fewer than the overlay shows passes. Riders and
  // horses are counted together, hence twice the number of cowboys or rustlers; 3 hired allow 6.
  for (const sim::Character* c : d.OwnedCharacters()) {
    switch (d.world().RoleOf(*c)) {
      case sim::Role::Cow: ++s.ownedCows; break;
      case sim::Role::Cowboy: case sim::Role::CowboyHorse: ++s.ownedCowboys; break;
      case sim::Role::Rustler: case sim::Role::RustlerHorse: ++s.ownedRustlers; break;
      default: ++s.ownedOther; break;
    }
  }
  int inTheFight = 0;
  for (const auto& entry : d.world().characters) {
    const sim::Character& c = entry.second;
    if (c.exists && d.world().RoleOf(c) == sim::Role::Rustler && StillInTheFight(d, c)) ++inTheFight;
  }
  // The herd's size comes from the last overlay read, and an empty text gives 0, so after a run
  // that never showed a herd no owned cow is accepted.
  int herd = std::atoi(w.herdSize.c_str());
  int hired = HudNumber(d, "Cowboys hired");
  run.Expect(d, s.ownedCows <= herd, "the mode owns no cow beyond its herd of " + std::to_string(herd));
  run.Expect(d, s.ownedCowboys <= 2 * hired, "the mode owns no rider or horse beyond its " + std::to_string(hired) + " cowboys");
  run.Expect(d, s.ownedRustlers <= 2 * inTheFight,
             "the mode owns no rustler or horse beyond the " + std::to_string(inTheFight) + " rustlers still in the fight");
  run.Expect(d, s.ownedOther == 0, "the mode owns nothing else");
}

}  // namespace

void Run::Note(const sim::Driver& d, const std::string& text) {
  timeline.push_back({d.GameTime(), text});
  if (onEvent) onEvent(timeline.back());
}

// A failure is recorded and the run goes on; the caller decides from the returned value whether
// its script can continue.
bool Run::Expect(const sim::Driver& d, bool holds, const std::string& what) {
  if (!holds) {
    failures.push_back(what);
    Note(d, "FAILED: " + what);
  }
  return holds;
}

// String literals choose this overload, which builds no std::string while the check holds;
// DriveHerdTo checks every frame. The explicit std::string on failure is needed to reach the other
// overload instead of calling this one again.
bool Run::Expect(const sim::Driver& d, bool holds, const char* what) {
  return holds || Expect(d, holds, std::string(what));
}

const Scenario* FindScenario(const std::string& name) {
  for (const Scenario& s : Catalogue())
    if (name == s.name) return &s;
  return nullptr;
}

// The cowboy lines of the overlay: "  Name (Skill:N WORKING)", one per cowboy whose rider exists.
std::vector<CowboySeen> CowboysOnHud(const sim::Driver& d) {
  std::vector<CowboySeen> out;
  const std::string skillMark = " (Skill:";
  for (const sim::ScreenText& t : d.Texts()) {
    if (!StartsWith(t.text, "  ")) continue;
    std::size_t at = t.text.find(skillMark);
    if (at == std::string::npos) continue;
    CowboySeen c;
    // For "  Tom (Skill:3 WORKING)" the mark is found at 5, so the name is the 3 characters from
    // 2, and atoi starts at 13 and stops at the space after the 3.
    c.name = t.text.substr(2, at - 2);
    c.skill = std::atoi(t.text.c_str() + at + skillMark.size());
    out.push_back(c);
  }
  return out;
}

std::vector<MoneyChange> SortLedger(const std::vector<sim::LedgerEntry>& ledger) {
  std::vector<MoneyChange> kinds;
  bool started = false;
  for (const sim::LedgerEntry& e : ledger) {
    MoneyChange k = MoneyChange::Other;
    if (!started && e.kind == "set") {
      k = MoneyChange::Start;
    } else if (e.kind == "load") {
      k = MoneyChange::SaveLoad;
    } else if (e.kind == "take") {
      // Takes are told apart by amount alone: exactly a cow's price, exactly a hire's fee, and
      // anything else counts as wages.
      k = e.delta == -CowPriceCents ? MoneyChange::Cow : e.delta == -CowboyHireCents ? MoneyChange::Hire : MoneyChange::Wages;
    } else if (e.kind == "give") {
      // A sale pays each cow sold, then the market's payment, all in one frame: the last payment
      // of the frame is the market's.
      const sim::LedgerEntry* next = &e + 1 < ledger.data() + ledger.size() ? &e + 1 : nullptr;
      // Three gives in one frame come out as PerHead, PerHead, Market; a give standing alone is
      // Market. The look ahead relies on the entries lying side by side in the vector.
      bool moreToCome = next != nullptr && next->kind == "give" && next->gameTimeMs == e.gameTimeMs;
      k = moreToCome ? MoneyChange::PerHead : MoneyChange::Market;
    }
    // Sets at the head of the ledger are all Start, and SummariseLedger keeps the last one's
    // balance. Once another kind has come, a later set is Other.
    started = started || k != MoneyChange::Start;
    kinds.push_back(k);
  }
  return kinds;
}

sim::DriverOptions OptionsFor(uint64_t seed) {
  sim::DriverOptions o;
  o.seed = seed;
  // The start tick varies with the seed but is the same for the same seed, and stays below
  // 1000000007.
  o.startTickMs = seed % 1000000007ull;
  return o;
}

sim::DriverOptions OptionsFor(const Scenario& s, uint64_t seed) {
  sim::DriverOptions o = OptionsFor(seed);
  if (s.settings != nullptr) {
    // A scenario with settings gets a folder of its own, so the Drover.ini that Play writes there
    // cannot reach another run.
    o.pluginFolder = sim::FreshFolder(std::string("drover-") + s.name);
    o.removePluginFolder = true;
  }
  return o;
}

void Play(const Scenario& s, sim::Driver& d, Run& run) {
  if (s.settings != nullptr && !d.WriteBesidePlugin("Drover.ini", s.settings))
    run.Expect(d, false, "the scenario's Drover.ini is written beside the plug-in");
  int64_t start = d.GameTime();
  // The deadline is an absolute game time, which TimeLeft is asked about throughout the scripts; a
  // length given for the run overrides the scenario's default.
  run.deadlineMs = start + (run.lengthMs > 0 ? run.lengthMs : s.defaultLengthMs);
  Watch w;
  // The observer holds references to `w` and `run`, so it has to be taken off before this function
  // returns; the driver outlives both.
  d.SetObserver([&](sim::Driver& dr) {
    WatchFrame(dr, w, run);
    if (run.onFrame) run.onFrame(dr);
  });
  s.play(d, run);
  // With a length asked for, the game is played on to the deadline even when the script ended
  // early or gave up, still under the watch.
  if (run.lengthMs > 0) {
    while (d.GameTime() < run.deadlineMs) d.RunFrames(1);
  }
  d.SetObserver(nullptr);

  SummariseLedger(d, run.summary);
  run.summary.reputation = w.reputation;
  run.summary.herdingSkill = w.herdingSkill;
  CheckOwnership(d, w, run);
  for (const std::string& v : d.Violations()) run.Expect(d, false, "contract violation: " + v);
}

std::string Money(int32_t cents) {
  char text[32];
  // Widened before taking the magnitude, as the lowest int32_t has no positive counterpart. The
  // sign is taken from `cents`, not the quotient, so -5 gives -$0.05.
  int64_t magnitude = std::llabs(static_cast<int64_t>(cents));
  std::snprintf(text, sizeof text, "%s$%lld.%02lld", cents < 0 ? "-" : "", static_cast<long long>(magnitude / 100),
                static_cast<long long>(magnitude % 100));
  return text;
}

// Running out of scenario time ends this quietly, without a failure; callers that care must ask
// TimeLeft themselves.
void RunFor(sim::Driver& d, Run& run, int64_t gameMs) {
  int64_t end = d.GameTime() + gameMs;
  while (d.GameTime() < end && TimeLeft(d, run)) d.RunFrames(1);
}

bool WaitFor(sim::Driver& d, Run& run, const std::function<bool()>& done, int64_t maxMs, const std::string& what) {
  int64_t end = d.GameTime() + maxMs;
  // The condition is tested before the first frame and again after the last, so one that already
  // holds costs no time.
  while (!done()) {
    if (d.GameTime() >= end || !TimeLeft(d, run)) return run.Expect(d, false, what);
    d.RunFrames(1);
  }
  return true;
}

bool Complete(sim::Driver& d, Run& run, const std::string& label) {
  if (!run.Expect(d, d.CompletePrompt(label), "the \"" + label + "\" prompt is offered")) return false;
  run.Note(d, "player completes \"" + label + "\"");
  // The frame gives the mode its chance to act on the prompt before the caller looks at the
  // result.
  d.RunFrames(1);
  return true;
}

void Press(sim::Driver& d, Run& run, uint32_t vk, const char* keyName) {
  // PlayCattleDrivePad searches for "player presses " to prove no key was used, so its check
  // depends on this wording.
  run.Note(d, std::string("player presses ") + keyName);
  d.TapKey(vk);
  d.RunFrames(1);
}

void PressCombo(sim::Driver& d, Run& run, const char* held, const char* released, const char* comboName) {
  run.Note(d, std::string("player uses ") + comboName + " on the pad");
  // The held control goes down a frame ahead and comes up last, so the other is pressed and let go
  // entirely while it is down. No frame follows the final release; the caller's next one does.
  d.HoldControl(held);
  d.RunFrames(1);
  d.HoldControl(released);
  d.RunFrames(1);
  d.ReleaseControl(released);
  d.RunFrames(1);
  d.ReleaseControl(held);
}

bool RideTo(sim::Driver& d, Run& run, float x, float y, float metresPerSecond) {
  float step = metresPerSecond / static_cast<float>(d.host().Fps());
  while (TimeLeft(d, run)) {
    sim::Pos p = d.PlayerPosition();
    float dx = x - p.x, dy = y - p.y;
    float dist = std::sqrt(dx * dx + dy * dy);
    // Landing on the goal when it is within one step prevents overshooting it for ever, and keeps
    // a distance of zero out of the division below.
    if (dist <= step) {
      d.SetPlayerPosition(x, y);
      d.RunFrames(1);
      return true;
    }
    d.SetPlayerPosition(p.x + dx / dist * step, p.y + dy / dist * step);
    d.RunFrames(1);
  }
  return run.Expect(d, false, "the player rides where he meant to in time");
}

// The prompt's effect shows on the overlay once the plug-in's pause and the spawn are over.
static bool AddOneAtATime(sim::Driver& d, Run& run, int count, const char* prompt, const char* hudLabel,
                          const char* what) {
  constexpr int64_t PromptTimeoutMs = 5000;
  for (int i = 0; i < count; ++i) {
    // Read before the prompt, because Complete runs a frame in which the number could already
    // rise. Each purchase is waited for before the next, so a count of 0 offers no prompt and
    // succeeds.
    int before = HudNumber(d, hudLabel);
    if (!Complete(d, run, prompt)) return false;
    if (!WaitFor(d, run, [&] { return HudNumber(d, hudLabel) > before; }, PromptTimeoutMs, what)) return false;
  }
  return true;
}

bool BuyCows(sim::Driver& d, Run& run, int cows) {
  return AddOneAtATime(d, run, cows, "Buy Cows", "Herd size", "a bought cow joins the herd");
}

bool HireCowboys(sim::Driver& d, Run& run, int cowboys) {
  return AddOneAtATime(d, run, cowboys, "Hire Cowboy", "Cowboys hired", "a hired cowboy joins");
}

HerdView LookAtHerd(const sim::Driver& d) {
  HerdView h;
  LookAtHerd(d, h);
  return h;
}

void LookAtHerd(const sim::Driver& d, HerdView& h) {
  const sim::World& w = d.world();
  const std::vector<sim::Character*>& all = w.CowsInHandleOrder();  // every frame of a drive
  h.cows.clear();  // keeps its room from the frame before
  int count = 0;
  sim::Pos sum;  // kept apart from the view while adding up, so the sums stay out of memory
  for (const sim::Character* cow : all) {
    // Dead cows are left out of the count, the centre and the list alike, so a carcass on the
    // trail does not drag the centre back.
    if (!cow->exists || !cow->alive || w.RoleOf(*cow) != sim::Role::Cow) continue;
    sim::Pos q = w.PositionOf(*cow);
    ++count;
    sum.x += q.x;
    sum.y += q.y;
    sum.z += q.z;
    h.cows.push_back(q);
  }
  // An empty herd skips the division and leaves the centre meaningless as a place, which is why
  // DriveHerdTo checks the count before steering by it.
  if (count > 0) {
    sum.x /= static_cast<float>(count);
    sum.y /= static_cast<float>(count);
    sum.z /= static_cast<float>(count);
  }
  h.count = count;
  h.centre = sum;
}

}  // namespace scenarios
