// Drover.ini and Drover.log beside the plug-in, played through the loader: the same tests run on
// the host build and against Drover.asi under Wine.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "drover_version.h"
#include "game_folder.h"
#include "sim_fixture.h"
#include "utf16.h"

namespace {

using Lines = std::vector<std::string>;

const uint32_t KeyF6 = 0x75, KeyJ = 0x4A;
const char DefaultsInForce[] =
    "settings in force: ToggleOverlay=U, ToggleHerding=K, SpawnTestCows=O, CaptureCoordinates=P, ToggleRaids=PageUp, "
    "ToggleCowboys=C, OverlayVisible=true, RaidsEnabled=false, CowboysEnabled=true, KeepRanch=false";
const char DefaultPadInForce[] =
    "pad combinations in force: ToggleOverlay=Left + RS, ToggleHerding=Left + LS, SpawnTestCows=Select + LS, "
    "CaptureCoordinates=RS + Left, ToggleRaids=Select + Left, ToggleCowboys=Select + RS";
const char LogFull[] = "the log is full (1 MiB); nothing more is written until the next load";

// Another program holds the file open and shares it with nobody (Windows), or the name is taken
// by a folder (host, where the tests run as any user, root included).
class FileInTheWay {
 public:
  explicit FileInTheWay(const GameFolder& folder, const std::string& name) {
#ifdef _WIN32
    folder.Write(name, "held\r\n");
    std::wstring path = std::filesystem::u8path(folder.PathOf(name)).wstring();
    handle_ = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE);
#else
    std::filesystem::create_directory(std::filesystem::u8path(folder.PathOf(name)));
#endif
  }
  ~FileInTheWay() {
#ifdef _WIN32
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
#endif
  }

 private:
#ifdef _WIN32
  HANDLE handle_ = INVALID_HANDLE_VALUE;
#endif
};

class SettingsAndLog : public SimTest {
 protected:
  SettingsAndLog() : game("Игры") { options.pluginFolder = game.Path(); }

  // Writes Drover.ini beside the plug-in (none when ini is null), loads it and plays two frames:
  // the script has started, read its settings and drawn the overlay.
  void Start(const char* ini) { Start(ini != nullptr ? std::string(ini) : std::string(), ini != nullptr); }
  // Any bytes, NULs among them.
  void Start(const std::string& ini, bool write = true) {
    if (write) game.Write("Drover.ini", ini);
    LoadPlugin();
    d().RunFrames(2);
  }


  Lines Problems() { return game.LogLinesStartingWith("Drover.ini:"); }

  // The plug-in goes before its folder does.
  void TearDown() override {
    SimTest::TearDown();
    driver_.reset();
  }

  GameFolder game;
};

TEST_F(SettingsAndLog, SettingsBesideThePluginAreReadWhileTheCurrentDirectoryIsElsewhere) {
  GameFolder elsewhere("elsewhere");
  elsewhere.Write("Drover.ini", "[Keys]\nToggleOverlay = F7\n");
  options.workingDirectory = elsewhere.Path();
  Start("[Keys]\nToggleOverlay = F6\nToggleHerding = j\n[Start]\nRaidsEnabled = yes\n");

  EXPECT_EQ(OverlayLine("ToggleHud"), "ToggleHud (F6) Herding (J): INACTIVE");
  EXPECT_EQ(OverlayLine("Toggle Rustlers"), "Toggle Rustlers (PageUp): ENABLED");
  EXPECT_EQ(OverlayLine("Spawn cows"), "Spawn cows/amount (O): 0");
  EXPECT_EQ(OverlayLine("Toggle Cowboys"), "Toggle Cowboys (C): ENABLED");
  EXPECT_FALSE(elsewhere.Has("Drover.log"));
  Lines log = game.LogLines();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0].rfind("Drover " DROVER_VERSION " loaded from ", 0), 0u) << log[0];
  EXPECT_EQ(log[0].substr(log[0].size() - std::string("Игры").size()), "Игры") << "the plug-in's own folder";
  EXPECT_EQ(log[1],
            "settings in force: ToggleOverlay=F6, ToggleHerding=J, SpawnTestCows=O, CaptureCoordinates=P, "
            "ToggleRaids=PageUp, ToggleCowboys=C, OverlayVisible=true, RaidsEnabled=true, CowboysEnabled=true, KeepRanch=false");
  EXPECT_TRUE(Problems().empty());
}

TEST_F(SettingsAndLog, AReboundKeyActsAndTheOldKeyDoesNothing) {
  Start("[Keys]\nToggleOverlay = F6\nToggleHerding = J\nToggleRaids = 0x6B\n");
  EXPECT_EQ(OverlayLine("Toggle Rustlers"), "Toggle Rustlers (Add): DISABLED") << "the numpad's + has a name";

  Tap(sim::KeyK);
  Tap(sim::KeyPageUp);
  EXPECT_EQ(OverlayLine("ToggleHud"), "ToggleHud (F6) Herding (J): INACTIVE");
  EXPECT_EQ(OverlayLine("Toggle Rustlers"), "Toggle Rustlers (Add): DISABLED");
  Tap(KeyJ);
  Tap(0x6B);
  EXPECT_EQ(OverlayLine("ToggleHud"), "ToggleHud (F6) Herding (J): ACTIVE");
  EXPECT_EQ(OverlayLine("Toggle Rustlers"), "Toggle Rustlers (Add): ENABLED");

  Tap(sim::KeyU);
  EXPECT_NE(OverlayLine("ToggleHud"), "") << "U no longer hides the overlay";
  Tap(KeyF6);
  EXPECT_EQ(OverlayLine("ToggleHud"), "");
  Tap(KeyF6);
  EXPECT_NE(OverlayLine("ToggleHud"), "");
}

// One file with every kind of bad line among good ones, with a byte-order mark, CRLF line ends and
// no line end after the last line: each bad line is logged with its number and leaves its
// setting as it was; the good lines apply.
TEST_F(SettingsAndLog, EveryKindOfBadLineIsLoggedWithItsLineNumberAndChangesNothingElse) {
  const std::string lines[] = {
      "; Drover settings",            // 1
      "[Keys]",                       // 2
      "ToggleHerding = J",            // 3
      "ToggleRaids = Shiftt",         // 4  not a key
      "ToggleCowboys = J",            // 5  J is taken by a line above
      "SpawnTestCows = U",            // 6  U is the overlay's by default
      "ToggleHerding = H",            // 7  given twice
      "Volume = 3",                   // 8  unknown setting
      std::string(300, 'x'),          // 9  over-long
      "CaptureCoordinates = \xFF\xFE",  // 10 not text
      "just words",                   // 11 not a setting
      "[Sound]",                      // 12 unknown section
      "Volume = 7",                   // 13 under it: nothing applies, nothing more said
      "[Start]",                      // 14
      "RaidsEnabled = maybe",         // 15 not a switch
      "CowboysEnabled = off",         // 16
      "OverlayVisible =",             // 17 no value
  };
  std::string ini = "\xEF\xBB\xBF";
  for (const std::string& line : lines) ini += (ini.size() > 3 ? "\r\n" : "") + line;
  Start(ini.c_str());

  EXPECT_EQ(Problems(), (Lines{
                            "Drover.ini:4: 'Shiftt' is not a key (write a letter, a digit, a key name listed in "
                            "Drover.ini, or a key's code such as 0x6B), ToggleRaids kept PageUp",
                            "Drover.ini:5: J is already ToggleHerding's key, ToggleCowboys kept C",
                            "Drover.ini:6: U is already ToggleOverlay's key, SpawnTestCows kept O",
                            "Drover.ini:7: ToggleHerding given again (first on line 3), ToggleHerding kept J from line 3",
                            "Drover.ini:8: unknown setting 'Volume' in [Keys], nothing changed",
                            "Drover.ini:9: line longer than 256 characters, nothing changed",
                            "Drover.ini:10: bytes that are not text, nothing changed",
                            "Drover.ini:11: 'just words' is not a setting (name = value) or a [section], nothing changed",
                            "Drover.ini:12: unknown section [Sound], nothing under it applies",
                            "Drover.ini:15: 'maybe' is not true or false, RaidsEnabled kept false",
                            "Drover.ini:17: OverlayVisible has no value, OverlayVisible kept true",
                        }));
  EXPECT_EQ(game.LogLines().at(1),
            "settings in force: ToggleOverlay=U, ToggleHerding=J, SpawnTestCows=O, CaptureCoordinates=P, "
            "ToggleRaids=PageUp, ToggleCowboys=C, OverlayVisible=true, RaidsEnabled=false, CowboysEnabled=false, KeepRanch=false");
  EXPECT_EQ(OverlayLine("ToggleHud"), "ToggleHud (U) Herding (J): INACTIVE");
  EXPECT_EQ(OverlayLine("Toggle Cowboys"), "Toggle Cowboys (C): DISABLED");
}

TEST_F(SettingsAndLog, NoFileMeansEveryDefaultAndTheOverlayAsAlways) {
  Start(nullptr);
  Lines log = game.LogLines();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[1], DefaultsInForce);
  EXPECT_EQ(log[2], "Drover.ini: none beside the plug-in, every setting at its default");
  EXPECT_EQ(log.at(3), DefaultPadInForce);
  EXPECT_EQ(OverlayLine("ToggleHud"), "ToggleHud (U) Herding (K): INACTIVE");
  EXPECT_EQ(OverlayLine("Spawn cows"), "Spawn cows/amount (O): 0");
  EXPECT_EQ(OverlayLine("Toggle Rustlers"), "Toggle Rustlers (PageUp): DISABLED");
  EXPECT_EQ(OverlayLine("Toggle Cowboys"), "Toggle Cowboys (C): ENABLED");
}

TEST_F(SettingsAndLog, AFileThatCannotBeReadMeansEveryDefaultAndTheLogSaysWhy) {
  FileInTheWay held(game, "Drover.ini");
  Start(nullptr);
  Lines log = game.LogLines();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[1], DefaultsInForce);
  EXPECT_EQ(log[2].rfind("Drover.ini cannot be read (", 0), 0u) << log[2];
  EXPECT_NE(log[2].find("), every setting at its default"), std::string::npos) << log[2];
  EXPECT_EQ(OverlayLine("ToggleHud"), "ToggleHud (U) Herding (K): INACTIVE");
}

// Ten test cows the game cannot create: one line each. The unload line comes last.
TEST_F(SettingsAndLog, TheLogOpensWithTheVersionThenRecordsFailuresAndTheUnload) {
  Start(nullptr);
  d().FailNextCreationsOf("A_C_COW", 10);
  Tap(sim::KeyO);
  d().RunFor(2000);
  d().Unload();

  Lines log = game.LogLines();
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log.front().rfind("Drover " DROVER_VERSION " loaded from ", 0), 0u) << log.front();
  EXPECT_EQ(game.LogLinesStartingWith("a test cow could not be created").size(), 10u);
  EXPECT_EQ(log.back(), "unloaded");
  EXPECT_EQ(game.Lines("Drover.log").back().rfind("[0:00:02.", 0), 0u) << "stamped with the game time last seen";
}

// Test cows the game will not create, a line each, until the log is full.
TEST_F(SettingsAndLog, TheLogStopsAtOneMebibyteWithALastLineSayingSo) {
  Start(nullptr);
  d().FailNextCreationsOf("A_C_COW", -1);
  for (int i = 0; i < 2400; ++i) {  // ten lines of about 47 bytes each
    d().TapKey(sim::KeyO);
    d().RunFor(600);
  }
  d().Unload();

  std::string text = game.Read("Drover.log");
  EXPECT_LE(text.size(), 1u << 20);
  EXPECT_GT(text.size(), (1u << 20) - 200);
  EXPECT_EQ(game.LogLines().back(), LogFull) << "and no unload line after it";
}

TEST_F(SettingsAndLog, AModeWhoseLogCannotBeOpenedPlaysOnWithoutIt) {
  FileInTheWay held(game, "Drover.log");
  Start("[Keys]\nSpawnTestCows = F6\n");
  Tap(KeyF6);
  d().RunFor(2000);
  EXPECT_EQ(Cows().size(), 10u);
  EXPECT_EQ(OverlayLine("Spawn cows"), "Spawn cows/amount (F6): 10");
}

// The file as players write it: comments after headers and values, comments of any length, a
// bad line mended by the next, keys by name, and a note for a key the game uses too.
TEST_F(SettingsAndLog, CommentsNamedKeysAndMendedLinesAllApply) {
  Start(("[Keys] ; the keyboard\n"
         "ToggleOverlay = Backquote ; the key left of 1\n"
         "ToggleRaids = Shiftt\n"
         "ToggleRaids = Space # mended\n"
         "; " + std::string(400, '-') + "\n"
         "[Start] ; how it starts\n"
         "RaidsEnabled = yes\n")
            .c_str());
  EXPECT_EQ(Problems(), (Lines{
                            "Drover.ini:3: 'Shiftt' is not a key (write a letter, a digit, a key name listed in "
                            "Drover.ini, or a key's code such as 0x6B), ToggleRaids kept Space from line 4",
                            "Drover.ini:4: Space is also one of the game's keys: each time the game's use of it "
                            "releases the key, ToggleRaids acts too (while the overlay is shown)",
                        }));
  EXPECT_EQ(OverlayLine("ToggleHud"), "ToggleHud (Backquote) Herding (K): INACTIVE");
  EXPECT_EQ(OverlayLine("Toggle Rustlers"), "Toggle Rustlers (Space): ENABLED");
  Tap(0x20);
  EXPECT_EQ(OverlayLine("Toggle Rustlers"), "Toggle Rustlers (Space): DISABLED");
  Tap(0xC0);
  EXPECT_EQ(OverlayLine("ToggleHud"), "");
}

// The file in the zip, as a fresh install reads it: the log says what is in force and nothing
// else, no problem and no key the game uses too.
TEST_F(SettingsAndLog, TheShippedFileLogsNoProblemAndNoWarning) {
  std::ifstream in(DROVER_SHIPPED_INI, std::ios::binary);
  std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(shipped.empty()) << DROVER_SHIPPED_INI;
  Start(shipped);
  Lines log = game.LogLines();
  ASSERT_EQ(log.size(), 3u) << log.back();
  EXPECT_EQ(log[1], DefaultsInForce);
  EXPECT_EQ(log[2], DefaultPadInForce);
}

// Drover.ini as editors save it: each file sets raids to End and starts them on, with a comment
// in bytes of its own code page or encoding after the setting, and line ends of its own kind.
struct SavedAs {
  const char* name;
  std::string bytes;
};
void PrintTo(const SavedAs& file, std::ostream* out) { *out << file.name; }

class SettingsSavedAs : public SettingsAndLog, public ::testing::WithParamInterface<SavedAs> {};

TEST_P(SettingsSavedAs, AreReadAsTheyWereWritten) {
  Start(GetParam().bytes);
  EXPECT_EQ(Problems(), Lines{});
  EXPECT_EQ(OverlayLine("Toggle Rustlers"), "Toggle Rustlers (End): ENABLED");
  Tap(0x23);
  EXPECT_EQ(OverlayLine("Toggle Rustlers"), "Toggle Rustlers (End): DISABLED");
}

INSTANTIATE_TEST_SUITE_P(
    Notepad, SettingsSavedAs,
    ::testing::Values(
        SavedAs{"Ansi", "[Keys]\r\nToggleRaids = End ; touche libre \xE9\r\n[Start]\r\nRaidsEnabled = yes\r\n"},
        SavedAs{"Utf16", Utf16(u"[Keys]\r\nToggleRaids = End ; touche libre é\r\n[Start]\r\nRaidsEnabled = yes\r\n", false)},
        SavedAs{"Utf16BigEndian", Utf16(u"[Keys]\r\nToggleRaids = End ; 🐄\r\n[Start]\r\nRaidsEnabled = yes", true)},
        SavedAs{"CarriageReturns", "[Keys]\rToggleRaids = End ; \x83\x4C\r[Start]\rRaidsEnabled = yes\r"}),
    [](const ::testing::TestParamInfo<SavedAs>& info) { return std::string(info.param.name); });

// A file of nothing but bad lines: the log lists a few dozen and says how many more there were.
TEST_F(SettingsAndLog, AFileOfBadLinesLogsAFewDozenProblems) {
  std::string ini;
  while (ini.size() < 600000) ini += "=\n";
  Start(ini.c_str());
  Lines problems = Problems();
  ASSERT_EQ(problems.size(), 41u);
  EXPECT_EQ(problems.back(), "Drover.ini: 299960 more problems after these, not listed");
  EXPECT_EQ(OverlayLine("ToggleHud"), "ToggleHud (U) Herding (K): INACTIVE");
}

// With the defaults: on the keyboard the overlay names the keys; once the player is on the pad it
// names the combinations, which act as the keys do (the overlay-only ones only while it is shown);
// a key puts the player back on the keyboard.
TEST_F(SettingsAndLog, PadCombinationsActOnThePadAndTheOverlayNamesThem) {
  Start(nullptr);
  EXPECT_EQ(OverlayLine("ToggleHud"), "ToggleHud (U) Herding (K): INACTIVE");

  Combo("Left", "LS");
  EXPECT_TRUE(d().UsingPad());
  EXPECT_EQ(OverlayLine("ToggleHud"), "ToggleHud (Left + RS) Herding (Left + LS): ACTIVE");
  EXPECT_EQ(OverlayLine("Spawn cows"), "Spawn cows/amount (Select + LS): 0");
  EXPECT_EQ(OverlayLine("Toggle Rustlers"), "Toggle Rustlers (Select + Left): DISABLED");
  EXPECT_EQ(OverlayLine("Toggle Cowboys"), "Toggle Cowboys (Select + RS): ENABLED");

  Combo("Select", "Left");
  EXPECT_EQ(d().StatusLine(), "Rustler attacks ENABLED.");
  Combo("Left", "Select");  // the wrong way round: nothing
  Combo("LB", "LS");        // no action's combination
  EXPECT_EQ(OverlayLine("Toggle Rustlers"), "Toggle Rustlers (Select + Left): ENABLED");

  Combo("Left", "RS");
  EXPECT_EQ(OverlayLine("ToggleHud"), "");
  Combo("Select", "Left");  // hidden overlay: raids stay as they are
  Combo("Left", "RS");
  EXPECT_EQ(OverlayLine("Toggle Rustlers"), "Toggle Rustlers (Select + Left): ENABLED");

  Tap(sim::KeyK);
  EXPECT_FALSE(d().UsingPad());
  EXPECT_EQ(OverlayLine("ToggleHud"), "ToggleHud (U) Herding (K): INACTIVE");
  EXPECT_EQ(OverlayLine("Toggle Rustlers"), "Toggle Rustlers (PageUp): ENABLED");
}

// The pad is read only while the player is on it: a combination finished in a frame in which the
// keyboard is in use does nothing (the game may map its frontend controls to keys too).
TEST_F(SettingsAndLog, ThePadIsReadOnlyWhileInUse) {
  Start(nullptr);
  d().HoldControl("INPUT_FRONTEND_LEFT");
  d().RunFrames(1);
  d().HoldControl("INPUT_FRONTEND_LS");
  d().RunFrames(1);
  d().ReleaseControl("INPUT_FRONTEND_LS");
  d().TapKey(0x7B);  // F12, bound to nothing, in the same frame
  d().RunFrames(2);
  EXPECT_FALSE(d().UsingPad());
  EXPECT_EQ(OverlayLine("ToggleHud"), "ToggleHud (U) Herding (K): INACTIVE");
}

// [Pad] from the file: a cleared binding leaves the action to its key (the overlay names the key
// even on the pad), a moved one acts in its new place, and one that clashes keeps its default.
TEST_F(SettingsAndLog, PadBindingsFromTheFile) {
  Start("[Pad]\nToggleHerding =\nToggleRaids = LB + Down ; raids\nToggleCowboys = Left + RS\n");
  EXPECT_EQ(Problems(), (Lines{"Drover.ini:4: Left + RS is already ToggleOverlay's combination, ToggleCowboys kept "
                               "Select + RS"}));
  EXPECT_EQ(game.LogLinesStartingWith("pad combinations in force: "),
            (Lines{"pad combinations in force: ToggleOverlay=Left + RS, ToggleHerding=none, SpawnTestCows=Select + LS, "
                   "CaptureCoordinates=RS + Left, ToggleRaids=LB + Down, ToggleCowboys=Select + RS"}));

  Combo("Left", "LS");
  EXPECT_EQ(OverlayLine("ToggleHud"), "ToggleHud (Left + RS) Herding (K): INACTIVE");
  Combo("LB", "Down");
  EXPECT_EQ(OverlayLine("Toggle Rustlers"), "Toggle Rustlers (LB + Down): ENABLED");
  Combo("Select", "RS");
  EXPECT_EQ(OverlayLine("Toggle Cowboys"), "Toggle Cowboys (Select + RS): DISABLED");
  Tap(sim::KeyK);
  EXPECT_EQ(OverlayLine("ToggleHud"), "ToggleHud (U) Herding (K): ACTIVE");
}

}  // namespace
