/*
 * Checks the numeric helpers in two ways: tables of stated arguments and results, and sweeps that
 * compare a helper with an independent reference or with its own inverse. In the tables the result
 * must match exactly, mostly through ExpectSame, which also tells the two zeros apart and accepts
 * a not-a-number for a not-a-number. Each table is a row struct, a PrintTo for its label, a
 * parameterised fixture and one test body, so a new case is one more row. The random sweeps use
 * fixed seeds. No test changes shared state, so they run in any order.
 */
#include "library/core/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace nuvari {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Equal as values, with not-a-number equal to not-a-number and the sign of a zero compared.
void ExpectSame(double actual, double expected, const std::string& where) {
  // A not-a-number compares unequal even to itself, so the equality below would fail for a right
  // answer. This branch has to come first, and it ignores the sign and payload of the
  // not-a-number.
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << where << ": " << actual;
    return;
  }
  EXPECT_EQ(actual, expected) << where;
  // 0.0 == -0.0 holds, so the line above cannot see a lost sign; the sign bit can. The row
  // AsnOfMinusZero depends on this.
  EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << where << ": sign of " << actual;
}

// A lambda without captures converts to a plain function pointer, which gives all six helpers the
// single signature that a table row can hold.
double (*const kRadians)(double) = [](double x) { return CalcRadians(x); };
double (*const kDegrees)(double) = [](double x) { return CalcDegrees(x); };
double (*const kAsn)(double) = [](double x) { return CalcASN(x); };
double (*const kAcs)(double) = [](double x) { return CalcACS(x); };
double (*const kLif)(double) = [](double x) { return CalcLif(x); };
double (*const kLog)(double) = [](double x) { return Log10(x); };

// One row of the table for functions of one argument. GoogleTest builds the test's name from
// `name`, so it must be unique in the table and made of letters, digits and underscores.
struct UnaryCase {
  const char* name;
  double (*function)(double);
  double argument;
  // Compared without a tolerance, so it has to be the very double the helper gives. That is why
  // the angle rows spell out the product, such as 180 * 0.01745329252, instead of a rounded
  // decimal.
  double result;
};

// GoogleTest finds this overload by the argument's type when it prints a parameter. Without it the
// row would be shown as raw bytes, pointers included.
void PrintTo(const UnaryCase& row, std::ostream* out) { *out << row.name; }

class UnaryHelperTest : public ::testing::TestWithParam<UnaryCase> {};

// The Lif rows pin a rule that differs from both truncation and floor: above zero the fraction is
// dropped (2.7 gives 2), while at or below zero the result is one less than the truncated value,
// so -2.5 gives -3, the whole number -3 gives -4, and zero of either sign gives -1.
TEST_P(UnaryHelperTest, GivesTheStatedValue) {
  const UnaryCase& c = GetParam();
  ExpectSame(c.function(c.argument), c.result, c.name);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, UnaryHelperTest, ::testing::Values(
    UnaryCase{"RadiansOf180",       kRadians, 180,   180 * 0.01745329252},
    UnaryCase{"RadiansOfNaN",       kRadians, kNaN,  kNaN},
    UnaryCase{"DegreesOfPi",        kDegrees, 3.141592653589793, 3.141592653589793 * 57.29577951},
    UnaryCase{"DegreesOfInfinity",  kDegrees, kInf,  kInf},
    UnaryCase{"AsnOfOne",           kAsn,     1,     1.5707963267948966},
    UnaryCase{"AsnOfMinusOne",      kAsn,     -1,    -1.5707963267948966},
    UnaryCase{"AsnOfHalf",          kAsn,     0.5,   0.5235987755982989},
    UnaryCase{"AsnOfMinusZero",     kAsn,     -0.0,  -0.0},
    UnaryCase{"AsnBeyondOne",       kAsn,     1.5,   kNaN},
    UnaryCase{"AsnOfInfinity",      kAsn,     kInf,  kNaN},
    UnaryCase{"AcsOfZero",          kAcs,     0,     1.570796327},
    UnaryCase{"AcsOfHalf",          kAcs,     0.5,   1.0471975514017011},
    UnaryCase{"AcsOfOne",           kAcs,     1,     1.570796327 - 1.5707963267948966},
    UnaryCase{"AcsBeyondOne",       kAcs,     1.5,   kNaN},
    UnaryCase{"LifPositive",        kLif,     2.7,   2},
    UnaryCase{"LifWhole",           kLif,     3,     3},
    UnaryCase{"LifZero",            kLif,     0,     -1},
    UnaryCase{"LifMinusZero",       kLif,     -0.0,  -1},
    UnaryCase{"LifNegativeWhole",   kLif,     -3,    -4},
    UnaryCase{"LifNegative",        kLif,     -2.5,  -3},
    UnaryCase{"LifSmallPositive",   kLif,     1e-300, 0},
    UnaryCase{"LifNaN",             kLif,     kNaN,  kNaN},
    UnaryCase{"LifMinusInfinity",   kLif,     -kInf, -kInf},
    UnaryCase{"LogOfZero",          kLog,     0,     -kInf},
    UnaryCase{"LogOfMinusOne",      kLog,     -1,    kNaN},
    UnaryCase{"LogOfInfinity",      kLog,     kInf,  kInf}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// Int is the C library's floor bit for bit: zeros of both signs, values a step either side of
// whole numbers and of -1, 0 and 1, the edge of 2^52 where doubles become whole, huge values,
// infinities, not-a-numbers (only as such: whether a signalling one comes back quietened
// depends on the processor's floor), and random bit patterns of every exponent.
TEST(IntTest, IsTheFloorBitForBit) {
  // 4503599627370495.5 is the last double below 2^52 that still has a half, so it must drop to
  // ...495 while 2^52 itself stays as it is. The literal 9007199254740993.0 has no double of its
  // own and is read as 2^53. The smallest negative denormal must give -1, not zero.
  std::vector<double> values = {0.0,
                                -0.0,
                                0.5,
                                -0.5,
                                1.0,
                                -1.0,
                                4503599627370496.0,
                                -4503599627370496.0,
                                4503599627370495.5,
                                -4503599627370495.5,
                                9007199254740993.0,
                                1e300,
                                -1e300,
                                kInf,
                                -kInf,
                                kNaN,
                                std::numeric_limits<double>::signaling_NaN(),
                                std::numeric_limits<double>::denorm_min(),
                                -std::numeric_limits<double>::denorm_min()};
  // A step below a whole number must floor to the number before it, and a step above to the number
  // itself. Around zero those steps are the smallest denormals. Counting in doubles is exact here,
  // since the values are small whole numbers.
  for (double whole = -70; whole <= 70; ++whole) {
    values.push_back(std::nextafter(whole, -kInf));
    values.push_back(std::nextafter(whole, kInf));
  }
  // The standard fixes the output of this engine for a given seed, so a failing value comes back
  // on the next run and on other platforms.
  std::mt19937_64 random(52);
  for (int i = 0; i < 200000; ++i) {
    // The 64 random bits serve twice: copied as they are into a double, which may turn out
    // infinite or not a number, and below as the source of a fraction. The copy goes through
    // memcpy because reading the integer through a double pointer would break the aliasing rules.
    const std::uint64_t bits = random();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    values.push_back(v);
    // Magnitudes from 2^-10 to 2^60 of either sign, where the fractions are.
    const double fraction = static_cast<double>(bits >> 11) / 9007199254740992.0;
    // Patterns with evenly spread exponents seldom fall between 1 and 2^52, where a floor has real
    // work to do: only 52 of 2048 exponents do. The top 53 bits therefore also make a fraction in
    // [0, 1), scaled by an exponent that cycles from -10 to 60. As 71 is odd, each exponent meets
    // both signs over the run.
    values.push_back(std::ldexp(i % 2 == 0 ? fraction : -fraction, i % 71 - 10));
  }
  for (const double v : values) {
    const double expected = std::floor(v);
    const double actual = Int(v);
    if (std::isnan(expected)) {
      ASSERT_TRUE(std::isnan(actual));
      continue;
    }
    // Comparing the bit patterns as integers tells -0.0 from 0.0, which comparing the doubles
    // would not. The assertion stops at the first mismatch, so a broken Int does not report
    // hundreds of thousands of lines.
    std::uint64_t a, e;
    std::memcpy(&a, &actual, sizeof a);
    std::memcpy(&e, &expected, sizeof e);
    ASSERT_EQ(a, e) << v;
  }
}

// The tolerances are narrow enough to reject exact factors. 180 * 0.01745329252 is 3.1415926536,
// about 1e-11 above pi, ten times the allowed 1e-12. Likewise the degrees of pi miss 180 by about
// 1e-8, and CalcACS(1) leaves 2.05e-10 instead of zero, because its ten-digit half pi is slightly
// larger than the arcsine of one.
TEST(NumericConstants, TenDigitFactorsDifferFromTheExactOnes) {
  EXPECT_NEAR(CalcRadians(180), 3.1415926536, 1e-12);
  EXPECT_NEAR(CalcDegrees(3.141592653589793), 179.9999999903, 1e-10);
  EXPECT_NEAR(CalcACS(1), 2.05e-10, 0.01e-10);
  EXPECT_NEAR(Log10(1000), 3, 1e-15);
  EXPECT_NEAR(Log10(1e-5), -5, 1e-15);
}

// In the rows, a negative `w` with a fraction gives its floor plus `flag`: -2.7 floors to -3, so
// flag 1 gives -2, flag 0 gives -3 and flag 0.5 gives -2.5. Positive, whole and infinite values do
// not take the flag in, even when it is not a number.
struct ItgCase {
  const char* name;
  double w, flag, result;
};

void PrintTo(const ItgCase& row, std::ostream* out) { *out << row.name; }

class CalcITGTest : public ::testing::TestWithParam<ItgCase> {};

TEST_P(CalcITGTest, GivesTheIntegerPart) {
  const ItgCase& c = GetParam();
  ExpectSame(CalcITG(c.w, c.flag), c.result, c.name);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, CalcITGTest, ::testing::Values(
    ItgCase{"Positive",           2.7,  1,   2},
    ItgCase{"NegativeTruncates",  -2.7, 1,   -2},
    ItgCase{"NegativeFloorsAtZeroFlag", -2.7, 0, -3},
    ItgCase{"OtherFlagIsAdded",   -2.7, 0.5, -2.5},
    ItgCase{"NegativeWhole",      -3,   1,   -3},
    ItgCase{"Zero",               0,    1,   0},
    ItgCase{"PositiveIgnoresFlag", 2.7, 7,   2},
    ItgCase{"NaN",                kNaN, 1,   kNaN},
    ItgCase{"PlusInfinity",       kInf, 1,   kInf},
    ItgCase{"PlusInfinityAnyFlag", kInf, kNaN, kInf},
    ItgCase{"MinusInfinity",      -kInf, 0,  -kInf},
    ItgCase{"MinusInfinityAnyFlag", -kInf, 0.5, -kInf}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

struct ToDecimalCase {
  const char* name;
  // The order is seconds, minutes, units, then the expected value, the same order as the arguments
  // of ConvertToDecimal. Swapping them compiles without complaint.
  double xs, xm, xd, x;
};

void PrintTo(const ToDecimalCase& row, std::ostream* out) { *out << row.name; }

class ConvertToDecimalTest : public ::testing::TestWithParam<ToDecimalCase> {};

// One negative part makes the whole value negative, and the parts add up by magnitude: 12 units,
// -15 minutes and 30 seconds give -(12 + 15.5 / 60) = -12.258333. A negative zero does not count
// as negative, so -0.0 units and 30 minutes give +0.5. Parts of 60 or more are added up and not
// refused.
TEST_P(ConvertToDecimalTest, CombinesTheTriple) {
  const ToDecimalCase& c = GetParam();
  ExpectSame(ConvertToDecimal(c.xs, c.xm, c.xd), c.x, c.name);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Triples, ConvertToDecimalTest, ::testing::Values(
    ToDecimalCase{"NegativeMinutesOnly", 30,  -15, 12,   -12.258333333333333},
    ToDecimalCase{"Positive",            15,  30,  12,   12.504166666666666},
    ToDecimalCase{"NegativeSecondsOnly", -36, 0,   0,    -0.01},
    ToDecimalCase{"MinusZeroUnits",      0,   30,  -0.0, 0.5},
    ToDecimalCase{"PartsAbove60",        90,  90,  1,    1 + (90.0 / 60 + 90) / 60},
    ToDecimalCase{"NaNPartIsNegative",   0,   kNaN, 1,   kNaN}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

struct FromDecimalCase {
  const char* name;
  // The expected parts run from units to seconds, the reverse of the output arguments of
  // ConvertFromDecimal. The sign is carried by the units alone, so -0.5 expects units of -0.0 with
  // 30 positive minutes.
  double x, xd, xm, xs;
};

void PrintTo(const FromDecimalCase& row, std::ostream* out) { *out << row.name; }

class ConvertFromDecimalTest : public ::testing::TestWithParam<FromDecimalCase> {};

TEST_P(ConvertFromDecimalTest, SplitsTheValue) {
  const FromDecimalCase& c = GetParam();
  // No row expects -1, so an output that the helper leaves unwritten shows up as a failure.
  double xs = -1, xm = -1, xd = -1;
  ConvertFromDecimal(c.x, xs, xm, xd);
  // Seconds are rounded to tenths before the carry. 1.99999 is 0.036 seconds short of 2, its
  // 59.964 seconds round to 60.0, and the carry passes through the minutes to give 2, 0, 0. The
  // unit is not reduced, so 23.999999 becomes 24 and not 0.
  ExpectSame(xd, c.xd, std::string(c.name) + " units");
  ExpectSame(xm, c.xm, std::string(c.name) + " minutes");
  ExpectSame(xs, c.xs, std::string(c.name) + " seconds");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, ConvertFromDecimalTest, ::testing::Values(
    FromDecimalCase{"Half",               12.5,             12,   30, 0},
    FromDecimalCase{"Negative",           -12.25,           -12,  15, 0},
    FromDecimalCase{"SecondsCarryTwice",  1.99999,          2,    0,  0},
    FromDecimalCase{"SiderealTime",       6.10493025682463, 6,    6,  17.7},
    FromDecimalCase{"MinusZeroUnits",     -0.5,             -0.0, 30, 0},
    FromDecimalCase{"NoReductionTo24",    23.999999,        24,   0,  0},
    FromDecimalCase{"Zero",               0,                0,    0,  0},
    FromDecimalCase{"NaN",                kNaN,             kNaN, kNaN, kNaN},
    FromDecimalCase{"Infinity",           kInf,             kInf, kNaN, kNaN}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(ConvertFromDecimalRoundTrip, MinusZeroUnitsComeBackPositive) {
  // The split keeps the sign as -0.0 units, but the way back treats -0.0 as not negative, so the
  // sign is lost for values between -1 and 0. Code that needs it must take it from the original
  // value or from the sign bit of the units.
  double xs, xm, xd;
  ConvertFromDecimal(-0.5, xs, xm, xd);
  EXPECT_EQ(ConvertToDecimal(xs, xm, xd), 0.5);
}

TEST(ConvertFromDecimalRange, SecondsAreTenthsFrom0To60Exclusive) {
  // Across many values the seconds stay whole tenths below 60 and minutes below 60, and the
  // triple gives back the value to within the rounding of the seconds.
  for (int i = 0; i < 200000; ++i) {
    // Runs from -50 to just over 50. The step is about 1.80044 seconds, not a whole number of
    // tenths, so the seconds keep landing at new distances from a rounding boundary.
    const double x = -50 + i * 0.000500123;
    double xs, xm, xd;
    ConvertFromDecimal(x, xs, xm, xd);
    ASSERT_GE(xs, 0) << x;
    ASSERT_LT(xs, 60) << x;
    ASSERT_GE(xm, 0) << x;
    ASSERT_LT(xm, 60) << x;
    // Most tenths have no exact double, so being a whole number of tenths is tested with a small
    // tolerance.
    ASSERT_NEAR(xs * 10, std::round(xs * 10), 1e-9) << x;
    // The magnitude is rebuilt and the sign put back from x, because units of -0.0 would lose it
    // on the way back.
    const double back = ConvertToDecimal(xs, xm, std::fabs(xd)) * (x < 0 ? -1 : 1);
    // Rounding to a tenth moves the value by at most 0.05 seconds, which is 0.05 / 3600 units; the
    // 1e-12 leaves room for floating-point error.
    ASSERT_NEAR(back, x, 0.05 / 3600 + 1e-12) << x;
  }
}

struct RoundCase {
  const char* name;
  double value;
  int decimals;
  double rounded;
};
void PrintTo(const RoundCase& row, std::ostream* out) { *out << row.name; }
class RoundToDecimalsTest : public ::testing::TestWithParam<RoundCase> {};

// Rounding works on the exact value of the double. 0.125 is a true tie and goes away from zero to
// 0.13, while the double for 2.675 lies just below the tie and gives 2.67. A negative value that
// rounds to zero must come back as positive zero, which is what the sign check is for.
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
  // The buffer leaves room for 78 whole digits beside the point and 120 decimals. The sweep below
  // stays under 10^18; a far larger value such as 1e300 would be cut short by snprintf.
  std::vector<char> text(200);
  std::snprintf(text.data(), text.size(), "%.120f", std::fabs(v));
  std::string digits(text.data());
  const std::size_t point = digits.find('.');
  // With halves going away from zero, the first dropped digit settles the matter and the ones
  // after it cannot change it: a 5 or more goes up. It has to be read before the resize removes
  // it.
  const bool up = digits[point + 1 + static_cast<std::size_t>(decimals)] >= '5';
  digits.resize(point + 1 + static_cast<std::size_t>(decimals));
  // Carries leftwards through the nines, stepping over the point. For 9.96 to one decimal, "9.9"
  // turns into "0.0" and the inserted 1 makes it "10.0". The insertion happens only when the
  // leading digit was itself a nine, and the loop ends right after it.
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
  // Returns a positive zero for a negative value too, matching the sign that RoundToDecimals must
  // give.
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
      // `k` is a whole number below about 10^13.6, and zero for the negative exponents, so k + 0.5
      // is still exact before the division. The division then rounds, so `tie` may fall on either
      // side of the decimal tie; its two neighbours make sure both sides are tried.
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
      // Both signs are tried because halves must move away from zero, not upwards.
      for (const double v : {m, -m}) {
        const double r = RoundToDecimals(v, decimals);
        const double reference = RoundedByExactExpansion(v, decimals);
        ASSERT_EQ(r, reference) << v << " to " << decimals << " decimals";
        ASSERT_EQ(std::signbit(r), std::signbit(reference)) << v;
      }
    }
  }
}

}  // namespace
}  // namespace nuvari
