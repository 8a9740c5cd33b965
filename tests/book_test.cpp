// The ranch book played through the game: what it keeps with KeepRanch, and what a save load, an
// older save, a restart of the game, a damaged book and a power cut in a write leave. The same
// file runs on the host build and against Drover.asi under Wine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game_folder.h"
#include "sim_fixture.h"

namespace {

constexpr Vec3 FirstBuyCamp = NthCamp(CampKind::Buy, 0).position;
constexpr float CampX = FirstBuyCamp.x, CampY = FirstBuyCamp.y, CampZ = FirstBuyCamp.z;  // the first buy camp
const char KeepRanchIni[] = "[Ranch]\nKeepRanch = yes\n";

class BookTest : public SimTest {
 protected:
  BookTest() : folder_("Game") {}
  ~BookTest() override { driver_.reset(); }

  // Loads the plug-in from the game folder with the settings given, the player at the camp.
  void Start(const std::string& ini = KeepRanchIni) {
    folder_.Write("Drover.ini", ini);
    options.pluginFolder = folder_.Path();
    LoadPlugin();
    d().SetCash(100000);
    d().SetPlayerPosition(CampX, CampY, CampZ);
    d().RunFrames(2);
  }

  int Cows() const { return static_cast<int>(driver_->Characters(sim::Role::Cow).size()); }
  int Riders() const { return static_cast<int>(driver_->Characters(sim::Role::Cowboy).size()); }

  void BuyCows(int n) {
    for (int i = 0; i < n; ++i) {
      int before = Cows();
      ASSERT_TRUE(d().CompletePrompt("Buy Cows"));
      ASSERT_TRUE(d().RunUntil([&] { return Cows() == before + 1; }, 100));
    }
    d().RunFor(1000);  // the pause after a purchase
  }

  void Hire() {
    int before = Riders();
    ASSERT_TRUE(d().CompletePrompt("Hire Cowboy"));
    ASSERT_TRUE(d().RunUntil([&] { return Riders() == before + 1; }, 200));
    d().RunFor(1000);
  }

  // The overlay's cowboy lines: "  Jake (Skill:3 IDLE)".
  std::vector<std::string> CowboyLines() const {
    std::vector<std::string> lines;
    for (const sim::ScreenText& t : driver_->Texts())
      if (t.text.rfind("  ", 0) == 0 && t.text.find(" (Skill:") != std::string::npos) lines.push_back(t.text);
    return lines;
  }

  // Money the mode took after the ledger's entry `from`.
  int32_t TakenSince(std::size_t from) const {
    int32_t taken = 0;
    for (std::size_t i = from; i < driver_->Ledger().size(); ++i)
      if (driver_->Ledger()[i].kind == "take") taken -= driver_->Ledger()[i].delta;
    return taken;
  }

  bool WaitForCows(int n) {
    return d().RunUntil([&] { return Cows() == n; }, 600) && (d().RunFrames(30), Cows() == n);
  }

  std::vector<std::string> BackLines() const { return folder_.LogLinesStartingWith("the ranch as it stood on "); }

  GameFolder folder_;
};

TEST_F(BookTest, WithoutKeepRanchNothingIsWrittenAndALoadStartsAfresh) {
  Start("");
  BuyCows(2);
  d().SaveGame();
  d().LoadSave();
  d().RunFrames(200);
  EXPECT_EQ(Cows(), 0);
  EXPECT_FALSE(folder_.Has("Drover.ranch"));
  EXPECT_NE(folder_.Read("Drover.log").find("KeepRanch=false"), std::string::npos);
}

TEST_F(BookTest, ACowPaidForBeforeTheSaveIsBackAndOnePaidForAfterIsNot) {
  Start();
  BuyCows(3);
  Hire();
  std::vector<std::string> crew = CowboyLines();
  ASSERT_EQ(crew.size(), 1u);
  d().TapKey(sim::KeyPageUp);  // raids on: a switch the book keeps
  d().RunFrames(2);
  d().SaveGame();
  int32_t saved = d().Cash();
  d().RunFor(1000);
  BuyCows(2);
  Hire();
  ASSERT_EQ(Cows(), 5);

  std::size_t ledgerAtLoad = d().Ledger().size();
  d().LoadSave();
  ASSERT_TRUE(WaitForCows(3));
  EXPECT_TRUE(d().RunUntil([&] { return Riders() == 1; }, 300));
  d().RunFrames(2);
  EXPECT_EQ(d().Cash(), saved) << "the money as saved";
  EXPECT_EQ(TakenSince(ledgerAtLoad), 0) << "nothing charged for what came back";
  EXPECT_EQ(CowboyLines(), crew) << "the cowboy rides again with his name, skill and work";
  EXPECT_TRUE(d().TextShown("Toggle Rustlers (PageUp): ENABLED")) << "the raids switch as it was";
  ASSERT_EQ(BackLines().size(), 1u);
  EXPECT_EQ(BackLines()[0].substr(BackLines()[0].find(" is back: ")), " is back: 3 cows, 1 cowboy");
  for (const sim::Character* cow : d().Characters(sim::Role::Cow)) {
    sim::Pos p = d().world().PositionOf(*cow);
    EXPECT_LT(std::hypot(p.x - CampX, p.y - CampY), 30.0f) << "the cows stand where the herd was";
  }
}

TEST_F(BookTest, ARestartOfTheGameBringsBackTheLatestSavesRanch) {
  Start();
  BuyCows(4);
  d().SaveGame();
  int32_t saved = d().Cash();
  d().RunFor(1000);
  BuyCows(1);
  ASSERT_TRUE(d().RestartGame());
  ASSERT_TRUE(WaitForCows(4));
  EXPECT_EQ(d().Cash(), saved);
  ASSERT_EQ(BackLines().size(), 1u) << "the log starts afresh with the load";
  EXPECT_NE(BackLines()[0].find(" is back: 4 cows, 0 cowboys"), std::string::npos) << BackLines()[0];
}

// The hook may leave the script running when the game loads a save: the loading screen and the
// calendar gone back tell the loop, which stands the ranch up as a start would; a loading screen
// with no load behind it (a fast travel) changes nothing.
TEST_F(BookTest, ASaveLoadedWhileTheScriptRunsOnBringsTheRanchBackToo) {
  Start();
  d().Readings().restartsScriptOnLoad = false;
  BuyCows(2);
  d().SaveGame();
  d().RunFor(1000);
  BuyCows(1);
  std::vector<uint32_t> before;
  for (const sim::Character* cow : d().Characters(sim::Role::Cow)) before.push_back(cow->handle);
  d().world().ShowLoadingScreen();  // a fast travel
  d().RunFrames(200);
  std::vector<uint32_t> after;
  for (const sim::Character* cow : d().Characters(sim::Role::Cow)) after.push_back(cow->handle);
  EXPECT_EQ(after, before);
  int32_t saved = d().Saves().back().cash;
  std::size_t ledgerAtLoad = d().Ledger().size();
  d().LoadSave();
  ASSERT_TRUE(WaitForCows(2));
  EXPECT_EQ(d().Cash(), saved);
  EXPECT_EQ(TakenSince(ledgerAtLoad), 0);
  EXPECT_EQ(folder_.LogLinesStartingWith("the game loaded a save while the script ran on").size(), 1u);
}

// A hire still waiting for its cowboy when the game loads a save, the script running on: the
// cowboy is not the loaded game's, nothing is taken for him, and the save's ranch stands.
TEST_F(BookTest, AHireCaughtByASaveLoadIsDroppedWithNothingTaken) {
  Start();
  d().Readings().restartsScriptOnLoad = false;
  BuyCows(2);
  d().SaveGame();
  d().RunFor(1000);
  int32_t saved = d().Saves().back().cash;
  d().world().modelLoadFrames = 60;
  ASSERT_TRUE(d().CompletePrompt("Hire Cowboy"));
  d().RunFrames(5);  // the pause after the prompt, before the models
  std::size_t ledgerAtLoad = d().Ledger().size();
  d().LoadSave();
  ASSERT_TRUE(WaitForCows(2));
  d().RunFor(5000);
  EXPECT_EQ(Riders(), 0);
  EXPECT_EQ(d().Cash(), saved);
  EXPECT_EQ(TakenSince(ledgerAtLoad), 0);
}

TEST_F(BookTest, TheLogSaysTheCalendarOfTheEntryThatCameBack) {
  Start();
  d().SetCalendarSeconds(42876000 + 8 * 3600 + 30 * 60);  // 12 May 1899, 14:30
  BuyCows(1);
  d().SaveGame();
  d().LoadSave();
  ASSERT_TRUE(WaitForCows(1));
  ASSERT_EQ(BackLines().size(), 1u);
  EXPECT_EQ(BackLines()[0], "the ranch as it stood on 12 May 1899 at 14:30 is back: 1 cow, 0 cowboys");
}

TEST_F(BookTest, AnOlderSaveLoadedLosesNothingOfTheNewerOne) {
  Start();
  d().SaveGame();  // A: before the ranch had anything
  d().RunFor(2000);
  BuyCows(3);
  d().SaveGame();  // B: three cows paid for
  int32_t cashAtB = d().Cash();
  d().LoadSave(0);
  d().RunFrames(200);
  EXPECT_EQ(Cows(), 0) << "A knew no cow";
  EXPECT_NE(folder_.Read("Drover.ranch").find("cow "), std::string::npos) << "B's cows are still in the book";
  BuyCows(1);  // a second history, played from A
  d().LoadSave(1);
  ASSERT_TRUE(WaitForCows(3)) << "B paid for three";
  d().RunFrames(100);
  EXPECT_EQ(Cows(), 3);
  EXPECT_EQ(d().Cash(), cashAtB);
}

TEST_F(BookTest, CowsLostBeforeTheSaveStayLost) {
  Start();
  BuyCows(3);
  d().TapKey(sim::KeyK);  // herding: the pass hands dead cows back and the herd shrinks
  d().RunFrames(2);
  d().Kill(d().Characters(sim::Role::Cow)[0]->handle);
  d().RunFor(2000);
  d().SaveGame();
  d().LoadSave();
  ASSERT_TRUE(WaitForCows(2));
}

// The entry a start writes for the ranch it stood up is stamped after the calendar it read: a cow
// the game would not create at one load of a save comes back at the next load of that save.
TEST_F(BookTest, ACowTheGameWouldNotCreateAtALoadIsBackAtTheNextLoadOfThatSave) {
  Start();
  BuyCows(4);
  d().SaveGame();
  d().FailNextCreationsOf("A_C_COW", 3);
  d().LoadSave();
  ASSERT_TRUE(WaitForCows(1));
  d().RunFor(1000);

  d().LoadSave();
  EXPECT_TRUE(WaitForCows(4)) << Cows() << " cows stand for the save's 4";
  ASSERT_TRUE(d().RestartGame());
  EXPECT_TRUE(WaitForCows(4)) << Cows() << " cows stand for the save's 4";

  // Kept as paid for through the play after the load: a save made then brings them back too.
  d().FailNextCreationsOf("A_C_COW", 2);
  d().LoadSave();
  ASSERT_TRUE(WaitForCows(2));
  d().RunFor(5000);
  d().SaveGame();
  d().LoadSave();
  EXPECT_TRUE(WaitForCows(4)) << Cows() << " cows stand for the 4 paid for";
}

// A save made just after a wage was paid already holds the money paid: loaded, it owes the cowboy
// nothing until the wage after, whenever the book's entry before the wage was written.
TEST_F(BookTest, AWagePaidBeforeTheSaveIsNotTakenAgainAfterTheLoad) {
  Start();
  Hire();
  std::size_t ledgerAtHire = d().Ledger().size();
  ASSERT_TRUE(d().RunUntil([&] { return TakenSince(ledgerAtHire) > 0; }, 12000)) << "a first wage";
  d().RunFor(295000);
  d().TapKey(sim::KeyU);  // the overlay: an entry written just before the next wage falls due
  d().RunFrames(2);
  std::size_t ledgerBeforeWage = d().Ledger().size();
  ASSERT_TRUE(d().RunUntil([&] { return TakenSince(ledgerBeforeWage) > 0; }, 600)) << "the next wage";
  d().RunFor(1000);
  d().SaveGame();
  std::size_t ledgerAtLoad = d().Ledger().size();
  d().LoadSave();
  ASSERT_TRUE(d().RunUntil([&] { return Riders() == 1; }, 600));
  d().RunFor(30000);
  EXPECT_EQ(TakenSince(ledgerAtLoad), 0) << "the wage the save paid, taken again";
}

TEST_F(BookTest, NothingIsWrittenInAFrameWhereNothingChanged) {
  Start();
  BuyCows(2);
  auto entries = [&] {
    std::size_t n = 0;
    for (const std::string& line : folder_.Lines("Drover.ranch")) n += line.rfind("entry ", 0) == 0;
    return n;
  };
  std::size_t before = entries();
  auto written = std::filesystem::last_write_time(folder_.PathOf("Drover.ranch"));
  uint64_t steps = d().world().fileWriteSteps;  // the host build's writes, step by step
  d().RunFor(120000);  // two minutes, herding off
  EXPECT_EQ(std::filesystem::last_write_time(folder_.PathOf("Drover.ranch")), written);
  EXPECT_EQ(d().world().fileWriteSteps, steps);
  d().TapKey(sim::KeyK);  // herding: a switch, then the herd's place once a minute
  d().RunFor(125000);
  EXPECT_EQ(entries(), before + 3);
}

TEST_F(BookTest, NothingStandsUpWhileTheLoadingScreenIsUp) {
  Start();
  BuyCows(2);
  d().SaveGame();
  d().LoadSave();
  while (d().world().LoadingScreenUp()) {
    d().RunFrames(1);
    ASSERT_EQ(Cows(), 0);
  }
  ASSERT_TRUE(WaitForCows(2));
}

// After a load the ranch stands up only once the player is back in the world: the screen faded in,
// the player playing and no mission running, whatever holds him after the loading screen.
TEST_F(BookTest, TheRanchStandsUpOnlyOnceThePlayerIsBackInTheWorld) {
  const std::vector<std::pair<const char*, void (*)(sim::Story&, bool)>> holds = {
      {"a dark screen", [](sim::Story& s, bool on) { s.fadedIn = !on; }},
      {"the player not playing", [](sim::Story& s, bool on) { s.playing = !on; }},
      {"a mission", [](sim::Story& s, bool on) { s.missionFlag = on; }},
  };
  for (const auto& hold : holds) {
    SCOPED_TRACE(hold.first);
    Start();
    BuyCows(2);
    d().SaveGame();
    d().LoadSave();
    hold.second(d().story(), true);
    d().RunFrames(300);  // the loading screen and the moment without control long over
    EXPECT_EQ(Cows(), 0);
    hold.second(d().story(), false);
    EXPECT_TRUE(WaitForCows(2));
    Restart();
    std::filesystem::remove(std::filesystem::u8path(folder_.PathOf("Drover.ranch")));
  }
}

// An older entry the book folded small keeps each cow as a count about the herd's average place:
// a save of its time gets every cow back, standing apart there, and nothing is charged.
TEST_F(BookTest, AFoldedEntryStandsEveryCowUpApartAboutTheHerdsPlace) {
  folder_.Write("Drover.ranch",
                "Drover ranch book, version 1\n"
                "entry 42800000 sale\n"
                "switches herding 0 raids 0 cowboys 1 overlay 1\n"
                "standing reputation 2 skill 1 pace 1.00 wages-paid-ms-ago 0\n"
                "cows 40 1442.70 295.06 88.96 herd\n"
                "cows 3 1402.70 295.06 88.96 stray\n"
                "end\n");
  Start();
  std::size_t ledger = d().Ledger().size();
  ASSERT_TRUE(WaitForCows(43));
  EXPECT_EQ(TakenSince(ledger), 0);
  double x = 0.0;
  std::vector<const sim::Character*> cows = driver_->Characters(sim::Role::Cow);
  for (std::size_t i = 0; i < cows.size(); ++i) {
    x += cows[i]->pos.x;
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_GE(std::hypot(cows[i]->pos.x - cows[j]->pos.x, cows[i]->pos.y - cows[j]->pos.y), 2.0f);
  }
  EXPECT_NEAR(x / 43.0, (40 * 1442.7 + 3 * 1402.7) / 43.0, 3.0);
  ASSERT_EQ(BackLines().size(), 1u);
  EXPECT_NE(BackLines()[0].find(": 43 cows, 0 cowboys"), std::string::npos) << BackLines()[0];
}

// Each damaged book is set aside under a name of its own: one found later never replaces one set
// aside before.
TEST_F(BookTest, ADamagedBookIsMovedAsideAndTheRanchStartsAfresh) {
  struct Case {
    const char* what;
    std::string text;
  } const cases[] = {
      {"cut short", "Drover ranch book, version 1\nentry 42876000 purchase\nswitches herd"},
      {"a later version", "Drover ranch book, version 9\n"},
      {"edited by hand", "Drover ranch book, version 1\nentry 42876000 purchase\nswitches herding 1 raids 0 "
                         "cowboys 1 overlay 1\nstanding reputation 3 skill 1 pace 1.00 wages-paid-ms-ago 0\n"
                         "cow lots of cows\nend\n"},
      {"no text at all", std::string("\0\xff\xfe\x01", 4)},
  };
  const char* const asideNames[] = {"Drover.ranch.bad", "Drover.ranch.bad2", "Drover.ranch.bad3", "Drover.ranch.bad4"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    Restart();
    folder_.Write("Drover.ranch", c.text);
    Start();
    d().RunFrames(30);
    EXPECT_EQ(Cows(), 0);
    for (std::size_t earlier = 0; earlier <= i; ++earlier)
      EXPECT_EQ(folder_.Read(asideNames[earlier]), cases[earlier].text) << asideNames[earlier];
    EXPECT_EQ(folder_.LogLinesStartingWith("Drover.ranch is damaged (").size(), 1u);
    BuyCows(1);
    EXPECT_EQ(folder_.Read("Drover.ranch").rfind("Drover ranch book, version 2\n", 0), 0u) << "a new book";
    driver_.reset();
  }
}

#ifndef _WIN32
// A power cut between any two steps of a write (the child process ends there) leaves a whole
// book: the one before the write or the one after it, and the next start reads it.
TEST_F(BookTest, APowerCutInAWriteLeavesAWholeBook) {
  Start();
  BuyCows(2);
  const std::string before = folder_.Read("Drover.ranch");
  for (int step = 1; step <= 5; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EXIT(
        {
          d().world().powerCutInSteps = step;
          d().CompletePrompt("Buy Cows");
          d().RunFor(3000);
          std::exit(0);
        },
        ::testing::ExitedWithCode(77), "");
    std::string after = folder_.Read("Drover.ranch");
    EXPECT_TRUE(after == before || after.find("entry") != std::string::npos) << after;
    EXPECT_EQ(after == before, step < 5) << "the new book takes the old one's place only at the last step";
  }
  d().SaveGame();
  ASSERT_TRUE(d().RestartGame());
  ASSERT_TRUE(WaitForCows(2));
  EXPECT_TRUE(folder_.LogLinesStartingWith("Drover.ranch is damaged").empty());
}
#endif

// ---- the book's file: faults of the disk and of other programs ----------------------------------

// The cows the book's newest entry holds, one "cow" line each (the book is written small).
int CowsInTheNewestEntry(const std::string& book) {
  std::size_t entry = book.rfind("\nentry ");
  if (entry == std::string::npos) return -1;
  int n = 0;
  for (std::size_t at = book.find("\ncow ", entry); at != std::string::npos; at = book.find("\ncow ", at + 1)) ++n;
  return n;
}

class BookFileTest : public BookTest {
 protected:
  int CowsInTheBook() const { return CowsInTheNewestEntry(folder_.Read("Drover.ranch")); }
  bool ScreenSays(const std::string& words, int frames) {
    return d().RunUntil([&] { return d().StatusLine().find(words) != std::string::npos; }, frames);
  }
  // Three cows bought, saved, the save loaded (the script started again) with the fault set.
  void LoadWithAFault(const std::function<void()>& fault) {
    Start();
    BuyCows(3);
    d().SaveGame();
    d().RunFor(1000);
    ASSERT_EQ(CowsInTheBook(), 3);
    fault();
    d().LoadSave();
  }
};

// Nothing stands up that the book cannot record: the stand-up waits, the screen says why, and the
// ranch comes back, uncharged, once the book can be written.
TEST_F(BookFileTest, AnUnwritableBookStandsNothingUpUntilItCanBeWritten) {
  struct Case {
    const char* what;
    std::function<bool(sim::Driver&, bool)> fault;
    const char* because;
  } const cases[] = {
      {"read-only", [](sim::Driver& d, bool on) { return d.SetBookReadOnly(on); }, "the file is read-only"},
      {"disk full", [](sim::Driver& d, bool on) { return d.disk().full = on, true; }, "there is no room left on the disk"},
      {"folder refused", [](sim::Driver& d, bool on) { return d.disk().noRight = on, true; },
       "Drover has no right to write in the game folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    LoadWithAFault([&] { ASSERT_TRUE(c.fault(d(), true)); });
    std::size_t ledger = d().Ledger().size();
    std::string book = folder_.Read("Drover.ranch");
    EXPECT_TRUE(ScreenSays("Your ranch cannot be kept until Drover.ranch can be written: " + std::string(c.because), 600));
    d().RunFor(10000);
    EXPECT_EQ(Cows(), 0) << "nothing stood up that the book could not record";
    EXPECT_EQ(folder_.Read("Drover.ranch"), book);
    ASSERT_TRUE(c.fault(d(), false));
    EXPECT_TRUE(WaitForCows(3));
    EXPECT_TRUE(ScreenSays("Your ranch is kept again", 300));
    EXPECT_EQ(TakenSince(ledger), 0);
    BuyCows(1);
    d().RunFrames(2);
    EXPECT_EQ(CowsInTheBook(), 4);
    driver_.reset();
  }
}

// A book another program holds is read again for a while, never replaced: let go in time, it is
// read; held on, the ranch is not kept in this start and the book stays as it was.
TEST_F(BookFileTest, ABookHeldByAnotherProgramIsReadAgainAndNeverOverwritten) {
  LoadWithAFault([&] { ASSERT_TRUE(d().HoldBook(true)); });
  d().RunFor(4000);
  EXPECT_EQ(Cows(), 0);
  ASSERT_TRUE(d().HoldBook(false));
  EXPECT_TRUE(WaitForCows(3)) << "read once let go";
  driver_.reset();

  Restart();
  std::string book;
  LoadWithAFault([&] {
    book = folder_.Read("Drover.ranch");
    ASSERT_TRUE(d().HoldBook(true));
  });
  EXPECT_TRUE(ScreenSays("Drover.ranch cannot be read: another program is holding it", 900));
  ASSERT_TRUE(d().HoldBook(false));
  EXPECT_EQ(Cows(), 0);
  BuyCows(2);
  d().RunFor(3000);
  EXPECT_EQ(folder_.Read("Drover.ranch"), book) << "the book is left as it was";
  EXPECT_EQ(folder_.LogLinesStartingWith("Drover.ranch cannot be read (").size(), 1u);
}

// A write that fails is tried again until it is written; the screen says so after a few seconds,
// and again when the book is up to date; the log gives the system's reason.
TEST_F(BookFileTest, AFailedWriteIsTriedAgainUntilTheBookIsUpToDate) {
  Start();
  BuyCows(1);
  d().disk().full = true;
  BuyCows(1);
  d().RunFor(2000);
  EXPECT_EQ(d().StatusLine().find("cannot be kept"), std::string::npos) << "not for a moment's failure";
  EXPECT_TRUE(ScreenSays("Your ranch cannot be kept until Drover.ranch can be written: there is no room left", 150));
  EXPECT_EQ(CowsInTheBook(), 1);
  std::vector<std::string> logged = folder_.LogLinesStartingWith("Drover.ranch could not be written (");
  ASSERT_EQ(logged.size(), 1u) << "once while it lasts";
  EXPECT_NE(logged[0].find("space"), std::string::npos) << logged[0];
  d().disk().full = false;
  EXPECT_TRUE(ScreenSays("Drover.ranch is up to date", 90));
  EXPECT_EQ(CowsInTheBook(), 2);
  EXPECT_FALSE(folder_.Has("Drover.ranch.new"));
}

// What another program or an interrupted replacement may leave: a byte-order mark before the text,
// and only the new file where the old one is gone.
TEST_F(BookFileTest, ABookWithAByteOrderMarkOrLeftUnderItsNewNameIsRead) {
  for (bool underNewName : {false, true}) {
    SCOPED_TRACE(underNewName ? "Drover.ranch.new alone" : "a byte-order mark");
    Restart();
    Start();
    BuyCows(2);
    d().SaveGame();
    std::string book = folder_.Read("Drover.ranch");
    if (underNewName) {
      std::filesystem::rename(folder_.PathOf("Drover.ranch"), folder_.PathOf("Drover.ranch.new"));
    } else {
      folder_.Write("Drover.ranch", "\xEF\xBB\xBF" + book);
    }
    d().LoadSave();
    EXPECT_TRUE(WaitForCows(2));
    EXPECT_FALSE(folder_.Has("Drover.ranch.bad"));
    EXPECT_TRUE(folder_.Has("Drover.ranch"));
    driver_.reset();
  }
}

// On a disk whose every write, flush and rename is slow, the play goes on meanwhile and the book
// ends up holding the newest of what was handed over.
TEST_F(BookFileTest, OnASlowDiskTheNewestBytesWin) {
  Start();
  d().disk().slowMs = 400;
  BuyCows(3);
  EXPECT_LT(CowsInTheBook(), 3) << "still writing";
  d().RunFor(3000);
  EXPECT_EQ(CowsInTheBook(), 3);
}

// The plug-in unloaded while a write of the book is under way: the write ends whole, and nothing
// of the plug-in runs after it is gone.
// The write is slow in real time, or in frames that stop coming at the unload.
TEST_F(BookFileTest, UnloadingDuringAWriteLeavesAWholeBook) {
  for (bool realTime : {true, false}) {
    SCOPED_TRACE(realTime ? "slow in real time" : "slow in frames");
    Restart();
    Start();
    BuyCows(1);
    d().disk().realTime = realTime;
    d().disk().slowMs = 150;
    ASSERT_TRUE(d().CompletePrompt("Buy Cows"));
    ASSERT_TRUE(d().RunUntil([&] { return Cows() == 2; }, 100));
    d().RunFrames(3);
    d().Unload();
    EXPECT_EQ(CowsInTheBook(), 2);
    EXPECT_FALSE(folder_.Has("Drover.ranch.new"));
    driver_.reset();
  }
}

}  // namespace

// A purchase whose cow stands while the pause menu is up is sent away with nothing taken: a save
// made in the menu holds neither the cow nor its price.
TEST_F(BookTest, NothingIsChargedWhileThePauseMenuIsUp) {
  Start();
  d().SetModelLoadFrames(20);
  int32_t cash = d().Cash();
  ASSERT_TRUE(d().CompletePrompt("Buy Cows"));
  d().RunFrames(2);  // the purchase under way, its model loading
  d().SetPauseMenuOpen(true);
  d().RunFrames(60);
  EXPECT_EQ(Cows(), 0);
  EXPECT_EQ(d().Cash(), cash);
  d().SetPauseMenuOpen(false);
  d().RunFrames(60);
  EXPECT_EQ(Cows(), 0) << "dropped, not charged later";
  EXPECT_EQ(folder_.LogLinesStartingWith("a cow purchase dropped: the pause menu was up").size(), 1u);
}

// The script started again with no save loaded, and the plug-in loaded again, stand one herd: the
// earlier start's cows are deleted before the book's come back.
TEST_F(BookTest, AStartWithoutALoadStandsOneHerd) {
  Start();
  BuyCows(3);
  Hire();
  d().RestartScript();
  ASSERT_TRUE(WaitForCows(3));
  EXPECT_EQ(Riders(), 1);
  d().Unload();
  ASSERT_TRUE(d().Load());
  d().RunFrames(300);
  EXPECT_EQ(Cows(), 3) << "the plug-in loaded again: the book's list of characters";
  EXPECT_EQ(Riders(), 1);
}

// The wage clock after a load: the hands worked from their last wage to the save, the calendar
// between the book's entry and the save counting, so a wage falls due where it would have.
TEST_F(BookTest, TheWageClockRunsToTheSaveNotToTheEntry) {
  Start();
  Hire();
  std::size_t ledger = d().Ledger().size();
  d().RunFor(300000 - 60000);  // wages every five minutes; no change of the ranch meanwhile: the entry is the hire's
  d().SaveGame();
  d().LoadSave();
  ASSERT_TRUE(d().RunUntil([&] { return Riders() == 1; }, 600));
  std::size_t afterLoad = d().Ledger().size();
  d().RunFor(90000);  // the wage was due a minute after the save
  EXPECT_GT(TakenSince(afterLoad), 0) << "a wage within the minute and a half after the load";
  EXPECT_EQ(TakenSince(ledger) - TakenSince(afterLoad), 0);
}

// The calendar a start stands the ranch up by is the one of the first frame the loading screen is
// down: a purchase right after a save, then the load, finds the save's ranch, not the purchase.
TEST_F(BookTest, APurchaseRightAfterASaveCountsAsAfterIt) {
  Start();
  BuyCows(2);
  d().SaveGame();
  d().RunFrames(10);  // the camp's prompt back once the menu is gone
  BuyCows(1);
  d().LoadSave();
  ASSERT_TRUE(WaitForCows(2));
  d().RunFrames(120);
  EXPECT_EQ(Cows(), 2);
}
