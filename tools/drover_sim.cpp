// drover-sim: loads the plug-in into the simulated game and plays it headless, printing what a
// player would see: the status line as it changes, notifications and money. It plays a scenario
// of the catalogue (the first, the default cattle drive, unless one is named), or with --idle
// just lets the mode run with nobody at the controls.
//
//   drover-sim [SCENARIO] [--list] [--idle] [--minutes N] [--seed S] [--plugin PATH] [--trace FILE]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver.h"
#include "scenario.h"

namespace {

void PrintTime(int64_t ms) {
  std::printf("[%02lld:%02lld.%03lld] ", static_cast<long long>(ms / 60000),
              static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
}

int Usage() {
  std::fprintf(stderr,
               "usage: drover-sim [SCENARIO] [--list] [--idle] [--minutes N] [--seed S] [--plugin PATH]"
               " [--trace FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  double minutes = 0;  // 0: the scenario's own length (idle: 10 minutes)
  sim::DriverOptions options;
  bool seedGiven = false, idle = false;
  const char* tracePath = nullptr;
  std::string scenarioName;
  for (int i = 1; i < argc; ++i) {
    bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--list") == 0) {
      for (const scenarios::Scenario& s : scenarios::Catalogue()) std::printf("%-20s %s\n", s.name, s.summary);
      return 0;
    } else if (std::strcmp(argv[i], "--idle") == 0) {
      idle = true;
    } else if (std::strcmp(argv[i], "--minutes") == 0 && hasValue) {
      minutes = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
      options.seed = std::strtoull(argv[++i], nullptr, 10);
      seedGiven = true;
    } else if (std::strcmp(argv[i], "--plugin") == 0 && hasValue) {
      options.pluginPath = argv[++i];
    } else if (std::strcmp(argv[i], "--trace") == 0 && hasValue) {
      tracePath = argv[++i];
    } else if (argv[i][0] != '-' && scenarioName.empty()) {
      scenarioName = argv[i];
    } else {
      return Usage();
    }
  }

  const scenarios::Scenario* scenario = nullptr;
  if (!scenarioName.empty()) {
    scenario = scenarios::FindScenario(scenarioName);
    if (scenario == nullptr) {
      std::fprintf(stderr, "drover-sim: no scenario %s (--list shows them)\n", scenarioName.c_str());
      return 2;
    }
  } else if (!idle && !scenarios::Catalogue().empty()) {
    scenario = &scenarios::Catalogue().front();
  }
  if (scenario != nullptr && !seedGiven) options.seed = scenario->defaultSeed;

  sim::Driver d(options);
  if (!d.Load()) {
    std::fprintf(stderr, "drover-sim: cannot load %s: %s\n", d.PluginPath().c_str(),
                 d.LoadError().c_str());
    return 1;
  }
  std::FILE* trace = tracePath != nullptr ? std::fopen(tracePath, "w") : nullptr;

  std::string status;
  std::size_t notifications = 0;
  int32_t cash = d.Cash();
  d.SetObserver([&](sim::Driver& dr) {
    std::string now = dr.StatusLine();
    if (!now.empty() && now != status) {
      PrintTime(dr.GameTime());
      std::printf("%s\n", now.c_str());
    }
    status = now;
    for (; notifications < dr.Notifications().size(); ++notifications) {
      const sim::Notification& n = dr.Notifications()[notifications];
      PrintTime(dr.GameTime());
      std::printf("notification: %s: %s\n", n.title.c_str(), n.body.c_str());
    }
    if (dr.Cash() != cash) {
      PrintTime(dr.GameTime());
      std::printf("cash %d.%02d\n", dr.Cash() / 100, std::abs(dr.Cash() % 100));
      cash = dr.Cash();
    }
    if (trace != nullptr && dr.Frame() % 30 == 0) std::fprintf(trace, "%s\n", dr.SnapshotJson().c_str());
  });

  bool passed = true;
  if (scenario != nullptr) {
    std::printf("scenario %s: %s\n", scenario->name, scenario->summary);
    scenarios::Run run;
    run.lengthMs = static_cast<int64_t>(minutes * 60000.0);
    run.onEvent = [](const scenarios::Run::Event& e) {
      PrintTime(e.gameMs);
      std::printf("* %s\n", e.text.c_str());
    };
    scenario->play(d, run);
    passed = run.Passed();
  } else {
    d.RunFor(static_cast<int64_t>((minutes > 0 ? minutes : 10.0) * 60000.0));
  }
  d.SetObserver(nullptr);
  PrintTime(d.GameTime());
  std::printf("end: cash %d.%02d, %zu characters\n", d.Cash() / 100, std::abs(d.Cash() % 100),
              d.AllCharacters().size());
  for (const std::string& v : d.Violations()) std::printf("violation: %s\n", v.c_str());
  d.Unload();
  if (trace != nullptr) std::fclose(trace);
  return passed && d.Violations().empty() ? 0 : 1;
}
