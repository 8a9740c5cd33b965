// The table of scenarios. The first row is the default cattle drive.
#include "scenario.h"

namespace scenarios {

const std::vector<Scenario>& Catalogue() {
  static const std::vector<Scenario> all = {
  };
  return all;
}

}  // namespace scenarios
