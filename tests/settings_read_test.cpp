// Reading Drover.ini's text, as a pure helper: key names, switches, line ends and marks, and the
// rules for shared keys. Played through the loader in settings_log_test.cpp.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "settings/settings.h"

namespace {

using Lines = std::vector<std::string>;

// Settings in table order.
enum { Overlay, Herding, Spawn, Capture, Raids, Cowboys, OverlayVisible, RaidsEnabled, CowboysEnabled };

TEST(SettingsRead, KeyNamesAndCodes) {
  struct Case {
    const char* text;
    int code;  // -1: not a key
  };
  const Case cases[] = {
      {"a", 'A'},          {"Z", 'Z'},         {"7", '7'},          {"F1", 0x70},         {"f24", 0x87},
      {"Insert", 0x2D},    {"delete", 0x2E},   {"HOME", 0x24},      {"End", 0x23},        {"PageUp", 0x21},
      {"pagedown", 0x22},  {"NumPad0", 0x60},  {"numpad9", 0x69},   {"0x01", 0x01},       {"0xFE", 0xFE},
      {"0Xba", 0xBA},      {"0x00BA", 0xBA},   {"F0", -1},          {"F25", -1},          {"F01", -1},
      {"NumPad10", -1},    {"NumPad", -1},     {"0x", -1},          {"0x0", -1},          {"0xFF", -1},
      {"0x1G", -1},        {"0x0000BA", -1},   {"Shift", -1},       {"AB", -1},           {"-", -1},
      {"Page Up", -1},     {"\xC3\x84", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SettingsRead read = ReadSettingsText(std::string("[Keys]\nToggleOverlay = ") + c.text + "\n");
    if (c.code < 0) {
      EXPECT_EQ(read.problems, (Lines{std::string("Drover.ini:2: '") + c.text + "' is not a key, ToggleOverlay kept U"}));
      EXPECT_EQ(read.values[Overlay], 0x55u);
      continue;
    }
    EXPECT_TRUE(read.problems.empty()) << read.problems.front();
    EXPECT_EQ(read.values[Overlay], static_cast<uint32_t>(c.code));
    SettingsRead again = ReadSettingsText("[Keys]\nToggleOverlay = " + KeyName(read.values[Overlay]) + "\n");
    EXPECT_EQ(again.values[Overlay], read.values[Overlay]) << "the overlay's name for it reads back: " << KeyName(read.values[Overlay]);
  }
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
      {"swapping two keys", "[Keys]\nToggleOverlay = K\nToggleHerding = U\n", "K U O P R C", {}},
      {"a default key taken", "[Keys]\nToggleRaids = U\n", "U K O P R C",
       {"Drover.ini:2: U is already ToggleOverlay's key, ToggleRaids kept R"}},
      {"the later of two lines gives way", "[Keys]\nToggleRaids = F9\nToggleCowboys = f9\n", "U K O P F9 C",
       {"Drover.ini:3: F9 is already ToggleRaids's key, ToggleCowboys kept C"}},
      {"a refused line gives its default back, which clashes in turn",
       "[Keys]\nToggleCowboys = K\nToggleHerding = U\n", "U K O P R C",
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
      {"[Keys]\n; \xE9t\xE9", "Drover.ini:2: bytes that are not text, nothing changed"},
      {"[Keys]\n;" + std::string(256, 'x'), "Drover.ini:2: line longer than 256 characters, nothing changed"},
      {"\xFF\xFE[\0K\0e\0y\0s\0]\0", "Drover.ini:1: the file is UTF-16 text (save it as UTF-8), every setting kept its default"},
  };
  for (const Case& c : cases) {
    SettingsRead read = ReadSettingsText(c.file);
    EXPECT_EQ(read.problems, Lines{c.problem}) << c.file;
    EXPECT_EQ(read.values, DefaultSettingValues()) << c.file;
  }
  EXPECT_TRUE(ReadSettingsText("[Keys]\n;" + std::string(255, 'x')).problems.empty()) << "256 characters are fine";
}

// The file a player gets in the zip: every setting named, each at its default, nothing to complain of.
TEST(SettingsRead, TheShippedFileHoldsEverySettingAtItsDefault) {
  std::ifstream in(DROVER_SHIPPED_INI, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty()) << DROVER_SHIPPED_INI;
  SettingsRead read = ReadSettingsText(text);
  EXPECT_EQ(read.problems, Lines{});
  EXPECT_EQ(read.values, DefaultSettingValues());
  for (const char* name : {"ToggleOverlay", "ToggleHerding", "SpawnTestCows", "CaptureCoordinates", "ToggleRaids",
                           "ToggleCowboys", "OverlayVisible", "RaidsEnabled", "CowboysEnabled"})
    EXPECT_NE(text.find(std::string("\n") + name + " "), std::string::npos) << name << " is not in the file";
}

}  // namespace
