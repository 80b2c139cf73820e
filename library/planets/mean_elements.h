#pragma once
// The planets' mean elements at one instant, evaluated from the element file's records, and the
// planets' mean anomalies.
#include <array>
#include <cstddef>

#include "library/planets/element_records.h"

namespace nuvari {

// One planet's elements evaluated for one instant.
struct PlanetElements {
  double L = 0.0;            // mean longitude, degrees, 0..360
  double n = 0.0;            // mean daily motion, degrees per day
  double perihelion = 0.0;   // longitude of perihelion, degrees
  double e = 0.0;            // eccentricity
  double inclination = 0.0;  // degrees
  double node = 0.0;         // longitude of the ascending node, degrees
  double a = 0.0;            // semi-major axis, astronomical units
  double theta0 = 0.0;       // angular diameter at 1 astronomical unit, seconds of arc
  double v0 = 0.0;           // magnitude at 1 astronomical unit from Sun and Earth
};

// Elements of planets 1..8 at one instant; entry 0 stays zero.
struct ElementTable {
  std::array<PlanetElements, kPlanetCount + 1> planet{};
};

// Mean anomalies M1..M8 in radians, not reduced; entry 0 stays zero.
using MeanAnomalies = std::array<double, kPlanetCount + 1>;

// Mean longitude reduced into 0..360 degrees as repeated steps would do it: above 360 subtract
// 360 while it stays above (so exactly 360 stays), then below 0 add 360. Not-a-number and
// infinities come back unchanged.
double ReduceMeanLongitude(double L) noexcept;

// A set of planets by number: bit k holds planet k (1..8).
struct PlanetSet {
  unsigned bits;
};
inline constexpr PlanetSet kEveryPlanet{0x1FEu};
constexpr PlanetSet OnlyPlanet(std::size_t k) noexcept { return PlanetSet{1u << k}; }
constexpr bool HasPlanet(PlanetSet planets, std::size_t k) noexcept {
  return (planets.bits & OnlyPlanet(k).bits) != 0;
}

// The elements of the planets in `planets` for T, Julian centuries from 1900 January 0.5; the
// others stay zero.
ElementTable EvaluateElements(const ElementRecords& records, double T,
                              PlanetSet planets = kEveryPlanet) noexcept;

// Mean anomalies of the planets in `planets` for a light-time of `tau` days (the others zero):
// Mk = CalcRadians((Lk - perihelion_k) - tau * n_k).
void ComputeMeanAnomalies(const ElementTable& table, double tau, MeanAnomalies& m,
                          PlanetSet planets = kEveryPlanet) noexcept;

}  // namespace nuvari
