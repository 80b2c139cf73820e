#pragma once
// The Sun's geometric position, which the solar ephemeris, the planets (the Earth's place) and
// the Moon (its phase) all need.

namespace nuvari {

struct SolarPositionResult {
  double lambda;  // true geometric ecliptic longitude, radians, 0..6.283185308
  double R;       // radius vector, astronomical units
  double E;       // eccentric anomaly, radians
  double e;       // eccentricity
  double L;       // mean longitude, degrees
  double M;       // mean anomaly, degrees
};
// D day number. The longitude is reduced a turn at a time (ReduceIntoTurnRaisingFirst).
SolarPositionResult SolarPosition(double D);

}  // namespace nuvari
