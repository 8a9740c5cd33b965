// Field notes: what the game answered where nobody outside it can tell ahead (a payment, a
// blip's style, the random range's upper bound, a prompt after its restart, ground far away), one
// short line each in Drover.log, once per start of the script, so that a player's log settles it.
// Each note only watches: the mode plays the same whatever the answer.
#pragma once

#include <cstdint>

#include "host/types.h"

// Every note may be written again: a new start of the script notes afresh.
void StartFieldNotes();

// RandomIntInRange, noting the first draw that comes out at the upper bound (the game's own
// scripts take the bound as excluded).
int32_t DrawInRange(int32_t min, int32_t max);

// GiveCash with the reason the game's own scripts pay with (ADD_REASON_DEFAULT), noting for the
// first payment whether the balance moved by the amount. The payment is made once either way.
void PayPlayer(int32_t cents);

// Notes, for the first cowboy blip, whether the game gave a blip for the cowboy's style or 0.
void NoteCowboyBlip(Blip blip);

// Called with every reading of a prompt's completion: notes whether the first prompt restarted
// still answered completed on its next reading. labelOf names a prompt, asked only for the note.
void NotePromptReading(Prompt prompt, bool completed, const char* (*labelOf)(Prompt));

// Notes, at the first start of the script after another in this load, how many of the earlier
// start's prompts the game still held (a save load may clear them).
void NoteEarlierPrompts(int earlier, int stillValid);

// Notes the first raid's search for the ground: its spawn points, the queries it took, and how
// many points fell back to the player's height.
void NoteRaidGround(int points, int queries, int fellBack);
