// The ranch book's histories: what was played after each start, the moments the game could save
// in each, and which ranch a loaded save knew. Pure: no game, no file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "book/pages.h"

// Calendar seconds a save's moment may lie before the calendar read after its load: the calendar
// runs again from the first frame the loading screen is down, and a start reads it then or a
// little later.
constexpr int64_t BookSaveSlackSeconds = 10;

// The history's latest entry stamped no later than the moment; null when none is that old.
const BookEntry* EntryAsOf(const BookHistory& history, int64_t stampSeconds);

// Adds the entry as the newest of the history played now: its entries stamped later are dropped
// first and one stamped the same moment is replaced. Then folds the book within its bounds.
void AddEntry(RanchBook& book, BookEntry entry);

// Marks the calendar as a moment the game could save in, the played history's newest entry in
// force: the span of the history's last save grows when that entry is the same and the calendar
// follows on (within BookSaveSlackSeconds); else a new span begins. True when the book changed.
bool MarkSaveMoment(RanchBook& book, int64_t calendar);

// The ranch a save loaded with the calendar at `calendar` knew, as the book can tell:
// - the history one of whose save spans holds the calendar (or ends at most BookSaveSlackSeconds
//   before it), the nearest span, among equals the most recently played: its entry in force;
// - where no span does, the most recently played history begun no later than the calendar: its
//   newest entry no later than it;
// - else none: the ranch starts afresh.
struct BookFind {
  std::size_t history = 0;         // index into histories, when found
  bool found = false;              // a history was found (its entry may still be none)
  const BookEntry* entry = nullptr;  // null: nothing stands
  bool bySave = false;             // found by a save span
  bool beyondReach = false;        // the save's entry was folded away: the book no longer reaches it
  int64_t savedAt = 0;             // the calendar of the save, as near as the book knows
};
// Only the histories from `first` on are looked at (the last alone: the history played now).
BookFind FindRanchOfSave(const RanchBook& book, int64_t calendar, std::size_t first = 0);

// A start stands the found ranch up at the calendar: the found history goes on where the start is
// its newest moment; else a new history begins at the calendar, holding a copy of the entry found
// (stamped then) as its first. Either way the history is the one played now. The book is folded.
void BeginPlaying(RanchBook& book, const BookFind& find, int64_t calendar);
