// Keeping the ranch book: the ranch as it stands made an entry, the file read and replaced, and
// the ranch stood up again from it at a start of the script.
#include "book/book.h"

#include <algorithm>
#include <cmath>

#include "book/book_file.h"
#include "book/pages.h"
#include "cowboys/cowboys.h"
#include "herd/herd.h"
#include "host/characters.h"
#include "host/files.h"
#include "host/ground.h"
#include "host/natives.h"
#include "host/waits.h"
#include "log/log.h"
#include "state/state.h"
#include "story/story.h"
#include "settings/settings.h"

// What a pass compares to tell whether the ranch changed: counts, sums of handles and the
// switches and standing, no native call.
struct RanchDigest {
  std::size_t cows = 0, strays = 0, cowboys = 0;
  uint64_t cowHandles = 0, cowboyRiders = 0;
  int32_t lastWageMs = 0;  // the wage clock while there are cowboys to pay
  float kept[BookKeptCount] = {};  // kept.h's values as the ranch holds them
};

// kept.h's rows bound to the ranch's own globals, each of a flag, a whole number or a decimal.
static float AsKept(bool v) { return v ? 1.0f : 0.0f; }
static float AsKept(int32_t v) { return static_cast<float>(v); }
static float AsKept(float v) { return v; }
static void SetKept(bool& v, float kept) { v = kept != 0.0f; }
static void SetKept(int32_t& v, float kept) { v = static_cast<int32_t>(kept); }
static void SetKept(float& v, float kept) { v = kept; }

static void ReadRanchKept(float* kept) {
#define BOOK_KEPT_READ(name, line, word, kind, low, high, fallback, value, change) kept[BookKept##name] = AsKept(value);
  BOOK_KEPT_FIELDS(BOOK_KEPT_READ)
#undef BOOK_KEPT_READ
}

static void SetRanchKept(const float* kept) {
#define BOOK_KEPT_SET(name, line, word, kind, low, high, fallback, value, change) SetKept(value, kept[BookKept##name]);
  BOOK_KEPT_FIELDS(BOOK_KEPT_SET)
#undef BOOK_KEPT_SET
}

// One start of the script: set by StandRanchUpAgain, kept by KeepRanchBook.
static bool BookOpen = false;       // KeepRanch, and the book read at this start
static bool StandUpWaits = false;   // KeepRanch, and the book read but not yet writable
static RanchBook Book;              // as the file holds it
static RanchDigest LastDigest;      // the ranch at the newest entry, or as stood up
static int32_t LastDriveEntryMs;    // game time of the last entry written while herding
static std::vector<Ped> LastRanchCharacters;  // cows and riders as the newest entry saw them
// The calendar read at this start, seconds: every entry of this start is stamped later than it.
// A save made at that moment holds the ranch the book held then, not the one stood up (a cow the
// game would not create at one load must come back at the next load of the same save), nor a
// purchase made before the calendar moved on.
static int32_t StartCalendarSeconds = -1;
static int32_t NewestEntryCalendarSeconds = -1;  // the calendar when the newest entry was written

// The characters of the ranch as the newest entry (or the standing up) left it: after a loading
// screen, none of them left means the world was loaded from a save.
static void RememberRanchCharacters() {
  LastRanchCharacters = HerdList;
  for (const Cowboy& c : CowboyList) LastRanchCharacters.push_back(c.Rider);
}

static RanchDigest DigestNow() {
  RanchDigest d;
  d.cows = HerdList.size();
  d.strays = StrayList.size();
  for (Ped cow : HerdList) d.cowHandles += cow;
  for (Ped cow : StrayList) d.cowHandles += static_cast<uint64_t>(cow) << 32;
  d.cowboys = CowboyList.size();
  // Whether a cowboy is at work changes with every herding pass; it is written with the next
  // change that matters, not for itself.
  for (const Cowboy& c : CowboyList) d.cowboyRiders += c.Rider;
  // A wage paid is written at once: a save made after it, loaded, must not find the wage due again.
  if (!CowboyList.empty()) d.lastWageMs = LastWageTime;
  ReadRanchKept(d.kept);
  return d;
}

// The word an entry gives for what changed, for a reader of the book; null when nothing did.
static const char* WhatChanged(const RanchDigest& a, const RanchDigest& b) {
  if (b.cows > a.cows) return "purchase";
  if (b.cows < a.cows) return "cows-gone";
  if (b.cowboys > a.cowboys) return "hire";
  if (b.cowboys < a.cowboys) return "cowboy-gone";
  if (b.cowHandles != a.cowHandles || b.strays != a.strays) return "herd";
  if (b.cowboyRiders != a.cowboyRiders) return "cowboys";
  for (std::size_t i = 0; i < BookKeptCount; ++i)
    if (b.kept[i] != a.kept[i]) return BookKeptFields[i].change;
  if (b.lastWageMs != a.lastWageMs) return "wages";
  return nullptr;
}

// A position the book can hold: within its bounds, never a number that is none.
static Vec3 BookPosition(const Vec3& p) {
  auto bound = [](float v) { return std::isfinite(v) ? std::clamp(v, -BookCoordinateMax, BookCoordinateMax) : 0.0f; };
  return {bound(p.x), bound(p.y), bound(p.z)};
}

static std::string BookName(const std::string& name) {
  std::string kept;
  for (char c : name)
    if (c > 0x20 && c < 0x7F && kept.size() < BookNameMaxBytes) kept += c;
  return kept.empty() ? std::string("Cowboy") : kept;
}

// The ranch as it stands: living cows and cowboys only, a dead one being lost.
static BookEntry EntryNow(const char* reason, int32_t now) {
  BookEntry e;
  NewestEntryCalendarSeconds = std::max<int32_t>(CalendarSeconds(), 0);
  e.stampSeconds = std::max<int64_t>(NewestEntryCalendarSeconds, int64_t(StartCalendarSeconds) + 1);
  e.reason = reason;
  ReadRanchKept(e.kept);
  for (std::size_t i = 0; i < BookKeptCount; ++i) e.kept[i] = BookKeptValue(i, e.kept[i]);
  e.wagesPaidMsAgo = std::clamp(ElapsedMs(now, LastWageTime), int32_t(0), BookWageClockMaxMs);
  for (Ped cow : HerdList) {
    if (!IsAlive(cow) || e.cows.size() >= BookMaxCows) continue;
    bool strays = std::find(StrayList.begin(), StrayList.end(), cow) != StrayList.end();
    e.cows.push_back({BookPosition(EntityPosition(cow, 1, 1)), strays});
  }
  for (const Cowboy& c : CowboyList) {
    if (!IsAlive(c.Rider) || e.cowboys.size() >= BookMaxCowboys) continue;
    BookCowboy b;
    b.skill = std::clamp(c.Skill, int32_t(1), int32_t(5));
    b.wage = std::isfinite(c.Wage) ? std::clamp(c.Wage, 0.0f, BookWageMax) : 0.0f;
    b.working = c.Working;
    b.position = BookPosition(EntityPosition(c.Rider, 1, 1));
    b.name = BookName(c.Name);
    e.cowboys.push_back(b);
  }
  return e;
}

static void WriteBookFile() { HandBookOver(WriteBook(Book)); }

// The book on disk; a damaged one set aside and an empty book instead. False when the book is
// there and can be neither read nor set aside: it must then be left alone.
static bool ReadBookFile(RanchBook* book, bool* found) {
  std::string text, why;
  *book = RanchBook();
  BookText read = ReadBookText(&text);
  *found = read != BookText::Missing;
  if (read != BookText::Read) return read == BookText::Missing;
  if (ReadBook(text.data(), text.size(), book, &why)) return true;
  *book = RanchBook();
  return SetDamagedBookAside(why);
}

static void WaitForPlayerInControl() { WaitForStandUpMoment(); }

static std::string Counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The entry's cows and cowboys created on their ground, its switches and standing set, nothing
// charged.
static void CreateTheRanchOf(const BookEntry& e) {
  SetRanchKept(e.kept);

  std::vector<BookCow> cows = CowsOf(e);
  std::vector<Vec3> points;
  for (const BookCow& cow : cows) points.push_back(cow.position);
  for (const BookCowboy& c : e.cowboys) points.push_back(c.position);
  GroundSearch ground;
  PutOnGround(points, ground);

  if (!cows.empty()) {
    Hash model = HashOfName("A_C_COW");
    LoadModel(model, 0);
    for (std::size_t i = 0; i < cows.size(); ++i) ReturnCow(model, points[i], cows[i].strays);
    ReleaseModel(model);
  }
  for (std::size_t i = 0; i < e.cowboys.size(); ++i) {
    Cowboy c;
    c.Skill = e.cowboys[i].skill;
    c.Wage = e.cowboys[i].wage;
    c.Working = e.cowboys[i].working;
    c.LastPosition = points[cows.size() + i];
    c.Name = e.cowboys[i].name;
    ReturnCowboy(c);
  }
  LastWageTime = TimeBefore(GameTimer(), e.wagesPaidMsAgo);

  std::size_t missingCows = cows.size() - HerdList.size(), missingCowboys = e.cowboys.size() - CowboyList.size();
  std::string line = "the ranch as it stood on " + CalendarText(e.stampSeconds) + " is back: " +
                     Counted(HerdList.size(), "cow", "cows") + ", " + Counted(CowboyList.size(), "cowboy", "cowboys");
  if (missingCows + missingCowboys > 0)
    line += " (the game would not create " + Counted(missingCows, "cow", "cows") + " and " +
            Counted(missingCowboys, "cowboy", "cowboys") + " of it)";
  Log(line);
}

// The one stand-up of a start: the calendar read, the book read, the future dropped, the ranch
// stood up as the newest entry left has it; the player is in control.
static void StandUpFromTheBook() {
  int32_t now = std::max<int32_t>(CalendarSeconds(), 0);
  StartCalendarSeconds = now;
  NewestEntryCalendarSeconds = now;
  bool found = false;
  if (!ReadBookFile(&Book, &found)) return;
  bool hadEntries = !Book.entries.empty();
  DropEntriesAfter(Book, now);
  if (!BookCanBeWrittenNow(WriteBook(Book))) {
    StandUpWaits = true;
    return;
  }
  StandUpWaits = false;
  if (!Book.entries.empty()) {
    CreateTheRanchOf(Book.entries.back());
    // What stands is the book's newest entry from here on, a cow the game would not create left
    // out: a save made later finds the ranch as it stood, not as it was meant to. The entry is
    // stamped after the calendar read, so a later load of this same save stands up the entry
    // read here again, with every cow that save paid for.
    AddEntry(Book, EntryNow("stood-up", GameTimer()));
    WriteBookFile();
  }
  else if (hadEntries)
    Log("the ranch book holds nothing as old as " + CalendarText(now) +
        " (a new game, or an older save): the ranch starts afresh");
  else if (!found)
    Log(std::string("no ranch book yet: ") + BookFileName + " is written at the ranch's first change");
  BookOpen = true;
  LastDigest = DigestNow();
  LastDriveEntryMs = GameTimer();
  RememberRanchCharacters();
}

void StandRanchUpAgain() {
  BookOpen = false;
  StandUpWaits = false;
  if (!KeepRanch) return;
  WaitForPlayerInControl();
  StandUpFromTheBook();
}

// Whether the game loaded a save behind the loading screen just gone (the hook need not start the
// script again): the calendar went back before the book's newest entry, or not one of the ranch's
// characters is left. A loading screen with neither (a fast travel) changes nothing.
static bool LoadedBehindTheScreen() {
  if (!Book.entries.empty() && CalendarSeconds() < NewestEntryCalendarSeconds) return true;
  if (LastRanchCharacters.empty()) return false;
  for (Ped ped : LastRanchCharacters)
    if (EntityExists(ped)) return false;
  return true;
}

// A save loaded while the script ran on: what the mode still lists is gone from the world, and the
// ranch is stood up from the book as at a start of the script.
static void RestartRanchAfterALoad() {
  BookOpen = false;
  LoadingScreenInAWait = false;
  WaitForPlayerInControl();
  if (!LoadedBehindTheScreen()) {
    BookOpen = true;
    return;
  }
  Log("the game loaded a save while the script ran on: the ranch is stood up again from the book");
  HandBackHerd();
  HandBackCowboys();
  StandUpFromTheBook();
}

void KeepRanchBook(int32_t now) {
  KeepBookFile(now, BookOpen);
  if (!BookOpen) {
    if (StandUpWaits && BookWritableAgain(now)) StandUpFromTheBook();
    return;
  }
  if (LoadingScreenActive() || LoadingScreenInAWait) return RestartRanchAfterALoad();
  RanchDigest digest = DigestNow();
  const char* reason = WhatChanged(LastDigest, digest);
  if (reason == nullptr) {
    if (!HerdingActive || HerdList.empty() || !PeriodPassed(now, LastDriveEntryMs, BookDrivePeriodMs)) return;
    reason = "drive";
  }
  if (HerdingActive && !HerdList.empty()) LastDriveEntryMs = now;
  LastDigest = digest;
  AddEntry(Book, EntryNow(reason, now));
  WriteBookFile();
  RememberRanchCharacters();
}

void KeepRanchBookBeforeAWait() {
  if (!BookOpen) return;
  if (LoadingScreenActive()) {  // the loop's own step sees to the load once the pass is done
    LoadingScreenInAWait = true;
    return;
  }
  if (!LoadingScreenInAWait) KeepRanchBook(GameTimer());
}
