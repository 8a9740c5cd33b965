// A steady frame allocates nothing on the heap: the overlay and the status line keep their texts
// from frame to frame and write them again only when what they show changes. Played in the
// benchmarks' situations; the plug-in's allocations are counted by sim/alloc_count.cpp, which
// replaces this program's operator new.
#include <gtest/gtest.h>

#include <string>

#include "cases.h"
#include "driver.h"

namespace {

// Frames played after the set-up before counting: long enough for what the mode writes once
// (a field note on a first draw at a range's upper bound) and short of the first wage pass.
constexpr int WarmUpFrames = 900;
constexpr int CountedFrames = 300;

// The plug-in's heap allocations over the next `frames` frames.
uint64_t AllocationsOver(sim::Driver& d, int frames) {
  sim::Host::Meter& meter = d.host().meter;
  meter.timing = true;
  uint64_t before = meter.allocations;
  d.RunFrames(frames);
  meter.timing = false;
  return meter.allocations - before;
}

void ExpectSteadyFramesAllocateNothing(sim::Driver& d) {
  d.RunFrames(WarmUpFrames);
  EXPECT_EQ(AllocationsOver(d, CountedFrames), 0u);
  EXPECT_TRUE(d.Violations().empty()) << d.Violations().front();
}

TEST(SteadyFrame, IdleWithTheOverlayUpAllocatesNothing) {
  sim::Driver d;
  ASSERT_TRUE(bench::SetUpIdle(d, true));
  ExpectSteadyFramesAllocateNothing(d);
}

TEST(SteadyFrame, IdleWithTheOverlayHiddenAllocatesNothing) {
  sim::Driver d;
  ASSERT_TRUE(bench::SetUpIdle(d, false));
  ExpectSteadyFramesAllocateNothing(d);
}

TEST(SteadyFrame, HerdingAHundredCowsWithThreeCowboysAllocatesNothing) {
  sim::Driver d;
  bench::LiftCharacterPool(d, 110);
  ASSERT_TRUE(bench::SetUpHerd(d, 100, 3));
  ExpectSteadyFramesAllocateNothing(d);
  EXPECT_EQ(bench::OverlayNumber(d, "Cowboys hired: "), 3);
}

// The frame that sets a message allocates (the count sees the plug-in), the frame that first draws
// it may copy it; every frame after that draws the kept copy and allocates nothing.
TEST(SteadyFrame, AStatusMessageShownFrameAfterFrameAllocatesOnlyWhenItChanges) {
  sim::Driver d;
  ASSERT_TRUE(bench::SetUpIdle(d, true));
  d.RunFrames(WarmUpFrames);
  d.TapKey(sim::KeyPageUp);
  EXPECT_GT(AllocationsOver(d, 1), 0u);
  EXPECT_EQ(d.StatusLine(), "Rustler attacks ENABLED.");
  AllocationsOver(d, 1);
  EXPECT_EQ(AllocationsOver(d, 60), 0u);
  EXPECT_EQ(d.StatusLine(), "Rustler attacks ENABLED.");
}

// The frames a pass waits through (the O key's pause, then a slow model) draw the kept overlay and
// status line again and allocate nothing.
TEST(SteadyFrame, FramesAPassWaitsThroughAllocateNothing) {
  sim::Driver d;
  ASSERT_TRUE(bench::SetUpIdle(d, true));
  d.RunFrames(WarmUpFrames);
  d.TapKey(sim::KeyPageUp);
  d.RunFrames(2);
  d.SetModelLoadFrames(60);
  d.TapKey(sim::KeyO);
  d.RunFrames(2);
  EXPECT_EQ(AllocationsOver(d, 40), 0u);
  EXPECT_EQ(d.StatusLine(), "Rustler attacks ENABLED.");
  EXPECT_TRUE(d.TextShown("Spawn cows/amount (O): 0"));
  EXPECT_TRUE(d.Violations().empty()) << d.Violations().front();
}

}  // namespace
