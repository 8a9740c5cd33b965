// The ranch book's pages: what an entry holds, and the book as text, read and written. Pure: no
// game, no file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "book/kept.h"
#include "host/types.h"

// One cow as the entry saw it, or (count above 1, in an entry folded small) that many cows about
// the place where they stood on average.
struct BookCow {
  Vec3 position;      // metres
  bool strays;        // in StrayList as well as in the herd
  int32_t count = 1;  // 1 .. BookMaxCows
};

// One cowboy as the entry saw him.
struct BookCowboy {
  int32_t skill;     // 1 .. 5
  float wage;        // cents per wage period
  bool working;
  Vec3 position;     // metres
  std::string name;  // BookNameMaxBytes at most, printable ASCII, no blank at either end
};

// The values of kept.h's rows, by name: kept[BookKeptPace] is the entry's pace.
enum BookKept : std::size_t {
#define BOOK_KEPT_INDEX(name, ...) BookKept##name,
  BOOK_KEPT_FIELDS(BOOK_KEPT_INDEX)
#undef BOOK_KEPT_INDEX
      BookKeptCount
};

// How the book writes a kept value and what it reads as one.
enum class BookValueKind { Flag, Whole, Decimal };
struct BookKeptFormat {
  const char* line;  // the entry's line it is written on
  const char* word;  // the word before it
  BookValueKind kind;
  float low, high;   // read beyond these, the book is damaged
  float fallback;    // an entry's value until set, and in place of one that is no number
  const char* change;
};
// kept.h's rows, in its order.
extern const BookKeptFormat BookKeptFields[BookKeptCount];

// The value as the book can keep it: within the row's bounds, the fallback for no number.
float BookKeptValue(std::size_t row, float value);

// The ranch as it stood at one moment of the game's calendar: all that is needed to stand it up
// again.
struct BookEntry {
  BookEntry();
  int64_t stampSeconds = 0;  // the game's calendar (seconds since 1 January 1898)
  std::string reason;        // one word for a reader: "purchase", "sale", "drive", ...
  float kept[BookKeptCount];   // kept.h's values, by BookKept; flags 0 or 1
  int32_t wagesPaidMsAgo = 0;  // game time since the last wage pass, 0 .. BookWageClockMaxMs
  std::vector<BookCow> cows;
  std::vector<BookCowboy> cowboys;
  // The entry's lines as the book writes them, kept by the fold so that a write formats only what
  // changed; empty until then. Whatever changes an entry in a book empties it.
  std::string asWritten;
};

// Entries oldest first, their stamps rising strictly.
struct RanchBook {
  std::vector<BookEntry> entries;
};

extern const char BookFirstLine[];                      // "Drover ranch book, version 1"
constexpr std::size_t BookMaxEntries = 160;             // older ones are folded away beyond this
constexpr std::size_t BookKeptWhole = 8;                // the newest entries keep each cow's place
constexpr std::size_t BookMaxBytes = 192u * 1024u;      // the written book, once folded
constexpr std::size_t BookMaxReadBytes = 1u << 20;      // a longer file is damaged
constexpr std::size_t BookMaxCows = 4096;               // in one entry
constexpr std::size_t BookMaxCowboys = 3;               // in one entry
constexpr std::size_t BookNameMaxBytes = 24;
constexpr std::size_t BookReasonMaxBytes = 24;
constexpr float BookCoordinateMax = 100000.0f;          // metres, either way
constexpr float BookPaceMax = 10.0f;
constexpr float BookWageMax = 100000.0f;                // cents
constexpr int32_t BookWageClockMaxMs = 24 * 3600 * 1000;
constexpr int32_t HerdingSkillMax = 2;

// The book as text, entries oldest first, one line per fact, "\n" ends each line.
std::string WriteBook(const RanchBook& book);

// Reads a whole book. False, with the first fault and its line number in *why, when the text is
// no book this version wrote whole: another first line, a line cut short or out of place, a
// value out of its range, stamps that do not rise, too many entries, cows or cowboys, or too
// many bytes. "\r\n" line ends are read as "\n". Nothing it is given makes it fail otherwise.
bool ReadBook(const char* text, std::size_t size, RanchBook* book, std::string* why);

// The latest entry stamped no later than the moment; null when none is that old.
const BookEntry* EntryAsOf(const RanchBook& book, int64_t stampSeconds);

// Drops the entries stamped later than the moment; true when it dropped any.
bool DropEntriesAfter(RanchBook& book, int64_t stampSeconds);

// Adds the entry as the newest: entries stamped later are dropped first and one stamped the same
// moment is replaced. Then folds the book within its bounds (FoldBook).
void AddEntry(RanchBook& book, BookEntry entry);

// Keeps the book within BookMaxEntries and BookMaxBytes, folding the oldest first and the newest
// BookKeptWhole entries last. While over either:
// - an entry that holds the same cows and cowboys as the one before it (the herd's place, a switch
//   or the standing moved on) gives way: a save made in its time comes back as the entry before,
//   with every cow and cowboy it had paid for, only where the herd stood a little earlier, and with
//   the wage clock of the later where a wage was paid between the two (never a wage owed twice);
// - else, over in bytes, an entry's cows are folded into two lines, the herd's and the strays',
//   each a count at their average place: a save made in its time gets every cow back, standing
//   together there;
// - else the oldest entry gives way: the book reaches back over the ranch's latest BookMaxEntries
//   changes of herd or hands (fewer at thousands of cows), and a save older than that finds the
//   ranch starting afresh.
void FoldBook(RanchBook& book);

// The cows an entry stands up: its cows, those of a folded line each on its own spot of a square
// about their average place, 2.5 m apart.
std::vector<BookCow> CowsOf(const BookEntry& e);
std::size_t CowCount(const BookEntry& e);

// "12 May 1899 at 14:30": the game's calendar at the moment, in the log's words.
std::string CalendarText(int64_t stampSeconds);
