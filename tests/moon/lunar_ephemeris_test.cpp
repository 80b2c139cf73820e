#include "library/moon/lunar_ephemeris.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "library/core/runtime_error.h"
#include "tests/moon/moon_call.h"
#include "tests/support/row_name.h"

namespace nuvari {
namespace {

using testing_moon::CallCalcMoon;
using testing_moon::MoonInputs;
using testing_moon::MoonVariables;
using testing_moon::Utf8;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(CalcMoonTest, DemonstrationCall) {
  const MoonInputs inputs;
  MoonVariables v(inputs);
  CallCalcMoon(inputs, v);
  EXPECT_EQ(Utf8(v.RaMoon), "13h26m15s");
  EXPECT_EQ(Utf8(v.DecMoon), "-05\u00B039'14\"");
  EXPECT_EQ(v.Distancetomoon, 402190);
  EXPECT_EQ(v.Phase, 32.977);
  EXPECT_EQ(Utf8(v.Moonrise), " 7h 9m");
  EXPECT_EQ(Utf8(v.Moonset), " 18h 53m");
  EXPECT_EQ(Utf8(v.AzimuthofRise), " 95\u00B0 26'");
  EXPECT_EQ(v.Lng, -89.03);
  // Setting at an azimuth of about 262.1 degrees, parallax 0.9087 degrees, diameter
  // 0.5181 degrees * 384401 / 402191.
  EXPECT_EQ(Utf8(v.AzimuthofSet), " 262\u00B0 6'");
  EXPECT_EQ(Utf8(v.Parallax), " 0\u00B0 54' 31\"");
  EXPECT_EQ(Utf8(v.AngDiam), " 0\u00B0 29' 43\"");
}

void ExpectSameResults(const MoonVariables& a, const MoonVariables& b) {
  EXPECT_EQ(Utf8(a.Lmoon), Utf8(b.Lmoon));
  EXPECT_EQ(Utf8(a.Latmoon), Utf8(b.Latmoon));
  EXPECT_EQ(Utf8(a.RaMoon), Utf8(b.RaMoon));
  EXPECT_EQ(Utf8(a.DecMoon), Utf8(b.DecMoon));
  EXPECT_EQ(a.Distancetomoon, b.Distancetomoon);
  EXPECT_EQ(Utf8(a.AngDiam), Utf8(b.AngDiam));
  EXPECT_EQ(a.Phase, b.Phase);
  EXPECT_EQ(Utf8(a.Moonrise), Utf8(b.Moonrise));
  EXPECT_EQ(Utf8(a.Moonset), Utf8(b.Moonset));
  EXPECT_EQ(Utf8(a.AzimuthofRise), Utf8(b.AzimuthofRise));
  EXPECT_EQ(Utf8(a.AzimuthofSet), Utf8(b.AzimuthofSet));
  EXPECT_EQ(Utf8(a.Parallax), Utf8(b.Parallax));
}

// Two ways of stating the same call give the same results.
struct EquivalentCase {
  const char* name;
  MoonInputs a, b;
  double lng_after_a, lng_after_b;
};

void PrintTo(const EquivalentCase& row, std::ostream* out) { *out << row.name; }

MoonInputs With(void (*change)(MoonInputs&)) {
  MoonInputs inputs;
  change(inputs);
  return inputs;
}

class CalcMoonEquivalenceTest : public ::testing::TestWithParam<EquivalentCase> {};

TEST_P(CalcMoonEquivalenceTest, GivesTheSameResults) {
  const EquivalentCase& c = GetParam();
  MoonVariables a(c.a);
  MoonVariables b(c.b);
  CallCalcMoon(c.a, a);
  CallCalcMoon(c.b, b);
  ExpectSameResults(a, b);
  EXPECT_EQ(a.Lng, c.lng_after_a);
  EXPECT_EQ(b.Lng, c.lng_after_b);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CalcMoonEquivalenceTest,
    ::testing::Values(
        // "W" negates the caller's longitude in place; the result is that of the east-positive
        // value.
        EquivalentCase{"WestIsNegatedEast", MoonInputs{},
                       With([](MoonInputs& i) { i.Lng = -89.03, i.PWE = u"E"; }), -89.03, -89.03},
        // Only an upper-case "W" means west.
        EquivalentCase{"LowerCaseWIsEast", With([](MoonInputs& i) { i.PWE = u"w"; }),
                       With([](MoonInputs& i) { i.PWE = u"E"; }), 89.03, 89.03},
        // A second call with the negated variable and "W" treats the place as east.
        EquivalentCase{"NegatedWestIsEast", With([](MoonInputs& i) { i.Lng = -89.03; }),
                       With([](MoonInputs& i) { i.PWE = u""; }), 89.03, 89.03},
        // The zone only moves the input time: the rise and set times are universal.
        EquivalentCase{"ZoneShiftsOnlyTheInstant", MoonInputs{},
                       With([](MoonInputs& i) { i.Ptime = u"18:15", i.Ptz = 0; }), -89.03, -89.03},
        EquivalentCase{"DayFirstDate", MoonInputs{},
                       With([](MoonInputs& i) { i.Pdate = u"23/12/1997", i.edate = kTrue; }),
                       -89.03, -89.03}),
    testing_support::RowName());

// Places and days where the Moon's rising or setting is not reported as a time.
struct EventCase {
  const char* name;
  MoonInputs inputs;
  const char* moonrise;
  const char* moonset;
  const char* azimuth_of_rise;  // nullptr: any azimuth text
  const char* azimuth_of_set;
};

void PrintTo(const EventCase& row, std::ostream* out) { *out << row.name; }

MoonInputs Place(const char16_t* date, const char16_t* time, double latitude, double longitude) {
  MoonInputs inputs;
  inputs.Pdate = date;
  inputs.Ptime = time;
  inputs.Ptz = 0;
  inputs.Platz = latitude;
  inputs.Lng = longitude;
  inputs.PWE = u"E";
  return inputs;
}

class CalcMoonEventsTest : public ::testing::TestWithParam<EventCase> {};

TEST_P(CalcMoonEventsTest, WritesTheMarks) {
  const EventCase& c = GetParam();
  MoonVariables v(c.inputs);
  CallCalcMoon(c.inputs, v);
  if (c.moonrise != nullptr) {
    EXPECT_EQ(Utf8(v.Moonrise), c.moonrise);
  }
  if (c.moonset != nullptr) {
    EXPECT_EQ(Utf8(v.Moonset), c.moonset);
  }
  if (c.azimuth_of_rise != nullptr) {
    EXPECT_EQ(Utf8(v.AzimuthofRise), c.azimuth_of_rise);
  }
  if (c.azimuth_of_set != nullptr) {
    EXPECT_EQ(Utf8(v.AzimuthofSet), c.azimuth_of_set);
  }
  // Whatever happens to the events, the position results are written.
  EXPECT_NE(Utf8(v.RaMoon), "untouched");
  EXPECT_NE(Utf8(v.Parallax), "untouched");
  EXPECT_GT(v.Distancetomoon, 350000);
}

INSTANTIATE_TEST_SUITE_P(
    Places, CalcMoonEventsTest,
    ::testing::Values(EventCase{"NorthPole", With([](MoonInputs& i) { i.Platz = 90; }), "* ERROR *",
                                "* ERROR *", "untouched", "untouched"},
                      EventCase{"SouthPole", With([](MoonInputs& i) { i.Platz = -90; }),
                                "* ERROR *", "* ERROR *", "untouched", "untouched"},
                      // The Moon north of the equator stays above the horizon near the north pole,
                      // and below it two weeks later.
                      EventCase{"AboveAllDay", Place(u"01/14/2000", u"12:00", 89.9, 0), "* ERROR *",
                                "* ERROR *", "untouched", "untouched"},
                      EventCase{"BelowAllDay", Place(u"01/01/2000", u"12:00", 89.9, 0), "* ERROR *",
                                "* ERROR *", "untouched", "untouched"},
                      // Rising at about 23 h universal time.
                      EventCase{"RisingBeforeMidnight", Place(u"01/26/2000", u"12:00", 0, 0),
                                "No Moonrise", " 10h 38m", "", nullptr},
                      // Setting estimated just after midnight in the first pass: the flag stands
                      // although the final time is later.
                      EventCase{"SettingFlaggedInTheFirstPass",
                                Place(u"01/14/2000", u"12:00", 65, 0), " 11h 25m", "No Moonset",
                                nullptr, ""}),
    testing_support::RowName());

struct PhaseCase {
  const char* name;
  const char16_t* date;
  const char16_t* time;  // universal time of the lunar phase
  double phase, tolerance;
};

void PrintTo(const PhaseCase& row, std::ostream* out) { *out << row.name; }

class CalcMoonPhaseTest : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(CalcMoonPhaseTest, LitFractionAtThePhases) {
  const PhaseCase& c = GetParam();
  const MoonInputs inputs = Place(c.date, c.time, 42.41, -89.03);
  MoonVariables v(inputs);
  CallCalcMoon(inputs, v);
  EXPECT_NEAR(v.Phase, c.phase, c.tolerance);
  // Three decimals at most.
  EXPECT_NEAR(v.Phase * 1000, std::round(v.Phase * 1000), 1e-6);
}

// Tolerances: at new and full moon the Moon stands up to about 5 degrees off the Sun's line
// (its latitude), which leaves up to 0.2 % lit or unlit; at the quarters the illuminated
// fraction is half within a percent.
INSTANTIATE_TEST_SUITE_P(
    Phases, CalcMoonPhaseTest,
    ::testing::Values(PhaseCase{"NewMoon", u"01/06/2000", u"18:14", 0, 0.3},
                      PhaseCase{"FirstQuarter", u"01/14/2000", u"13:34", 50, 1},
                      // During a total eclipse of the Moon: the Moon is on the Sun's line.
                      PhaseCase{"FullMoon", u"01/21/2000", u"04:44", 100, 0.02},
                      PhaseCase{"LastQuarter", u"01/28/2000", u"07:57", 50, 1}),
    testing_support::RowName());

TEST(CalcMoonTest, PieEntersThePhaseAngle) {
  MoonInputs inputs;
  inputs.Pie = 3;
  MoonVariables v(inputs);
  CallCalcMoon(inputs, v);
  EXPECT_NE(v.Phase, 32.977);
  EXPECT_GT(v.Phase, 0);
  EXPECT_LT(v.Phase, 100);
}

struct FailureCase {
  const char* name;
  MoonInputs inputs;
  ErrorKind kind;
};

void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }

class CalcMoonFailureTest : public ::testing::TestWithParam<FailureCase> {};

// Date and time texts are read before anything is written, the longitude included.
TEST_P(CalcMoonFailureTest, FailsBeforeWritingAnything) {
  const FailureCase& c = GetParam();
  MoonVariables v(c.inputs);
  try {
    CallCalcMoon(c.inputs, v);
    ADD_FAILURE() << "no failure";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.kind(), c.kind);
  }
  EXPECT_EQ(v.Lng, c.inputs.Lng);
  EXPECT_EQ(Utf8(v.Lmoon), "untouched");
  EXPECT_EQ(Utf8(v.Moonrise), "untouched");
  EXPECT_EQ(v.Phase, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CalcMoonFailureTest,
    ::testing::Values(FailureCase{"OneDigitMonth",
                                  With([](MoonInputs& i) { i.Pdate = u"1/5/1997"; }),
                                  ErrorKind::kTypeMismatch},
                      FailureCase{"EmptyDate", With([](MoonInputs& i) { i.Pdate = u""; }),
                                  ErrorKind::kTypeMismatch},
                      FailureCase{"EmptyTime", With([](MoonInputs& i) { i.Ptime = u""; }),
                                  ErrorKind::kTypeMismatch},
                      FailureCase{"TwoDigitYear",
                                  With([](MoonInputs& i) { i.Pdate = u"12/23/97"; }),
                                  ErrorKind::kTypeMismatch}),
    testing_support::RowName());

struct HostileCase {
  const char* name;
  MoonInputs inputs;
};

void PrintTo(const HostileCase& row, std::ostream* out) { *out << row.name; }

class CalcMoonHostileTest : public ::testing::TestWithParam<HostileCase> {};

// Absurd numbers end the call, normally or with the library's failure; nothing hangs or
// crashes.
TEST_P(CalcMoonHostileTest, Ends) {
  const MoonInputs& inputs = GetParam().inputs;
  MoonVariables v(inputs);
  try {
    CallCalcMoon(inputs, v);
  } catch (const RuntimeError&) {
  }
  SUCCEED();
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CalcMoonHostileTest,
    ::testing::Values(
        HostileCase{"HugeZone", With([](MoonInputs& i) { i.Ptz = 1e300; })},
        HostileCase{"HugeNegativeZone", With([](MoonInputs& i) { i.Ptz = -1e300; })},
        HostileCase{"InfiniteZone", With([](MoonInputs& i) { i.Ptz = kInfinity; })},
        HostileCase{"NaNZone", With([](MoonInputs& i) { i.Ptz = kNaN; })},
        HostileCase{"NaNLatitude", With([](MoonInputs& i) { i.Platz = kNaN; })},
        HostileCase{"HugeLatitude", With([](MoonInputs& i) { i.Platz = 1e300; })},
        HostileCase{"InfiniteLatitude", With([](MoonInputs& i) { i.Platz = -kInfinity; })},
        HostileCase{"NaNLongitude", With([](MoonInputs& i) { i.Lng = kNaN; })},
        HostileCase{"HugeLongitude", With([](MoonInputs& i) { i.Lng = 1e300; })},
        HostileCase{"InfinitePie", With([](MoonInputs& i) { i.Pie = kInfinity; })},
        HostileCase{"FarYear", With([](MoonInputs& i) { i.Pdate = u"12/31/9999"; })},
        HostileCase{"NegativeYear", With([](MoonInputs& i) { i.Pdate = u"01/01/-999"; })},
        HostileCase{"MonthNinetyNine", With([](MoonInputs& i) { i.Pdate = u"99/99/1997"; })},
        HostileCase{"HourNinetyNine", With([](MoonInputs& i) { i.Ptime = u"99:99"; })}),
    testing_support::RowName());

}  // namespace
}  // namespace nuvari
