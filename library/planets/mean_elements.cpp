#include "library/planets/mean_elements.h"

#include <cstddef>

#include "library/core/constants.h"
#include "library/core/numeric.h"

namespace nuvari {
namespace {

// L1, the mean longitude's rate, is given in whole turns per Julian century; 360 degrees over the
// century's 36525 days make a turn per century 0.0098562628... degrees per day, which the mean
// daily motion takes rounded to nine decimals.
constexpr double kDegreesPerDayPerTurnPerCentury = 0.009856263;

// t0 + t1 T + t2 T^2 + t3 T^3 in Horner's order, starting from the cubic term.
double Cubic(const ElementSeries& c, double T) noexcept {
  return ((c.t3 * T + c.t2) * T + c.t1) * T + c.t0;
}

// The mean longitude: the whole revolutions of L1 T drop out; the fraction left (0..1, also
// before 1900) places the planet on its orbit.
double MeanLongitude(const ElementSeries& L, double T) noexcept {
  const double revolutions = L.t1 * T;
  const double fraction = FractionOfTurns(revolutions);
  return ReduceMeanLongitude((L.t0 + 360 * fraction) + ((L.t3 * T + L.t2) * T) * T);
}

// Degrees per day: the rate of the turns, and the quadratic and cubic terms' share.
double MeanDailyMotion(const ElementSeries& L) noexcept {
  return L.t1 * kDegreesPerDayPerTurnPerCentury + (L.t2 + L.t3) / kDaysPerCentury;
}

PlanetElements EvaluateRecord(const ElementRecord& record, double T) noexcept {
  PlanetElements p;
  p.L = MeanLongitude(record.mean_longitude, T);
  p.n = MeanDailyMotion(record.mean_longitude);
  p.perihelion = Cubic(record.perihelion, T);
  p.e = Cubic(record.eccentricity, T);
  p.inclination = Cubic(record.inclination, T);
  p.node = Cubic(record.node, T);
  p.a = record.semi_major_axis;
  p.theta0 = record.theta0;
  p.v0 = record.v0;
  return p;
}

}  // namespace

double ReduceMeanLongitude(double L) noexcept { return ReduceIntoTurnLoweringFirst(L, 360); }

ElementTable EvaluateElements(const ElementRecords& records, double T, PlanetSet planets) noexcept {
  ElementTable table;
  for (std::size_t k = 1; k <= kPlanetCount; ++k) {
    if (HasPlanet(planets, k)) table.planet[k] = EvaluateRecord(records[k - 1], T);
  }
  return table;
}

void ComputeMeanAnomalies(const ElementTable& table, double tau, MeanAnomalies& m,
                          PlanetSet planets) noexcept {
  m.fill(0.0);
  for (std::size_t k = 1; k <= kPlanetCount; ++k) {
    if (!HasPlanet(planets, k)) continue;
    const PlanetElements& p = table.planet[k];
    m[k] = CalcRadians((p.L - p.perihelion) - tau * p.n);
  }
}

}  // namespace nuvari
