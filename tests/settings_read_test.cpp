// Reading Drover.ini's text, as a pure helper: key names, switches, line ends and marks, and the
// rules for shared keys. Played through the loader in settings_log_test.cpp.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/control_names.h"
#include "settings/settings.h"
#include "utf16.h"

namespace {

using Lines = std::vector<std::string>;

// Settings in table order.
enum { Overlay, Herding, Spawn, Capture, Raids, Cowboys, OverlayVisible, RaidsEnabled, CowboysEnabled };

const char AcceptedKeys[] = "write a letter, a digit, a key name listed in Drover.ini, or a key's code such as 0x6B";

TEST(SettingsRead, KeyNamesAndCodes) {
  struct Case {
    const char* text;
    int code;  // -1: not a key
  };
  const Case cases[] = {
      {"a", 'A'},           {"Z", 'Z'},           {"7", '7'},           {"F1", 0x70},          {"f24", 0x87},
      {"Insert", 0x2D},     {"delete", 0x2E},     {"HOME", 0x24},       {"End", 0x23},         {"PageUp", 0x21},
      {"pagedown", 0x22},   {"NumPad0", 0x60},    {"numpad9", 0x69},    {"0x03", 0x03},        {"0xFE", 0xFE},
      {"0X92", 0x92},       {"0x0092", 0x92},     {"Up", 0x26},         {"down", 0x28},        {"Left", 0x25},
      {"RIGHT", 0x27},      {"Space", 0x20},      {"Tab", 0x09},        {"Enter", 0x0D},       {"Backspace", 0x08},
      {"Escape", 0x1B},     {"Shift", 0x10},      {"Ctrl", 0x11},       {"Alt", 0x12},         {"LeftShift", 0xA0},
      {"RightShift", 0xA1}, {"leftctrl", 0xA2},   {"RightCtrl", 0xA3},  {"LeftAlt", 0xA4},     {"RightAlt", 0xA5},
      {"CapsLock", 0x14},   {"PrintScreen", 0x2C}, {"ScrollLock", 0x91}, {"Pause", 0x13},       {"Backquote", 0xC0},
      {"Minus", 0xBD},      {"Equals", 0xBB},     {"LeftBracket", 0xDB}, {"RightBracket", 0xDD}, {"Backslash", 0xDC},
      {"Semicolon", 0xBA},  {"Quote", 0xDE},      {"Comma", 0xBC},      {"Period", 0xBE},      {"Slash", 0xBF},
      {"Multiply", 0x6A},   {"Add", 0x6B},        {"Subtract", 0x6D},   {"Decimal", 0x6E},     {"Divide", 0x6F},
      {"0xba", 0xBA},       {"F0", -1},           {"F25", -1},          {"F01", -1},           {"NumPad10", -1},
      {"NumPad", -1},       {"0x", -1},           {"0x0", -1},          {"0xFF", -1},          {"0x1G", -1},
      {"0x0000BA", -1},     {"Shiftt", -1},       {"AB", -1},           {"Page Up", -1},       {"\xC3\x84", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SettingsRead read = ReadSettingsText(std::string("[Keys]\nToggleRaids = ") + c.text + "\n");
    if (c.code < 0) {
      EXPECT_EQ(read.problems, (Lines{std::string("Drover.ini:2: '") + c.text + "' is not a key (" + AcceptedKeys +
                                      "), ToggleRaids kept PageUp"}));
      EXPECT_EQ(read.values[Raids], 0x21u);
      continue;
    }
    EXPECT_TRUE(read.problems.empty()) << read.problems.front();
    EXPECT_EQ(read.values[Raids], static_cast<uint32_t>(c.code));
    SettingsRead again = ReadSettingsText("[Keys]\nToggleRaids = " + KeyName(read.values[Raids]) + "\n");
    EXPECT_EQ(again.values[Raids], read.values[Raids]) << "the overlay's name for it reads back: " << KeyName(read.values[Raids]);
  }
  // Every name the overlay gives a key reads back as that key, so the player's name is the one shown.
  for (uint32_t code = 0x08; code <= 0xFE; ++code) {
    SettingsRead read = ReadSettingsText("[Keys]\nToggleRaids = " + KeyName(code) + "\n");
    if (read.problems.empty()) {
      EXPECT_EQ(read.values[Raids], code) << KeyName(code);
    }
  }
}

// A value that names no key the keyboard sends is refused, and the log says what would do.
TEST(SettingsRead, RefusedKeysSayWhatWouldDo) {
  struct Case {
    const char* text;
    std::string wrong;
  };
  const Case cases[] = {
      {"0x01", std::string("'0x01' is a mouse button, not a key (") + AcceptedKeys + ")"},
      {"0x02", std::string("'0x02' is a mouse button, not a key (") + AcceptedKeys + ")"},
      {"0x06", std::string("'0x06' is a mouse button, not a key (") + AcceptedKeys + ")"},
      {"0x3B", std::string("'0x3B' is a code no key sends, not a key (") + AcceptedKeys + ")"},
      {"0xC5", std::string("'0xC5' is a gamepad button, not a key (") + AcceptedKeys + ")"},
      {"-", "'-' is not a key (the - key is written Minus)"},
      {"/", "'/' is not a key (the / key is written Slash)"},
      {"[", "'[' is not a key (the [ key is written LeftBracket)"},
  };
  for (const Case& c : cases) {
    SettingsRead read = ReadSettingsText(std::string("[Keys]\nToggleRaids = ") + c.text + "\n");
    EXPECT_EQ(read.problems, (Lines{"Drover.ini:2: " + c.wrong + ", ToggleRaids kept PageUp"})) << c.text;
    EXPECT_EQ(read.values[Raids], 0x21u) << c.text;
  }
}

// A key the game itself uses is bound all the same, and said once; a free key, or a default no
// line names, is not.
TEST(SettingsRead, TheGamesOwnKeysAreBoundAndNoted) {
  for (const char* name : {"W", "A", "S", "D", "E", "F", "Q", "R", "Space", "Shift", "LeftShift", "RightShift", "Ctrl",
                           "LeftCtrl", "RightCtrl", "Tab", "Escape", "Enter"}) {
    SettingsRead read = ReadSettingsText(std::string("[Keys]\nToggleRaids = F9\nToggleCowboys = ") + name + "\n");
    EXPECT_TRUE(read.problems.empty()) << name;
    EXPECT_EQ(KeyName(read.values[Cowboys]), name);
    EXPECT_EQ(read.notes, (Lines{std::string("Drover.ini:3: ") + name +
                                 " is also one of the game's keys: each time the game's use of it releases the key, "
                                 "ToggleCowboys acts too (while the overlay is shown)"}));
  }
  EXPECT_EQ(ReadSettingsText("[Keys]\nToggleOverlay = Space\n").notes,
            (Lines{"Drover.ini:2: Space is also one of the game's keys: each time the game's use of it releases the "
                   "key, ToggleOverlay acts too"}));
  for (const char* file : {"", "[Keys]\nToggleRaids = F9\n", "[Keys]\nToggleHerding = J\nToggleCowboys = Semicolon\n"})
    EXPECT_EQ(ReadSettingsText(file).notes, Lines{}) << file;
}

TEST(SettingsRead, SwitchWords) {
  const char* const on[] = {"true", "TRUE", "1", "yes", "Yes", "on", "ON"};
  const char* const off[] = {"false", "False", "0", "no", "NO", "off", "Off"};
  for (const char* word : on) {
    SettingsRead read = ReadSettingsText(std::string("[Start]\nRaidsEnabled=") + word);
    EXPECT_TRUE(read.problems.empty() && read.values[RaidsEnabled] == 1) << word;
  }
  for (const char* word : off) {
    SettingsRead read = ReadSettingsText(std::string("[Start]\nCowboysEnabled=") + word);
    EXPECT_TRUE(read.problems.empty() && read.values[CowboysEnabled] == 0) << word;
  }
  for (const char* word : {"2", "maybe", "tru", "y", "enabled"}) {
    SettingsRead read = ReadSettingsText(std::string("[Start]\nOverlayVisible = ") + word);
    EXPECT_EQ(read.problems, (Lines{std::string("Drover.ini:2: '") + word + "' is not true or false, OverlayVisible kept true"}));
  }
}

// The file as editors write it: any case, marks, line ends and blanks; comments anywhere.
TEST(SettingsRead, LineEndsMarksBlanksAndCaseAreAllFine) {
  const char* const files[] = {
      "[Keys]\nToggleHerding = J\n[Start]\nRaidsEnabled = true\n",
      "[Keys]\r\nToggleHerding = J\r\n[Start]\r\nRaidsEnabled = true",
      "\xEF\xBB\xBF[keys]\n\ttoggleherding\t=\tj  \n  [ START ]  \n; comment\n  # comment\nraidsenabled=TRUE",
      "; \xD0\x98\xD0\xB3\xD1\x80\xD1\x8B\n\n[Keys]\n\n   \nToggleHerding= J\n[Start]\nRaidsEnabled =true\n\n",
  };
  for (const char* file : files) {
    SettingsRead read = ReadSettingsText(file);
    EXPECT_TRUE(read.problems.empty()) << file << ": " << read.problems.front();
    EXPECT_EQ(read.values[Herding], static_cast<uint32_t>('J')) << file;
    EXPECT_EQ(read.values[RaidsEnabled], 1u) << file;
  }
  EXPECT_EQ(ReadSettingsText("").values, DefaultSettingValues());
  EXPECT_EQ(ReadSettingsText(std::string(1, '\xEF') + "\xBB\xBF").problems, Lines{});
}

// Bytes as editors save them: UTF-16 with its byte-order mark in either order (Notepad's "Unicode"),
// an "ANSI" code page whose bytes are no UTF-8, and CR, LF or CR LF ending each line. Whatever a
// comment holds, the setting before it stands; bytes that are not text cost only a value they sit in.
TEST(SettingsRead, EncodingsAndLineEndsAsEditorsSaveThem) {
  struct Case {
    const char* name;
    std::string file;
    Lines problems;
  };
  const std::u16string unicode = u"; réglages\r\n[Keys]\r\nToggleRaids = F9 ; touche libre é, 🐄\r\nVolume = 3\r\n"
                                 u"[Start]\r\nRaidsEnabled = yes";
  const Lines volume = {"Drover.ini:4: unknown setting 'Volume' in [Keys], nothing changed"},
              volumeOnLine3 = {"Drover.ini:3: unknown setting 'Volume' in [Keys], nothing changed"};
  const Case cases[] = {
      {"UTF-16, little-endian", Utf16(unicode, false), volume},
      {"UTF-16, big-endian", Utf16(unicode, true), volume},
      {"UTF-16 with a lone surrogate in a comment and an odd last byte",
       Utf16(u"[Keys]\nToggleRaids = F9 ; \xD800 x\n[Start]\nRaidsEnabled = yes\nVolume = 3", false) + "\x01",
       {"Drover.ini:5: bytes that are not text, nothing changed"}},
      {"UTF-16 with a lone surrogate in a value",
       Utf16(u"[Keys]\nToggleRaids = F9\nToggleCowboys = \xDC00\n[Start]\nRaidsEnabled = yes", false),
       {"Drover.ini:3: bytes that are not text, nothing changed"}},
      {"Windows-1252 comments", "; r\xE9glages\r\n[Keys]\r\nToggleRaids = F9 ; touche libre \xE9\r\n[Start]\r\n"
                                "RaidsEnabled = yes # \xA7\xFF\r\n", {}},
      {"Shift-JIS comments", "[Keys] ; \x83\x4C\x81\x5B\nToggleRaids = F9 ; \x83\x4C\x81\x5B\n[Start]\nRaidsEnabled = yes\n",
       {}},
      {"a control byte in a comment", "[Keys]\nToggleRaids = F9 ; \x01\x7F\n[Start]\nRaidsEnabled = yes\n", {}},
      {"CR only", "[Keys]\rToggleRaids = F9\rVolume = 3\r[Start]\rRaidsEnabled = yes\r", volumeOnLine3},
      {"CR, LF and CR LF mixed", "[Keys]\rToggleRaids = F9\r\nVolume = 3\n[Start]\r\r\nRaidsEnabled = yes\rx",
       {"Drover.ini:3: unknown setting 'Volume' in [Keys], nothing changed",
        "Drover.ini:7: 'x' is not a setting (name = value) or a [section], nothing changed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsRead read = ReadSettingsText(c.file);
    EXPECT_EQ(read.problems, c.problems);
    EXPECT_EQ(KeyName(read.values[Raids]), "F9");
    EXPECT_EQ(read.values[RaidsEnabled], 1u);
  }
}

// One key, one action: a line gives way to a key held by default or by an earlier line, and that
// may in turn give back a default that another line then clashes with.
TEST(SettingsRead, OneKeyOneAction) {
  struct Case {
    const char* name;
    const char* file;
    std::string keys;  // the six keys in force, as named
    Lines problems;
  };
  const Case cases[] = {
      {"swapping two keys", "[Keys]\nToggleOverlay = K\nToggleHerding = U\n", "K U O P PageUp C", {}},
      {"a default key taken", "[Keys]\nToggleRaids = U\n", "U K O P PageUp C",
       {"Drover.ini:2: U is already ToggleOverlay's key, ToggleRaids kept PageUp"}},
      {"the later of two lines gives way", "[Keys]\nToggleRaids = F9\nToggleCowboys = f9\n", "U K O P F9 C",
       {"Drover.ini:3: F9 is already ToggleRaids's key, ToggleCowboys kept C"}},
      {"a refused line gives its default back, which clashes in turn",
       "[Keys]\nToggleCowboys = K\nToggleHerding = U\n", "U K O P PageUp C",
       {"Drover.ini:2: K is already ToggleHerding's key, ToggleCowboys kept C",
        "Drover.ini:3: U is already ToggleOverlay's key, ToggleHerding kept K"}},
  };
  for (const Case& c : cases) {
    SettingsRead read = ReadSettingsText(c.file);
    std::string keys;
    for (int i = Overlay; i <= Cowboys; ++i) keys += (i == Overlay ? "" : " ") + KeyName(read.values[i]);
    EXPECT_EQ(keys, c.keys) << c.name;
    EXPECT_EQ(read.problems, c.problems) << c.name;
  }
}

TEST(SettingsRead, LinesThatAreNotSettings) {
  struct Case {
    std::string file;
    std::string problem;
  };
  const Case cases[] = {
      {"ToggleOverlay = F6\n[Keys]", "Drover.ini:1: 'ToggleOverlay' comes before any [section], nothing changed"},
      {"[Keys]\nRaidsEnabled = true", "Drover.ini:2: unknown setting 'RaidsEnabled' in [Keys] (it belongs in [Start]), nothing changed"},
      {"[Keys", "Drover.ini:1: '[Keys' is not a setting (name = value) or a [section], nothing changed"},
      {"[Keys]\n= F6", "Drover.ini:2: '= F6' is not a setting (name = value) or a [section], nothing changed"},
      {"[Keys]\nToggleOverlay = F6\x01", "Drover.ini:2: bytes that are not text, nothing changed"},
      {"[Keys]\nToggleRaids = \xE9", "Drover.ini:2: bytes that are not text, nothing changed"},
      {"[Keys]\nToggleOverlay = " + std::string(241, 'x'), "Drover.ini:2: line longer than 256 characters, nothing changed"},
  };
  for (const Case& c : cases) {
    SettingsRead read = ReadSettingsText(c.file);
    EXPECT_EQ(read.problems, Lines{c.problem}) << c.file;
    EXPECT_EQ(read.values, DefaultSettingValues()) << c.file;
  }
  EXPECT_EQ(ReadSettingsText("[Keys]\nToggleOverlay = F6" + std::string(238, ' ')).values[Overlay], 0x75u)
      << "256 characters are fine";
}

// Faults once found in the reading of the file, each with the file that showed it.
TEST(SettingsRead, FilesAsPlayersWriteThem) {
  struct Case {
    const char* name;
    std::string file;
    std::string keys;  // the six keys in force, as named
    uint32_t raidsEnabled;
    Lines problems;
  };
  const std::string longComment(300, 'x');
  const Case cases[] = {
      {"a section header with a comment after it",
       "[Keys]\nToggleHerding = J\n[Start] ; how it starts\nRaidsEnabled = true\n", "U J O P PageUp C", 1, {}},
      {"a bad value, then the line that mends it", "[Keys]\nToggleRaids = Shiftt\nToggleRaids = F9\n", "U K O P F9 C", 0,
       {std::string("Drover.ini:2: 'Shiftt' is not a key (") + AcceptedKeys + "), ToggleRaids kept F9"}},
      {"a line with no value, then the line that mends it", "[Start]\nRaidsEnabled =\nRaidsEnabled = yes\n",
       "U K O P PageUp C", 1, {"Drover.ini:2: RaidsEnabled has no value, RaidsEnabled kept true"}},
      {"a key already taken, then the line that mends it", "[Keys]\nToggleRaids = U\nToggleRaids = F9\nToggleRaids = F10\n",
       "U K O P F9 C", 0,
       {"Drover.ini:2: U is already ToggleOverlay's key, ToggleRaids kept F9",
        "Drover.ini:4: ToggleRaids given again (first on line 3), ToggleRaids kept F9"}},
      {"comments longer than a line may be", "; " + longComment + "\n[Keys]\n# " + longComment +
                                                 "\nToggleHerding = J ; " + longComment + "\n",
       "U J O P PageUp C", 0, {}},
      {"comments after values", "[Keys]\nToggleOverlay = F6 ; the overlay\nToggleHerding = J\t# herding\n"
                                "[Start]\nRaidsEnabled = on;off\n",
       "F6 J O P PageUp C", 0, {"Drover.ini:5: 'on;off' is not true or false, RaidsEnabled kept false"}},
      {"a comment mark with no blank before it is part of the value", "[Keys]\nToggleRaids = F9#\n", "U K O P PageUp C", 0,
       {std::string("Drover.ini:2: 'F9#' is not a key (") + AcceptedKeys + "), ToggleRaids kept PageUp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsRead read = ReadSettingsText(c.file);
    std::string keys;
    for (int i = Overlay; i <= Cowboys; ++i) keys += (i == Overlay ? "" : " ") + KeyName(read.values[i]);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(read.values[RaidsEnabled], c.raidsEnabled);
    EXPECT_EQ(read.problems, c.problems);
  }
}

// A file of nothing but bad lines: the first few dozen problems by line, then how many more.
TEST(SettingsRead, ProblemsAreListedUpToAFewDozenThenCounted) {
  std::string file;
  while (file.size() < (1u << 20)) file += "=\n";
  SettingsRead read = ReadSettingsText(file);
  ASSERT_EQ(read.problems.size(), SettingsMaxProblems + 1);
  EXPECT_EQ(read.problems.front(), "Drover.ini:1: '=' is not a setting (name = value) or a [section], nothing changed");
  EXPECT_EQ(read.problems[SettingsMaxProblems - 1].rfind("Drover.ini:40: ", 0), 0u);
  EXPECT_EQ(read.problems.back(), "Drover.ini: 524248 more problems after these, not listed");

  // Problems found after the reading (a shared key, a repeat) take their place by line.
  std::string late = "[Keys]\nToggleRaids = U\nToggleHerding = J\n";
  for (int i = 0; i < 60; ++i) late += "x\n";
  late += "ToggleHerding = H\n";
  read = ReadSettingsText(late);
  ASSERT_EQ(read.problems.size(), SettingsMaxProblems + 1);
  EXPECT_EQ(read.problems[0], "Drover.ini:2: U is already ToggleOverlay's key, ToggleRaids kept PageUp");
  EXPECT_EQ(read.problems[1].rfind("Drover.ini:4: 'x'", 0), 0u) << read.problems[1];
  EXPECT_EQ(read.problems.back(), "Drover.ini: 22 more problems after these, not listed");
}

// A pad control is also the game's own button. The defaults hold and release none of the buttons
// that cost a drive most: the bumpers (LB opens the weapon wheel and slows the game, RB slows the
// horse), the triggers (aim, fire), the face buttons and the D-pad's Up, Right and Down (the
// mode's prompts, and the game's own), and never pair the two sticks (Eagle Eye).
TEST(SettingsRead, PadDefaultsKeepOffTheCostlyButtons) {
  const std::vector<uint32_t> values = DefaultSettingValues();
  const std::size_t padFirst = 9, padCount = 6;  // after the six keys and the three start switches
  ASSERT_GE(values.size(), padFirst + padCount);
  for (std::size_t i = padFirst; i < padFirst + padCount; ++i) {
    PadCombo c = values[i];
    SCOPED_TRACE(PadComboName(c));
    ASSERT_NE(c, NoPadCombo);
    for (int control : {PadComboHeld(c), PadComboReleased(c)}) {
      for (int costly : {PadLB, PadRB, PadLT, PadRT, PadA, PadB, PadX, PadY, PadUp, PadRight, PadDown})
        EXPECT_NE(control, costly) << PadControls[costly].shortName;
    }
    bool bothSticks = (PadComboHeld(c) == PadLS && PadComboReleased(c) == PadRS) ||
                      (PadComboHeld(c) == PadRS && PadComboReleased(c) == PadLS);
    EXPECT_FALSE(bothSticks);
  }
}

// [Pad]: a control held + a control released while it is held, by short name or control action
// name; nothing clears the binding. One combination, one action, as for keys.
TEST(SettingsRead, PadCombinations) {
  const std::string defaults = "ToggleOverlay=Left + RS, ToggleHerding=Left + LS, SpawnTestCows=Select + LS, "
                               "CaptureCoordinates=RS + Left, ToggleRaids=Select + Left, ToggleCowboys=Select + RS";
  EXPECT_EQ(DescribePadSettings(DefaultSettingValues()), defaults);
  struct Case {
    const char* name;
    const char* file;
    std::string inForce;  // as the log describes them
    Lines problems;
  };
  const Case cases[] = {
      {"names and control action names, any case",
       "[Pad]\nToggleHerding = lb+up\nToggleRaids = INPUT_FRONTEND_RB + input_frontend_down ; raids\n"
       "ToggleCowboys = X + RT\nSpawnTestCows = A + B\nCaptureCoordinates = LT + Y\n",
       "ToggleOverlay=Left + RS, ToggleHerding=LB + Up, SpawnTestCows=A + B, CaptureCoordinates=LT + Y, "
       "ToggleRaids=RB + Down, ToggleCowboys=X + RT",
       {}},
      {"nothing clears a binding, and frees its combination",
       "[Pad]\nToggleHerding =\nToggleOverlay = Left + LS\nToggleRaids =\n",
       "ToggleOverlay=Left + LS, ToggleHerding=none, SpawnTestCows=Select + LS, CaptureCoordinates=RS + Left, "
       "ToggleRaids=none, ToggleCowboys=Select + RS",
       {}},
      {"a combination another action holds", "[Pad]\nToggleRaids = Left + RS\n",
       defaults, {"Drover.ini:2: Left + RS is already ToggleOverlay's combination, ToggleRaids kept Select + Left"}},
      {"keys and combinations never clash", "[Keys]\nToggleRaids = Left\n[Pad]\nToggleRaids = LB + RB\n",
       "ToggleOverlay=Left + RS, ToggleHerding=Left + LS, SpawnTestCows=Select + LS, CaptureCoordinates=RS + Left, "
       "ToggleRaids=LB + RB, ToggleCowboys=Select + RS",
       {}},
      {"values that are no combination",
       "[Pad]\nToggleRaids = RB\nToggleRaids = RB + RB\nToggleRaids = RB + Dwn\nToggleRaids = RB + Left + Up\n"
       "ToggleRaids = + Up\n",
       defaults,
       {"Drover.ini:2: 'RB' is not a combination (write a control to hold + a control to release while it is held, "
        "such as RB + Left, or nothing for no pad binding), ToggleRaids kept Select + Left",
        "Drover.ini:3: 'RB + RB' holds and releases the same control (a combination is two controls), ToggleRaids "
        "kept Select + Left",
        "Drover.ini:4: 'Dwn' is not a pad control (write Up, Down, Left, Right, LB, RB, LS, RS, Select, A, B, X, Y, LT "
        "or RT, or a control action name listed in Drover.ini), ToggleRaids kept Select + Left",
        "Drover.ini:5: 'RB + Left + Up' is not a combination (write a control to hold + a control to release while it "
        "is held, such as RB + Left, or nothing for no pad binding), ToggleRaids kept Select + Left",
        "Drover.ini:6: '' is not a pad control (write Up, Down, Left, Right, LB, RB, LS, RS, Select, A, B, X, Y, LT "
        "or RT, or a control action name listed in Drover.ini), ToggleRaids kept Select + Left"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsRead read = ReadSettingsText(c.file);
    EXPECT_EQ(DescribePadSettings(read.values), c.inForce);
    EXPECT_EQ(read.problems, c.problems);
  }
}

// The file a player gets in the zip: every setting named, each at its default, nothing to complain
// of and no key the game uses too.
TEST(SettingsRead, TheShippedFileHoldsEverySettingAtItsDefault) {
  std::ifstream in(DROVER_SHIPPED_INI, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty()) << DROVER_SHIPPED_INI;
  SettingsRead read = ReadSettingsText(text);
  EXPECT_EQ(read.problems, Lines{});
  EXPECT_EQ(read.values, DefaultSettingValues());
  EXPECT_EQ(read.notes, Lines{});
  for (const char* name : {"ToggleOverlay", "ToggleHerding", "SpawnTestCows", "CaptureCoordinates", "ToggleRaids",
                           "ToggleCowboys", "OverlayVisible", "RaidsEnabled", "CowboysEnabled"})
    EXPECT_NE(text.find(std::string("\n") + name + " "), std::string::npos) << name << " is not in the file";
  std::size_t pad = text.find("\n[Pad]");
  ASSERT_NE(pad, std::string::npos);
  for (const char* name : {"ToggleOverlay", "ToggleHerding", "SpawnTestCows", "CaptureCoordinates", "ToggleRaids",
                           "ToggleCowboys"})
    EXPECT_NE(text.find(std::string("\n") + name + " ", pad), std::string::npos) << name << " is not under [Pad]";
}

}  // namespace
