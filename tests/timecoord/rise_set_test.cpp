#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "library/core/calendar.h"
#include "library/core/fields.h"
#include "library/core/numeric.h"
#include "library/core/runtime_error.h"
#include "library/face/method_calls.h"
#include "library/timecoord/rise_set_geometry.h"
#include "platform/component/text.h"

namespace nuvari {
namespace {

constexpr double Deg(double degrees) { return degrees * 0.01745329252; }
constexpr double kPi = 3.141592653589793;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// 34 arc minutes, the horizon allowance of a star.
const double kStarAllowance = CalcRadians(ConvertToDecimal(0, 34, 0));

struct StatusCase {
  const char* name;
  double phi, delta, x;  // radians
  int status;
};

void PrintTo(const StatusCase& row, std::ostream* out) { *out << row.name; }

class RiseSetStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(RiseSetStatusTest, ClassifiesThePath) {
  const StatusCase& c = GetParam();
  EXPECT_EQ(RiseSetHourAngles(c.phi, c.delta, 12, c.x).status, c.status);
}

// The boundary rows put the object on the horizon at its lowest (or highest) point, where the
// cosine of the hour angle comes out as exactly -1 (or 1): such an object still rises and sets.
constexpr double kBoundaryPhi = 0.549;
constexpr double kBoundaryDelta = 1.0217963267948966;  // pi/2 - 0.549

// clang-format off
INSTANTIATE_TEST_SUITE_P(Paths, RiseSetStatusTest, ::testing::Values(
  //          name                          phi               delta            x     status
  StatusCase{"ObserverAtNorthPole",         Deg(90),          Deg(20),         0.01, kNoGeometry},
  StatusCase{"ObserverAtSouthPole",         Deg(-90),         Deg(20),         0.01, kNoGeometry},
  StatusCase{"ObjectAtNorthPole",           Deg(40),          Deg(90),         0.01, kNoGeometry},
  StatusCase{"ObjectAtSouthPole",           Deg(40),          Deg(-90),        0.01, kNoGeometry},
  StatusCase{"Circumpolar",                 Deg(40),          Deg(60),         0.01, kNeverSets},
  StatusCase{"BelowTheHorizon",             Deg(40),          Deg(-60),        0.01, kNeverRises},
  StatusCase{"SouthernCircumpolar",         Deg(-40),         Deg(-60),        0.01, kNeverSets},
  StatusCase{"SouthernBelowTheHorizon",     Deg(-40),         Deg(60),         0.01, kNeverRises},
  StatusCase{"Equator",                     0,                Deg(80),         0.01, kRisesAndSets},
  // The allowance lifts a star that would stay just below the horizon, and keeps one that
  // would just dip below it from setting.
  StatusCase{"RisesByTheAllowance",         Deg(40),          Deg(-50.4),      kStarAllowance, kRisesAndSets},
  StatusCase{"BelowWithoutAllowance",       Deg(40),          Deg(-50.4),      0,    kNeverRises},
  StatusCase{"CircumpolarByTheAllowance",   Deg(40),          Deg(49.6),       kStarAllowance, kNeverSets},
  StatusCase{"SetsWithoutAllowance",        Deg(40),          Deg(49.6),       0,    kRisesAndSets},
  StatusCase{"GrazesNorthHorizon",          kBoundaryPhi,     kBoundaryDelta,  0,    kRisesAndSets},
  StatusCase{"GrazesSouthHorizon",          kBoundaryPhi,     -kBoundaryDelta, 0,    kRisesAndSets},
  // Within the allowance of a pole the shifted declination passes the pole: the star still
  // circles it (it was once taken for one that never rises), wherever the pole is above the
  // horizon, and one near the other pole still never rises.
  StatusCase{"NearNorthPoleFromTheNorth",   Deg(60),          Deg(89.8),       kStarAllowance, kNeverSets},
  StatusCase{"NearNorthPoleFromTheTropics", Deg(6.66),        Deg(89.6),       kStarAllowance, kNeverSets},
  StatusCase{"NearSouthPoleFromTheSouth",   Deg(-35),         Deg(-89.7),      kStarAllowance, kNeverSets},
  StatusCase{"NearSouthPoleFromTheNorth",   Deg(35),          Deg(-89.7),      kStarAllowance, kNeverRises},
  StatusCase{"NearNorthPoleFromTheSouth",   Deg(-35),         Deg(89.7),       kStarAllowance, kNeverRises},
  StatusCase{"NotANumberFlowsThrough",      kNaN,             Deg(20),         0.01, kRisesAndSets}),
  [](const auto& row) { return std::string(row.param.name); });
// clang-format on

struct PathCase {
  const char* name;
  double latitude, declination, alpha;  // degrees, degrees, hours
};

void PrintTo(const PathCase& row, std::ostream* out) { *out << row.name; }

class RiseSetPathTest : public ::testing::TestWithParam<PathCase> {};

// The method corrects the horizon to first order in the allowance; compared with the exact
// spherical triangle for the refracted horizon it stays within 15 s of time and 0.06 degrees of
// azimuth over these latitudes and declinations, while a correction of the wrong sign would be
// off by minutes.
TEST_P(RiseSetPathTest, AgreesWithTheExactHorizonTriangle) {
  const PathCase& c = GetParam();
  const double phi = c.latitude * kPi / 180;
  const double delta = c.declination * kPi / 180;
  const double x = kStarAllowance;
  const RiseSetGeometry g = RiseSetHourAngles(phi, delta, c.alpha, x);
  ASSERT_EQ(g.status, kRisesAndSets);

  const double cos_h0 =
      (std::sin(-x) - std::sin(phi) * std::sin(delta)) / (std::cos(phi) * std::cos(delta));
  const double h0_hours = std::acos(cos_h0) * 12 / kPi;
  const double cos_azimuth =
      (std::sin(delta) - std::sin(phi) * std::sin(-x)) / (std::cos(phi) * std::cos(-x));
  const double azimuth = std::acos(cos_azimuth);
  EXPECT_NEAR(g.Sr, std::fmod(c.alpha - h0_hours + 48, 24), 0.005);
  EXPECT_NEAR(g.Ss, std::fmod(c.alpha + h0_hours, 24), 0.005);
  EXPECT_NEAR(g.Ar, azimuth, 0.001);
  EXPECT_NEAR(g.As, 2 * kPi - azimuth, 0.001);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Positions, RiseSetPathTest, ::testing::Values(
  //        name                       latitude  declination       alpha
  PathCase{"Demonstration",            39.8,     14.233333333333,  12.366666666667},
  PathCase{"SouthernObserver",         -33.9,    -20,              4.5},
  PathCase{"HighNorthernSummer",       50,       23,               6},
  PathCase{"EquatorOnEquator",         0,        0,                0.2},
  PathCase{"SettingPastMidnight",      45,       -10,              23.5},
  PathCase{"SouthernNorthernStar",     -20,      25,               18}),
  [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// Where sin(phi) / cos(delta) lies beyond +-1 it is limited, so the declination moves by the full
// allowance, as if the object stood x further north (south for a southern observer) without an
// allowance. Only an object that the allowance lifts over the horizon rises there.
TEST(RiseSetHourAnglesTest, LimitsTheHorizonSlopeBeyondTheZenith) {
  struct Row {
    double phi, delta, shift;
  };
  const Row rows[] = {{Deg(40), Deg(-50.4), kStarAllowance},
                      {Deg(-40), Deg(50.4), -kStarAllowance}};
  for (const Row& row : rows) {
    ASSERT_GT(std::fabs(std::sin(row.phi) / std::cos(row.delta)), 1);
    const RiseSetGeometry with = RiseSetHourAngles(row.phi, row.delta, 3, kStarAllowance);
    const RiseSetGeometry shifted = RiseSetHourAngles(row.phi, row.delta + row.shift, 3, 0);
    ASSERT_EQ(with.status, kRisesAndSets);
    ASSERT_EQ(shifted.status, kRisesAndSets);
    EXPECT_NEAR(with.Sr, shifted.Sr, 1e-9);
    EXPECT_NEAR(with.Ss, shifted.Ss, 1e-9);
    EXPECT_NEAR(with.Ar, shifted.Ar, 1e-12);
  }
}

// An object that touches the horizon exactly in the north or the south: rounding carries the
// cosine of the azimuth a hair past +-1, which must still give 0 or 180 degrees.
TEST(RiseSetHourAnglesTest, AzimuthOnTheMeridianIsANumber) {
  struct Row {
    double delta, azimuth_cosine;
  };
  const Row rows[] = {{kBoundaryDelta, 1}, {-kBoundaryDelta, -1}};
  for (const Row& row : rows) {
    ASSERT_GT(std::fabs(std::sin(row.delta) / std::cos(kBoundaryPhi)), 1);
    const RiseSetGeometry g = RiseSetHourAngles(kBoundaryPhi, row.delta, 6, 0);
    ASSERT_EQ(g.status, kRisesAndSets);
    EXPECT_EQ(g.Ar, CalcACS(row.azimuth_cosine));
    EXPECT_EQ(g.As, 6.283185308 - CalcACS(row.azimuth_cosine));
  }
}

}  // namespace
}  // namespace nuvari

namespace nuvari {
namespace {

// The demonstration's star and observer; each case changes a few inputs.
struct RiseSetInputs {
  double Lng = 89;
  const char16_t* PSTD = u"D";
  const char16_t* Pdate = u"12/22/1997";
  double Platz = 39.8;
  double Ptz = 5;
  const char16_t* userealtime = u"N";
  double RAhours = 12, RAminutes = 22, RAseconds = 0;
  double DECdegrees = 14, DECminutes = 14, DECseconds = 0;
};

struct RiseSetOutputs {
  double Lng;
  float err1;
  std::u16string RiseTime, setTime;
};

constexpr float kUntouchedStatus = 7;

RiseSetOutputs CallRiseSet(const RiseSetInputs& in) {
  RiseSetOutputs out{in.Lng, kUntouchedStatus, u"", u""};
  component::Text rise(u"rise as passed");
  component::Text set(u"set as passed");
  try {
    RiseSetCall(out.Lng, in.PSTD, in.Pdate, in.Platz, in.Ptz, in.userealtime, in.RAhours,
                in.RAminutes, in.RAseconds, in.DECdegrees, in.DECminutes, in.DECseconds, out.err1,
                *rise.address(), *set.address());
  } catch (...) {
    out.RiseTime = rise.view();
    out.setTime = set.view();
    throw;
  }
  out.RiseTime = rise.view();
  out.setTime = set.view();
  return out;
}

struct TimesCase {
  const char* name;
  const char16_t* PSTD;
  double Ptz;
  const char16_t* rise;
  const char16_t* set;
};

void PrintTo(const TimesCase& row, std::ostream* out) { *out << row.name; }

class RiseSetTimesTest : public ::testing::TestWithParam<TimesCase> {};

// The star rises at 5:22 and sets at 19:04 universal time; the zone and the daylight hour move
// the hours only.
TEST_P(RiseSetTimesTest, WritesLocalClockTimes) {
  const TimesCase& c = GetParam();
  RiseSetInputs in;
  in.PSTD = c.PSTD;
  in.Ptz = c.Ptz;
  const RiseSetOutputs out = CallRiseSet(in);
  EXPECT_EQ(out.err1, 0.0f);
  EXPECT_EQ(out.RiseTime, c.rise);
  EXPECT_EQ(out.setTime, c.set);
  EXPECT_EQ(out.Lng, -89.0 / 15);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Zones, RiseSetTimesTest, ::testing::Values(
  //        name                           PSTD    Ptz   rise      set
  TimesCase{"DemonstrationDaylight",       u"D",   5,    u"01:22", u"15:04"},
  TimesCase{"StandardTime",                u"S",   5,    u"00:22", u"14:04"},
  TimesCase{"AnyOtherTextIsDaylight",      u"s",   5,    u"01:22", u"15:04"},
  TimesCase{"Greenwich",                   u"D",   0,    u"05:22", u"19:04"},
  // East of Greenwich the daylight hour is never applied.
  TimesCase{"EastDaylightIgnored",         u"D",   -2,   u"07:22", u"21:04"},
  TimesCase{"EastPastMidnight",            u"S",   -5,   u"10:22", u"00:04"},
  // A zone that is not a whole number of hours moves the minutes by its fraction, taken to the
  // nearest minute (5.4 hours: 5 h 24 min), and the hour stays a whole clock hour.
  TimesCase{"HalfHourZoneStandard",        u"S",   5.5,  u"23:52", u"13:34"},
  TimesCase{"HalfHourZoneDaylight",        u"D",   5.5,  u"00:52", u"14:34"},
  TimesCase{"FractionalZoneToTheMinute",   u"S",   5.4,  u"23:58", u"13:40"},
  TimesCase{"FractionalZoneCarriesMinutes", u"S",  5.6,  u"23:46", u"13:28"},
  TimesCase{"OddFractionNearestMinute",    u"S",   5.3333, u"00:02", u"13:44"}),
  [](const auto& row) { return std::string(row.param.name); });
// clang-format on

struct StatusRow {
  const char* name;
  double Platz, DECdegrees;
  float err1;
};

void PrintTo(const StatusRow& row, std::ostream* out) { *out << row.name; }

class RiseSetNoEventTest : public ::testing::TestWithParam<StatusRow> {};

TEST_P(RiseSetNoEventTest, ReportsTheStatusAndLeavesTheTimes) {
  const StatusRow& c = GetParam();
  RiseSetInputs in;
  in.Platz = c.Platz;
  in.DECdegrees = c.DECdegrees;
  in.DECminutes = 0;
  const RiseSetOutputs out = CallRiseSet(in);
  EXPECT_EQ(out.err1, c.err1);
  EXPECT_EQ(out.RiseTime, u"rise as passed");
  EXPECT_EQ(out.setTime, u"set as passed");
  EXPECT_EQ(out.Lng, -89.0 / 15);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Statuses, RiseSetNoEventTest, ::testing::Values(
  //        name                   Platz  DECdegrees  err1
  StatusRow{"ObserverAtNorthPole", 90,    14,         2},
  StatusRow{"ObserverAtSouthPole", -90,   14,         2},
  StatusRow{"StarAtNorthPole",     39.8,  90,         2},
  StatusRow{"StarAtSouthPole",     39.8,  -90,        2},
  StatusRow{"Circumpolar",         40,    60,         -1},
  StatusRow{"NeverRises",          40,    -60,        1},
  StatusRow{"CircumpolarNearThePole", 89, 89.9,       -1}),
  [](const auto& row) { return std::string(row.param.name); });
// clang-format on

ClockReading DemonstrationDay() { return ClockReading{12, 22, 1997, 23, 59}; }

TEST(RiseSetTest, SystemClockReplacesTheDate) {
  SetClockSource(&DemonstrationDay);
  RiseSetInputs in;
  in.Pdate = u"not a date";
  in.userealtime = u"Y";
  const RiseSetOutputs out = CallRiseSet(in);
  SetClockSource(nullptr);
  EXPECT_EQ(out.err1, 0.0f);
  EXPECT_EQ(out.RiseTime, u"01:22");
  EXPECT_EQ(out.setTime, u"15:04");
}

struct BadDateCase {
  const char* name;
  const char16_t* Pdate;
  const char16_t* userealtime;
};

void PrintTo(const BadDateCase& row, std::ostream* out) { *out << row.name; }

class RiseSetBadDateTest : public ::testing::TestWithParam<BadDateCase> {};

TEST_P(RiseSetBadDateTest, FailsAfterOverwritingOnlyTheLongitude) {
  const BadDateCase& c = GetParam();
  RiseSetInputs in;
  in.Pdate = c.Pdate;
  in.userealtime = c.userealtime;
  double Lng = in.Lng;
  float err1 = kUntouchedStatus;
  component::Text rise(u"rise as passed");
  component::Text set(u"set as passed");
  try {
    RiseSetCall(Lng, in.PSTD, in.Pdate, in.Platz, in.Ptz, in.userealtime, in.RAhours, in.RAminutes,
                in.RAseconds, in.DECdegrees, in.DECminutes, in.DECseconds, err1, *rise.address(),
                *set.address());
    FAIL() << "no failure";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kTypeMismatch);
  }
  EXPECT_EQ(Lng, -89.0 / 15);
  EXPECT_EQ(err1, kUntouchedStatus);
  EXPECT_EQ(rise.view(), u"rise as passed");
  EXPECT_EQ(set.view(), u"set as passed");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dates, RiseSetBadDateTest, ::testing::Values(
  BadDateCase{"OneDigitMonth",        u"1/5/1997",   u"N"},
  BadDateCase{"DayNotANumber",        u"12/x2/1997", u"N"},
  BadDateCase{"YearNotANumber",       u"12/22/19a7", u"N"},
  BadDateCase{"TwoDigitYear",         u"12/22/97",   u"N"},
  BadDateCase{"Empty",                u"",           u"N"},
  BadDateCase{"LowerCaseYIsNoClock",  u"not a date", u"y"}),
  [](const auto& row) { return std::string(row.param.name); });
// clang-format on

struct HostileCase {
  const char* name;
  double Platz, Ptz, RAhours;
  const char16_t* rise;
  const char16_t* set;
};

void PrintTo(const HostileCase& row, std::ostream* out) { *out << row.name; }

class RiseSetHostileTest : public ::testing::TestWithParam<HostileCase> {};

// Inputs far outside their ranges still give a status of 0 and defined texts: an hour that is
// not a finite number prints as the number's plain text, and one beyond a day's wrap keeps its
// sign and digits.
TEST_P(RiseSetHostileTest, GivesDefinedTexts) {
  const HostileCase& c = GetParam();
  RiseSetInputs in;
  in.PSTD = u"S";
  in.Platz = c.Platz;
  in.Ptz = c.Ptz;
  in.RAhours = c.RAhours;
  const RiseSetOutputs out = CallRiseSet(in);
  EXPECT_EQ(out.err1, 0.0f);
  EXPECT_EQ(out.RiseTime, c.rise);
  EXPECT_EQ(out.setTime, c.set);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// clang-format off
INSTANTIATE_TEST_SUITE_P(Inputs, RiseSetHostileTest, ::testing::Values(
  //          name                 Platz  Ptz     RAhours  rise               set
  HostileCase{"ZoneBeyondADay",    39.8,  30,     12,      u"-01:22",         u"13:04"},
  HostileCase{"HugeZone",          39.8,  1e300,  12,      u"-1E+300:22",     u"-1E+300:04"},
  HostileCase{"HugeEastZone",      39.8,  -1e20,  12,      u"1E+20:22",       u"1E+20:04"},
  HostileCase{"ZoneNotANumber",    39.8,  kNaN,   12,      u"NaN:22",         u"NaN:04"},
  HostileCase{"LatitudeNotANumber", kNaN, 5,      12,      u"NaN:NaN",        u"NaN:NaN"},
  HostileCase{"InfiniteZone",      39.8,  -kInf,  12,      u"Infinity:22",    u"Infinity:04"}),
  [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// Ordinary observers and stars: each clock time is that of the event on the local date, computed
// directly from the same horizon geometry with the standard sidereal time of the date: the
// local clock time L at which the Greenwich sidereal time equals the event's (taken as a time of
// day, reduced into 0..24). East of Greenwich that sidereal time can fall below zero; the hour
// then used to stay negative and the text could be up to two hours wrong. The method takes the
// sidereal time of 0h of the local date as that of the universal date, so where the event's
// universal date is another day it may take the neighbouring event, 3 min 56 s away.
//
// `zone_of` gives the zone (hours west of Greenwich) of an observer east of Greenwich by `east`
// degrees, and may move the observer; the count of stars that rose and set is returned.
template <typename ZoneOf>
int CompareWithTheEventsOnTheLocalDate(std::uint32_t seed, int stars, ZoneOf zone_of) {
  std::mt19937 random(seed);
  auto uniform = [&random](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  const double first_day = DayNumber(1, 1, 1950);
  const double last_day = DayNumber(31, 12, 2050);
  int compared = 0;
  for (int k = 0; k < stars; ++k) {
    const double day_number = std::floor(uniform(first_day, last_day));
    std::int16_t year = 0, month = 0;
    double day = 0;
    CalcCalendarDate(day_number, year, month, day);
    day = std::floor(day);  // a whole day number is noon
    double east = uniform(-180, 180);
    const double zone = zone_of(east, random);  // hours west of Greenwich
    const double ra = uniform(0, 24);
    const double dec = uniform(-40, 40);
    const double platz = uniform(-55, 55);

    const std::u16string pdate = [&] {
      std::u16string text;
      for (const int field : {static_cast<int>(month), static_cast<int>(day)}) {
        text += static_cast<char16_t>(u'0' + field / 10);
        text += static_cast<char16_t>(u'0' + field % 10);
        text += u'/';
      }
      for (const int divisor : {1000, 100, 10, 1}) {
        text += static_cast<char16_t>(u'0' + year / divisor % 10);
      }
      return text;
    }();
    RiseSetInputs in;
    in.Lng = -east;
    in.PSTD = u"S";
    in.Pdate = pdate.c_str();
    in.Platz = platz;
    in.Ptz = zone;
    in.RAhours = std::floor(ra);
    in.RAminutes = (ra - in.RAhours) * 60;
    in.RAseconds = 0;
    in.DECdegrees = dec;
    in.DECminutes = 0;
    in.DECseconds = 0;
    const RiseSetOutputs out = CallRiseSet(in);
    if (out.err1 != 0) continue;

    const double alpha = ConvertToDecimal(in.RAseconds, in.RAminutes, in.RAhours);
    const RiseSetGeometry g = RiseSetHourAngles(
        CalcRadians(platz), CalcRadians(ConvertToDecimal(0, 0, dec)), alpha, kStarAllowance);
    // Sidereal time at 0h universal time of the local date, hours, and the sidereal rate.
    const double jd0 = DayNumber(day, month, year) + 2415020;
    const double t = (jd0 - 2451545.0) / 36525;
    const double gmst0 = 6.697374558 + 0.06570982441908 * (jd0 - 2451545.0) + 0.000026 * t * t;
    constexpr double kSiderealRate = 1.00273790935;
    auto turn = [](double hours) { return std::fmod(std::fmod(hours, 24) + 24, 24); };
    struct Expected {
      int minutes;    // local clock time, whole minutes
      int tolerance;  // minutes
    };
    auto expected = [&](double sidereal) {
      const double gst = turn(sidereal - east / 15);
      // Local midnight is universal time `zone`; the event follows it by this much clock time.
      const double local = turn(gst - gmst0 - kSiderealRate * zone) / kSiderealRate;
      // The method finds the event within the universal day of the local date: where the event
      // on the local date falls on another universal day, or so near its midnight that the day
      // holds the event twice, it may take the neighbouring one.
      const double ut = local + zone;
      constexpr double kDayShift = 0.0657;  // hours of clock time per sidereal day
      const bool unambiguous = ut >= kDayShift && ut < 24 - kDayShift;
      return Expected{static_cast<int>(std::floor(local * 60)), unambiguous ? 2 : 6};
    };
    auto shown_minutes = [](const std::u16string& text) {
      return ((text[0] - u'0') * 10 + (text[1] - u'0')) * 60 + (text[3] - u'0') * 10 +
             (text[4] - u'0');
    };
    auto apart = [](int a, int b) {
      const int d = std::abs(a - b) % 1440;
      return std::min(d, 1440 - d);
    };
    if (out.RiseTime.size() != 5 || out.setTime.size() != 5) {
      ADD_FAILURE() << component::Utf8FromUtf16(out.RiseTime) << ", "
                    << component::Utf8FromUtf16(out.setTime);
      continue;
    }
    const Expected rise = expected(g.Sr);
    const Expected set = expected(g.Ss);
    EXPECT_LE(apart(shown_minutes(out.RiseTime), rise.minutes), rise.tolerance)
        << component::Utf8FromUtf16(pdate) << " east " << east << " zone " << zone << " ra " << ra
        << " dec " << dec << " lat " << platz << ": rises "
        << component::Utf8FromUtf16(out.RiseTime);
    EXPECT_LE(apart(shown_minutes(out.setTime), set.minutes), set.tolerance)
        << component::Utf8FromUtf16(pdate) << " east " << east << " zone " << zone << " ra " << ra
        << " dec " << dec << " lat " << platz << ": sets " << component::Utf8FromUtf16(out.setTime);
    ++compared;
  }
  return compared;
}

TEST(RiseSetTest, ClockTimesAreThoseOfTheEventsOnTheLocalDate) {
  const int compared = CompareWithTheEventsOnTheLocalDate(
      20261222, 4000, [](double east, std::mt19937&) { return -std::round(east / 15); });
  EXPECT_GT(compared, 3000);  // most of the stars rise and set
}

// The same in the zones that are not a whole number of hours, each observer within a few degrees
// of its zone's meridian: the fraction of the zone must move the minutes, not round the hour.
TEST(RiseSetTest, ClockTimesInZonesOfHalfAndQuarterHours) {
  constexpr double kZones[] = {-5.5, -5.75, -3.5, -4.5, -6.5, -9.5, -10.5, -12.75, -8.75, 3.5, 9.5};
  const int compared =
      CompareWithTheEventsOnTheLocalDate(20270115, 3000, [&](double& east, std::mt19937& random) {
        const double zone = kZones[random() % std::size(kZones)];
        east = -zone * 15 + std::uniform_real_distribution<double>(-8, 8)(random);
        return zone;
      });
  EXPECT_GT(compared, 2000);
}

}  // namespace
}  // namespace nuvari
