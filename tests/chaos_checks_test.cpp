// The chaos checks on frames built by hand. Money: a hire's charge is the mode's when its rider
// still stands at the frame's end, or when the player's own switch (C), read later in the pass that
// hired him, deleted him; a charge for a rider gone any other way is still reported. Rustlers: one
// the mode still owns counts as in the fight until an upkeep after he left it has had its time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chaos.h"
#include "driver.h"

namespace {

constexpr int32_t HirePrice = 2500;

// One frame's screen: the status line alone, where the mode draws it; none for "".
void ShowStatus(sim::Driver& d, const std::string& text) {
  d.world().lastFrameTexts.clear();
  if (text.empty()) return;
  sim::ScreenText t;
  t.text = text;
  t.x = 0.4f, t.y = 0.85f, t.scale = 0.5f;
  d.world().lastFrameTexts.push_back(t);
}

// Whether one of the checks' findings says this.
bool Reports(const std::vector<std::string>& found, const char* words) {
  for (const std::string& f : found)
    if (f.find(words) != std::string::npos) return true;
  return false;
}

bool ReportsAnUnexplainedCharge(const std::vector<std::string>& found) { return Reports(found, "does not explain"); }

TEST(ChaosMoneyCheck, HireChargeIsExplainedByTheRiderOrByTheSwitchThatDeletedHimAndNothingElse) {
  struct Case {
    const char* what;
    bool riderStands;           // at the end of the frame that charged for him
    const char* statusBefore;   // the frame before
    const char* statusNow;      // the frame that charged
    bool reported;
  };
  const Case cases[] = {
      {"the rider stands", true, "", "Hired cowboy Jim (Skill: 3/5)", false},
      {"C switched the cowboys off later in the pass", false, "You bought a Cow!", "Cowboy system DISABLED.", false},
      {"the rider gone, the switch untouched (a dismissal)", false, "", "Dismissed cowboy Jim", true},
      {"the switch's message only still showing from before", false, "Cowboy system DISABLED.",
       "Cowboy system DISABLED.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim::Driver d;
    chaos::SeededDice dice(1);
    chaos::Play play(d, dice);
    chaos::Checks checks(play);
    d.SetCash(10000);
    ShowStatus(d, c.statusBefore);
    checks.After();

    uint32_t rider = d.world().NewCharacter(1, {0, 0, 0}, 0.0f);
    sim::Character& r = *d.world().Find(rider);
    r.kind = sim::ModelKind::Rancher;
    r.outfitPreset = 0;  // a cowboy's
    if (!c.riderStands) {
      r.exists = false;
      d.world().deletedLog.push_back(rider);
    }
    sim::LedgerEntry charge;
    charge.kind = "take";
    charge.delta = -HirePrice;
    charge.balance = 10000 - HirePrice;
    d.world().ledger.push_back(charge);
    ShowStatus(d, c.statusNow);
    EXPECT_EQ(ReportsAnUnexplainedCharge(checks.After()), c.reported);
  }
}

bool ReportsARustlerBeyondTheFight(const std::vector<std::string>& found) {
  return Reports(found, "rustlers still in the fight");
}

// A rustler out of reach at one look, back in reach in a long frame before the next (when the
// mode's upkeep may run and keep him for another upkeep's time), and out again shortly before that
// look: he left the fight then, not at the first look. One kept out of reach for longer than an
// upkeep's time is still reported.
TEST(ChaosRustlerCheck, ARustlerCountsAsOutFromTheFrameHeLastLeftTheFight) {
  struct Case {
    const char* what;
    bool inReachAfterTheLongFrame;
    int framesOutAtTheEnd;  // out of reach again for these last frames
    bool reported;
  };
  const Case cases[] = {
      {"back in reach after a long frame, out again two frames before the look", true, 2, false},
      {"out of reach since the first look, through the long frame", false, 0, true},
      {"back in reach, then out for six seconds", true, 180, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim::Driver d;
    chaos::SeededDice dice(1);
    chaos::Play play(d, dice);
    chaos::Checks checks(play);
    sim::ScreenText herd;  // the overlay, in every frame: the check looks only then
    herd.text = "Herd size: 0";
    const sim::Pos near = {60.0f, 0.0f, 0.0f}, far = {400.0f, 0.0f, 0.0f};
    d.SetPlayerPosition(0.0f, 0.0f, 0.0f);
    d.RunFrames(1);
    uint32_t rustler = d.world().NewCharacter(1, far, 0.0f);
    sim::Character& r = *d.world().Find(rustler);
    r.kind = sim::ModelKind::Rancher;
    r.outfitPreset = 1;  // a rustler's
    bool reported = false;
    auto frames = [&](int n, const sim::Pos& at) {
      for (int i = 0; i < n; ++i) {
        r.pos = at;
        d.RunFrames(1);
        d.world().lastFrameTexts.assign(1, herd);
        reported |= ReportsARustlerBeyondTheFight(checks.After());
      }
    };
    frames(static_cast<int>(30 - d.Frame() % 30), far);  // the look that finds him out of reach
    ASSERT_FALSE(reported);
    d.world().gameTimeMs += 600000;  // the long frame
    frames(28, c.inReachAfterTheLongFrame ? near : far);
    frames(c.framesOutAtTheEnd, far);
    frames(static_cast<int>((30 - d.Frame() % 30) % 30) + 1, far);  // up to and past the next look
    EXPECT_EQ(reported, c.reported);
  }
}

}  // namespace
