#pragma once
// The lunar theory: the Moon's geocentric ecliptic position and horizontal parallax for a day
// number, from mean elements that are polynomials in time and three periodic series, and the
// distance and apparent diameter that follow from the parallax.

namespace nuvari {

struct MoonPositionResult {
  double lambda;    // ecliptic longitude, radians, 0..6.283185308 (one full turn stays unreduced)
  double beta;      // ecliptic latitude, radians
  double parallax;  // equatorial horizontal parallax, radians
};

// Position of the Moon.
//   Given:     d  day number, days from 1900 January 0.5 with the time of day as a fraction
//   Returned:  longitude, latitude and parallax, radians (true, without nutation)
//   Fails:     never; not-a-number and infinities flow through and the reduction still ends.
MoonPositionResult MoonPosition(double d);

// Distance between the centres of the Earth and the Moon, kilometres, from the parallax in
// radians: 6378.14 / sin parallax.
double MoonDistance(double parallax);

// Apparent diameter of the Moon, degrees, from its distance in kilometres: 0.5181 degrees at
// the mean distance of 384401 km.
double MoonApparentDiameter(double distance);

}  // namespace nuvari
