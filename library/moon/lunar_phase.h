#pragma once
// The illuminated fraction of the Moon's disc.

namespace nuvari {

// Phase of the Moon as a percentage of the disc that is lit.
//   Given:     pie  the object's Pie; d  day number of the instant
//              lambda, beta  the Moon's true ecliptic longitude and latitude, radians
//              lambda_sun  the Sun's true longitude, radians; m_sun  its mean anomaly, radians
//   Returned:  100 k rounded to three decimals (halves away from zero), 0 to 100; a value
//              that rounds to zero is 0.
double LunarPhase(double pie, double d, double lambda, double beta, double lambda_sun,
                  double m_sun);

}  // namespace nuvari
