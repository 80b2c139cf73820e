#pragma once
// The solar theory and the steps that the planets and the Moon share with it: Kepler's
// equation, nutation, mean obliquity and the ecliptic to equatorial conversion.

namespace nuvari {

struct NutationAngles {
  double dpsi;  // nutation in longitude, degrees
  double deps;  // nutation in obliquity, degrees
};

// State of one ephemeris call: the object's Pie, the day number of the instant of the call, the
// nutation at that instant once it is needed, and the obliquity that the first
// ecliptic-to-equatorial conversion prepares for that instant.
struct EphemerisContext {
  double pie;
  double day_number;
  bool obliquity_ready = false;
  double sin_obliquity = 0.0;
  double cos_obliquity = 0.0;
  bool nutation_ready = false;
  NutationAngles nutation{};
};

struct SolarPositionResult {
  double lambda;  // true geometric ecliptic longitude, radians, 0..6.283185308
  double R;       // radius vector, astronomical units
  double E;       // eccentric anomaly, radians
  double e;       // eccentricity
  double L;       // mean longitude, degrees
  double M;       // mean anomaly, degrees
};
// D day number. The longitude is reduced a turn at a time (ReduceIntoTurnRaisingFirst).
SolarPositionResult SolarPosition(double D);

struct KeplerSolution {
  double E;   // eccentric anomaly, radians
  double nu;  // true anomaly, radians
};
// M mean anomaly in radians (reduced here), e the eccentricity (0 <= e < 1). Newton's iteration
// to a residual below 1e-10; it ends after at most 100 steps or at a residual that is not finite,
// so e >= 1, NaN, infinities and enormous anomalies return (with meaningless values).
KeplerSolution SolveKepler(double M, double e);

// D day number.
NutationAngles Nutation(double D);
// Nutation(context.day_number), computed at the first use in the call and kept in the context.
const NutationAngles& InstantNutation(EphemerisContext& context);

// Mean obliquity of the ecliptic, degrees.
double MeanObliquity(double D);

struct EquatorialPosition {
  double alpha;     // right ascension, radians, 0..2 Pie
  double delta;     // declination, radians
  double cos_beta;  // cos of the latitude as used, never below 1e-20 in magnitude
};
// s = -1: ecliptic (lambda, beta) to equatorial; s = +1 the same formulas the other way.
// Angles in radians. The first conversion of a call prepares the obliquity of the context's
// instant (mean obliquity plus the nutation in obliquity); later ones reuse it, whatever their
// instant. The half turn and the wrap of alpha use the context's Pie.
EquatorialPosition EclipticToEquatorial(EphemerisContext& context, double lambda, double beta,
                                        double s);

}  // namespace nuvari
