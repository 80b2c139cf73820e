/*
 * Computes the nutation once per context; a later change of day_number does not refresh it.
 */
#include "library/ephemeris/context.h"

namespace nuvari {

const NutationAngles& InstantNutation(EphemerisContext& context) {
  if (!context.nutation_ready) {
    context.nutation = Nutation(context.day_number);
    context.nutation_ready = true;
  }
  return context.nutation;
}

}  // namespace nuvari
