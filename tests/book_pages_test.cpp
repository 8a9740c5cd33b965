// The ranch book's pages as pure helpers: good books read back as written, every damaged book is
// refused whole with the line at fault, the fold keeps the book bounded, the calendar in words.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "book/histories.h"

namespace {

// Builds an entry whose contents follow from its counts, so tests can tell entries apart by their
// herd size. Cow i stands at x = 1422.5 + i, and cows 0, 3, 6 and so on are strays. Cowboy i has
// skill i + 1, and just the first one works. The reader refuses skill 6, so an entry meant to be
// read back can have at most five cowboys here.
BookEntry Entry(int64_t stamp, int cows, int cowboys = 0) {
  BookEntry e;
  e.stampSeconds = stamp;
  e.reason = "purchase";
  e.kept[BookKeptHerding] = 1.0f;
  e.kept[BookKeptReputation] = -7.0f;
  e.kept[BookKeptHerdingSkill] = 2.0f;
  e.kept[BookKeptPace] = 2.0f;
  e.wagesPaidMsAgo = 123456;
  for (int i = 0; i < cows; ++i) e.cows.push_back({{1422.5f + i, -295.25f, 88.75f}, i % 3 == 0});
  for (int i = 0; i < cowboys; ++i) e.cowboys.push_back({i + 1, 10.0f + 5.0f * i, i == 0, {1.0f, 2.0f, 3.0f}, "Jake"});
  return e;
}

// Runs ReadBook over the text and hands back the book. On success why becomes the empty string, so
// callers tell a read book from a refused one by why and not by the book itself. The check inside
// makes each caller also prove that a refusal leaves no histories or characters half filled in.
RanchBook Read(const std::string& text, std::string* why = nullptr) {
  RanchBook book;
  std::string fault;
  bool read = ReadBook(text.data(), text.size(), &book, &fault);
  if (why != nullptr) *why = read ? "" : fault;
  EXPECT_TRUE(read || (book.histories.empty() && book.characters.empty())) << "a refused book gives nothing";
  return book;
}

// The base for the damaged books below, which name the line at fault by its place here: 2 is the
// entry, 3 the switches, 4 the standing, 5 and 6 the cows, 7 the cowboy and 8 the end. A line
// added or moved here shifts those expected numbers, and the ones for Good2, which reuses this
// text from "entry" on.
const char Good[] =
    "Drover ranch book, version 1\n"
    "entry 42876000 purchase\n"
    "switches herding 1 raids 0 cowboys 1 overlay 1\n"
    "standing reputation 3 skill 1 pace 1.00 wages-paid-ms-ago 4000\n"
    "cow 1422.70 295.06 88.96 herd\n"
    "cow -1.50 2.25 -3.00 stray\n"
    "cowboy 3 20.00 working 1420.00 290.00 88.00 Jake\n"
    "end\n";

// The same entry in a book of this version: two histories, the first with two saves.
const std::string Good2 = std::string("Drover ranch book, version 2\n"
                                      "characters 4098 4353\n"
                                      "forgotten 42870000 42875000\n"
                                      "history 42876000\n") +
                          std::string(Good).substr(std::string(Good).find("entry")) +
                          "save 42876010 42876020 42876000\n"
                          "save 42876030 42876030 none\n"
                          "history 42876015\n"
                          "entry 42876015 stood-up\n"
                          "switches herding 1 raids 0 cowboys 1 overlay 1\n"
                          "standing reputation 3 skill 1 pace 1.00 wages-paid-ms-ago 4000\n"
                          "end\n";

// Goes both ways round: first from text to a book and back, then from a book in memory to text and
// back. Good2 has to stay exactly as WriteBook would lay it out, down to the digits and blanks,
// because the comparison is of the whole text.
TEST(BookPages, WhatIsWrittenReadsBackTheSame) {
  {
    std::string why;
    RanchBook two = Read(Good2, &why);
    ASSERT_EQ(why, "");
    EXPECT_EQ(WriteBook(two), Good2);
    EXPECT_EQ(two.characters, (std::vector<uint32_t>{4098, 4353}));
    ASSERT_EQ(two.histories.size(), 2u);
    ASSERT_EQ(two.histories[0].saves.size(), 2u);
    // The word "none" in a save line reads as the stamp -1: the save was made with no entry in
    // force.
    EXPECT_EQ(two.histories[0].saves[1].entryStamp, -1);
    EXPECT_EQ(two.histories[1].began, 42876015);
  }
  RanchBook book;
  // Played() on a book with no history yet makes the first one, so tests can fill it straight
  // away.
  book.Played().entries = {Entry(100, 0), Entry(200, 5, 3), Entry(42876000, 1, 1)};
  std::string text = WriteBook(book);
  std::string why;
  RanchBook again = Read(text, &why);
  ASSERT_EQ(why, "");
  ASSERT_EQ(again.Played().entries.size(), 3u);
  // Comparing the second writing with the first also covers the fields that get no check of their
  // own below, such as the switches and the pace.
  EXPECT_EQ(WriteBook(again), text);
  const BookEntry& e = again.Played().entries[1];
  EXPECT_EQ(e.stampSeconds, 200);
  EXPECT_EQ(e.kept[BookKeptReputation], -7.0f);
  EXPECT_EQ(e.kept[BookKeptHerdingSkill], 2.0f);
  EXPECT_EQ(e.wagesPaidMsAgo, 123456);
  ASSERT_EQ(e.cows.size(), 5u);
  // Entry puts cow 1 at 1422.5 + 1. Further down, cow 3 is a stray because 3 % 3 is 0, and cowboy
  // 2 has skill 2 + 1.
  EXPECT_FLOAT_EQ(e.cows[1].position.x, 1423.5f);
  EXPECT_TRUE(e.cows[3].strays);
  EXPECT_FALSE(e.cows[1].strays);
  ASSERT_EQ(e.cowboys.size(), 3u);
  EXPECT_EQ(e.cowboys[2].skill, 3);
  EXPECT_TRUE(e.cowboys[0].working);
  EXPECT_EQ(e.cowboys[1].name, "Jake");
}

TEST(BookPages, GoodBooksAreRead) {
  struct Case {
    const char* what;
    std::string text;
    // Counted over all the histories of the book, so Good2 gives 2: one entry in each of its
    // histories.
    std::size_t entries;
  };
  std::string crlf;
  // Puts a carriage return before each newline and copies the other characters as they are.
  for (char c : std::string(Good)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // The folded case turns "cow 1422.70" into "cows 40 1422.70", one line that stands for 40 cows.
  // It still makes a single entry.
  const Case cases[] = {
      {"a book with no entry yet", "Drover ranch book, version 1\n", 0},
      {"one entry", Good, 1},
      {"line ends of a Windows editor", crlf, 1},
      {"a cowboy whose name has a blank inside", std::string(Good).replace(std::string(Good).find("Jake"), 4, "Big Jim"),
       1},
      {"a folded line of cows", std::string(Good).replace(0 + std::string(Good).find("cow 1422"), 4, "cows 40 "), 1},
      {"histories and saves", Good2, 2},
      {"no characters, a history of saves alone", "Drover ranch book, version 2\ncharacters\nforgotten none\nhistory 5\nsave 5 9 none\n", 0},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(EntryCount(Read(c.text, &why)), c.entries) << c.what << ": " << why;
    // A refused book also has 0 entries, so for the cases that expect 0 this check alone shows
    // that the book was read.
    EXPECT_EQ(why, "") << c.what;
  }
}

// Damages a good book in one place at a time and checks that the refusal names the right line.
// Read checks on the way that nothing of the damaged book comes through.
TEST(BookPages, DamagedBooksAreRefusedWhole) {
  const std::string good = Good;
  // Replaces the first place where from occurs. The text must hold it: otherwise find gives npos
  // and replace throws std::out_of_range, which shows up as a failed test and not as a case that
  // quietly tests nothing.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* what;
    std::string text;
    const char* fault;  // the start of the reason given
  };
  const Case cases[] = {
      {"empty", "", "line 1: not a ranch book"},
      {"a later version", with("version 1", "version 3"), "line 1: not a ranch book"},
      {"cut short inside an entry", good.substr(0, good.find("cowboy 3")), "line 7: the book ends inside an entry"},
      {"cut short inside a line", good.substr(0, good.size() - 2), "line 8: the book ends inside an entry"},
      {"cut short before the line end", good.substr(0, good.size() - 1), "line 8: the book ends inside an entry"},
      {"no end line", with("end\n", ""), "line 8: the book ends inside an entry"},
      {"a stamp that is no number", with("42876000", "4287x000"), "line 2: the entry's calendar stamp"},
      {"a stamp before the calendar", with("42876000", "-5"), "line 2: the entry's calendar stamp"},
      {"a stamp past any game", with("42876000", "99999999999"), "line 2: the entry's calendar stamp"},
      {"a reason of odd characters", with("purchase", "buy!"), "line 2: the entry's reason"},
      {"a switch neither 0 nor 1", with("raids 0", "raids 2"), "line 3: the switches"},
      {"the switches out of order", with("herding 1 raids 0", "raids 0 herding 1"), "line 3: the switches"},
      {"a reputation past its bound", with("reputation 3", "reputation 101"), "line 4: the standing"},
      {"a herding skill past its bound", with("skill 1 pace", "skill 3 pace"), "line 4: the standing"},
      {"a pace below nothing", with("pace 1.00", "pace -1.00"), "line 4: the standing"},
      {"a pace that is no number", with("pace 1.00", "pace nan"), "line 4: the standing"},
      {"a cow without its stray mark", with(" 88.96 herd", " 88.96"), "line 5: a cow"},
      {"a cow beyond the map", with("1422.70", "1e30"), "line 5: a cow"},
      {"a cow with two blanks", with("cow 1422.70", "cow  1422.70"), "line 5: a cow"},
      {"a folded line of one cow", with("cow 1422.70", "cows 1 1422.70"), "line 5: a cow"},
      {"a folded line with no count", with("cow 1422.70", "cows 1422.70"), "line 5: a cow"},
      {"a folded line past the bound", with("cow 1422.70", "cows 4097 1422.70"), "line 5: a cow"},
      {"a cowboy of skill 6", with("cowboy 3", "cowboy 6"), "line 7: a cowboy"},
      {"a cowboy with no name", with(" Jake", ""), "line 7: a cowboy"},
      {"a cowboy whose name has a tab", with("Jake", "Ja\tke"), "line 7: a cowboy"},
      {"a cowboy whose name is too long", with("Jake", std::string(BookNameMaxBytes + 1, 'J')), "line 7: a cowboy"},
      {"a cow after the cowboys", with("end\n", "cow 1.00 2.00 3.00 herd\nend\n"), "line 8: a cow after the cowboys"},
      {"a line no entry holds", with("end\n", "horse 1 2 3\nend\n"), "line 8: a line no entry holds"},
      {"two entries with one stamp", good + good.substr(good.find("entry")), "line 15: the entries' stamps do not rise"},
      {"a stray byte after the last entry", good + "x", "line 9: the book is cut short"},
      {"a nul byte inside", with("Jake", std::string("Ja\0ke", 5)), "line 7: a cowboy"},
  };
  const std::string good2 = Good2;
  // The same replacement on the version 2 text. Its lines run: 2 characters, 3 forgotten, 4
  // history, 5 to 11 the first entry, 12 and 13 its saves, 14 the second history.
  auto with2 = [&](const std::string& from, const std::string& to) {
    std::string text = good2;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const Case cases2[] = {
      {"no characters line", with2("characters 4098 4353\n", ""), "line 2: the ranch's characters"},
      {"a character that is no handle", with2("4353", "x"), "line 2: a character is no handle"},
      {"a history that begins at no moment", with2("history 42876000", "history soon"), "line 4: the history's start"},
      {"an entry before any history", with2("history 42876000\n", ""), "line 4: a history should begin here"},
      {"a save that ends before it begins", with2("42876010 42876020", "42876020 42876010"), "line 12: a save is not"},
      {"a save with no entry word", with2(" none", " nothing"), "line 13: a save is not"},
      {"saves out of order", with2("42876030 42876030", "42876000 42876000"), "line 13: the saves are out of order"},
      {"an entry after the saves", good2.substr(0, good2.find("history 42876015")) +
                                       good2.substr(good2.find("entry 42876015")),
       "line 14: an entry after the history's saves"},
      {"what was forgotten ending before it began", with2("42870000 42875000", "42875000 42870000"),
       "line 3: what the book forgot"},
      {"a version 1 book with a save", with("end\n", "end\nsave 1 2 none\n"), "line 9: an entry should begin"},
  };
  // The two arrays differ in length and so in type. Copied into vectors, they can go through one
  // loop.
  for (const std::vector<Case>& set : {std::vector<Case>(std::begin(cases), std::end(cases)),
                                       std::vector<Case>(std::begin(cases2), std::end(cases2))})
    for (const Case& c : set) {
      std::string why;
      Read(c.text, &why);
      // Searching backwards from position 0 can match only at the start, so this asks whether the
      // reason begins with the expected words. The rest of the reason is free to change.
      EXPECT_EQ(why.rfind(c.fault, 0), 0u) << c.what << ": " << why;
    }
}

// Makes books that are well formed but too big. They are filled directly and not through AddEntry,
// which would fold them back within the bounds before they were written.
TEST(BookPages, BooksBeyondTheBoundsAreRefused) {
  RanchBook many;
  // The <= is meant: it gives one entry more than BookMaxEntries.
  for (std::size_t i = 0; i <= BookMaxEntries; ++i) many.Played().entries.push_back(Entry(static_cast<int64_t>(i), 0));
  std::string why;
  Read(WriteBook(many), &why);
  EXPECT_EQ(why.rfind("line", 0), 0u);
  EXPECT_NE(why.find("more entries than a book keeps"), std::string::npos) << why;

  RanchBook herd;
  // One cow line too many, each line standing for a single cow. The case after it reaches the same
  // total with just two lines.
  herd.Played().entries = {Entry(1, static_cast<int>(BookMaxCows) + 1)};
  Read(WriteBook(herd), &why);
  EXPECT_NE(why.find("more cows than a book holds"), std::string::npos) << why;
  herd.Played().entries = {Entry(1, 1)};
  // Shows that the bound is on the cows a line stands for and not on the lines: a count of
  // BookMaxCows and one single cow make BookMaxCows + 1.
  herd.Played().entries[0].cows[0].count = static_cast<int32_t>(BookMaxCows);  // with the one below, past the bound
  herd.Played().entries[0].cows.push_back({{1.0f, 2.0f, 3.0f}, false});
  Read(WriteBook(herd), &why);
  EXPECT_NE(why.find("more cows than a book holds"), std::string::npos) << why;

  RanchBook crew;
  crew.Played().entries = {Entry(1, 0, 3)};
  std::string text = WriteBook(crew);
  // A fourth cowboy, correct in himself, goes in before the end line. An entry with three is read
  // in the first test, so the number of hands is the one thing left to refuse.
  text.insert(text.find("end\n"), "cowboy 1 10.00 idle 0.00 0.00 0.00 Buck\n");
  Read(text, &why);
  EXPECT_NE(why.find("more cowboys than a ranch hires"), std::string::npos) << why;

  // The filler alone is as long as the largest text that is read, and the first line takes it past
  // that. The reason must speak of the size, although the filler would be no good as a line
  // either.
  std::string huge = std::string(BookFirstLine) + "\n" + std::string(BookMaxReadBytes, '#');
  Read(huge, &why);
  EXPECT_NE(why.find("larger than any"), std::string::npos) << why;
}

// An entry holds from its own stamp until the next one. The herd sizes 1, 2 and 3 tell which entry
// was found: 199 still gives the one from 100, and 200 gives its own.
TEST(BookPages, TheEntryAsOfAMomentIsTheLatestNoLater) {
  RanchBook book;
  book.Played().entries = {Entry(100, 1), Entry(200, 2), Entry(300, 3)};
  struct Case {
    int64_t moment;
    int cows;  // -1: none that old
  } const cases[] = {{99, -1}, {100, 1}, {199, 1}, {200, 2}, {299, 2}, {300, 3}, {100000, 3}};
  for (const Case& c : cases) {
    const BookEntry* e = EntryAsOf(book.Played(), c.moment);
    EXPECT_EQ(e == nullptr ? -1 : static_cast<int>(e->cows.size()), c.cows) << c.moment;
  }
}

// AddEntry drops what the played history holds at or after the new stamp and then appends, which
// keeps the stamps rising as the reader demands. Here 200 is replaced and 300 goes, leaving 100
// and 200.
TEST(BookPages, ANewEntryReplacesItsOwnMomentAndAnyLaterInThePlayedHistoryOnly) {
  RanchBook book;
  book.Played().entries = {Entry(100, 4)};
  // The history at the back is the one Played() gives, so from here on the entry with four cows
  // belongs to another history.
  book.histories.emplace_back();
  book.Played().entries = {Entry(100, 1), Entry(200, 2), Entry(300, 3)};
  AddEntry(book, Entry(200, 7));
  ASSERT_EQ(book.Played().entries.size(), 2u);
  EXPECT_EQ(book.Played().entries[1].cows.size(), 7u);
  ASSERT_EQ(book.histories.size(), 2u);
  EXPECT_EQ(book.histories[0].entries[0].cows.size(), 4u) << "another history is left as it was";
}

// Two histories: the first played from 100 (saves at 150-160, 250 and 350), the second begun at
// 150 from an older save and played more recently (a save at 190).
RanchBook TwoHistories() {
  RanchBook book;
  BookHistory first;
  first.began = 100;
  first.entries = {Entry(100, 1), Entry(200, 2), Entry(300, 3)};
  // A save is the first calendar moment of its span, the last one, and the stamp of the entry in
  // force. {150, 160, 100} covers 150 to 160 with the herd of entry 100.
  first.saves = {{150, 160, 100}, {250, 250, 200}, {350, 350, 300}};
  BookHistory second;
  second.began = 150;
  second.entries = {Entry(150, 1), Entry(180, 5)};
  second.saves = {{190, 190, 180}};
  // The order is the order of play, the most recent last, whatever the stamps say.
  book.histories = {first, second};
  return book;
}

// A recorded save decides before any comparison of entry stamps. Calendar 155 lies in the first
// history's span of 150 to 160 and gives its entry from 100, with one cow, though the second
// history has an entry at 150. With no save to match, 400 falls to the history last played and its
// entry from 180, with five cows. That row needs BookSaveSlackSeconds to be below 50, the distance
// from the save at 350.
TEST(BookPages, ASaveFindsTheRanchOfTheHistoryItWasMadeIn) {
  RanchBook book = TwoHistories();
  struct Case {
    int64_t calendar;
    int cows;  // -1: nothing stands
    bool bySave;
    std::size_t history;
  } const cases[] = {
      {155, 1, true, 0},                              // the first history's save, though the second began at 150
      {190, 5, true, 1},                              // the second's
      {250, 2, true, 0},                              // an older save of the first, after the second was played
      {250 + BookSaveSlackSeconds, 2, true, 0},       // read a little after the save
      {350, 3, true, 0},                              // the first's newest
      {400, 5, false, 1},                             // no save: the newest no later, in the history last played
      {120, 1, false, 0},                             // before the second began: the first
  };
  for (const Case& c : cases) {
    BookFind f = FindRanchOfSave(book, c.calendar);
    ASSERT_TRUE(f.found) << c.calendar;
    EXPECT_EQ(f.entry == nullptr ? -1 : static_cast<int>(f.entry->cows.size()), c.cows) << c.calendar;
    EXPECT_EQ(f.bySave, c.bySave) << c.calendar;
    EXPECT_EQ(f.history, c.history) << c.calendar;
  }
  // The earliest entry of either history is stamped 100, so there is nothing to stand up. This is
  // a plain "not found", unlike the forgotten span below.
  EXPECT_FALSE(FindRanchOfSave(book, 99).found) << "older than every history: the ranch starts afresh";
  // Without this, 392 would be answered like 400 above, from the history last played. The
  // forgotten span turns that guess into beyondReach.
  book.Forget(390, 395);  // a history that gave way to the bounds covered these
  BookFind forgotten = FindRanchOfSave(book, 392);
  EXPECT_TRUE(!forgotten.found && forgotten.beyondReach) << "no guess from another history";
  // Found and holding an entry are two different things: this save is known, and what it knew was
  // an empty ranch. Callers must look at entry for null even when found is true, or they would
  // read through a null pointer here.
  book.histories[0].saves.push_back({400, 400, -1});  // a save made with nothing (after a sale of all)
  BookFind none = FindRanchOfSave(book, 400);
  EXPECT_TRUE(none.found && none.bySave && none.entry == nullptr);
}

// Covers the two ways BeginPlaying can go. Loading the newest state of a history moves that
// history to the back; loading an older state adds a new history, so that later play cannot
// overwrite what newer saves still need.
TEST(BookPages, AStartGoesOnWithItsHistoryAtItsNewestAndElseBeginsANewOne) {
  // The first history's newest save, loaded: it goes on, played most recently now.
  RanchBook book = TwoHistories();
  BeginPlaying(book, FindRanchOfSave(book, 350), 350);
  // Still two histories: the one begun at 100 moved from the front to the back, and nothing was
  // copied.
  ASSERT_EQ(book.histories.size(), 2u);
  EXPECT_EQ(book.Played().began, 100);
  EXPECT_EQ(book.Played().entries.size(), 3u);
  // An older save of it: a new history holding that entry, the first kept whole before it.
  book = TwoHistories();
  BeginPlaying(book, FindRanchOfSave(book, 250), 250);
  // The order is now the history begun at 150, the one begun at 100, and the new one begun at 250.
  ASSERT_EQ(book.histories.size(), 3u);
  EXPECT_EQ(book.histories[1].began, 100) << "the history loaded is played more recently than the other";
  EXPECT_EQ(book.histories[1].entries.size(), 3u);
  EXPECT_EQ(book.Played().began, 250);
  ASSERT_EQ(book.Played().entries.size(), 1u);
  // The entry in force at the save was stamped 200. Its copy in the new history gets the moment of
  // the load, 250, and keeps its two cows.
  EXPECT_EQ(book.Played().entries[0].stampSeconds, 250);
  EXPECT_EQ(CowCount(book.Played().entries[0]), 2u);
  // And every save of both is found as before.
  EXPECT_EQ(CowCount(*FindRanchOfSave(book, 190).entry), 5u);
  // The new history began at 250 and was played last, yet 350 still gives the three cows of the
  // history in which that save was made.
  EXPECT_EQ(CowCount(*FindRanchOfSave(book, 350).entry), 3u);
}

// MarkSaveMoment returns whether the book changed. 110 opens a span, 110 again changes nothing,
// and 115 stretches the same span to 110-115. Once another entry is in force, the next moment
// opens a span of its own, since a span names a single entry.
TEST(BookPages, ASaveSpanGrowsWhileItsEntryStandsAndStaysBounded) {
  RanchBook book;
  book.Played().entries = {Entry(100, 1)};
  EXPECT_TRUE(MarkSaveMoment(book, 110));
  EXPECT_FALSE(MarkSaveMoment(book, 110)) << "the calendar standing in the menu";
  EXPECT_TRUE(MarkSaveMoment(book, 115));
  ASSERT_EQ(book.Played().saves.size(), 1u);
  EXPECT_EQ(book.Played().saves[0].to, 115);
  AddEntry(book, Entry(116, 2));
  EXPECT_TRUE(MarkSaveMoment(book, 116));
  ASSERT_EQ(book.Played().saves.size(), 2u) << "another entry in force: another span";
  EXPECT_EQ(book.Played().saves[1].entryStamp, 116);
  // Marks BookMaxSaves moments, from 1000 to 1000 * BookMaxSaves. With the two spans already there
  // this would pass the bound. The last span begins at the last moment, so moments this far apart
  // are not joined even though the entry of 116 stands throughout.
  for (int64_t t = 1000; t < 1000 + 1000 * static_cast<int64_t>(BookMaxSaves); t += 1000) MarkSaveMoment(book, t);
  EXPECT_EQ(book.Played().saves.size(), BookMaxSaves);
  EXPECT_EQ(book.Played().saves.back().from, 1000 * static_cast<int64_t>(BookMaxSaves));
}

// The bound on entries holds for the whole book, while the entry that gives way comes from the
// history played longest ago.
TEST(BookPages, TheLeastRecentlyPlayedHistoryGivesWayFirst) {
  RanchBook book;
  for (int h = 0; h < 2; ++h) {
    BookHistory history;
    history.began = h * 100000;
    // Herds of 1 and 2 cows alternate, so no entry repeats the one before it and age alone
    // decides. BookMaxEntries has to be even: the two halves must fill the book exactly, or the
    // one entry added below would push nothing out.
    for (int i = 0; i < static_cast<int>(BookMaxEntries) / 2; ++i) history.entries.push_back(Entry(h * 100000 + i, i % 2 + 1));
    history.saves = {{h * 100000 + 5, h * 100000 + 5, h * 100000 + 5}};
    book.histories.push_back(history);
  }
  AddEntry(book, Entry(200000, 3));
  EXPECT_EQ(EntryCount(book), BookMaxEntries);
  EXPECT_EQ(book.histories[0].entries.front().stampSeconds, 1) << "the older history's oldest entry gave way";
  EXPECT_EQ(book.Played().entries.front().stampSeconds, 100000);
}

TEST(BookPages, TheFoldKeepsTheBookBoundedTheNewestWholeAndRepeatsGivingWayFirst) {
  RanchBook book;
  // Entries an hour apart, each herd different from the one before but for two old entries that
  // only repeat their neighbour's herd (the herd's place moved on).
  for (int i = 0; i < static_cast<int>(BookMaxEntries); ++i) book.Played().entries.push_back(Entry(i * 3600, i % 5));
  book.Played().entries[6] = Entry(6 * 3600, 5 % 5);
  book.Played().entries[12] = Entry(12 * 3600, 11 % 5);
  auto has = [&](int64_t stamp) {
    for (const BookEntry& e : book.Played().entries)
      if (e.stampSeconds == stamp) return true;
    return false;
  };
  // The book is full, so each entry added from here on costs one. The sizes 7, 8 and 7 differ from
  // their neighbours, which keeps the new entries from being repeats themselves.
  AddEntry(book, Entry(10000000, 7));
  ASSERT_EQ(book.Played().entries.size(), BookMaxEntries);
  EXPECT_FALSE(has(6 * 3600)) << "the oldest repeat went first";
  EXPECT_TRUE(has(0) && has(12 * 3600));
  AddEntry(book, Entry(10000001, 8));
  EXPECT_FALSE(has(12 * 3600)) << "then the next repeat";
  EXPECT_TRUE(has(0));
  AddEntry(book, Entry(10000002, 7));
  EXPECT_FALSE(has(0)) << "no repeat left: the oldest entry";
  EXPECT_TRUE(has(3600));
  // A save made in a repeat's time comes back with the herd of the entry before, the same herd.
  ASSERT_NE(EntryAsOf(book.Played(), 6 * 3600 + 10), nullptr);
  // With entry 6 gone, entry 5 answers for its time, and 5 % 5 is 0 cows.
  EXPECT_EQ(EntryAsOf(book.Played(), 6 * 3600 + 10)->cows.size(), 0u);
  EXPECT_EQ(book.Played().entries.back().stampSeconds, 10000002);
  // Entries 0, 6 and 12 are gone, so beyond them position p holds the entry first put at p + 3.
  // Position BookMaxEntries - BookKeptWhole is therefore that number plus 3, an hour each.
  EXPECT_EQ(book.Played().entries[book.Played().entries.size() - BookKeptWhole].stampSeconds, (BookMaxEntries - BookKeptWhole + 3) * 3600);

  RanchBook big;  // a herd so large that the bytes bound folds the herds of all but the newest
  // The stamp i doubles as the number of cows below the bound, which the loop below uses to work
  // out the herd it expects. The sizes all differ, so there is no repeat to drop.
  for (int i = 0; i < 20; ++i) AddEntry(big, Entry(i, static_cast<int>(BookMaxCows) - i));
  EXPECT_LE(WriteBook(big).size(), BookMaxBytes);
  ASSERT_EQ(big.Played().entries.size(), 20u) << "folding the herds was enough";
  // CowCount adds up the counts of the lines, so it stays the same when many cows are folded into
  // one line. The length of cows would not.
  for (const BookEntry& e : big.Played().entries) EXPECT_EQ(CowCount(e), BookMaxCows - static_cast<std::size_t>(e.stampSeconds));
  EXPECT_EQ(big.Played().entries.back().cows.size(), BookMaxCows - 19) << "the newest keeps each cow's place";
  std::string why;
  EXPECT_EQ(Read(WriteBook(big), &why).Played().entries.size(), big.Played().entries.size()) << why;
}

// A long play of 100 cows, the herd changing each time: a save made at any of the latest
// BookMaxEntries changes finds its herd whole, the newest with each cow's place, older ones
// standing together where they stood on average; the book stays within its bytes.
TEST(BookPages, ASaveFindsItsWholeHerdOverTheLatestChanges) {
  RanchBook book;
  const int changes = 3 * static_cast<int>(BookMaxEntries);
  // i % 7 changes at each step, so no entry repeats its neighbour and the oldest are the ones to
  // go. i % 4 keeps the hands between 0 and 3, as many as the reader accepts.
  for (int i = 0; i < changes; ++i) AddEntry(book, Entry(i * 60, 100 + i % 7, i % 4));
  EXPECT_LE(WriteBook(book).size(), BookMaxBytes);
  ASSERT_EQ(book.Played().entries.size(), BookMaxEntries);
  for (int i = changes - static_cast<int>(BookMaxEntries); i < changes; ++i) {
    // Entries lie 60 seconds apart, so 30 seconds on is midway between two changes and has to give
    // the earlier one.
    const BookEntry* e = EntryAsOf(book.Played(), i * 60 + 30);
    ASSERT_NE(e, nullptr) << i;
    EXPECT_EQ(e->stampSeconds, i * 60);
    EXPECT_EQ(CowCount(*e), static_cast<std::size_t>(100 + i % 7)) << i;
    EXPECT_EQ(e->cowboys.size(), static_cast<std::size_t>(i % 4)) << i;
  }
  EXPECT_EQ(book.Played().entries.back().cows.size(), 100u + (changes - 1) % 7);
  // One second before the oldest entry still kept, so no entry is old enough to answer.
  EXPECT_EQ(EntryAsOf(book.Played(), (changes - static_cast<int>(BookMaxEntries)) * 60 - 1), nullptr)
      << "older saves start afresh";

  // A folded entry stands its cows apart about their average place, strays and herd each.
  const BookEntry& old = book.Played().entries.front();
  // One line for the herd and one for the strays, in that order, each with a count and an average
  // place.
  ASSERT_EQ(old.cows.size(), 2u);
  // CowsOf turns the counts back into single cows, each with a place of its own.
  std::vector<BookCow> cows = CowsOf(old);
  ASSERT_EQ(cows.size(), CowCount(old));
  double x = 0.0;
  int strays = 0;
  for (std::size_t i = 0; i < cows.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      // The herd and the strays are each spread about their own average place, and the two groups
      // may overlap, so only cows of one kind are measured against each other.
      if (cows[i].strays != cows[j].strays) continue;
      EXPECT_GE(std::hypot(cows[i].position.x - cows[j].position.x, cows[i].position.y - cows[j].position.y), 2.4f);
    }
    x += cows[i].position.x;
    strays += cows[i].strays;
  }
  EXPECT_EQ(strays, old.cows[1].count);
  // Entry stood the n cows at 1422.5, 1423.5 and so on, which averages 1422.5 + (n - 1) / 2. For
  // 100 cows that is 1472. The 3.0 leaves room for the spread about the two places.
  double n = static_cast<double>(CowCount(old));
  EXPECT_NEAR(x / static_cast<double>(cows.size()), 1422.5 + (n - 1.0) / 2.0, 3.0) << "where the herd stood";
}

// A repeat folded into the entry before it passes on a wage paid in its time: a save made after
// that wage comes back with the wage paid, while a repeat with no wage between changes nothing.
TEST(BookPages, AFoldedRepeatPassesOnAWagePaidInItsTime) {
  struct Case {
    int32_t laterWagesPaidMsAgo;
    int32_t kept;
  } const cases[] = {{2000, 2000}, {290000, 123456}};
  for (const Case& c : cases) {
    RanchBook book;
    // Entry i has i cows, so the herds all differ, and the one put in at position 1 just below is
    // the only repeat to fold.
    for (int i = 0; i < static_cast<int>(BookMaxEntries); ++i) book.Played().entries.push_back(Entry(i * 3600, i, 1));
    book.Played().entries[1] = Entry(3600, 0, 1);  // repeats the herd and hand of the first entry
    book.Played().entries[1].wagesPaidMsAgo = c.laterWagesPaidMsAgo;
    AddEntry(book, Entry(10000000, 40, 1));
    ASSERT_EQ(book.Played().entries.size(), BookMaxEntries);
    ASSERT_EQ(book.Played().entries[0].stampSeconds, 0);
    EXPECT_EQ(book.Played().entries[1].stampSeconds, 2 * 3600) << "the repeat folded";
    EXPECT_EQ(book.Played().entries[0].wagesPaidMsAgo, c.kept) << c.laterWagesPaidMsAgo;
  }
}

// The count starts at midnight on 1 January 1898. 42876000 is 496 days and 6 hours: 365 days for
// 1898, then 131 days into 1899, which is 12 May at 06:00. Seconds short of a full minute are
// dropped, so 14:30:59 reads 14:30. The years 1898 to 1903 have 365 days each, which is why 365 *
// 6 + 59 days lands on 29 February 1904. A moment before the start reads as the start.
TEST(BookPages, TheCalendarInTheLogsWords) {
  struct Case {
    int64_t seconds;
    const char* text;
  } const cases[] = {
      {0, "1 January 1898 at 00:00"},
      {42876000, "12 May 1899 at 06:00"},
      {42876000 + 8 * 3600 + 30 * 60 + 59, "12 May 1899 at 14:30"},
      {(365 + 365 + 31 + 28) * 86400LL, "1 March 1900 at 00:00"},  // 1900 is no leap year
      {(365 * 6 + 31 + 28) * 86400LL, "29 February 1904 at 00:00"},
      {-1, "1 January 1898 at 00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(CalendarText(c.seconds), c.text) << c.seconds;
}

}  // namespace
