// The plug-in's invoker and typed natives against the simulator's own native table: the slot
// rules both sides rely on, and every catalogue row called once under its own name and arity.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "host/invoker.h"
#include "host/natives.h"
#include "natives.h"
#include "sim_fixture.h"

namespace {

uint64_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

class InvokerTest : public SimTest {
 protected:
  // Runs fn as the script and returns the native calls it made.
  std::vector<sim::CallRecord> Calls(std::function<void()> fn) {
    driver().SetCallLog(true);
    driver().world().callLog.clear();
    EXPECT_TRUE(driver().RunScript(std::move(fn), 100));
    return driver().CallLog();
  }
};

TEST_F(InvokerTest, ArgumentsTravelZeroExtendedInTheLowHalfOfTheirSlot) {
  float height = 0;
  auto calls = Calls([&] {
    WalkToCoord(7, 0.5f, -2.0f, 1.0f, 1.0f, 0.25f);
    GroundHeightAt(1.0f, 2.0f, &height);
  });
  ASSERT_EQ(calls.size(), 2u);
  const std::vector<uint64_t>& walk = calls[0].args;
  EXPECT_EQ(walk[0], 0x0000000000000007ull);  // handle 7
  EXPECT_EQ(walk[1], 0x000000003F000000ull);  // 0.5
  EXPECT_EQ(walk[2], 0x00000000C0000000ull);  // -2.0: no sign extension of float bits either
  EXPECT_EQ(walk[5], 0x00000000FFFFFFFFull);  // -1
  EXPECT_EQ(walk[6], Bits(0.25f));
  EXPECT_EQ(calls[1].args[3], reinterpret_cast<uintptr_t>(&height));  // pointers whole
}

TEST_F(InvokerTest, BoolResultIsAnyNonzeroLowHalfWhateverTheHighHalf) {
  struct Case {
    uint64_t slot;
    bool expected;
  } cases[] = {
      {0x0000000000000001ull, true},  {0x0000000000000100ull, true},
      {0x0000000080000000ull, true},  {0xFFFFFFFF00000000ull, false},
      {0x0000000100000000ull, false}, {0xDEADBEEF00000002ull, true},
  };
  for (const Case& c : cases) {
    bool got = !c.expected;
    driver().world().ReplaceNextResult({c.slot});
    driver().RunScript([&] { got = EntityExists(driver().Player()); }, 10);
    EXPECT_EQ(got, c.expected) << std::hex << c.slot;
  }
}

TEST_F(InvokerTest, ResultsAreReadFromLowHalvesWithJunkAbove) {
  driver().SetJunkHighBits(true);
  driver().SetPlayerPosition(12.5f, -3.25f, 7.0f);
  driver().SetPlayerHeading(271.5f);
  driver().SetClockDay(-3);
  Vec3 p{};
  float heading = 0;
  int32_t day = 0;
  Ped player = 0;
  bool missing = true;
  driver().RunScript([&] {
    player = PlayerCharacter();
    p = EntityPosition(player, 0, 0);
    heading = EntityHeading(player);
    day = ClockDay();
    missing = EntityExists(0x7777);
  }, 10);
  EXPECT_EQ(player, driver().Player());
  EXPECT_EQ(p.x, 12.5f);
  EXPECT_EQ(p.y, -3.25f);
  EXPECT_EQ(p.z, 7.0f);
  EXPECT_EQ(heading, 271.5f);
  EXPECT_EQ(day, -3);
  EXPECT_FALSE(missing);
}

TEST_F(InvokerTest, Vec3ComesFromThreeSeparateSlots) {
  driver().world().ReplaceNextResult({0xAAAAAAAA00000000ull | Bits(1.5f),
                                      0xBBBBBBBB00000000ull | Bits(-2.25f),
                                      0xCCCCCCCC00000000ull | Bits(3.0f)});
  Vec3 p{};
  driver().RunScript([&] { p = EntityPosition(driver().Player(), 0, 0); }, 10);
  EXPECT_EQ(p.x, 1.5f);
  EXPECT_EQ(p.y, -2.25f);
  EXPECT_EQ(p.z, 3.0f);
}

TEST_F(InvokerTest, GameStringKeepsAllSixtyFourBits) {
  const char* text = "hello";
  GameString g = 0;
  driver().RunScript([&] {
    g = MakeVarString(text);
    DrawScreenText(g, 0.1f, 0.2f);
  }, 10);
  EXPECT_NE(g >> 32, 0u);  // the simulator's game strings carry data in the high half
  ASSERT_EQ(driver().Texts().size(), 1u);
  EXPECT_EQ(driver().Texts()[0].text, "hello");
}

// Every typed native once; the simulator checks hash, arity and the constant arguments against
// its own table, so a slip on either side shows as a violation or a missing name.
// The game writes the aim target as a whole 64-bit slot (junk above the handle here): the typed
// native reads the handle from its low half and nothing beside the caller's handle is touched.
TEST_F(InvokerTest, AimTargetIsWrittenAsAWholeSlotAndReadFromItsLowHalf) {
  struct {
    Entity target;
    uint32_t beside;
  } locals = {0, 0x5A5A5A5Au};
  driver().AimAt(0x1234);
  bool aimed = false;
  Calls([&] { aimed = PlayerAimTarget(PlayerIndex(), &locals.target); });
  EXPECT_TRUE(aimed);
  EXPECT_EQ(locals.target, 0x1234u);
  EXPECT_EQ(locals.beside, 0x5A5A5A5Au);
}

TEST_F(InvokerTest, EveryTypedNativeMatchesTheSimulatorsTable) {
  auto calls = Calls([] {
    Hash cow = HashOfName("A_C_COW");
    RequestModel(cow, 1);
    while (!ModelIsLoaded(cow)) scriptWait(0);
    Ped a = CreateCharacter(cow, 1.0f, 2.0f, 3.0f);
    Ped b = CreateCharacter(cow, 4.0f, 5.0f, 6.0f);
    ReleaseModel(cow);
    EntityExists(a);
    GameTimer();
    RandomIntInRange(0, 3);
    EntityIsDead(a);
    EntityPosition(a, 1, 1);
    EntityHeading(a);
    Ped player = PlayerCharacter();
    int32_t index = PlayerIndex();
    PutOnMount(a, b);
    Blip blip = AddBlipForEntity(HashOfName("BLIP_STYLE_OBJECTIVE"), a);
    SetBlipLabel(blip, "cow");
    Blip camp = AddBlipAtCoords(HashOfName("BLIP_STYLE_CAMP"), 1.0f, 2.0f, 3.0f);
    SetBlipSprite(camp, HashOfName("blip_ambient_herd"));
    SetBlipLabel(camp, "Buy Cows");
    Native4426();
    BlipExists(blip);
    RemoveBlip(&blip);
    CashBalance();
    TakeCash(100);
    GiveCash(200, HashOfName("ADD_REASON_DEFAULT"));
    SetTextScale(0.4f);
    SetTextColour(255, 255, 255);
    DrawScreenText(MakeVarString("text"), 0.5f, 0.5f);
    Prompt p = PromptBegin();
    PromptSetControl(p, HashOfName("INPUT_CONTEXT_A"));
    PromptSetText(p, MakeVarString("Label"));
    PromptSetMode(p);
    PromptEnd(p);
    PromptSetEnabled(p, false);
    PromptSetVisible(p, false);
    PromptCompleted(p);
    PromptRestartModes(p);
    PromptIsValid(p);
    PromptDelete(p);
    WalkToCoord(a, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f);
    ClearTasks(a);
    SetCombatAttribute(a, 46, true);
    Native70A2(a);
    SetPedFlag(a, false);
    PedIsMounted(a);
    Native9B53(a, b);
    SetRelationshipGroup(a, HashOfName("PLAYER"));
    NativeF25D(a);
    float z = 0;
    GroundHeightAt(1.0f, 2.0f, &z);
    RequestCollisionAtCoord(1.0f, 2.0f, 3.0f);
    AttackTarget(a, player);
    ClockDay();
    PlayerIsAiming(index);
    Entity target = 0;
    PlayerAimTarget(index, &target);
    Native9587(a);
    SetOutfitPreset(a, 1);
    RandomOutfit(a);
    NativeCC8C(a);
    ApplyShopItem(b, HashOfName("HORSE_EQUIPMENT_WESTERN_02_IMPROVED_NEW_SADDLE_000"));
    unsigned char duration[104] = {}, content[64] = {};
    ShowNotification(duration, content);
    GiveWeapon(a, HashOfName("WEAPON_LASSO"), 1, 0, 1, HashOfName("ADD_REASON_DEFAULT"));
    ControlPressed(HashOfName("INPUT_FRONTEND_RB"));
    ControlJustReleased(HashOfName("INPUT_FRONTEND_LEFT"));
    UsingKeyboardAndMouse();
    CalendarSeconds();
    LoadingScreenActive();
    PlayerControlOn(PlayerIndex());
    IsPauseMenuActive();
    UpdateOnscreenKeyboard();
    IsScreenFadedIn();
    IsHudHidden();
    IsRadarHidden();
    MissionFlag();
    RandomEventFlag();
    IsPlayerPlaying(PlayerIndex());
    LawIncidentActive(PlayerIndex());
    PedsInCombatWith(a);
    SaveIsPending();
    DeleteEntity(&a);
    ReleaseEntity(&a);
  });
  std::set<std::string> called;
  for (const sim::CallRecord& c : calls) called.insert(c.name);
  std::size_t count = 0;
  const sim::NativeInfo* table = sim::NativeTable(&count);
  ASSERT_EQ(count, 81u);
  // SetBlipName is the game's, in the table for how it reads its text; the mode names blips with
  // SetBlipLabel and never calls it.
  for (std::size_t i = 0; i < count; ++i)
    EXPECT_EQ(called.count(table[i].name), std::string(table[i].name) == "SetBlipName" ? 0u : 1u) << table[i].name;
}

}  // namespace
