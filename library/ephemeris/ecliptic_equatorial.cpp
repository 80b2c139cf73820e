#include "library/ephemeris/ecliptic_equatorial.h"
// Method: the rotation about the equinox by the obliquity, sin(delta) = sin(beta) cos(eps) +
// cos(beta) sin(eps) sin(lambda), tan(alpha) = (sin(lambda) cos(eps) - tan(beta) sin(eps)) /
// cos(lambda), the quadrant of alpha taken from cos(lambda).

#include <cmath>

#include "library/core/numeric.h"
#include "library/ephemeris/obliquity.h"

namespace nuvari {

void PrepareObliquity(EphemerisContext& context) {
  if (context.obliquity_ready) return;
  // The obliquity of the instant of the call, corrected by the nutation, serves every
  // conversion of the call.
  const double epsilon =
      CalcRadians(MeanObliquity(context.day_number) + InstantNutation(context).deps);
  context.sin_obliquity = std::sin(epsilon);
  context.cos_obliquity = std::cos(epsilon);
  context.obliquity_ready = true;
}

EquatorialPosition EclipticToEquatorial(EphemerisContext& context, double lambda, double beta) {
  PrepareObliquity(context);
  const double sin_eps = context.sin_obliquity;
  const double cos_eps = context.cos_obliquity;

  double cb = std::cos(beta);
  if (std::fabs(cb) < 1e-20) cb = 1e-20;
  const double sb = std::sin(beta);
  const double tb = sb / cb;
  const double sin_lambda = std::sin(lambda);
  const double cos_lambda = std::cos(lambda);

  const double sin_delta = sb * cos_eps + cb * sin_eps * sin_lambda;
  EquatorialPosition position{};
  position.delta = CalcASN(sin_delta);
  double alpha = std::atan((sin_lambda * cos_eps - tb * sin_eps) / cos_lambda);
  if (cos_lambda < 0) alpha = alpha + context.pie;
  if (alpha > 2 * context.pie) alpha = alpha - 2 * context.pie;
  if (alpha < 0) alpha = alpha + 2 * context.pie;
  position.alpha = alpha;
  position.cos_beta = cb;
  return position;
}

}  // namespace nuvari
