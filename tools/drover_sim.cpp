// drover-sim: loads the plug-in into the simulated game and plays a scenario of the catalogue
// headless (the default cattle drive unless one is named), printing what the player saw and did
// with game-time stamps, then a summary and how fast the game ran. See --help.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "driver.h"
#include "platform.h"
#include "recorder.h"
#include "drover_version.h"
#include "scenario.h"

namespace {

const char* const Help =
    "usage: drover-sim [OPTIONS] [SCENARIO]\n"
    "\n"
    "Plays the Drover plug-in in the simulated game, headless: a scenario drives the player (the\n"
    "default cattle drive unless one is named) and drover-sim prints a timeline of what the player\n"
    "saw and did, stamped with game time (status messages, prompts completed, money, herd size,\n"
    "cowboys, raids), then a summary of the herd and the money, and how many times faster than real\n"
    "time the game ran. On a terminal it shows its progress while it runs.\n"
    "\n"
    "options:\n"
    "  --list            list the scenarios, the default first, and exit\n"
    "  --scenario NAME   play the scenario NAME (as does a bare NAME)\n"
    "  --idle            play no scenario: the mode runs with nobody at the controls\n"
    "  --seed N          a whole number that seeds the simulated game and the tick count the plug-in\n"
    "                    seeds its own numbers from (default: the scenario's own); the same seed\n"
    "                    plays the same timeline\n"
    "  --minutes M       game time to play, in minutes (fractions allowed): the scenario must finish\n"
    "                    within it, then the game runs on to the end of it. Default: until the\n"
    "                    scenario ends, within a limit of its own (idle: 10 minutes)\n"
    "  --fps N           frames per second of game time, 1 to 1000 (default 30)\n"
    "  --trace FILE      write one JSON object per second of game time to FILE, a line each: every\n"
    "                    character with its role and position, the blips, the prompts shown, the\n"
    "                    texts on screen (overlay and status line) and the money in cents\n"
    "  --replay FILE     write the run to FILE as one web page that plays it back: the map with the\n"
    "                    herd, riders and camps, the overlay, status line and prompts, the money\n"
    "                    over time and the timeline; open it in any browser, no network needed.\n"
    "                    FILE#t=MM:SS opens it paused at that game time\n"
    "                    The trace and the replay are written under a name of their own and renamed\n"
    "                    at the end, so a run that fails leaves an earlier FILE as it was\n"
    "  --plugin PATH     the plug-in to load (default: $DROVER_PLUGIN, else the one beside drover-sim)\n"
    "  --ini FILE        play with FILE as the plug-in's Drover.ini: the plug-in is copied with it into\n"
    "                    a folder of this run's own, and the settings in force and every problem the\n"
    "                    plug-in met in the file are shown before the timeline. Refused for a\n"
    "                    scenario that plays with a Drover.ini of its own (ranch-book)\n"
    "  --keep-folder DIR play in DIR as the game folder (made if missing) and keep it: Drover.ini,\n"
    "                    Drover.log and Drover.ranch stay there to read or to damage, and a later run\n"
    "                    with the same DIR finds them (the plug-in's copy is removed at the end)\n"
    "  --reading NAME=ANSWER\n"
    "                    how the simulated game answers where the real game's answer is unknown:\n"
    "                    one of the readings below, each at its harsher answer unless given\n"
    "                    (repeatable; the last word on a reading holds)\n"
    "  --readings harsh|mild\n"
    "                    every reading at its harsher answer (the default) or its milder one; a\n"
    "                    --reading after it changes one\n"
    "  --save-at MM:SS   the player saves the game at that game time (repeatable)\n"
    "  --load-save-at MM:SS\n"
    "                    the game loads the latest save made by then, or with none the one the run\n"
    "                    began from (repeatable): calendar, money and the player's place as saved,\n"
    "                    the mode's characters gone; under restart=yes the hook starts the mode's\n"
    "                    script again. The scenario plays on as scripted, so its expectations of\n"
    "                    the herd may well fail\n"
    "  --restart-game-at MM:SS\n"
    "                    the player quits the game and starts it again (repeatable): the plug-in\n"
    "                    unloaded, the latest save loaded, the plug-in loaded afresh; files stay\n"
    "                    Each moment is played, the game running on past the scenario's end if need\n"
    "                    be; 15 s after a load or a restart the run says what came back and checks\n"
    "                    it: the herd of the save loaded with KeepRanch, no herd without. A moment\n"
    "                    at or after the run's limit is refused.\n"
    "  --help            show this text\n"
    "  --version         show the version of drover-sim and the plug-in it is built with\n";

// After the readings, which come from the simulator's table.
const char* const HelpEnd =
    "\n"
    "The run says the readings in force under its first line.\n"
    "\n"
    "Scenarios are C++ in scenarios/: catalogue.cpp lists them, drive.cpp shows how one is written.\n"
    "\n"
    "exit status: 0 every expectation met; 1 the run failed an expectation (what came back after a\n"
    "load among them), or could not load the plug-in, or could not write (the trace, the replay,\n"
    "the kept folder, standard output); 2 the command line was refused (an unknown option, a bad\n"
    "value, a file it names that cannot be read, a moment after the run's limit), with the reason.\n";

struct Options {
  std::string scenario;
  bool list = false, idle = false, help = false;
  bool seedGiven = false;
  uint64_t seed = 0;
  double minutes = 0;  // 0: the scenario's own length
  int fps = 30;
  std::string tracePath, pluginPath;
  std::string replayPath;
  bool version = false;
  std::string iniPath;
  std::string keepFolder;              // --keep-folder: the game folder, kept
  sim::GameReadings readings;          // each at its harsher answer unless told
  // Game times, from the start of the run, in order: the player saves, the game loads the latest
  // save, the player quits and starts the game.
  std::vector<int64_t> savesMs, saveLoadsMs, restartsMs;
};

// Bad usage: the message on standard error with a pointer to --help, and exit status 2.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "drover-sim: %s\n(drover-sim --help lists the options)\n", message.c_str());
  return 2;
}

// Each returns "" when the value is good, else what is wrong with it.
std::string SetScenario(const std::string& name, Options& o) {
  if (!o.scenario.empty() && o.scenario != name) return "name one scenario only";
  o.scenario = name;
  return "";
}

std::string SetSeed(const std::string& text, Options& o) {
  const std::string wrong = "--seed needs a whole number from 0 to 18446744073709551615, not '" + text + "'";
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) return wrong;
  errno = 0;
  unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
  if (errno == ERANGE || value > UINT64_MAX) return wrong;
  o.seed = value;
  o.seedGiven = true;
  return "";
}

std::string SetMinutes(const std::string& text, Options& o) {
  const double week = 7 * 24 * 60;
  char* end = nullptr;
  double minutes = std::strtod(text.c_str(), &end);
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos || *end != '\0' || !(minutes > 0) ||
      minutes > week)
    return "--minutes needs a number of minutes above 0 (at most a week), not '" + text + "'";
  o.minutes = minutes;
  return "";
}

std::string SetFps(const std::string& text, Options& o) {
  int fps = std::atoi(text.c_str());
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos || fps < 1 ||
      fps > 1000)
    return "--fps needs a whole number from 1 to 1000, not '" + text + "'";
  o.fps = fps;
  return "";
}

std::string SetTrace(const std::string& path, Options& o) {
  if (path.empty()) return "--trace needs a file name";
  o.tracePath = path;
  return "";
}

std::string SetReplay(const std::string& path, Options& o) {
  if (path.empty()) return "--replay needs a file name";
  o.replayPath = path;
  return "";
}

std::string SetPlugin(const std::string& path, Options& o) {
  if (path.empty()) return "--plugin needs a path";
  o.pluginPath = path;
  return "";
}

std::string SetIni(const std::string& path, Options& o) {
  if (path.empty()) return "--ini needs a file name";
  std::error_code ec;
  if (std::filesystem::is_directory(std::filesystem::u8path(path), ec))
    return "cannot read the settings file '" + path + "': it is a folder";
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return "cannot read the settings file '" + path + "': " + std::strerror(errno);
  std::fclose(in);
  o.iniPath = path;
  return "";
}

std::string SetKeepFolder(const std::string& path, Options& o) {
  if (path.empty()) return "--keep-folder needs a folder name";
  o.keepFolder = path;
  return "";
}

// NAME=ANSWER, with the words of the simulator's reading table.
std::string SetReading(const std::string& text, Options& o) {
  std::size_t equals = text.find('=');
  std::string name = text.substr(0, equals), answer = equals == std::string::npos ? "" : text.substr(equals + 1);
  std::string names;
  for (const sim::ReadingInfo& r : sim::ReadingTable()) {
    names += std::string(names.empty() ? "" : ", ") + r.name;
    if (name != r.name) continue;
    if (answer != r.harsh && answer != r.mild)
      return "--reading " + name + " takes " + r.harsh + " or " + r.mild + ", not '" + answer + "'";
    o.readings.*r.field = answer == r.harsh;
    return "";
  }
  return "--reading needs NAME=ANSWER, NAME one of " + names + ", not '" + text + "'";
}

std::string SetReadings(const std::string& text, Options& o) {
  if (text != "harsh" && text != "mild") return "--readings takes harsh or mild, not '" + text + "'";
  o.readings = sim::EveryReading(text == "harsh");
  return "";
}

// MM:SS of game time from the start of the run (minutes may run past 59), into its list in order.
std::string AddMoment(const char* option, const std::string& text, std::vector<int64_t>& moments) {
  std::size_t colon = text.find(':');
  const std::string wrong = std::string(option) + " needs a game time as MM:SS, not '" + text + "'";
  if (colon == std::string::npos || colon == 0 || colon > 6 || text.size() != colon + 3 ||
      text.find_first_not_of("0123456789:") != std::string::npos || text.find(':', colon + 1) != std::string::npos)
    return wrong;
  int64_t minutes = std::atoll(text.substr(0, colon).c_str()), seconds = std::atoll(text.c_str() + colon + 1);
  if (seconds > 59) return wrong;
  int64_t ms = (minutes * 60 + seconds) * 1000;
  moments.insert(std::upper_bound(moments.begin(), moments.end(), ms), ms);
  return "";
}
std::string AddSave(const std::string& text, Options& o) { return AddMoment("--save-at", text, o.savesMs); }
std::string AddSaveLoad(const std::string& text, Options& o) { return AddMoment("--load-save-at", text, o.saveLoadsMs); }
std::string AddRestart(const std::string& text, Options& o) {
  return AddMoment("--restart-game-at", text, o.restartsMs);
}

struct ValueOption {
  const char* name;
  std::string (*set)(const std::string& value, Options& o);
};

const ValueOption ValueOptions[] = {
    {"--scenario", SetScenario}, {"--seed", SetSeed},   {"--minutes", SetMinutes},
    {"--fps", SetFps},           {"--trace", SetTrace}, {"--plugin", SetPlugin},
    {"--replay", SetReplay},
    {"--ini", SetIni},           {"--keep-folder", SetKeepFolder},
    {"--reading", SetReading},   {"--readings", SetReadings},
    {"--save-at", AddSave},      {"--load-save-at", AddSaveLoad}, {"--restart-game-at", AddRestart},
};

struct FlagOption {
  const char* name;
  bool Options::*flag;
};

const FlagOption FlagOptions[] = {
    {"--list", &Options::list}, {"--idle", &Options::idle}, {"--help", &Options::help}, {"-h", &Options::help},
    {"--version", &Options::version},
};

// Returns -1 when the command line is good, else the exit status after the error was reported.
// Options take their value as the next argument or after '=' (--seed=7).
int ParseArguments(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i], value;
    std::size_t equals = arg.find('=');
    bool inlineValue = arg.compare(0, 2, "--") == 0 && equals != std::string::npos;
    if (inlineValue) {
      value = arg.substr(equals + 1);
      arg.resize(equals);
    }
    bool known = false;
    for (const FlagOption& f : FlagOptions) {
      if (arg != f.name) continue;
      if (inlineValue) return UsageError(arg + " takes no value");
      o.*f.flag = true;
      known = true;
    }
    for (const ValueOption& v : ValueOptions) {
      if (arg != v.name) continue;
      if (!inlineValue) {
        if (i + 1 >= argc) return UsageError(arg + " needs a value");
        value = argv[++i];
      }
      std::string wrong = v.set(value, o);
      if (!wrong.empty()) return UsageError(wrong);
      known = true;
    }
    if (known) continue;
    if (arg.empty() || arg[0] == '-') return UsageError("unknown option '" + std::string(argv[i]) + "'");
    std::string wrong = SetScenario(arg, o);
    if (!wrong.empty()) return UsageError(wrong);
  }
  if (o.idle && !o.scenario.empty()) return UsageError("--idle plays no scenario; leave out " + o.scenario);
  return -1;
}

std::string GameClock(int64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld.%03lld", static_cast<long long>(ms / 60000),
                static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
  return text;
}

void PrintEvent(const scenarios::Run::Event& e) {
  std::printf("[%s] %s\n", GameClock(e.gameMs).c_str(), e.text.c_str());
  std::fflush(stdout);
}

// FNV-1a over every event, to tell two runs apart at a glance.
uint64_t Fingerprint(const scenarios::Run& run) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (const scenarios::Run::Event& e : run.timeline) {
    std::string line = std::to_string(e.gameMs) + " " + e.text + "\n";
    for (char c : line) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  }
  return h;
}

void PrintSummary(const scenarios::Run& run, const sim::Driver& d) {
  const scenarios::Summary& s = run.summary;
  std::string hands;
  for (const scenarios::CowboySeen& c : s.cowboysHired)
    hands += (hands.empty() ? "" : ", ") + c.name + " (skill " + std::to_string(c.skill) + ")";
  std::printf("\nsummary at %s of game time\n", GameClock(d.GameTime()).c_str());
  std::printf("  cows bought      %d for %s\n", s.cowsBought, scenarios::Money(s.spentOnCows).c_str());
  std::printf("  cows sold        %d: %s paid by the head and %s from the market, %s in all\n", s.cowsSold,
              scenarios::Money(s.earnedPerHead).c_str(), scenarios::Money(s.earnedFromMarket).c_str(),
              scenarios::Money(s.EarnedAtSale()).c_str());
  if (s.saleAskedNotMoved != 0)
    std::printf("                   and %s asked for that the game did not pay\n", scenarios::Money(s.saleAskedNotMoved).c_str());
  std::printf("  cowboys hired    %zu for %s%s%s; gone since: %d\n", s.cowboysHired.size(),
              scenarios::Money(s.spentOnHires).c_str(), hands.empty() ? "" : ": ", hands.c_str(), s.cowboysGone);
  std::printf("  wages            %s in %d pass%s\n", scenarios::Money(s.spentOnWages).c_str(), s.wagePasses,
              s.wagePasses == 1 ? "" : "es");
  std::printf("  raids            %d\n", s.raids);
  std::printf("  still the mode's %d characters: %d cows, %d cowboys' riders and horses, %d rustlers and horses",
              s.ownedCows + s.ownedCowboys + s.ownedRustlers + s.ownedOther, s.ownedCows, s.ownedCowboys,
              s.ownedRustlers);
  if (s.ownedOther != 0) std::printf(", %d others", s.ownedOther);
  std::printf("\n");
  std::printf("  money            %s at the start - %s cows - %s hires - %s wages + %s sale", 
              scenarios::Money(s.startCash).c_str(), scenarios::Money(s.spentOnCows).c_str(),
              scenarios::Money(s.spentOnHires).c_str(), scenarios::Money(s.spentOnWages).c_str(),
              scenarios::Money(s.EarnedAtSale()).c_str());
  if (s.fromSaveLoads != 0) std::printf(" + %s from save loads", scenarios::Money(s.fromSaveLoads).c_str());
  if (s.otherChanges != 0) std::printf(" + %s other", scenarios::Money(s.otherChanges).c_str());
  std::printf(" = %s at the end\n", scenarios::Money(s.endCash).c_str());
  std::printf("  reputation       %s\n", s.reputation.empty() ? "not shown" : s.reputation.c_str());
  std::printf("  herding skill    %s\n", s.herdingSkill.empty() ? "not shown" : s.herdingSkill.c_str());
  std::printf("  timeline         %zu events, fingerprint %016llx\n", run.timeline.size(),
              static_cast<unsigned long long>(Fingerprint(run)));
  if (run.Passed()) {
    std::printf("  result           every expectation met\n");
  } else {
    std::printf("  result           %zu expectation%s failed:\n", run.failures.size(),
                run.failures.size() == 1 ? "" : "s");
    for (const std::string& f : run.failures) std::printf("                   %s\n", f.c_str());
  }
}

void PrintHelp() {
  std::fputs(Help, stdout);
  std::printf("\nreadings (NAME=HARSHER|MILDER):\n");
  for (const sim::ReadingInfo& r : sim::ReadingTable()) {
    std::string answers = std::string(r.name) + "=" + r.harsh + "|" + r.mild;
    std::printf("  %-36s %s\n", answers.c_str(), r.about);
  }
  std::fputs(HelpEnd, stdout);
}

void NothingToDo(sim::Driver&, scenarios::Run&) {}

// The moments of --save-at, --load-save-at and --restart-game-at, each done once its time is due,
// in the order given by their times (a save before a load at the same moment). After each load or
// restart, what came back is looked at once the ranch had time to stand up again.
constexpr int64_t ComeBackMs = 15000;  // game time: a loading screen, the player's control, the herd

struct ComeBack {
  int64_t atMs;      // game time of the look
  std::string after;  // "the save load at 04:00"
  int savedHerd;     // the herd of the save loaded, as the overlay showed it when it was made
};

struct Moments {
  const Options& o;
  int64_t startMs;
  std::size_t nextSave = 0, nextLoad = 0, nextRestart = 0;
  int savedHerd = 0;  // of the latest save; the run begins from a save with no herd
  std::vector<ComeBack> looks;  // still to come, in order

  bool Pending() const {
    return nextSave < o.savesMs.size() || nextLoad < o.saveLoadsMs.size() || nextRestart < o.restartsMs.size() ||
           !looks.empty();
  }
};

std::string MinutesSeconds(int64_t ms);

// Whether the plug-in keeps the ranch book, as its log says of the settings in force.
bool KeepsRanch(const sim::Driver& d) {
  std::ifstream in(std::filesystem::u8path(d.BesidePlugin("Drover.log")), std::ios::binary);
  bool keeps = false;
  for (std::string line; std::getline(in, line);)
    if (line.find("] settings in force: ") != std::string::npos) keeps = line.find("KeepRanch=true") != std::string::npos;
  return keeps;
}

// What came back: the herd on the overlay, and the cows the mode holds in the world. With the
// ranch book the save's herd stands again; without it the mode starts afresh with none. While the
// scenario's script still plays, the herd is its own doing and only the world's count is held.
void LookAtWhatCameBack(sim::Driver& d, scenarios::Run& run, const ComeBack& look) {
  int herd = scenarios::HudNumber(d, "Herd size");
  int owned = 0;
  for (const sim::Character* c : d.OwnedCharacters())
    if (d.world().RoleOf(*c) == sim::Role::Cow) ++owned;
  bool keeps = KeepsRanch(d);
  run.Note(d, "after " + look.after + ": herd " + std::to_string(herd) + " on the overlay, " + std::to_string(owned) +
                  " cows the mode's in the world (" + (keeps ? "KeepRanch: the save had " + std::to_string(look.savedHerd)
                                                            : std::string("no KeepRanch: none expected")) + ")");
  run.Expect(d, owned == herd, "after " + look.after + ", the overlay's herd is the mode's cows in the world");
  if (!run.scriptDone) return;
  int expected = keeps ? look.savedHerd : 0;
  run.Expect(d, herd == expected, "after " + look.after + ", the herd is " + std::to_string(expected) +
                                      (keeps ? ", as saved" : ", the ranch started afresh"));
}

// Whether the hook then starts the script again at a load is the restart reading's to say; the
// timeline notes which.
void DoMomentsDue(sim::Driver& d, scenarios::Run& run, Moments& m) {
  int64_t at = d.GameTime() - m.startMs;
  // A save runs frames of its own (the pause menu up), each of which comes back here: the moment
  // is counted done before.
  while (m.nextSave < m.o.savesMs.size() && at >= m.o.savesMs[m.nextSave]) {
    ++m.nextSave;
    m.savedHerd = scenarios::HudNumber(d, "Herd size");  // the overlay is hidden while the menu is up
    run.Note(d, "the player saves the game with " + scenarios::Money(d.Cash()) + " and a herd of " +
                    std::to_string(m.savedHerd));
    d.SaveGame();
  }
  for (; m.nextLoad < m.o.saveLoadsMs.size() && at >= m.o.saveLoadsMs[m.nextLoad]; ++m.nextLoad) {
    bool restarts = d.Readings().restartsScriptOnLoad;
    d.LoadSave();
    run.Note(d, std::string("the game loads the latest save (") + scenarios::Money(d.Cash()) +
                    (restarts ? "): the hook starts the script again" : "): the hook leaves the script running"));
    m.looks.push_back({d.GameTime() + ComeBackMs, "the save load at " + MinutesSeconds(m.o.saveLoadsMs[m.nextLoad]),
                       m.savedHerd});
  }
  for (; m.nextRestart < m.o.restartsMs.size() && at >= m.o.restartsMs[m.nextRestart]; ++m.nextRestart) {
    bool loaded = d.RestartGame();
    run.Note(d, loaded ? "the player quits the game and starts it again: the plug-in loaded afresh"
                       : "the player quits the game and starts it again: the plug-in does not load");
    if (loaded)
      m.looks.push_back({d.GameTime() + ComeBackMs,
                         "the restart at " + MinutesSeconds(m.o.restartsMs[m.nextRestart]), m.savedHerd});
  }
  while (!m.looks.empty() && d.GameTime() >= m.looks.front().atMs) {
    LookAtWhatCameBack(d, run, m.looks.front());
    m.looks.erase(m.looks.begin());
  }
}

// --ini: a folder of this run's own, where the plug-in is copied to play with the settings file,
// removed with all it holds however the run ends. Made before the driver, so that the plug-in is
// unloaded first (Windows keeps a loaded library's file).
struct IniPlayFolder {
  std::string path;
  explicit IniPlayFolder(bool wanted) {
    if (!wanted) return;
    std::error_code ec;
    path = (std::filesystem::temp_directory_path(ec) /
            ("drover-sim-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
               .u8string();
  }
  ~IniPlayFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(std::filesystem::u8path(path), ec);
  }
  IniPlayFolder(const IniPlayFolder&) = delete;
  IniPlayFolder& operator=(const IniPlayFolder&) = delete;
};

// MM:SS of game time.
std::string MinutesSeconds(int64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(ms / 60000), static_cast<long long>(ms / 1000 % 60));
  return text;
}

// Standard output that could not be written fails the run too; `status` stands otherwise.
int Finish(int status) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  std::fprintf(stderr, "drover-sim: cannot write to standard output: %s\n", std::strerror(errno));
  return 1;
}

// What the plug-in logged about its settings: the settings in force, and every problem it met in
// Drover.ini. Said only when there was a settings file to read.
void ShowSettings(const sim::Driver& d, bool fileGiven) {
  std::ifstream in(std::filesystem::u8path(d.BesidePlugin("Drover.log")), std::ios::binary);
  std::vector<std::string> inForce, problems;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t stamp = line.find("] ");
    if (line.empty() || line[0] != '[' || stamp == std::string::npos) continue;
    line = line.substr(stamp + 2);
    // "Drover.ini:3: ..." for a line, "Drover.ini: 12 more problems ..." after the first forty.
    std::size_t number = line.find_first_not_of(' ', 11);
    bool problem = line.rfind("Drover.ini cannot", 0) == 0 ||
                   (line.rfind("Drover.ini:", 0) == 0 && number != std::string::npos && line[number] >= '0' &&
                    line[number] <= '9');
    if (problem) problems.push_back(line);
    if (line.rfind("settings in force: ", 0) == 0 || line.rfind("pad combinations in force: ", 0) == 0)
      inForce.push_back(line);
  }
  if (!fileGiven && problems.empty()) return;
  for (const std::string& line : inForce) std::printf("%s\n", line.c_str());
  if (problems.empty()) std::printf("Drover.ini: every line applied\n");
  for (const std::string& line : problems) std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Closes a file left open on any path out of main; the paths that report a failed close take the
// file back first.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// --help, --version and --list: said, and nothing played. -1 when none of them was asked for.
int AnswerWithoutPlaying(const Options& o) {
  if (o.help) {
    PrintHelp();
    return Finish(0);
  }
  if (o.version) {
    std::printf("drover-sim %s\n", DROVER_VERSION);
    return Finish(0);
  }
  if (o.list) {
    for (const scenarios::Scenario& s : scenarios::Catalogue()) std::printf("%-16s %s\n", s.name, s.summary);
    return Finish(0);
  }
  return -1;
}

// The three lists of moments, each with its option's name.
struct MomentList {
  const char* option;
  const std::vector<int64_t>* moments;
};
std::vector<MomentList> MomentLists(const Options& o) {
  return {{"--save-at", &o.savesMs}, {"--load-save-at", &o.saveLoadsMs}, {"--restart-game-at", &o.restartsMs}};
}

// What the run plays and for how long.
struct Plan {
  scenarios::Scenario idle = {"idle", "the mode runs with nobody at the controls", 10 * 60000, 1, NothingToDo};
  const scenarios::Scenario* scenario = &idle;
  int64_t lengthMs = 0;  // --minutes, or 0: until the scenario ends, within its limit
  int64_t limitMs = 0;   // the run ends by then: its length, or the scenario's limit
  sim::DriverOptions driver;
};

// The scenario asked for, and every moment asked for within the run. -1 when all is well, else
// the exit status.
int Refuse(const Options& o, Plan& plan) {
  if (!o.idle) {
    if (scenarios::Catalogue().empty()) return UsageError("no scenarios are built in; try --idle");
    plan.scenario = o.scenario.empty() ? &scenarios::Catalogue().front() : scenarios::FindScenario(o.scenario);
    if (plan.scenario == nullptr) return UsageError("no scenario named '" + o.scenario + "' (drover-sim --list shows them)");
  }
  plan.lengthMs = static_cast<int64_t>(std::llround(o.minutes * 60000.0));
  if (o.idle && plan.lengthMs == 0) plan.lengthMs = plan.idle.defaultLengthMs;
  plan.limitMs = plan.lengthMs > 0 ? plan.lengthMs : plan.scenario->defaultLengthMs;
  // Every moment must come before the run's limit, so that it is played.
  for (const MomentList& m : MomentLists(o))
    if (!m.moments->empty() && m.moments->back() >= plan.limitMs)
      return UsageError(std::string(m.option) + " " + MinutesSeconds(m.moments->back()) + " comes after the run ends, at " +
                        MinutesSeconds(plan.limitMs) + " of game time at the latest (--minutes makes it longer)");
  if (!o.iniPath.empty() && plan.scenario->settings != nullptr)
    return UsageError(std::string("--ini: the scenario ") + plan.scenario->name +
                      " plays with a Drover.ini of its own; leave --ini out (--keep-folder keeps the scenario's)");
  return -1;
}

// An output written under a name of its own beside its path and renamed to it once whole, so a
// run that fails leaves an earlier file of that name as it was. A path that names no plain file (a
// device such as /dev/full, a pipe) is written as it is: nothing may be renamed over it.
class OutputFile {
 public:
  // False, errno set, when the file cannot be started.
  bool Open(const std::string& path, const char* mode) {
    namespace fs = std::filesystem;
    path_ = path;
    std::error_code ec;
    fs::file_status status = fs::status(fs::u8path(path), ec);
    bool asItIs = !ec && fs::exists(status) && !fs::is_regular_file(status);
    writing_ = asItIs ? path : path + ".drover-sim-" +
                                   std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".part";
    file_.reset(std::fopen(writing_.c_str(), mode));
    if (file_ == nullptr) writing_.clear();
    return file_ != nullptr;
  }
  std::FILE* get() const { return file_.get(); }
  bool IsOpen() const { return file_ != nullptr; }
  // Closes the file and puts it in place; 0 when all is well, else the first error, which may be
  // one met while writing (`writeErrno`).
  int Finish(int writeErrno) {
    std::FILE* f = file_.release();
    int error = writeErrno;
    if (std::fflush(f) != 0 && error == 0) error = errno;
    if (std::ferror(f) && error == 0) error = EIO;
    if (std::fclose(f) != 0 && error == 0) error = errno;
    if (error == 0 && writing_ != path_) {
      std::error_code ec;
      std::filesystem::rename(std::filesystem::u8path(writing_), std::filesystem::u8path(path_), ec);
      if (ec) error = ec.value() != 0 ? ec.value() : EIO;
    }
    if (error != 0) Discard();
    writing_.clear();
    return error;
  }
  ~OutputFile() {
    file_.reset();
    Discard();
  }

 private:
  // The file under its own name goes; a path written as it is stays.
  void Discard() {
    if (writing_.empty() || writing_ == path_) return;
    std::error_code ec;
    std::filesystem::remove(std::filesystem::u8path(writing_), ec);
  }
  std::string path_, writing_;
  File file_;
};

// The trace and the replay, started before the run, so that a path that cannot be written is
// told at once.
struct Outputs {
  OutputFile trace, replay;
};

int OpenOutputs(const Options& o, Outputs& out) {
  if (!o.tracePath.empty() && !out.trace.Open(o.tracePath, "w")) {
    std::fprintf(stderr, "drover-sim: cannot write the trace to %s: %s\n", o.tracePath.c_str(), std::strerror(errno));
    return 1;
  }
  if (!o.replayPath.empty() && !out.replay.Open(o.replayPath, "wb")) {
    std::fprintf(stderr, "drover-sim: cannot write the replay to %s: %s\n", o.replayPath.c_str(), std::strerror(errno));
    return 1;
  }
  return -1;
}

void ChooseDriverOptions(const Options& o, const IniPlayFolder& iniFolder, Plan& plan) {
  sim::DriverOptions& options = plan.driver;
  options = scenarios::OptionsFor(*plan.scenario, o.seedGiven ? o.seed : plan.scenario->defaultSeed);
  options.fps = o.fps;
  options.pluginPath = o.pluginPath;
  if (!iniFolder.path.empty()) options.pluginFolder = iniFolder.path;  // else the scenario's own, if any
  if (!o.keepFolder.empty()) {
    options.pluginFolder = o.keepFolder;
    options.removePluginFolder = false;
  }
}

// The game folder: the plug-in there, the settings file beside it if one was given, and the
// plug-in loaded. A Drover.ini already lying beside the plug-in is said (`iniFound`), and played
// with. -1 when all is well, else the exit status.
int SetUpGameFolder(const Options& o, const Plan& plan, sim::Driver& d, bool& iniFound) {
  d.Readings() = o.readings;
  std::error_code ec;
  // Until it is copied into a folder (and when the copy failed), the plug-in's path is the one given
  // or found.
  const std::string& plugin = d.PluginPath();
  if (!std::filesystem::is_regular_file(std::filesystem::u8path(plugin), ec)) {
    std::fprintf(stderr, "drover-sim: cannot load the plug-in %s: no such file\n", plugin.c_str());
    return 1;
  }
  if (!plan.driver.pluginFolder.empty() && !d.Violations().empty()) {  // the copy into the folder failed
    std::fprintf(stderr, "drover-sim: cannot play in the folder %s: %s\n", plan.driver.pluginFolder.c_str(),
                 d.Violations().front().c_str());
    return 1;
  }
  if (!o.iniPath.empty()) {
    std::filesystem::copy_file(std::filesystem::u8path(o.iniPath), std::filesystem::u8path(d.BesidePlugin("Drover.ini")),
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
      std::fprintf(stderr, "drover-sim: cannot copy %s into the game folder: %s\n", o.iniPath.c_str(), ec.message().c_str());
      return 1;
    }
  } else if (plan.scenario->settings == nullptr &&
             std::filesystem::exists(std::filesystem::u8path(d.BesidePlugin("Drover.ini")), ec)) {
    iniFound = true;
    std::printf("drover-sim: playing with the Drover.ini found beside the plug-in, %s\n", d.BesidePlugin("Drover.ini").c_str());
  }
  if (!d.Load()) {
    std::fprintf(stderr, "drover-sim: cannot load the plug-in %s: %s\n", d.PluginPath().c_str(), d.LoadError().c_str());
    return 1;
  }
  return -1;
}

// --keep-folder: the plug-in's copy leaves the kept folder once unloaded; the run's files stay.
void TidyKeptFolder(const Options& o, const sim::Driver& d) {
  if (o.keepFolder.empty()) return;
  std::error_code ec;
  std::filesystem::remove(std::filesystem::u8path(d.PluginPath()), ec);
  std::printf("game folder kept: %s\n", o.keepFolder.c_str());
}

// What the play leaves for the outputs and the report.
struct Played {
  scenarios::Run run;
  replay::Recorder recorder;
  int64_t startMs = 0;
  struct {
    std::size_t saves = 0, loads = 0, restarts = 0;  // of each list of moments, those the run reached
  } moments;
  int traceErrno = 0;           // of the first write to the trace that failed
  double wallSeconds = 0;
};

// Plays the scenario, printing its timeline, with the moments asked for, the trace sampled once a
// second of game time, and progress on a terminal.
void Play(const Options& o, const Plan& plan, sim::Driver& d, const Outputs& out, bool iniFound, Played& p) {
  p.run.lengthMs = plan.lengthMs;
  p.run.onEvent = PrintEvent;
  if (out.replay.IsOpen()) {
    p.run.onEvent = [&p](const scenarios::Run::Event& e) {
      PrintEvent(e);
      p.recorder.Event(e);
    };
  }
  std::printf("scenario %s, seed %llu, %d frames a second: %s\n", plan.scenario->name,
              static_cast<unsigned long long>(plan.driver.seed), o.fps, plan.scenario->summary);
  std::printf("the game answers: %s\n", sim::DescribeReadings(d.Readings()).c_str());

  // Progress on a terminal, about twice a second of wall time, overwritten in place.
  bool showProgress = sim::StderrIsTerminal();
  auto started = std::chrono::steady_clock::now();
  auto lastProgress = started;
  int64_t nextSampleMs = 0;
  bool progressShown = false, settingsShown = false;
  p.startMs = d.GameTime();
  Moments moments{o, p.startMs, 0, 0, 0, 0, {}};
  if (!o.saveLoadsMs.empty()) d.world().MakeSave(true);  // the save the run began from
  std::FILE* trace = out.trace.get();
  bool recording = out.replay.IsOpen();
  // Past the scenario's end, the game plays on until every moment asked for is done and what came
  // back after each load or restart was looked at.
  p.run.playOn = [&moments](const sim::Driver&) { return moments.Pending(); };
  p.run.onFrame = [&](sim::Driver& dr) {
    DoMomentsDue(dr, p.run, moments);
    if (recording) p.recorder.Frame(dr);
    if (!settingsShown) {  // the script read its settings in its first frame
      ShowSettings(dr, !o.iniPath.empty() || iniFound);
      settingsShown = true;
    }
    if (trace != nullptr && dr.GameTime() >= nextSampleMs) {
      if (std::fprintf(trace, "%s\n", dr.SnapshotJson().c_str()) < 0 && p.traceErrno == 0) p.traceErrno = errno;
      nextSampleMs = dr.GameTime() - dr.GameTime() % 1000 + 1000;
    }
    if (showProgress && (dr.Frame() & 255) == 0) {
      auto now = std::chrono::steady_clock::now();
      if (now - lastProgress > std::chrono::milliseconds(500)) {
        lastProgress = now;
        std::fprintf(stderr, "\r  ... %s of game time, herd %s, money %s   ", GameClock(dr.GameTime()).c_str(),
                     scenarios::HudValue(dr, "Herd size").c_str(), scenarios::Money(dr.Cash()).c_str());
        progressShown = true;
      }
    }
  };

  scenarios::Play(*plan.scenario, d, p.run);
  p.run.onFrame = nullptr;  // it holds this function's locals
  p.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (progressShown) std::fprintf(stderr, "\r%60s\r", "");
  p.moments.saves = moments.nextSave;
  p.moments.loads = moments.nextLoad;
  p.moments.restarts = moments.nextRestart;
}

// The trace finished, every moment asked for reached, and the replay page written. -1 when all is
// well, else the exit status.
int WriteOutputs(const Options& o, const Plan& plan, sim::Driver& d, Played& p, Outputs& out) {
  if (out.trace.IsOpen()) {
    if (int error = out.trace.Finish(p.traceErrno)) {
      std::fprintf(stderr, "drover-sim: cannot write the trace to %s: %s\n", o.tracePath.c_str(), std::strerror(error));
      return 1;
    }
  }
  for (const MomentList& m : MomentLists(o)) {
    std::size_t reached = m.moments == &o.savesMs ? p.moments.saves : m.moments == &o.saveLoadsMs ? p.moments.loads
                                                                                                 : p.moments.restarts;
    if (reached < m.moments->size()) {
      std::fprintf(stderr, "drover-sim: the run ended at %s of game time, before the %s asked for at %s\n",
                   MinutesSeconds(d.GameTime() - p.startMs).c_str(), m.option, MinutesSeconds((*m.moments)[reached]).c_str());
      return 1;
    }
  }
  if (out.replay.IsOpen()) {
    std::string about = "seed " + std::to_string(plan.driver.seed) + ", " + std::to_string(o.fps) +
                        " frames a second: " + plan.scenario->summary + "; the game answers " +
                        sim::DescribeReadings(d.Readings());
    std::string page = p.recorder.Page(d, p.run, std::string("Drover replay: ") + plan.scenario->name, about);
    int writeErrno = std::fwrite(page.data(), 1, page.size(), out.replay.get()) == page.size() ? 0 : errno;
    if (int error = out.replay.Finish(writeErrno)) {
      std::fprintf(stderr, "drover-sim: cannot finish the replay %s: %s\n", o.replayPath.c_str(), std::strerror(error));
      return 1;
    }
  }
  return -1;
}

// The summary and the speed; the exit status says whether the scenario met its expectations.
int Report(const Played& p, const sim::Driver& d) {
  PrintSummary(p.run, d);
  double gameSeconds = static_cast<double>(d.GameTime() - p.startMs) / 1000.0;
  std::printf("speed: %.0f s of game time in %.2f s of wall time, %.0f times real time\n", gameSeconds, p.wallSeconds,
              p.wallSeconds > 0 ? gameSeconds / p.wallSeconds : 0.0);
  return Finish(p.run.Passed() ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  int status = ParseArguments(argc, argv, o);
  if (status >= 0) return status;
  if ((status = AnswerWithoutPlaying(o)) >= 0) return status;
  Plan plan;
  if ((status = Refuse(o, plan)) >= 0) return status;
  Outputs out;
  if ((status = OpenOutputs(o, out)) >= 0) return status;
  // Made before the driver, so that the plug-in is unloaded before its folder is removed.
  IniPlayFolder iniFolder(!o.iniPath.empty() && o.keepFolder.empty());
  ChooseDriverOptions(o, iniFolder, plan);
  sim::Driver d(plan.driver);
  bool iniFound = false;
  if ((status = SetUpGameFolder(o, plan, d, iniFound)) >= 0) return status;
  Played played;
  Play(o, plan, d, out, iniFound, played);
  d.Unload();
  TidyKeptFolder(o, d);
  if ((status = WriteOutputs(o, plan, d, played, out)) >= 0) return status;
  return Report(played, d);
}
