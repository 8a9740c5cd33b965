// The P key's coordinate capture: the clipboard text, the file it falls back to, and the one-frame
// message of every outcome, with the host build's clipboard, global memory and file failing on
// demand.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "sim_fixture.h"

namespace {

namespace fs = std::filesystem;

const char CoordsFile[] = "player_coords.txt";
const char Copied[] = "Coordinates and Heading copied to clipboard!";
const char NoMemory[] = "Could not allocate memory for clipboard. Coordinates and Heading written to file!";
const char NotCopied[] = "Could not copy to clipboard. Coordinates and Heading written to file!";
const char NoFile[] = "Error: Could not open file!";

const char SaleCampBClip[] = "-754.000000, -1291.000000, 43.000000, H: 271.250";
const char SaleCampBLine[] = "X: -754.000000, Y: -1291.000000, Z: 43.000000, H: 271.250";

class CaptureTest : public SimTest {
 protected:
  CaptureTest() {
    dir_ = (fs::temp_directory_path() / ("drover-capture-" + std::to_string(getpid()))).string();
    fs::remove_all(dir_);
    options.workingDirectory = dir_;
  }
  ~CaptureTest() override {
    driver_.reset();  // back to the previous directory first
    fs::remove_all(dir_);
  }

  void StartAt(float x, float y, float z, float heading) {
    LoadPlugin();
    d().SetPlayerPosition(x, y, z);
    d().SetPlayerHeading(heading);
    d().RunFrames(2);
  }

  // Presses P and plays the pass that handles it.
  void Capture() {
    d().TapKey(sim::KeyP);
    d().RunFrames(1);
  }

  // The one-frame messages of the last frame, in drawing order.
  std::vector<std::string> Flashed() {
    std::vector<std::string> out;
    for (const sim::ScreenText& t : d().Texts()) {
      if (t.x != 0.5f || t.y != 0.05f) continue;
      EXPECT_EQ(t.scale, 1.0f);
      EXPECT_TRUE(t.r == 255 && t.g == 255 && t.b == 255 && t.a == 255) << "white, opaque";
      out.push_back(t.text);
    }
    return out;
  }

  // The file's whole content; "<none>" when there is no such file.
  std::string FileContent() {
    fs::path file = fs::path(dir_) / CoordsFile;
    if (!fs::is_regular_file(file)) return "<none>";
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  void WriteFile(const std::string& content) {
    std::ofstream out(fs::path(dir_) / CoordsFile, std::ios::binary);
    out << content;
  }

  std::string dir_;
};

TEST_F(CaptureTest, CaptureCopiesPositionAndHeadingToTheClipboardAndLeavesTheFileAlone) {
  StartAt(-754.0f, -1291.0f, 43.0f, 271.25f);
  WriteFile("X: 1.000000, Y: 2.000000, Z: 3.000000, H: 4.000\n");
  Capture();
  EXPECT_EQ(d().ClipboardText(), SaleCampBClip);
  EXPECT_EQ(Flashed(), std::vector<std::string>{Copied});
  EXPECT_EQ(FileContent(), "X: 1.000000, Y: 2.000000, Z: 3.000000, H: 4.000\n");
  EXPECT_EQ(d().LiveGlobalBlocks(), 0u) << "the clipboard owns the block";
  EXPECT_FALSE(d().world().clipboardOpen);

  d().RunFrames(1);
  EXPECT_TRUE(Flashed().empty()) << "the message lasts one frame";
}

TEST_F(CaptureTest, FixedPointDigitsWhateverThePosition) {
  struct Case {
    float x, y, z, h;
    const char* clip;
  };
  const Case cases[] = {
      {1422.6973f, 295.06317f, 88.96283f, 0.0f, "1422.697266, 295.063171, 88.962830, H: 0.000"},
      {-0.25f, 12345.5f, -3.0e-7f, 359.9996f, "-0.250000, 12345.500000, -0.000000, H: 360.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    driver_.reset();
    StartAt(c.x, c.y, c.z, c.h);
    Capture();
    EXPECT_EQ(d().ClipboardText(), c.clip);
  }
}

// When the clipboard cannot take the text, the line goes to the file; when the file cannot be
// opened either, only that is said. The memory block is freed on every path the clipboard did
// not take it.
TEST_F(CaptureTest, EveryClipboardFailureFallsBackToTheFileAndSaysWhy) {
  struct Case {
    const char* fault;
    std::function<void(sim::Driver&)> inject;
    const char* message;
  };
  const Case cases[] = {
      {"GlobalAlloc", [](sim::Driver& d) { d.FailGlobalAlloc(1); }, NoMemory},
      {"GlobalLock", [](sim::Driver& d) { d.FailGlobalLock(1); }, NotCopied},
      {"OpenClipboard", [](sim::Driver& d) { d.FailOpenClipboard(1); }, NotCopied},
      {"SetClipboardData", [](sim::Driver& d) { d.FailSetClipboardData(1); }, NotCopied},
  };
  for (bool fileBlocked : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.fault) + (fileBlocked ? ", file blocked" : ""));
      driver_.reset();
      fs::remove_all(dir_);
      StartAt(-754.0f, -1291.0f, 43.0f, 271.25f);
      if (fileBlocked) {
        ASSERT_TRUE(d().BlockFile(CoordsFile));
      }
      c.inject(d());
      Capture();

      EXPECT_EQ(Flashed(), std::vector<std::string>{fileBlocked ? NoFile : c.message});
      EXPECT_EQ(FileContent(), fileBlocked ? "<none>" : std::string(SaleCampBLine) + "\n");
      EXPECT_NE(d().ClipboardText(), SaleCampBClip);
      EXPECT_EQ(d().LiveGlobalBlocks(), 0u) << "block left allocated";
      EXPECT_FALSE(d().world().clipboardOpen) << "clipboard left open";
    }
  }
}

TEST_F(CaptureTest, TwoCapturesThatFallBackLeaveOnlyTheSecondLine) {
  StartAt(10.0f, 20.0f, 30.0f, 90.0f);
  d().FailGlobalLock(2);
  Capture();
  ASSERT_EQ(FileContent(), "X: 10.000000, Y: 20.000000, Z: 30.000000, H: 90.000\n");
  d().SetPlayerPosition(-754.0f, -1291.0f, 43.0f);
  d().SetPlayerHeading(271.25f);
  d().RunFrames(1);
  Capture();
  EXPECT_EQ(FileContent(), std::string(SaleCampBLine) + "\n");
}

}  // namespace
