#include "library/ephemeris/solar_position.h"
// Reference: J. Meeus, Astronomical Formulae for Calculators, solar coordinates: Newcomb's
// mean longitude, mean anomaly and eccentricity as polynomials in Julian centuries from 1900
// January 0.5, the equation of the centre through Kepler's equation, and the periodic terms
// A to H of the longitude and radius vector.

#include <cmath>
#include <cstdint>
#include <iterator>

#include "library/core/constants.h"
#include "library/core/numeric.h"
#include "library/ephemeris/kepler.h"

namespace nuvari {
namespace {

// Whole revolutions per century, reduced to the fraction of a turn and expressed in degrees.
double Frac360(double x) noexcept { return FractionOfTurns(x) * 360; }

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
  result.R = 1.0000002 * (1 - e * kepler.cos_E) + dR;
  result.E = kepler.E;
  result.e = e;
  result.L = L;
  result.M = M;
  return result;
}

}  // namespace nuvari
