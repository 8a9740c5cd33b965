// The key-state table as the hook feeds it: events through the registered keyboard callback,
// releases judged against the hook's tick count; and the C runtime generator of the host build.
#include <cstring>
#include <vector>

#include "host/keys.h"
#include "host/platform.h"
#include "sim_fixture.h"

namespace {

// A keyboard event at a tick, or (key 0) a test of `key` at a tick with the expected answers of
// consecutive KeyJustReleased calls.
struct Step {
  uint64_t tick;
  uint32_t key;
  bool isUp;
  std::vector<bool> expected;  // empty: this step is an event
};

struct KeyCase {
  const char* name;
  uint64_t startTick;
  std::vector<Step> steps;
};

class KeyTableTest : public SimTest {
 protected:
  void SetUp() override {
    std::memset(static_cast<void*>(KeyStateTable), 0, sizeof KeyStateTable);
    driver().host().KeyboardRegister(OnKeyboardEvent);
  }
  void Event(uint32_t key, bool isUp, bool wasDown) {
    sim::KeyEvent e;
    e.key = key;
    e.isUp = isUp;
    e.wasDown = wasDown;
    driver().SendKeyNow(e);
  }
};

TEST_F(KeyTableTest, ReleaseIsSeenOnceWithinItsWindow) {
  const uint32_t K = 0x4B;
  const KeyCase cases[] = {
      {"release seen once within 100 ms", 5000, {{5000, K, true, {}}, {5099, K, false, {true, false}}}},
      {"release exactly 100 ms old is gone", 5000, {{5000, K, true, {}}, {5100, K, false, {false}}}},
      {"release older than 100 ms is gone", 5000, {{5000, K, true, {}}, {9000, K, false, {false, false}}}},
      {"press after the release hides it", 5000,
       {{5000, K, true, {}}, {5010, K, false, {}}, {5020, K, false, {false}}}},
      {"held key never counts", 5000,
       {{5000, K, false, {}}, {5030, K, false, {}}, {5060, K, false, {}}, {5070, K, false, {false}}}},
      {"window spans the tick counter's wrap", 0xFFFFFFF0ull,
       {{0xFFFFFFF0ull, K, true, {}}, {0x100000020ull, K, false, {true}}}},
      {"another key's release is not this key's", 5000, {{5000, 0x55, true, {}}, {5010, K, false, {false}}}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(static_cast<void*>(KeyStateTable), 0, sizeof KeyStateTable);
    for (const Step& s : c.steps) {
      driver().world().tickMs = s.tick;
      if (s.expected.empty()) {
        Event(s.key, s.isUp, !s.isUp);
        continue;
      }
      for (bool expected : s.expected) EXPECT_EQ(KeyJustReleased(s.key), expected);
    }
  }
}

TEST_F(KeyTableTest, StaleReleaseStaysUntilTheKeysNextEvent) {
  driver().world().tickMs = 5000;
  Event(0x4B, true, true);
  driver().world().tickMs = 6000;
  EXPECT_FALSE(KeyJustReleased(0x4B));
  EXPECT_EQ(KeyStateTable[0x4B].eventTick.load(), 5000u);
  EXPECT_NE(KeyStateTable[0x4B].isUp.load(), 0);
  Event(0x4B, false, false);
  EXPECT_EQ(KeyStateTable[0x4B].eventTick.load(), 6000u);
  EXPECT_EQ(KeyStateTable[0x4B].isUp.load(), 0);
}

TEST_F(KeyTableTest, KeyCodesFrom255UpChangeNothing) {
  driver().world().tickMs = 5000;
  for (uint32_t key : {255u, 256u, 0x10000u}) Event(key, true, true);
  KeyState zero[KeyCount];
  std::memset(static_cast<void*>(zero), 0, sizeof zero);
  EXPECT_EQ(std::memcmp(static_cast<void*>(KeyStateTable), static_cast<void*>(zero), sizeof zero), 0);
}

TEST_F(KeyTableTest, EventStoresEveryFlagAsTheHookReportedIt) {
  driver().world().tickMs = 7777;
  sim::KeyEvent e;
  e.key = 0x50;
  e.isUp = true;
  e.wasDown = true;
  e.withAlt = true;
  driver().SendKeyNow(e);
  const KeyState& k = KeyStateTable[0x50];
  EXPECT_EQ(k.eventTick.load(), 7777u);
  EXPECT_NE(k.withAlt.load(), 0);
  EXPECT_NE(k.wasDown.load(), 0);
  EXPECT_NE(k.isUp.load(), 0);
}

// The Windows runtime's generator: the same seed draws the same numbers on both targets.
TEST(RuntimeRandTest, DrawsTheWindowsRuntimeSequence) {
  RuntimeSrand(1);
  const int seedOne[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int expected : seedOne) EXPECT_EQ(RuntimeRand(), expected);
  RuntimeSrand(0xFFFFFFFFu);
  for (int i = 0; i < 100000; ++i) {
    int r = RuntimeRand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 32767);
  }
}

}  // namespace
