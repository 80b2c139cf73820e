// The lunar theory in numbers: what CalcMoon hands to its results, and in which steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/core/runtime_error.h"
#include "library/moon/lunar_ephemeris.h"
#include "tests/support/row_name.h"

namespace nuvari {
namespace {

constexpr double kPi = 3.141592653589793;

// Keeps every hand-over, in order.
class RecordedMoon final : public MoonResults {
 public:
  void Place(const MoonPlace& p) override {
    steps.push_back("place");
    place = p;
  }
  void NoRiseOrSet() override { steps.push_back("no rise or set"); }
  void Events(const MoonEvents& e) override {
    steps.push_back("events");
    events = e;
  }

  std::vector<std::string> steps;
  MoonPlace place{};
  MoonEvents events{};
};

// The demonstration call: 23 December 1997, 12:15 at 89.03 W, 42.41 N, zone 6.
const Observer kObserver{42.41, 89.03, Direction::kWest, 6, ZoneTime::kUnmarked};
const LocalInstant kDemonstration{12, 23, 1997, 12, 15};

TEST(MoonResultsTest, DemonstrationCallInNumbers) {
  RecordedMoon moon;
  CalcMoon(kPi, kObserver, kDemonstration, moon);
  EXPECT_EQ(moon.steps, (std::vector<std::string>{"place", "events"}));
  const MoonPlace& m = moon.place;
  // Half a unit of the last field of "13h26m15s", "-05°39'14\"", " 0° 54' 31\"".
  EXPECT_NEAR(m.ra, 13 + 26 / 60.0 + 15 / 3600.0, 0.5 / 3600);
  EXPECT_NEAR(m.declination, -(5 + 39 / 60.0 + 14 / 3600.0), 0.5 / 3600);
  EXPECT_NEAR(m.parallax, 54 / 60.0 + 31 / 3600.0, 0.5 / 3600);
  EXPECT_EQ(m.distance, 402190);
  EXPECT_EQ(m.phase, 32.977);
  const MoonEvents& e = moon.events;
  EXPECT_EQ(e.rise_hours, 7);
  EXPECT_EQ(e.rise_minutes, 9);
  EXPECT_EQ(e.set_hours, 18);
  EXPECT_EQ(e.set_minutes, 53);
  // The azimuth texts drop the seconds: " 95° 26'" and " 262° 6'".
  EXPECT_GE(e.rise_azimuth, 95 + 26 / 60.0);
  EXPECT_LT(e.rise_azimuth, 95 + 27 / 60.0);
  EXPECT_GE(e.set_azimuth, 262 + 6 / 60.0);
  EXPECT_LT(e.set_azimuth, 262 + 7 / 60.0);
  EXPECT_FALSE(e.no_rise);
  EXPECT_FALSE(e.no_set);
}

// Each way the call can end early, with the steps handed over before the end.
struct EndCase {
  const char* name;
  double latitude;
  LocalInstant local;
  std::vector<std::string> steps;
  bool fails;
};
void PrintTo(const EndCase& row, std::ostream* out) { *out << row.name; }
class MoonResultsEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(MoonResultsEndTest, HandsOverTheStepsBeforeTheEnd) {
  const EndCase& c = GetParam();
  Observer observer = kObserver;
  observer.latitude = c.latitude;
  RecordedMoon moon;
  bool failed = false;
  try {
    CalcMoon(kPi, observer, c.local, moon);
  } catch (const RuntimeError&) {
    failed = true;
  }
  EXPECT_EQ(failed, c.fails);
  EXPECT_EQ(moon.steps, c.steps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoonResultsEndTest,
    ::testing::Values(EndCase{"AtThePole", 90, kDemonstration, {"place", "no rise or set"}, false},
                      // The Greenwich instant is formed before anything is handed over.
                      EndCase{"GreenwichYearBeyondInt16", 42.41, {12, 31, 32767, 23, 0}, {}, true}),
    testing_support::RowName());

}  // namespace
}  // namespace nuvari
