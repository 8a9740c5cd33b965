// Keeping the ranch book: the ranch as it stands made an entry, the file read and replaced, and
// the ranch stood up again from it at a start of the script.
#include "book/book.h"

#include <algorithm>
#include <cmath>

#include "book/book_file.h"
#include "book/histories.h"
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

// The game's calendar runs this many times as fast as its timer: a day in 48 minutes of play.
constexpr int64_t CalendarSecondsPerGameSecond = 30;
// Game time between two writes of a save span that only grew (the calendar running in a menu).
constexpr int32_t SaveSpanWriteMs = 500;

// One start of the script: set by StandRanchUpAgain, kept by KeepRanchBook.
static bool BookOpen = false;       // KeepRanch, and the book read at this start
static bool StandUpWaits = false;   // KeepRanch, and the book read but not yet writable
static RanchBook Book;              // as the file holds it
static RanchDigest LastDigest;      // the ranch at the newest entry, or as stood up
static int32_t LastDriveEntryMs;    // game time of the last entry written while herding
static std::vector<Ped> LastRanchCharacters;  // cows and riders as the newest entry saw them
// The calendar of this start, seconds: the moment the loaded save was made, as near as the mode
// can read it (the first frame the loading screen was down).
static int32_t StartCalendarSeconds = -1;
// Whether a loading screen came before this start's stand-up: a save may have been loaded, of any
// history. Without one (the plug-in loaded again, the script started again) the world is the one
// played last, and so is its history.
static bool StartAfterLoadingScreen = false;
// Cows and cowboys paid for that the game would not create at this start's stand-up: every entry
// of this start keeps them, so that a later start brings them back.
static std::vector<BookCow> OwedCows;
static std::vector<BookCowboy> OwedCowboys;
// The characters an earlier start of the script left in the world (the hook started the script
// again with no save loaded): deleted before this start stands the ranch up, or, without
// KeepRanch, handed back to the game. Whole load.
static std::vector<Ped> EarlierStartsCharacters;
static bool StartedInThisLoad = false;  // a start of this load has stood the ranch up: whole load
// The save moment (the pause menu up, an autosave pending) while it lasts.
static bool InSaveMoment = false;
static bool SaveSpanUnwritten = false;
static int32_t LastSaveSpanWriteMs = 0;
// The calendar the wait keeper read on the first frame after a loading screen it met.
static int32_t CalendarAfterWaitedLoad = -1;

// The characters of the ranch as the newest entry (or the standing up) left it: after a loading
// screen, none of them left means the world was loaded from a save. The book lists them too, for
// a start after the plug-in is loaded again.
static void RememberRanchCharacters() {
  LastRanchCharacters = HerdList;
  for (const Cowboy& c : CowboyList) LastRanchCharacters.push_back(c.Rider);
  Book.characters.clear();
  for (Ped ped : LastRanchCharacters)
    if (ped != 0) Book.characters.push_back(ped);
  for (const Cowboy& c : CowboyList)
    if (c.Horse != 0) Book.characters.push_back(c.Horse);
  if (Book.characters.size() > BookMaxCharacters) Book.characters.resize(BookMaxCharacters);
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

// The ranch as it stands: living cows and cowboys only, a dead one being lost, and those this
// start owes. Stamped with the calendar, and after the played history's newest entry.
static BookEntry EntryNow(const char* reason, int32_t now) {
  BookEntry e;
  const std::vector<BookEntry>& played = Book.Played().entries;
  int64_t after = played.empty() ? int64_t(StartCalendarSeconds) - 1 : played.back().stampSeconds;
  e.stampSeconds = std::max<int64_t>({CalendarSeconds(), after + 1, 0});
  e.reason = reason;
  ReadRanchKept(e.kept);
  for (std::size_t i = 0; i < BookKeptCount; ++i) e.kept[i] = BookKeptValue(i, e.kept[i]);
  e.wagesPaidMsAgo = std::clamp(ElapsedMs(now, LastWageTime), int32_t(0), BookWageClockMaxMs);
  for (Ped cow : HerdList) {
    if (!IsAlive(cow) || e.cows.size() >= BookMaxCows) continue;
    bool strays = std::find(StrayList.begin(), StrayList.end(), cow) != StrayList.end();
    e.cows.push_back({BookPosition(EntityPosition(cow, 1, 1)), strays});
  }
  for (const BookCow& cow : OwedCows)
    if (CowCount(e) + static_cast<std::size_t>(cow.count) <= BookMaxCows) e.cows.push_back(cow);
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
  for (const BookCowboy& c : OwedCowboys)
    if (e.cowboys.size() < BookMaxCowboys) e.cowboys.push_back(c);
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

static std::string Counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The game time the entry's hands had worked since their last wage when the save was made: the
// entry's own clock, and the calendar between the entry and the save, up to one wage period.
static int32_t WagesPaidMsAgoAtSave(const BookEntry& e, int64_t savedAt) {
  int64_t sinceEntryMs = std::max<int64_t>(savedAt - e.stampSeconds, 0) * 1000 / CalendarSecondsPerGameSecond;
  int64_t ago = int64_t(e.wagesPaidMsAgo) + std::min<int64_t>(sinceEntryMs, WagePeriodMs);
  return static_cast<int32_t>(std::min<int64_t>(ago, BookWageClockMaxMs));
}

// The entry's cows and cowboys created on their ground, its switches and standing set, nothing
// charged. Those the game would not create are owed: the entries of this start keep them.
static void CreateTheRanchOf(const BookEntry& e, int64_t savedAt) {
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
    for (std::size_t i = 0; i < cows.size(); ++i)
      if (!ReturnCow(model, points[i], cows[i].strays)) OwedCows.push_back(cows[i]);
    ReleaseModel(model);
  }
  for (std::size_t i = 0; i < e.cowboys.size(); ++i) {
    Cowboy c;
    c.Skill = e.cowboys[i].skill;
    c.Wage = e.cowboys[i].wage;
    c.Working = e.cowboys[i].working;
    c.LastPosition = points[cows.size() + i];
    c.Name = e.cowboys[i].name;
    if (!ReturnCowboy(c)) OwedCowboys.push_back(e.cowboys[i]);
  }
  LastWageTime = TimeBefore(GameTimer(), WagesPaidMsAgoAtSave(e, savedAt));

  std::string line = "the ranch as it stood on " + CalendarText(e.stampSeconds) + " is back: " +
                     Counted(HerdList.size(), "cow", "cows") + ", " + Counted(CowboyList.size(), "cowboy", "cowboys");
  if (!OwedCows.empty() || !OwedCowboys.empty())
    line += " (the game would not create " + Counted(OwedCows.size(), "cow", "cows") + " and " +
            Counted(OwedCowboys.size(), "cowboy", "cowboys") + " of it: the book keeps them, paid for, for a later start)";
  Log(line);
}

// What an earlier start left in the world, gone before anything stands up: the characters the
// script listed when the hook started it again, and those the book lists (the plug-in loaded again
// with the world as it was). The game deletes only characters the script still owns: after a save
// load, none of these numbers names one.
static void DeleteEarlierStartsCharacters() {
  std::vector<Ped> earlier = EarlierStartsCharacters;
  // The book's list is an earlier load's: within this load the script's own lists are the truth.
  if (!StartedInThisLoad)
    for (uint32_t handle : Book.characters) earlier.push_back(static_cast<Ped>(handle));
  StartedInThisLoad = true;
  EarlierStartsCharacters.clear();
  Book.characters.clear();
  std::sort(earlier.begin(), earlier.end());
  earlier.erase(std::unique(earlier.begin(), earlier.end()), earlier.end());
  std::size_t deleted = 0;
  for (Ped ped : earlier) {
    if (ped == 0 || !EntityExists(ped)) continue;
    DeleteCharacter(&ped);
    ++deleted;
  }
  if (deleted > 0)
    Log("an earlier start's " + Counted(deleted, "character", "characters") +
        " of the ranch were still in the world: deleted before the ranch stands up again");
}

// Why the book stands up what it does, for the log.
static std::string HowFound(const BookFind& find, int64_t calendar, bool standsUp) {
  std::string when = CalendarText(calendar);
  if (find.beyondReach)
    return "the ranch book no longer reaches back to the save made on " + CalendarText(find.savedAt) +
           " (it keeps the latest " + std::to_string(BookMaxEntries) + " changes of all plays): the ranch starts afresh";
  if (!find.found) return "the ranch book holds nothing as old as " + when + " (a new game, or an older save): the ranch starts afresh";
  if (find.bySave)
    return "the ranch book knows the save made on " + CalendarText(find.savedAt) + ": " +
           (standsUp ? "the ranch of that save stands up again" : "the ranch had nothing then");
  if (!StartAfterLoadingScreen)
    return "the ranch book's play goes on (no save was loaded before this start): " +
           std::string(standsUp ? "the ranch stands up as the book last held it" : "it holds no ranch yet");
  return "the ranch book knows no save made on " + when + " (one made while the book could not be written, or " +
         "older than the book reaches): " +
         (standsUp ? "the newest ranch no later than it, in the play last played, stands up"
                                : "the play last played had nothing then, so the ranch starts afresh");
}

// The one stand-up of a start: the book read, the ranch of the loaded save found, written as the
// start of what is played now, and only then stood up; the player is in control.
static void StandUpFromTheBook() {
  int64_t calendar = std::max<int32_t>(StartCalendarSeconds, 0);
  bool found = false;
  if (!ReadBookFile(&Book, &found)) return;
  bool hadEntries = EntryCount(Book) > 0;
  BookFind find;
  if (!StartAfterLoadingScreen && !Book.histories.empty())
    find = FindRanchOfSave(Book, calendar, Book.histories.size() - 1);
  if (!find.found) find = FindRanchOfSave(Book, calendar);
  bool standsUp = find.entry != nullptr;
  BookEntry standing = standsUp ? *find.entry : BookEntry();
  int64_t savedAt = find.savedAt;
  BeginPlaying(Book, find, calendar);
  if (!BookCanBeWrittenNow(WriteBook(Book))) {
    StandUpWaits = true;
    return;
  }
  StandUpWaits = false;
  DeleteEarlierStartsCharacters();
  OwedCows.clear();
  OwedCowboys.clear();
  if (hadEntries) Log(HowFound(find, calendar, standsUp));  // find.entry went with BeginPlaying
  if (find.beyondReach) ShowStatusMessage("The ranch book no longer reaches back to this save. The ranch starts afresh.");
  if (standsUp) {
    CreateTheRanchOf(standing, savedAt);
    // What stands is the played history's newest entry from here on, a cow the game would not
    // create kept as owed: a save made later finds the ranch as it was paid for.
    AddEntry(Book, EntryNow("stood-up", GameTimer()));
  }
  else if (!found)
    Log(std::string("no ranch book yet: ") + BookFileName + " is written at the ranch's first change");
  BookOpen = true;
  LastDigest = DigestNow();
  LastDriveEntryMs = GameTimer();
  InSaveMoment = SaveSpanUnwritten = false;
  RememberRanchCharacters();
  if (found || standsUp) WriteBookFile();
}

void SetEarlierStartsCharactersAside() {
  for (Ped& cow : HerdList) {
    EarlierStartsCharacters.push_back(cow);
    cow = 0;
  }
  StrayList.clear();
  for (Cowboy& c : CowboyList) {
    EarlierStartsCharacters.push_back(c.Rider);
    EarlierStartsCharacters.push_back(c.Horse);
    c.Rider = c.Horse = 0;
  }
}

void StandRanchUpAgain() {
  BookOpen = false;
  StandUpWaits = false;
  if (!KeepRanch) {
    for (Ped& ped : EarlierStartsCharacters) ReleaseCharacter(&ped);
    EarlierStartsCharacters.clear();
    return;
  }
  // The earlier start's herd goes at once: the book holds it, paid for, and brings it back.
  for (Ped& ped : EarlierStartsCharacters) DeleteCharacter(&ped);
  EarlierStartsCharacters.clear();
  StartAfterLoadingScreen = false;
  StartCalendarSeconds = WaitForStandUpMoment(&StartAfterLoadingScreen);
  StandUpFromTheBook();
}

// Whether the game loaded a save behind the loading screen just gone (the hook need not start the
// script again): the calendar went back before the played history's newest entry, or not one of
// the ranch's characters is left. With a ranch of none, any loading screen may have been a load:
// the book tells what the save held, and after a fast travel that is the ranch as it stands.
static bool LoadedBehindTheScreen(int32_t calendar) {
  const std::vector<BookEntry>& played = Book.Played().entries;
  if (!played.empty() && calendar < played.back().stampSeconds) return true;
  for (Ped ped : LastRanchCharacters)
    if (EntityExists(ped)) return false;
  return true;
}

// A save loaded while the script ran on: what the mode still lists is gone from the world, and the
// ranch is stood up from the book as at a start of the script.
static void RestartRanchAfterALoad() {
  BookOpen = false;
  LoadingScreenInAWait = false;
  bool sawLoadingScreen = true;
  int32_t calendar = WaitForStandUpMoment(&sawLoadingScreen);
  if (CalendarAfterWaitedLoad >= 0) calendar = CalendarAfterWaitedLoad;
  CalendarAfterWaitedLoad = -1;
  if (!LoadedBehindTheScreen(calendar)) {
    BookOpen = true;
    return;
  }
  Log(LastRanchCharacters.empty()
          ? "a loading screen came and went with no ranch in the world: the book is asked what a save loaded then held"
          : "the game loaded a save while the script ran on: the ranch is stood up again from the book");
  SetEarlierStartsCharactersAside();
  HandBackHerd();
  HandBackCowboys();
  StartCalendarSeconds = calendar;
  StartAfterLoadingScreen = true;
  StandUpFromTheBook();
}

// While the game may save (the pause menu up, an autosave pending), the calendar is marked as a
// moment a save may hold, tied to the entry in force; the book is written as a span begins, as it
// grows (at most every SaveSpanWriteMs) and as the moment ends.
static void MarkSaveMoments(int32_t now) {
  // An empty book has nothing a save could be tied to: the game is not asked.
  bool moment = EntryCount(Book) > 0 && GameMaySave();
  if (moment) {
    const std::vector<BookSave>& saves = Book.Played().saves;
    BookSave last = saves.empty() ? BookSave{-1, -1, -1} : saves.back();
    if (MarkSaveMoment(Book, CalendarSeconds())) {
      bool began = saves.back().from != last.from || saves.back().entryStamp != last.entryStamp;
      if (began || PeriodPassed(now, LastSaveSpanWriteMs, SaveSpanWriteMs)) {
        WriteBookFile();
        LastSaveSpanWriteMs = now;
      } else {
        SaveSpanUnwritten = true;
      }
    }
  } else if (InSaveMoment && SaveSpanUnwritten) {
    WriteBookFile();
    SaveSpanUnwritten = false;
  }
  InSaveMoment = moment;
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
  if (reason == nullptr && HerdingActive && !HerdList.empty() && PeriodPassed(now, LastDriveEntryMs, BookDrivePeriodMs))
    reason = "drive";
  if (reason != nullptr) {
    if (HerdingActive && !HerdList.empty()) LastDriveEntryMs = now;
    LastDigest = digest;
    AddEntry(Book, EntryNow(reason, now));
    RememberRanchCharacters();
    WriteBookFile();
    SaveSpanUnwritten = false;
  }
  MarkSaveMoments(now);
}

void KeepRanchBookBeforeAWait() {
  if (!BookOpen) return;
  if (LoadingScreenActive()) {  // the loop's own step sees to the load once the pass is done
    LoadingScreenInAWait = true;
    CalendarAfterWaitedLoad = -1;
    return;
  }
  if (!LoadingScreenInAWait) return KeepRanchBook(GameTimer());
  if (CalendarAfterWaitedLoad < 0) CalendarAfterWaitedLoad = CalendarSeconds();
}
