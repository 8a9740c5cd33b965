// The key-state table as the hook feeds it: events through the registered keyboard callback,
// releases judged against the hook's tick count; and the C runtime generator of the host build.
#include <atomic>
#include <cstring>
#include <vector>

#include "host/keys.h"
#include "host/platform.h"
#include "sim_fixture.h"

namespace {

// What happens to the table at a tick: the script starts reading keys, a key event arrives, or the
// key is read, with the answers expected of consecutive KeyJustReleased calls.
struct Step {
  enum Kind { Start, Press, Release, Read } kind;
  uint64_t tick;
  uint32_t key;
  std::vector<bool> expected;  // Read
};

struct KeyCase {
  const char* name;
  std::vector<Step> steps;
};

constexpr uint32_t K = 0x4B;

class KeyTableTest : public SimTest {
 protected:
  void SetUp() override {
    Clear();
    driver().host().KeyboardRegister(OnKeyboardEvent);
  }
  static void Clear() {
    for (std::atomic<uint64_t>& word : KeyStateTable) word.store(0);
  }
  void Event(uint32_t key, bool isUp, bool wasDown) {
    sim::KeyEvent e;
    e.key = key;
    e.isUp = isUp;
    e.wasDown = wasDown;
    driver().SendKeyNow(e);
  }
};

TEST_F(KeyTableTest, ReleaseIsSeenOnceByTheKeysNextRead) {
  const KeyCase cases[] = {
      {"release seen once", {{Step::Start, 5000, 0, {}}, {Step::Release, 5000, K, {}}, {Step::Read, 5010, K, {true, false}}}},
      {"release made during a long wait is seen at the next read",
       {{Step::Start, 5000, 0, {}}, {Step::Read, 5000, K, {false}}, {Step::Release, 5200, K, {}},
        {Step::Read, 9000, K, {true, false}}}},
      {"release made before the script started never acts",
       {{Step::Release, 4000, K, {}}, {Step::Start, 5000, 0, {}}, {Step::Read, 5010, K, {false, false}}}},
      {"release made in the start's own millisecond counts",
       {{Step::Release, 5000, K, {}}, {Step::Start, 5000, 0, {}}, {Step::Read, 5000, K, {true}}}},
      {"press after the release hides it",
       {{Step::Start, 5000, 0, {}}, {Step::Release, 5000, K, {}}, {Step::Press, 5010, K, {}}, {Step::Read, 5020, K, {false}}}},
      {"held key never counts",
       {{Step::Start, 5000, 0, {}}, {Step::Press, 5000, K, {}}, {Step::Read, 5030, K, {false}}, {Step::Press, 5060, K, {}},
        {Step::Read, 5070, K, {false}}}},
      {"release just before the tick counter wraps, read just before",
       {{Step::Start, 0xFFFFFFE0ull, 0, {}}, {Step::Release, 0xFFFFFFF0ull, K, {}}, {Step::Read, 0xFFFFFFF5ull, K, {true}}}},
      {"release just before the wrap, read after it",
       {{Step::Start, 0xFFFFFFE0ull, 0, {}}, {Step::Release, 0xFFFFFFF0ull, K, {}}, {Step::Read, 0x100000020ull, K, {true}}}},
      {"release after the wrap, the script started before it",
       {{Step::Start, 0xFFFFFFE0ull, 0, {}}, {Step::Release, 0x100000010ull, K, {}}, {Step::Read, 0x100000020ull, K, {true}}}},
      {"release before a start across the wrap never acts",
       {{Step::Release, 0xFFFFFFF0ull, K, {}}, {Step::Start, 0x100000010ull, 0, {}}, {Step::Read, 0x100000020ull, K, {false}}}},
      {"another key's release is not this key's",
       {{Step::Start, 5000, 0, {}}, {Step::Release, 5000, 0x55, {}}, {Step::Read, 5010, K, {false}}}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    for (const Step& s : c.steps) {
      driver().world().tickMs = s.tick;
      switch (s.kind) {
        case Step::Start: StartReadingKeys(); break;
        case Step::Press: Event(s.key, false, false); break;
        case Step::Release: Event(s.key, true, true); break;
        case Step::Read:
          for (bool expected : s.expected) EXPECT_EQ(KeyJustReleased(s.key), expected);
          break;
      }
    }
  }
}

// A read the pass makes without acting (the action not available then) drops the release for good.
TEST_F(KeyTableTest, PassingOverAKeyDropsItsRelease) {
  driver().world().tickMs = 5000;
  StartReadingKeys();
  Event(K, true, true);
  driver().world().tickMs = 5010;
  PassOverKey(K);
  driver().world().tickMs = 9000;
  EXPECT_FALSE(KeyJustReleased(K));
  Event(K, true, true);
  EXPECT_TRUE(KeyJustReleased(K));
}

TEST_F(KeyTableTest, EachEventIsOneWordWrittenWhole) {
  driver().world().tickMs = 0x1234567890ull;  // GetTickCount keeps the low 32 bits
  sim::KeyEvent e;
  e.key = 0x50;
  e.isUp = true;
  e.wasDown = true;
  e.withAlt = true;
  driver().SendKeyNow(e);
  EXPECT_EQ(KeyStateTable[0x50].load(), 0x34567890ull | KeyIsUp | KeyWasDown | KeyWithAlt);
  Event(0x50, false, false);
  EXPECT_EQ(KeyStateTable[0x50].load(), 0x34567890ull);  // a press: the release and its flags gone at once
  for (uint32_t key : {255u, 256u, 0x10000u}) Event(key, true, true);
  for (int key = 0; key < KeyCount; ++key)
    if (key != 0x50) {
      EXPECT_EQ(KeyStateTable[key].load(), 0u) << key;
    }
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
