// Hiring cowboys at a buy camp: the fee, the refusals, the rider on his saddled horse and what
// each of the game's draws chooses.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cowboys_fixture.h"

namespace {

using namespace cowboys_test;

const char* const Names[15] = {"Jake", "Buck", "Tex",   "Cole",  "Wade",  "Clay",  "Luke", "Hank",
                               "Rusty", "Dutch", "Jim", "Jesse", "Colt", "Clint", "Shane"};
const char* const HorseModels[4] = {"A_C_HORSE_KENTUCKYSADDLE_BLACK", "A_C_HORSE_KENTUCKYSADDLE_CHESTNUTPINTO",
                                    "A_C_HORSE_KENTUCKYSADDLE_GREY", "A_C_HORSE_KENTUCKYSADDLE_SILVERBAY"};

// The game's saddle items in draw order, built from their families rather than copied, so a
// slip in one name of the plug-in's list shows. The special saddle of the second western family
// is spelled by the game with a doubled underscore.
std::vector<std::string> SaddleItems() {
  std::vector<std::string> all;
  auto item = [&](const std::string& family, const char* kind, int n) {
    char variant[8];
    std::snprintf(variant, sizeof variant, "%03d", n);
    all.push_back("HORSE_EQUIPMENT_" + family + kind + "_SADDLE_" + variant);
  };
  auto family = [&](const std::string& f, bool stock) {
    for (int i = 0; i < 6; ++i) item(f, "_IMPROVED_NEW", i);
    item(f, "_SPECIAL_NEW", 0);
    if (stock)
      for (int i = 0; i < 6; ++i) item(f, "_STOCK_NEW", i);
  };
  item("BIGVALLEY_DOUBLEFORK", "", 0);
  family("CHARRO_01", true);
  item("HIGHPLAINS_CUTTING", "", 0);
  family("MCCLELLAN_01", true);
  family("MOTHERHUBBARD_01", true);
  for (const char* f : {"WESTERN_01", "WESTERN_02", "WESTERN_03", "WESTERN_04"}) family(f, false);
  all[54] = "HORSE_EQUIPMENT__WESTERN_02_SPECIAL_NEW_SADDLE_000";
  return all;
}

std::vector<const sim::CallRecord*> Calls(const sim::Driver& d, const std::string& name) {
  std::vector<const sim::CallRecord*> out;
  for (const sim::CallRecord& c : d.CallLog())
    if (c.name == name) out.push_back(&c);
  return out;
}

size_t IndexOfCall(const sim::Driver& d, const std::string& name, uint32_t firstArg) {
  const auto& log = d.CallLog();
  for (size_t i = 0; i < log.size(); ++i)
    if (log[i].name == name && !log[i].args.empty() && static_cast<uint32_t>(log[i].args[0]) == firstArg) return i;
  return log.size();
}

using HireTest = CowboyTest;

TEST_F(HireTest, HireAtTheCampSeatsAnEquippedRiderOnASaddledHorseForTheFee) {
  StartAtCamp();
  d().SetCash(2500);
  d().SetCallLog(true);
  ASSERT_TRUE(Hire({4, 7, 2, 54}));

  EXPECT_EQ(d().StatusLine(), "Hired cowboy Hank (Skill: 4/5)");
  EXPECT_EQ(d().Cash(), 0);
  ASSERT_EQ(d().Ledger().size(), 2u);  // the balance set above, then the fee
  EXPECT_EQ(d().Ledger()[1].kind, "take");
  EXPECT_EQ(d().Ledger()[1].delta, -2500);
  EXPECT_EQ(ReputationShown(), 1);
  EXPECT_EQ(RosterShown(), "Cowboys hired: 1/3");
  EXPECT_TRUE(d().TextShown("Hank (Skill:4 IDLE)"));

  ASSERT_EQ(Riders().size(), 1u);
  ASSERT_EQ(Horses().size(), 1u);
  const sim::Character& rider = *Riders()[0];
  const sim::Character& horse = *Horses()[0];
  EXPECT_EQ(horse.modelName, "A_C_HORSE_KENTUCKYSADDLE_GREY");
  EXPECT_EQ(horse.equipment, std::vector<uint32_t>{H("HORSE_EQUIPMENT__WESTERN_02_SPECIAL_NEW_SADDLE_000")});
  EXPECT_EQ(rider.mount, horse.handle);
  EXPECT_EQ(rider.randomOutfitCalls, 1);
  ASSERT_EQ(rider.weapons.size(), 2u);
  EXPECT_EQ(rider.weapons[0].hash, H("WEAPON_LASSO"));
  EXPECT_EQ(rider.weapons[0].ammo, 1);
  EXPECT_EQ(rider.weapons[1].hash, H("WEAPON_REVOLVER_CATTLEMAN"));
  EXPECT_EQ(rider.weapons[1].ammo, 30);
  EXPECT_EQ(rider.pedFlag, 0);
  EXPECT_EQ(rider.native70A2Calls, 1);
  EXPECT_EQ(rider.combatAttributes, (std::map<int32_t, bool>{{46, true}}));

  auto blips = CowboyBlips();
  ASSERT_EQ(blips.size(), 1u);
  EXPECT_EQ(blips[0]->entity, rider.handle);
  EXPECT_EQ(blips[0]->sprite, H("blip_ambient_companion"));

  // The saddle goes on before the rider exists and is followed by the outfit refresh; the
  // rider is dressed before he is seated; both models are given back.
  size_t saddle = IndexOfCall(d(), "ApplyShopItem", horse.handle);
  ASSERT_LT(saddle + 1, d().CallLog().size());
  EXPECT_EQ(d().CallLog()[saddle + 1].name, "NativeCC8C");
  EXPECT_EQ(static_cast<uint32_t>(d().CallLog()[saddle + 1].args[0]), horse.handle);
  size_t riderCreated = 0;
  for (size_t i = 0; i < d().CallLog().size(); ++i)
    if (d().CallLog()[i].name == "CreateCharacter" && static_cast<uint32_t>(d().CallLog()[i].args[0]) == H("A_M_M_RANCHER_01"))
      riderCreated = i;
  EXPECT_LT(saddle, riderCreated);
  EXPECT_LT(IndexOfCall(d(), "RandomOutfit", rider.handle), IndexOfCall(d(), "PutOnMount", rider.handle));
  // Each weapon is hashed before its add reason.
  EXPECT_EQ(HashedNames(d(), {"WEAPON_LASSO", "WEAPON_REVOLVER_CATTLEMAN", "ADD_REASON_DEFAULT"}),
            (std::vector<std::string>{"WEAPON_LASSO", "ADD_REASON_DEFAULT", "WEAPON_REVOLVER_CATTLEMAN",
                                      "ADD_REASON_DEFAULT"}));
  for (const char* model : {"A_C_HORSE_KENTUCKYSADDLE_GREY", "A_M_M_RANCHER_01"}) {
    const sim::ModelState& m = d().world().models[H(model)];
    EXPECT_GE(m.releases, 1) << model;
    EXPECT_FALSE(m.loaded) << model;
  }
}

// A hire that cannot go ahead takes nothing, spawns nothing, leaves the reputation and says why.
TEST_F(HireTest, RefusedOrFailedHireTakesNothingAndSaysSo) {
  struct Case {
    const char* what;
    int32_t cash;
    const char* failModel;  // nullptr: no fault; "": every creation fails
    const char* message;
  };
  const Case cases[] = {
      {"a cent short", 2499, nullptr, "Not enough money to hire a cowboy!"},
      {"no rider", 2500, "A_M_M_RANCHER_01", "No cowboy turned up for hire. No money was taken."},
      {"neither horse nor rider", 2500, "", "No cowboy turned up for hire. No money was taken."},
  };
  StartAtCamp();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    d().SetCash(c.cash);
    size_t ledger = d().Ledger().size();
    size_t created = d().world().createdLog.size();
    if (c.failModel != nullptr && *c.failModel != '\0') d().FailNextCreationsOf(c.failModel, 1);
    if (c.failModel != nullptr && *c.failModel == '\0') d().FailNextCreations(2);
    ASSERT_TRUE(Hire({3}));

    EXPECT_EQ(d().StatusLine(), c.message);
    EXPECT_EQ(d().Cash(), c.cash);
    EXPECT_EQ(d().Ledger().size(), ledger);  // nothing taken and nothing given back
    EXPECT_TRUE(Riders().empty());
    EXPECT_TRUE(Horses().empty());
    EXPECT_TRUE(CowboyBlips().empty());
    EXPECT_EQ(ReputationShown(), 0);
    EXPECT_EQ(RosterShown(), "Cowboys hired: 0/3");
    // A horse that came without its rider is deleted, not left to the game.
    int horses = 0;
    for (size_t i = created; i < d().world().createdLog.size(); ++i) {
      uint32_t handle = d().world().createdLog[i];
      const sim::Character* horse = d().world().Find(handle);
      if (horse == nullptr || horse->modelName.rfind("A_C_HORSE_", 0) != 0) continue;
      ++horses;
      EXPECT_FALSE(horse->exists) << horse->modelName;
      EXPECT_EQ(d().world().DeletedByScript().count(handle), 1u) << horse->modelName << " deleted by the mode";
    }
    EXPECT_EQ(horses, c.failModel != nullptr && *c.failModel != '\0' ? 1 : 0);
    d().world().forcedRandom.clear();  // draws a failed hire never asked for
    d().RunFor(3000);                  // let the message go
  }

  d().SetCash(2500);
  ASSERT_TRUE(Hire({2, 11}));
  EXPECT_EQ(d().StatusLine(), "Hired cowboy Jesse (Skill: 2/5)");
  EXPECT_EQ(d().Cash(), 0);
}

TEST_F(HireTest, ThirdHireFillsTheRosterAndThePromptIsWithdrawn) {
  StartAtCamp();
  d().SetCash(10000);
  for (int skill : {1, 5, 3}) ASSERT_TRUE(Hire({skill}));
  EXPECT_EQ(RosterShown(), "Cowboys hired: 3/3");
  EXPECT_EQ(Riders().size(), 3u);
  EXPECT_EQ(d().Cash(), 2500);
  EXPECT_EQ(ReputationShown(), 3);

  const sim::PromptState* prompt = d().FindPrompt("Hire Cowboy");
  ASSERT_NE(prompt, nullptr);
  EXPECT_FALSE(prompt->enabled || prompt->visible);
  EXPECT_FALSE(d().CompletePrompt("Hire Cowboy"));
  d().RunFor(1000);
  EXPECT_EQ(d().Cash(), 2500);
  EXPECT_EQ(Riders().size(), 3u);
  EXPECT_EQ(ReputationShown(), 3);

  // Away from the camp the prompt is not offered even with room in the roster.
  d().SetPlayerPosition(CampX + 6.0f, CampY);
  d().TapKey(sim::KeyC);  // switching the cowboys off empties the roster
  d().RunFrames(3);
  ASSERT_EQ(RosterShown(), "Cowboys hired: 0/3");
  EXPECT_FALSE(d().CompletePrompt("Hire Cowboy"));
}

// Every draw picks what it names: the horse model, the saddle item (index 54 spelled as the game
// spells it), the skill and with it the arms, the name. The draws come in the order horse,
// saddle, skill, name, with the saddle range staying 0 .. 68 however often the list is used.
// The spawn point lies 10 to 15 m from the player at his height and the rider starts 1 m along +x.
TEST_F(HireTest, EveryDrawPicksItsHorseSaddleSkillAndName) {
  const std::vector<std::string> saddles = SaddleItems();
  ASSERT_EQ(saddles.size(), 69u);
  StartAtCamp();
  d().SetCallLog(true);
  for (int i = 0; i < 69; ++i) {
    SCOPED_TRACE("draw " + std::to_string(i));
    if (Riders().size() == 3) {
      for (int tap = 0; tap < 2; ++tap) {  // off deletes every cowboy, then on again
        d().TapKey(sim::KeyC);
        d().RunFrames(3);
      }
      ASSERT_TRUE(Riders().empty());
    }
    const int skill = 1 + i % 5, name = i % 15, horse = i % 4;
    d().SetCash(2500);
    d().world().callLog.clear();
    ASSERT_TRUE(Hire({skill, name, horse, i}));
    ASSERT_EQ(d().StatusLine(),
              std::string("Hired cowboy ") + Names[name] + " (Skill: " + std::to_string(skill) + "/5)");

    auto draws = Calls(d(), "RandomIntInRange");
    ASSERT_EQ(draws.size(), 4u);
    const int32_t ranges[4][2] = {{0, 3}, {0, 68}, {1, 5}, {0, 14}};
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(static_cast<int32_t>(draws[k]->args[0]), ranges[k][0]) << "draw " << k;
      EXPECT_EQ(static_cast<int32_t>(draws[k]->args[1]), ranges[k][1]) << "draw " << k;
    }

    const sim::Character& h = *Horses().back();
    const sim::Character& r = *Riders().back();
    EXPECT_EQ(h.modelName, HorseModels[horse]);
    EXPECT_EQ(h.equipment, std::vector<uint32_t>{H(saddles[i].c_str())}) << saddles[i];
    EXPECT_EQ(r.mount, h.handle);
    std::vector<uint32_t> arms;
    for (const sim::Weapon& w : r.weapons) arms.push_back(w.hash);
    std::vector<uint32_t> expected = {H("WEAPON_LASSO")};
    if (skill >= 3) expected.push_back(H("WEAPON_REVOLVER_CATTLEMAN"));
    EXPECT_EQ(arms, expected);

    auto created = Calls(d(), "CreateCharacter");
    ASSERT_EQ(created.size(), 2u);
    const sim::Pos p = d().PlayerPosition();
    float hx = SlotFloat(created[0]->args[1]), hy = SlotFloat(created[0]->args[2]), hz = SlotFloat(created[0]->args[3]);
    float distance = std::hypot(hx - p.x, hy - p.y);
    EXPECT_GE(distance, 9.999f);
    EXPECT_LE(distance, 15.001f);
    EXPECT_EQ(hz, p.z);
    EXPECT_EQ(SlotFloat(created[1]->args[1]), hx + 1.0f);
    EXPECT_EQ(SlotFloat(created[1]->args[2]), hy);
    EXPECT_EQ(SlotFloat(created[1]->args[3]), hz);
  }
}

}  // namespace
