#include "library/planets/instant_steps.h"

#include <bit>
#include <cstdint>

#include "library/ephemeris/ecliptic_equatorial.h"

namespace nuvari {
namespace {

struct LastInstant {
  bool kept;
  std::uint64_t day_bits;  // the bits of D, so that -0 and each NaN are instants of their own
  InstantSteps steps;
};

InstantSteps ComputeSteps(double D) {
  EphemerisContext context{0.0, D};
  PrepareObliquity(context);
  InstantSteps steps{};
  steps.sun = SolarPosition(D);
  steps.nutation = context.nutation;
  steps.sin_obliquity = context.sin_obliquity;
  steps.cos_obliquity = context.cos_obliquity;
  return steps;
}

}  // namespace

InstantSteps StepsAtInstant(double D) {
  // Each thread's own: the threads share nothing here.
  thread_local constinit LastInstant last{};
  const auto bits = std::bit_cast<std::uint64_t>(D);
  if (!last.kept || last.day_bits != bits) {
    last.kept = false;
    last.steps = ComputeSteps(D);
    last.day_bits = bits;
    last.kept = true;
  }
  return last.steps;
}

void PrepareContext(const InstantSteps& steps, EphemerisContext& context) noexcept {
  context.nutation = steps.nutation;
  context.nutation_ready = true;
  context.sin_obliquity = steps.sin_obliquity;
  context.cos_obliquity = steps.cos_obliquity;
  context.obliquity_ready = true;
}

}  // namespace nuvari
