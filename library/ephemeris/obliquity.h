#pragma once
// The mean obliquity of the ecliptic.

namespace nuvari {

// Mean obliquity of the ecliptic at day number D, degrees.
double MeanObliquity(double D);

}  // namespace nuvari
