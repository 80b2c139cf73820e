// A hostile Pie: assigned before the call, it reaches the ephemerides (and every other member)
// as their angle of a half turn.
#include <gtest/gtest.h>

#include "tests/core/hostile_inputs.h"

namespace hostile_testing {
namespace {

// (Members/EveryParameterTest is instantiated in hostile_values_test.cpp.)
TEST_P(EveryParameterTest, WorksWithAHostilePie) {
  const testing_support::MemberCall& member = GetParam();
  for (const Value& v : HostileDoubles()) ExpectSoundCall(member, {{"", v}});
}
}  // namespace
}  // namespace hostile_testing
