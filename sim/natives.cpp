// The natives as the simulated game answers them. Each row: hash, name, argument kinds, result
// kind, handler. Constant arguments that the mode must always pass are checked here, so a slip in
// a typed native shows up as a contract violation.
#include "natives.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "host_services.h"
#include "world.h"

namespace sim {

namespace {

// Gives the bit pattern of f, not its value as a number: 1.0f becomes 0x3F800000. The copy by
// memcpy is the way to do this without breaking the language's aliasing rules.
uint32_t FloatBits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

}  // namespace

// Used by every handler below, so defined first.
inline float NativeCall::F32(int i) const {
  // A float travels as its bits in an integer slot, so the bits are copied over; a numeric
  // conversion would turn 0x3F800000 into 1065353216.0 instead of 1.0.
  uint32_t bits = U32(i);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Fills the upper half of the slot with junk, so a caller that reads 64 bits where the result has
// 32 gets a wrong number and is noticed. The OR keeps v exact as long as the low half of the junk
// is zero.
inline void NativeCall::ReturnU32(uint32_t v) {
  result[0] = world.JunkHighHalf() | v;
}

inline void NativeCall::ReturnFloat(float v) { ReturnU32(FloatBits(v)); }

// A vector takes three result slots, one float in the low half of each, so result must have room
// for three. One junk value is drawn and shared by the three slots.
inline void NativeCall::ReturnVec3(float x, float y, float z) {
  uint64_t high = world.JunkHighHalf();
  result[0] = high | FloatBits(x);
  result[1] = high | FloatBits(y);
  result[2] = high | FloatBits(z);
}

namespace {

// The checks run on every call; the reports are built out of line, so the checks stay small.
SIM_COLD void Fail(NativeCall& c, const std::string& what) { c.host.Violation(std::string(c.info->name) + ": " + what); }

SIM_COLD void ReportSlot(NativeCall& c, int i, uint64_t slot) {
  char buf[120];
  // The casts make the 64-bit values match %llX on platforms where uint64_t is another type than
  // unsigned long long. The longest message fits the buffer, and snprintf would cut it short
  // otherwise.
  std::snprintf(buf, sizeof buf, "argument %d is 0x%016llX, expected 0x%016llX", i,
                static_cast<unsigned long long>(c.args[i]), static_cast<unsigned long long>(slot));
  Fail(c, buf);
}

SIM_COLD void ReportSwitch(NativeCall& c, int i) { Fail(c, "argument " + std::to_string(i) + " is neither 0 nor 1"); }

// Checks that argument i carries exactly the slot the mode always passes there.
void Expect(NativeCall& c, int i, uint64_t slot) {
  // The whole 64-bit slot is compared, so stray bits above a 32-bit value count as a difference
  // too. A mismatch is reported and the handler carries on; no check of this family stops the
  // call.
  if (c.args[i] != slot) ReportSlot(c, i, slot);
}
// The cast to uint32_t comes before the widening to 64 bits, so an expected -1 is the slot
// 0x00000000FFFFFFFF. Widening the signed value directly would give sixteen F digits and report
// correct calls.
void ExpectInt(NativeCall& c, int i, int32_t v) { Expect(c, i, static_cast<uint32_t>(v)); }
// Compares bits, not values: 0.0f expects an all-zero slot, so an argument of -0.0f (0x80000000)
// is reported although the two floats are equal.
void ExpectFloat(NativeCall& c, int i, float v) { Expect(c, i, FloatBits(v)); }
void ExpectSwitch(NativeCall& c, int i) {
  // An unsigned comparison of the full slot catches negative numbers and junk in the upper half as
  // well as plain values such as 2.
  if (c.args[i] > 1) ReportSwitch(c, i);
}

// Character 0 is what CreateCharacter gives when it creates nobody: the script may ask whether it
// exists (EntityExists answers false), and nothing else.
SIM_COLD void ReportCharacterZero(NativeCall& c, int i) { Fail(c, "argument " + std::to_string(i) + " is character 0"); }

// Only reports. The caller goes on with handle 0 and has to cope with a lookup that finds nobody.
inline void NotCharacterZero(NativeCall& c, int i) {
  if (c.U32(i) == 0) ReportCharacterZero(c, i);
}

// Resolves a character argument for the handlers below. Handle 0 is reported, but a handle whose
// character is unknown or gone gives nullptr without a report, so each caller must test the result
// and usually does nothing.
inline Character* Ped(NativeCall& c, int i) {
  NotCharacterZero(c, i);
  Character* ch = c.world.Find(c.U32(i));
  return ch != nullptr && ch->exists ? ch : nullptr;
}

SIM_COLD void ReportPrompt(NativeCall& c, int i) { Fail(c, "unknown prompt handle " + std::to_string(c.U32(i))); }
SIM_COLD void ReportDeletedPrompt(NativeCall& c, int i) {
  Fail(c, "prompt " + std::to_string(c.U32(i)) + " no longer exists (deleted, or cleared by a save load)");
}

// A prompt the script may call on: one the game made and still holds. Only _UI_PROMPT_IS_VALID
// may be asked of a deleted one.
inline PromptState* PromptArg(NativeCall& c, int i) {
  PromptState* p = c.world.FindPrompt(c.U32(i));
  if (p == nullptr) {
    ReportPrompt(c, i);
  } else if (p->deleted) {
    ReportDeletedPrompt(c, i);
    return nullptr;
  }
  // Here p is either a prompt still held or the null pointer reported above, so callers need a
  // single null test and no report of their own.
  return p;
}

// A removed blip stays in the map with exists false, so a missing entry and a removed one look the
// same here. Neither is reported: setters skip it, and BlipExists answers false.
Blip* BlipArg(NativeCall& c, int i) {
  auto it = c.world.blips.find(c.U32(i));
  return it == c.world.blips.end() || !it->second.exists ? nullptr : &it->second;
}

SIM_COLD void ReportNullText(NativeCall& c) { Fail(c, "null text pointer"); }

const char* Text(NativeCall& c, int i) {
  const char* p = c.Ptr<const char>(i);
  // The null is reported and still returned, so callers must be ready for it.
  if (p == nullptr) ReportNullText(c);
  return p;
}

// ---- handlers --------------------------------------------------------------------------------

// The game's hash reads its argument as text: a null pointer is a fault (the empty name hashes to 0).
void HashOfName(NativeCall& c) {
  const char* name = Text(c, 0);
  uint32_t h = JenkinsHash(name);
  // emplace leaves an entry that is already there alone, so the first text recorded for a hash
  // stays. Null and empty names are not recorded.
  if (name != nullptr && *name != '\0') c.world.names.emplace(h, name);
  c.ReturnU32(h);
}

// A query of the character in argument 0, asked many times a frame: a character in the world's
// index is answered inline, any other after the world's whole lookup, out of line.
// Asking whether character 0 exists is the one call 0 may be given (ZeroAsked false).
template <void (*Answer)(NativeCall&, const Character*), bool ZeroAsked>
SIM_COLD void AnswerLookedUp(NativeCall& c) {
  // EntityExists is instantiated with ZeroAsked true, so 0 goes unreported there; EntityIsDead
  // uses the default, so 0 is reported and then still answered.
  if (!ZeroAsked) NotCharacterZero(c, 0);
  Answer(c, c.world.Find(c.U32(0)));
}
// Answer is a template argument, so the handler stored in Table calls it directly and the compiler
// can inline it. Answer must accept a null character, since the slow path passes on whatever Find
// returns.
template <void (*Answer)(NativeCall&, const Character*), bool ZeroAsked = false>
void CharacterQuery(NativeCall& c) {
  const Character* ch = c.world.FindIndexed(c.U32(0));  // never character 0: the index starts above it
  if (ch == nullptr) return AnswerLookedUp<Answer, ZeroAsked>(c);
  Answer(c, ch);
}

void EntityExists(NativeCall& c, const Character* ch) { c.ReturnBool(ch != nullptr && ch->exists); }

void GameTimer(NativeCall& c) { c.ReturnU32(static_cast<uint32_t>(c.world.gameTimeMs)); }

void RandomIntInRange(NativeCall& c) {
  c.ReturnU32(static_cast<uint32_t>(c.world.NextRandom(c.I32(0), c.I32(1))));
}

// Answers whether the model is loaded, and doubles as the moment at which a prepared cash change
// takes place: the first query that finds a model not loaded applies it. Clearing the flag keeps
// later queries from applying it again.
void ModelIsLoaded(NativeCall& c) {
  auto it = c.world.models.find(c.U32(0));
  bool loaded = it != c.world.models.end() && it->second.loaded;
  if (!loaded && c.world.cashChangePending) {  // the player spends while the script waits
    c.world.cashChangePending = false;
    // The difference must be taken before cash is overwritten. With cash 500 and
    // cashDuringModelLoad 120, the ledger gets -380 and the balance becomes 120, so entries and
    // balance still agree.
    int32_t delta = c.world.cashDuringModelLoad - c.world.cash;
    c.world.cash = c.world.cashDuringModelLoad;
    c.world.AddLedger(delta, "set", 0);
  }
  c.ReturnBool(loaded);
}

// Starts a load, or finishes it at once when modelLoadFrames is zero or less, in which case
// ModelIsLoaded is already true in the same frame. Each call is counted, also for a model that
// needs no load.
void RequestModel(NativeCall& c) {
  ExpectSwitch(c, 1);
  ModelState& m = c.world.models[c.U32(0)];
  ++m.requests;
  // A repeated request must not set framesLeft again, or a script that asks in every frame would
  // keep pushing the end of the load away.
  if (m.loaded || m.loading) return;
  if (c.world.modelLoadFrames <= 0) {
    m.loaded = true;
  } else {
    m.loading = true;
    m.framesLeft = c.world.modelLoadFrames;
  }
}

void ReleaseModel(NativeCall& c) {
  ModelState& m = c.world.models[c.U32(0)];
  ++m.releases;
  // This also cancels a load in progress. CreateCharacter reports the model as not loaded until it
  // has been requested and loaded again.
  m.loaded = m.loading = false;
}

// A handle that no longer resolves counts as dead.
void EntityIsDead(NativeCall& c, const Character* ch) {
  c.ReturnBool(ch == nullptr || !ch->exists || !ch->alive);
}

void EntityPosition(NativeCall& c) {
  ExpectSwitch(c, 1);
  ExpectSwitch(c, 2);
  const Character* ch = Ped(c, 0);
  // With no character the answer is a default Pos, which the script cannot tell from a real
  // position by the result alone. PositionOf is asked instead of reading pos, so the world decides
  // where the character is.
  Pos p = ch != nullptr ? c.world.PositionOf(*ch) : Pos();
  c.ReturnVec3(p.x, p.y, p.z);
}

void EntityHeading(NativeCall& c) {
  const Character* ch = Ped(c, 0);
  c.ReturnFloat(ch != nullptr ? ch->Heading() : 0.0f);
}

void PlayerCharacter(NativeCall& c) { c.ReturnU32(c.world.playerHandle); }
void PlayerIndex(NativeCall& c) { c.ReturnU32(static_cast<uint32_t>(c.world.playerIndex)); }

// Tells two kinds of failure apart, though both return 0. A model that is not loaded is the
// script's mistake and is reported; a full pool or a planned failure is something the game may do,
// so it is counted in creationsRefused without a report.
void CreateCharacter(NativeCall& c) {
  ExpectFloat(c, 4, 0.0f);
  for (int i = 5; i < 9; ++i) ExpectInt(c, i, 0);
  uint32_t model = c.U32(0);
  auto it = c.world.models.find(model);
  if (it == c.world.models.end() || !it->second.loaded) {
    Fail(c, "model " + c.world.NameOf(model) + " is not loaded");
    c.ReturnU32(0);
    return;
  }
  // A failCreateModel of 0 lets the planned failure hit every model; another value limits it to
  // that model.
  bool faultApplies = c.world.failCreateModel == 0 || c.world.failCreateModel == model;
  // The order of the conditions matters: Fire is reached only when the pool has room and the model
  // is one the failure applies to. Creations refused or exempt on those grounds do not consult it.
  if (c.world.PoolInUse() >= c.world.poolSize || (faultApplies && c.world.failCreateCharacter.Fire())) {
    ++c.world.creationsRefused;
    c.ReturnU32(0);
    return;
  }
  c.ReturnU32(c.world.NewCharacter(model, Pos{c.F32(1), c.F32(2), c.F32(3)}, c.F32(4)));
}

// Links the two one way: the rider stores the mount's handle and the mount's record is left as it
// is. The position is copied once, at this moment. A missing character, or one told to mount
// itself, is ignored without a report.
void PutOnMount(NativeCall& c) {
  ExpectInt(c, 2, -1);
  ExpectInt(c, 3, 1);
  Character* rider = Ped(c, 0);
  Character* mount = Ped(c, 1);
  if (rider == nullptr || mount == nullptr || rider == mount) return;
  rider->mount = mount->handle;
  rider->pos = mount->pos;
}

void SetBlipSprite(NativeCall& c) {
  ExpectInt(c, 2, 1);
  if (Blip* b = BlipArg(c, 0)) b->sprite = c.U32(1);
  // The version rises on each call, even if the blip was not found, so a new version means that
  // something may have changed, not that it did.
  ++c.world.blipsVersion;
}

// Creates the blip even when the entity does not resolve; the blip then keeps its default position
// but still stores the handle. Only entity 0 is reported. Find is used without a test of exists,
// unlike in Ped.
void AddBlipForEntity(NativeCall& c) {
  Blip b;
  b.handle = c.world.NewBlip();
  b.style = c.U32(0);
  b.entity = c.U32(1);
  NotCharacterZero(c, 1);
  if (const Character* ch = c.world.Find(b.entity)) b.pos = c.world.PositionOf(*ch);
  c.world.blips[b.handle] = b;
  ++c.world.blipsVersion;
  c.ReturnU32(b.handle);
}

void AddBlipAtCoords(NativeCall& c) {
  Blip b;
  b.handle = c.world.NewBlip();
  b.style = c.U32(0);
  b.pos = Pos{c.F32(1), c.F32(2), c.F32(3)};
  c.world.blips[b.handle] = b;
  ++c.world.blipsVersion;
  c.ReturnU32(b.handle);
}

void SetBlipLabel(NativeCall& c) {
  const char* t = Text(c, 1);
  // Null text has been reported by now and is stored as an empty label.
  if (Blip* b = BlipArg(c, 0)) b->label = t ? t : "";
  ++c.world.blipsVersion;
}

// The game looks the text up as a text-label key, and a plain name is none: the blip stays
// unnamed. The mode names its blips with SetBlipLabel.
void SetBlipName(NativeCall& c) {
  // Called for its null check alone; the text itself has no effect.
  Text(c, 1);
  if (Blip* b = BlipArg(c, 0)) b->name.clear();
  ++c.world.blipsVersion;
}

void Native4426(NativeCall& c) {
  ExpectInt(c, 0, 1);
  ++c.world.native4426Calls;
}

void BlipExists(NativeCall& c) { c.ReturnBool(BlipArg(c, 0) != nullptr); }

// Takes the address of the script's variable, not the handle, so that it can set the variable to
// 0. An unknown handle is not reported and is zeroed just the same.
void RemoveBlip(NativeCall& c) {
  uint32_t* p = c.Ptr<uint32_t>(0);
  if (p == nullptr) return Fail(c, "null handle pointer");
  auto it = c.world.blips.find(*p);
  // The entry is marked, not erased; BlipArg turns it down from now on.
  if (it != c.world.blips.end()) it->second.exists = false;
  ++c.world.blipsVersion;
  *p = 0;
}

// Zeroes the script's variable only when the deletion succeeds. On each refusal the handle stays
// as it was, so the script can still see which one it holds. The call counter includes refused
// calls, except those with a null pointer.
void DeleteEntity(NativeCall& c) {
  uint32_t* p = c.Ptr<uint32_t>(0);
  if (p == nullptr) return Fail(c, "null handle pointer");
  ++c.world.deleteEntityCalls;
  if (*p == c.world.playerHandle) return Fail(c, "the player cannot be deleted");
  // The game deletes only what the script owns; on anything else it does nothing.
  Character* ch = c.world.Find(*p);
  if (ch == nullptr || !ch->exists || !ch->ownedByScript) {
    return Fail(c, "handle " + std::to_string(*p) + " is not a character the script owns");
  }
  c.world.deletedLog.push_back(ch->handle);
  c.world.NoteDeletedByScript(ch->handle);
  c.world.NoteGone(ch->handle);
  // The world's record remains and is only marked as gone, so later calls with the old handle get
  // nullptr from Ped, and a second DeleteEntity with a copy of it is reported.
  ch->exists = false;
  ch->ownedByScript = false;
  *p = 0;
}

// Hands the character back to the game's population, which removes it by its own rules later.
void ReleaseEntity(NativeCall& c) {
  // Unlike DeleteEntity, this logs and zeroes the handle whatever it refers to, and reports
  // nothing but a null pointer. The character goes on existing; with ownedByScript cleared, a
  // later DeleteEntity on it is refused.
  uint32_t* p = c.Ptr<uint32_t>(0);
  if (p == nullptr) return Fail(c, "null handle pointer");
  c.world.releasedEntities.push_back(*p);
  Character* ch = c.world.Find(*p);
  if (ch != nullptr && ch->exists && ch->ownedByScript) {
    ch->ownedByScript = false;
    ch->releasedAtMs = c.world.gameTimeMs;
  }
  *p = 0;
}

void CashBalance(NativeCall& c) { c.ReturnU32(static_cast<uint32_t>(c.world.cash)); }

// The amount is not held against the balance: taking 50 from 30 leaves -20. The ledger entry
// carries the negative amount, here -50.
void TakeCash(NativeCall& c) {
  c.world.cash -= c.I32(0);
  c.world.AddLedger(-c.I32(0), "take", 0);
}

// The game's own scripts give an add-reason hash as the code; whether another code moves the money
// is a reading.
void GiveCash(NativeCall& c) {
  static const uint32_t DefaultReason = JenkinsHash("ADD_REASON_DEFAULT");
  bool moves = c.U32(1) == DefaultReason || c.world.readings.oddPaymentCodeMoves;  // the one add-reason the sim knows
  // A code that moves nothing still leaves a ledger entry. Giving 100 with another code, while the
  // reading is off, adds an entry with delta 0 and asked 100, and the balance stays the same.
  int32_t delta = moves ? c.I32(0) : 0;
  c.world.cash += delta;
  c.world.AddLedger(delta, "give", c.I32(1));
  // Must follow AddLedger directly, because back() has to be the entry just added.
  c.world.ledger.back().asked = c.I32(0);
}

SIM_COLD void ReportFormat(NativeCall& c, const char* format) {
  Fail(c, std::string("format is \"") + format + "\", expected \"LITERAL_STRING\"");
}

void MakeVarString(NativeCall& c) {
  ExpectInt(c, 0, 10);
  const char* format = Text(c, 1);
  if (format != nullptr && std::strcmp(format, "LITERAL_STRING") != 0) ReportFormat(c, format);
  // The host stores the pointer, not a copy, so the text has to stay alive as long as the game
  // string is used. The result needs the full 64 bits: the tag sits in the top 16, so with serial
  // 42 the value is 0x475300000000002A. ReturnU32 would spoil the tag.
  c.ReturnU64(c.host.MakeGameString(Text(c, 2)));
}

// The scale stays in force for the texts drawn after it. The second argument is not looked at.
void SetTextScale(NativeCall& c) { c.host.textScale = c.F32(0); }

SIM_COLD void ReportColour(NativeCall& c) { Fail(c, "colour component out of 0..255"); }

// Checks the components one by one, so a call with two bad ones gives two reports. The bad values
// are stored unchanged.
SIM_COLD void SetTextColourReported(NativeCall& c) {
  for (int i = 0; i < 4; ++i) {
    if (c.I32(i) < 0 || c.I32(i) > 255) ReportColour(c);
    c.host.textColour[i] = c.I32(i);
  }
}

void SetTextColour(NativeCall& c) {
  // A component out of 0..255 is above 255 as unsigned, negative ones too.
  uint32_t r = c.U32(0), g = c.U32(1), b = c.U32(2), a = c.U32(3);
  // One comparison covers four components: a bit above the low eight in any of them survives the
  // OR. 200 | 255 gives 255 and passes; 256 with three zeros gives 256 and takes the reporting
  // path.
  if ((r | g | b | a) > 255) return SetTextColourReported(c);
  int32_t* k = c.host.textColour;
  k[0] = static_cast<int32_t>(r), k[1] = static_cast<int32_t>(g), k[2] = static_cast<int32_t>(b), k[3] = static_cast<int32_t>(a);
}

void DrawScreenText(NativeCall& c) {
  // A game string made in an earlier frame fails here and is reported by the host. A string made
  // from null text resolves to null, so it is skipped without a second report.
  const char* t = c.host.ResolveGameString(c.args[0], "DrawScreenText");
  if (t == nullptr) return;
  const int32_t* k = c.host.textColour;
  // Scale and colour are copied into the entry, so changing them afterwards affects later texts
  // and not this one.
  c.host.pendingTexts.push_back({t, c.F32(1), c.F32(2), c.host.textScale, k[0], k[1], k[2], k[3]});
}

void PromptBegin(NativeCall& c) {
  PromptState p;
  p.handle = c.world.NewPrompt();
  // Ties the prompt to the script registration that made it, so prompts from before a reload of
  // the plug-in can be told from newer ones.
  p.script = c.host.ScriptSerial();
  c.world.prompts[p.handle] = p;
  c.ReturnU32(p.handle);
}

void PromptSetControl(NativeCall& c) {
  if (PromptState* p = PromptArg(c, 0)) p->control = c.U32(1);
}

void PromptSetText(NativeCall& c) {
  // Text and prompt are both resolved before either is tested, so a call that is wrong in both
  // gives both reports.
  const char* t = c.host.ResolveGameString(c.args[1], "PromptSetText");
  PromptState* p = PromptArg(c, 0);
  if (p == nullptr || t == nullptr) return;
  p->labelPointer = t;  // the game keeps the pointer, not a copy
  p->label = t;
}

void PromptSetMode(NativeCall& c) {
  ExpectInt(c, 1, 500);
  if (PromptState* p = PromptArg(c, 0)) p->mode = c.I32(1);
}

void PromptEnd(NativeCall& c) {
  if (PromptState* p = PromptArg(c, 0)) p->ended = true;
}

void PromptSetEnabled(NativeCall& c) {
  ExpectSwitch(c, 1);
  if (PromptState* p = PromptArg(c, 0)) {
    // Any non-zero slot counts as true, so a value such as 2 is reported by the check above and
    // still enables the prompt.
    p->enabled = c.args[1] != 0;
    ++p->setEnabledCalls;
  }
}

void PromptSetVisible(NativeCall& c) {
  ExpectSwitch(c, 1);
  if (PromptState* p = PromptArg(c, 0)) {
    p->visible = c.args[1] != 0;
    ++p->setVisibleCalls;
  }
}

void PromptCompleted(NativeCall& c) {
  PromptState* p = PromptArg(c, 0);
  // Reading does not clear the flag: further queries get the same answer until the prompt is
  // restarted or deleted, or the world changes it.
  c.ReturnBool(p != nullptr && p->completed);
}

// A completed hold is reset, so the prompt can be held again; or, by the reading, it stays
// completed until the prompt is deleted.
void PromptRestartModes(NativeCall& c) {
  if (PromptState* p = PromptArg(c, 0)) {
    if (!c.world.readings.promptCompletionOutlivesRestart) p->completed = false;
    ++p->restartModesCalls;
  }
}

// Whether the game still holds the prompt; any number may be asked, and none is a fault.
void PromptIsValid(NativeCall& c) {
  const PromptState* p = c.world.FindPrompt(c.U32(0));
  c.ReturnBool(p != nullptr && !p->deleted);
}

// The record stays in the world, marked as deleted. That lets PromptArg tell a deleted prompt from
// a handle that was not given out, and makes a second deletion a reported fault.
void PromptDelete(NativeCall& c) {
  if (PromptState* p = PromptArg(c, 0)) {
    p->deleted = true;
    p->completed = p->enabled = p->visible = false;
    p->labelPointer = nullptr;
  }
}

void WalkToCoord(NativeCall& c) {
  ExpectInt(c, 5, -1);
  ExpectInt(c, 7, 0);
  ExpectInt(c, 8, 0);
  Character* ch = Ped(c, 0);
  if (ch == nullptr || !ch->alive) return;
  // Starting from a fresh Task drops what the former one left behind, such as the targetEntity of
  // an attack, before the walk's own fields are set.
  ch->task = Task();
  ch->task.kind = TaskKind::Walk;
  ch->task.target = Pos{c.F32(1), c.F32(2), c.F32(3)};
  ch->task.speed = c.F32(4);
  ch->task.arrivalRadius = c.F32(6);
}

// Unlike the two handlers that assign a task, this one does not ask whether the character is
// alive.
void ClearTasks(NativeCall& c) {
  ExpectInt(c, 1, 1);
  ExpectInt(c, 2, 1);
  if (Character* ch = Ped(c, 0)) {
    ch->task = Task();
    ++ch->clearTasksCalls;
  }
}

void SetCombatAttribute(NativeCall& c) {
  int32_t a = c.I32(1);
  if (a != 5 && a != 17 && a != 46) Fail(c, "attribute " + std::to_string(a) + " is not 5, 17 or 46");
  ExpectSwitch(c, 2);
  // An unexpected attribute has been reported by now and is recorded all the same.
  if (Character* ch = Ped(c, 0)) ch->combatAttributes[a] = c.args[2] != 0;
}

void Native70A2(NativeCall& c) {
  ExpectInt(c, 1, 0);
  ExpectInt(c, 2, 0);
  if (Character* ch = Ped(c, 0)) ++ch->native70A2Calls;
}

void SetPedFlag(NativeCall& c) {
  ExpectSwitch(c, 1);
  if (Character* ch = Ped(c, 0)) ch->pedFlag = c.I32(1);
}

void PedIsMounted(NativeCall& c) {
  const Character* ch = Ped(c, 0);
  bool mounted = false;
  if (ch != nullptr) {
    // The player's state comes from the world's own flag, not from mount. For others a stored
    // handle is not enough: a rider whose mount has been deleted keeps the handle but counts as
    // dismounted.
    mounted = ch->isPlayer ? c.world.playerMounted : ch->mount != 0 && c.world.Exists(ch->mount);
  }
  c.ReturnBool(mounted);
}

void Native9B53(NativeCall& c) {
  ExpectInt(c, 2, 1500);
  ExpectInt(c, 3, 0);
  ExpectInt(c, 4, 0);
  NotCharacterZero(c, 1);
  if (Character* ch = Ped(c, 0)) ++ch->native9B53Calls;
}

void SetRelationshipGroup(NativeCall& c) {
  if (Character* ch = Ped(c, 0)) ch->relationshipGroup = c.U32(1);
}

void NativeF25D(NativeCall& c) {
  ExpectInt(c, 1, 1);
  ExpectInt(c, 2, 1);
  if (Character* ch = Ped(c, 0)) ++ch->nativeF25DCalls;
}

// Writes the height through the pointer in argument 3 and returns whether it is real. The script
// has to check the result, because a failure writes 0.0, which could also be a height.
void GroundHeightAt(NativeCall& c) {
  ExpectFloat(c, 2, 1000.0f);
  ExpectInt(c, 4, 1);
  float* out = c.Ptr<float>(3);
  if (out == nullptr) {
    Fail(c, "null out pointer");
    c.ReturnBool(false);
    return;
  }
  // Fire is asked first, so a call counts towards the planned failure even where the ground is not
  // loaded.
  if (c.world.failGroundHeight.Fire() || !c.world.GroundLoaded(c.F32(0), c.F32(1))) {
    *out = 0.0f;  // the game writes 0.0, not the value passed in
    c.ReturnBool(false);
    return;
  }
  *out = c.world.GroundHeight(c.F32(0), c.F32(1));
  c.ReturnBool(true);
}

void RequestCollisionAtCoord(NativeCall& c) { c.world.RequestCollision(c.F32(0), c.F32(1)); }

void AttackTarget(NativeCall& c) {
  ExpectInt(c, 2, 0);
  ExpectInt(c, 3, -1);
  NotCharacterZero(c, 1);
  Character* ch = Ped(c, 0);
  if (ch == nullptr || !ch->alive) return;
  ch->task = Task();
  ch->task.kind = TaskKind::Attack;
  // The target is stored as a bare handle without being looked up; PedsInCombatWith later compares
  // it with the handle it is asked about.
  ch->task.targetEntity = c.U32(1);
}

void ClockDay(NativeCall& c) { c.ReturnU32(static_cast<uint32_t>(c.world.clockDay)); }
void CalendarSeconds(NativeCall& c) { c.ReturnU32(static_cast<uint32_t>(c.world.calendarSeconds)); }
void LoadingScreenActive(NativeCall& c) { c.ReturnBool(c.world.LoadingScreenUp()); }

// Reports a wrong index but does not stop the caller, which then answers for the one player there
// is.
void CheckPlayerIndex(NativeCall& c) {
  if (c.I32(0) != c.world.playerIndex) Fail(c, "not the player's index");
}

void PlayerIsAiming(NativeCall& c) {
  CheckPlayerIndex(c);
  c.ReturnBool(c.world.playerAiming);
}

// Writes through the pointer only when there is a target; otherwise the script's variable keeps
// its old content, so the result must be checked before the variable is read.
void PlayerAimTarget(NativeCall& c) {
  CheckPlayerIndex(c);
  unsigned char* out = c.Ptr<unsigned char>(1);
  if (out == nullptr) {
    Fail(c, "null out pointer");
    c.ReturnBool(false);
    return;
  }
  bool has = c.world.playerAiming && c.world.playerAimTarget != 0;
  if (has) {  // the game writes a whole 64-bit slot, the handle in its low half
    uint64_t slot = c.world.JunkHighHalf() | c.world.playerAimTarget;
    // Eight bytes are written although the handle has four, so the script must pass room for a
    // full slot. memcpy makes no demand on the alignment of the pointer.
    std::memcpy(out, &slot, sizeof slot);
  }
  c.ReturnBool(has);
}

void Native9587(NativeCall& c) {
  ExpectInt(c, 1, 1);
  if (Character* ch = Ped(c, 0)) ++ch->native9587Calls;
}

void SetOutfitPreset(NativeCall& c) {
  ExpectSwitch(c, 1);
  ExpectInt(c, 2, 0);
  if (Character* ch = Ped(c, 0)) ch->outfitPreset = c.I32(1);
}

void RandomOutfit(NativeCall& c) {
  ExpectInt(c, 1, 1);
  if (Character* ch = Ped(c, 0)) ++ch->randomOutfitCalls;
}

void NativeCC8C(NativeCall& c) {
  for (int i = 1; i <= 5; ++i) ExpectInt(c, i, 1);
  if (Character* ch = Ped(c, 0)) ++ch->nativeCC8CCalls;
}

void ApplyShopItem(NativeCall& c) {
  ExpectInt(c, 2, 1);
  ExpectInt(c, 3, 0);
  ExpectInt(c, 4, 0);
  // Items are appended without a search for duplicates: applying the same one twice leaves two
  // entries.
  if (Character* ch = Ped(c, 0)) ch->equipment.push_back(c.U32(1));
}

// A title or body as the game shows it: a game string's text; a plain string is, by the reading,
// looked up as a text-label key (and the mode's texts are none) or shown as written.
std::string NotificationText(NativeCall& c, uint64_t value) {
  if (value == 0) return "";
  // FindGameString is used here, not ResolveGameString, because a plain pointer is a legitimate
  // argument and must not be reported as a violation.
  if (const char* text = c.host.FindGameString(value)) return text;
  const char* plain = reinterpret_cast<const char*>(static_cast<uintptr_t>(value));
  return c.world.readings.notificationReadsLabels ? MissingLabel(plain) : plain;
}

// Reads two raw records laid out by the script. The fields are copied out by byte offset, so
// neither a shared struct nor alignment is needed, but the offsets here must match those the
// script writes.
void ShowNotification(NativeCall& c) {
  ExpectInt(c, 2, 1);
  ExpectInt(c, 3, 1);
  const unsigned char* duration = c.Ptr<const unsigned char>(0);
  const unsigned char* content = c.Ptr<const unsigned char>(1);
  if (duration == nullptr || content == nullptr) return Fail(c, "null record pointer");
  Notification n;
  std::memcpy(&n.durationMs, duration, 4);
  uint64_t title = 0, body = 0;
  // The content record holds the title at byte 8, the body at byte 16 and the two hashes at bytes
  // 32 and 40. Title and body take eight bytes each, as they may be game strings or pointers.
  std::memcpy(&title, content + 8, 8);
  std::memcpy(&body, content + 16, 8);
  std::memcpy(&n.hashA, content + 32, 4);
  std::memcpy(&n.hashB, content + 40, 4);
  n.title = NotificationText(c, title);
  n.body = NotificationText(c, body);
  n.gameTimeMs = c.world.gameTimeMs;
  // Keeps the raw bytes as well as the decoded fields. It reads 104 bytes here and 64 from the
  // content, so the script's records must be at least that long.
  n.durationRecord.assign(duration, duration + 104);
  n.contentRecord.assign(content, content + 64);
  c.world.notifications.push_back(n);
  // The new size serves as the handle: the first notification gets 1, so 0 is not given out.
  c.ReturnU32(static_cast<uint32_t>(c.world.notifications.size()));
}

void GiveWeapon(NativeCall& c) {
  ExpectInt(c, 5, 0);
  ExpectInt(c, 6, 0);
  ExpectFloat(c, 7, 0.5f);
  ExpectFloat(c, 8, 1.0f);
  // The hash is zero-extended to the whole slot before the comparison, so junk in the upper half
  // of this argument is reported too.
  Expect(c, 9, JenkinsHash("ADD_REASON_DEFAULT"));
  ExpectInt(c, 10, 0);
  ExpectFloat(c, 11, 0.0f);
  ExpectInt(c, 12, 0);
  if (Character* ch = Ped(c, 0)) ch->weapons.push_back({c.U32(1), c.I32(2), c.I32(3), c.I32(4)});
}

// The pad: pad 0 only, the controls as the world sampled them at the start of the frame.
void ControlPressed(NativeCall& c) {
  ExpectInt(c, 0, 0);
  c.ReturnBool(c.world.padHeld.count(c.U32(1)) != 0);
}

void ControlJustReleased(NativeCall& c) {
  ExpectInt(c, 0, 0);
  c.ReturnBool(c.world.padReleased.count(c.U32(1)) != 0);
}

void PlayerControlOn(NativeCall& c) {
  CheckPlayerIndex(c);
  c.ReturnBool(c.world.PlayerInControl());
}

void UsingKeyboardAndMouse(NativeCall& c) {
  ExpectInt(c, 0, 0);
  c.ReturnBool(c.world.usingKeyboard);
}

void IsPauseMenuActive(NativeCall& c) { c.ReturnBool(c.world.pauseMenuOpen); }

// The story (sim/story.h).
void IsScreenFadedIn(NativeCall& c) { c.ReturnBool(c.world.story.fadedIn); }
void IsHudHidden(NativeCall& c) { c.ReturnBool(c.world.story.hudHidden); }
void IsRadarHidden(NativeCall& c) { c.ReturnBool(c.world.story.radarHidden); }
void MissionFlag(NativeCall& c) { c.ReturnBool(c.world.story.missionFlag); }
void RandomEventFlag(NativeCall& c) { c.ReturnBool(c.world.story.randomEventFlag); }
void SaveIsPending(NativeCall& c) { c.ReturnBool(c.world.savePendingFrames > 0); }

void IsPlayerPlaying(NativeCall& c) {
  CheckPlayerIndex(c);
  c.ReturnBool(c.world.story.playing);
}

void LawIncidentActive(NativeCall& c) {
  CheckPlayerIndex(c);
  c.ReturnBool(c.world.story.lawIncident);
}

// Living characters whose task is to attack the ped, and, for the player, the game's own fighters.
void PedsInCombatWith(NativeCall& c) {
  ExpectInt(c, 1, 1 << 9);
  NotCharacterZero(c, 0);
  uint32_t target = c.U32(0);
  // The count starts from the game's own fighters for the player and from 0 for others. With two
  // fighters and one living character attacking the player, the answer is 3; a dead attacker is
  // left out even if its task is still set.
  int32_t n = target == c.world.playerHandle ? c.world.story.fighters : 0;
  for (const Character* ch : c.world.InHandleOrder())
    n += ch->exists && ch->alive && ch->task.kind == TaskKind::Attack && ch->task.targetEntity == target;
  c.ReturnU32(static_cast<uint32_t>(n));
}

void UpdateOnscreenKeyboard(NativeCall& c) {
  ++c.world.onscreenKeyboardQueries;
  c.ReturnU32(static_cast<uint32_t>(c.world.onscreenKeyboard));
}

const ResultKind N = ResultKind::None;
const ResultKind B = ResultKind::Bool;
const ResultKind I = ResultKind::Int;
const ResultKind H = ResultKind::Handle;

// The kinds string has one letter per argument, in order, and its length is the argument count, so
// a letter missed shifts the meaning of those after it. The index numbers used in a handler must
// agree with its row. Hashes must be unique, since a lookup stops at the first match; the order of
// the rows is free.
const NativeInfo Table[] = {
    {0xFD340785ADF8CFB7ull, "HashOfName", "p", H, HashOfName},
    {0xD42BD6EB2E0F1677ull, "EntityExists", "e", B, CharacterQuery<EntityExists, true>},
    {0x4F67E8ECA7D3F667ull, "GameTimer", "", I, GameTimer},
    {0xD53343AA4FB7DD28ull, "RandomIntInRange", "ii", I, RandomIntInRange},
    {0x1283B8B89DD5D1B6ull, "ModelIsLoaded", "h", B, ModelIsLoaded},
    {0xFA28FE3A6246FC30ull, "RequestModel", "hi", N, RequestModel},
    {0x4AD96EF928BD4F9Aull, "ReleaseModel", "h", N, ReleaseModel},
    {0x7D5B1F88E7504BBAull, "EntityIsDead", "e", B, CharacterQuery<EntityIsDead>},
    {0xA86D5F069399F44Dull, "EntityPosition", "eii", ResultKind::Vec3, EntityPosition},
    {0xC230DD956E2F5507ull, "EntityHeading", "e", ResultKind::Float, EntityHeading},
    {0x096275889B8E0EE0ull, "PlayerCharacter", "", H, PlayerCharacter},
    {0x217E9DC48139933Dull, "PlayerIndex", "", I, PlayerIndex},
    {0xD49F9B0955C367DEull, "CreateCharacter", "hffffiiii", H, CreateCharacter},
    {0x028F76B6E78246EBull, "PutOnMount", "eeii", N, PutOnMount},
    {0x74F74D3207ED525Cull, "SetBlipSprite", "hhi", N, SetBlipSprite},
    {0x23F74C2FDA6E7C61ull, "AddBlipForEntity", "he", H, AddBlipForEntity},
    {0x554D9D53F696D002ull, "AddBlipAtCoords", "hfff", H, AddBlipAtCoords},
    {0x9CB1A1623062F402ull, "SetBlipLabel", "hp", N, SetBlipLabel},
    {0x0A062D6D7C0B2C2Cull, "SetBlipName", "hp", N, SetBlipName},
    {0x4426D65E029A4DC0ull, "Native4426", "i", N, Native4426},
    {0xCD82FA174080B3B1ull, "BlipExists", "h", B, BlipExists},
    {0xF2C3C9DA47AAA54Aull, "RemoveBlip", "p", N, RemoveBlip},
    {0x4CD38C78BD19A497ull, "DeleteEntity", "p", N, DeleteEntity},
    {0x4971D2F8162B9674ull, "ReleaseEntity", "p", N, ReleaseEntity},
    {0x0C02DABFA3B98176ull, "CashBalance", "", I, CashBalance},
    {0x466BC8769CF26A7Aull, "TakeCash", "i", N, TakeCash},
    {0xBC3422DC91667621ull, "GiveCash", "ii", N, GiveCash},
    {0xFA925AC00EB830B9ull, "MakeVarString", "ipp", ResultKind::String, MakeVarString},
    {0xA1253A3C870B6843ull, "SetTextScale", "ff", N, SetTextScale},
    {0x16FA5CE47F184F1Eull, "SetTextColour", "iiii", N, SetTextColour},
    {0x16794E044C9EFB58ull, "DrawScreenText", "sff", N, DrawScreenText},
    {0x04F97DE45A519419ull, "PromptBegin", "", H, PromptBegin},
    {0xB5352B7494A08258ull, "PromptSetControl", "hh", N, PromptSetControl},
    {0x5DD02A8318420DD7ull, "PromptSetText", "hs", N, PromptSetText},
    {0x94073D5CA3F16B7Bull, "PromptSetMode", "hi", N, PromptSetMode},
    {0xF7AA2696A22AD8B9ull, "PromptEnd", "h", N, PromptEnd},
    {0x8A0FB4D03A630D21ull, "PromptSetEnabled", "hi", N, PromptSetEnabled},
    {0x71215ACCFDE075EEull, "PromptSetVisible", "hi", N, PromptSetVisible},
    {0xE0F65F0640EF0617ull, "PromptCompleted", "h", B, PromptCompleted},
    {0xDC6C55DFA2C24EE5ull, "PromptRestartModes", "h", N, PromptRestartModes},
    {0x347469FBDD1589A9ull, "PromptIsValid", "h", B, PromptIsValid},
    {0x00EDE88D4D13CF59ull, "PromptDelete", "h", N, PromptDelete},
    {0x15D3A79D4E44B913ull, "WalkToCoord", "effffifii", N, WalkToCoord},
    {0xE1EF3C1216AFF2CDull, "ClearTasks", "eii", N, ClearTasks},
    {0x9F7794730795E019ull, "SetCombatAttribute", "eii", N, SetCombatAttribute},
    {0x70A2D1137C8ED7C9ull, "Native70A2", "eii", N, Native70A2},
    {0x9F8AA94D6D97DBF4ull, "SetPedFlag", "ei", N, SetPedFlag},
    {0x460BC76A0E10655Eull, "PedIsMounted", "e", B, PedIsMounted},
    {0x9B53BB6E8943AF53ull, "Native9B53", "eeiii", N, Native9B53},
    {0xC80A74AC829DDD92ull, "SetRelationshipGroup", "eh", N, SetRelationshipGroup},
    {0xF25DF915FA38C5F3ull, "NativeF25D", "eii", N, NativeF25D},
    {0x24FA4267BB8D2431ull, "GroundHeightAt", "fffpi", B, GroundHeightAt},
    {0x0A3720F162A033C9ull, "RequestCollisionAtCoord", "fff", N, RequestCollisionAtCoord},
    {0xF166E48407BAC484ull, "AttackTarget", "eeii", N, AttackTarget},
    {0xDF2FD796C54480A5ull, "ClockDay", "", I, ClockDay},
    {0x936F967D4BE1CE9Dull, "PlayerIsAiming", "i", B, PlayerIsAiming},
    {0xA6817C110B830EADull, "PlayerAimTarget", "ip", B, PlayerAimTarget},
    {0x9587913B9E772D29ull, "Native9587", "ei", N, Native9587},
    {0x77FF8D35EEC6BBC4ull, "SetOutfitPreset", "eii", N, SetOutfitPreset},
    {0x283978A15512B2FEull, "RandomOutfit", "ei", N, RandomOutfit},
    {0xCC8CA3E88256E58Full, "NativeCC8C", "eiiiii", N, NativeCC8C},
    {0xD3A7B003ED343FD9ull, "ApplyShopItem", "ehiii", N, ApplyShopItem},
    {0x26E87218390E6729ull, "ShowNotification", "ppii", I, ShowNotification},
    {0x5E3BDDBCB83F3D84ull, "GiveWeapon", "ehiiiiiffhifi", N, GiveWeapon},
    {0xF3A21BCD95725A4Aull, "ControlPressed", "ih", B, ControlPressed},
    {0x50F940259D3841E6ull, "ControlJustReleased", "ih", B, ControlJustReleased},
    {0xA571D46727E2B718ull, "UsingKeyboardAndMouse", "i", B, UsingKeyboardAndMouse},
    {0x78FD8BE812E436B2ull, "CalendarSeconds", "", I, CalendarSeconds},
    {0x71D4BF5890659B0Cull, "LoadingScreenActive", "", B, LoadingScreenActive},
    {0x7964097FCE4C244Bull, "PlayerControlOn", "i", B, PlayerControlOn},
    {0x535384D6067BA42Eull, "IsPauseMenuActive", "", B, IsPauseMenuActive},
    {0x37DF360F235A3893ull, "UpdateOnscreenKeyboard", "", I, UpdateOnscreenKeyboard},
    {0x37F9A426FBCF4AF2ull, "IsScreenFadedIn", "", B, IsScreenFadedIn},
    {0x71B72B478F8189DCull, "IsHudHidden", "", B, IsHudHidden},
    {0x1B82FD5FFA4D666Eull, "IsRadarHidden", "", B, IsRadarHidden},
    {0xB15CD1CF58771DE1ull, "MissionFlag", "", B, MissionFlag},
    {0x924D54E5698AE3E0ull, "RandomEventFlag", "", B, RandomEventFlag},
    {0xBFFB35986CAAE58Cull, "IsPlayerPlaying", "i", B, IsPlayerPlaying},
    {0xAD401C63158ACBAAull, "LawIncidentActive", "i", B, LawIncidentActive},
    {0x5407B7288D0478B7ull, "PedsInCombatWith", "ei", I, PedsInCombatWith},
    {0x3CF46F55C6585590ull, "SaveIsPending", "", B, SaveIsPending},
};

const std::size_t TableSize = sizeof Table / sizeof Table[0];
// The eighty natives the mode calls, and SetBlipName, which the game has and the mode no longer calls.
static_assert(sizeof Table / sizeof Table[0] == 81, "eighty-one natives");

}  // namespace

// Counts the letters anew on each call; a NativeSignature carries the same number ready made.
int NativeInfo::Argc() const { return static_cast<int>(std::strlen(args)); }


namespace {

// Every native the plug-in calls is looked up by hash on every call, so the table is indexed once
// into an open-addressed array (a probe or two, no allocation), each entry with its argument count
// and which of its arguments travel in the low 32 bits of their slot.
struct NativeIndex {
  // The mask Size - 1 stands in for a modulo only if Size is a power of two. Both probe loops need
  // a free slot to be sure of ending; 81 natives leave 175 of them.
  static const std::size_t Size = 256;  // a power of two, well above the table's size
  // The empty braces zero the array, and a null info is what marks a slot as free.
  NativeSignature slots[Size] = {};

  // Folds the upper half of the hash into the lower and keeps eight bits. For HashOfName the low
  // bytes of the halves are 0x85 and 0xB7, which combine to 0x32, so its search starts at slot 50.
  static std::size_t Home(uint64_t hash) { return static_cast<std::size_t>(hash ^ (hash >> 32)) & (Size - 1); }

  NativeIndex() {
    for (const NativeInfo& n : Table) {
      std::size_t i = Home(n.hash);
      while (slots[i].info != nullptr) i = (i + 1) & (Size - 1);
      NativeSignature& s = slots[i];
      s.hash = n.hash;
      s.info = &n;
      s.handler = n.handler;
      // The loop counts the arguments while it builds the masks, one bit per argument. "eeii"
      // gives argc 4, narrowArgs 15 and characterArgs 3; "ip" gives narrowArgs 1, as a pointer
      // needs its full slot. The longest row has 13 letters, well within the bits of the masks.
      for (s.argc = 0; n.args[s.argc] != '\0'; ++s.argc) {
        char kind = n.args[s.argc];
        if (kind == 'i' || kind == 'e' || kind == 'h' || kind == 'f') s.narrowArgs |= 1u << s.argc;
        if (kind == 'e') s.characterArgs |= 1u << s.argc;
      }
      // The first two flags go to every native, the third only to those with an 'e' argument.
      // DeleteEntity and ReleaseEntity take a pointer to a handle, so they do not get it.
      s.lateMask = World::WatchEveryCall | TimedCall | (s.characterArgs != 0 ? World::WatchCharacterArgs : 0);
    }
  }

  // Follows the same probe sequence as the constructor. Reaching a free slot proves that the hash
  // is not in the table, since insertion would have used that slot; this holds because nothing is
  // removed.
  const NativeSignature* Find(uint64_t hash) const {
    for (std::size_t i = Home(hash);; i = (i + 1) & (Size - 1)) {
      const NativeSignature& s = slots[i];
      if (s.info == nullptr) return nullptr;
      if (s.info->hash == hash) return &s;
    }
  }
};

// Filled by its constructor during static initialisation and read-only afterwards. Table stands
// above it in the same source, so it is ready by then. A lookup from another source's static
// initialiser could come before the index is filled.
const NativeIndex Index;

}  // namespace

// Gives nullptr for a hash that is not in the table. The pointer leads into the static index and
// stays good for the life of the program.
const NativeSignature* FindNativeSignature(uint64_t hash) { return Index.Find(hash); }

const NativeInfo* FindNative(uint64_t hash) {
  const NativeSignature* s = Index.Find(hash);
  return s != nullptr ? s->info : nullptr;
}

// Walks the table and compares whole names, case included, so it costs far more than a lookup by
// hash. The name must not be null, as strcmp reads it.
const NativeInfo* FindNativeByName(const char* name) {
  for (const NativeInfo& n : Table) {
    if (std::strcmp(n.name, name) == 0) return &n;
  }
  return nullptr;
}

const NativeInfo* NativeTable(std::size_t* count) {
  // The count is optional: a caller that wants just the table may pass nullptr.
  if (count != nullptr) *count = TableSize;
  return Table;
}

}  // namespace sim
