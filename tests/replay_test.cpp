// The replay drover-sim writes: what the recorder keeps of a run, and a page that no text of the
// run can break out of. How the page looks and plays is tested in Chromium
// (tests/replay/browser_test.mjs).
#include <string>

#include <gtest/gtest.h>

#include "recorder.h"
#include "scenario.h"
#include "sim_fixture.h"

namespace {

std::size_t Count(const std::string& s, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
  return n;
}

class Replay : public SimTest {};

TEST_F(Replay, NoTextOfTheRunCanEndThePagesScriptOrOpenMarkup) {
  sim::ScreenText hostile;
  hostile.text = "</script><script>alert(1)</script><!-- & \"quoted\"";
  hostile.x = 0.4f;
  hostile.y = 0.85f;
  d().world().lastFrameTexts.push_back(hostile);
  replay::Recorder recorder;
  recorder.Frame(d());
  recorder.Event({0, "</SCRIPT> in the timeline"});
  scenarios::Run run;
  std::string page = recorder.Page(d(), run, "A <b>bold</b> & \"quoted\" title", "about");

  EXPECT_EQ(Count(page, "</script>"), 2u) << "only the data's and the code's own ends";
  EXPECT_EQ(Count(page, "<script"), 2u);
  EXPECT_EQ(page.find("</SCRIPT>"), std::string::npos);
  EXPECT_EQ(page.find("<!-- &"), std::string::npos);
  EXPECT_NE(page.find("\\u003c/script\\u003e\\u003cscript\\u003ealert(1)"), std::string::npos);
  EXPECT_NE(page.find("<title>A &lt;b&gt;bold&lt;/b&gt; &amp; &quot;quoted&quot; title</title>"), std::string::npos);
  EXPECT_EQ(page.find("@REPLAY_"), std::string::npos) << "every marker of the template is filled";
  EXPECT_EQ(page.find("/*@PAGE_"), std::string::npos) << "the style and the code are built in";
}

TEST_F(Replay, KeepsTheDriveFrameByFrameWithCowboysNamedAsTheOverlayNamesThem) {
  const scenarios::Scenario& drive = scenarios::Catalogue().front();
  options = scenarios::OptionsFor(drive.defaultSeed);
  LoadPlugin();
  replay::Recorder recorder;
  scenarios::Run run;
  run.onEvent = [&](const scenarios::Run::Event& e) { recorder.Event(e); };
  run.onFrame = [&](sim::Driver& dr) { recorder.Frame(dr); };
  scenarios::Play(drive, d(), run);
  ASSERT_TRUE(run.Passed());
  std::string page = recorder.Page(d(), run, "drive", "about");
  std::size_t from = page.find("id=\"replay-data\">");
  ASSERT_NE(from, std::string::npos);
  const std::string data = page.substr(from, page.find("</script>", from) - from);

  // The riders in hire order, named by the overlay's lines in the same order.
  std::vector<scenarios::CowboySeen> hired = run.summary.cowboysHired;
  ASSERT_EQ(hired.size(), 2u);
  std::size_t first = data.find("\"role\":\"cowboy\",\"name\":\"" + hired[0].name + "\"");
  std::size_t second = data.find("\"role\":\"cowboy\",\"name\":\"" + hired[1].name + "\"");
  EXPECT_NE(first, std::string::npos);
  EXPECT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  // Money as it changed, to the frame: the last change is the sale's, at the game time it came.
  const scenarios::Run::Event& sale = run.timeline.back();
  EXPECT_NE(data.find("[" + std::to_string(sale.gameMs) + "," + std::to_string(d().Cash()) + "]]"), std::string::npos);
  EXPECT_EQ(Count(data, "\"purchase\"]"), 12u);
  EXPECT_EQ(Count(data, "\"hire\"]"), 2u);
  EXPECT_EQ(Count(data, "\"sale\"]"), 1u) << "the sale's two payments make one mark";
  // Four samples a second of game time, whatever the frame rate.
  std::size_t samplesAt = data.find("\"samples\":[");
  std::size_t samples = Count(data.substr(samplesAt, data.find("],\"tracks\"") - samplesAt), ",") + 1;
  EXPECT_EQ(samples, static_cast<std::size_t>(d().GameTime() / replay::Recorder::SampleEveryMs + 1));
}

// The map keeps each cow's blip by the name the game shows for it, "cow".
TEST_F(Replay, KeepsEachCowsBlipByTheNameTheGameShows) {
  LoadPlugin();
  d().SetCash(10000);
  const sim::Pos camp = CampPos(CampKind::Buy, 0);
  d().SetPlayerPosition(camp.x, camp.y, camp.z);
  d().RunFrames(2);
  replay::Recorder recorder;
  d().SetObserver([&](sim::Driver& dr) { recorder.Frame(dr); });
  scenarios::Run run;
  ASSERT_TRUE(scenarios::BuyCows(d(), run, 2));
  d().SetObserver(nullptr);
  std::string page = recorder.Page(d(), run, "two cows", "about");

  std::vector<const sim::Character*> cows = d().Characters(sim::Role::Cow);
  ASSERT_EQ(cows.size(), 2u);
  for (const sim::Character* cow : cows)
    EXPECT_NE(page.find("[" + std::to_string(cow->handle) + ",\"cow\"]"), std::string::npos) << "cow " << cow->handle;
}

}  // namespace
