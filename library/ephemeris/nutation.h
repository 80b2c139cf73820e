#pragma once
// Nutation in longitude and in obliquity, shared by the three ephemerides.

namespace nuvari {

struct NutationAngles {
  double dpsi;  // nutation in longitude, degrees
  double deps;  // nutation in obliquity, degrees
};

// D day number.
NutationAngles Nutation(double D);

// Nutation(D).dpsi alone, the same value without the series in obliquity.
double NutationInLongitude(double D);

}  // namespace nuvari
