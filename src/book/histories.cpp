// The ranch book's histories: entries added to the one played now, save moments marked, the ranch
// of a loaded save found, and the history a start plays.
#include "book/histories.h"

#include <algorithm>
#include <climits>

const BookEntry* EntryAsOf(const BookHistory& history, int64_t stampSeconds) {
  const BookEntry* found = nullptr;
  for (const BookEntry& e : history.entries)
    if (e.stampSeconds <= stampSeconds) found = &e;
  return found;
}

void AddEntry(RanchBook& book, BookEntry entry) {
  std::vector<BookEntry>& entries = book.Played().entries;
  while (!entries.empty() && entries.back().stampSeconds >= entry.stampSeconds) entries.pop_back();
  entries.push_back(std::move(entry));
  FoldBook(book);
}

bool MarkSaveMoment(RanchBook& book, int64_t calendar) {
  BookHistory& h = book.Played();
  int64_t inForce = h.entries.empty() ? -1 : h.entries.back().stampSeconds;
  if (!h.saves.empty()) {
    BookSave& last = h.saves.back();
    if (last.entryStamp == inForce && calendar >= last.from && calendar <= last.to + BookSaveSlackSeconds) {
      if (calendar <= last.to) return false;
      last.to = calendar;
      return true;
    }
  }
  h.saves.push_back({calendar, calendar, inForce});
  if (h.saves.size() > BookMaxSaves) {
    book.Forget(h.saves.front().from, h.saves.front().to);
    h.saves.erase(h.saves.begin());
  }
  return true;
}

// The entry a save span of the history stands up: the newest no later than the one in force then
// (a fold may have let that one give way to the one before, which holds the same herd and hands).
static const BookEntry* EntryOfSave(const BookHistory& h, const BookSave& save) {
  return save.entryStamp < 0 ? nullptr : EntryAsOf(h, save.entryStamp);
}

BookFind FindRanchOfSave(const RanchBook& book, int64_t calendar, std::size_t first) {
  BookFind find;
  int64_t nearest = INT64_MAX;
  for (std::size_t i = book.histories.size(); i-- > first;) {
    const std::vector<BookSave>& saves = book.histories[i].saves;
    for (auto save = saves.rbegin(); save != saves.rend(); ++save) {
      if (calendar < save->from || calendar > save->to + BookSaveSlackSeconds) continue;
      int64_t gap = calendar > save->to ? calendar - save->to : 0;
      if (gap >= nearest) continue;
      nearest = gap;
      find.found = find.bySave = true;
      find.history = i;
      find.entry = EntryOfSave(book.histories[i], *save);
      find.beyondReach = find.entry == nullptr && save->entryStamp >= 0;
      find.savedAt = std::min(calendar, save->to);
    }
  }
  if (find.found) return find;
  if (first == 0 && book.forgottenFrom >= 0 && calendar >= book.forgottenFrom && calendar <= book.forgottenTo + BookSaveSlackSeconds) {
    find.beyondReach = true;  // a save of a history that gave way, most likely: guess nothing
    find.savedAt = calendar;
    return find;
  }
  for (std::size_t i = book.histories.size(); i-- > first;) {
    if (book.histories[i].began > calendar) continue;
    find.found = true;
    find.history = i;
    find.entry = EntryAsOf(book.histories[i], calendar);
    find.savedAt = calendar;
    return find;
  }
  return find;
}

void BeginPlaying(RanchBook& book, const BookFind& find, int64_t calendar) {
  if (find.found) {
    BookHistory& h = book.histories[find.history];
    bool atItsNewest = h.entries.empty() ? find.entry == nullptr : find.entry == &h.entries.back();
    bool nothingLater = (h.entries.empty() || h.entries.back().stampSeconds <= calendar) &&
                        (h.saves.empty() || h.saves.back().to <= calendar);
    // The history played most recently last: the one found is played again, whichever way.
    BookHistory found = std::move(h);
    book.histories.erase(book.histories.begin() + static_cast<std::ptrdiff_t>(find.history));
    if (atItsNewest && nothingLater) {
      book.histories.push_back(std::move(found));
      FoldBook(book);
      return;
    }
    BookHistory next;
    next.began = calendar;
    if (find.entry != nullptr) {
      next.entries.push_back(*find.entry);  // the entries moved with their history, not copied
      next.entries.back().stampSeconds = calendar;
      next.entries.back().asWritten.clear();
    }
    book.histories.push_back(std::move(found));
    book.histories.push_back(std::move(next));
  } else {
    BookHistory next;
    next.began = calendar;
    if (!book.histories.empty() && book.histories.back().entries.empty() && book.histories.back().saves.empty())
      book.histories.back() = next;  // an empty history holds nothing a save could need
    else
      book.histories.push_back(next);
  }
  FoldBook(book);
}

