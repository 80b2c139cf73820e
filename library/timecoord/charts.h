#pragma once
// Chart numbers of a position in the 26-chart and the 473-chart star atlases.
#include <cstdint>

namespace nuvari {

// Chart numbers of a position.
//   Given and returned:  h  right ascension, whole hours in, h + MR / 60 out;
//                        d  declination, whole degrees in, d + MD / 60 out (both written first)
//   Given:     MR  minutes of right ascension; MD  minutes of declination, with their own sign
//   Returned:  s  chart of the 26-chart atlas (1..26); U  chart of the 473-chart atlas (1..473)
//   Fails:     overflow when a chart number does not fit an int16 (absurd right ascensions,
//              not-a-number); h and d are already updated then.
void Chart(double& h, double MR, double& d, double MD, std::int16_t& s, std::int16_t& U);

}  // namespace nuvari
