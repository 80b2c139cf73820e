#pragma once
// The records of the element file Planet.dat: eight lines (Mercury to Pluto) of a name and 23
// decimal numbers, separated by commas, and their parser.
#include <array>
#include <string_view>

namespace nuvari {

// Planet numbers: 1 Mercury, 2 Venus, 3 Mars, 4 Jupiter, 5 Saturn, 6 Uranus, 7 Neptune,
// 8 Pluto, in the order of the file's records.
inline constexpr int kPlanetCount = 8;

// The fix that every failure of the element file names.
inline constexpr char kElementFileFix[] = "restore Planet.dat from the library's installation";

// English name of a planet number, "planet" outside 1..8 (for error descriptions).
const char* PlanetName(int planet) noexcept;

// An element as a cubic in T, Julian centuries from 1900 January 0.5: t0 + t1 T + t2 T^2 + t3 T^3.
struct ElementSeries {
  double t0 = 0.0;
  double t1 = 0.0;
  double t2 = 0.0;
  double t3 = 0.0;
};

// One record's 23 numbers, under the names of the file's fields.
struct ElementRecord {
  ElementSeries mean_longitude;  // L0..L3: degrees, L1 in revolutions per century
  ElementSeries perihelion;      // P0..P3: longitude of perihelion, degrees
  ElementSeries eccentricity;    // E0..E3
  ElementSeries inclination;     // I0..I3: degrees
  ElementSeries node;            // N0..N3: longitude of the ascending node, degrees
  double semi_major_axis = 0.0;  // a: astronomical units
  double theta0 = 0.0;           // angular diameter at 1 astronomical unit, seconds of arc
  double v0 = 0.0;               // V0: magnitude at 1 astronomical unit from Sun and Earth
};

// The eight records in file order: entry k - 1 is planet k.
using ElementRecords = std::array<ElementRecord, kPlanetCount>;

// Parses the element file's text.
//   Given:     text  the whole file; file_name  for the error descriptions
//   Returned:  records  the numbers of the eight records
//   Fails:     input past end when the text ends before the eighth record is complete;
//              type mismatch for a field that is not a number (overflow for one beyond the
//              range of a double). Anything after the eighth record is not read.
void ParseRecords(std::string_view text, std::string_view file_name, ElementRecords& records);

}  // namespace nuvari
