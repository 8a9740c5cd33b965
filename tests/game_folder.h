// A game folder of a test's own: the plug-in is copied into it (DriverOptions::pluginFolder), a
// test writes Drover.ini there and reads Drover.log back. Removed, with all it holds, at the end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <process.h>
#define DROVER_TEST_PID _getpid()
#else
#include <unistd.h>
#define DROVER_TEST_PID getpid()
#endif

class GameFolder {
 public:
  // A fresh folder under the system's temporary folder, named `leaf` (UTF-8, any script) inside a
  // folder of this process, test and instance.
  explicit GameFolder(const std::string& leaf) {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = t != nullptr ? t->name() : "test";
    static int made = 0;
    root_ = std::filesystem::temp_directory_path() / ("drover-" + test.substr(0, 40) + "-" +
                                                      std::to_string(DROVER_TEST_PID) + "-" + std::to_string(++made));
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    path_ = root_ / std::filesystem::u8path(leaf);
    std::filesystem::create_directories(path_, ec);
  }
  // The plug-in must be unloaded first (Windows keeps a loaded library's file).
  ~GameFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  std::string Path() const { return path_.u8string(); }
  std::string PathOf(const std::string& name) const { return (path_ / std::filesystem::u8path(name)).u8string(); }
  bool Has(const std::string& name) const { return std::filesystem::exists(path_ / std::filesystem::u8path(name)); }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ / std::filesystem::u8path(name), std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << "cannot write " << PathOf(name);
  }

  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / std::filesystem::u8path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The file's lines without their line ends (CRLF or LF).
  std::vector<std::string> Lines(const std::string& name) const {
    std::vector<std::string> lines;
    std::string text = Read(name);
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      at = end + 1;
    }
    return lines;
  }

  // Drover.log's lines with their game-time stamps ("[0:00:01.033] ") taken off.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : Lines("Drover.log")) {
      std::size_t end = line.find("] ");
      lines.push_back(!line.empty() && line[0] == '[' && end != std::string::npos ? line.substr(end + 2) : line);
    }
    return lines;
  }

  // Lines of Drover.log that start with the prefix.
  std::vector<std::string> LogLinesStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : LogLines())
      if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
    return found;
  }

 private:
  std::filesystem::path root_, path_;
};
