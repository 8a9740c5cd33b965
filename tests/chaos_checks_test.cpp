// The chaos money check on frames built by hand: a hire's charge is the mode's when its rider still
// stands at the frame's end, or when the player's own switch (C), read later in the pass that hired
// him, deleted him; a charge for a rider gone any other way is still reported.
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

bool ReportsAnUnexplainedCharge(const std::vector<std::string>& found) {
  for (const std::string& f : found)
    if (f.find("does not explain") != std::string::npos) return true;
  return false;
}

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

}  // namespace
