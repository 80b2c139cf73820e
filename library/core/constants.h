#pragma once
// The numeric constants the theories share, each written once with the digits the theories
// have always used: ten-digit values rather than ones derived from pi, because the results must
// stay identical to the last bit.

namespace nuvari {

inline constexpr double kFullTurn = 6.283185308;            // 2 pi to ten digits, radians
inline constexpr double kHoursPerRadian = 3.819718634;      // 12 / pi to ten digits
inline constexpr double kRadiansPerDegree = 0.01745329252;  // pi / 180 to ten digits
inline constexpr double kDegreesPerRadian = 57.29577951;    // 180 / pi to ten digits
inline constexpr double kDaysPerCentury = 36525;            // the Julian century
inline constexpr double kAberration = 0.00569;              // the annual aberration, degrees

}  // namespace nuvari
