/*
 * Turns an hour angle and declination into altitude and azimuth in radians, and gives the
 * refraction for an altitude in degrees.
 */
#include "almanac/src/sky.h"

#include <cmath>

namespace nuvari::almanac::detail {

AltAz HorizontalOfHourAngle(const Site& site, double H, double delta) noexcept {
  const double sin_delta = std::sin(delta);
  const double cos_delta = std::cos(delta);
  const double cos_H = std::cos(H);
  double sin_h = site.sin_phi * sin_delta + site.cos_phi * cos_delta * cos_H;
  // Rounding can carry the sine a hair past 1 near the zenith, where asin would give NaN.
  if (sin_h > 1) sin_h = 1;
  if (sin_h < -1) sin_h = -1;
  double azimuth = std::atan2(-cos_delta * std::sin(H),
                              sin_delta * site.cos_phi - cos_delta * site.sin_phi * cos_H);
  if (azimuth < 0) azimuth = azimuth + 2 * std::numbers::pi;
  return {std::asin(sin_h), azimuth};
}

double RefractionDegrees(double h) noexcept {
  // Put as a negation so that a NaN altitude also gives 0.
  if (!(h >= -1)) return 0;
  const double arc_minutes = 1.02 / std::tan((h + 10.3 / (h + 5.11)) * kRadiansPerDegree);
  return arc_minutes > 0 ? arc_minutes / 60 : 0;
}

}  // namespace nuvari::almanac::detail
