#pragma once
// Inputs that change from call to call, shared by the benchmarks and the counting program: a
// year of dates, the hours of a day, longitudes and latitudes across the mid-latitudes.
#include <array>
#include <cstddef>
#include <string>

namespace bench {

inline constexpr std::size_t kDays = 366;
inline constexpr std::size_t kHours = 24;

// "MM/DD/YYYY" for each day from 1997 December 1 (the demonstration's ephemeris year).
const std::array<std::u16string, kDays>& Dates();
// "HH:30" for each hour of the day.
const std::array<std::u16string, kHours>& Times();

// Call k's observer: longitude west and latitude north, in degrees.
inline double Longitude(std::size_t k) { return 70.0 + static_cast<double>(k % 37) * 0.7; }
inline double Latitude(std::size_t k) { return 30.0 + static_cast<double>(k % 29) * 0.6; }
// Call k's planet, 1..8.
inline short Planet(std::size_t k) { return static_cast<short>(1 + k % 8); }

}  // namespace bench
