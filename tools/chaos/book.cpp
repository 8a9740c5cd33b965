// The ranch book in a chaotic play: saves, autosaves, loads, restarts of the game and power cuts
// in a write, and the check after each start that the ranch of the save's moment stands again.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "book/histories.h"
#include "chaos.h"
#include "scenario.h"

namespace chaos {

namespace {

// Frames a start has, once the player is in control, to stand the ranch up: the ground under the
// herd (at most a second) and a little, and the models' loads one after another (the cows', then
// each cowboy's horse and rider).
constexpr uint64_t StandUpFrames = 90;
constexpr uint64_t ModelLoadsInAStandUp = 1 + 2 * 3;
// The book's rows come this many times less often than the world's faults: saves and loads are
// rarer than a character's death.
constexpr uint32_t BookRarity = 4;

// How long a character gone from the world may still be listed by the mode: its passes prune
// every frame, but a pass waiting on models (seven loads, each up to the longest delay) does not.
constexpr int64_t GoneStillListedMs = 30000;

Play::RanchMoment RanchNow(const Play& p) {
  Play::RanchMoment m;
  const sim::World& w = p.d.world();
  m.calendar = w.calendarSeconds;
  m.owedCows = p.owedCows;
  m.owedRiders = p.owedRiders;
  for (const auto& [handle, atMs] : w.recentlyGone) {
    const sim::Character* c = w.Find(handle);
    if (c == nullptr || !p.OfThisLoad(*c) || !c->ownedByScript || p.d.GameTime() - atMs > GoneStillListedMs) continue;
    sim::Role role = w.RoleOf(*c);
    m.goneCows += role == sim::Role::Cow;
    m.goneRiders += role == sim::Role::Cowboy;
  }
  for (const sim::Character* c : p.d.OwnedCharacters()) {
    if (!p.OfThisLoad(*c)) continue;
    sim::Role role = p.d.world().RoleOf(*c);
    if (role == sim::Role::Cow) {
      ++m.listedCows;
      m.livingCows += c->alive;
    } else if (role == sim::Role::Cowboy) {
      ++m.listedRiders;
      m.livingRiders += c->alive;
    }
  }
  return m;
}

bool SameRanch(const Play::RanchMoment& a, const Play::RanchMoment& b) {
  return a.livingCows == b.livingCows && a.listedCows == b.listedCows && a.livingRiders == b.livingRiders &&
         a.listedRiders == b.listedRiders && a.goneCows == b.goneCows && a.goneRiders == b.goneRiders &&
         a.owedCows == b.owedCows && a.owedRiders == b.owedRiders;
}

void NoteTheSavesSpan(Play& p);

void PlayerSaves(Play& p) {
  p.d.SaveGame(false);
  NoteTheSavesSpan(p);
  p.Did("saves the game");
}

void GameAutosaves(Play& p) {
  p.d.SaveGame(true);
  NoteTheSavesSpan(p);
  p.Struck("autosaves");
}

// The careless player loads the latest save, or any older one (the wrong slot, an autosave), and
// later a newer one again: every save of every history must bring back its own ranch.
// The save spans of the book that hold a save's calendar as the mode finds one after the load,
// each named by its history's start and its own: where the save was made in, the spans of
// other histories at the same moment, or none (the book let its history go).
std::vector<std::pair<long long, long long>> SpansHolding(const Play& p, int64_t calendar) {
  std::vector<std::pair<long long, long long>> spans;
  std::FILE* book = std::fopen(p.d.BesidePlugin("Drover.ranch").c_str(), "rb");
  if (book == nullptr) return spans;
  char line[256];
  long long began = -1;
  while (std::fgets(line, sizeof line, book) != nullptr) {
    long long from = 0, to = 0;
    if (std::sscanf(line, "history %lld", &began) == 1) continue;
    if (std::sscanf(line, "save %lld %lld", &from, &to) == 2 && from <= calendar + 1 &&
        calendar <= to + BookSaveSlackSeconds)
      spans.push_back({began, from});
  }
  std::fclose(book);
  return spans;
}

// Just after a save: the span of the played history (the book's last) that holds it, or none
// when the book lagged.
void NoteTheSavesSpan(Play& p) {
  if (!p.keepsRanch || p.d.Saves().empty()) return;
  std::vector<std::pair<long long, long long>> spans = SpansHolding(p, p.d.Saves().back().calendarSeconds);
  p.savedSpan.resize(p.d.Saves().size(), {-1, -1});
  if (!spans.empty()) p.savedSpan.back() = spans.back();
}

// Whether the book tells the save by its own span alone: the span it was made in is still there,
// and no other history holds one at that moment. Else the play cannot hold the load to a count:
// the book let the save go, or two plays passed the same moment of the game's clock.
bool BookTellsTheSave(Play& p, std::size_t index) {
  std::vector<std::pair<long long, long long>> spans = SpansHolding(p, p.d.Saves()[index].calendarSeconds);
  std::pair<long long, long long> own = index < p.savedSpan.size() ? p.savedSpan[index] : std::make_pair(-1ll, -1ll);
  bool found = std::find(spans.begin(), spans.end(), own) != spans.end();
  bool alone = true;
  for (const auto& span : spans) alone = alone && span.first == own.first;
  if (!found) ++p.savesTheBookForgot;
  else if (!alone) ++p.savesTheBookCannotTell;
  return found && alone;
}

// The careless player loads the latest save, or any older one (the wrong slot, an autosave), and
// later a newer one again: every save of every history must bring back its own ranch.
void LoadsASave(Play& p, bool latest) {
  if (p.d.Saves().empty()) return PlayerSaves(p);
  std::size_t count = p.d.Saves().size();
  std::size_t index = latest ? count - 1 : static_cast<std::size_t>(p.dice.Between(0, static_cast<int>(count) - 1));
  bool told = BookTellsTheSave(p, index);
  bool restarts = p.d.Readings().restartsScriptOnLoad;
  p.d.LoadSave(static_cast<int>(index));
  ++p.gameLoads;
  std::string which = latest ? "the latest save" : "save " + std::to_string(index + 1) + " of " + std::to_string(count);
  p.Did(latest ? "loads the latest save" : "loads an older save",
        which + (restarts ? ", the script starts again" : ", the script runs on and sees the loading screen"));
  p.restartedAtFrame = 0;  // the world took every character the earlier start held
  StartedAfresh(p);
  p.ranchHistory.clear();  // another history is played from here
  Play::RanchMoment expected = p.savedRanch[index];
  AwaitStandUp(p, (restarts ? "a load of " : "a load with the script running on of ") + which, &expected);
  p.standUp.bookTellsTheSave = told;
}

void LoadsTheLatestSave(Play& p) { LoadsASave(p, true); }
void LoadsAnySave(Play& p) { LoadsASave(p, false); }

void QuitsAndStartsTheGame(Play& p) {
  if (p.drawsReadingsAtLoads) DrawReadings(p);
  bool saved = !p.d.Saves().empty();
  bool told = !saved || BookTellsTheSave(p, p.d.Saves().size() - 1);
  p.d.RestartGame();
  p.pluginLoadedAtMs = p.d.GameTime();
  p.restartedAtFrame = 0;
  StartedAfresh(p);
  ++p.gameRestarts;
  p.Did("quits the game and starts it again");
  if (!saved) return AwaitStandUp(p, "a restart of the game");  // the world as it was, its characters gone
  p.ranchHistory.clear();
  Play::RanchMoment expected = p.savedRanch.back();
  AwaitStandUp(p, "a restart of the game", &expected);
  p.standUp.bookTellsTheSave = told;
}

#ifndef _WIN32
// The power goes in a write of the book: a child process plays on from here, the ranch changes
// (U: the overlay, a switch the book keeps) and the machine loses its power between two steps of
// the write. Here the game is started again on the disk the child left.
void CutsThePower(Play& p) {
  int step = p.dice.Between(1, 5);
  std::fflush(stdout);
  pid_t child = fork();
  if (child == 0) {
    p.d.world().powerCutInSteps = step;
    p.d.TapKey(sim::KeyU);
    p.d.RunFrames(60);
    _exit(0);  // the ranch did not change: no write to cut
  }
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  ++p.powerCuts;
  p.Struck("cuts the power in a write of the book", "after step " + std::to_string(step));
  QuitsAndStartsTheGame(p);
  p.standUp.afterPowerCut = true;
}
#endif

// ---- the disk under the book: faults that last some seconds --------------------------------------

// Game time after a fault ends for the mode to write the book again: its next try comes within a
// second, and a slow disk's steps a little after.
constexpr int64_t BookCatchUpMs = 3000;
constexpr int32_t SlowDiskMs = 150;

void BookFaultFor(Play& p, const char* what, int32_t shortestMs, int32_t longestMs, const std::function<bool(bool)>& set) {
  if (!p.bookFault.empty() || !set(true)) return;
  p.bookFault = what;
  p.bookFaultUntilMs = p.d.GameTime() + p.dice.Between(shortestMs, longestMs);
  p.Struck(what, "for " + std::to_string((p.bookFaultUntilMs - p.d.GameTime()) / 1000) + " s");
}

// The fault in force ends once its time is up.
void BookFaultEnds(Play& p) {
  if (p.bookFault.empty()) return;
  p.bookBehindUntilMs = std::max(p.bookBehindUntilMs, p.d.GameTime() + BookCatchUpMs);
  if (p.d.GameTime() < p.bookFaultUntilMs) return;
  sim::DiskFaults& disk = p.d.disk();
  p.d.SetBookReadOnly(false);
  p.d.HoldBook(false);
  disk.full = disk.noRight = false;
  disk.slowMs = 0;
  p.Struck("the book's disk is itself again", p.bookFault);
  p.bookFault.clear();
}

// Held for less than the patience of a start's reading: the start reads the book once let go.
void HoldsTheBook(Play& p) {
  BookFaultFor(p, "another program holds the book", 500, 8000, [&](bool on) { return p.d.HoldBook(on); });
}

void MakesTheBookReadOnly(Play& p) {
  BookFaultFor(p, "the book is made read-only", 500, 20000, [&](bool on) { return p.d.SetBookReadOnly(on); });
}

void FillsTheDisk(Play& p) {
  BookFaultFor(p, "the disk is full", 500, 20000, [&](bool on) { return p.d.disk().full = on, true; });
}

void RefusesTheFolder(Play& p) {
  BookFaultFor(p, "the game folder refuses new files", 500, 20000, [&](bool on) { return p.d.disk().noRight = on, true; });
}

void SlowsTheDisk(Play& p) {
  BookFaultFor(p, "the disk turns slow", 5000, 60000, [&](bool on) { return p.d.disk().slowMs = on ? SlowDiskMs : 0, true; });
}

const std::vector<Row>& BookRows() {
  static const std::vector<Row> rows = {
      {"the player saves", 6, PlayerSaves},
      {"the game autosaves", 6, GameAutosaves},
      {"the player loads the latest save", 3, LoadsTheLatestSave},
      {"the player loads an older save", 2, LoadsAnySave},
      {"the player quits and starts the game", 2, QuitsAndStartsTheGame},
      {"another program holds the book for some seconds", 1, HoldsTheBook},
      {"the book is made read-only for a while", 1, MakesTheBookReadOnly},
      {"the disk is full for a while", 1, FillsTheDisk},
      {"the game folder refuses new files for a while", 1, RefusesTheFolder},
      {"the disk turns slow for a while", 1, SlowsTheDisk},
#ifndef _WIN32
      {"the power goes in a write of the book", 1, CutsThePower},
#endif
  };
  return rows;
}

// Lines of Drover.log that start with the text, counted.
long LogCount(const Play& p, const std::string& start) {
  std::FILE* log = std::fopen(p.d.BesidePlugin("Drover.log").c_str(), "rb");
  if (log == nullptr) return 0;
  char line[1200];
  long count = 0;
  while (std::fgets(line, sizeof line, log) != nullptr) {
    const char* text = std::strstr(line, "] ");
    count += text != nullptr && std::strncmp(text + 2, start.c_str(), start.size()) == 0;
  }
  std::fclose(log);
  return count;
}

bool LogSays(const Play& p, const std::string& start) { return LogCount(p, start) > 0; }

// The frame by which a start that may stand the ranch up from here must have done so.
uint64_t StandUpDeadline(const Play& p) {
  return p.d.Frame() + StandUpFrames +
         ModelLoadsInAStandUp * static_cast<uint64_t>(std::max(p.d.world().modelLoadFrames, 0) + 1);
}

// Once the player is in control again the mode reads the calendar: the book's entries later than
// that are a future the loaded save never saw, and the ranch to stand is the one of that moment.
// The ranch the book should bring back for the history's latest moment. A moment the book may not
// hold: the ranch may come back as at any moment since the book last surely held one, so its
// bounds take them all in.
Play::RanchMoment AsTheBookHoldsIt(const std::vector<Play::RanchMoment>& history) {
  Play::RanchMoment e = history.empty() ? Play::RanchMoment() : history.back();
  for (std::size_t i = history.size(); i-- > 0 && history[i].unsure;) {
    const Play::RanchMoment& m = i > 0 ? history[i - 1] : Play::RanchMoment();
    e.listedCows = std::max(e.listedCows + e.goneCows + e.owedCows, m.listedCows + m.goneCows + m.owedCows);
    e.goneCows = e.owedCows = 0;
    e.listedRiders = std::max(e.listedRiders + e.goneRiders + e.owedRiders, m.listedRiders + m.goneRiders + m.owedRiders);
    e.goneRiders = e.owedRiders = 0;
    e.livingCows = std::min(e.livingCows, m.livingCows);
    e.livingRiders = std::min(e.livingRiders, m.livingRiders);
  }
  return e;
}

// A save made now: the ranch its load must bring back.
void WatchSaves(Play& p) {
  if (p.watchesSaves) return;
  p.watchesSaves = true;
  p.d.SetSaveObserver([&p](const sim::World::Save&) {
    std::vector<Play::RanchMoment> history = p.ranchHistory;
    Play::RanchMoment now = RanchNow(p);
    now.unsure = p.d.GameTime() < p.bookBehindUntilMs || p.standUp.awaited;
    history.push_back(now);
    p.savedRanch.push_back(AsTheBookHoldsIt(history));
  });
}

void NoteTheMoment(Play& p) {
  Play::StandUp& s = p.standUp;
  s.readCalendar = p.d.world().calendarSeconds;
  s.controlAtMs = p.d.GameTime();
  if (!s.expectedKnown) {
    while (!p.ranchHistory.empty() && p.ranchHistory.back().calendar > s.readCalendar) p.ranchHistory.pop_back();
    s.expected = AsTheBookHoldsIt(p.ranchHistory);
  }
  s.checkFrame = StandUpDeadline(p);
}

// For a failure: the calendar read, the history's latest moments and the book's entries.
std::string Story(const Play& p, const Play::StandUp& s) {
  std::string text = "the calendar read " + std::to_string(s.readCalendar) + "; the play's ranch:";
  std::size_t from = p.ranchHistory.size() > 4 ? p.ranchHistory.size() - 4 : 0;
  for (std::size_t i = from; i < p.ranchHistory.size(); ++i)
    text += " " + std::to_string(p.ranchHistory[i].calendar) + "=" + std::to_string(p.ranchHistory[i].listedCows);
  text += "; the book:";
  std::FILE* book = std::fopen(p.d.BesidePlugin("Drover.ranch").c_str(), "rb");
  if (book == nullptr) return text + " none";
  char line[256];
  int cows = -1;
  std::string stamp;
  while (std::fgets(line, sizeof line, book) != nullptr) {
    long long from = 0, to = 0;
    if (std::strncmp(line, "history ", 8) == 0) {
      text += " | history from " + std::string(line + 8, std::strcspn(line + 8, "\n")) + ":";
    } else if (std::sscanf(line, "save %lld %lld", &from, &to) == 2) {
      if (from - 100 <= s.readCalendar && s.readCalendar <= to + 100)
        text += " [save " + std::string(line + 5, std::strcspn(line + 5, "\n")) + "]";
    } else if (std::strncmp(line, "entry ", 6) == 0) {
      stamp = std::string(line + 6, std::strcspn(line + 6, " "));
      cows = 0;
    } else if (std::strncmp(line, "cow ", 4) == 0) {
      ++cows;
    } else if (std::strncmp(line, "cows ", 5) == 0) {
      cows += std::atoi(line + 5);
    } else if (std::strncmp(line, "end", 3) == 0) {
      text += " " + stamp + "=" + std::to_string(cows);
    }
  }
  std::fclose(book);
  return text;
}

// The cows (or riders) standing after a start against the save's moment: no more than were
// listed then, and no fewer than were living, less the creations the game refused.
void CheckCount(const std::string& what, const char* standing, const char* listedAs, int now, int listed, int living,
                int gone, int refused, std::vector<std::string>& out) {
  if (now <= listed + gone && now + refused >= living) return;
  char text[320];
  std::snprintf(text, sizeof text,
                "after %s, %d %s; the ranch at the save's moment had %d living of %d %s (%d gone lately), %d "
                "creations refused",
                what.c_str(), now, standing, living, listed, listedAs, gone, refused);
  out.push_back(text);
}

constexpr char BeyondReach[] = "the ranch book no longer reaches back to";

void CheckStandUp(Play& p, std::vector<std::string>& out) {
  Play::StandUp& s = p.standUp;
  const sim::World& w = p.d.world();
  Play::RanchMoment now = RanchNow(p);
  // A save older than the book reaches (its bounds let that play go): the mode says so and starts
  // afresh, standing nothing it cannot vouch for.
  if (LogCount(p, BeyondReach) > s.beyondReachBefore) {
    s.expected = Play::RanchMoment();
    ++p.beyondReach;
  }
  // A save the book no longer knows, or cannot tell from another: what stands is the book's best
  // guess, which the play cannot hold to a count; nothing may be taken for it all the same.
  if (!s.bookTellsTheSave) {
    s.expected.listedCows = s.expected.listedRiders = INT_MAX / 4;
    s.expected.livingCows = s.expected.livingRiders = 0;
  }
  // Each creation the game refused (its pool full, or a fault) is a cow, or a cowboy, missing.
  int refused = static_cast<int>(w.creationsRefused - s.refusedAtStart);
  const Play::RanchMoment& e = s.expected;
  CheckCount(s.what, "cows stand", "in the herd", now.listedCows, e.listedCows + e.owedCows, e.livingCows,
             e.goneCows, refused, out);
  CheckCount(s.what, "cowboys ride", "hired", now.listedRiders, e.listedRiders + e.owedRiders, e.livingRiders,
             e.goneRiders, refused, out);
  // What the game would not create now, the book keeps for a later start.
  p.owedCows = std::clamp(e.listedCows + e.owedCows - now.listedCows, 0, refused);
  p.owedRiders = std::clamp(e.listedRiders + e.owedRiders - now.listedRiders, 0, refused);
  now.owedCows = p.owedCows;
  now.owedRiders = p.owedRiders;
  // A wage may fall due while the ranch stands up: the hands' clock runs from their last wage
  // before the save, and the time between the book's entry and the save counts (the host's tests
  // hold the clock to the second). Nothing else may be taken.
  for (std::size_t i = s.ledgerAt; i < p.d.Ledger().size(); ++i) {
    const sim::LedgerEntry& l = p.d.Ledger()[i];
    bool wage = now.listedRiders > 0 && -l.delta <= MaxWageBill;
    if (l.kind == "take" && !wage)
      out.push_back("after " + s.what + ", " + scenarios::Money(-l.delta) +
                    " was taken while the ranch stood up again");
  }
  if (!out.empty()) out.back() += "\n  " + Story(p, s);
  if (s.afterPowerCut && LogSays(p, "Drover.ranch is damaged"))
    out.push_back("after a power cut in a write, the next start found the book damaged");
  s = Play::StandUp();
  p.ranchHistory.push_back(now);
}

}  // namespace

void AwaitStandUp(Play& p, const std::string& what, const Play::RanchMoment* expected) {
  if (!p.keepsRanch) return;
  Play::StandUp& s = p.standUp;
  s = Play::StandUp();
  s.awaited = true;
  s.what = what;
  if (expected != nullptr) {
    s.expected = *expected;
    s.expectedKnown = true;
  }
  s.ledgerAt = p.d.Ledger().size();
  s.refusedAtStart = p.d.world().creationsRefused;
  s.beyondReachBefore = LogCount(p, BeyondReach);
}

void BookTurn(Play& p, uint32_t oneIn) {
  if (!p.Quiet() && p.dice.OneIn(oneIn * BookRarity)) ActOne(p, BookRows());
}

void CheckRanchBook(Play& p, std::vector<std::string>& out) {
  if (!p.keepsRanch) return;
  WatchSaves(p);
  BookFaultEnds(p);
  bool behind = p.d.GameTime() < p.bookBehindUntilMs;
  Play::StandUp& s = p.standUp;
  if (s.awaited) {
    if (s.readCalendar < 0) {
      // The ranch stands up once the player is back in the world: in control, the screen faded
      // in, playing, and no mission running.
      const sim::World& w = p.d.world();
      if (w.PlayerInControl() && w.story.fadedIn && w.story.playing && !w.story.missionFlag) NoteTheMoment(p);
    } else if (p.d.Frame() >= s.checkFrame && behind) {
      s.checkFrame = StandUpDeadline(p);  // nothing stands up before the book can be written
    } else if (p.d.Frame() >= s.checkFrame) {
      CheckStandUp(p, out);
    }
    return;
  }
  Play::RanchMoment now = RanchNow(p);
  now.unsure = behind;
  if (!p.ranchHistory.empty() && SameRanch(p.ranchHistory.back(), now)) return;
  // A moment the book may not hold keeps the one it replaces in the same second, which the book may.
  if (!p.ranchHistory.empty() && p.ranchHistory.back().calendar >= now.calendar && !now.unsure) p.ranchHistory.pop_back();
  p.ranchHistory.push_back(now);
}

}  // namespace chaos
