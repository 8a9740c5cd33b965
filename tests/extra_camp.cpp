// The camps of a plug-in built for a test: the shipped table and one row more.
#include <array>

#include "extra_camp.h"

namespace {

constexpr std::array<Camp, ShippedCampCount + 1> WithExtraCamp() {
  std::array<Camp, ShippedCampCount + 1> rows{};
  for (std::size_t i = 0; i < ShippedCampCount; ++i) rows[i] = ShippedCamps[i];
  rows[ShippedCampCount] = ExtraBuyCamp;
  return rows;
}
constexpr std::array<Camp, ShippedCampCount + 1> Rows = WithExtraCamp();

}  // namespace

const CampList Camps = {Rows.data(), Rows.size()};
