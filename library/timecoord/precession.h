#pragma once
// Precession of a star's right ascension and declination from an epoch year to a date.
#include <cstdint>

namespace nuvari {

// Carries a position from the equinox of January 1.0 of EPOCH to a target date, with the annual
// rates of general precession averaged over the two dates and applied linearly.
//   Given:     y, m, d  the target date (a fraction allowed in the day); EPOCH  year of the
//              starting equinox
//   Given and returned:  RAhours, RAminutes, RAseconds  right ascension (seconds to tenths out),
//                        then DECdegrees, DECminutes, DECseconds  declination (sign on the
//                        degrees only), in that order
//   Fails:     overflow when the epoch does not fit an int16, before anything is written.
void Precession(std::int16_t y, std::int16_t m, double d, double& RAhours, double& RAminutes,
                double& RAseconds, double& DECdegrees, double& DECminutes, double& DECseconds,
                double EPOCH);

}  // namespace nuvari
