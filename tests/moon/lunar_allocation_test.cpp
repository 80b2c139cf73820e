// The lunar ephemeris allocates nothing on the heap beyond its result texts, which the
// component layer allocates without operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/moon/moon_call.h"
#include "tests/support/row_name.h"

// Every operator new of this test program is counted (the nothrow form too, since the plain
// delete below frees what it gives). The operators allocate with malloc and free with free; g++
// cannot see that they belong together once it inlines them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
std::atomic<long> heap_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  heap_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  heap_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
  const long before = heap_allocations.load();
  CallCalcMoon(inputs, v);
  EXPECT_EQ(heap_allocations.load() - before, 0);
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
