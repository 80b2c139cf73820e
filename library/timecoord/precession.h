#pragma once
// Precession of a star's right ascension and declination from an epoch year to a date.
#include <string_view>

namespace nuvari {

// Carries a position from the equinox of January 1.0 of EPOCH to a target date, with the annual
// rates of general precession averaged over the two dates and applied linearly.
//   Given:     Pyear, Pmonth, Pday  the target date, read leniently (year and month rounded to
//              int16, a fraction allowed in the day); EPOCH  year of the starting equinox
//   Given and returned:  RAhours, RAminutes, RAseconds  right ascension (seconds to tenths out),
//                        then DECdegrees, DECminutes, DECseconds  declination (sign on the
//                        degrees only), in that order
//   Fails:     overflow when the year, month or epoch does not fit an int16, before anything is
//              written.
void Precession(std::u16string_view Pyear, std::u16string_view Pmonth, std::u16string_view Pday,
                double& RAhours, double& RAminutes, double& RAseconds, double& DECdegrees,
                double& DECminutes, double& DECseconds, double EPOCH);

}  // namespace nuvari
