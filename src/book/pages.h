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

// A span of the calendar in which the game could save (the pause menu up, an autosave pending),
// and the entry in force all through it: a save made then, loaded, stands that entry up.
struct BookSave {
  int64_t from = 0, to = 0;  // calendar seconds, from <= to
  int64_t entryStamp = -1;   // the stamp of the history's entry in force; -1 for none (no ranch yet)
};

// What was played after one start of the script: the entries, stamps rising strictly, and the
// spans in which a save could be made, in the order they came.
struct BookHistory {
  int64_t began = 0;  // the calendar at the start
  std::vector<BookEntry> entries;
  std::vector<BookSave> saves;
};

struct RanchBook {
  std::vector<BookHistory> histories;  // the least recently played first: the last is played now
  // The ranch's characters as the newest entry saw them (cows, riders, horses): a start that finds
  // them still in the world (the plug-in loaded again, no save loaded) deletes them first.
  std::vector<uint32_t> characters;
  // The calendar a history or save that gave way to the bounds covered, from the earliest to the
  // latest; -1 while none has. A save loaded from then that the book no longer finds is beyond its
  // reach: the ranch starts afresh rather than guess from another history.
  int64_t forgottenFrom = -1, forgottenTo = -1;
  void Forget(int64_t from, int64_t to);
  // The history played now; one begun at the calendar's start when there is none.
  BookHistory& Played();
};

extern const char BookFirstLine[];                      // "Drover ranch book, version 2"
extern const char BookFirstLineVersion1[];              // a book of one history and no saves
constexpr std::size_t BookMaxEntries = 320;             // older ones are folded away beyond this, all histories together
constexpr std::size_t BookMaxHistories = 96;            // the least recently played give way beyond this
constexpr std::size_t BookMaxSaves = 64;                // in one history, the oldest giving way
constexpr std::size_t BookKeptWhole = 8;                // the newest entries keep each cow's place
constexpr std::size_t BookMaxBytes = 192u * 1024u;      // the written book, once folded
constexpr std::size_t BookMaxReadBytes = 1u << 20;      // a longer file is damaged
constexpr std::size_t BookMaxCows = 4096;               // in one entry
constexpr std::size_t BookMaxCowboys = 3;               // in one entry
constexpr std::size_t BookMaxCharacters = BookMaxCows + 2 * BookMaxCowboys;
constexpr std::size_t BookNameMaxBytes = 24;
constexpr std::size_t BookReasonMaxBytes = 24;
constexpr float BookCoordinateMax = 100000.0f;          // metres, either way
constexpr float BookPaceMax = 10.0f;
constexpr float BookWageMax = 100000.0f;                // cents
constexpr int32_t BookWageClockMaxMs = 24 * 3600 * 1000;
constexpr int32_t HerdingSkillMax = 2;
// The book as text: the histories least recently played first, each with its entries oldest
// first and then its saves; one line per fact, "\n" ends each line.
std::string WriteBook(const RanchBook& book);

// Reads a whole book, of this version or of version 1 (one history, no saves). False, with the
// first fault and its line number in *why, when the text is no book these versions wrote whole:
// another first line, a line cut short or out of place, a value out of its range, stamps that do
// not rise within a history, saves out of order, too many entries, histories, saves, cows,
// cowboys or characters, or too many bytes. "\r\n" line ends are read as "\n". Nothing it is
// given makes it fail otherwise.
bool ReadBook(const char* text, std::size_t size, RanchBook* book, std::string* why);

// All entries of every history.
std::size_t EntryCount(const RanchBook& book);

// Keeps the book within its bounds: BookMaxHistories, the least recently played giving way; then
// BookMaxEntries and BookMaxBytes, the least recently played history's oldest entries first and
// the played history's newest BookKeptWhole last. While over either:
// - an entry that holds the same cows and cowboys as the one before it (the herd's place, a switch
//   or the standing moved on) gives way: a save made in its time comes back as the entry before,
//   with every cow and cowboy it had paid for, only where the herd stood a little earlier, and with
//   the wage clock of the later where a wage was paid between the two (never a wage owed twice);
// - else, over in bytes, an entry's cows are folded into two lines, the herd's and the strays',
//   each a count at their average place: a save made in its time gets every cow back, standing
//   together there;
// - else the oldest entry gives way: the book reaches back over the ranch's latest BookMaxEntries
//   changes of herd or hands (fewer at thousands of cows), and a save older than that finds the
//   ranch starting afresh;
// - else, with only saves left in the older histories, the least recently played gives way.
void FoldBook(RanchBook& book);

// The cows an entry stands up: its cows, those of a folded line each on its own spot of a square
// about their average place, 2.5 m apart.
std::vector<BookCow> CowsOf(const BookEntry& e);
std::size_t CowCount(const BookEntry& e);

// "12 May 1899 at 14:30": the game's calendar at the moment, in the log's words.
std::string CalendarText(int64_t stampSeconds);
