// drover-soak: the plug-in played for game days by a careless player in a hostile game, every frame
// checked. See --help.
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "chaos.h"
#include "platform.h"
#include "scenario.h"

namespace {

// The figures in this text are written by hand. The limit of 365 days, the half-hour switch, the
// first tenth of a shorter run and the exit statuses repeat what the code below does, so a change
// to either needs the same change in the other.
const char* const Help =
    "usage: drover-soak [--days N | --hours H] [--seed S] [--keep-ranch yes|no] [--story yes|no] [--plugin PATH]\n"
    "\n"
    "Plays the Drover plug-in in the simulated game for game days, with a careless player and a\n"
    "hostile game, both random but seeded. The player rides and walks between the camps, teleports,\n"
    "completes prompts, presses the hotkeys, aims, mounts, earns and spends money, buys, hires,\n"
    "drives, sells and dismisses, names horses on the game's keyboard and opens the pause menu.\n"
    "The game kills characters and makes them vanish, fails creations,\n"
    "model loads, ground queries, the clipboard and the file, moves the calendar, starts near the\n"
    "point where its timer wraps, reads RandomIntInRange both ways (every half hour it switches),\n"
    "and reloads the plug-in. Where the real game's answer is unknown (drover-sim --help lists the\n"
    "readings), each load of the plug-in meets a game whose every reading is drawn by a coin; where\n"
    "the hook starts the script again when a save loads (restart=yes), half the reloads are save\n"
    "loads instead. Every frame is checked: no contract violation (a null text pointer and any call\n"
    "on character 0 among them), every change of the balance explained and never below zero (every\n"
    "payment with the game's own reason, moving the balance by its amount), at most three cowboys,\n"
    "no wait but the mode's own, no hotkey acting once the player has been in a menu or typing for\n"
    "two seconds, and a second after a save load nothing of the earlier start still the mode's and\n"
    "no more than the new start's seven prompts in the game.\n"
    "A coin draws KeepRanch for the play (the ranch book): with it, the player saves, the game\n"
    "autosaves, loads the latest save, is quit and started again, and loses its power between two\n"
    "steps of a write of the book; after every start the herd and the cowboys of the save's moment\n"
    "must stand again, less those lost before it, with nothing taken for them, and the book found\n"
    "whole.\n"
    "The heap in use is compared between the end of the first game day (the first tenth of a\n"
    "shorter run) and the end, leaving out what the game world's records of characters, blips and\n"
    "prompts hold (an earlier load's stay in the world). A game day is 24 hours of the game's timer;\n"
    "the calendar turns at each midnight.\n"
    "\n"
    "options:\n"
    "  --days N       game days to play, 1 to 365 (default 1); fractions allowed\n"
    "  --hours H      game hours to play instead, above 0\n"
    "  --seed S       a whole number seeding the player, the game and the plug-in (default 1)\n"
    "  --keep-ranch yes|no  KeepRanch for the play (default: drawn by a coin)\n"
    "  --story yes|no  missions, encounters, death, arrest, fast travel and sleep (default: yes)\n"
    "  --plugin PATH  the plug-in to load (default: $DROVER_PLUGIN, else the one beside drover-soak)\n"
    "  --help         show this text\n"
    "\n"
    "The last line sums it up: soak: <days> game days, <frames> frames, <actions> actions,\n"
    "<faults> faults, <reloads> reloads, <loads> save loads, <violations> violations, heap <+N> B\n"
    "\n"
    "exit status: 0 with no violation, 1 with any (each is printed with its frame and the last\n"
    "actions before it) or when the plug-in cannot be loaded, 2 for bad usage.\n";

constexpr int64_t HourMs = 3600000;
constexpr int64_t DayMs = 24 * HourMs;
constexpr int64_t ReadingSwitchMs = HourMs / 2;  // RandomIntInRange read the other way
// Counted in frames, at 30 a second: one chance in 240 each frame. PlayerTurn() multiplies it by
// four while an errand runs, which makes it one in 960, about 32 s apart.
constexpr uint32_t PlayerOneIn = 30 * 8;         // a frame in which the player does something: ~8 s apart
constexpr uint32_t WorldOneIn = 30 * 50;         // a fault: ~50 s apart
constexpr std::size_t ViolationsPrinted = 20;

// There is no field for --hours: it is turned into days as it is parsed, so the last of --days and
// --hours on the command line wins.
struct Options {
  double days = 1;
  uint64_t seed = 1;
  std::string pluginPath;
  bool help = false;
  int keepRanch = -1;  // -1: drawn
  bool story = true;
};

int UsageError(const std::string& message) {
  std::fprintf(stderr, "drover-soak: %s\n(drover-soak --help lists the options)\n", message.c_str());
  return 2;
}

// The character test comes first because strtod alone would also take signs, exponents, "inf" and
// "nan". The end test then refuses what the characters allow but a number does not, such as
// "1.2.3" or a lone ".", and zero is refused last. A refused text may still have written to *out,
// so callers use the number only on true.
bool ParseNumber(const std::string& text, double* out) {
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return false;
  char* end = nullptr;
  *out = std::strtod(text.c_str(), &end);
  return *end == '\0' && *out > 0;
}

// -1 when the command line is good, else the exit status.
int ParseArguments(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i], value;
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after --help, so a bad option later on the line still ends in a usage
      // error instead of the help text.
      o.help = true;
      continue;
    }
    if (arg != "--days" && arg != "--hours" && arg != "--seed" && arg != "--plugin" && arg != "--keep-ranch" &&
        arg != "--story")
      return UsageError("unknown option '" + arg + "'");
    if (i + 1 >= argc) return UsageError(arg + " needs a value");
    value = argv[++i];
    double number = 0;
    if (arg == "--days") {
      if (!ParseNumber(value, &number) || number > 365) return UsageError("--days needs a number above 0, at most 365, not '" + value + "'");
      o.days = number;
    } else if (arg == "--hours") {
      if (!ParseNumber(value, &number) || number > 365 * 24) return UsageError("--hours needs a number above 0, not '" + value + "'");
      // 36 hours become 1.5 days. The limit above is the same 365 days, counted in hours.
      o.days = number / 24;
    } else if (arg == "--seed") {
      // strtoull reports overflow only by setting errno and never clears it, so an ERANGE left
      // from an earlier call would refuse a good seed.
      errno = 0;
      char* end = nullptr;
      unsigned long long seed = std::strtoull(value.c_str(), &end, 10);
      // strtoull would skip leading blanks and accept a minus sign, turning "-1" into a huge seed,
      // so anything but digits is refused here. ERANGE catches digits that do not fit in 64 bits.
      if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos || errno == ERANGE)
        return UsageError("--seed needs a whole number, not '" + value + "'");
      o.seed = seed;
    } else if (arg == "--keep-ranch") {
      if (value != "yes" && value != "no") return UsageError("--keep-ranch takes yes or no, not '" + value + "'");
      o.keepRanch = value == "yes";
    } else if (arg == "--story") {
      if (value != "yes" && value != "no") return UsageError("--story takes yes or no, not '" + value + "'");
      o.story = value == "yes";
    } else {
      // Only --plugin can get here, because the test at the top of the loop has refused unknown
      // names. An option added to that test without a branch of its own would be taken for a
      // plug-in path.
      if (value.empty()) return UsageError("--plugin needs a path");
      o.pluginPath = value;
    }
  }
  return -1;
}

// Where the game's timer stands at the start: near zero, or within the first hour before the point
// where the signed timer turns negative, or before the unsigned one wraps to zero.
int64_t StartTime(chaos::Dice& dice, const char** where) {
  // At least 1 ms is taken off each wrap point, so the play starts before it and not on it: the
  // latest start in the signed case is 2,147,483,647. With at most an hour taken off, a run of an
  // hour or more crosses the point.
  switch (dice.Below(3)) {
    case 0: *where = "near zero"; return dice.Between(0, 60000);
    case 1: *where = "before the signed timer wraps"; return (1ll << 31) - dice.Between(1, 3600000);
    default: *where = "before the timer wraps to zero"; return (1ll << 32) - dice.Between(1, 3600000);
  }
}

// Takes time since the start of the play, not the game's timer, and counts days from 0: 90,061,000
// ms reads "day 1 01:01:01".
std::string Clock(int64_t ms) {
  char text[40];
  std::snprintf(text, sizeof text, "day %lld %02lld:%02lld:%02lld", static_cast<long long>(ms / DayMs),
                static_cast<long long>(ms / HourMs % 24), static_cast<long long>(ms / 60000 % 60),
                static_cast<long long>(ms / 1000 % 60));
  return text;
}

// Whole days print without a fraction, so 2 reads "2" and half a day reads "0.500". The closing
// "soak:" line uses this form too.
std::string DaysText(double days) {
  char text[32];
  if (days == std::floor(days)) {
    std::snprintf(text, sizeof text, "%.0f", days);
  } else {
    std::snprintf(text, sizeof text, "%.3f", days);
  }
  return text;
}

void PrintTally(const char* title, const std::map<std::string, long>& tally) {
  std::printf("  %s:\n", title);
  if (tally.empty()) std::printf("    none\n");
  for (const auto& entry : tally) std::printf("    %7ld  %s\n", entry.second, entry.first.c_str());
}

// The heap figure is taken with the simulator's history set aside, and less what the world's
// records hold: characters, blips and prompts stay in the game whoever made them (an earlier load's
// among them), so what is left is the plug-in's, the hook's and this program's.
struct HeapMark {
  long long bytes = 0;  // below zero where the world's records are reckoned above the heap in use
  std::size_t worldBytes = 0;
  std::size_t cowsAndHands = 0;
  bool taken = false;
};

// Compacting comes first, or the simulator's own history would count as heap in use. The baseline
// and the end are both taken through here, so the same things are left out of both and their
// difference means something.
HeapMark MarkHeap(chaos::Play& play, chaos::Checks& checks) {
  checks.Compact();
  HeapMark m;
  m.worldBytes = play.d.world().HeldBytes(sim::AllocationCost);
  // Both sides are made signed before the subtraction. In unsigned arithmetic, records reckoned
  // above the heap in use would wrap to a huge figure instead of going below zero.
  m.bytes = static_cast<long long>(sim::HeapInUse()) - static_cast<long long>(m.worldBytes);
  m.cowsAndHands = play.Mine(sim::Role::Cow).size() + play.Mine(sim::Role::Cowboy).size();
  m.taken = true;
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  int status = ParseArguments(argc, argv, o);
  if (status >= 0) return status;
  if (o.help) {
    std::fputs(Help, stdout);
    return 0;
  }

  // One sequence of dice serves the set-up, the player and the world, so a seed gives the same
  // play only while the draws keep their order. A draw added or moved here changes every play that
  // follows from a known seed.
  chaos::SeededDice dice(o.seed);
  const char* startsWhere = "";
  sim::DriverOptions options = scenarios::OptionsFor(o.seed);
  options.startGameTimeMs = StartTime(dice, &startsWhere);
  options.startTickMs = (1ull << 32) - static_cast<uint64_t>(dice.Between(1, 600000));  // the tick count wraps soon too
  options.pluginPath = o.pluginPath;
  options.workingDirectory = (std::filesystem::temp_directory_path() / "drover-soak").string();  // player_coords.txt
  options.pluginFolder = sim::FreshFolder("drover-soak-game");  // Drover.ini, Drover.ranch of this play
  options.removePluginFolder = true;
  // The coin is thrown only when the option is absent. Giving --keep-ranch therefore skips a draw,
  // and the same seed need not lead to the same play with and without it.
  const bool keepsRanch = o.keepRanch >= 0 ? o.keepRanch == 1 : dice.OneIn(2);
  sim::Driver d(options);
  // Written before the first Load(), so the setting is there when the plug-in starts. Without
  // KeepRanch no ini file is written at all, and the plug-in runs on its own defaults.
  if (keepsRanch && !d.WriteBesidePlugin("Drover.ini", "[Ranch]\nKeepRanch = yes\n")) {
    std::fprintf(stderr, "drover-soak: cannot write Drover.ini beside %s\n", d.PluginPath().c_str());
    return 1;
  }
  if (!d.Load()) {
    std::fprintf(stderr, "drover-soak: cannot load the plug-in %s: %s\n", d.PluginPath().c_str(), d.LoadError().c_str());
    return 1;
  }
  d.SetCash(dice.Between(0, 50000));

  chaos::Play play(d, dice);
  play.drawsReadingsAtLoads = true;
  play.keepsRanch = keepsRanch;
  play.playsStory = o.story;
  // The first Load() is already done, so Reload() has had no part in it. This draw sets the
  // readings before the loop's first frame, and later ones come with each reload.
  chaos::DrawReadings(play);
  chaos::Checks checks(play);
  const int64_t startMs = d.GameTime();
  // Rounded, not cut, because hours turned into days are seldom exact in a double. The end may lie
  // beyond 2^32 ms when the play starts just before the wrap, so the loop relies on GameTime()
  // counting on past that point.
  const int64_t endMs = startMs + static_cast<int64_t>(std::llround(o.days * DayMs));
  // The heap is compared between the end of the first day (the first tenth of a shorter run) and the end.
  const int64_t baselineMs = startMs + (o.days >= 2 ? DayMs : (endMs - startMs) / 10);
  std::printf("drover-soak: %s game days, seed %llu, the game timer starting %s (%lld ms)\n", DaysText(o.days).c_str(),
              static_cast<unsigned long long>(o.seed), startsWhere, static_cast<long long>(startMs));
  std::printf("the game answers: %s (drawn afresh at each reload)\n", sim::DescribeReadings(d.Readings()).c_str());
  std::printf("the story: %s\n", o.story ? "on (missions, encounters, death, arrest, fast travel, sleep)" : "off");
  std::printf("KeepRanch: %s\n", keepsRanch ? "yes (the ranch book kept; saves, loads, restarts and power cuts)" : "no");
  std::fflush(stdout);

  bool showProgress = sim::StderrIsTerminal();
  auto started = std::chrono::steady_clock::now(), lastProgress = started;
  long violations = 0;
  int64_t nextCompactMs = startMs + HourMs, nextSwitchMs = startMs + ReadingSwitchMs;
  HeapMark baseline;

  while (d.GameTime() < endMs) {
    // The world and the player act before the frame runs, so the plug-in meets both in that frame
    // and the checks judge the result straight after it. Checking any later would mix the effects
    // of two frames and blame the wrong one.
    chaos::WorldTurn(play, WorldOneIn);        // 1. the world: the calendar, now and then a fault
    chaos::PlayerTurn(play, PlayerOneIn);      // 2. the player: his errand, now and then something else
    d.RunFrames(1);                            // 3. the game runs a frame
    for (const std::string& v : checks.After()) {  // 4. every check
      // Every violation is counted, but only the first 20 are printed, so a fault that repeats
      // each frame cannot flood the output. The exit status and the summary use the full count.
      if (++violations <= static_cast<long>(ViolationsPrinted))
        std::printf("VIOLATION at frame %llu (%s): %s\n  the last actions and faults:\n%s",
                    static_cast<unsigned long long>(d.Frame()), Clock(d.GameTime() - startMs).c_str(), v.c_str(),
                    play.Recent().c_str());
    }
    if (d.GameTime() >= nextSwitchMs) {        // 5. the game reads RandomIntInRange the other way
      d.SetRandomExcludesMax(!d.world().randomExcludesMax);
      // The mark moves by a fixed step from its last place, not from the present time, so the half
      // hours do not drift. If the timer jumps a whole hour at once, the missed switches follow
      // one a frame.
      nextSwitchMs += ReadingSwitchMs;
    }
    if (d.GameTime() >= nextCompactMs) {       // 6. hourly: the simulator's history set aside
      checks.Compact();
      nextCompactMs += HourMs;
    }
    if (!baseline.taken && d.GameTime() >= baselineMs) baseline = MarkHeap(play, checks);  // 7. the heap, once
    // The wall clock is read only once in 1,024 frames, and the line is redrawn at most twice a
    // second, which keeps the progress display from slowing the play.
    if (showProgress && (d.Frame() & 1023) == 0) {
      auto now = std::chrono::steady_clock::now();
      if (now - lastProgress > std::chrono::milliseconds(500)) {
        lastProgress = now;
        std::fprintf(stderr, "\r  %s of %s: %ld actions, %ld faults, %ld violations   ", Clock(d.GameTime() - startMs).c_str(),
                     DaysText(o.days).c_str(), play.actionCount, play.faultCount, violations);
      }
    }
  }
  if (showProgress) std::fprintf(stderr, "\r%79s\r", "");
  double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  // The loop's last frame ends at or after endMs, which is never before baselineMs, so a loop that
  // runs has taken its baseline. This covers a play so short that it rounds to 0 ms, such as
  // 0.000000001 days, where the loop never starts.
  if (!baseline.taken) baseline = MarkHeap(play, checks);
  HeapMark end = MarkHeap(play, checks);
  long long heapGrowth = end.bytes - baseline.bytes;
  // What the mode holds more at the end than at the baseline may take room; nothing else.
  long long explained = 65536 + 64ll * std::max<long long>(0, static_cast<long long>(end.cowsAndHands) - static_cast<long long>(baseline.cowsAndHands));
  // With KeepRanch the ranch book is held in memory as well, its entries and each entry's lines as
  // written, in less than three times its bytes on disk.
  std::error_code bookError;
  // With an error code given, a missing or unreadable book does not throw; it just adds nothing to
  // the allowance below. The size counted is the whole book at the end, not its growth since the
  // baseline.
  auto bookBytes = std::filesystem::file_size(std::filesystem::u8path(d.BesidePlugin("Drover.ranch")), bookError);
  if (keepsRanch && !bookError) explained += 3 * static_cast<long long>(bookBytes);
  // Ten more cows and cowboys than at the baseline and a book of 20,000 B allow 65,536 + 640 +
  // 60,000 = 126,176 B. A herd that has shrunk does not lower the allowance.
  if (heapGrowth > explained) {
    ++violations;
    std::printf("VIOLATION at the end: the heap in use beside the world's records grew by %lld B from %s, more than "
                "the %lld B that the herd and the roster explain\n",
                heapGrowth, Clock(baseline.taken ? baselineMs - startMs : 0).c_str(), explained);
  }
  // Unloading waits until the heap is measured, since the end mark must find the plug-in loaded
  // just as the baseline did. The checks then run once more for what the unloading itself does,
  // and here each violation is printed, past the limit of 20 too.
  d.Unload();
  for (const std::string& v : checks.After()) {
    ++violations;
    std::printf("VIOLATION while unloading: %s\n", v.c_str());
  }
  // The working directory has a fixed name in the temporary folder and serves later runs as well,
  // unlike the plug-in's fresh folder, so a block on this file is lifted before the play ends.
  d.UnblockFile("player_coords.txt");

  // Can be a little more than was asked for, because the loop stops only after the frame that
  // reaches endMs.
  const int64_t playedMs = d.GameTime() - startMs;
  std::printf("\nsummary after %s of game time (%.0f s of wall time, %.0f times real time)\n", Clock(playedMs).c_str(),
              wallSeconds, wallSeconds > 0 ? static_cast<double>(playedMs) / 1000.0 / wallSeconds : 0.0);
  PrintTally("player actions", play.actions);
  PrintTally("world faults", play.faults);
  PrintTally("readings, by the loads that met them", play.readingsDrawn);
  std::printf("  met:\n    %7ld  cows bought\n    %7ld  hires\n    %7ld  sales\n    %7ld  raids\n    %7ld  reloads\n"
              "    %7ld  save loads\n",
              checks.cowsBought, checks.hires, checks.sales, checks.raids, play.reloads, play.saveLoads);
  std::printf("  money at the end: %s\n", scenarios::Money(d.Cash()).c_str());
  if (o.story) {
    const sim::Story& s = d.story();
    std::printf("  the story: %ld missions, %ld encounters, %ld deaths, %ld arrests, %ld fast travels, %ld sleeps; "
                "%ld of the mode's characters cleared away by the game\n",
                s.begun[int(sim::Episode::Mission)], s.begun[int(sim::Episode::Encounter)], s.begun[int(sim::Episode::Death)],
                s.begun[int(sim::Episode::Arrest)], s.begun[int(sim::Episode::FastTravel)], s.begun[int(sim::Episode::Sleep)],
                s.scriptCharactersCleared);
  }
  if (keepsRanch) {
    std::error_code ec;
    // Read again after the unloading, so it may differ from the size used for the heap allowance.
    // A book whose size cannot be read is shown as -1 B.
    auto bytes = std::filesystem::file_size(std::filesystem::u8path(d.BesidePlugin("Drover.ranch")), ec);
    std::printf("  the ranch book: %ld game loads (%ld of saves it had let go or never knew, %ld of saves it could "
                "not tell from another at the same moment), %ld restarts of the game, %ld power cuts, %ld loads told "
                "the save is older than the book reaches; Drover.ranch %lld B at the end\n",
                play.gameLoads, play.savesTheBookForgot, play.savesTheBookCannotTell, play.gameRestarts,
                play.powerCuts, play.beyondReach, ec ? -1ll : static_cast<long long>(bytes));
  }
  std::printf("  heap in use beside the world's records: %lld B at %s, %lld B at the end\n", baseline.bytes,
              Clock(baselineMs - startMs < playedMs ? baselineMs - startMs : playedMs).c_str(), end.bytes);
  std::printf("  the world's records: %zu B, then %zu B\n", baseline.worldBytes, end.worldBytes);
  // Help promises this as the last line and spells out its fields, so nothing may be printed to
  // stdout after it. The heap figure carries its sign even when it has grown, as in "+1024 B".
  std::printf("soak: %s game days, %llu frames, %ld actions, %ld faults, %ld reloads, %ld save loads, %ld violations, "
              "heap %+lld B\n",
              DaysText(o.days).c_str(), static_cast<unsigned long long>(d.Frame()), play.actionCount, play.faultCount,
              play.reloads, play.saveLoads, violations, heapGrowth);
  // The count includes the heap's growth and the violations met while unloading, so a play whose
  // every frame passed can still end in 1.
  return violations == 0 ? 0 : 1;
}
