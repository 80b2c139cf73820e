#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "library/core/calendar.h"
#include "library/core/fields.h"
#include "library/core/runtime_error.h"
#include "library/face/method_calls.h"
#include "platform/component/text.h"

namespace nuvari {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The inputs of one CalcSun call (the demonstration call unless changed) and its outputs, which
// start as the marker "unset" so that a test sees which ones the call wrote.
struct SunCall {
  double pie = kPi;
  std::u16string Pdate = u"12/23/1997";
  std::u16string Ptime = u"12:15";
  double plonz = 89.03;
  double Ptz = 6;
  double Platz = 42.41;
  std::u16string PWE = u"W";
  std::u16string userealtime = u"N";
  std::u16string PSTD = u"S";
  Bool16 edate = kFalse;

  double TrueDistance = -1;
  // TrueLongitude, TrueRa, TrueDec, ApparentLongitude, ApparentRA, ApparentDeclination,
  // AngDiameter, Sunrise, Sunset, AzimuthRising, AzimuthSetting, MorningTW, EveningTW.
  std::array<component::Text, 13> texts;

  SunCall() {
    for (auto& t : texts) t = component::Text(u"unset");
  }

  void Run() {
    CalcSunCall(pie, Pdate, Ptime, plonz, Ptz, Platz, PWE, userealtime, PSTD, *texts[0].address(),
                TrueDistance, *texts[1].address(), *texts[2].address(), *texts[3].address(),
                *texts[4].address(), *texts[5].address(), *texts[6].address(), *texts[7].address(),
                *texts[8].address(), *texts[9].address(), *texts[10].address(),
                *texts[11].address(), *texts[12].address(), edate);
  }

  std::u16string_view TrueLongitude() const { return texts[0].view(); }
  std::u16string_view TrueRa() const { return texts[1].view(); }
  std::u16string_view TrueDec() const { return texts[2].view(); }
  std::u16string_view ApparentLongitude() const { return texts[3].view(); }
  std::u16string_view ApparentRA() const { return texts[4].view(); }
  std::u16string_view ApparentDeclination() const { return texts[5].view(); }
  std::u16string_view AngDiameter() const { return texts[6].view(); }
  std::u16string_view Sunrise() const { return texts[7].view(); }
  std::u16string_view Sunset() const { return texts[8].view(); }
  std::u16string_view AzimuthRising() const { return texts[9].view(); }
  std::u16string_view AzimuthSetting() const { return texts[10].view(); }
  std::u16string_view MorningTW() const { return texts[11].view(); }
  std::u16string_view EveningTW() const { return texts[12].view(); }
};

std::string Utf8(std::u16string_view s) { return component::Utf8FromUtf16(s); }

// "MM/DD/YYYY" of a day number.
std::u16string DateText(double day_number) {
  std::int16_t year = 0, month = 0;
  double day = 0;
  CalcCalendarDate(day_number, year, month, day);
  std::u16string text;
  for (int v : {int{month}, static_cast<int>(day), year / 100, year % 100}) {
    if (!text.empty() && text.size() < 6) text += u'/';
    text += static_cast<char16_t>(u'0' + v / 10);
    text += static_cast<char16_t>(u'0' + v % 10);
  }
  return text;
}

TEST(CalcSunTest, DemonstrationCall) {
  SunCall call;
  call.Run();
  EXPECT_EQ(call.TrueLongitude(), u"271 57 56");
  EXPECT_EQ(call.TrueDistance, 0.9836);
  EXPECT_EQ(call.TrueRa(), u"18 8 34");
  EXPECT_EQ(call.TrueDec(), u"-23 25 20");
  EXPECT_EQ(call.ApparentLongitude(), u"271 57 31.1");
  EXPECT_EQ(call.ApparentRA(), u"18 08 32");
  EXPECT_EQ(call.ApparentDeclination(), u"-23 25 21");
  EXPECT_EQ(call.AngDiameter(), u"32.5728");
  EXPECT_EQ(call.Sunrise(), u" 7h 23m 22s");
  EXPECT_EQ(call.Sunset(), u" 16h 27m 22s");
  EXPECT_EQ(call.AzimuthRising(), u" 121\u00B0 40'");
  EXPECT_EQ(call.AzimuthSetting(), u" 238\u00B0 20'");
  EXPECT_EQ(call.MorningTW(), u" 5h 36m");
  EXPECT_EQ(call.EveningTW(), u" 18h 13m");
}

// Where the Sun does not rise or set, the rise and set texts read "ERROR" and the azimuths and
// twilight texts keep the caller's values; the positions are written all the same.
struct NoEventCase {
  const char* name;
  const char16_t* Pdate;
  double Platz;
};
void PrintTo(const NoEventCase& row, std::ostream* out) { *out << row.name; }
class CalcSunNoEventTest : public ::testing::TestWithParam<NoEventCase> {};

TEST_P(CalcSunNoEventTest, ErrorTextsAndLaterOutputsKept) {
  SunCall call;
  call.Pdate = GetParam().Pdate;
  call.Platz = GetParam().Platz;
  call.Run();
  EXPECT_EQ(call.Sunrise(), u"ERROR");
  EXPECT_EQ(call.Sunset(), u"ERROR");
  EXPECT_EQ(call.AzimuthRising(), u"unset");
  EXPECT_EQ(call.AzimuthSetting(), u"unset");
  EXPECT_EQ(call.MorningTW(), u"unset");
  EXPECT_EQ(call.EveningTW(), u"unset");
  EXPECT_NE(call.TrueLongitude(), u"unset");
  EXPECT_NE(call.AngDiameter(), u"unset");
}

INSTANTIATE_TEST_SUITE_P(Cases, CalcSunNoEventTest,
                         ::testing::Values(NoEventCase{"NorthPole", u"12/23/1997", 90},
                                           NoEventCase{"SouthPole", u"06/21/1998", -90},
                                           NoEventCase{"PolarNight", u"12/23/1997", 75},
                                           NoEventCase{"MidnightSun", u"06/21/1998", 75},
                                           NoEventCase{"SouthernPolarNight", u"06/21/1998", -75},
                                           NoEventCase{"SouthernMidnightSun", u"12/23/1997", -75}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CalcSunTest, ContinuousTwilightMarksOnlyTheTwilightTexts) {
  SunCall call;
  call.Pdate = u"06/21/1998";
  call.Platz = 55;
  call.Run();
  EXPECT_EQ(call.MorningTW(), u"* ERROR *");
  EXPECT_EQ(call.EveningTW(), u"* ERROR *");
  EXPECT_NE(call.Sunrise(), u"ERROR");
  EXPECT_NE(call.AzimuthRising(), u"unset");
  EXPECT_NE(call.AzimuthSetting(), u"unset");
}

// Daylight time moves the clock times one hour later; the instant of the positions stays.
TEST(CalcSunTest, DaylightTimeMovesOnlyTheClockTimes) {
  SunCall call;
  call.PSTD = u"D";
  call.Run();
  EXPECT_EQ(call.TrueLongitude(), u"271 57 56");
  EXPECT_EQ(call.ApparentRA(), u"18 08 32");
  EXPECT_EQ(call.Sunrise(), u" 8h 23m 22s");
  EXPECT_EQ(call.Sunset(), u" 17h 27m 22s");
  EXPECT_EQ(call.AzimuthRising(), u" 121\u00B0 40'");
  EXPECT_EQ(call.MorningTW(), u" 6h 36m");
  EXPECT_EQ(call.EveningTW(), u" 19h 13m");
}

// Only "D" means daylight time, and only "W" and "E" shift into the local zone.
TEST(CalcSunTest, FlagsAreExactTexts) {
  SunCall lower_d;
  lower_d.PSTD = u"d";
  lower_d.Run();
  EXPECT_EQ(lower_d.Sunrise(), u" 7h 23m 22s");

  SunCall universal;
  universal.PWE = u"w";  // the longitude counts east, and the times stay universal
  universal.plonz = -89.03;
  universal.Run();
  EXPECT_EQ(universal.TrueLongitude(), u"271 57 56");
  EXPECT_EQ(universal.Sunrise(), u" 13h 23m 22s");
  EXPECT_EQ(universal.Sunset(), u" 22h 27m 22s");
}

// "E" gives the local hour 24 - Ptz + h: at Greenwich with Ptz 0 the times are universal.
TEST(CalcSunTest, EastShiftAtGreenwich) {
  SunCall call;
  call.Pdate = u"03/20/1998";
  call.Ptime = u"12:00";
  call.Ptz = 0;
  call.plonz = 0;
  call.Platz = 51.5;
  call.PWE = u"E";
  call.Run();
  // Near the equinox the Sun rises about 6 h and sets about 18 h universal time.
  const std::string rise = Utf8(call.Sunrise());
  const std::string set = Utf8(call.Sunset());
  EXPECT_EQ(rise.substr(0, 3), " 6h") << rise;
  EXPECT_EQ(set.substr(0, 4), " 18h") << set;
}

struct SignCase {
  const char* name;
  const char16_t* Ptime;  // Greenwich time on 1998 March 20, about the equinox
  const char* apparent_longitude_start;
  const char* apparent_declination_start;
};
void PrintTo(const SignCase& row, std::ostream* out) { *out << row.name; }
class CalcSunSignTest : public ::testing::TestWithParam<SignCase> {};

// Values between -1 and 0 degrees show their minus on the zero degrees, and a declination gets
// its "+" only when it is not negative: just after the equinox the apparent longitude is
// slightly negative and is not brought into 0..360.
TEST_P(CalcSunSignTest, SignOfSmallAngles) {
  SunCall call;
  call.Pdate = u"03/20/1998";
  call.Ptime = GetParam().Ptime;
  call.Ptz = 0;
  call.plonz = 0;
  call.PWE = u"E";
  call.Run();
  const std::string longitude = Utf8(call.ApparentLongitude());
  const std::string declination = Utf8(call.ApparentDeclination());
  const std::string want_longitude = GetParam().apparent_longitude_start;
  const std::string want_declination = GetParam().apparent_declination_start;
  EXPECT_EQ(longitude.substr(0, want_longitude.size()), want_longitude) << longitude;
  EXPECT_EQ(declination.substr(0, want_declination.size()), want_declination) << declination;
}

INSTANTIATE_TEST_SUITE_P(Equinox, CalcSunSignTest,
                         ::testing::Values(SignCase{"Before", u"18:00", "359 55 ", "-00 01 "},
                                           SignCase{"LongitudeBelowZero", u"19:50", "-0 0 ",
                                                    "-00 00 "},
                                           SignCase{"After", u"20:30", "0 1 ", "+00 00 "}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CalcSunTest, DayFirstDate) {
  SunCall call;
  call.Pdate = u"23/12/1997";
  call.edate = kTrue;
  call.Run();
  EXPECT_EQ(call.TrueLongitude(), u"271 57 56");
  EXPECT_EQ(call.Sunrise(), u" 7h 23m 22s");
  EXPECT_EQ(call.EveningTW(), u" 18h 13m");

  // Any other value than -1, 1 included, reads month first.
  SunCall one;
  one.Pdate = u"12/23/1997";
  one.edate = 1;
  one.Run();
  EXPECT_EQ(one.TrueLongitude(), u"271 57 56");
}

ClockReading DemonstrationClock() { return ClockReading{12, 23, 1997, 12, 15}; }

TEST(CalcSunTest, SystemClockReplacesDateAndTime) {
  SetClockSource(&DemonstrationClock);
  SunCall call;
  call.userealtime = u"Y";
  call.Pdate = u"garbage";
  call.Ptime = u"";
  call.Run();
  SetClockSource(nullptr);
  EXPECT_EQ(call.TrueLongitude(), u"271 57 56");
  EXPECT_EQ(call.ApparentDeclination(), u"-23 25 21");
  EXPECT_EQ(call.Sunrise(), u" 7h 23m 22s");
  EXPECT_EQ(call.EveningTW(), u" 18h 13m");
}

TEST(CalcSunTest, PieIsTheObjectsValue) {
  SunCall call;
  call.pie = 3;
  call.Run();
  EXPECT_EQ(call.TrueLongitude(), u"271 57 56");  // the theory itself does not use Pie
  EXPECT_NE(call.TrueRa(), u"18 8 34");
  EXPECT_NE(call.ApparentRA(), u"18 08 32");
}

// A Pie that is not a number makes the right ascension not a number; rounding its seconds fails
// the call with an overflow, after the true longitude and distance are written.
TEST(CalcSunTest, PieThatIsNotANumberFailsAtTheRightAscension) {
  SunCall call;
  call.pie = kNaN;
  try {
    call.Run();
    ADD_FAILURE() << "no failure";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kOverflow);
  }
  EXPECT_EQ(call.TrueLongitude(), u"271 57 56");
  EXPECT_EQ(call.TrueDistance, 0.9836);
  for (std::size_t i = 1; i < call.texts.size(); ++i) EXPECT_EQ(call.texts[i].view(), u"unset");
}

struct FailureCase {
  const char* name;
  const char16_t* Pdate;
  const char16_t* Ptime;
  Bool16 edate;
  ErrorKind kind;
};
void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }
class CalcSunFailureTest : public ::testing::TestWithParam<FailureCase> {};

// A field that does not read as a number fails the call before anything is written.
TEST_P(CalcSunFailureTest, FailsWithoutWriting) {
  SunCall call;
  call.Pdate = GetParam().Pdate;
  call.Ptime = GetParam().Ptime;
  call.edate = GetParam().edate;
  try {
    call.Run();
    ADD_FAILURE() << "no failure";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.kind(), GetParam().kind);
  }
  EXPECT_EQ(call.TrueDistance, -1);
  for (const auto& t : call.texts) EXPECT_EQ(t.view(), u"unset");
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CalcSunFailureTest,
    ::testing::Values(
        FailureCase{"OneDigitMonth", u"1/5/1997", u"12:15", kFalse, ErrorKind::kTypeMismatch},
        FailureCase{"DayFirstOneDigitDay", u"1/12/1997", u"12:15", kTrue, ErrorKind::kTypeMismatch},
        FailureCase{"EmptyDate", u"", u"12:15", kFalse, ErrorKind::kTypeMismatch},
        // The Sun's own reading takes the year leniently, the Greenwich conversion strictly.
        FailureCase{"TwoDigitYear", u"12/23/97", u"12:15", kFalse, ErrorKind::kTypeMismatch},
        FailureCase{"BadTime", u"12/23/1997", u"x2:15", kFalse, ErrorKind::kTypeMismatch}),
    [](const auto& row) { return std::string(row.param.name); });

// A year of daily calls at one place: every call succeeds with rise before set, twilight
// around them and the distance within the orbit.
TEST(CalcSunTest, YearOfDailyCalls) {
  const double first = DayNumber(1, 12, 1997);
  for (int k = 0; k <= 365; ++k) {
    SunCall call;
    call.Pdate = DateText(first + k);
    call.Platz = 42.4;
    ASSERT_NO_THROW(call.Run()) << Utf8(call.Pdate);
    EXPECT_GT(call.TrueDistance, 0.983) << Utf8(call.Pdate);
    EXPECT_LT(call.TrueDistance, 1.017) << Utf8(call.Pdate);
    const std::string rise = Utf8(call.Sunrise());
    const std::string set = Utf8(call.Sunset());
    ASSERT_NE(rise, "ERROR") << Utf8(call.Pdate);
    EXPECT_LT(std::stoi(rise), std::stoi(set)) << Utf8(call.Pdate);
    EXPECT_LE(std::stoi(Utf8(call.MorningTW())), std::stoi(rise)) << Utf8(call.Pdate);
    EXPECT_GE(std::stoi(Utf8(call.EveningTW())), std::stoi(set)) << Utf8(call.Pdate);
  }
  EXPECT_EQ(DateText(first + 365), u"12/01/1998");
}

// Every latitude on every day of a year ends, with either both event texts or "ERROR".
TEST(CalcSunTest, LatitudeSweepEnds) {
  const double first = DayNumber(1, 1, 1998);
  for (int k = 0; k < 365; ++k) {
    for (int lat = -90; lat <= 90; ++lat) {
      SunCall call;
      call.Pdate = DateText(first + k);
      call.Platz = lat;
      ASSERT_NO_THROW(call.Run()) << Utf8(call.Pdate) << " " << lat;
      EXPECT_EQ(call.Sunrise() == u"ERROR", call.Sunset() == u"ERROR");
    }
  }
}

struct HostileCase {
  const char* name;
  double plonz, Ptz, Platz;
};
void PrintTo(const HostileCase& row, std::ostream* out) { *out << row.name; }
class CalcSunHostileTest : public ::testing::TestWithParam<HostileCase> {};

// Absurd numbers end the call, normally or with a failure; they never crash or hang it.
TEST_P(CalcSunHostileTest, Ends) {
  SunCall call;
  call.plonz = GetParam().plonz;
  call.Ptz = GetParam().Ptz;
  call.Platz = GetParam().Platz;
  try {
    call.Run();
  } catch (const RuntimeError&) {
  }
  SUCCEED();
}

INSTANTIATE_TEST_SUITE_P(Inputs, CalcSunHostileTest,
                         ::testing::Values(HostileCase{"HugeZone", 89.03, 1e300, 42.41},
                                           HostileCase{"HugeEastZone", 89.03, -1e300, 42.41},
                                           HostileCase{"InfiniteZone", 89.03, kInf, 42.41},
                                           HostileCase{"NaNZone", 89.03, kNaN, 42.41},
                                           HostileCase{"NaNLongitude", kNaN, 6, 42.41},
                                           HostileCase{"HugeLongitude", 1e300, 6, 42.41},
                                           HostileCase{"NaNLatitude", 89.03, 6, kNaN},
                                           HostileCase{"InfiniteLatitude", 89.03, 6, -kInf},
                                           HostileCase{"HugeLatitude", 89.03, 6, 1e300},
                                           HostileCase{"AllNaN", kNaN, kNaN, kNaN}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace nuvari
