// The almanac's searches allocate nothing on the heap per evaluation of a place: a place or an
// altitude allocates nothing, a local day only the room for its events.
#include <gtest/gtest.h>

#include <chrono>

#include "nuvari/almanac.h"
#include "tests/support/counted_heap.h"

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
      const long before = testing_support::HeapAllocations();
      (void)a.PositionOf(body, t);
      (void)a.HorizontalOf(body, place, t, almanac::Refraction::kStandard);
      (void)a.PositionOf(star, t);
      EXPECT_EQ(testing_support::HeapAllocations() - before, 0) << almanac::NameOf(body);
    }
    const long before = testing_support::HeapAllocations();
    const almanac::Day day = a.DayOf(body, place, date);
    EXPECT_EQ(testing_support::HeapAllocations() - before, 1) << almanac::NameOf(body);
    EXPECT_FALSE(day.events.empty());
  }
  const long before = testing_support::HeapAllocations();
  (void)a.DayOf(star, place, date);
  EXPECT_EQ(testing_support::HeapAllocations() - before, 1);
}

}  // namespace
