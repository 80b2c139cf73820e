#pragma once
// The planets' mean elements: the element file Planet.dat beside the library, its reader, the
// table of elements evaluated for one instant and the planets' mean anomalies.
#include <array>
#include <cstddef>
#include <string_view>

namespace nuvari {

// Planet numbers: 1 Mercury, 2 Venus, 3 Mars, 4 Jupiter, 5 Saturn, 6 Uranus, 7 Neptune,
// 8 Pluto, in the order of the file's records.
inline constexpr int kPlanetCount = 8;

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

// English name of a planet number, "planet" outside 1..8 (for error descriptions).
const char* PlanetName(int planet) noexcept;

// Mean longitude reduced into 0..360 degrees as repeated steps would do it: above 360 subtract
// 360 while it stays above (so exactly 360 stays), then below 0 add 360. Not-a-number and
// infinities come back unchanged.
double ReduceMeanLongitude(double L) noexcept;

// Parses the element file's text (already in memory) and evaluates every planet's elements for
// T, Julian centuries from 1900 January 0.5.
//   Given:     text  the whole file; T  centuries; file_name  for the error descriptions
//   Returned:  the table for planets 1..8
//   Fails:     input past end when the text ends before the eighth record is complete;
//              type mismatch for a field that is not a number (overflow for one beyond the
//              range of a double). Anything after the eighth record is not read.
ElementTable ParseElements(std::string_view text, double T, std::string_view file_name);

// Reads Planet.dat beside the library file (the loaded module's own folder) in one go, closes
// it, then parses it as ParseElements does. From the first call on, a handle of that folder is
// held (closed on exec, and at unloading while it still is the library's) to open the file by
// name there.
//   Fails:     file not found when the file is missing, cannot be opened or read, or is not a
//              regular file; the failures of ParseElements.
ElementTable ReadElementTable(double T);

// Path of the element file: the folder of the module that holds this code, "/" and
// "Planet.dat". Writes into `buffer` and returns the length, 0 when the path does not fit.
std::size_t ElementFilePath(char* buffer, std::size_t capacity) noexcept;

// Test seam: makes ReadElementTable read `path` instead (nullptr restores the file beside the
// library). The caller keeps the text alive while it is set. Not exported from the library.
void SetElementFileForTesting(const char* path) noexcept;

// Mean anomalies of planets 1..8 for a light-time of `tau` days:
// Mk = CalcRadians((Lk - perihelion_k) - tau * n_k).
void ComputeMeanAnomalies(const ElementTable& table, double tau, MeanAnomalies& m) noexcept;

}  // namespace nuvari
