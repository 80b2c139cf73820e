#pragma once
// Ecliptic to equatorial coordinates with the obliquity of the call's instant.
#include "library/ephemeris/context.h"

namespace nuvari {

struct EquatorialPosition {
  double alpha;     // right ascension, radians, 0..2 Pie
  double delta;     // declination, radians
  double cos_beta;  // cos of the latitude as used, never below 1e-20 in magnitude
};
// The obliquity of the context's instant (mean obliquity plus the nutation in obliquity), its
// sine and cosine kept in the context; nothing when they are there already.
void PrepareObliquity(EphemerisContext& context);

// Ecliptic longitude and latitude (lambda, beta) to right ascension and declination, radians. The
// first conversion of a call prepares the obliquity of the context's instant (mean obliquity plus
// the nutation in obliquity); later ones reuse it, whatever their instant. The half turn and the
// wrap of alpha use the context's Pie.
EquatorialPosition EclipticToEquatorial(EphemerisContext& context, double lambda, double beta);

}  // namespace nuvari
