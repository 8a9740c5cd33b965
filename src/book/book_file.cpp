// The ranch book's file: read with patience, set aside when damaged, written in the background,
// tried again until written, and what stops it told to the player.
#include "book/book_file.h"

#include <memory>

#include "book/pages.h"
#include "host/files.h"
#include "host/natives.h"
#include "log/log.h"
#include "state/state.h"

static const char ByteOrderMark[] = "\xEF\xBB\xBF";

// One start of the script; the writer itself outlives it, and a start's first question of it may
// find a write of the start before still under way.
// Handed over last, kept to try again until written: the book's size again in memory only while
// a write fails.
static std::shared_ptr<const std::string> NewestBytes;
static bool OutcomeAwaited = false;  // handed over, and how it went not yet seen
static int32_t LastHandoverMs = 0;   // game time
static bool Failing = false;         // the latest write ended in failure
static int32_t FailingSinceMs = 0;   // game time the first of the failed writes was handed over
static FileError Failure;            // why the latest failed
static bool FailureShown = false;    // the screen has told of this failure
static int32_t FailureShownMs = 0;   // game time it last did
// A notice for the screen, shown by the next pass: one given while a start stands the ranch up
// would be drawn over by the loop's own first message.
static std::string PendingNotice;

// The player's words for what stops a file being read or written.
static std::string Because(const FileError& e) {
  switch (e.fault) {
    case FileFault::ReadOnly: return "the file is read-only";
    case FileFault::DiskFull: return "there is no room left on the disk";
    case FileFault::Held: return "another program is holding it";
    case FileFault::NoRight: return "Drover has no right to write in the game folder";
    case FileFault::Missing: return "the game folder cannot be found";
    default: return "the system refused (" + e.system + ")";
  }
}

static void Notice(const std::string& text) { PendingNotice = text; }

static void SkipByteOrderMark(std::string* text) {
  if (text->compare(0, sizeof ByteOrderMark - 1, ByteOrderMark) == 0) text->erase(0, sizeof ByteOrderMark - 1);
}

// A whole Drover.ranch.new where Drover.ranch is missing: the book, given the book's name.
static bool ReadInterruptedReplacement(std::string* text) {
  FileError e;
  std::string fresh, why;
  RanchBook book;
  if (!ReadPluginFileOrSayWhy(NewBookFileName, BookMaxReadBytes, &fresh, &e)) return false;
  SkipByteOrderMark(&fresh);
  if (!ReadBook(fresh.data(), fresh.size(), &book, &why)) return false;
  bool named = MovePluginFileToAFreeName(NewBookFileName, BookFileName);
  Log(std::string(BookFileName) + " is missing and " + NewBookFileName + " holds a whole book: it is the book" +
      (named ? std::string(", renamed ") + BookFileName : std::string(" (it could not be renamed yet)")));
  *text = fresh;
  return true;
}

// Frame by frame until the game time has passed. A start waits so before its ranch stands: not
// through the pass's waits, whose keeper writes the book this wait is reading.
static void WaitGameTime(int32_t ms) {
  int32_t from = GameTimer();
  while (!PeriodPassed(GameTimer(), from, ms)) scriptWait(0);
}

BookText ReadBookText(std::string* text) {
  FileError e;
  int32_t firstTryMs = GameTimer();
  while (!ReadPluginFileOrSayWhy(BookFileName, BookMaxReadBytes, text, &e)) {
    if (e.fault == FileFault::Missing) return ReadInterruptedReplacement(text) ? BookText::Read : BookText::Missing;
    if (PeriodPassed(GameTimer(), firstTryMs, BookReadPatienceMs)) {
      Log(std::string(BookFileName) + " cannot be read (" + e.system + "): it is left as it is, and the ranch is " +
          "neither brought back nor kept until the script starts again");
      Notice(std::string(BookFileName) + " cannot be read: " + Because(e) +
             ". Your ranch is not kept until you load a save or restart the game.");
      return BookText::Unreadable;
    }
    WaitGameTime(BookReadRetryMs);
  }
  SkipByteOrderMark(text);
  return BookText::Read;
}

bool SetDamagedBookAside(const std::string& why) {
  std::string aside = DamagedBookFileName;
  for (int n = 2; PluginFileExists(aside.c_str()) && n <= BookMaxDamagedKept; ++n)
    aside = DamagedBookFileName + std::to_string(n);
  bool moved = !PluginFileExists(aside.c_str()) && MovePluginFileToAFreeName(BookFileName, aside.c_str());
  if (moved) {
    Log(std::string(BookFileName) + " is damaged (" + why + "), moved aside to " + aside + ": the ranch starts afresh");
    return true;
  }
  Log(std::string(BookFileName) + " is damaged (" + why + ") and could not be moved aside: it is left as it is, " +
      "and the ranch is neither brought back nor kept until the script starts again");
  Notice(std::string(BookFileName) + " is damaged and cannot be set aside. Your ranch is not kept "
         "until you move it away and load a save.");
  return false;
}

void HandBookOver(std::string bytes) {
  NewestBytes = std::make_shared<const std::string>(std::move(bytes));
  OutcomeAwaited = true;
  LastHandoverMs = GameTimer();
  HandOverFileReplacement(BookFileName, NewestBytes);
}

// Whether the writer has dealt with the bytes handed over; if so, how it went (Failing, Failure).
static bool WriteEnded() {
  FileError e;
  if (!FileReplacementDone(&e)) return false;
  OutcomeAwaited = false;
  if (e.fault == FileFault::None) {
    Failing = false;
    NewestBytes.reset();
    return true;
  }
  if (!Failing) {
    FailingSinceMs = LastHandoverMs;
    Log(std::string(BookFileName) + " could not be written (" + e.system + "): trying again");
  }
  Failing = true;
  Failure = e;
  return true;
}

static void ShowCannotBeKept(int32_t now) {
  Notice("Your ranch cannot be kept until " + std::string(BookFileName) + " can be written: " + Because(Failure) + ".");
  FailureShown = true;
  FailureShownMs = now;
}

bool BookCanBeWrittenNow(std::string bytes) {
  HandBookOver(std::move(bytes));
  while (!WriteEnded()) scriptWait(0);  // not the pass's waits: their keeper would write the book again
  if (!Failing) return true;
  Log("the ranch is not stood up until " + std::string(BookFileName) + " can be written");
  ShowCannotBeKept(GameTimer());
  return false;
}

// A write ended in failure: tried again once its time has come, and the screen told.
static void TryAgain(int32_t now) {
  if (PeriodPassed(now, FailingSinceMs, BookFailureNoticeMs) &&
      (!FailureShown || PeriodPassed(now, FailureShownMs, BookNoticeRepeatMs)))
    ShowCannotBeKept(now);
  if (!PeriodPassed(now, LastHandoverMs, BookWriteRetryMs)) return;
  LastHandoverMs = now;
  OutcomeAwaited = true;
  HandOverFileReplacement(BookFileName, NewestBytes);
}

static void ToldUpToDate() {
  Log(std::string(BookFileName) + " is written again: the ranch is kept");
  if (FailureShown) Notice("Your ranch is kept again: " + std::string(BookFileName) + " is up to date.");
  FailureShown = false;
}

bool BookWritableAgain(int32_t now) {
  if (OutcomeAwaited && !WriteEnded()) return false;
  if (!Failing) {
    ToldUpToDate();
    return true;
  }
  TryAgain(now);
  return false;
}

void KeepBookFile(int32_t now, bool kept) {
  if (!PendingNotice.empty()) ShowStatusMessage(PendingNotice);
  PendingNotice.clear();
  if (!kept || (!OutcomeAwaited && !Failing)) return;
  bool wasFailing = Failing;
  if (OutcomeAwaited && !WriteEnded()) return;
  if (Failing)
    TryAgain(now);
  else if (wasFailing)
    ToldUpToDate();
}

bool BookUpToDate(std::string* why) {
  FileError e;
  if (!FileReplacementDone(&e)) {
    *why = "it is being written";
    return false;
  }
  if (e.fault == FileFault::None) return true;
  *why = Because(e);
  return false;
}
