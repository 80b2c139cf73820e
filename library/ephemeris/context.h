#pragma once
// The state of one ephemeris call.
#include "library/ephemeris/nutation.h"

namespace nuvari {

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

// Nutation(context.day_number), computed at the first use in the call and kept in the context.
const NutationAngles& InstantNutation(EphemerisContext& context);

}  // namespace nuvari
