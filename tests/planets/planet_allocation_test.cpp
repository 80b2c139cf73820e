// The planetary ephemeris allocates nothing on the heap beyond its result texts (which the
// component layer allocates without operator new), the reading of the element file included.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "library/face/method_calls.h"
#include "library/planets/element_file.h"
#include "platform/component/text.h"
#include "tests/planets/element_fixture.h"

// Every operator new of this test program is counted. All the ordinary forms are replaced, so
// that whatever the built libnuvari.so (loaded by other tests of this program) allocates is freed
// by the matching replacement. They allocate with malloc and free with free; g++ cannot see that
// they belong together once it inlines them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
std::atomic<long> heap_allocations{0};

void* CountedAllocation(std::size_t size) noexcept {
  heap_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

void* operator new(std::size_t size) {
  if (void* p = CountedAllocation(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = CountedAllocation(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocation(size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace nuvari {
namespace {

TEST(PlanetAllocation, NoHeapBeyondTheResultTexts) {
  const std::string file = testing_planets::DeliveredFile();
  SetElementFileForTesting(file.c_str());
  std::array<component::Text, 6> t;
  double numbers[6] = {};
  const long before = heap_allocations.load();
  for (std::int16_t ip = 1; ip <= 8; ++ip) {
    CalcPlanetsCall(3.141592653589793, u"12/23/1997", u"12:15", 6, ip, *t[0].address(),
                    *t[1].address(), numbers[0], *t[2].address(), *t[3].address(), numbers[1],
                    *t[4].address(), *t[5].address(), numbers[2], numbers[3], numbers[4],
                    numbers[5], kFalse);
  }
  EXPECT_EQ(heap_allocations.load() - before, 0);
  SetElementFileForTesting(nullptr);
}

}  // namespace
}  // namespace nuvari
