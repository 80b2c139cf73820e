#pragma once
// The steps of a planet's place that depend on the instant alone: the Sun's geometric position
// (the Earth's place), the nutation and the obliquity of the ecliptic. The planets at one
// instant (the eight in a row, an almanac's table) take them once.
#include "library/ephemeris/context.h"
#include "library/ephemeris/solar_position.h"

namespace nuvari {

struct InstantSteps {
  SolarPositionResult sun;  // SolarPosition(D)
  NutationAngles nutation;  // Nutation(D)
  double sin_obliquity;     // of the mean obliquity plus the nutation in obliquity, as the first
  double cos_obliquity;     // ecliptic-to-equatorial conversion of a call at D prepares them
};

// The steps at day number D. Each thread keeps those of the last instant it asked for, and gives
// them again for the same D (the same bits): what computing them again would give, to the bit,
// as every step is a function of D alone. Nothing is kept when a step fails.
InstantSteps StepsAtInstant(double D);

// A call's context at D with the nutation and the obliquity taken from the steps.
void PrepareContext(const InstantSteps& steps, EphemerisContext& context) noexcept;

}  // namespace nuvari
