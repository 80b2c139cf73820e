#include "library/sun/solar_position.h"

#include "library/core/runtime_error.h"

namespace nuvari {

SolarPositionResult SolarPosition(double) { ThrowNotBuilt("SolarPosition"); }
KeplerSolution SolveKepler(double, double) { ThrowNotBuilt("SolveKepler"); }
NutationAngles Nutation(double) { ThrowNotBuilt("Nutation"); }
double MeanObliquity(double) { ThrowNotBuilt("MeanObliquity"); }
EquatorialPosition EclipticToEquatorial(EphemerisContext&, double, double, double) {
  ThrowNotBuilt("EclipticToEquatorial");
}

}  // namespace nuvari
