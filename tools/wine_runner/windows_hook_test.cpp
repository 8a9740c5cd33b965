// Drover.asi in the stand-in hook under Windows: loading and unloading through the system
// loader, the script on a Windows fibre, keyboard events through the registered callback.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver.h"
#include "platform.h"
#include "drover_version.h"

namespace {

typedef std::vector<std::string> Events;

class DroverAsi : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(d.Load()) << d.PluginPath() << ": " << d.LoadError(); }

  void TearDown() override {
    if (d.Loaded()) d.Unload();
    for (const std::string& v : d.Violations()) ADD_FAILURE() << "contract violation: " << v;
  }

  bool HudShown() const { return d.TextShown("ToggleHud (U)"); }

  sim::Driver d;
};

TEST_F(DroverAsi, LoadingRegistersTheScriptThenTheKeyboardCallback) {
  EXPECT_EQ(d.HookEvents(), (Events{"scriptRegister", "keyboardHandlerRegister"}));
  EXPECT_TRUE(d.host().ScriptRegistered());
  EXPECT_EQ(d.host().KeyboardHandlerCount(), 1u);
  // The plug-in really is the module the Windows loader mapped, bound to the stand-in hook.
  EXPECT_NE(GetModuleHandleA("Drover.asi"), nullptr);
}

TEST_F(DroverAsi, FramesRunTheScriptOnAWindowsFibre) {
  EXPECT_FALSE(IsThreadAFiber());
  d.RunFrames(3);
  // The host thread became a fibre to switch to the script's, and the script drew the overlay
  // from there; a native called anywhere but on the script fibre is a violation.
  EXPECT_TRUE(IsThreadAFiber());
  EXPECT_TRUE(HudShown());
  EXPECT_EQ(d.Blips().size(), 4u) << "the four camp blips";
}

TEST_F(DroverAsi, AKeyReleasedThroughTheHookReachesTheHotkeys) {
  d.RunFrames(2);
  ASSERT_TRUE(HudShown());
  d.TapKey(sim::KeyU);
  d.RunFrames(1);
  EXPECT_FALSE(HudShown());
  d.TapKey(sim::KeyU);
  d.RunFrames(1);
  EXPECT_TRUE(HudShown());
}

TEST_F(DroverAsi, UnloadingWithdrawsTheScriptBeforeTheKeyboardCallback) {
  d.RunFrames(2);
  d.Unload();
  EXPECT_EQ(d.HookEvents(), (Events{"scriptRegister", "keyboardHandlerRegister",
                                    "scriptUnregister", "keyboardHandlerUnregister"}));
  EXPECT_EQ(GetModuleHandleA("Drover.asi"), nullptr) << "FreeLibrary unmapped the plug-in";
}

TEST_F(DroverAsi, ASecondLoadStartsFromTheInitialState) {
  d.RunFrames(2);
  d.TapKey(sim::KeyU);
  d.RunFrames(1);
  ASSERT_FALSE(HudShown());
  d.Unload();

  ASSERT_TRUE(d.Load());
  d.RunFrames(2);
  EXPECT_TRUE(HudShown()) << "the overlay is visible again after a fresh load";
}

// The hook reloads scripts on the player's request: ten reloads leave the heap as they found it
// (each used to keep about 70 KB, the C++ runtime's reserve for exceptions).
TEST_F(DroverAsi, ReloadsGiveBackWhatEachLoadTook) {
  d.RunFrames(2);
  d.Unload();
  ASSERT_TRUE(d.Load());
  d.RunFrames(2);
  const size_t before = sim::HeapInUse();
  for (int i = 0; i < 10; ++i) {
    d.Unload();
    ASSERT_TRUE(d.Load());
    d.RunFrames(2);
  }
  // The game keeps each load's seven prompts and four camp blips: a couple of kilobytes a load.
  EXPECT_LT(sim::HeapInUse(), before + 10 * 4096) << "heap in use before the reloads: " << before;
}

// The capture tool uses the system's global memory and clipboard, not simulated ones.
TEST_F(DroverAsi, CaptureKeyPutsCoordinatesOnTheWindowsClipboard) {
  d.SetPlayerPosition(-754.0f, -1291.0f, 43.0f);
  d.SetPlayerHeading(271.25f);
  d.RunFrames(2);
  d.TapKey(sim::KeyP);
  d.RunFrames(1);
  EXPECT_TRUE(d.TextShown("Coordinates and Heading copied to clipboard!"));
  EXPECT_EQ(d.ClipboardText(), "-754.000000, -1291.000000, 43.000000, H: 271.250");
}

// A window of another thread holds the clipboard open, so the plug-in's OpenClipboard fails: the
// line goes to player_coords.txt in the working directory and the fallback message shows.
DWORD WINAPI HoldClipboard(LPVOID events) {
  HANDLE* e = static_cast<HANDLE*>(events);
  HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  BOOL opened = window != nullptr && OpenClipboard(window);
  SetEvent(e[0]);
  WaitForSingleObject(e[1], INFINITE);
  if (opened) CloseClipboard();
  if (window != nullptr) DestroyWindow(window);
  return opened ? 0 : 1;
}

TEST(DroverAsiCapture, ClipboardHeldElsewhereSendsTheLineToTheFile) {
  char temp[MAX_PATH];
  ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
  const std::string dir = std::string(temp) + "drover-capture-" + std::to_string(GetCurrentProcessId());
  std::string line;
  {
    sim::DriverOptions o;
    o.workingDirectory = dir;
    sim::Driver d(o);
    ASSERT_TRUE(d.Load()) << d.PluginPath() << ": " << d.LoadError();
    d.SetPlayerPosition(-754.0f, -1291.0f, 43.0f);
    d.SetPlayerHeading(271.25f);
    d.RunFrames(2);

    HANDLE events[2] = {CreateEventA(nullptr, TRUE, FALSE, nullptr), CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    HANDLE holder = CreateThread(nullptr, 0, HoldClipboard, events, 0, nullptr);
    ASSERT_NE(holder, nullptr);
    WaitForSingleObject(events[0], INFINITE);
    d.TapKey(sim::KeyP);
    d.RunFrames(1);
    SetEvent(events[1]);
    WaitForSingleObject(holder, INFINITE);
    DWORD held = 1;
    GetExitCodeThread(holder, &held);
    for (HANDLE h : {holder, events[0], events[1]}) CloseHandle(h);
    ASSERT_EQ(held, 0u) << "the other thread could not open the clipboard";

    EXPECT_TRUE(d.TextShown("Could not copy to clipboard. Coordinates and Heading written to file!"));
    EXPECT_FALSE(d.TextShown("copied to clipboard"));
    if (FILE* f = std::fopen("player_coords.txt", "rb")) {
      char buf[256] = {};
      line.assign(buf, std::fread(buf, 1, sizeof buf - 1, f));
      std::fclose(f);
    }
    std::remove("player_coords.txt");
    d.Unload();
    for (const std::string& v : d.Violations()) ADD_FAILURE() << "contract violation: " << v;
  }
  RemoveDirectoryA(dir.c_str());
  EXPECT_EQ(line, "X: -754.000000, Y: -1291.000000, Z: 43.000000, H: 271.250\r\n") << "a text-mode line end";
}

// The plug-in's GetTickCount and GetTickCount64 are the simulator's clock, as on the host build.
TEST_F(DroverAsi, KeyTimingFollowsTheSimulatedTickCount) {
  d.RunFrames(2);
  d.world().tickMs -= 200;  // the release is stamped before U's last read by simulated time, now by the real clock
  d.SendKeyNow({sim::KeyU, true, true, false});
  d.world().tickMs += 200;
  d.RunFrames(2);
  EXPECT_TRUE(HudShown()) << "a release older than the key's last read is not a key press";
}

std::vector<sim::Pos> TestCowsSpawnedWithTickAt(uint64_t startTickMs) {
  sim::DriverOptions o;
  o.startTickMs = startTickMs;
  sim::Driver d(o);
  EXPECT_TRUE(d.Load());
  d.RunFrames(2);
  d.TapKey(sim::KeyO);
  d.RunFor(2000);
  std::vector<sim::Pos> at;
  for (const sim::Character* c : d.Characters(sim::Role::Cow)) at.push_back(c->pos);
  EXPECT_EQ(at.size(), 10u);
  EXPECT_TRUE(d.Violations().empty());
  return at;
}

TEST(DroverAsiSeed, TheRandomSeedIsTheSimulatedTickCount) {
  std::vector<sim::Pos> a = TestCowsSpawnedWithTickAt(123456), b = TestCowsSpawnedWithTickAt(123456),
                        c = TestCowsSpawnedWithTickAt(654321);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].x, b[i].x);
    EXPECT_EQ(a[i].y, b[i].y);
  }
  ASSERT_FALSE(c.empty());
  EXPECT_NE(a[0].x, c[0].x) << "another tick count seeds another sequence";
}

// What Explorer shows under the file's properties: the build's version from the CMake project.
TEST(DroverAsiVersion, TheFilePropertiesShowTheBuildVersion) {
  sim::Driver d;
  std::wstring path = std::filesystem::u8path(d.PluginPath()).wstring();
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  ASSERT_GT(size, 0u) << d.PluginPath() << " has no version resource";
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(MAKELONG(DROVER_VERSION_MINOR, DROVER_VERSION_MAJOR)));
  EXPECT_EQ(fixed->dwFileVersionLS, static_cast<DWORD>(MAKELONG(0, DROVER_VERSION_PATCH)));

  auto text = [&](const wchar_t* name) {
    wchar_t* value = nullptr;
    std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) || value == nullptr)
      return std::string();
    return std::filesystem::path(std::wstring(value)).u8string();
  };
  EXPECT_EQ(text(L"FileVersion"), DROVER_VERSION);
  EXPECT_EQ(text(L"ProductVersion"), DROVER_VERSION);
  EXPECT_EQ(text(L"ProductName"), "Drover");
  EXPECT_EQ(text(L"OriginalFilename"), "Drover.asi");
}

}  // namespace
