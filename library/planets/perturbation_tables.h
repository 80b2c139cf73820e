/*
 * Constant coefficient tables for the corrections that the planets' mutual pull adds to their mean
 * elements and places, with the small types that give a row its meaning. Mercury, Venus and Mars
 * use CosineTerm rows, which name two bodies and combine their mean anomalies into one cosine.
 * Jupiter and Saturn use SeriesTerm rows, Uranus and Neptune WaveTerm rows, some gathered into
 * WaveGroup brackets; these name sines and cosines by Trig, whose values must be worked out for
 * the planet before a table is summed. Units differ between tables and are not stored in them, so
 * the code that sums a table has to apply the right scale. Floating-point sums depend on the order
 * of their terms, so moving a row can change the last bits of a result.
 */
#pragma once
// The periodic terms of the planetary perturbations, one row per term in summing order.
#include <cstdint>
#include <iterator>
#include <span>

namespace nuvari::perturbation {

// Bodies whose mean anomalies form the arguments of the inner planets' cosine series: the planets
// by their numbers (their records in the element file), and the Earth.
enum class Body : std::uint8_t {
  // Counting starts at 1 so that a value up to Pluto equals the planet's number and can index
  // MeanAnomalies directly, whose entry 0 is not a planet. The order must follow the records of
  // the element file.
  Mercury = 1,
  Venus,
  Mars,
  Jupiter,
  Saturn,
  Uranus,
  Neptune,
  Pluto,
  // Takes the value 9, one past the last entry of MeanAnomalies (0..8). The Earth has no record in
  // the element file, so its mean anomaly has to come from another source and needs a place of its
  // own beside the eight.
  Earth,
};

// coefficient * cos((ka * Ma + kb * Mb) + phase); coefficient in degrees (longitude) or
// astronomical units (radius vector), phase in radians.
struct CosineTerm {
  // The largest size the term can reach, as a cosine stays within -1..1. The first row of
  // Mercury's longitude is 0.00204 cos(5 M_Venus - 2 M_Mercury + 0.21328); with both anomalies at
  // 0 it gives 0.00204 * 0.97734, about 0.001994 degrees.
  double coefficient;
  // Whole multipliers, so a full turn added to either anomaly leaves the cosine as it was, apart
  // from rounding; the anomalies therefore need no reduction first. The rows hold 1..5 here and
  // -5..0 in kb, well within eight bits.
  std::int8_t ka;
  Body a;
  std::int8_t kb;
  Body b;
  // Added to the combined anomalies without conversion, as MeanAnomalies are in radians too. A
  // phase in degrees would compile and give a wrong term.
  double phase;
};

// clang-format off
inline constexpr CosineTerm kMercuryLongitude[] = {
  // coefficient  ka  a              kb  b               phase
  {  0.00204,      5, Body::Venus,   -2, Body::Mercury,  0.21328  },
  {  0.00103,      2, Body::Venus,   -1, Body::Mercury, -2.8046   },
  {  0.00091,      2, Body::Jupiter, -1, Body::Mercury, -0.64582  },
  {  0.00078,      5, Body::Venus,   -3, Body::Mercury,  0.17692  },
};
// Astronomical units, not degrees. An argument that also stands in the longitude table has a phase
// of its own here: 2 Jupiter - Mercury has -0.64582 there and 0.925251 here, about a quarter turn
// apart, so phases cannot be shared between the two tables.
inline constexpr CosineTerm kMercuryRadius[] = {
  {  0.000007525,  2, Body::Jupiter, -1, Body::Mercury,  0.925251 },
  {  0.000006802,  5, Body::Venus,   -3, Body::Mercury, -4.53642  },
  {  0.000005457,  2, Body::Venus,   -2, Body::Mercury, -1.24246  },
  {  0.000003569,  5, Body::Venus,   -1, Body::Mercury, -1.35699  },
};
// Phases are not held to -pi..pi: -3.6318 in the last row means the same angle as 2.6514. Bringing
// it into range would keep the value but could change the last bits of the cosine. The five
// coefficients add up to 0.00825, so the whole correction stays within that many degrees either
// way.
inline constexpr CosineTerm kVenusLongitude[] = {
  {  0.00313,      2, Body::Earth,   -2, Body::Venus,   -2.587    },
  {  0.00198,      3, Body::Earth,   -3, Body::Venus,    0.044768 },
  {  0.00136,      1, Body::Earth,   -1, Body::Venus,   -2.0788   },
  {  0.00096,      3, Body::Earth,   -2, Body::Venus,   -2.3721   },
  {  0.00082,      1, Body::Jupiter, -1, Body::Venus,   -3.6318   },
};
// As in the other cosine tables, the rows run from the largest coefficient to the smallest, here
// from 0.000022501 down to 0.000003074. The seven together cannot exceed 0.000063582 astronomical
// units.
inline constexpr CosineTerm kVenusRadius[] = {
  {  0.000022501,  2, Body::Earth,   -2, Body::Venus,   -1.01592  },
  {  0.000019045,  3, Body::Earth,   -3, Body::Venus,    1.61577  },
  {  0.000006887,  1, Body::Jupiter, -1, Body::Venus,   -2.06106  },
  {  0.000005172,  1, Body::Earth,   -1, Body::Venus,   -0.508065 },
  {  0.00000362,   5, Body::Earth,   -4, Body::Venus,   -1.81877  },
  {  0.000003283,  4, Body::Earth,   -4, Body::Venus,    1.10851  },
  {  0.000003074,  2, Body::Jupiter, -2, Body::Venus,   -0.962846 },
};
// The planet being corrected is not tied to one column: in 3 Mars - Venus it stands first,
// elsewhere second or not at all. The last row has kb = 0, so the Earth named there only fills the
// field; its anomaly, if finite, adds 0 and the term is 0.00104 cos(M_Jupiter + 0.30749).
inline constexpr CosineTerm kMarsLongitude[] = {
  {  0.00705,      1, Body::Jupiter, -1, Body::Mars,    -0.85448  },
  {  0.00607,      2, Body::Jupiter, -1, Body::Mars,    -3.2873   },
  {  0.00445,      2, Body::Jupiter, -2, Body::Mars,    -3.3492   },
  {  0.00388,      1, Body::Earth,   -2, Body::Mars,     0.35771  },
  {  0.00238,      1, Body::Earth,   -1, Body::Mars,     0.61256  },
  {  0.00204,      2, Body::Earth,   -3, Body::Mars,     2.7688   },
  {  0.00177,      3, Body::Mars,    -1, Body::Venus,   -1.0053   },
  {  0.00136,      2, Body::Earth,   -4, Body::Mars,     2.6894   },
  {  0.00104,      1, Body::Jupiter,  0, Body::Earth,    0.30749  },
};
// Thirteen rows that together reach at most 0.000222361 astronomical units. The multipliers go up
// to 3 Earth - 5 Mars, so an error in an anomaly is enlarged as much as five times in the argument
// of that row.
inline constexpr CosineTerm kMarsRadius[] = {
  {  0.000053227,  1, Body::Jupiter, -1, Body::Mars,     0.717864 },
  {  0.000050989,  2, Body::Jupiter, -2, Body::Mars,    -1.77997  },
  {  0.000038278,  2, Body::Jupiter, -1, Body::Mars,    -1.71617  },
  {  0.000015996,  1, Body::Earth,   -1, Body::Mars,    -0.969618 },
  {  0.000014764,  2, Body::Earth,   -3, Body::Mars,     1.19768  },
  {  0.000008966,  1, Body::Jupiter, -2, Body::Mars,     0.761225 },
  {  0.000007914,  3, Body::Jupiter, -2, Body::Mars,    -2.43887  },
  {  0.000007004,  2, Body::Jupiter, -3, Body::Mars,    -1.79573  },
  {  0.00000662,   1, Body::Earth,   -2, Body::Mars,     1.97575  },
  {  0.00000493,   3, Body::Jupiter, -3, Body::Mars,    -1.33069  },
  {  0.000004693,  3, Body::Earth,   -5, Body::Mars,     3.32665  },
  {  0.000004571,  2, Body::Earth,   -4, Body::Mars,     4.27086  },
  {  0.000004409,  3, Body::Jupiter, -1, Body::Mars,    -2.02158  },
};
// clang-format on
static_assert(std::size(kMercuryLongitude) == 4);
// The arrays take their length from their rows, so these checks stop the build when a row is lost
// or entered twice. They count rows only: a mistyped number passes, and a row with its last value
// left out would still compile with that field set to zero.
static_assert(std::size(kMercuryRadius) == 4);
static_assert(std::size(kVenusLongitude) == 5);
static_assert(std::size(kVenusRadius) == 7);
static_assert(std::size(kMarsLongitude) == 9);
static_assert(std::size(kMarsRadius) == 13);

// The sines and cosines that the outer planets' series multiply, each computed once per call from
// the planet's angles. Jupiter and Saturn take Q, V, W, zeta = Q - P and chi = S - Q; Uranus and
// Neptune take H = 2 G - S, W, S, G and their own zeta, eta and theta (Uranus S - P, S - Q,
// G - S; Neptune G - P, G - Q, G - S). "2Q" is the sine or cosine of 2 Q. One is 1; None marks a
// factor left out of a WaveTerm or WaveGroup.
enum class Trig : std::uint8_t {
  // The value 0, so a Trig field left out of a row's braces becomes None, meaning no factor, and
  // not some sine or cosine. Keep it first.
  None,
  // Lets a SeriesTerm with a single factor use the same product as one with two: a * 1 is exactly
  // a, so nothing is lost to rounding. The SeriesTerm tables write One where a second factor is
  // absent, while the WaveTerm tables write None and skip the multiplication.
  One,
  SinQ,
  CosQ,
  Sin2Q,
  Cos2Q,
  Sin3Q,
  Cos3Q,
  Sin4Q,
  Cos4Q,
  SinV,
  CosV,
  Sin2V,
  Cos2V,
  SinW,
  // The zeta, eta and theta names are shared, but their angles depend on the planet: zeta is Q - P
  // for Jupiter and Saturn, S - P for Uranus and G - P for Neptune. Values prepared for Uranus
  // must not be used with Neptune's tables, although the names match.
  SinZeta,
  CosZeta,
  Sin2Zeta,
  Cos2Zeta,
  Sin3Zeta,
  Cos3Zeta,
  Sin4Zeta,
  Cos4Zeta,
  Sin5Zeta,
  Cos5Zeta,
  // The multiples of chi occur in Saturn's tables alone; Jupiter's rows never name them, so a pass
  // over Jupiter's tables does not need them.
  Sin2Chi,
  Cos2Chi,
  Sin3Chi,
  Cos3Chi,
  // H = 2 G - S is the slow angle of Uranus and Neptune. With G at 100 degrees and S at 150, H is
  // 50 degrees and Sin2H is the sine of 100 degrees.
  SinH,
  CosH,
  Sin2H,
  Cos2H,
  SinEta,
  CosEta,
  Sin4Eta,
  SinTheta,
  CosTheta,
  Sin2Theta,
  Cos2Theta,
  Sin3Theta,
  Cos3Theta,
  Cos4Theta,
  // The plain S values serve Uranus's tables and the G values below serve Neptune's.
  SinS,
  CosS,
  Sin2S,
  Cos2S,
  SinG,
  CosG,
  // The sine of the summed angle, not a sum or product of SinS and SinEta. With Uranus's eta = S -
  // Q the angle is 2 S - Q; in the same way 2 S + eta is 3 S - Q, and 3 theta + S, with theta = G
  // - S, is 3 G - 2 S.
  SinSPlusEta,     // sin(S + eta)
  CosSPlusEta,     // cos(S + eta)
  Cos2SPlusEta,    // cos(2 S + eta)
  Sin3ThetaPlusS,  // sin(3 theta + S)
  // Not a factor but the number of names before it, 53 with None and One included, which is the
  // size an array indexed by Trig needs. It must stay last; a new name goes above it.
  Count
};

// (c0 + c1 v + c2 v^2) * (a * b): a coefficient that may be a polynomial in v, times a factor
// that may be a product of two values.
struct SeriesTerm {
  // Both factors are always multiplied in, so a and b have to name values prepared for the planet,
  // or One. The product a * b is formed first and then multiplied by the coefficient, unlike in a
  // WaveTerm, and the two orders can round differently.
  Trig a;
  Trig b;
  // The coefficient at v = 0; c1 and c2 let it drift with v. For the first row of kJupiterJ1 at v
  // = 0.5 it is 0.331364 - 0.010281 * 0.5 - 0.004692 * 0.25 = 0.3250505 degrees, which then
  // multiplies sin V.
  double c0;
  double c1;
  double c2;
};

// clang-format off
// Jupiter, mean longitude, degrees.
inline constexpr SeriesTerm kJupiterJ1[] = {
  // a               b            c0          c1         c2
  { Trig::SinV,      Trig::One,   0.331364,  -0.010281, -0.004692 },
  { Trig::CosV,      Trig::One,   0.003228,  -0.064436,  0.002075 },
  { Trig::Sin2V,     Trig::One,  -0.003083,  -0.000275,  0.000489 },
  { Trig::SinW,      Trig::One,   0.002472,   0,         0        },
  { Trig::SinZeta,   Trig::One,   0.013619,   0,         0        },
  { Trig::Sin2Zeta,  Trig::One,   0.018472,   0,         0        },
  { Trig::Sin3Zeta,  Trig::One,   0.006717,   0,         0        },
  { Trig::Sin4Zeta,  Trig::One,   0.002775,   0,         0        },
  { Trig::Sin2Zeta,  Trig::SinQ,  0.006417,   0,         0        },
  { Trig::SinZeta,   Trig::SinQ,  0.007275,  -0.001253,  0        },
  { Trig::Sin3Zeta,  Trig::SinQ,  0.002439,   0,         0        },
  { Trig::SinZeta,   Trig::CosQ, -0.035681,  -0.001208,  0        },
  { Trig::Cos2Zeta,  Trig::SinQ, -0.003767,   0,         0        },
  { Trig::CosZeta,   Trig::SinQ, -0.033839,  -0.001125,  0        },
  { Trig::Sin2Zeta,  Trig::CosQ, -0.004261,   0,         0        },
  { Trig::CosZeta,   Trig::SinQ, -0.006333,   0.001161,  0        },
  { Trig::CosQ,      Trig::One,   0.002178,   0,         0        },
  { Trig::Cos2Zeta,  Trig::CosQ, -0.006675,   0,         0        },
  { Trig::Cos3Zeta,  Trig::CosQ, -0.002664,   0,         0        },
  { Trig::SinZeta,   Trig::Sin2Q, -0.002572,  0,         0        },
  { Trig::Sin2Zeta,  Trig::Sin2Q, -0.003567,  0,         0        },
  { Trig::CosZeta,   Trig::Cos2Q,  0.002094,  0,         0        },
  { Trig::Cos2Zeta,  Trig::Cos2Q,  0.003342,  0,         0        },
};
// Jupiter, eccentricity, units of 1e-7.
inline constexpr SeriesTerm kJupiterJ2[] = {
  { Trig::SinV,      Trig::One,    3606,  130, -43 },
  { Trig::CosV,      Trig::One,    1289, -580,   0 },
  { Trig::SinZeta,   Trig::SinQ,  -6764,    0,   0 },
  { Trig::Sin2Zeta,  Trig::SinQ,  -1110,    0,   0 },
  { Trig::Sin3Zeta,  Trig::SinQ,   -224,    0,   0 },
  { Trig::SinQ,      Trig::One,    -204,    0,   0 },
  { Trig::CosZeta,   Trig::SinQ,   1284,  116,   0 },
  { Trig::Cos2Zeta,  Trig::SinQ,    188,    0,   0 },
  { Trig::SinZeta,   Trig::CosQ,   1460,  130,   0 },
  { Trig::Sin2Zeta,  Trig::CosQ,    224,    0,   0 },
  { Trig::CosQ,      Trig::One,    -817,    0,   0 },
  { Trig::CosZeta,   Trig::CosQ,   6074,    0,   0 },
  { Trig::Cos2Zeta,  Trig::CosQ,    992,    0,   0 },
  { Trig::Cos3Zeta,  Trig::CosQ,    508,    0,   0 },
  { Trig::Cos4Zeta,  Trig::CosQ,    230,    0,   0 },
  { Trig::Cos5Zeta,  Trig::CosQ,    108,    0,   0 },
  { Trig::SinZeta,   Trig::Sin2Q,  -956,  -73,   0 },
  { Trig::Sin2Zeta,  Trig::Sin2Q,   448,    0,   0 },
  { Trig::Sin3Zeta,  Trig::Sin2Q,   137,    0,   0 },
  { Trig::CosZeta,   Trig::Sin2Q,  -997,  108,   0 },
  { Trig::Cos2Zeta,  Trig::Sin2Q,   480,    0,   0 },
  { Trig::Cos3Zeta,  Trig::Sin2Q,   148,    0,   0 },
  { Trig::SinZeta,   Trig::Cos2Q,  -956,   99,   0 },
  { Trig::Sin2Zeta,  Trig::Cos2Q,   490,    0,   0 },
  { Trig::Sin3Zeta,  Trig::Cos2Q,   158,    0,   0 },
  { Trig::Cos2Q,     Trig::One,     179,    0,   0 },
  { Trig::CosZeta,   Trig::Cos2Q,  1024,   75,   0 },
  { Trig::Cos2Zeta,  Trig::Cos2Q,  -437,    0,   0 },
  { Trig::Cos3Zeta,  Trig::Cos2Q,  -132,    0,   0 },
};
// Jupiter, the q of the mean anomaly, degrees.
inline constexpr SeriesTerm kJupiterJ3[] = {
  { Trig::SinV,      Trig::One,    0.007192, -0.003147,  0        },
  { Trig::SinQ,      Trig::One,   -0.004344,  0,         0        },
  { Trig::CosV,      Trig::One,   -0.020428, -0.000675,  0.000197 },
  { Trig::CosZeta,   Trig::SinQ,   0.034036,  0,         0        },
  { Trig::SinZeta,   Trig::SinQ,   0.007269,  0.000672,  0        },
  { Trig::Cos2Zeta,  Trig::SinQ,   0.005614,  0,         0        },
  { Trig::Cos3Zeta,  Trig::SinQ,   0.002964,  0,         0        },
  { Trig::SinZeta,   Trig::CosQ,   0.037761,  0,         0        },
  { Trig::Sin2Zeta,  Trig::CosQ,   0.006158,  0,         0        },
  { Trig::CosZeta,   Trig::CosQ,  -0.006603,  0,         0        },
  { Trig::SinZeta,   Trig::Sin2Q, -0.005356,  0,         0        },
  { Trig::Sin2Zeta,  Trig::Sin2Q,  0.002722,  0,         0        },
  { Trig::CosZeta,   Trig::Sin2Q,  0.004483,  0,         0        },
  { Trig::Cos2Zeta,  Trig::Sin2Q, -0.002642,  0,         0        },
  { Trig::SinZeta,   Trig::Cos2Q,  0.004403,  0,         0        },
  { Trig::Sin2Zeta,  Trig::Cos2Q, -0.002536,  0,         0        },
  { Trig::CosZeta,   Trig::Cos2Q,  0.005547,  0,         0        },
  { Trig::Cos2Zeta,  Trig::Cos2Q, -0.002689,  0,         0        },
};
// Jupiter, semi-major axis, units of 1e-6 astronomical units.
inline constexpr SeriesTerm kJupiterJ4[] = {
  { Trig::CosZeta,   Trig::One,    205, 0, 0 },
  { Trig::CosV,      Trig::One,   -263, 0, 0 },
  { Trig::Cos2Zeta,  Trig::One,    693, 0, 0 },
  { Trig::Cos3Zeta,  Trig::One,    312, 0, 0 },
  { Trig::Cos4Zeta,  Trig::One,    147, 0, 0 },
  { Trig::SinZeta,   Trig::SinQ,   299, 0, 0 },
  { Trig::Cos2Zeta,  Trig::SinQ,   181, 0, 0 },
  { Trig::Sin2Zeta,  Trig::CosQ,   204, 0, 0 },
  { Trig::Sin3Zeta,  Trig::CosQ,   111, 0, 0 },
  { Trig::CosZeta,   Trig::CosQ,  -337, 0, 0 },
  { Trig::Cos2Zeta,  Trig::CosQ,  -111, 0, 0 },
};
// Saturn, mean longitude, degrees.
inline constexpr SeriesTerm kSaturnS1[] = {
  { Trig::Sin2V,     Trig::One,    0.007581,  0,         0        },
  { Trig::SinW,      Trig::One,   -0.007986,  0,         0        },
  { Trig::SinZeta,   Trig::One,   -0.148811,  0,         0        },
  { Trig::Sin2Zeta,  Trig::One,   -0.040786,  0,         0        },
  { Trig::SinV,      Trig::One,   -0.814181,  0.01815,  -0.016714 },
  { Trig::CosV,      Trig::One,   -0.010497,  0.160906, -0.0041   },
  { Trig::Sin3Zeta,  Trig::One,   -0.015208,  0,         0        },
  { Trig::Sin4Zeta,  Trig::One,   -0.006339,  0,         0        },
  { Trig::SinQ,      Trig::One,   -0.006244,  0,         0        },
  { Trig::Sin2Zeta,  Trig::SinQ,  -0.0165,    0,         0        },
  { Trig::SinZeta,   Trig::SinQ,   0.008931,  0.002728,  0        },
  { Trig::Sin3Zeta,  Trig::SinQ,  -0.005775,  0,         0        },
  { Trig::CosZeta,   Trig::SinQ,   0.081344,  0.003206,  0        },
  { Trig::Cos2Zeta,  Trig::SinQ,   0.015019,  0,         0        },
  { Trig::SinZeta,   Trig::CosQ,   0.085581,  0.002494,  0        },
  { Trig::Cos2Zeta,  Trig::CosQ,   0.014394,  0,         0        },
  { Trig::CosZeta,   Trig::CosQ,   0.025328, -0.003117,  0        },
  { Trig::Cos3Zeta,  Trig::CosQ,   0.006319,  0,         0        },
  { Trig::SinZeta,   Trig::Sin2Q,  0.006369,  0,         0        },
  { Trig::Sin2Zeta,  Trig::Sin2Q,  0.009156,  0,         0        },
  { Trig::Sin3Chi,   Trig::Sin2Q,  0.007525,  0,         0        },
  { Trig::CosZeta,   Trig::Cos2Q, -0.005236,  0,         0        },
  { Trig::Cos2Zeta,  Trig::Cos2Q, -0.007736,  0,         0        },
  { Trig::Cos3Chi,   Trig::Cos2Q, -0.007528,  0,         0        },
};
// Saturn, eccentricity, units of 1e-7.
inline constexpr SeriesTerm kSaturnS2[] = {
  { Trig::SinV,      Trig::One,    -7927,  2548,   91 },
  { Trig::CosV,      Trig::One,    13381,  1226, -253 },
  { Trig::Sin2V,     Trig::One,      248,  -121,    0 },
  { Trig::Cos2V,     Trig::One,     -305,   -91,    0 },
  { Trig::Sin2Zeta,  Trig::One,      412,     0,    0 },
  { Trig::SinQ,      Trig::One,    12415,     0,    0 },
  { Trig::SinZeta,   Trig::SinQ,     390,  -617,    0 },
  { Trig::Sin2Zeta,  Trig::SinQ,     165,  -204,    0 },
  { Trig::CosZeta,   Trig::SinQ,   26599,     0,    0 },
  { Trig::Cos2Zeta,  Trig::SinQ,   -4687,     0,    0 },
  { Trig::Cos3Zeta,  Trig::SinQ,   -1870,     0,    0 },
  { Trig::Cos4Zeta,  Trig::SinQ,    -821,     0,    0 },
  { Trig::Cos5Zeta,  Trig::SinQ,    -377,     0,    0 },
  { Trig::Cos2Chi,   Trig::SinQ,     497,     0,    0 },
  { Trig::CosQ,      Trig::One,      163,  -611,    0 },
  { Trig::SinZeta,   Trig::CosQ,  -12696,     0,    0 },
  { Trig::Sin2Zeta,  Trig::CosQ,   -4200,     0,    0 },
  { Trig::Sin3Zeta,  Trig::CosQ,   -1503,     0,    0 },
  { Trig::Sin4Zeta,  Trig::CosQ,    -619,     0,    0 },
  { Trig::Sin5Zeta,  Trig::CosQ,    -268,     0,    0 },
  { Trig::CosZeta,   Trig::CosQ,    -282, -1306,    0 },
  { Trig::Cos2Zeta,  Trig::CosQ,     -86,   230,    0 },
  { Trig::Sin2Chi,   Trig::CosQ,     461,     0,    0 },
  { Trig::Sin2Q,     Trig::One,     -350,     0,    0 },
  { Trig::SinZeta,   Trig::Sin2Q,   2211,  -286,    0 },
  { Trig::Sin2Zeta,  Trig::Sin2Q,  -2208,     0,    0 },
  { Trig::Sin3Zeta,  Trig::Sin2Q,   -568,     0,    0 },
  { Trig::Sin4Zeta,  Trig::Sin2Q,   -346,     0,    0 },
  { Trig::CosZeta,   Trig::Sin2Q,  -2780,  -222,    0 },
  { Trig::Cos2Zeta,  Trig::Sin2Q,   2022,   263,    0 },
  { Trig::Cos3Zeta,  Trig::Sin2Q,    248,     0,    0 },
  { Trig::Sin3Chi,   Trig::Sin2Q,    242,     0,    0 },
  { Trig::Cos3Chi,   Trig::Sin2Q,    467,     0,    0 },
  { Trig::Cos2Q,     Trig::One,     -490,     0,    0 },
  { Trig::SinZeta,   Trig::Cos2Q,  -2842,  -279,    0 },
  { Trig::Sin2Zeta,  Trig::Cos2Q,    128,   226,    0 },
  { Trig::Sin3Zeta,  Trig::Cos2Q,    224,     0,    0 },
  { Trig::CosZeta,   Trig::Cos2Q,  -1594,   282,    0 },
  { Trig::Cos2Zeta,  Trig::Cos2Q,   2162,  -207,    0 },
  { Trig::Cos3Zeta,  Trig::Cos2Q,    561,     0,    0 },
  { Trig::Cos4Zeta,  Trig::Cos2Q,    343,     0,    0 },
  { Trig::Sin3Chi,   Trig::Cos2Q,    469,     0,    0 },
  { Trig::Cos3Chi,   Trig::Cos2Q,   -242,     0,    0 },
  { Trig::SinZeta,   Trig::Sin3Q,   -205,     0,    0 },
  { Trig::Sin3Zeta,  Trig::Sin3Q,    262,     0,    0 },
  { Trig::CosZeta,   Trig::Cos3Q,    208,     0,    0 },
  { Trig::Cos3Zeta,  Trig::Cos3Q,   -271,     0,    0 },
  { Trig::Cos3Zeta,  Trig::Sin4Q,   -382,     0,    0 },
  { Trig::Sin3Zeta,  Trig::Cos4Q,   -376,     0,    0 },
};
// Saturn, the q of the mean anomaly, degrees.
inline constexpr SeriesTerm kSaturnS3[] = {
  { Trig::SinV,      Trig::One,    0.077108,  0.007186, -0.001533 },
  { Trig::SinZeta,   Trig::One,   -0.007075,  0,         0        },
  { Trig::CosV,      Trig::One,    0.045803, -0.014766, -0.000536 },
  { Trig::CosQ,      Trig::One,   -0.072586,  0,         0        },
  { Trig::SinZeta,   Trig::SinQ,  -0.075825,  0,         0        },
  { Trig::Sin2Zeta,  Trig::SinQ,  -0.024839,  0,         0        },
  { Trig::Sin3Zeta,  Trig::SinQ,  -0.008631,  0,         0        },
  { Trig::CosZeta,   Trig::CosQ,  -0.150383,  0,         0        },
  { Trig::Cos2Zeta,  Trig::CosQ,   0.026897,  0,         0        },
  { Trig::Cos3Zeta,  Trig::CosQ,   0.010053,  0,         0        },
  { Trig::SinZeta,   Trig::Sin2Q, -0.013597, -0.001719,  0        },
  { Trig::Sin2Zeta,  Trig::Cos2Q,  0.011981,  0,         0        },
  { Trig::CosZeta,   Trig::Sin2Q, -0.007742,  0.001517,  0        },
  { Trig::Cos2Zeta,  Trig::Sin2Q,  0.013586, -0.001375,  0        },
  { Trig::SinZeta,   Trig::Cos2Q, -0.013667,  0.001239,  0        },
  { Trig::CosZeta,   Trig::Cos2Q,  0.014861,  0.001136,  0        },
  { Trig::Cos2Zeta,  Trig::Cos2Q, -0.013064, -0.001628,  0        },
};
// Saturn, semi-major axis, units of 1e-6 astronomical units.
inline constexpr SeriesTerm kSaturnS4[] = {
  { Trig::SinV,      Trig::One,     572,   0, 0 },
  { Trig::Sin2Zeta,  Trig::CosQ,  -1590,   0, 0 },
  { Trig::CosV,      Trig::One,    2933,   0, 0 },
  { Trig::Sin3Zeta,  Trig::CosQ,   -647,   0, 0 },
  { Trig::CosZeta,   Trig::One,   33629,   0, 0 },
  { Trig::Sin4Zeta,  Trig::CosQ,   -344,   0, 0 },
  { Trig::Cos2Zeta,  Trig::One,   -3081,   0, 0 },
  { Trig::CosZeta,   Trig::CosQ,   2885,   0, 0 },
  { Trig::Cos3Zeta,  Trig::One,   -1423,   0, 0 },
  { Trig::Cos2Zeta,  Trig::CosQ,   2172, 102, 0 },
  { Trig::Cos4Zeta,  Trig::One,    -671,   0, 0 },
  { Trig::Cos3Zeta,  Trig::CosQ,    296,   0, 0 },
  { Trig::Cos5Zeta,  Trig::One,    -320,   0, 0 },
  { Trig::Sin2Zeta,  Trig::Sin2Q,  -267,   0, 0 },
  { Trig::SinQ,      Trig::One,    1098,   0, 0 },
  { Trig::CosZeta,   Trig::Sin2Q,  -778,   0, 0 },
  { Trig::SinZeta,   Trig::SinQ,  -2812,   0, 0 },
  { Trig::Cos2Zeta,  Trig::Sin2Q,   495,   0, 0 },
  { Trig::Sin2Zeta,  Trig::SinQ,    688,   0, 0 },
  { Trig::Cos3Zeta,  Trig::Sin2Q,   250,   0, 0 },
  { Trig::Sin3Zeta,  Trig::SinQ,   -393,   0, 0 },
  { Trig::SinZeta,   Trig::Cos2Q,  -856,   0, 0 },
  { Trig::Sin4Zeta,  Trig::SinQ,   -228,   0, 0 },
  { Trig::Sin2Zeta,  Trig::Cos2Q,   441,   0, 0 },
  { Trig::CosZeta,   Trig::SinQ,   2138,   0, 0 },
  { Trig::Cos2Zeta,  Trig::Cos2Q,   296,   0, 0 },
  { Trig::Cos2Zeta,  Trig::SinQ,   -999,   0, 0 },
  { Trig::Cos3Zeta,  Trig::Cos2Q,   211,   0, 0 },
  { Trig::Cos3Zeta,  Trig::SinQ,   -642,   0, 0 },
  { Trig::SinZeta,   Trig::Sin3Q,  -427,   0, 0 },
  { Trig::Cos4Zeta,  Trig::SinQ,   -325,   0, 0 },
  { Trig::Sin3Zeta,  Trig::Sin3Q,   398,   0, 0 },
  { Trig::CosQ,      Trig::One,    -890,   0, 0 },
  { Trig::CosZeta,   Trig::Cos3Q,   344,   0, 0 },
  { Trig::SinZeta,   Trig::CosQ,   2206,   0, 0 },
  { Trig::Cos3Zeta,  Trig::Cos3Q,  -427,   0, 0 },
};
// Saturn, latitude, degrees.
inline constexpr SeriesTerm kSaturnS5[] = {
  { Trig::CosZeta,   Trig::SinQ,   0.000747, 0, 0 },
  { Trig::CosZeta,   Trig::CosQ,   0.001069, 0, 0 },
  { Trig::Sin2Zeta,  Trig::Sin2Q,  0.002108, 0, 0 },
  { Trig::Cos2Zeta,  Trig::Sin2Q,  0.001261, 0, 0 },
  { Trig::Sin2Zeta,  Trig::Cos2Q,  0.001236, 0, 0 },
  { Trig::Cos2Zeta,  Trig::Cos2Q, -0.002075, 0, 0 },
};
// clang-format on
static_assert(std::size(kJupiterJ1) == 23);
// Eccentricity rows hold whole numbers for legibility, and their sum still has to be multiplied by
// 1e-7: 3606 in the first row stands for 0.0003606. The same holds for kSaturnS2, while the tables
// numbered 1 and 3 are already in degrees.
static_assert(std::size(kJupiterJ2) == 29);
static_assert(std::size(kJupiterJ3) == 18);
// The sum of this table, like that of kSaturnS4, counts millionths of an astronomical unit: its
// first row, 205, is 0.000205. Taking the eccentricity's scale of 1e-7 here would make the
// correction ten times too small.
static_assert(std::size(kJupiterJ4) == 11);
static_assert(std::size(kSaturnS1) == 24);
// The longest table, and the only one that names the sine and cosine of 4 Q.
static_assert(std::size(kSaturnS2) == 49);
static_assert(std::size(kSaturnS3) == 17);
// Rows of this table alternate between factors and follow no order of size: 33629 comes fifth.
// Sorting or grouping them would alter the order of the additions.
static_assert(std::size(kSaturnS4) == 36);
// Of these two planets only Saturn has a latitude table. No product of factors exceeds 1, so its
// six rows stay within 0.008496 degrees together.
static_assert(std::size(kSaturnS5) == 6);

// How a WaveTerm's coefficient is formed: None, the term is a (or a * b) alone; Minus, it is -a;
// Constant c0; Linear c0 + c1 v; Quadratic (c0 + c1 v) + c2 v^2.
enum class Coefficient : std::uint8_t { None, Minus, Constant, Linear, Quadratic };

// (coefficient * a) * b, a factor None left out; a and b both None leave the coefficient alone.
struct WaveTerm {
  // Decides which of c0, c1 and c2 count, so the zeros in the other columns are fillers. A row of
  // kind None or Minus has c0 = 0 and still contributes its factors in full; marking it Constant
  // would make the term vanish.
  Coefficient kind;
  // For the Quadratic row of kUranusLongitude with cos(S + eta), v = 0.5 gives (-0.038581 +
  // 0.0010155) - 0.0004775 = -0.038043. A Linear row stops after the bracket, and a Constant row
  // takes c0 as it stands.
  double c0;
  double c1;
  double c2;
  // Multiplied into the coefficient before b is. With both factors None the row is a constant
  // offset, as -25948 in kUranusRadius, which shifts the radius vector by -0.025948 astronomical
  // units at any instant.
  Trig a;
  Trig b;
};

// Kept apart from the bracket's factor because w names a sine or cosine, which has no way to carry
// a minus of its own.
enum class Sign : std::uint8_t { Plus, Minus };

// A bracket of the series: (sum of inner) * w, or (sum of inner) * c when w is None, added to or
// subtracted from the running sum.
struct WaveGroup {
  // A view of another table, neither copied nor owned. The tables it points to are constants at
  // namespace scope and so live as long as the program; a temporary array here would leave the
  // view dangling.
  std::span<const WaveTerm> inner;
  // When this names a value, c is not used and its 0 is a filler; only None brings c into play.
  // Reading c in both cases would wipe out the brackets that have w.
  Trig w;
  double c;
  Sign sign;
};

// clang-format off
// Uranus, mean longitude, degrees.
inline constexpr WaveTerm kUranusMeanLongitude[] = {
  // kind                  c0          c1         c2  a            b
  { Coefficient::Linear,    0.864319, -0.001583,  0,  Trig::SinH,  Trig::None },
  { Coefficient::Linear,    0.082222, -0.006833,  0,  Trig::CosH,  Trig::None },
  { Coefficient::Constant,  0.036017,  0,         0,  Trig::Sin2H, Trig::None },
  { Coefficient::Constant, -0.003019,  0,         0,  Trig::Cos2H, Trig::None },
  { Coefficient::Constant,  0.008122,  0,         0,  Trig::SinW,  Trig::None },
};
// Uranus, the q of the mean anomaly, degrees.
inline constexpr WaveTerm kUranusAnomaly[] = {
  { Coefficient::Constant,  0.120303,  0,         0,  Trig::SinH,  Trig::None },
  { Coefficient::Constant,  0.006197,  0,         0,  Trig::Sin2H, Trig::None },
  { Coefficient::Linear,    0.019472, -0.000947,  0,  Trig::CosH,  Trig::None },
};
// Uranus, eccentricity, units of 1e-7.
inline constexpr WaveTerm kUranusEccentricity[] = {
  { Coefficient::Linear,   -3349,      163,       0,  Trig::SinH,  Trig::None },
  { Coefficient::Constant,  20981,     0,         0,  Trig::CosH,  Trig::None },
  { Coefficient::Constant,  1311,      0,         0,  Trig::Cos2H, Trig::None },
};
// Uranus, semi-major axis, astronomical units.
inline constexpr WaveTerm kUranusSemiMajorAxis[] = {
  { Coefficient::Constant, -0.003825,  0,         0,  Trig::CosH,  Trig::None },
};
// Uranus, heliocentric longitude, degrees.
inline constexpr WaveTerm kUranusLongitude[] = {
  { Coefficient::Linear,     0.010122, -0.000988,  0,         Trig::SinSPlusEta,    Trig::None },
  { Coefficient::Quadratic, -0.038581,  0.002031, -0.00191,   Trig::CosSPlusEta,    Trig::None },
  { Coefficient::Quadratic,  0.034964, -0.001038,  0.000868,  Trig::Cos2SPlusEta,   Trig::None },
  { Coefficient::Constant,   0.005594,  0,         0,         Trig::Sin3ThetaPlusS, Trig::None },
  { Coefficient::Constant,  -0.014808,  0,         0,         Trig::SinZeta,        Trig::None },
  { Coefficient::Constant,  -0.005794,  0,         0,         Trig::SinEta,         Trig::None },
  { Coefficient::Constant,   0.002347,  0,         0,         Trig::CosEta,         Trig::None },
  { Coefficient::Constant,   0.009872,  0,         0,         Trig::SinTheta,       Trig::None },
  { Coefficient::Constant,   0.008803,  0,         0,         Trig::Sin2Theta,      Trig::None },
  { Coefficient::Constant,  -0.004308,  0,         0,         Trig::Sin3Theta,      Trig::None },
};
// Uranus, heliocentric latitude, degrees: three brackets.
inline constexpr WaveTerm kUranusLatitudeSinS[] = {
  { Coefficient::Constant,   0.000458,  0,  0,  Trig::SinEta,     Trig::None },
  { Coefficient::Constant,  -0.000642,  0,  0,  Trig::CosEta,     Trig::None },
  { Coefficient::Constant,  -0.000517,  0,  0,  Trig::Cos4Theta,  Trig::None },
};
// This bracket is subtracted, so its rows carry the opposite sign of their effect: the first
// contributes -0.000347 sin eta cos S to the latitude.
inline constexpr WaveTerm kUranusLatitudeCosS[] = {
  { Coefficient::Constant,   0.000347,  0,  0,  Trig::SinEta,     Trig::None },
  { Coefficient::Constant,   0.000853,  0,  0,  Trig::CosEta,     Trig::None },
  { Coefficient::Constant,   0.000517,  0,  0,  Trig::Sin4Eta,    Trig::None },
};
inline constexpr WaveTerm kUranusLatitude2S[] = {
  { Coefficient::None,       0,         0,  0,  Trig::Cos2Theta,  Trig::Sin2S },
  { Coefficient::None,       0,         0,  0,  Trig::Sin2Theta,  Trig::Cos2S },
};
// The total is (first) sin S - (second) cos S + 0.000403 (third). At S = 0 the first bracket drops
// out and the second is taken off in full.
inline constexpr WaveGroup kUranusLatitude[] = {
  // inner                  w           c         sign
  { kUranusLatitudeSinS,    Trig::SinS, 0,        Sign::Plus  },
  { kUranusLatitudeCosS,    Trig::CosS, 0,        Sign::Minus },
  { kUranusLatitude2S,      Trig::None, 0.000403, Sign::Plus  },
};
// Uranus, radius vector, units of 1e-6 astronomical units: the plain terms, then three brackets.
inline constexpr WaveTerm kUranusRadius[] = {
  { Coefficient::Constant,   4985,   0,  0,  Trig::CosZeta,    Trig::None },
  { Coefficient::Constant,  -25948,  0,  0,  Trig::None,       Trig::None },
  { Coefficient::Constant,  -1230,   0,  0,  Trig::CosS,       Trig::None },
  { Coefficient::Constant,   3354,   0,  0,  Trig::CosEta,     Trig::None },
  { Coefficient::Constant,   904,    0,  0,  Trig::Cos2Theta,  Trig::None },
};
// The bracket is cos theta - cos 3 theta. At theta = 60 degrees it is 0.5 + 1 = 1.5, and times 894
// gives 1341, or 0.001341 astronomical units; at theta = 0 the two cancel.
inline constexpr WaveTerm kUranusRadiusTheta[] = {
  { Coefficient::None,       0,      0,  0,  Trig::CosTheta,   Trig::None },
  { Coefficient::Minus,      0,      0,  0,  Trig::Cos3Theta,  Trig::None },
};
// Each row is multiplied once more by sin eta from the group. At S = 0 the bracket is 5795 + 1388
// = 7183 and the sine row gives nothing.
inline constexpr WaveTerm kUranusRadiusSinEta[] = {
  { Coefficient::Constant,   5795,   0,  0,  Trig::CosS,       Trig::None },
  { Coefficient::Constant,  -1165,   0,  0,  Trig::SinS,       Trig::None },
  { Coefficient::Constant,   1388,   0,  0,  Trig::Cos2S,      Trig::None },
};
// The 1388 here and the one in the sin eta bracket belong together: sin eta cos 2S + cos eta sin
// 2S is sin(2 S + eta), so the pair is a single wave and a change to one number needs the same
// change to the other.
inline constexpr WaveTerm kUranusRadiusCosEta[] = {
  { Coefficient::Constant,   1351,   0,  0,  Trig::CosS,       Trig::None },
  { Coefficient::Constant,   5702,   0,  0,  Trig::SinS,       Trig::None },
  { Coefficient::Constant,   1388,   0,  0,  Trig::Sin2S,      Trig::None },
};
// These brackets are in the same millionths as the plain terms, so both parts share one sum and
// are scaled once.
inline constexpr WaveGroup kUranusRadiusBrackets[] = {
  // inner                  w             c    sign
  { kUranusRadiusTheta,     Trig::None,   894, Sign::Plus },
  { kUranusRadiusSinEta,    Trig::SinEta, 0,   Sign::Plus },
  { kUranusRadiusCosEta,    Trig::CosEta, 0,   Sign::Plus },
};
// Neptune, mean longitude, degrees.
inline constexpr WaveTerm kNeptuneMeanLongitude[] = {
  // kind                  c0          c1         c2  a            b
  { Coefficient::Linear,   -0.589833,  0.001089,  0,  Trig::SinH,  Trig::None },
  { Coefficient::Linear,   -0.056094,  0.004658,  0,  Trig::CosH,  Trig::None },
  { Coefficient::Constant, -0.024286,  0,         0,  Trig::Sin2H, Trig::None },
};
// Neptune, the q of the mean anomaly, degrees.
inline constexpr WaveTerm kNeptuneAnomaly[] = {
  { Coefficient::Constant,  0.024039,  0,         0,  Trig::SinH,  Trig::None },
  { Coefficient::Constant, -0.025303,  0,         0,  Trig::CosH,  Trig::None },
  { Coefficient::Constant,  0.006206,  0,         0,  Trig::Sin2H, Trig::None },
  { Coefficient::Constant, -0.005992,  0,         0,  Trig::Cos2H, Trig::None },
};
// Neptune, eccentricity, units of 1e-7.
inline constexpr WaveTerm kNeptuneEccentricity[] = {
  { Coefficient::Constant,  4389,      0,         0,  Trig::SinH,  Trig::None },
  { Coefficient::Constant,  1129,      0,         0,  Trig::Sin2H, Trig::None },
  { Coefficient::Constant,  4262,      0,         0,  Trig::CosH,  Trig::None },
  { Coefficient::Constant,  1089,      0,         0,  Trig::Cos2H, Trig::None },
};
// Neptune, semi-major axis, units of 1e-6 astronomical units.
inline constexpr WaveTerm kNeptuneSemiMajorAxis[] = {
  { Coefficient::Constant,  8189,      0,         0,  Trig::CosH,  Trig::None },
  { Coefficient::Constant, -817,       0,         0,  Trig::SinH,  Trig::None },
  { Coefficient::Constant,  781,       0,         0,  Trig::Cos2H, Trig::None },
};
// Neptune, heliocentric longitude, degrees.
inline constexpr WaveTerm kNeptuneLongitude[] = {
  { Coefficient::Constant, -0.009556,  0,         0,  Trig::SinZeta,   Trig::None },
  { Coefficient::Constant, -0.005178,  0,         0,  Trig::SinEta,    Trig::None },
  { Coefficient::Constant,  0.002572,  0,         0,  Trig::Sin2Theta, Trig::None },
  { Coefficient::Constant, -0.002972,  0,         0,  Trig::Cos2Theta, Trig::SinG },
  { Coefficient::Constant, -0.002833,  0,         0,  Trig::Sin2Theta, Trig::CosG },
};
// Neptune, heliocentric latitude, degrees.
inline constexpr WaveTerm kNeptuneLatitude[] = {
  { Coefficient::Constant,  0.000336,  0,         0,  Trig::Cos2Theta, Trig::SinG },
  { Coefficient::Constant,  0.000364,  0,         0,  Trig::Sin2Theta, Trig::CosG },
};
// Neptune, radius vector, units of 1e-6 astronomical units.
inline constexpr WaveTerm kNeptuneRadius[] = {
  { Coefficient::Constant,  4992,      0,         0,  Trig::CosZeta,   Trig::None },
  { Coefficient::Constant, -40596,     0,         0,  Trig::None,      Trig::None },
  { Coefficient::Constant,  2744,      0,         0,  Trig::CosEta,    Trig::None },
  { Coefficient::Constant,  2044,      0,         0,  Trig::CosTheta,  Trig::None },
  { Coefficient::Constant,  1051,      0,         0,  Trig::Cos2Theta, Trig::None },
};
// clang-format on
static_assert(std::size(kUranusMeanLongitude) == 5);
static_assert(std::size(kUranusAnomaly) == 3);
static_assert(std::size(kUranusEccentricity) == 3);
// Uranus's semi-major axis is already in astronomical units, -0.003825 cos H, and takes no factor
// of 1e-6, unlike Neptune's, Jupiter's and Saturn's.
static_assert(std::size(kUranusSemiMajorAxis) == 1);
// The tables for the mean longitude, anomaly, eccentricity and semi-major axis use H, with W once
// for Uranus. From the heliocentric longitude on they use zeta, eta and theta with S or G, and
// correct the place itself and not the elements.
static_assert(std::size(kUranusLongitude) == 10);
// Counts the three brackets, not the rows inside them; the same is true of kUranusRadiusBrackets.
static_assert(std::size(kUranusLatitude) == 3);
static_assert(std::size(kUranusRadius) == 5);
static_assert(std::size(kUranusRadiusBrackets) == 3);
static_assert(std::size(kNeptuneMeanLongitude) == 3);
static_assert(std::size(kNeptuneAnomaly) == 4);
static_assert(std::size(kNeptuneEccentricity) == 4);
// In millionths of an astronomical unit: 8189 cos H is at most 0.008189.
static_assert(std::size(kNeptuneSemiMajorAxis) == 3);
static_assert(std::size(kNeptuneLongitude) == 5);
// Each product has a coefficient of its own, so the rows stand alone without a WaveGroup, and the
// first is (0.000336 cos 2 theta) sin G.
static_assert(std::size(kNeptuneLatitude) == 2);
// Includes the constant row -40596, an offset of -0.040596 astronomical units that applies
// whatever the angles are.
static_assert(std::size(kNeptuneRadius) == 5);

}  // namespace nuvari::perturbation
