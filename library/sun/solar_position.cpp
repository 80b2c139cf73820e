#include "library/sun/solar_position.h"

#include <cmath>
#include <cstdint>
#include <iterator>

#include "library/core/numeric.h"

namespace nuvari {
namespace {

// The full turn that reduces the solar longitude and the mean anomaly.
constexpr double kFullTurn = 6.283185308;
constexpr double kDaysPerCentury = 36525;

// Kepler's iteration converges in a handful of steps for any orbit of the theories; the bound
// only ends it for inputs that cannot converge (e >= 1, NaN, enormous anomalies).
constexpr int kMaxKeplerSteps = 100;

// Whole revolutions per century, reduced to the fraction of a turn and expressed in degrees.
double Frac360(double x) noexcept { return (x - Int(x)) * 360; }

// clang-format off
// The periodic terms of the solar longitude (degrees) and radius vector (astronomical units).
enum class Argument : std::uint8_t { A, B, C, Dp, Ep, H };
enum class Trig : std::uint8_t { Sin, Cos };
struct PerturbationTerm { double coefficient; Trig trig; Argument argument; };

inline constexpr PerturbationTerm kLongitudeTerms[] = {
  //  coefficient   function    argument
  {   0.00134,      Trig::Cos,  Argument::A  },
  {   0.00154,      Trig::Cos,  Argument::B  },
  {   0.002,        Trig::Cos,  Argument::C  },
  {   0.00179,      Trig::Sin,  Argument::Dp },
  {   0.00178,      Trig::Sin,  Argument::Ep },
};
inline constexpr PerturbationTerm kRadiusTerms[] = {
  //  coefficient   function    argument
  {   0.00000543,   Trig::Sin,  Argument::A  },
  {   0.00001575,   Trig::Sin,  Argument::B  },
  {   0.00001627,   Trig::Sin,  Argument::C  },
  {   0.00003076,   Trig::Cos,  Argument::Dp },
  {   0.00000927,   Trig::Sin,  Argument::H  },
};
// clang-format on
static_assert(std::size(kLongitudeTerms) == 5);
static_assert(std::size(kRadiusTerms) == 5);

// Sines and cosines of the perturbation arguments (radians), computed once per position.
struct PerturbationTrig {
  double sin[6];
  double cos[6];
};

template <std::size_t N>
double SumPerturbations(const PerturbationTerm (&terms)[N], const PerturbationTrig& trig) noexcept {
  double sum = 0;
  for (const PerturbationTerm& term : terms) {
    const auto i = static_cast<std::size_t>(term.argument);
    sum = sum + term.coefficient * (term.trig == Trig::Sin ? trig.sin[i] : trig.cos[i]);
  }
  return sum;
}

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

SolarPositionResult SolarPosition(double D) {
  const double T = D / kDaysPerCentury;
  const double T2 = T * T;
  const double L = 0.0003025 * T2 + 279.69668 + Frac360(100.0021359 * T);
  const double M = 358.47583 - (0.00015 + 0.0000033 * T) * T2 + Frac360(99.99736042 * T);
  const double e = 0.01675104 - 0.0000418 * T - 0.000000126 * T2;
  const KeplerSolution kepler = SolveKepler(CalcRadians(M), e);

  const double arguments[6] = {
      CalcRadians(153.23 + Frac360(62.55209472 * T)),
      CalcRadians(216.57 + Frac360(125.1041894 * T)),
      CalcRadians(312.69 + Frac360(91.56766028 * T)),
      CalcRadians(350.74 - 0.00144 * T2 + Frac360(1236.853095 * T)),
      CalcRadians(20.2 * T + 231.19),
      CalcRadians(353.4 + Frac360(183.1353208 * T)),
  };
  PerturbationTrig trig{};
  for (std::size_t i = 0; i < 6; ++i) {
    trig.sin[i] = std::sin(arguments[i]);
    trig.cos[i] = std::cos(arguments[i]);
  }
  const double dL = SumPerturbations(kLongitudeTerms, trig);
  const double dR = SumPerturbations(kRadiusTerms, trig);

  SolarPositionResult result{};
  // Into 0..6.283185308 a turn at a time, as the theory does; exactly 6.283185308 stays.
  result.lambda = ReduceIntoTurnRaisingFirst(kepler.nu + CalcRadians(L - M + dL), kFullTurn);
  result.R = 1.0000002 * (1 - e * std::cos(kepler.E)) + dR;
  result.E = kepler.E;
  result.e = e;
  result.L = L;
  result.M = M;
  return result;
}

KeplerSolution SolveKepler(double M, double e) {
  M = M - Int(M / kFullTurn) * kFullTurn;
  double E = M;
  // Newton's steps until the residual is below 1e-10 radians; a residual that is not finite
  // or a step count past the bound ends the iteration with the last E.
  for (int step = 0; step < kMaxKeplerSteps; ++step) {
    double d = E - e * std::sin(E) - M;
    if (std::fabs(d) < 1e-10 || !std::isfinite(d)) break;
    d = d / (1 - e * std::cos(E));
    if (!std::isfinite(d)) break;
    E = E - d;
  }
  KeplerSolution solution{};
  solution.E = E;
  solution.nu = 2 * std::atan(std::sqrt((1 + e) / (1 - e)) * std::tan(E / 2));
  return solution;
}

NutationAngles Nutation(double D) {
  const double T = D / kDaysPerCentury;
  const NutationArguments a = NutationArgumentsAt(T);
  const double longitude =
      SumNutation(kLongitudeNutation, a, T, [](double x) { return std::sin(x); });
  const double obliquity =
      SumNutation(kObliquityNutation, a, T, [](double x) { return std::cos(x); });
  return NutationAngles{longitude / 3600, obliquity / 3600};
}

const NutationAngles& InstantNutation(EphemerisContext& context) {
  if (!context.nutation_ready) {
    context.nutation = Nutation(context.day_number);
    context.nutation_ready = true;
  }
  return context.nutation;
}

double MeanObliquity(double D) {
  const double T = D / kDaysPerCentury;
  return 23.45229444 - ((-0.00181 * T + 0.0059) * T + 46.845) * T / 3600;
}

EquatorialPosition EclipticToEquatorial(EphemerisContext& context, double lambda, double beta,
                                        double s) {
  if (!context.obliquity_ready) {
    // The obliquity of the instant of the call, corrected by the nutation, serves every
    // conversion of the call.
    const double epsilon =
        CalcRadians(MeanObliquity(context.day_number) + InstantNutation(context).deps);
    context.sin_obliquity = std::sin(epsilon);
    context.cos_obliquity = std::cos(epsilon);
    context.obliquity_ready = true;
  }
  const double sin_eps = context.sin_obliquity;
  const double cos_eps = context.cos_obliquity;

  double cb = std::cos(beta);
  if (std::fabs(cb) < 1e-20) cb = 1e-20;
  const double sb = std::sin(beta);
  const double tb = sb / cb;
  const double sin_lambda = std::sin(lambda);
  const double cos_lambda = std::cos(lambda);

  const double sin_delta = sb * cos_eps - cb * sin_eps * sin_lambda * s;
  EquatorialPosition position{};
  position.delta = CalcASN(sin_delta);
  double alpha = std::atan((sin_lambda * cos_eps + tb * sin_eps * s) / cos_lambda);
  if (cos_lambda < 0) alpha = alpha + context.pie;
  if (alpha > 2 * context.pie) alpha = alpha - 2 * context.pie;
  if (alpha < 0) alpha = alpha + 2 * context.pie;
  position.alpha = alpha;
  position.cos_beta = cb;
  return position;
}

}  // namespace nuvari
