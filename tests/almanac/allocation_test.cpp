// The almanac's searches allocate nothing on the heap per evaluation of a place: a place or an
// altitude allocates nothing, a local day only the room for its events.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "nuvari/almanac.h"

// Every operator new of this test program is counted (the almanac's library takes these too).
// They allocate with malloc and free with free; g++ cannot see that they belong together once
// it inlines them.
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

namespace {

using namespace std::chrono;
namespace almanac = nuvari::almanac;

TEST(AlmanacAllocation, PlacesAndDaysAllocateOnlyTheirResults) {
  const almanac::Almanac a;
  const almanac::Place place{41.88, -87.63, almanac::Zone::Named("America/Chicago")};
  const almanac::Star star{6.75, -16.7, 2000};
  const year_month_day date = year{2027} / 3 / 14;
  (void)a.DayOf(almanac::Body::kSun, place, date);  // the zone's rules are read at first use
  for (const almanac::Body body : almanac::kBodies) {
    for (int hour = 0; hour < 24; hour += 5) {
      const almanac::Instant t = sys_days{date} + hours{hour};
      const long before = heap_allocations.load();
      (void)a.PositionOf(body, t);
      (void)a.HorizontalOf(body, place, t, almanac::Refraction::kStandard);
      (void)a.PositionOf(star, t);
      EXPECT_EQ(heap_allocations.load() - before, 0) << almanac::NameOf(body);
    }
    const long before = heap_allocations.load();
    const almanac::Day day = a.DayOf(body, place, date);
    EXPECT_EQ(heap_allocations.load() - before, 1) << almanac::NameOf(body);
    EXPECT_FALSE(day.events.empty());
  }
  const long before = heap_allocations.load();
  (void)a.DayOf(star, place, date);
  EXPECT_EQ(heap_allocations.load() - before, 1);
}

}  // namespace
