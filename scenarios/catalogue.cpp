// The table of scenarios. The first row is the default cattle drive.
#include "scenario.h"

namespace scenarios {

// Each function is defined in namespace scenarios outside any anonymous namespace, as
// PlayCowboysStrays is; a definition whose parameters differ from these would leave the table's
// reference unresolved at link time.
void PlayCattleDrive(sim::Driver& d, Run& run);
void PlayRustlerRaid(sim::Driver& d, Run& run);
void PlayCowboysStrays(sim::Driver& d, Run& run);
void PlayHerdDrive(sim::Driver& d, Run& run);
void PlayCattleDrivePad(sim::Driver& d, Run& run);
void PlayRanchBook(sim::Driver& d, Run& run);
void PlayStory(sim::Driver& d, Run& run);

// The table is built on the first call and lives until exit, so callers may hold references to its
// rows.
const std::vector<Scenario>& Catalogue() {
  // Order matters at the top: drover-frame-cost plays front() as its "drive" case. Time limits are
  // in game milliseconds, so 5 * 60000 gives cowboys-strays 300 s, room for its 60 s settling and
  // 180 s return waits.
  static const std::vector<Scenario> all = {
      {"cattle-drive", "buy a dozen head, hire two hands, drive them 1.7 km at a run and sell", 20 * 60000, 7,
       PlayCattleDrive},
      {"rustler-raid", "raids on: drive eight head at a walk past the fifteen-minute raid roll, wait for a raid and sell",
       8 * 60 * 60000,
       8, PlayRustlerRaid},
      {"cowboys-strays", "three hands beside a herd of twelve bring two strays set 30 m out back within three minutes",
       5 * 60000, 3, PlayCowboysStrays},
      {"herd-drive", "a dozen head walked 300 m by a rider held 15 m behind them, no hands", 12 * 60000, 9,
       PlayHerdDrive},
      {"cattle-drive-pad", "the default drive on a controller: herding switched on with the pad's combination", 20 * 60000,
       7, PlayCattleDrivePad},
      {"ranch-book", "KeepRanch: six head bought and saved, four more; a save load and a restart bring back six; sold",
       20 * 60000, 5, PlayRanchBook, "[Ranch]\nKeepRanch = yes\n"},
      {"story", "a herd and two hands wait through a mission, a death and a fast travel, and are driven on after",
       20 * 60000, 11, PlayStory},
  };
  return all;
}

}  // namespace scenarios
