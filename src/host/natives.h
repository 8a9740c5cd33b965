// The catalogue of every game native the mode calls, and one typed wrapper per native.
// Nothing outside src/host knows a hash or packs a slot. Where the catalogue fixes an argument
// (a flag, a mode, a seat), the wrapper passes that constant itself.
#pragma once

#include "host/invoker.h"

// Hash                                      name                  arguments -> result: what the mode relies on
namespace NativeHash {
constexpr UINT64 HashOfName           = 0xFD340785ADF8CFB7;  // (name text) -> Hash: the game's hash of a name
constexpr UINT64 EntityExists         = 0xD42BD6EB2E0F1677;  // (entity) -> bool: handle still denotes an object
constexpr UINT64 GameTimer            = 0x4F67E8ECA7D3F667;  // () -> int32: game time, ms; every timer uses it
constexpr UINT64 RandomIntInRange     = 0xD53343AA4FB7DD28;  // (min, max) -> int32: max may or may not come out
constexpr UINT64 ModelIsLoaded        = 0x1283B8B89DD5D1B6;  // (model) -> bool: ready for creating characters
constexpr UINT64 RequestModel         = 0xFA28FE3A6246FC30;  // (model, flag 0 or 1): starts loading
constexpr UINT64 ReleaseModel         = 0x4AD96EF928BD4F9A;  // (model): no longer needed
constexpr UINT64 EntityIsDead         = 0x7D5B1F88E7504BBA;  // (entity) -> bool
constexpr UINT64 EntityPosition       = 0xA86D5F069399F44D;  // (entity, flagA, flagB) -> Vec3, metres
constexpr UINT64 EntityHeading        = 0xC230DD956E2F5507;  // (entity) -> float, written out as it comes
constexpr UINT64 PlayerCharacter      = 0x096275889B8E0EE0;  // () -> Ped: the player's character
constexpr UINT64 PlayerIndex          = 0x217E9DC48139933D;  // () -> int32: for the two aiming natives
constexpr UINT64 CreateCharacter      = 0xD49F9B0955C367DE;  // (model, x, y, z, heading 0.0, 0, 0, 0, 0) -> Ped, the mode's; 0 when the pool is full
constexpr UINT64 PutOnMount           = 0x028F76B6E78246EB;  // (rider, mount, seat -1, 1): rider sits on mount
constexpr UINT64 SetBlipSprite        = 0x74F74D3207ED525C;  // (blip, sprite, 1): the map symbol
constexpr UINT64 AddBlipForEntity     = 0x23F74C2FDA6E7C61;  // (style, entity) -> Blip following the entity
constexpr UINT64 AddBlipAtCoords      = 0x554D9D53F696D002;  // (style, x, y, z) -> Blip at a fixed point
constexpr UINT64 SetBlipLabel         = 0x9CB1A1623062F402;  // (blip, text): the blip's map name, the text as written
constexpr UINT64 Native4426           = 0x4426D65E029A4DC0;  // (1): map setting after every coordinate blip
constexpr UINT64 BlipExists           = 0xCD82FA174080B3B1;  // (blip) -> bool
constexpr UINT64 RemoveBlip           = 0xF2C3C9DA47AAA54A;  // (&blip): taken off the map, handle zeroed
constexpr UINT64 DeleteEntity         = 0x4CD38C78BD19A497;  // (&entity): removed if the mode owns it, handle zeroed
constexpr UINT64 ReleaseEntity        = 0x4971D2F8162B9674;  // (&entity): handed back to the game, handle zeroed
constexpr UINT64 CashBalance          = 0x0C02DABFA3B98176;  // () -> int32: player's money, cents
constexpr UINT64 TakeCash             = 0x466BC8769CF26A7A;  // (cents): money falls
constexpr UINT64 GiveCash             = 0xBC3422DC91667621;  // (cents, reason hash of "ADD_REASON_DEFAULT"): money rises, as
                                                             //   the game's scripts pay; another reason may move nothing
constexpr UINT64 MakeVarString        = 0xFA925AC00EB830B9;  // (10, "LITERAL_STRING", text) -> game string
constexpr UINT64 SetTextScale         = 0xA1253A3C870B6843;  // (scale, scale): size of the next text
constexpr UINT64 SetTextColour        = 0x16FA5CE47F184F1E;  // (r, g, b, 255): colour of the next text
constexpr UINT64 DrawScreenText       = 0x16794E044C9EFB58;  // (game string, x, y): shown this frame only
constexpr UINT64 PromptBegin          = 0x04F97DE45A519419;  // () -> Prompt: starts a prompt definition
constexpr UINT64 PromptSetControl     = 0xB5352B7494A08258;  // (prompt, control action hash)
constexpr UINT64 PromptSetText        = 0x5DD02A8318420DD7;  // (prompt, game string): the label
constexpr UINT64 PromptSetMode        = 0x94073D5CA3F16B7B;  // (prompt, 500): how it is completed
constexpr UINT64 PromptEnd            = 0xF7AA2696A22AD8B9;  // (prompt): finishes the definition
constexpr UINT64 PromptSetEnabled     = 0x8A0FB4D03A630D21;  // (prompt, 0 or 1)
constexpr UINT64 PromptSetVisible     = 0x71215ACCFDE075EE;  // (prompt, 0 or 1)
constexpr UINT64 PromptCompleted      = 0xE0F65F0640EF0617;  // (prompt) -> bool: a hold completed; may stay true
                                                             //   until PromptRestartModes
constexpr UINT64 PromptRestartModes   = 0xDC6C55DFA2C24EE5;  // (prompt): asks for a completed hold to be reset; the
                                                             //   game may keep it completed until the prompt is deleted
constexpr UINT64 PromptIsValid        = 0x347469FBDD1589A9;  // (prompt) -> bool: the prompt still exists; asked before any
                                                             //   call on a prompt kept from an earlier start of the script
constexpr UINT64 PromptDelete         = 0x00EDE88D4D13CF59;  // (prompt): the game forgets the prompt; its number is dead
constexpr UINT64 WalkToCoord          = 0x15D3A79D4E44B913;  // (ped, x, y, z, speed, -1, radius, 0, 0)
constexpr UINT64 ClearTasks           = 0xE1EF3C1216AFF2CD;  // (ped, 1, 1): drops its tasks
constexpr UINT64 SetCombatAttribute   = 0x9F7794730795E019;  // (ped, attribute 5/17/46, on)
constexpr UINT64 Native70A2           = 0x70A2D1137C8ED7C9;  // (ped, 0, 0): applied once to each new cowboy
constexpr UINT64 SetPedFlag           = 0x9F8AA94D6D97DBF4;  // (ped, on): applied right after spawning
constexpr UINT64 PedIsMounted         = 0x460BC76A0E10655E;  // (ped) -> bool: riding
constexpr UINT64 Native9B53           = 0x9B53BB6E8943AF53;  // (ped, target, 1500, 0, 0): cowboy at a stray
constexpr UINT64 SetRelationshipGroup = 0xC80A74AC829DDD92;  // (ped, group hash)
constexpr UINT64 NativeF25D           = 0xF25DF915FA38C5F3;  // (ped, 1, 1): each rustler before arming
constexpr UINT64 GroundHeightAt       = 0x24FA4267BB8D2431;  // (x, y, 1000.0, &z, 1) -> bool: ground under (x, y); 0.0 written on failure,
                                                             //   as where the ground is not loaded (far from the player)
constexpr UINT64 RequestCollisionAtCoord = 0x0A3720F162A033C9;  // (x, y, z): the game loads the ground about the point
constexpr UINT64 AttackTarget         = 0xF166E48407BAC484;  // (ped, target, 0, -1): goes for the target
constexpr UINT64 ClockDay             = 0xDF2FD796C54480A5;  // () -> int32: a different value is a new day
constexpr UINT64 PlayerIsAiming       = 0x936F967D4BE1CE9D;  // (player index) -> bool
constexpr UINT64 PlayerAimTarget      = 0xA6817C110B830EAD;  // (player index, &slot) -> bool: target written as 64 bits
constexpr UINT64 Native9587           = 0x9587913B9E772D29;  // (ped, 1): every character right after creation
constexpr UINT64 SetOutfitPreset      = 0x77FF8D35EEC6BBC4;  // (ped, preset 0 or 1, 0)
constexpr UINT64 RandomOutfit         = 0x283978A15512B2FE;  // (ped, 1): random outfit variation
constexpr UINT64 NativeCC8C           = 0xCC8CA3E88256E58F;  // (ped, 1, 1, 1, 1, 1): after outfit/equipment changes
constexpr UINT64 ApplyShopItem        = 0xD3A7B003ED343FD9;  // (ped, item, 1, 0, 0): puts on equipment
constexpr UINT64 ShowNotification     = 0x26E87218390E6729;  // (&duration, &content, 1, 1) -> int32, ignored; title and
                                                             //   body are game strings: a plain one reads as a label key
constexpr UINT64 GiveWeapon           = 0x5E3BDDBCB83F3D84;  // (ped, weapon, ammo, C, D, 0, 0, 0.5, 1.0, reason, 0, 0.0, 0)
constexpr UINT64 ControlPressed       = 0xF3A21BCD95725A4A;  // (pad 0, control action hash) -> bool: held this frame
constexpr UINT64 ControlJustReleased  = 0x50F940259D3841E6;  // (pad 0, control action hash) -> bool: let go this frame only
constexpr UINT64 UsingKeyboardAndMouse = 0xA571D46727E2B718; // (pad 0, unused) -> bool: false while the pad is in use
constexpr UINT64 CalendarSeconds      = 0x78FD8BE812E436B2;  // () -> int32: seconds since 1 Jan 1898 of the game's
                                                             //   calendar; saved with the game, forward within a playthrough
constexpr UINT64 LoadingScreenActive  = 0x71D4BF5890659B0C;  // () -> bool: a loading screen is up
constexpr UINT64 PlayerControlOn      = 0x7964097FCE4C244B;  // (player index) -> bool: the player controls his character
constexpr UINT64 IsPauseMenuActive    = 0x535384D6067BA42E;  // () -> bool: the pause menu or another frontend menu is up
constexpr UINT64 UpdateOnscreenKeyboard = 0x37DF360F235A3893; // () -> int32: 0 while the player types into the game's
                                                             //   on-screen keyboard, 1 finished, 2 cancelled, 3 none up;
                                                             //   also updates the keyboard's result for the script that
                                                             //   opened it, so asked only when it matters
// What the story is doing. There is no native for free roam and none for cutscenes: the mode reads
// them from these, each asked at most once a frame (story/story.h).
constexpr UINT64 IsScreenFadedIn      = 0x37F9A426FBCF4AF2;  // () -> bool: false while the screen fades or stays dark
constexpr UINT64 IsHudHidden          = 0x71B72B478F8189DC;  // () -> bool: the game's HUD hidden, as in its cutscenes
constexpr UINT64 IsRadarHidden        = 0x1B82FD5FFA4D666E;  // () -> bool: the game's toasts stay off while true
constexpr UINT64 MissionFlag          = 0xB15CD1CF58771DE1;  // () -> bool: a story or stranger mission runs (set after
                                                             //   its intro cutscene)
constexpr UINT64 RandomEventFlag      = 0x924D54E5698AE3E0;  // () -> bool: a random encounter runs
constexpr UINT64 IsPlayerPlaying      = 0xBFFB35986CAAE58C;  // (player index) -> bool: false while dead or arrested
constexpr UINT64 LawIncidentActive    = 0xAD401C63158ACBAA;  // (player index) -> bool: the law is after the player
constexpr UINT64 PedsInCombatWith     = 0x5407B7288D0478B7;  // (ped, 1 << 9) -> int32: characters fighting the ped
constexpr UINT64 SaveIsPending        = 0x3CF46F55C6585590;  // () -> bool: an autosave waits to be written
}  // namespace NativeHash

using NativeInvoker::Invoke;

inline Hash HashOfName(const char* name) { return Invoke<Hash>(NativeHash::HashOfName, name); }
inline bool EntityExists(Entity e) { return Invoke<bool>(NativeHash::EntityExists, e); }
inline int32_t GameTimer() { return Invoke<int32_t>(NativeHash::GameTimer); }
inline int32_t RandomIntInRange(int32_t min, int32_t max) { return Invoke<int32_t>(NativeHash::RandomIntInRange, min, max); }
inline bool ModelIsLoaded(Hash model) { return Invoke<bool>(NativeHash::ModelIsLoaded, model); }
inline void RequestModel(Hash model, int32_t flag) { Invoke<void>(NativeHash::RequestModel, model, flag); }
inline void ReleaseModel(Hash model) { Invoke<void>(NativeHash::ReleaseModel, model); }
inline bool EntityIsDead(Entity e) { return Invoke<bool>(NativeHash::EntityIsDead, e); }
inline Vec3 EntityPosition(Entity e, int32_t flagA, int32_t flagB) { return Invoke<Vec3>(NativeHash::EntityPosition, e, flagA, flagB); }
inline float EntityHeading(Entity e) { return Invoke<float>(NativeHash::EntityHeading, e); }
inline Ped PlayerCharacter() { return Invoke<Ped>(NativeHash::PlayerCharacter); }
inline int32_t PlayerIndex() { return Invoke<int32_t>(NativeHash::PlayerIndex); }
inline Ped CreateCharacter(Hash model, float x, float y, float z) {
  return Invoke<Ped>(NativeHash::CreateCharacter, model, x, y, z, 0.0f, 0, 0, 0, 0);
}
inline void PutOnMount(Ped rider, Ped mount) { Invoke<void>(NativeHash::PutOnMount, rider, mount, -1, 1); }
inline void SetBlipSprite(Blip blip, Hash sprite) { Invoke<void>(NativeHash::SetBlipSprite, blip, sprite, 1); }
inline Blip AddBlipForEntity(Hash style, Entity e) { return Invoke<Blip>(NativeHash::AddBlipForEntity, style, e); }
inline Blip AddBlipAtCoords(Hash style, float x, float y, float z) { return Invoke<Blip>(NativeHash::AddBlipAtCoords, style, x, y, z); }
inline void SetBlipLabel(Blip blip, const char* text) { Invoke<void>(NativeHash::SetBlipLabel, blip, text); }
inline void Native4426() { Invoke<void>(NativeHash::Native4426, 1); }
inline bool BlipExists(Blip blip) { return Invoke<bool>(NativeHash::BlipExists, blip); }
inline void RemoveBlip(Blip* blip) { Invoke<void>(NativeHash::RemoveBlip, blip); }
inline void DeleteEntity(Entity* e) { Invoke<void>(NativeHash::DeleteEntity, e); }
inline void ReleaseEntity(Entity* e) { Invoke<void>(NativeHash::ReleaseEntity, e); }
inline int32_t CashBalance() { return Invoke<int32_t>(NativeHash::CashBalance); }
inline void TakeCash(int32_t cents) { Invoke<void>(NativeHash::TakeCash, cents); }
inline void GiveCash(int32_t cents, Hash reason) { Invoke<void>(NativeHash::GiveCash, cents, reason); }
inline GameString MakeVarString(const char* text) {
  return Invoke<GameString>(NativeHash::MakeVarString, 10, "LITERAL_STRING", text);
}
inline void SetTextScale(float scale) { Invoke<void>(NativeHash::SetTextScale, scale, scale); }
inline void SetTextColour(int32_t red, int32_t green, int32_t blue) {
  Invoke<void>(NativeHash::SetTextColour, red, green, blue, 255);
}
inline void DrawScreenText(GameString text, float x, float y) { Invoke<void>(NativeHash::DrawScreenText, text, x, y); }
inline Prompt PromptBegin() { return Invoke<Prompt>(NativeHash::PromptBegin); }
inline void PromptSetControl(Prompt p, Hash control) { Invoke<void>(NativeHash::PromptSetControl, p, control); }
inline void PromptSetText(Prompt p, GameString text) { Invoke<void>(NativeHash::PromptSetText, p, text); }
inline void PromptSetMode(Prompt p) { Invoke<void>(NativeHash::PromptSetMode, p, 500); }
inline void PromptEnd(Prompt p) { Invoke<void>(NativeHash::PromptEnd, p); }
inline void PromptSetEnabled(Prompt p, bool on) { Invoke<void>(NativeHash::PromptSetEnabled, p, int32_t(on ? 1 : 0)); }
inline void PromptSetVisible(Prompt p, bool on) { Invoke<void>(NativeHash::PromptSetVisible, p, int32_t(on ? 1 : 0)); }
inline bool PromptCompleted(Prompt p) { return Invoke<bool>(NativeHash::PromptCompleted, p); }
inline void PromptRestartModes(Prompt p) { Invoke<void>(NativeHash::PromptRestartModes, p); }
inline bool PromptIsValid(Prompt p) { return Invoke<bool>(NativeHash::PromptIsValid, p); }
inline void PromptDelete(Prompt p) { Invoke<void>(NativeHash::PromptDelete, p); }
inline void WalkToCoord(Ped ped, float x, float y, float z, float speed, float arrivalRadius) {
  Invoke<void>(NativeHash::WalkToCoord, ped, x, y, z, speed, -1, arrivalRadius, 0, 0);
}
inline void ClearTasks(Ped ped) { Invoke<void>(NativeHash::ClearTasks, ped, 1, 1); }
inline void SetCombatAttribute(Ped ped, int32_t attribute, bool on) {
  Invoke<void>(NativeHash::SetCombatAttribute, ped, attribute, int32_t(on ? 1 : 0));
}
inline void Native70A2(Ped ped) { Invoke<void>(NativeHash::Native70A2, ped, 0, 0); }
inline void SetPedFlag(Ped ped, bool on) { Invoke<void>(NativeHash::SetPedFlag, ped, int32_t(on ? 1 : 0)); }
inline bool PedIsMounted(Ped ped) { return Invoke<bool>(NativeHash::PedIsMounted, ped); }
inline void Native9B53(Ped ped, Entity target) { Invoke<void>(NativeHash::Native9B53, ped, target, 1500, 0, 0); }
inline void SetRelationshipGroup(Ped ped, Hash group) { Invoke<void>(NativeHash::SetRelationshipGroup, ped, group); }
inline void NativeF25D(Ped ped) { Invoke<void>(NativeHash::NativeF25D, ped, 1, 1); }
inline bool GroundHeightAt(float x, float y, float* height) {
  return Invoke<bool>(NativeHash::GroundHeightAt, x, y, 1000.0f, height, 1);
}
inline void RequestCollisionAtCoord(float x, float y, float z) {
  Invoke<void>(NativeHash::RequestCollisionAtCoord, x, y, z);
}
inline void AttackTarget(Ped ped, Entity target) { Invoke<void>(NativeHash::AttackTarget, ped, target, 0, -1); }
inline int32_t ClockDay() { return Invoke<int32_t>(NativeHash::ClockDay); }
inline bool PlayerIsAiming(int32_t player) { return Invoke<bool>(NativeHash::PlayerIsAiming, player); }
// The game writes the target as a whole 64-bit slot: it gets a zeroed one, and the handle is its low half.
inline bool PlayerAimTarget(int32_t player, Entity* target) {
  uint64_t slot = 0;
  bool aimed = Invoke<bool>(NativeHash::PlayerAimTarget, player, &slot);
  if (aimed) *target = static_cast<Entity>(slot);
  return aimed;
}
inline void Native9587(Ped ped) { Invoke<void>(NativeHash::Native9587, ped, 1); }
inline void SetOutfitPreset(Ped ped, int32_t preset) { Invoke<void>(NativeHash::SetOutfitPreset, ped, preset, 0); }
inline void RandomOutfit(Ped ped) { Invoke<void>(NativeHash::RandomOutfit, ped, 1); }
inline void NativeCC8C(Ped ped) { Invoke<void>(NativeHash::NativeCC8C, ped, 1, 1, 1, 1, 1); }
inline void ApplyShopItem(Ped ped, Hash item) { Invoke<void>(NativeHash::ApplyShopItem, ped, item, 1, 0, 0); }
inline void ShowNotification(const void* duration, const void* content) {
  Invoke<int32_t>(NativeHash::ShowNotification, duration, content, 1, 1);
}
inline void GiveWeapon(Ped ped, Hash weapon, int32_t ammo, int32_t flagC, int32_t flagD, Hash reason) {
  Invoke<void>(NativeHash::GiveWeapon, ped, weapon, ammo, flagC, flagD, 0, 0, 0.5f, 1.0f, reason, 0, 0.0f, 0);
}
inline bool ControlPressed(Hash control) { return Invoke<bool>(NativeHash::ControlPressed, 0, control); }
inline bool ControlJustReleased(Hash control) { return Invoke<bool>(NativeHash::ControlJustReleased, 0, control); }
inline int32_t CalendarSeconds() { return Invoke<int32_t>(NativeHash::CalendarSeconds); }
inline bool LoadingScreenActive() { return Invoke<bool>(NativeHash::LoadingScreenActive); }
inline bool PlayerControlOn(int32_t player) { return Invoke<bool>(NativeHash::PlayerControlOn, player); }
inline bool UsingKeyboardAndMouse() { return Invoke<bool>(NativeHash::UsingKeyboardAndMouse, 0); }
inline bool IsPauseMenuActive() { return Invoke<bool>(NativeHash::IsPauseMenuActive); }
constexpr int32_t OnscreenKeyboardTyping = 0;  // UpdateOnscreenKeyboard's answer while the player types
inline int32_t UpdateOnscreenKeyboard() { return Invoke<int32_t>(NativeHash::UpdateOnscreenKeyboard); }
inline bool IsScreenFadedIn() { return Invoke<bool>(NativeHash::IsScreenFadedIn); }
inline bool IsHudHidden() { return Invoke<bool>(NativeHash::IsHudHidden); }
inline bool IsRadarHidden() { return Invoke<bool>(NativeHash::IsRadarHidden); }
inline bool MissionFlag() { return Invoke<bool>(NativeHash::MissionFlag); }
inline bool RandomEventFlag() { return Invoke<bool>(NativeHash::RandomEventFlag); }
inline bool SaveIsPending() { return Invoke<bool>(NativeHash::SaveIsPending); }
inline bool IsPlayerPlaying(int32_t player) { return Invoke<bool>(NativeHash::IsPlayerPlaying, player); }
inline bool LawIncidentActive(int32_t player) { return Invoke<bool>(NativeHash::LawIncidentActive, player); }
inline int32_t PedsInCombatWith(Ped ped) { return Invoke<int32_t>(NativeHash::PedsInCombatWith, ped, 1 << 9); }
