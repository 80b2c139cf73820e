/*
 * Checks the result texts of the lunar calculation by comparing each with an exact expected
 * string. One table of cases covers angles, hours, declinations and azimuths: Render picks the
 * function for the case's form and turns its UTF-16 text into UTF-8, so that the expected texts
 * can be plain literals. A second table gives hours and minutes directly to MoonTimeText. The
 * cases gather where such texts easily go wrong: rounding that carries into the next unit, signs
 * on values between minus one and zero, and hours outside the day.
 */
#include <gtest/gtest.h>

#include <string>

#include "library/core/numeric.h"
#include "library/core/result_texts.h"
#include "platform/component/text.h"
#include "tests/support/row_name.h"

namespace nuvari {
namespace {

enum class Form { kAngle, kHour, kDeclination, kAzimuth };

struct FormCase {
  const char* name;
  Form form;
  double value;
  const char* text;  // UTF-8
};

void PrintTo(const FormCase& row, std::ostream* out) { *out << row.name; }

// The switch has a branch for each Form; a new form needs its own, or the text would stay as it
// was constructed.
std::string Render(Form form, double value) {
  ResultText text;
  switch (form) {
    case Form::kAngle:
      text = MoonAngleText(value);
      break;
    case Form::kHour:
      text = MoonHourText(value);
      break;
    case Form::kDeclination:
      text = MoonDeclinationText(value);
      break;
    case Form::kAzimuth:
      text = MoonAzimuthText(value);
      break;
  }
  return component::Utf8FromUtf16(text.view());
}

class MoonTextFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(MoonTextFormTest, WritesTheForm) {
  EXPECT_EQ(Render(GetParam().form, GetParam().value), GetParam().text);
}

// Sexagesimal values from their parts: seconds, minutes, whole units.
double Dms(double d, double m, double s) { return ConvertToDecimal(s, m, d); }

INSTANTIATE_TEST_SUITE_P(
    Values, MoonTextFormTest,
    ::testing::Values(
        FormCase{"AngleRoundsTheSeconds", Form::kAngle, Dms(123, 27, 21.6), " 123\u00B0 27' 22\""},
        FormCase{"AngleHalfSecondToEven", Form::kAngle, Dms(3, 9, 24.5), " 3\u00B0 9' 24\""},
        FormCase{"AngleCarriesIntoDegrees", Form::kAngle, Dms(359, 59, 59.6), " 360\u00B0 0' 0\""},
        FormCase{"AngleNegative", Form::kAngle, Dms(-5, 59, 59.6), "-6\u00B0 0' 0\""},
        FormCase{"AngleBetweenMinusOneAndZero", Form::kAngle, -0.5, "-0\u00B0 30' 0\""},
        FormCase{"HourTwoDigits", Form::kHour, Dms(5, 7, 9.4), "05h07m09s"},
        FormCase{"HourNotWrapped", Form::kHour, Dms(23, 59, 59.6), "24h00m00s"},
        FormCase{"DeclinationNegative", Form::kDeclination, Dms(-5, 3, 2), "-05\u00B003'02\""},
        FormCase{"DeclinationPositiveGetsPlus", Form::kDeclination, 12, "+12\u00B000'00\""},
        FormCase{"DeclinationZeroGetsPlus", Form::kDeclination, 0, "+00\u00B000'00\""},
        FormCase{"DeclinationBetweenMinusOneAndZero", Form::kDeclination, -0.25,
                 "-00\u00B015'00\""},
        FormCase{"DeclinationCarryMakesMinusOne", Form::kDeclination, Dms(-0, -59, 59.6),
                 "-01\u00B000'00\""},
        FormCase{"AzimuthDropsSeconds", Form::kAzimuth, Dms(95, 59, 56.4), " 95\u00B0 59'"},
        FormCase{"AzimuthSetting", Form::kAzimuth, 262.12, " 262\u00B0 7'"}),
    testing_support::RowName());

struct TimeCase {
  const char* name;
  double hours, minutes;
  const char* text;
};

void PrintTo(const TimeCase& row, std::ostream* out) { *out << row.name; }

class MoonTimeTextTest : public ::testing::TestWithParam<TimeCase> {};

// Hours and minutes go in as separate numbers, so a case can hold pairs that no clock shows, such
// as 60 minutes or hour -1.
TEST_P(MoonTimeTextTest, BringsTheHourIntoTheDay) {
  const TimeCase& c = GetParam();
  EXPECT_EQ(component::Utf8FromUtf16(MoonTimeText(c.hours, c.minutes).view()), c.text);
}

// Sixty minutes carry first and the hour is then brought into 0 to 23: 23 h 60 m becomes 24 h 0 m
// and so 0 h 0 m. Hour -1 becomes 23 with its 30 minutes unchanged, and 25 becomes 1.
INSTANTIATE_TEST_SUITE_P(Values, MoonTimeTextTest,
                         ::testing::Values(TimeCase{"Morning", 9, 5, " 9h 5m"},
                                           TimeCase{"Evening", 18, 53, " 18h 53m"},
                                           TimeCase{"Midnight", 0, 0, " 0h 0m"},
                                           TimeCase{"SixtyMinutesCarry", 22, 60, " 23h 0m"},
                                           TimeCase{"CarryPastMidnight", 23, 60, " 0h 0m"},
                                           TimeCase{"TwentyFourIsMidnight", 24, 0, " 0h 0m"},
                                           TimeCase{"NegativeHour", -1, 30, " 23h 30m"},
                                           TimeCase{"PastTheDay", 25, 10, " 1h 10m"}),
                         testing_support::RowName());

}  // namespace
}  // namespace nuvari
