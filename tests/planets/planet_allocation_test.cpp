// The planetary ephemeris allocates nothing on the heap beyond its result texts (which the
// component layer allocates without operator new), the reading of the element file included.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "library/face/method_calls.h"
#include "library/planets/element_file.h"
#include "platform/component/text.h"
#include "tests/planets/element_fixture.h"
#include "tests/support/counted_heap.h"

namespace nuvari {
namespace {

TEST(PlanetAllocation, NoHeapBeyondTheResultTexts) {
  const std::string file = testing_planets::DeliveredFile();
  SetElementFileForTesting(file.c_str());
  std::array<component::Text, 6> t;
  double numbers[6] = {};
  const long before = testing_support::HeapAllocations();
  for (std::int16_t ip = 1; ip <= 8; ++ip) {
    CalcPlanetsCall(3.141592653589793, u"12/23/1997", u"12:15", 6, ip, *t[0].address(),
                    *t[1].address(), numbers[0], *t[2].address(), *t[3].address(), numbers[1],
                    *t[4].address(), *t[5].address(), numbers[2], numbers[3], numbers[4],
                    numbers[5], kFalse);
  }
  EXPECT_EQ(testing_support::HeapAllocations() - before, 0);
  SetElementFileForTesting(nullptr);
}

}  // namespace
}  // namespace nuvari
