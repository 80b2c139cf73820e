#pragma once
// A body's place in a place's sky: hour angle, altitude and azimuth on a spherical Earth, the
// Moon's parallax in altitude, and the standard refraction.
#include <cmath>
#include <numbers>

#include "nuvari/almanac.h"

namespace nuvari::almanac::detail {

inline constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// An observer's latitude and longitude, radians, with the latitude's sine and cosine.
struct Site {
  explicit Site(const Place& place) noexcept
      : phi(place.latitude_deg * kRadiansPerDegree),
        east_longitude(place.east_longitude_deg * kRadiansPerDegree),
        sin_phi(std::sin(phi)),
        cos_phi(std::cos(phi)) {}
  double phi, east_longitude, sin_phi, cos_phi;
};

// An angle brought into -pi..pi.
inline double SignedAngle(double radians) noexcept {
  return std::remainder(radians, 2 * std::numbers::pi);
}

// Altitude and azimuth (from the north through the east), radians, of hour angle H and
// declination delta. At a pole the azimuth is counted from the meridian of the longitude.
struct AltAz {
  double altitude, azimuth;
};
AltAz HorizontalOfHourAngle(const Site& site, double H, double delta) noexcept;

// The altitude seen from the Earth's surface of a body at geocentric altitude h whose
// horizontal parallax is `parallax` (the Earth taken as a sphere): tan h' = (sin h - sin p) /
// cos h.
inline double TopocentricAltitude(double h, double parallax) noexcept {
  if (parallax == 0) return h;
  return std::atan2(std::sin(h) - std::sin(parallax), std::cos(h));
}

// The standard refraction (1010 hPa, 10 degrees C) that lifts a body of geometric altitude h,
// degrees, after Saemundsson's formula (Sky and Telescope 72, 1986, p. 70; J. Meeus,
// Astronomical Algorithms, 2nd ed., eq. 16.4); none below -1 degree, where it no longer holds.
double RefractionDegrees(double h) noexcept;

}  // namespace nuvari::almanac::detail
