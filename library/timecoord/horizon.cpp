#include "library/timecoord/horizon.h"
// Method: the altitude from sin a = sin(delta) sin(phi) + cos(delta) cos(phi) cos(H) and the
// azimuth from cos A = (sin(delta) - sin(phi) sin(a)) / (cos(phi) cos(a)), from the north,
// turned to the west of the meridian when sin H > 0.

#include <cmath>

#include "library/core/constants.h"
#include "library/core/numeric.h"

namespace nuvari {
namespace {

constexpr double kSmallestCosine = 1e-20;  // keeps the azimuth's division finite
// How far rounding can carry the cosine of the azimuth past +-1 for an object on the meridian.
constexpr double kCosineSlack = 1e-9;

// A sine or cosine that rounding has put a hair beyond +-1 is brought back to +-1, so that an
// object on the meridian gets 0 or 180 degrees and one at the zenith 90; anything further out (an
// observer at a pole) stays as it is and gives not-a-number.
double LimitRoundedCosine(double c) noexcept {
  if (c > 1 && c <= 1 + kCosineSlack) return 1;
  if (c < -1 && c >= -1 - kCosineSlack) return -1;
  return c;
}

}  // namespace

void CalcAltAzm(double Platz, double hah, double ham, double has, double decd, double decm,
                double DecS, double& Alt, double& Azm) {
  const double phi = CalcRadians(Platz);
  const double h = CalcRadians(ConvertToDecimal(has, ham, hah)) * 15;
  const double delta = CalcRadians(ConvertToDecimal(DecS, decm, decd));
  const double w = std::sin(delta) * std::sin(phi) + std::cos(phi) * std::cos(delta) * std::cos(h);
  // At the zenith or the nadir the same rounding can carry the sine of the altitude past +-1.
  const double a = CalcASN(LimitRoundedCosine(w));
  double q = std::cos(a) * std::cos(phi);
  if (q < kSmallestCosine) q = kSmallestCosine;  // also replaces zero and negative values
  // w, not the sine of a, stands for the sine of the altitude here.
  double azimuth = CalcACS(LimitRoundedCosine((std::sin(delta) - std::sin(phi) * w) / q));
  if (std::sin(h) > 0) azimuth = kFullTurn - azimuth;  // west of the meridian
  Azm = CalcDegrees(azimuth);
  Alt = CalcDegrees(a);
}

}  // namespace nuvari
