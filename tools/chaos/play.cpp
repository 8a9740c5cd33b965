// The play's bookkeeping: dice, tallies, the recent-actions record, picking a row, and reloading.
#include <cstddef>
#include <cstdio>

#include "chaos.h"

namespace chaos {

namespace {
constexpr std::size_t RecentKept = 12;
}

// The state moves one fixed odd step at every draw, even for an n of 0 or 1, so the number of
// draws alone decides where the sequence stands. The shifts and multiplications mix a copy of it,
// while the state itself stays a plain counter. An n of 0 gives 0 instead of a division by zero.
uint32_t SeededDice::Below(uint32_t n) {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return n <= 1 ? 0 : static_cast<uint32_t>(z % n);
}

// Hours are not folded into days: 90,061,000 ms after the start reads 25:01:01.
void Play::Note(const std::string& line) {
  char stamp[40];
  int64_t ms = d.GameTime() - startedAtMs;
  std::snprintf(stamp, sizeof stamp, "frame %llu, %lld:%02lld:%02lld: ", static_cast<unsigned long long>(d.Frame()),
                static_cast<long long>(ms / 3600000), static_cast<long long>(ms / 60000 % 60),
                static_cast<long long>(ms / 1000 % 60));
  recent.push_back(stamp + line);
  if (recent.size() > RecentKept) recent.pop_front();
}

// The tally is keyed by kind alone, so the detail reaches the record but never splits a count.
void Play::Did(const std::string& kind, const std::string& detail) {
  ++actions[kind];
  ++actionCount;
  Note("player: " + kind + (detail.empty() ? "" : " (" + detail + ")"));
}

void Play::Struck(const std::string& kind, const std::string& detail) {
  ++faults[kind];
  ++faultCount;
  Note("world: " + kind + (detail.empty() ? "" : " (" + detail + ")"));
}

std::string Play::Recent() const {
  std::string out;
  for (const std::string& line : recent) out += "    " + line + "\n";
  return out.empty() ? "    (nothing yet)\n" : out;
}

std::vector<const sim::Character*> Play::Mine(sim::Role role) const {
  std::vector<const sim::Character*> out;
  for (const sim::Character* c : d.Characters(role))
    if (OfThisLoad(*c)) out.push_back(c);
  return out;
}

// Both loops must leave out the same rows, or the pick would not match the total. With weights 5,
// 5 and 3, a pick of 7 passes the first row, leaving 2, and lands in the second.
void ActOne(Play& play, const std::vector<Row>& rows, bool busy) {
  int total = 0;
  for (const Row& r : rows) total += busy && r.startsErrand ? 0 : r.weight;
  int pick = static_cast<int>(play.dice.Below(static_cast<uint32_t>(total)));
  for (const Row& r : rows) {
    if (busy && r.startsErrand) continue;
    if (pick < r.weight) {
      r.act(play);
      return;
    }
    pick -= r.weight;
  }
}

// The player's plans and limits begin again with the mode.
void StartedAfresh(Play& play) {
  play.loadedAtMs = play.d.GameTime();
  play.errand.clear();
  play.debugSpawns = 0;
}

void Reload(Play& play) {
  play.d.Unload();
  // Drawn while the plug-in is out, so the next load meets the new readings from its start.
  if (play.drawsReadingsAtLoads) DrawReadings(play);
  play.d.Load();
  play.pluginLoadedAtMs = play.d.GameTime();
  play.restartedAtFrame = 0;  // what the earlier start held is the game's now
  StartedAfresh(play);
  ++play.reloads;
  AwaitStandUp(play, "a reload of the plug-in");
}

void LoadSave(Play& play) {
  play.d.RestartScript();
  // Unlike in Reload(), the plug-in stays loaded, so pluginLoadedAtMs and the readings are left
  // alone.
  play.restartedAtFrame = play.d.Frame();
  StartedAfresh(play);
  ++play.saveLoads;
  AwaitStandUp(play, "a start of the script again");
}

void DrawReadings(Play& play) {
  sim::GameReadings& r = play.d.Readings();
  for (const sim::ReadingInfo& info : sim::ReadingTable()) {
    r.*info.field = play.dice.OneIn(2);
    ++play.readingsDrawn[std::string(info.name) + "=" + (r.*info.field ? info.harsh : info.mild)];
  }
  play.Note("world: answers " + sim::DescribeReadings(r));
}


}  // namespace chaos
