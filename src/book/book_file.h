// Drover.ranch on disk: reading it without ever losing it, handing its bytes to the background
// writer, writes that failed tried again, and the player told on screen when the ranch cannot be
// kept. The rest of the book calls these and touches no file.
#pragma once

#include <cstdint>
#include <string>

constexpr char BookFileName[] = "Drover.ranch";
constexpr char NewBookFileName[] = "Drover.ranch.new";  // a replacement being written
constexpr char DamagedBookFileName[] = "Drover.ranch.bad";  // the first name a damaged book is set aside under
constexpr int32_t BookReadPatienceMs = 10000;  // game time a start tries to read a book refused to it
constexpr int32_t BookReadRetryMs = 500;       // between two of those tries
constexpr int32_t BookWriteRetryMs = 1000;     // game time between two tries of a write that failed
constexpr int32_t BookFailureNoticeMs = 4000;  // a write failing this long is told on screen
constexpr int32_t BookNoticeRepeatMs = 60000;  // and told again this often while it lasts
constexpr int BookMaxDamagedKept = 99;         // Drover.ranch.bad, .bad2 ... .bad99

enum class BookText {
  Missing,     // no book yet: the ranch starts afresh and the book is written at its first change
  Read,        // the text is the book's
  Unreadable,  // the book is there and could not be read: it must be neither replaced nor used
};

// The book's text, read at a start of the script. Drover.ranch where it is; where it is missing,
// a whole Drover.ranch.new (what a replacement interrupted between its two names leaves), which
// then takes the book's name. A UTF-8 byte-order mark before the text is left out. A book the
// system refuses to read is tried again for BookReadPatienceMs, frame by frame; after that it is
// Unreadable, the log says why and the screen that the ranch is not kept this time.
BookText ReadBookText(std::string* text);

// A book that is no book (the reader's fault in `why`) is moved aside under the first free name
// of Drover.ranch.bad, Drover.ranch.bad2 ... so that none set aside before is lost. False when it
// could not be: it must then be neither replaced nor used.
bool SetDamagedBookAside(const std::string& why);

// Hands the book's bytes to the background writer and goes on; the newest bytes handed over are
// those the file ends up holding. A write that fails is tried again by KeepBookFile.
void HandBookOver(std::string bytes);

// Hands the bytes over and waits, frame by frame, for the outcome: whether the book can be
// written now. When not, the log says why and the screen that the ranch cannot be kept until it
// can. For a start of the script, before anything of the ranch is created.
bool BookCanBeWrittenNow(std::string bytes);

// While a start waits for a book that could not be written: the bytes last handed over are tried
// again every BookWriteRetryMs; true once they were written (the screen says the ranch is kept).
bool BookWritableAgain(int32_t now);

// Each pass: a notice of the book's shown on screen; and while the book is kept (`kept`), how the
// latest write went, a failed one tried again every BookWriteRetryMs until it is written, the
// screen told when writing has failed for over BookFailureNoticeMs and again when the book is up
// to date.
void KeepBookFile(int32_t now, bool kept);

// Whether everything handed over is on disk; else, in *why, the player's words for what stops it.
bool BookUpToDate(std::string* why);
