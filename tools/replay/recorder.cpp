// Replays for drover-sim: what a run is recorded as, and the page it is written into.
#include "recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "page.h"

namespace replay {

namespace {

// Status lines that mark the money chart besides the ledger's own changes.
struct StatusMark {
  const char* part;  // the status line contains this
  const char* kind;
};
const StatusMark StatusMarks[] = {
    {"Rustlers Spotted!", "raid"},
    {"left due to unpaid wages", "desertion"},
};

std::string Str(const std::string& s) { return sim::Driver::JsonString(s); }

std::string Fixed(double v, int decimals) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string Colour(const sim::ScreenText& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", static_cast<unsigned>(t.r & 0xff), static_cast<unsigned>(t.g & 0xff),
                static_cast<unsigned>(t.b & 0xff));
  return buf;
}

int32_t Decimetres(float metres) { return static_cast<int32_t>(std::lround(static_cast<double>(metres) * 10.0)); }

// [[t, value], ...] for a list of changes whose values are JSON already.
template <typename T, typename F>
std::string ChangesJson(const std::vector<T>& changes, F valueJson) {
  std::string s = "[";
  for (const T& c : changes) {
    if (s.size() > 1) s += ',';
    s += "[" + std::to_string(c.gameMs) + "," + valueJson(c.value) + "]";
  }
  return s + "]";
}

const char* MarkOf(scenarios::MoneyChange k) {
  switch (k) {
    case scenarios::MoneyChange::Cow: return "purchase";
    case scenarios::MoneyChange::Hire: return "hire";
    case scenarios::MoneyChange::Wages: return "wages";
    case scenarios::MoneyChange::PerHead:
    case scenarios::MoneyChange::Market: return "sale";
    case scenarios::MoneyChange::Start:
    case scenarios::MoneyChange::SaveLoad:  // the timeline tells of the load
    case scenarios::MoneyChange::Other: break;
  }
  return nullptr;
}

}  // namespace

void Recorder::Frame(const sim::Driver& d) {
  int64_t now = d.GameTime();
  if (firstFrameMs_ < 0) firstFrameMs_ = now;
  lastFrameMs_ = now;
  for (const sim::Character* c : d.AllCharacters()) {
    if (d.world().RoleOf(*c) == sim::Role::None) continue;  // not the player's, nor the mode's
    Track& t = tracks_[c->handle];
    if (t.handle == 0) {
      t.handle = c->handle;
      t.role = sim::RoleName(d.world().RoleOf(*c));
      t.firstMs = now;
      t.firstSample = sampleMs_.size();
    }
    t.lastMs = now;
    if (!c->alive && t.deadMs < 0) t.deadMs = now;
    if (!c->ownedByScript && !c->isPlayer && t.letGoMs < 0) t.letGoMs = now;
  }
  NameCowboys(d);
  if (now >= nextSampleMs_) {
    Sample(d);
    nextSampleMs_ = now - now % SampleEveryMs + SampleEveryMs;
  }
  NoteChanges(d);
}

void Recorder::Sample(const sim::Driver& d) {
  sampleMs_.push_back(d.GameTime());
  for (const sim::Character* c : d.AllCharacters()) {
    if (d.world().RoleOf(*c) == sim::Role::None) continue;
    Track& t = tracks_[c->handle];
    sim::Pos p = d.world().PositionOf(*c);
    t.decimetres.push_back(Decimetres(p.x));
    t.decimetres.push_back(Decimetres(p.y));
  }
}

// The overlay lists the cowboys whose riders exist in roster order, which is the order they were
// hired and so the order of their riders' handles: while the two counts agree, line k names the
// k-th rider.
void Recorder::NameCowboys(const sim::Driver& d) {
  std::vector<scenarios::CowboySeen> shown = scenarios::CowboysOnHud(d);
  std::vector<const sim::Character*> riders = d.Characters(sim::Role::Cowboy);
  if (shown.empty() || shown.size() != riders.size()) return;
  for (std::size_t k = 0; k < riders.size(); ++k) {
    Track& t = tracks_[riders[k]->handle];
    if (t.name.empty()) t.name = shown[k].name;
  }
}

void Recorder::NoteChanges(const sim::Driver& d) {
  int64_t now = d.GameTime();
  if (cash_.empty() || cash_.back().value != d.Cash()) cash_.push_back({now, d.Cash()});
  int32_t owned = static_cast<int32_t>(d.OwnedCharacters().size());
  if (owned_.empty() || owned_.back().value != owned) owned_.push_back({now, owned});

  // The texts are written out again only when the screen's texts have changed.
  if (!textsSeen_ || d.TextsVersion() != textsVersion_) {
    textsSeen_ = true;
    textsVersion_ = d.TextsVersion();
    textsJson_.clear();
    for (const sim::ScreenText& t : d.Texts()) {
      if (!textsJson_.empty()) textsJson_ += ',';
      textsJson_ += "[" + Str(t.text) + "," + Fixed(t.x, 4) + "," + Fixed(t.y, 4) + "," + Fixed(t.scale, 3) + ",\"" +
                    Colour(t) + "\"]";
    }
  }
  std::string screen = "[[" + textsJson_ + "],[";
  bool first = true;
  for (const std::string& label : d.ShownPrompts()) {
    screen += first ? "" : ",";
    first = false;
    screen += Str(label);
  }
  screen += "]]";
  if (screens_.empty() || screens_.back().value != screen) screens_.push_back({now, screen});

  // A blip on a character follows it; only a blip at a fixed point needs its place. The world
  // keeps every blip ever made, so they are read again only once a native has changed them.
  if (!blipsSeen_ || d.world().blipsVersion != blipsVersion_) NoteBlips(d, now);

  std::string status = d.StatusLine();
  if (!status.empty() && status != status_) {
    for (const StatusMark& m : StatusMarks)
      if (status.find(m.part) != std::string::npos) marks_.push_back({now, m.kind});
  }
  status_ = status;

  for (; notifications_ < d.Notifications().size(); ++notifications_) {
    const sim::Notification& n = d.Notifications()[notifications_];
    notificationJson_.push_back("[" + std::to_string(n.gameTimeMs) + "," + std::to_string(n.durationMs) + "," +
                                Str(n.title) + "," + Str(n.body) + "]");
  }
}

void Recorder::NoteBlips(const sim::Driver& d, int64_t now) {
  blipsSeen_ = true;
  blipsVersion_ = d.world().blipsVersion;
  std::string blips = "[";
  for (const sim::Blip* b : d.Blips()) {
    if (blips.size() > 1) blips += ',';
    const std::string& label = !b->label.empty() ? b->label : b->name;
    if (b->entity != 0) {
      blips += "[" + std::to_string(b->entity) + "," + Str(label) + "]";
    } else {
      blips += "[0," + Str(label) + "," + Fixed(b->pos.x, 1) + "," + Fixed(b->pos.y, 1) + "]";
    }
  }
  blips += "]";
  if (blips_.empty() || blips_.back().value != blips) blips_.push_back({now, blips});
}

void Recorder::Event(const scenarios::Run::Event& e) { timeline_.push_back(e); }

std::string Recorder::Page(const sim::Driver& d, const scenarios::Run& run, const std::string& title,
                           const std::string& about) const {
  std::vector<Change<std::string>> marks;
  const std::vector<scenarios::MoneyChange> kinds = scenarios::SortLedger(d.Ledger());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const char* kind = MarkOf(kinds[i]);
    int64_t at = d.Ledger()[i].gameTimeMs;
    if (kind == nullptr) continue;
    // The sale pays by the head and then the market, in one frame: one mark.
    if (!marks.empty() && marks.back().gameMs == at && marks.back().value == kind) continue;
    marks.push_back({at, kind});
  }
  marks.insert(marks.end(), marks_.begin(), marks_.end());

  std::string s = "{\"title\":" + Str(title) + ",\"about\":" + Str(about);
  s += ",\"passed\":" + std::string(run.Passed() ? "true" : "false");
  int64_t startMs = std::max<int64_t>(firstFrameMs_, 0);
  if (!timeline_.empty()) startMs = std::min(startMs, timeline_.front().gameMs);
  s += ",\"startMs\":" + std::to_string(startMs);
  s += ",\"endMs\":" + std::to_string(lastFrameMs_);
  s += ",\"cash\":" + ChangesJson(cash_, [](int32_t v) { return std::to_string(v); });
  s += ",\"owned\":" + ChangesJson(owned_, [](int32_t v) { return std::to_string(v); });
  s += ",\"screens\":" + ChangesJson(screens_, [](const std::string& v) { return v; });
  s += ",\"blips\":" + ChangesJson(blips_, [](const std::string& v) { return v; });
  s += ",\"marks\":" + ChangesJson(marks, [](const std::string& v) { return Str(v); });
  s += ",\"notifications\":[";
  for (std::size_t i = 0; i < notificationJson_.size(); ++i) s += (i ? "," : "") + notificationJson_[i];
  s += "],\"timeline\":[";
  for (std::size_t i = 0; i < timeline_.size(); ++i)
    s += (i ? ",[" : "[") + std::to_string(timeline_[i].gameMs) + "," + Str(timeline_[i].text) + "]";
  // Sample times and positions are written as differences from the one before.
  s += "],\"samples\":[";
  for (std::size_t i = 0; i < sampleMs_.size(); ++i)
    s += (i ? "," : "") + std::to_string(sampleMs_[i] - (i ? sampleMs_[i - 1] : 0));
  s += "],\"tracks\":[";
  bool firstTrack = true;
  for (const auto& entry : tracks_) {
    const Track& t = entry.second;
    if (t.decimetres.empty()) continue;  // gone before the next sample: never on the map
    s += firstTrack ? "{" : ",{";
    firstTrack = false;
    s += "\"h\":" + std::to_string(t.handle) + ",\"role\":" + Str(t.role);
    if (!t.name.empty()) s += ",\"name\":" + Str(t.name);
    s += ",\"from\":" + std::to_string(t.firstMs) + ",\"to\":" + std::to_string(t.lastMs) +
         ",\"dead\":" + std::to_string(t.deadMs) + ",\"letGo\":" + std::to_string(t.letGoMs) + ",\"s\":" + std::to_string(t.firstSample) + ",\"p\":[";
    for (std::size_t i = 0; i < t.decimetres.size(); ++i)
      s += (i ? "," : "") + std::to_string(t.decimetres[i] - (i >= 2 ? t.decimetres[i - 2] : 0));
    s += "]}";
  }
  s += "]}";
  return FillPage(title, s);
}

namespace {

// The run's data made safe to stand inside the page's script element: '<', '>' and '&' occur in
// JSON only within strings, where their escapes read the same, so no text of the run can end the
// element or open markup.
std::string ScriptSafe(const std::string& json) {
  std::string out;
  out.reserve(json.size());
  for (char ch : json) {
    switch (ch) {
      case '<': out += "\\u003c"; break;
      case '>': out += "\\u003e"; break;
      case '&': out += "\\u0026"; break;
      default: out += ch;
    }
  }
  return out;
}

}  // namespace

std::string FillPage(const std::string& title, const std::string& dataJson) {
  std::string escapedTitle;
  for (char ch : title) {
    switch (ch) {
      case '<': escapedTitle += "&lt;"; break;
      case '>': escapedTitle += "&gt;"; break;
      case '&': escapedTitle += "&amp;"; break;
      case '"': escapedTitle += "&quot;"; break;
      default: escapedTitle += ch;
    }
  }
  const std::string data = ScriptSafe(dataJson);
  std::string page = PageTemplate();
  const std::pair<std::string, const std::string*> markers[] = {{"@REPLAY_TITLE@", &escapedTitle},
                                                                {"@REPLAY_DATA@", &data}};
  for (const auto& m : markers) {
    std::size_t at = 0;
    while ((at = page.find(m.first, at)) != std::string::npos) {
      page.replace(at, m.first.size(), *m.second);
      at += m.second->size();
    }
  }
  return page;
}

}  // namespace replay
