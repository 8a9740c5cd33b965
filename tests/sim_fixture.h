// Test fixture over the scenario driver: every test fails on any contract violation.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "driver.h"
#include "state/camps.h"

// The n-th camp of a kind in the camps table, where the simulated world puts characters.
inline sim::Pos CampPos(CampKind kind, int n) {
  const Vec3& v = NthCamp(kind, n).position;
  return {v.x, v.y, v.z};
}

// The game's hash of a name, as the plug-in asks for it.
inline uint32_t H(const char* name) { return sim::HashName(name); }

// A pushed argument slot read back as the float or 32-bit integer in its low half.
inline float SlotFloat(uint64_t slot) {
  uint32_t bits = static_cast<uint32_t>(slot);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
inline int32_t SlotInt(uint64_t slot) { return static_cast<int32_t>(static_cast<uint32_t>(slot)); }

// The names the script hashed, in the order it asked, that are among `wanted`; read from the call
// log (the names are the plug-in's own texts, still loaded).
inline std::vector<std::string> HashedNames(const sim::Driver& d, const std::vector<std::string>& wanted) {
  std::vector<std::string> out;
  for (const sim::CallRecord& c : d.CallLog()) {
    if (c.name != "HashOfName" || c.args[0] == 0) continue;
    std::string name = reinterpret_cast<const char*>(static_cast<uintptr_t>(c.args[0]));
    for (const std::string& w : wanted)
      if (name == w) out.push_back(name);
  }
  return out;
}

// The payments of the sales in the ledger from entry `from` on. A sale pays each cow sold, then
// the market's payment, all in one frame: the last payment of a frame is the market's.
struct SalePayments {
  std::vector<sim::LedgerEntry> perHead, market;
};
inline SalePayments SaleGifts(const std::vector<sim::LedgerEntry>& ledger, size_t from = 0) {
  SalePayments out;
  for (size_t i = from; i < ledger.size(); ++i) {
    const sim::LedgerEntry& e = ledger[i];
    if (e.kind != "give") continue;
    bool last = i + 1 == ledger.size() || ledger[i + 1].kind != "give" || ledger[i + 1].gameTimeMs != e.gameTimeMs;
    (last ? out.market : out.perHead).push_back(e);
  }
  return out;
}

class SimTest : public ::testing::Test {
 protected:
  SimTest() { options.junkHighBits = true; }  // results read only where the rules say

  // The driver, made on first use from `options` (set options before the first call).
  sim::Driver& driver() {
    if (!driver_) driver_.reset(new sim::Driver(options));
    return *driver_;
  }

  sim::Driver& d() { return driver(); }

  // Loads the plug-in and fails the test at once when it cannot be loaded.
  void LoadPlugin() {
    ASSERT_TRUE(driver().Load()) << driver().PluginPath() << ": " << driver().LoadError();
  }

  // For a table of cases that each need a fresh load: ends the current play, failing on any
  // contract violation it saw, so the next driver() starts anew.
  void Restart() {
    if (!driver_) return;
    for (const std::string& v : driver_->Violations()) ADD_FAILURE() << "contract violation: " << v;
    driver_.reset();
  }

  sim::Character& Mutable(uint32_t handle) { return *d().world().Find(handle); }

  // The key acts in the next pass; the overlay, drawn before the hotkeys, shows it in the one after.
  void Tap(uint32_t key) {
    d().TapKey(key);
    d().RunFrames(2);
  }

  // On the pad: holds one control, taps the other while holding it (the pass that sees it let go
  // acts), then lets go of the first while the overlay shows what was done.
  void Combo(const std::string& held, const std::string& released) {
    d().HoldControl("INPUT_FRONTEND_" + held);
    d().RunFrames(1);
    d().HoldControl("INPUT_FRONTEND_" + released);
    d().RunFrames(1);
    d().ReleaseControl("INPUT_FRONTEND_" + released);
    d().RunFrames(1);
    d().ReleaseControl("INPUT_FRONTEND_" + held);
    d().RunFrames(1);
  }

  // Existing cows, by handle (so in creation order).
  std::vector<uint32_t> Cows() {
    std::vector<uint32_t> out;
    for (const sim::Character* c : d().Characters(sim::Role::Cow)) out.push_back(c->handle);
    return out;
  }

  // The overlay line that starts with the prefix, "" when none was drawn in the last frame.
  std::string OverlayLine(const std::string& prefix) {
    for (const sim::ScreenText& t : d().Texts())
      if (t.text.compare(0, prefix.size(), prefix) == 0) return t.text;
    return "";
  }

  // The last frame's screen: every text with its place, in drawing order.
  std::string Screen() {
    std::string out;
    for (const sim::ScreenText& t : d().Texts())
      out += t.text + " @" + std::to_string(t.x) + "," + std::to_string(t.y) + "\n";
    return out;
  }

  // Whether every native the script called since the call log was last cleared draws text, reads
  // the game timer or asks whether the screen is shown: what a frame the script waits through may ask.
  bool OnlyScreenCalls() {
    static const char* const screen[] = {"SetTextScale", "SetTextColour", "MakeVarString", "DrawScreenText", "GameTimer",
                                         // whether the screen is shown in that frame, and the status line
                                         "IsScreenFadedIn", "LoadingScreenActive", "IsPauseMenuActive", "IsHudHidden",
                                         "PlayerIndex", "PlayerControlOn", "IsRadarHidden"};
    for (const sim::CallRecord& c : d().CallLog())
      if (std::find(std::begin(screen), std::end(screen), c.name) == std::end(screen)) return false;
    return true;
  }

  void TearDown() override {
    if (!driver_) return;
    std::string all;
    for (const std::string& v : driver_->Violations()) all += "\n  " + v;
    EXPECT_TRUE(driver_->Violations().empty()) << "contract violations:" << all;
  }

  sim::DriverOptions options;
  std::unique_ptr<sim::Driver> driver_;
};
