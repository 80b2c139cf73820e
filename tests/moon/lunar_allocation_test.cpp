// The lunar ephemeris allocates nothing on the heap beyond its result texts, which the
// component layer allocates without operator new.
#include <gtest/gtest.h>

#include "tests/moon/moon_call.h"
#include "tests/support/counted_heap.h"
#include "tests/support/row_name.h"

namespace nuvari {
namespace {

using testing_moon::CallCalcMoon;
using testing_moon::MoonInputs;
using testing_moon::MoonVariables;

struct AllocationCase {
  const char* name;
  MoonInputs inputs;
};

void PrintTo(const AllocationCase& row, std::ostream* out) { *out << row.name; }

class CalcMoonAllocationTest : public ::testing::TestWithParam<AllocationCase> {};

TEST_P(CalcMoonAllocationTest, MakesNoHeapAllocation) {
  const MoonInputs& inputs = GetParam().inputs;
  MoonVariables v(inputs);
  CallCalcMoon(inputs, v);  // the first call of the program may set up what it keeps
  v.Lng = inputs.Lng;
  const long before = testing_support::HeapAllocations();
  CallCalcMoon(inputs, v);
  EXPECT_EQ(testing_support::HeapAllocations() - before, 0);
}

MoonInputs AtLatitude(double latitude) {
  MoonInputs inputs;
  inputs.Platz = latitude;
  return inputs;
}

INSTANTIATE_TEST_SUITE_P(Calls, CalcMoonAllocationTest,
                         ::testing::Values(AllocationCase{"Demonstration", MoonInputs{}},
                                           AllocationCase{"Pole", AtLatitude(90)}),
                         testing_support::RowName());

}  // namespace
}  // namespace nuvari
