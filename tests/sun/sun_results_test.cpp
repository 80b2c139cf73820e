// The solar theory in numbers: what CalcSun hands to its results, and in which steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/core/fields.h"
#include "library/core/runtime_error.h"
#include "library/face/method_calls.h"
#include "library/sun/solar_ephemeris.h"
#include "platform/component/text.h"

namespace nuvari {
namespace {

constexpr double kPi = 3.141592653589793;

// Keeps every hand-over, in order.
class RecordedSun final : public SunResults {
 public:
  void Place(const SunPlace& p) override {
    steps.push_back("place");
    place = p;
  }
  void NoRiseOrSet() override { steps.push_back("no rise or set"); }
  void Events(const SunEvents& e) override {
    steps.push_back("events");
    events = e;
  }
  void NoTwilight() override { steps.push_back("no twilight"); }
  void Twilight(double m, double e) override {
    steps.push_back("twilight");
    morning = m;
    evening = e;
  }

  std::vector<std::string> steps;
  SunPlace place{};
  SunEvents events{};
  double morning = 0, evening = 0;
};

// The demonstration call: 23 December 1997, 12:15 at 89.03 W, 42.41 N, zone 6.
const Observer kObserver{42.41, 89.03, Direction::kWest, 6, ZoneTime::kStandard};
const LocalInstant kLocal{12, 23, 1997, 12, 15};

TEST(SunResultsTest, DemonstrationCallInNumbers) {
  RecordedSun sun;
  CalcSun(kPi, kObserver, kLocal, kLocal, sun);
  EXPECT_EQ(sun.steps, (std::vector<std::string>{"place", "events", "twilight"}));
  // Tolerances: half a unit of the last figure of the texts "271 57 56", "18 8 34" and so on.
  EXPECT_NEAR(sun.place.true_longitude, 271 + 57 / 60.0 + 56 / 3600.0, 0.5 / 3600);
  EXPECT_EQ(sun.place.true_distance, 0.9836);  // rounded to 5 decimals by the theory
  EXPECT_NEAR(sun.place.true_ra, 18 + 8 / 60.0 + 34 / 3600.0, 0.5 / 3600);
  EXPECT_NEAR(sun.place.true_dec, -(23 + 25 / 60.0 + 20 / 3600.0), 0.5 / 3600);
  EXPECT_NEAR(sun.place.apparent_longitude, 271 + 57 / 60.0 + 31.1 / 3600.0, 0.05 / 3600);
  EXPECT_NEAR(sun.place.apparent_declination, -(23 + 25 / 60.0 + 21 / 3600.0), 1.0 / 3600);
  EXPECT_NEAR(sun.place.diameter, 32.5728, 0.00005);
  EXPECT_EQ(sun.events.rise.h, 7);
  EXPECT_EQ(sun.events.rise.m, 23);
  EXPECT_EQ(sun.events.rise.s, 22);
  EXPECT_EQ(sun.events.set.h, 16);
  EXPECT_EQ(sun.events.set.m, 27);
  EXPECT_EQ(sun.events.set.s, 22);
  EXPECT_NEAR(sun.events.rise_azimuth, 121 + 40 / 60.0, 1.0 / 60);
  EXPECT_NEAR(sun.events.set_azimuth, 238 + 20 / 60.0, 1.0 / 60);
  EXPECT_NEAR(sun.morning, 5.6 + 1.0 / 120, 1.0 / 120);
  EXPECT_NEAR(sun.evening, 18.2167 + 1.0 / 120, 1.0 / 120);
}

// Each way the call can end early, with the steps handed over before the end.
struct EndCase {
  const char* name;
  double latitude;
  LocalInstant date;  // of the events
  std::vector<std::string> steps;
  bool fails;
};
void PrintTo(const EndCase& row, std::ostream* out) { *out << row.name; }
class SunResultsEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(SunResultsEndTest, HandsOverTheStepsBeforeTheEnd) {
  const EndCase& c = GetParam();
  Observer observer = kObserver;
  observer.latitude = c.latitude;
  RecordedSun sun;
  bool failed = false;
  try {
    CalcSun(kPi, observer, kLocal, c.date, sun);
  } catch (const RuntimeError&) {
    failed = true;
  }
  EXPECT_EQ(failed, c.fails);
  EXPECT_EQ(sun.steps, c.steps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SunResultsEndTest,
    ::testing::Values(
        EndCase{"PolarNight", 80, kLocal, {"place", "no rise or set"}, false},
        EndCase{"ContinuousTwilight", -55, kLocal, {"place", "events", "no twilight"}, false},
        // The local year of the events is rounded to int16 only after the place is handed over.
        EndCase{"LocalYearBeyondInt16", 42.41, {12, 23, 40000, 12, 15}, {"place"}, true}),
    [](const auto& row) { return std::string(row.param.name); });

int clock_readings = 0;
ClockReading CountedClock() {
  ++clock_readings;
  return ClockReading{12, 23, 1997, 12, 15};
}

// The system clock is read once per call, so the date of the events and the instant cannot
// fall on either side of a midnight.
TEST(SunResultsTest, ReadsTheClockOnce) {
  SetClockSource(&CountedClock);
  clock_readings = 0;
  component::Text texts[13];
  double distance = 0;
  CalcSunCall(kPi, u"", u"", 89.03, 6, 42.41, u"W", u"Y", u"S", *texts[0].address(), distance,
              *texts[1].address(), *texts[2].address(), *texts[3].address(), *texts[4].address(),
              *texts[5].address(), *texts[6].address(), *texts[7].address(), *texts[8].address(),
              *texts[9].address(), *texts[10].address(), *texts[11].address(), *texts[12].address(),
              kFalse);
  SetClockSource(nullptr);
  EXPECT_EQ(clock_readings, 1);
  EXPECT_EQ(texts[7].view(), u" 7h 23m 22s");
}

}  // namespace
}  // namespace nuvari
