// Field notes: each watched answer of the game, logged once per start of the script.
#include "log/field_notes.h"

#include <cstdio>
#include <string>

#include "host/natives.h"
#include "log/log.h"

// One start of the script: which notes are written, and the prompt whose restart is watched.
static bool UpperBoundNoted = false;
static bool CowboyBlipNoted = false;
static bool RaidGroundNoted = false;
static bool PromptRestartNoted = false;
static Prompt PromptRestarted = 0;  // read again at its next reading
static bool PaymentNoted = false;

static void Note(const std::string& text) { Log("field note: " + text); }

// EarlierPromptsNoted is left out on purpose of scope: it lasts the whole load, so a new start
// does not bring that note back.
void StartFieldNotes() {
  UpperBoundNoted = CowboyBlipNoted = RaidGroundNoted = PromptRestartNoted = false;
  PromptRestarted = 0;
  PaymentNoted = false;
}

int32_t DrawInRange(int32_t min, int32_t max) {
  int32_t value = RandomIntInRange(min, max);
  // With min equal to max the bound is the only value to expect, so a draw of 5 from (5, 5) proves
  // nothing and must not use up the note.
  if (!UpperBoundNoted && max > min && value == max) {
    UpperBoundNoted = true;
    Note("RandomIntInRange(" + std::to_string(min) + ", " + std::to_string(max) + ") gave its upper bound " +
         std::to_string(max) + ": the bound can come out");
  }
  return value;
}

void PayPlayer(int32_t cents) {
  Hash reason = HashOfName("ADD_REASON_DEFAULT");
  // Once the first payment has been noted, later ones skip both balance readings and only pay.
  if (PaymentNoted) {
    GiveCash(cents, reason);
    return;
  }
  // Read right before paying, so that the difference below holds this payment: 1000 before and
  // 1250 after gives 250.
  int32_t before = CashBalance();
  GiveCash(cents, reason);
  int32_t moved = CashBalance() - before;
  PaymentNoted = true;
  if (moved == cents)
    Note("a payment of " + Dollars(cents) + " with reason ADD_REASON_DEFAULT moved the balance by its amount");
  else
    Note("a payment of " + Dollars(cents) + " with reason ADD_REASON_DEFAULT moved the balance by " + Dollars(moved) +
         ", not by its amount");
}

void NoteCowboyBlip(Blip blip) {
  if (CowboyBlipNoted) return;
  CowboyBlipNoted = true;
  Note(blip == 0 ? "a blip with the cowboy's style came back as 0: the cowboys have no map blip"
                 : "a blip with the cowboy's style came back as a blip");
}

// Works over two readings. The first completed one stores its prompt's handle; the next reading of
// that same handle writes the note, whatever it answers. Handle 0 means none is stored yet.
void NotePromptReading(Prompt prompt, bool completed, const char* (*labelOf)(Prompt)) {
  if (PromptRestartNoted) return;
  if (PromptRestarted == 0) {
    if (completed) PromptRestarted = prompt;
    return;
  }
  // Other prompts read in between are passed over, completed or not, until the stored one comes
  // round again.
  if (prompt != PromptRestarted) return;
  PromptRestartNoted = true;
  Note(std::string("\"") + labelOf(prompt) + (completed ? "\" still answered completed at its next reading after its restart"
                                              : "\" answered not completed at its next reading after its restart"));
}

// Whole load: a later start notes nothing more.
static bool EarlierPromptsNoted = false;

// Only words the counts it is given: with 12 and 3 it logs "3 of the earlier start's 12 prompts".
// The deletion it mentions is not done here.
void NoteEarlierPrompts(int earlier, int stillValid) {
  if (EarlierPromptsNoted) return;
  EarlierPromptsNoted = true;
  std::string of = std::to_string(stillValid) + " of the earlier start's " + std::to_string(earlier) + " prompts";
  Note(stillValid == 0 ? "the script started again: none of the earlier start's " + std::to_string(earlier) +
                             " prompts was still valid (the game had cleared them)"
                       : "the script started again: " + of + " were still valid, and were deleted");
}

// The flag is set on the first call, so later raids in the same start log nothing.
void NoteRaidGround(int points, int queries, int fellBack) {
  if (RaidGroundNoted) return;
  RaidGroundNoted = true;
  Note("the raid's ground: " + std::to_string(points) + " spawn points took " + std::to_string(queries) +
       " ground queries; " + std::to_string(fellBack) + " fell back to the player's height");
}
