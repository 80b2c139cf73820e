#include "library/core/result_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "library/core/runtime_error.h"
#include "platform/component/number_text.h"

namespace nuvari {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

enum class Form { kPlain, kBlankLed, kTwoDigit, kMask1, kMask2, kMask4, kMask5 };

struct FormCase {
  const char* name;
  Form form;
  double value;
  const char16_t* text;
};
void PrintTo(const FormCase& row, std::ostream* out) { *out << row.name; }
class ResultTextFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(ResultTextFormTest, Writes) {
  const FormCase& c = GetParam();
  ResultText t;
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
  t.TwoDigit(5).Append(u' ').TwoDigit(12).Append(u' ').TwoDigit(40).Prepend(u'+');
  EXPECT_EQ(t.view(), u"+05 12 40");
  ResultText azimuth;
  azimuth.BlankLed(121).Append(kDegreeSign).BlankLed(40).Append(u'\'');
  EXPECT_EQ(azimuth.view(), u" 121\u00B0 40'");
}

// Whole numbers, the fields of most texts, read as the general 15-digit text gives them: the
// plain forms as component::FormatNumber writes them, the two-digit form as the number padded to
// two digits, its sign as the style and the wrap decide.
TEST(ResultTextTest, WholeNumbersReadAsTheirFifteenDigitText) {
  std::vector<double> magnitudes;
  for (int n = 0; n <= 2000; ++n) magnitudes.push_back(n);
  for (double p = 1e3; p <= 1e15; p *= 10) {
    for (double d = -2; d <= 2; ++d) magnitudes.push_back(p + d);
  }
  magnitudes.push_back(9007199254740992.0);  // 2^53
  for (const double m : magnitudes) {
    for (const double v : {m, -m}) {
      char16_t reference[32];
      const std::u16string plain(reference, component::FormatNumber(v, 15, reference));
      ResultText p;
      p.Plain(v);
      EXPECT_EQ(p.view(), v == 0 && std::signbit(v) ? u"-0" : plain) << v;
      ResultText b;
      b.BlankLed(v);
      EXPECT_EQ(b.view(), v < 0 || std::signbit(v) ? p.view() : u" " + plain) << v;
      if (m >= 1e15) continue;
      std::string digits = std::to_string(static_cast<long long>(m));
      if (digits.size() < 2) digits = "0" + digits;
      const std::u16string padded(digits.begin(), digits.end());
      ResultText t;
      t.TwoDigit(v);
      EXPECT_EQ(t.view(), (std::signbit(v) ? u"-" : u"") + padded) << v;
      ResultText clock;
      clock.TwoDigit(v, ResultText::Style::kClock, 24);
      const std::u16string wrapped = m == 24 && !std::signbit(v) ? u"00" : padded;
      EXPECT_EQ(clock.view(), (std::signbit(v) && m != 0 ? u"-" : u"") + wrapped) << v;
    }
  }
}

TEST(ResultTextTest, OverlongTextIsCutAtTheBuffer) {
  ResultText t;
  for (int i = 0; i < 100; ++i) t.Plain(-1.2345678901234e-300);
  EXPECT_EQ(t.view().size(), 128u);
  t.Prepend(u'+');
  EXPECT_EQ(t.view().size(), 128u);
  EXPECT_EQ(t.view()[0], u'+');
}

struct RoundCase {
  const char* name;
  double value;
  int decimals;
  double rounded;
};
void PrintTo(const RoundCase& row, std::ostream* out) { *out << row.name; }
class RoundToDecimalsTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToDecimalsTest, ReadsBackTheMaskedText) {
  const RoundCase& c = GetParam();
  const double r = RoundToDecimals(c.value, c.decimals);
  if (std::isnan(c.rounded)) {
    EXPECT_TRUE(std::isnan(r));
  } else {
    EXPECT_EQ(r, c.rounded);
    EXPECT_EQ(std::signbit(r), std::signbit(c.rounded));
  }
}

INSTANTIATE_TEST_SUITE_P(Values, RoundToDecimalsTest,
                         ::testing::Values(RoundCase{"Distance", 0.98360071, 5, 0.9836},
                                           RoundCase{"Elongation", 123.456789, 2, 123.46},
                                           RoundCase{"TieAway", 0.125, 2, 0.13},
                                           RoundCase{"NegativeTieAway", -0.125, 2, -0.13},
                                           RoundCase{"BinaryBelowHalf", 2.675, 2, 2.67},
                                           RoundCase{"WholeTieAway", 2.5, 1, 2.5},
                                           RoundCase{"RoundsToZeroIsPositive", -0.00004, 4, 0.0},
                                           RoundCase{"BinaryAboveHalf", -0.00005, 4, -0.0001},
                                           RoundCase{"Phase", 99.99999, 3, 100.0},
                                           RoundCase{"Huge", 1e300, 5, 1e300},
                                           RoundCase{"Infinity", -kInf, 4, -kInf},
                                           RoundCase{"NaN", kNaN, 4, kNaN}),
                         [](const auto& row) { return std::string(row.param.name); });

// The reference: the value's exact decimal expansion (a double of 2^-60 or more has one of at
// most 112 decimals, which printf writes in full), cut after `decimals` places and rounded
// halves away from zero on its digits, then read back by strtod.
double RoundedByExactExpansion(double v, int decimals) {
  std::vector<char> text(200);
  std::snprintf(text.data(), text.size(), "%.120f", std::fabs(v));
  std::string digits(text.data());
  const std::size_t point = digits.find('.');
  const bool up = digits[point + 1 + static_cast<std::size_t>(decimals)] >= '5';
  digits.resize(point + 1 + static_cast<std::size_t>(decimals));
  if (up) {
    std::size_t i = digits.size();
    while (i-- > 0) {
      if (digits[i] == '.') continue;
      if (digits[i] != '9') {
        ++digits[i];
        break;
      }
      digits[i] = '0';
      if (i == 0) digits.insert(digits.begin(), '1');
    }
  }
  const double magnitude = std::strtod(digits.c_str(), nullptr);
  if (magnitude == 0) return 0.0;
  return v < 0 ? -magnitude : magnitude;
}

// The values that decide a rounding: decimal ties (k + 1/2) / 10^d and their neighbours, whole
// multiples of the last place, and values spread over every magnitude the ephemerides give and
// beyond, up to where a double has no decimals left.
TEST(RoundToDecimalsTest, AgreesWithTheExactDecimalExpansion) {
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> exponent(-12, 16.9);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int decimals = 1; decimals <= 9; ++decimals) {
    const double scale = std::pow(10.0, decimals);
    std::vector<double> values;
    for (int i = 0; i < 5000; ++i) {
      const double k = std::floor(std::pow(10.0, exponent(random) * 0.8));
      for (const double tie : {(k + 0.5) / scale, k / scale}) {
        values.push_back(tie);
        values.push_back(std::nextafter(tie, 0.0));
        values.push_back(std::nextafter(tie, kInf));
      }
      values.push_back(std::pow(10.0, exponent(random)) * (1 + unit(random)));
    }
    for (const double tie : {0.125, 2.675, 0.5, 1.5, 4503599627370495.5, 0.05, 0.15}) {
      values.push_back(tie);
    }
    for (const double m : values) {
      for (const double v : {m, -m}) {
        const double r = RoundToDecimals(v, decimals);
        const double reference = RoundedByExactExpansion(v, decimals);
        ASSERT_EQ(r, reference) << v << " to " << decimals << " decimals";
        ASSERT_EQ(std::signbit(r), std::signbit(reference)) << v;
      }
    }
  }
}

struct SecondsCase {
  const char* name;
  double d, m, s;
  double rd, rm, rs;
};
void PrintTo(const SecondsCase& row, std::ostream* out) { *out << row.name; }
class RoundSecondsTest : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(RoundSecondsTest, RoundsAndCarries) {
  const SecondsCase& c = GetParam();
  double d = c.d, m = c.m, s = c.s;
  RoundSeconds(d, m, s);
  EXPECT_EQ(d, c.rd);
  EXPECT_EQ(std::signbit(d), std::signbit(c.rd));
  EXPECT_EQ(m, c.rm);
  EXPECT_EQ(s, c.rs);
}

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
  for (double s :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity()}) {
    double d = 1, m = 2, seconds = s;
    try {
      RoundSeconds(d, m, seconds);
      ADD_FAILURE() << "no failure for " << s;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::kOverflow);
    }
  }
}

}  // namespace
}  // namespace nuvari
