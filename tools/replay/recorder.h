// Replays for drover-sim: watches a run frame by frame and writes it as one self-contained HTML
// page (page.html, page.css and page.js, built in) that plays the run back in a browser.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "scenario.h"

namespace replay {

class Recorder {
 public:
  // Call after every frame is drawn, and for every line of the run's timeline.
  void Frame(const sim::Driver& d);
  void Event(const scenarios::Run::Event& e);
  // The page, once the run is over: `title` heads it, `about` says what was played.
  std::string Page(const sim::Driver& d, const scenarios::Run& run, const std::string& title,
                   const std::string& about) const;

  // Positions are sampled on this grid of game time and interpolated in between; everything
  // else (money, screen texts, prompts, blips) is kept exactly, frame by frame, as it changed.
  static constexpr int64_t SampleEveryMs = 250;

 private:
  struct Track {
    uint32_t handle = 0;
    std::string role, name;
    int64_t firstMs = 0, lastMs = 0, deadMs = -1;  // seen from, seen until, dead from (-1: never)
    int64_t letGoMs = -1;  // handed back to the game from (-1: never); never set for the player
    std::size_t firstSample = 0;
    std::vector<int32_t> decimetres;  // x, y at each sample from firstSample on
  };
  template <typename T>
  struct Change {
    int64_t gameMs;
    T value;
  };

  void Sample(const sim::Driver& d);
  void NameCowboys(const sim::Driver& d);
  void NoteChanges(const sim::Driver& d);
  void NoteBlips(const sim::Driver& d, int64_t now);

  std::map<uint32_t, Track> tracks_;
  std::vector<int64_t> sampleMs_;
  int64_t nextSampleMs_ = 0;
  int64_t firstFrameMs_ = -1, lastFrameMs_ = 0;
  std::vector<Change<int32_t>> cash_;
  std::vector<Change<int32_t>> owned_;  // how many characters the mode owns
  std::vector<Change<std::string>> screens_, blips_;  // JSON of the frame's texts and prompts; of its blips
  std::vector<Change<std::string>> marks_;           // raids and desertions seen on the status line
  std::string status_;
  bool textsSeen_ = false;
  uint64_t textsVersion_ = 0;  // of the screen's texts when last written out
  std::string textsJson_;      // as last written out
  bool blipsSeen_ = false;
  uint64_t blipsVersion_ = 0;  // of the world's blips when last read
  std::size_t notifications_ = 0;
  std::vector<std::string> notificationJson_;
  std::vector<scenarios::Run::Event> timeline_;
};

// The page with `dataJson` inlined, made safe to stand in a script element; the template's markers
// are replaced.
std::string FillPage(const std::string& title, const std::string& dataJson);

}  // namespace replay
