#pragma once
// Precession of a star's right ascension and declination from an epoch year to a date.
#include <string_view>

namespace nuvari {

void Precession(std::u16string_view Pyear, std::u16string_view Pmonth, std::u16string_view Pday,
                double& RAhours, double& RAminutes, double& RAseconds, double& DECdegrees,
                double& DECminutes, double& DECseconds, double EPOCH);

}  // namespace nuvari
