#pragma once
// The three periodic series of the lunar theory: longitude and latitude (sine terms) and
// horizontal parallax (cosine terms). Each row holds the integer multipliers of the mean
// elongation D, the Sun's mean anomaly M, the Moon's mean anomaly M' and the argument of
// latitude F, the coefficient in degrees and the eccentricity factor of the solar terms.
// The rows are summed in the order listed; that order sets the last bits of the result.
#include <cstdint>
#include <iterator>

namespace nuvari::lunar {

// Which power of the eccentricity factor E multiplies a term.
enum class Factor : std::uint8_t { One, E, E2 };

struct SeriesTerm {
  std::int8_t d, m, mp, f;  // multipliers of D, M, M', F
  double coefficient;       // degrees
  Factor factor;
};

// Longitude: the sum of coefficient * factor * sin(argument), degrees.
// clang-format off
inline constexpr SeriesTerm kLongitudeTerms[] = {
  //  D   M   M'  F   coefficient  factor
  {  0,  0,  1,  0,  +6.28875,    Factor::One },
  {  2,  0, -1,  0,  +1.274018,   Factor::One },
  {  2,  0,  0,  0,  +0.658309,   Factor::One },
  {  0,  0,  2,  0,  +0.213616,   Factor::One },
  {  0,  1,  0,  0,  -0.185596,   Factor::E },
  {  0,  0,  0,  2,  -0.114336,   Factor::One },
  {  2,  0, -2,  0,  +0.058793,   Factor::One },
  {  2, -1, -1,  0,  +0.057212,   Factor::E },
  {  2,  0,  1,  0,  +0.05332,    Factor::One },
  {  2, -1,  0,  0,  +0.045874,   Factor::E },
  {  0, -1,  1,  0,  +0.041024,   Factor::E },
  {  1,  0,  0,  0,  -0.034718,   Factor::One },
  {  0,  1,  1,  0,  -0.030465,   Factor::E },
  {  2,  0,  0, -2,  +0.015326,   Factor::One },
  {  0,  0,  1,  2,  -0.012528,   Factor::One },
  {  0,  0, -1,  2,  -0.01098,    Factor::One },
  {  4,  0, -1,  0,  +0.010674,   Factor::One },
  {  0,  0,  3,  0,  +0.010034,   Factor::One },
  {  4,  0, -2,  0,  +0.008548,   Factor::One },
  {  2,  1, -1,  0,  -0.00791,    Factor::E },
  {  2,  1,  0,  0,  -0.006783,   Factor::E },
  { -1,  0,  1,  0,  +0.005162,   Factor::One },
  {  1,  1,  0,  0,  +0.005,      Factor::E },
  {  4,  0,  0,  0,  +0.003862,   Factor::One },
  {  2, -1,  1,  0,  +0.004049,   Factor::E },
  {  2,  0,  2,  0,  +0.003996,   Factor::One },
  {  2,  0, -3,  0,  +0.003665,   Factor::One },
  {  0, -1,  2,  0,  +0.002695,   Factor::E },
  { -2,  0,  1, -2,  +0.002602,   Factor::One },
  {  2, -1, -2,  0,  +0.002396,   Factor::E },
  {  1,  0,  1,  0,  -0.002349,   Factor::One },
  {  2, -2,  0,  0,  +0.002249,   Factor::E2 },
  {  0,  1,  2,  0,  -0.002125,   Factor::E },
  {  0,  2,  0,  0,  -0.002079,   Factor::E2 },
  {  2, -2, -1,  0,  +0.002059,   Factor::E2 },
  {  2,  0,  1, -2,  -0.001773,   Factor::One },
  {  2,  0,  0,  2,  -0.001595,   Factor::One },
  {  4, -1, -1,  0,  +0.00122,    Factor::E },
  {  0,  0,  2,  2,  -0.00111,    Factor::One },
  { -3,  0,  1,  0,  +0.000892,   Factor::One },
  {  2,  1,  1,  0,  -0.000811,   Factor::E },
  {  4, -1, -2,  0,  +0.000761,   Factor::E },
  { -2, -2,  1,  0,  +0.000704,   Factor::E2 },
  {  2,  1, -2,  0,  +0.000693,   Factor::E },
  {  2, -1,  0, -2,  +0.000598,   Factor::E },
  {  4,  0,  1,  0,  +0.00055,    Factor::One },
  {  0,  0,  4,  0,  +0.000538,   Factor::One },
  {  4, -1,  0,  0,  +0.000521,   Factor::E },
  { -1,  0,  2,  0,  +0.000486,   Factor::One },
  {  0, -2,  1,  0,  +0.000717,   Factor::E2 },
};
// clang-format on
static_assert(std::size(kLongitudeTerms) == 50);

// Latitude: the sum of coefficient * factor * sin(argument), degrees.
// clang-format off
inline constexpr SeriesTerm kLatitudeTerms[] = {
  //  D   M   M'  F   coefficient  factor
  {  0,  0,  0,  1,  +5.128189,   Factor::One },
  {  0,  0,  1,  1,  +0.280606,   Factor::One },
  {  0,  0,  1, -1,  +0.277693,   Factor::One },
  {  2,  0,  0, -1,  +0.173238,   Factor::One },
  {  2,  0, -1,  1,  +0.055413,   Factor::One },
  {  2,  0, -1, -1,  +0.046272,   Factor::One },
  {  2,  0,  0,  1,  +0.032573,   Factor::One },
  {  0,  0,  2,  1,  +0.017198,   Factor::One },
  {  2,  0,  1, -1,  +0.009267,   Factor::One },
  {  0,  0,  2, -1,  +0.008823,   Factor::One },
  {  2, -1,  0, -1,  +0.008247,   Factor::E },
  {  2,  0, -2, -1,  +0.004323,   Factor::One },
  {  2,  0,  1,  1,  +0.0042,     Factor::One },
  { -2, -1,  0,  1,  +0.003372,   Factor::E },
  {  2, -1, -1,  1,  +0.002472,   Factor::E },
  {  2, -1,  0,  1,  +0.002222,   Factor::E },
  {  2, -1, -1, -1,  +0.002072,   Factor::E },
  {  0, -1,  1,  1,  +0.001877,   Factor::E },
  {  4,  0, -1, -1,  +0.001828,   Factor::One },
  {  0,  1,  0,  1,  -0.001803,   Factor::E },
  {  0,  0,  0,  3,  -0.00175,    Factor::One },
  {  0, -1,  1, -1,  +0.00157,    Factor::E },
  {  1,  0,  0,  1,  -0.001487,   Factor::One },
  {  0,  1,  1,  1,  -0.001481,   Factor::E },
  {  0, -1, -1,  1,  +0.001417,   Factor::E },
  {  0, -1,  0,  1,  +0.00135,    Factor::E },
  { -1,  0,  0,  1,  +0.00133,    Factor::One },
  {  0,  0,  3,  1,  +0.001106,   Factor::One },
  {  4,  0,  0, -1,  +0.00102,    Factor::One },
  {  4,  0, -1,  1,  +0.000833,   Factor::One },
  {  0,  0,  1, -3,  +0.000781,   Factor::One },
  {  4,  0, -2,  1,  +0.00067,    Factor::One },
  {  2,  0, -3, -1,  +0.000422,   Factor::One },
  {  2,  1, -1,  1,  -0.000367,   Factor::E },
  {  2,  1,  0,  1,  -0.000353,   Factor::E },
  {  4,  0,  0,  1,  +0.000331,   Factor::One },
  {  2, -1,  1,  1,  +0.000317,   Factor::E },
  {  2, -2,  0, -1,  +0.000306,   Factor::E2 },
  {  0,  0,  1,  3,  -0.000283,   Factor::One },
};
// clang-format on
static_assert(std::size(kLatitudeTerms) == 39);

// Parallax: the sum of coefficient * factor * cos(argument), degrees, added to 0.950724.
// clang-format off
inline constexpr SeriesTerm kParallaxTerms[] = {
  //  D   M   M'  F   coefficient  factor
  {  0,  0,  1,  0,  +0.051818,   Factor::One },
  {  2,  0, -1,  0,  +0.009531,   Factor::One },
  {  2,  0,  0,  0,  +0.007843,   Factor::One },
  {  0,  0,  2,  0,  +0.002824,   Factor::One },
  {  2,  0,  1,  0,  +0.000857,   Factor::One },
  {  2, -1,  0,  0,  +0.000533,   Factor::E },
  {  2, -1, -1,  0,  +0.000401,   Factor::E },
  {  0, -1,  1,  0,  +0.00032,    Factor::E },
  {  1,  0,  0,  0,  -0.000271,   Factor::One },
  {  0,  1,  1,  0,  -0.000264,   Factor::E },
  {  0,  0, -1,  2,  -0.000198,   Factor::One },
  {  0,  0,  3,  0,  +0.000173,   Factor::One },
  {  4,  0, -1,  0,  +0.000167,   Factor::One },
  {  0,  1,  0,  0,  -0.000111,   Factor::E },
  {  4,  0, -2,  0,  +0.000103,   Factor::One },
  { -2,  0,  2,  0,  -0.000084,   Factor::One },
  {  2,  1,  0,  0,  -0.000083,   Factor::E },
  {  2,  0,  2,  0,  +0.000079,   Factor::One },
  {  4,  0,  0,  0,  +0.000072,   Factor::One },
  {  2, -1,  1,  0,  +0.000064,   Factor::E },
  {  2,  1, -1,  0,  -0.000063,   Factor::E },
  {  1,  1,  0,  0,  +0.000041,   Factor::E },
  {  0, -1,  2,  0,  +0.000035,   Factor::E },
  { -2,  0,  3,  0,  -0.000033,   Factor::One },
  {  1,  0,  1,  0,  -0.00003,    Factor::One },
  { -2,  0,  0,  2,  -0.000029,   Factor::One },
  {  0,  1,  2,  0,  -0.000029,   Factor::E },
  {  2, -2,  0,  0,  +0.000026,   Factor::E2 },
  { -2,  0,  1,  2,  -0.000023,   Factor::One },
  {  4, -1, -1,  0,  +0.000019,   Factor::E },
};
// clang-format on
static_assert(std::size(kParallaxTerms) == 30);

}  // namespace nuvari::lunar
