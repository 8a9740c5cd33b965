// What every frame of a chaotic play must leave true: no contract violation, every change of the
// balance explained by the mode's prices or the player's own hand and never below zero, at most
// three cowboys, waits of a frame at a time, and no hotkey acting while the player is in a menu
// or typing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "chaos.h"
#include "state/camps.h"
#include "scenario.h"

namespace chaos {

namespace {

constexpr int32_t CowPrice = 2000, HirePrice = 2500, PerHeadPrice = 2500;
const int32_t PaymentReason = static_cast<int32_t>(sim::JenkinsHash("ADD_REASON_DEFAULT"));  // as the game's scripts pay
constexpr int ModePrompts = 7;
constexpr float SaleReach = 40.0f;
constexpr std::size_t MaxCowboys = 3;
// The mode hands a rustler back at its 5 s upkeep once he is dead, gone or 250 m from the player;
// till then, and for an upkeep's time after, he counts as in the fight.
constexpr float RustlerFightReach = 250.0f;
constexpr int64_t UpkeepGraceMs = 5100;
// Frames a script started again has to release what the earlier start held, a second at 30.
constexpr uint64_t RestartLookFrames = 30;
// Game time a pass begun before the player went into a menu or began typing has to finish what a
// key read then set going (the O key's half-second pause and its spawns), models loading aside.
constexpr int64_t RestGraceMs = 2000;
// The overlay's lines that only a hotkey changes; U shows itself by its notification.
const char* const SwitchLines[] = {"ToggleHud", "Spawn cows", "Toggle Rustlers", "Toggle Cowboys"};
// A pass that made a character may still wait before it ends and draws the overlay that counts
// him: a purchase's 500 ms pause (a hire after a bought cow), fifteen frames at 30, and the frame
// that ends the pass; model waits come on top, counted from the end of the latest.
constexpr uint64_t InFlightFrames = 17;

bool NearASaleCamp(const sim::Pos& q) {
  for (const Camp& camp : ShippedCamps) {
    if (camp.kind != CampKind::Sale) continue;
    const Vec3& c = camp.position;
    float dx = q.x - c.x, dy = q.y - c.y, dz = q.z - c.z;
    if (dx * dx + dy * dy + dz * dz < SaleReach * SaleReach) return true;
  }
  return false;
}

// The market payment of a sale of n head: n x 2500 moved by the day's market (0.8 to 1.2) and
// the reputation (0.9 to 1.1), plus the herding skill (1 or 2).
bool MarketPaymentFits(int32_t amount, int n) {
  double base = static_cast<double>(n) * PerHeadPrice;
  return amount >= std::floor(base * 0.8 * 0.9) - 1 && amount <= std::ceil(base * 1.2 * 1.1) + 2;
}

// A payment gives the reason the game's own scripts give, and so moves the balance by what it
// asked for under every reading.
bool PaidAsTheGamePays(const sim::LedgerEntry& e) { return e.code == PaymentReason && e.delta == e.asked; }

std::string Cents(int32_t c) { return scenarios::Money(c); }

}  // namespace

Checks::Checks(Play& play) : play_(play) {}

std::vector<std::string> Checks::After() {
  std::vector<std::string> out;
  const std::vector<std::string>& contract = play_.d.Violations();
  for (; violationsSeen_ < contract.size(); ++violationsSeen_)
    out.push_back("contract violation: " + contract[violationsSeen_]);
  Balance(out);
  Roster(out);
  sim::World& w = play_.d.world();
  for (const auto& [hash, model] : w.models) {
    if (!model.loading) continue;
    lastModelWaitMs_ = play_.d.GameTime();
    lastModelWaitFrame_ = play_.d.Frame();
  }
  for (uint32_t h : w.createdLog) madeAtFrame_[h] = play_.d.Frame();
  for (auto it = madeAtFrame_.begin(); it != madeAtFrame_.end();)
    it = InFlight(it->second) ? std::next(it) : madeAtFrame_.erase(it);
  // A rustler rides in from at most 200 m: he is in the fight from the frame he is made, so one
  // made and gone between two looks still has his upkeep's time to let his horse go.
  for (uint32_t h : w.createdLog) {
    const sim::Character* c = w.Find(h);
    if (c != nullptr && w.RoleOf(*c) == sim::Role::Rustler && play_.OfThisLoad(*c)) rustlersFighting_.insert(h);
  }
  FollowRustlers();
  Owned(out);
  Waits(out);
  EarlierStart(out);
  Rest(out);
  CheckRanchBook(play_, out);
  CheckStory(play_, out);
  w.createdLog.clear();
  w.deletedLog.clear();
  return out;
}

// The C switch's message; only the switch turning the cowboys off shows it.
const char* const CowboysSwitchedOff = "Cowboy system DISABLED.";

// Each change of the balance in this frame must be one the mode explains: a cow or a cowboy
// made in this very frame that still stands (the mode charges once the character stands), or
// one made and deleted in this frame by the player's own switch (C, read later in the pass that
// hired him: the status line turns to the switch's message in this very frame), a wage
// bill at most once a wage period, a sale's per-head payment for a cow it deleted at a sale camp
// this frame, and the market payment on top of per-head payments. The player's own are his. A
// payment gives the game's own add-reason, and moves the balance by its amount under every reading.
void Checks::Balance(std::vector<std::string>& out) {
  sim::Driver& d = play_.d;
  const sim::World& w = d.world();
  const int64_t now = d.GameTime();
  int cowsMade = 0, ridersMade = 0, ridersSwitchedOff = 0, cowsSoldHere = 0, perHeadPaid = 0;
  std::string status = d.StatusLine();
  bool switchedOffNow = status == CowboysSwitchedOff && lastStatusLine_ != CowboysSwitchedOff;
  lastStatusLine_ = status;
  for (uint32_t h : w.createdLog) {
    const sim::Character* c = w.Find(h);
    if (c == nullptr) continue;
    sim::Role r = w.RoleOf(*c);
    if (!c->exists) {
      bool deletedHere = std::find(w.deletedLog.begin(), w.deletedLog.end(), h) != w.deletedLog.end();
      ridersSwitchedOff += r == sim::Role::Cowboy && deletedHere && switchedOffNow;
      continue;
    }
    cowsMade += r == sim::Role::Cow;
    ridersMade += r == sim::Role::Cowboy;
  }
  for (uint32_t h : w.deletedLog) {
    const sim::Character* c = w.Find(h);
    if (c != nullptr && w.RoleOf(*c) == sim::Role::Cow && NearASaleCamp(w.PositionOf(*c))) ++cowsSoldHere;
  }

  const std::vector<sim::LedgerEntry>& ledger = d.Ledger();
  for (; ledgerSeen_ < ledger.size(); ++ledgerSeen_) {
    const sim::LedgerEntry& e = ledger[ledgerSeen_];
    if (e.kind == "set" || e.kind == "load") continue;  // the player's own earning and spending; a save's money
    bool explained = false;
    if (e.kind == "take") {
      int32_t cents = -e.delta;
      bool wageDue = now - lastWageMs_ > WagePeriodMs || lastWageMs_ < play_.loadedAtMs;
      // Wages that fell due while the story had the player are paid at once when he is back, a
      // bill for each period since the last pass (a start of the script may owe one more).
      int periods = lastWageMs_ < play_.loadedAtMs ? static_cast<int>((now - play_.loadedAtMs) / WagePeriodMs) + 2
                                                   : static_cast<int>((now - lastWageMs_) / WagePeriodMs);
      if (cents == CowPrice && cowsMade > 0) {
        --cowsMade, ++cowsBought, explained = true;
      } else if (cents == HirePrice && ridersMade > 0) {
        --ridersMade, ++hires, explained = true;
      } else if (cents == HirePrice && ridersSwitchedOff > 0) {
        --ridersSwitchedOff, ++hires, explained = true;
      } else if (cents >= MinWage && cents % WageStep == 0 && wageDue && periods >= 1 &&
                 cents <= MaxWageBill * periods && cents <= MostWagesFor(play_, periods)) {
        lastWageMs_ = now, explained = true;
      }
      if (e.balance < 0)
        out.push_back("the mode took the balance below zero: a charge of " + Cents(cents) + " left " + Cents(e.balance));
    } else if (e.kind == "give" && PaidAsTheGamePays(e)) {
      // Each cow sold is paid before the market's payment, in the same frame.
      if (e.asked == PerHeadPrice && perHeadPaid < cowsSoldHere) {
        ++perHeadPaid, explained = true;
      } else if (perHeadPaid > 0 && MarketPaymentFits(e.asked, perHeadPaid)) {
        ++sales, explained = true;
      }
    }
    if (!explained)
      out.push_back("a change of the balance the mode does not explain: " + e.kind + " " + Cents(e.delta) +
                    (e.kind == "give" && e.asked != e.delta ? " of " + Cents(e.asked) + " asked" : "") + " (code " +
                    std::to_string(e.code) + "), balance " + Cents(e.balance));
  }
}

void Checks::Roster(std::vector<std::string>& out) {
  if (play_.d.Frame() % 30 == 0) {  // a look over the whole world once a second
    std::size_t living = 0;
    for (const sim::Character* c : play_.Mine(sim::Role::Cowboy)) living += c->alive;
    if (living > MaxCowboys) out.push_back(std::to_string(living) + " living cowboys of this load: at most three");
  }
  int shown = scenarios::HudNumber(play_.d, "Cowboys hired");
  if (shown > static_cast<int>(MaxCowboys)) out.push_back("the overlay counts " + std::to_string(shown) + " cowboys hired");

  bool raidShown = play_.d.StatusLine().find("Rustlers Spotted!") != std::string::npos;
  if (raidShown && !raidShown_) ++raids;
  raidShown_ = raidShown;
}

// Whether a character made in that frame may be one a pass still waits with, not yet counted by
// the overlay: the overlay stays on screen as it was while a pass waits.
bool Checks::InFlight(uint64_t madeAtFrame) const {
  return play_.d.Frame() - std::max(madeAtFrame, lastModelWaitFrame_) <= InFlightFrames;
}

// Where each rustler of this load stands, frame by frame: in the fight while alive within reach of
// the player, out of it since the first frame he was seen otherwise. A look once a second would
// miss a rustler back in reach between two looks, when the mode's upkeep may have run and kept him
// for another upkeep's time. One gone from the world counts as out from the frame he was missed.
void Checks::FollowRustlers() {
  sim::Driver& d = play_.d;
  const int64_t now = d.GameTime();
  sim::Pos player = d.PlayerPosition();
  std::set<uint32_t> present;
  for (const sim::Character* c : d.Characters(sim::Role::Rustler)) {
    if (!play_.OfThisLoad(*c)) continue;
    present.insert(c->handle);
    sim::Pos q = d.world().PositionOf(*c);
    if (c->alive && std::hypot(q.x - player.x, q.y - player.y) <= RustlerFightReach) {
      rustlersFighting_.insert(c->handle);
      rustlerOutSince_.erase(c->handle);
    } else if (rustlersFighting_.erase(c->handle) > 0 || !rustlerOutSince_.count(c->handle)) {
      rustlerOutSince_[c->handle] = now;
    }
  }
  for (auto it = rustlersFighting_.begin(); it != rustlersFighting_.end();) {
    if (present.count(*it)) {
      ++it;
      continue;
    }
    rustlerOutSince_[*it] = now;
    it = rustlersFighting_.erase(it);
  }
  // Those gone long since are of no more interest.
  for (auto it = rustlerOutSince_.begin(); it != rustlerOutSince_.end();)
    it = !present.count(it->first) && now - std::max(it->second, lastModelWaitMs_) > UpkeepGraceMs
             ? rustlerOutSince_.erase(it)
             : std::next(it);
}

// Whatever this load of the plug-in still owns (created, neither deleted nor handed back) must be
// its herd, its cowboys' riders and horses, or rustlers still in the fight, as the overlay counts
// them at the end of a pass, or made so lately that the pass making them may still be waiting.
// Looked at once a second, in frames that show the overlay.
void Checks::Owned(std::vector<std::string>& out) {
  sim::Driver& d = play_.d;
  if (d.Frame() % 30 != 0 || scenarios::HudValue(d, "Herd size").empty()) return;
  int cows = 0, hands = 0, rustlers = 0, others = 0, inTheFight = 0;
  std::string rustlersOwned;
  const int64_t now = d.GameTime();
  sim::Pos player = d.PlayerPosition();
  for (const sim::Character* c : d.OwnedCharacters()) {
    if (!play_.OfThisLoad(*c)) continue;
    sim::Role role = d.world().RoleOf(*c);
    auto made = madeAtFrame_.find(c->handle);
    bool inFlight = made != madeAtFrame_.end() && InFlight(made->second);
    if (inFlight && (role == sim::Role::Cow || role == sim::Role::Cowboy || role == sim::Role::CowboyHorse)) continue;
    switch (role) {
      case sim::Role::Cow: ++cows; break;
      case sim::Role::Cowboy: case sim::Role::CowboyHorse: ++hands; break;
      case sim::Role::Rustler: case sim::Role::RustlerHorse: {
        ++rustlers;
        sim::Pos q = d.world().PositionOf(*c);
        char line[96];
        std::snprintf(line, sizeof line, "; %s %u %s %.0f m away", sim::RoleName(role), c->handle,
                      c->alive ? "alive" : "dead", std::hypot(q.x - player.x, q.y - player.y));
        rustlersOwned += line;
        break;
      }
      default: ++others; break;
    }
  }
  // A rustler gone from the world (his horse may still stand) left the fight at the latest when
  // he was first missed; he counts till an upkeep has had the time to let his horse go.
  // The script lets nobody go while it waits for a model, so that time runs from the wait's end.
  auto inGrace = [&](int64_t since) { return now - std::max(since, lastModelWaitMs_) <= UpkeepGraceMs; };
  inTheFight += static_cast<int>(rustlersFighting_.size());
  for (const auto& [h, since] : rustlerOutSince_) inTheFight += inGrace(since);
  int herd = scenarios::HudNumber(d, "Herd size"), hired = scenarios::HudNumber(d, "Cowboys hired");
  if (cows > herd)
    out.push_back("the mode owns " + std::to_string(cows) + " cows, beyond its herd of " + std::to_string(herd));
  if (hands > 2 * hired)
    out.push_back("the mode owns " + std::to_string(hands) + " riders and horses, beyond its " + std::to_string(hired) + " cowboys");
  if (rustlers > 2 * inTheFight)
    out.push_back("the mode owns " + std::to_string(rustlers) + " rustlers and horses, beyond the " +
                  std::to_string(inTheFight) + " rustlers still in the fight" + rustlersOwned);
  if (others > 0) out.push_back("the mode owns " + std::to_string(others) + " characters that are none of its own");
}

// The script yields with a wait of 0 at the end of every pass and at every frame it waits through
// inside one (a model, the 500 ms after a prompt or before the O spawn, the raid's ground), drawing
// its screen for each. A longer wait leaves frames without the overlay and the status line.
void Checks::Waits(std::vector<std::string>& out) {
  const sim::Host& h = play_.d.host();
  if (!h.ScriptRanLastFrame()) return;
  uint32_t ms = h.LastWaitMs();
  if (ms != 0) out.push_back("the script waited " + std::to_string(ms) + " ms");
}

// Once a script started again by a save load has had its first passes, the mode owns nothing the
// earlier start made: it handed back what its lists held, and held nothing outside them.
void Checks::EarlierStart(std::vector<std::string>& out) {
  if (play_.restartedAtFrame == 0 || play_.d.Frame() < play_.restartedAtFrame + RestartLookFrames) return;
  play_.restartedAtFrame = 0;
  std::string kept;
  for (const sim::Character* c : play_.d.OwnedCharacters()) {
    if (c->isPlayer || c->createdAtMs <= play_.pluginLoadedAtMs || c->createdAtMs > play_.loadedAtMs) continue;
    kept += std::string(kept.empty() ? "" : ", ") + sim::RoleName(play_.d.world().RoleOf(*c)) + " " +
            std::to_string(c->handle);
  }
  if (!kept.empty()) out.push_back("after a save load the mode still owns what its earlier start made: " + kept);
  // The earlier start's prompts were deleted, by the game's load or by the mode: the game holds the
  // seven of this start, however often saves load.
  const sim::Host& h = play_.d.host();
  int prompts = play_.d.world().LivePrompts(h.ScriptSerial());
  if (prompts > ModePrompts)
    out.push_back("after a save load the game holds " + std::to_string(prompts) + " of the mode's prompts, not " +
                  std::to_string(ModePrompts));
}

// While the player is in the pause menu or typing into the game's keyboard, no hotkey acts: once
// he has been away for the grace, with no model waited for in it, the switches' overlay lines stay
// as they were whenever they are drawn, and no notification is posted.
void Checks::Rest(std::vector<std::string>& out) {
  sim::Driver& d = play_.d;
  const int64_t now = d.GameTime();
  if (d.PlayerPlaying()) {
    restingSinceMs_ = -1;
    return;
  }
  if (restingSinceMs_ < 0 || restingSinceMs_ < play_.loadedAtMs) {  // away from now, or the mode started afresh
    restingSinceMs_ = now;
    restShown_.clear();
  }
  bool settled = now - restingSinceMs_ > RestGraceMs && now - lastModelWaitMs_ > RestGraceMs;
  for (const char* prefix : SwitchLines) {
    std::string line;
    for (const sim::ScreenText& t : d.Texts())
      if (t.text.compare(0, std::strlen(prefix), prefix) == 0) line = t.text;
    if (line.empty()) continue;  // not drawn in this frame
    std::string& seen = restShown_[prefix];
    if (settled && !seen.empty() && seen != line)
      out.push_back("a hotkey acted while the player was in a menu or typing: \"" + seen + "\" became \"" + line + "\"");
    seen = line;
  }
  std::size_t posted = d.Notifications().size();
  if (settled && posted > restNotifications_) out.push_back("a notification was posted while the player was in a menu or typing");
  restNotifications_ = posted;
}

void Checks::Compact() {
  sim::World& w = play_.d.world();
  w.ForgetGone();
  w.ledger.clear();
  w.createdLog.clear();
  w.deletedLog.clear();
  w.notifications.clear();
  restNotifications_ = 0;
  w.releasedEntities.clear();
  play_.d.host().hookEvents.clear();
  ledgerSeen_ = 0;
}

}  // namespace chaos
