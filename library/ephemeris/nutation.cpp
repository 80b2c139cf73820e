#include "library/ephemeris/nutation.h"

#include <cmath>
#include <cstdint>
#include <iterator>

#include "library/core/constants.h"
#include "library/core/numeric.h"

namespace nuvari {
namespace {

// Whole revolutions per century, reduced to the fraction of a turn and expressed in degrees.
double Frac360(double x) noexcept { return (x - Int(x)) * 360; }

// clang-format off
// Nutation series: coefficient (c0 + c1 T) arc seconds times the sine or cosine of an argument.
enum class NutationArgument : std::uint8_t {
  Omega, TwoL, TwoOmega, TwoLp, M, Mp, TwoLPlusM, TwoLpMinusOmega, TwoLpPlusMp, TwoLMinusM,
  TwoLMinusTwoLpPlusMp, TwoLMinusOmega, TwoLpMinusMp,
};
struct NutationTerm { double c0; double c1; NutationArgument argument; };

inline constexpr NutationTerm kLongitudeNutation[] = {
  //  c0         c1 (per century)  argument: sine of
  {  -17.2327,  -0.01737,  NutationArgument::Omega                },
  {  -1.2729,   -0.00013,  NutationArgument::TwoL                 },
  {   0.2088,    0,        NutationArgument::TwoOmega             },
  {  -0.2037,    0,        NutationArgument::TwoLp                },
  {   0.1261,   -0.00031,  NutationArgument::M                    },
  {   0.0675,    0,        NutationArgument::Mp                   },
  {  -0.0497,    0.00012,  NutationArgument::TwoLPlusM            },
  {  -0.0342,    0,        NutationArgument::TwoLpMinusOmega      },
  {  -0.0261,    0,        NutationArgument::TwoLpPlusMp          },
  {   0.0214,    0,        NutationArgument::TwoLMinusM           },
  {  -0.0149,    0,        NutationArgument::TwoLMinusTwoLpPlusMp },
  {   0.0124,    0,        NutationArgument::TwoLMinusOmega       },
  {   0.0114,    0,        NutationArgument::TwoLpMinusMp         },
};
inline constexpr NutationTerm kObliquityNutation[] = {
  //  c0         c1 (per century)  argument: cosine of
  {   9.21,      0.00091,  NutationArgument::Omega                },
  {   0.5522,   -0.00029,  NutationArgument::TwoL                 },
  {  -0.0904,    0,        NutationArgument::TwoOmega             },
  {   0.0884,    0,        NutationArgument::TwoLp                },
  {   0.0216,    0,        NutationArgument::TwoLPlusM            },
  {   0.0183,    0,        NutationArgument::TwoLpMinusOmega      },
  {   0.0113,    0,        NutationArgument::TwoLpPlusMp          },
  {  -0.0093,    0,        NutationArgument::TwoLMinusM           },
  {  -0.0066,    0,        NutationArgument::TwoLMinusOmega       },
};
// clang-format on
static_assert(std::size(kLongitudeNutation) == 13);
static_assert(std::size(kObliquityNutation) == 9);

// The nutation's own mean elements as radian values, combined into the series' arguments.
struct NutationArguments {
  double two_l, omega, two_omega, m, two_lp, mp;

  double Of(NutationArgument a) const noexcept {
    switch (a) {
      case NutationArgument::Omega:
        return omega;
      case NutationArgument::TwoL:
        return two_l;
      case NutationArgument::TwoOmega:
        return two_omega;
      case NutationArgument::TwoLp:
        return two_lp;
      case NutationArgument::M:
        return m;
      case NutationArgument::Mp:
        return mp;
      case NutationArgument::TwoLPlusM:
        return two_l + m;
      case NutationArgument::TwoLpMinusOmega:
        return two_lp - omega;
      case NutationArgument::TwoLpPlusMp:
        return two_lp + mp;
      case NutationArgument::TwoLMinusM:
        return two_l - m;
      case NutationArgument::TwoLMinusTwoLpPlusMp:
        return two_l - two_lp + mp;
      case NutationArgument::TwoLMinusOmega:
        return two_l - omega;
      case NutationArgument::TwoLpMinusMp:
        return two_lp - mp;
    }
    return 0;
  }
};

NutationArguments NutationArgumentsAt(double T) noexcept {
  const double T2 = T * T;
  const double L = 0.000303 * T2 + 279.6967 + Frac360(100.0021358 * T);
  const double Lp = 270.4342 - 0.001133 * T2 + Frac360(1336.855231 * T);
  const double M = 358.4758 - 0.00015 * T2 + Frac360(99.99736056 * T);
  const double Mp = 0.009192 * T2 + 296.1046 + Frac360(1325.552359 * T);
  const double Omega = 0.002078 * T2 + 259.1833 - Frac360(5.372616667 * T);
  NutationArguments a{};
  a.two_l = 2 * CalcRadians(L);
  a.omega = CalcRadians(Omega);
  a.two_omega = 2 * a.omega;
  a.m = CalcRadians(M);
  a.two_lp = 2 * CalcRadians(Lp);
  a.mp = CalcRadians(Mp);
  return a;
}

// Sums a nutation series in its listed order, arc seconds.
template <std::size_t N, class Function>
double SumNutation(const NutationTerm (&terms)[N], const NutationArguments& a, double T,
                   Function trig) noexcept {
  double sum = 0;
  for (const NutationTerm& term : terms) {
    sum = sum + (term.c0 + term.c1 * T) * trig(a.Of(term.argument));
  }
  return sum;
}

}  // namespace

NutationAngles Nutation(double D) {
  const double T = D / kDaysPerCentury;
  const NutationArguments a = NutationArgumentsAt(T);
  const double longitude =
      SumNutation(kLongitudeNutation, a, T, [](double x) { return std::sin(x); });
  const double obliquity =
      SumNutation(kObliquityNutation, a, T, [](double x) { return std::cos(x); });
  return NutationAngles{longitude / 3600, obliquity / 3600};
}

}  // namespace nuvari
