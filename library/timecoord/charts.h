#pragma once
// Chart numbers of a position in the 26-chart and the 473-chart star atlases.
#include <cstdint>

namespace nuvari {

void Chart(double& h, double MR, double& d, double MD, std::int16_t& s, std::int16_t& U);

}  // namespace nuvari
