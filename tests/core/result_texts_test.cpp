/*
 * Checks how results become text, from single number fields to whole angles and times. The first
 * table writes one number through one member of ResultText, and the tests after it cover chaining,
 * whole numbers against a reference formatter, and the fixed size of the buffer. The second table
 * goes through Render, which picks a text function by shape and turns its UTF-16 result into UTF-8
 * for comparison. Times of day and RoundSeconds have tables of their own, since their carrying and
 * wrapping rules differ. Comparisons are exact to the character, blanks included.
 */
#include "library/core/result_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "library/core/numeric.h"
#include "library/core/runtime_error.h"
#include "platform/component/number_text.h"
#include "platform/component/text.h"
#include "tests/support/row_name.h"

namespace nuvari {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Names the member to call and, for the masks, the number of decimals. A new value also needs its
// case in the switch of the test below, or nothing is written for its rows.
enum class Form { kPlain, kBlankLed, kTwoDigit, kMask1, kMask2, kMask4, kMask5 };

struct FormCase {
  const char* name;
  Form form;
  double value;
  // Ends at its terminating null, since the test builds a view from the pointer. The view makes
  // the comparison go by characters and not by address.
  const char16_t* text;
};
void PrintTo(const FormCase& row, std::ostream* out) { *out << row.name; }
class ResultTextFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(ResultTextFormTest, Writes) {
  const FormCase& c = GetParam();
  ResultText t;
  // Each row writes a single field into a fresh text, so nothing from an earlier field can hide a
  // wrong sign or blank.
  switch (c.form) {
    case Form::kPlain:
      t.Plain(c.value);
      break;
    case Form::kBlankLed:
      t.BlankLed(c.value);
      break;
    case Form::kTwoDigit:
      t.TwoDigit(c.value);
      break;
    case Form::kMask1:
      t.Masked(c.value, 1);
      break;
    case Form::kMask2:
      t.Masked(c.value, 2);
      break;
    case Form::kMask4:
      t.Masked(c.value, 4);
      break;
    case Form::kMask5:
      t.Masked(c.value, 5);
      break;
  }
  EXPECT_EQ(t.view(), std::u16string_view(c.text));
}

// The plain form shows the sign even of a negative zero. The blank-led form puts a blank where a
// minus would stand. The two-digit form pads but does not limit the width, and it carries nothing
// into another field, so 59.5 reads "60". The masks keep the point and drop a leading zero and
// trailing zeros: 32 reads "32.", 0.5 reads ".5", and a value rounded to zero leaves just ".".
// From sixteen whole digits on, the plain and two-digit forms change to exponent notation: 1e15
// reads "1E+15".
INSTANTIATE_TEST_SUITE_P(
    Forms, ResultTextFormTest,
    ::testing::Values(
        FormCase{"PlainWhole", Form::kPlain, 271, u"271"},
        FormCase{"PlainTenths", Form::kPlain, 31.1, u"31.1"},
        FormCase{"PlainLeadingZero", Form::kPlain, 0.9836, u"0.9836"},
        FormCase{"PlainNegative", Form::kPlain, -23, u"-23"},
        FormCase{"PlainNegativeZero", Form::kPlain, -0.0, u"-0"},
        FormCase{"PlainNaN", Form::kPlain, kNaN, u"NaN"},
        FormCase{"BlankLedPositive", Form::kBlankLed, 7, u" 7"},
        FormCase{"BlankLedZero", Form::kBlankLed, 0, u" 0"},
        FormCase{"BlankLedNegative", Form::kBlankLed, -5, u"-5"},
        FormCase{"BlankLedNegativeZero", Form::kBlankLed, -0.0, u"-0"},
        FormCase{"BlankLedNaN", Form::kBlankLed, -kNaN, u" NaN"},
        FormCase{"TwoDigitPads", Form::kTwoDigit, 8, u"08"},
        FormCase{"TwoDigitZero", Form::kTwoDigit, 0, u"00"},
        FormCase{"TwoDigitNegative", Form::kTwoDigit, -5, u"-05"},
        FormCase{"TwoDigitNegativeZero", Form::kTwoDigit, -0.0, u"-00"},
        FormCase{"TwoDigitWide", Form::kTwoDigit, 123, u"123"},
        FormCase{"TwoDigitSecondsToSixty", Form::kTwoDigit, 59.5, u"60"},
        FormCase{"TwoDigitHalfAway", Form::kTwoDigit, 2.5, u"03"},
        FormCase{"TwoDigitNegativeHalfAway", Form::kTwoDigit, -2.5, u"-03"},
        FormCase{"TwoDigitBelowHalf", Form::kTwoDigit, 31.4, u"31"},
        // The 15-digit text of the double just below 0.5 reads "0.5", which rounds up.
        FormCase{"TwoDigitRoundsTheText", Form::kTwoDigit, 0.49999999999999994, u"01"},
        FormCase{"TwoDigitCarry", Form::kTwoDigit, 99.5, u"100"},
        FormCase{"TwoDigitFifteenDigits", Form::kTwoDigit, 999999999999999.4, u"999999999999999"},
        FormCase{"TwoDigitFifteenWholeDigits", Form::kTwoDigit, 999999999999999,
                 u"999999999999999"},
        FormCase{"TwoDigitSixteenWholeDigits", Form::kTwoDigit, 1e15, u"1E+15"},
        FormCase{"PlainFifteenWholeDigits", Form::kPlain, -999999999999999, u"-999999999999999"},
        FormCase{"PlainSixteenWholeDigits", Form::kPlain, 1e15, u"1E+15"},
        FormCase{"TwoDigitHuge", Form::kTwoDigit, 1e20, u"1E+20"},
        FormCase{"TwoDigitInfinity", Form::kTwoDigit, -kInf, u"-Infinity"},
        FormCase{"MaskDiameter", Form::kMask4, 32.5727961, u"32.5728"},
        FormCase{"MaskWholeKeepsPoint", Form::kMask4, 32, u"32."},
        FormCase{"MaskNoLeadingZero", Form::kMask1, 0.5, u".5"},
        FormCase{"MaskTrailingZerosGo", Form::kMask5, 0.98360071, u".9836"},
        FormCase{"MaskExactTieAway", Form::kMask1, 0.25, u".3"},
        FormCase{"MaskExactTieAwayNegative", Form::kMask2, -0.125, u"-.13"},
        // 0.15 and 2.675 lie just below their halves in binary, so they round down.
        FormCase{"MaskBinaryBelowHalf", Form::kMask1, 0.15, u".1"},
        FormCase{"MaskBinaryBelowHalfToo", Form::kMask2, 2.675, u"2.67"},
        FormCase{"MaskCarryIntoWhole", Form::kMask4, 9.99995, u"10."},
        FormCase{"MaskRoundsToZeroDropsSign", Form::kMask4, -0.00001, u"."},
        FormCase{"MaskHuge", Form::kMask5, 1e20, u"1E+20"},
        FormCase{"MaskNaN", Form::kMask4, kNaN, u"NaN"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ResultTextTest, ComposesAndPrepends) {
  ResultText t;
  // The members return the text itself, so calls chain and run from left to right. Prepend comes
  // last here but puts its character in front of all that was written before.
  t.TwoDigit(5).Append(u' ').TwoDigit(12).Append(u' ').TwoDigit(40).Prepend(u'+');
  EXPECT_EQ(t.view(), u"+05 12 40");
  ResultText azimuth;
  azimuth.BlankLed(121).Append(kDegreeSign).BlankLed(40).Append(u'\'');
  // The degree sign is a single UTF-16 unit, so it can be appended as one character. Each blank in
  // front of a number comes from BlankLed and not from a separate Append.
  EXPECT_EQ(azimuth.view(), u" 121\u00B0 40'");
}

// Whole numbers, the fields of most texts, read as the general 15-digit text gives them: the
// plain forms as component::FormatNumber writes them, the two-digit form as the number padded to
// two digits, its sign as the style and the wrap decide.
TEST(ResultTextTest, WholeNumbersReadAsTheirFifteenDigitText) {
  std::vector<double> magnitudes;
  // Covers each whole number up to 2000, then two either side of the powers of ten up to 10^15,
  // where the digit count changes (999 to 1000) and where the notation changes after fifteen
  // digits. The powers are exact doubles, so the offsets are too.
  for (int n = 0; n <= 2000; ++n) magnitudes.push_back(n);
  for (double p = 1e3; p <= 1e15; p *= 10) {
    for (double d = -2; d <= 2; ++d) magnitudes.push_back(p + d);
  }
  magnitudes.push_back(9007199254740992.0);  // 2^53
  for (const double m : magnitudes) {
    // For a magnitude of zero the second value is -0.0, which the expectations below treat
    // separately.
    for (const double v : {m, -m}) {
      char16_t reference[32];
      // FormatNumber fills the buffer and returns the length, which the string takes as its size.
      // The array is passed as a pointer, so its characters are read only after the call has
      // written them.
      const std::u16string plain(reference, component::FormatNumber(v, 15, reference));
      ResultText p;
      p.Plain(v);
      // Negative zero has its expected text stated here instead of taken from the reference,
      // because Plain has to show the sign.
      EXPECT_EQ(p.view(), v == 0 && std::signbit(v) ? u"-0" : plain) << v;
      ResultText b;
      b.BlankLed(v);
      // With a sign, the blank-led text equals the plain one; without a sign it is the plain one
      // after a blank.
      EXPECT_EQ(b.view(), v < 0 || std::signbit(v) ? p.view() : u" " + plain) << v;
      // From 10^15 on the two-digit form writes an exponent, so the padded digits built below
      // would be the wrong expectation.
      if (m >= 1e15) continue;
      std::string digits = std::to_string(static_cast<long long>(m));
      if (digits.size() < 2) digits = "0" + digits;
      const std::u16string padded(digits.begin(), digits.end());
      ResultText t;
      t.TwoDigit(v);
      EXPECT_EQ(t.view(), (std::signbit(v) ? u"-" : u"") + padded) << v;
      ResultText clock;
      // The clock style with a wrap at 24 differs from the default in two places: 24 reads "00",
      // and negative zero loses its sign and reads "00" instead of "-00". Other negative values
      // keep their sign, and -24 is not wrapped but reads "-24". Numbers above 24 are left as they
      // are too, so the wrap is no reduction modulo 24.
      clock.TwoDigit(v, ResultText::Style::kClock, 24);
      const std::u16string wrapped = m == 24 && !std::signbit(v) ? u"00" : padded;
      EXPECT_EQ(clock.view(), (std::signbit(v) && m != 0 ? u"-" : u"") + wrapped) << v;
    }
  }
}

TEST(ResultTextTest, OverlongTextIsCutAtTheBuffer) {
  ResultText t;
  // Each call adds about twenty characters, so the limit of 128 is passed within the first few
  // calls, in the middle of a number. The later calls must leave the length alone.
  for (int i = 0; i < 100; ++i) t.Plain(-1.2345678901234e-300);
  EXPECT_EQ(t.view().size(), 128u);
  // Prepending to a full text must still succeed: the length stays at 128 and the new character
  // stands first, so something already in the text has to give way.
  t.Prepend(u'+');
  EXPECT_EQ(t.view().size(), 128u);
  EXPECT_EQ(t.view()[0], u'+');
}

// The texts by their shape, each from the value of the result it shows.
enum class Shape {
  kBlankLedDegrees,
  kTwoDigitHours,
  kSignedTwoDigitDegrees,
  // This shape and the next use the same function and differ only in how it treats the seconds.
  // For 95 degrees 59 minutes 59.6 seconds, dropping them gives 59 minutes, while rounding them in
  // carries to 96 degrees 0 minutes.
  kDegreesMinutesDropped,
  kDegreesMinutesRounded,
};

// One row of the table for complete texts. The name becomes part of the test's name through
// RowName.
struct ShapeCase {
  const char* name;
  Shape shape;
  double value;      // degrees, or hours for kTwoDigitHours
  const char* text;  // UTF-8
};
void PrintTo(const ShapeCase& row, std::ostream* out) { *out << row.name; }

// Turns a row's shape into a call of the matching text function. The UTF-8 result can be compared
// with the narrow literals of the table and is readable in a failure message. The literals spell
// the degree sign as an escape, so they match only if the compiler encodes narrow strings as
// UTF-8.
std::string Render(Shape shape, double value) {
  ResultText text;
  switch (shape) {
    case Shape::kBlankLedDegrees:
      text = BlankLedDegreesText(value);
      break;
    case Shape::kTwoDigitHours:
      text = TwoDigitHoursText(value);
      break;
    case Shape::kSignedTwoDigitDegrees:
      text = SignedTwoDigitDegreesText(value);
      break;
    case Shape::kDegreesMinutesDropped:
      text = DegreesMinutesText(value, Seconds::kDropped);
      break;
    case Shape::kDegreesMinutesRounded:
      text = DegreesMinutesText(value, Seconds::kRoundedIn);
      break;
  }
  return component::Utf8FromUtf16(text.view());
}

class ResultTextShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ResultTextShapeTest, Writes) {
  EXPECT_EQ(Render(GetParam().shape, GetParam().value), GetParam().text);
}

// Sexagesimal values from their parts: whole units, minutes, seconds.
double Dms(double d, double m, double s) { return ConvertToDecimal(s, m, d); }

// Seconds round to whole ones with halves to even, then carry: 24.5 gives 24, but 59.5 gives 60
// and so the next minute. The leading unit is not wrapped, so 359 degrees 59 minutes 59.6 seconds
// reads 360. Even where seconds are rounded in, 56.4 does not lift the minute, since only a full
// 60 carries. In Dms(-0, -59, 59.6) the minus on the integer zero has no effect; the negative
// minutes make the value negative, and its carry gives -1.
INSTANTIATE_TEST_SUITE_P(
    Values, ResultTextShapeTest,
    ::testing::Values(
        // The Moon's longitude, latitude, parallax and diameter, the planets' heliocentric and
        // geocentric longitudes and latitudes.
        ShapeCase{"DegreesRoundTheSeconds", Shape::kBlankLedDegrees, Dms(123, 27, 21.6),
                  " 123\u00B0 27' 22\""},
        ShapeCase{"DegreesBlankLed", Shape::kBlankLedDegrees, 123.755, " 123\u00B0 45' 18\""},
        ShapeCase{"DegreesNotWidened", Shape::kBlankLedDegrees, 5.052, " 5\u00B0 3' 7\""},
        ShapeCase{"DegreesHalfSecondToEven", Shape::kBlankLedDegrees, Dms(3, 9, 24.5),
                  " 3\u00B0 9' 24\""},
        ShapeCase{"DegreesCarryNotWrapped", Shape::kBlankLedDegrees, Dms(359, 59, 59.6),
                  " 360\u00B0 0' 0\""},
        ShapeCase{"DegreesCarryFromTheFifthDecimal", Shape::kBlankLedDegrees, 359.99999,
                  " 360\u00B0 0' 0\""},
        ShapeCase{"DegreesNegative", Shape::kBlankLedDegrees, -12.5, "-12\u00B0 30' 0\""},
        ShapeCase{"DegreesNegativeCarry", Shape::kBlankLedDegrees, Dms(-5, 59, 59.6),
                  "-6\u00B0 0' 0\""},
        ShapeCase{"DegreesBetweenMinusOneAndZero", Shape::kBlankLedDegrees, -0.5,
                  "-0\u00B0 30' 0\""},
        // Right ascensions.
        ShapeCase{"HoursTwoDigits", Shape::kTwoDigitHours, Dms(5, 7, 9.4), "05h07m09s"},
        ShapeCase{"HoursOfARightAscension", Shape::kTwoDigitHours, 5.1525, "05h09m09s"},
        ShapeCase{"HoursHalfSecondCarries", Shape::kTwoDigitHours, 5 + 9 / 60.0 + 59.5 / 3600,
                  "05h10m00s"},
        ShapeCase{"HoursNotWrapped", Shape::kTwoDigitHours, Dms(23, 59, 59.6), "24h00m00s"},
        // Declinations.
        ShapeCase{"SignedNegative", Shape::kSignedTwoDigitDegrees, Dms(-5, 3, 2),
                  "-05\u00B003'02\""},
        ShapeCase{"SignedNegativeSeconds", Shape::kSignedTwoDigitDegrees,
                  -(12 + 5 / 60.0 + 9 / 3600.0), "-12\u00B005'09\""},
        ShapeCase{"SignedPositiveGetsPlus", Shape::kSignedTwoDigitDegrees, 12, "+12\u00B000'00\""},
        ShapeCase{"SignedFractionGetsPlus", Shape::kSignedTwoDigitDegrees, 5.5, "+05\u00B030'00\""},
        ShapeCase{"SignedZeroGetsPlus", Shape::kSignedTwoDigitDegrees, 0, "+00\u00B000'00\""},
        ShapeCase{"SignedBetweenMinusOneAndZero", Shape::kSignedTwoDigitDegrees, -0.25,
                  "-00\u00B015'00\""},
        ShapeCase{"SignedHalfBetweenMinusOneAndZero", Shape::kSignedTwoDigitDegrees, -0.5,
                  "-00\u00B030'00\""},
        ShapeCase{"SignedCarryMakesMinusOne", Shape::kSignedTwoDigitDegrees, Dms(-0, -59, 59.6),
                  "-01\u00B000'00\""},
        ShapeCase{"SignedCarryGrowsAway", Shape::kSignedTwoDigitDegrees,
                  -(5 + 59 / 60.0 + 59.6 / 3600), "-06\u00B000'00\""},
        // Azimuths: the Moon's drop the seconds, the Sun's round them into the minutes.
        ShapeCase{"AzimuthDropsSeconds", Shape::kDegreesMinutesDropped, Dms(95, 59, 56.4),
                  " 95\u00B0 59'"},
        ShapeCase{"AzimuthSetting", Shape::kDegreesMinutesDropped, 262.12, " 262\u00B0 7'"},
        ShapeCase{"AzimuthDropsSecondsThatWouldCarry", Shape::kDegreesMinutesDropped,
                  Dms(95, 59, 59.6), " 95\u00B0 59'"},
        ShapeCase{"AzimuthRoundsSeconds", Shape::kDegreesMinutesRounded, Dms(95, 59, 56.4),
                  " 95\u00B0 59'"},
        ShapeCase{"AzimuthRoundedSecondsCarry", Shape::kDegreesMinutesRounded, Dms(95, 59, 59.6),
                  " 96\u00B0 0'"}),
    testing_support::RowName());

// Hours and minutes are separate inputs here, so a row can hold pairs that no single decimal hour
// would split into, such as 22 hours and 60 minutes.
struct TimeCase {
  const char* name;
  double hours, minutes;
  const char* text;
};
void PrintTo(const TimeCase& row, std::ostream* out) { *out << row.name; }

class HoursMinutesTextTest : public ::testing::TestWithParam<TimeCase> {};

// The Moon's times of rising and setting.
TEST_P(HoursMinutesTextTest, BringsTheHourIntoTheDay) {
  // The minutes must carry before the hour is brought into the day. 23 hours and 60 minutes first
  // become 24 hours and then read " 0h 0m"; in the other order the text would show hour 24.
  const TimeCase& c = GetParam();
  EXPECT_EQ(component::Utf8FromUtf16(HoursMinutesText(c.hours, c.minutes).view()), c.text);
}

// Hours outside the day wrap in both directions: -1 becomes 23 and 25 becomes 1, with the minutes
// unchanged. Neither field is padded to two digits, and a blank leads each.
INSTANTIATE_TEST_SUITE_P(Values, HoursMinutesTextTest,
                         ::testing::Values(TimeCase{"Morning", 9, 5, " 9h 5m"},
                                           TimeCase{"Evening", 18, 53, " 18h 53m"},
                                           TimeCase{"Midnight", 0, 0, " 0h 0m"},
                                           TimeCase{"SixtyMinutesCarry", 22, 60, " 23h 0m"},
                                           TimeCase{"CarryPastMidnight", 23, 60, " 0h 0m"},
                                           TimeCase{"TwentyFourIsMidnight", 24, 0, " 0h 0m"},
                                           TimeCase{"NegativeHour", -1, 30, " 23h 30m"},
                                           TimeCase{"PastTheDay", 25, 10, " 1h 10m"}),
                         testing_support::RowName());

// The triple going in, then the triple expected back. Only the first part carries a sign; minutes
// and seconds are magnitudes.
struct SecondsCase {
  const char* name;
  double d, m, s;
  double rd, rm, rs;
};
void PrintTo(const SecondsCase& row, std::ostream* out) { *out << row.name; }
class RoundSecondsTest : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(RoundSecondsTest, RoundsAndCarries) {
  const SecondsCase& c = GetParam();
  // RoundSeconds changes its arguments in place, so it gets copies; the row is const and also
  // holds the expected values.
  double d = c.d, m = c.m, s = c.s;
  RoundSeconds(d, m, s);
  EXPECT_EQ(d, c.rd);
  // Equality cannot tell -0.0 from 0.0, yet the sign of a zero first part is all that marks a
  // value between -1 and 0 as negative.
  EXPECT_EQ(std::signbit(d), std::signbit(c.rd));
  EXPECT_EQ(m, c.rm);
  EXPECT_EQ(s, c.rs);
}

// A carry grows away from zero: -5, 59, 59.6 becomes -6, and -0.0, 59, 59.6 becomes -1 where
// adding one would give +1. Without a carry, -0.0 stays -0.0. Halves go to the even second, so
// 56.5 gives 56 and 57.5 gives 58, while 59.5 gives 60 and carries through the minutes to 1, 0, 0.
// Hours and degrees are treated alike and neither wraps, so 24 and 360 are left for the caller to
// deal with.
INSTANTIATE_TEST_SUITE_P(
    Triples, RoundSecondsTest,
    ::testing::Values(SecondsCase{"HalfToEvenDown", 271, 57, 56.5, 271, 57, 56},
                      SecondsCase{"HalfToEvenUp", 271, 57, 57.5, 271, 57, 58},
                      SecondsCase{"SixtyCarriesOnce", 18, 8, 59.6, 18, 9, 0},
                      SecondsCase{"CarriesTwice", 5, 59, 59.6, 6, 0, 0},
                      SecondsCase{"NegativeGrowsAway", -5, 59, 59.6, -6, 0, 0},
                      SecondsCase{"NegativeZeroGrowsAway", -0.0, 59, 59.6, -1, 0, 0},
                      SecondsCase{"NegativeZeroKeptWithoutCarry", -0.0, 10, 20.4, -0.0, 10, 20},
                      SecondsCase{"HoursNotWrapped", 23, 59, 59.6, 24, 0, 0},
                      SecondsCase{"DegreesNotWrapped", 359, 59, 59.6, 360, 0, 0},
                      SecondsCase{"FiftyNineAndAHalfToSixty", 0, 59, 59.5, 1, 0, 0},
                      SecondsCase{"FiftyEightAndAHalfStays", 0, 30, 58.5, 0, 30, 58}),
    [](const auto& row) { return std::string(row.param.name); });

// Seconds that are not a number cannot become a whole number: the rounding fails with an
// overflow, as every conversion of such a value to an integer does.
TEST(RoundSecondsTest, SecondsThatAreNotANumberFail) {
  // Both infinities are tried as well as a not-a-number, since neither has a whole number to round
  // to.
  for (double s :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity()}) {
    double d = 1, m = 2, seconds = s;
    // The error is caught by hand because its kind is checked, not just its type. An exception of
    // another type leaves the test body, and GoogleTest reports that as a failure.
    try {
      RoundSeconds(d, m, seconds);
      // Reached only if nothing was thrown; without this line the test would then pass without
      // having checked anything.
      ADD_FAILURE() << "no failure for " << s;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::kOverflow);
    }
  }
}

}  // namespace
}  // namespace nuvari
