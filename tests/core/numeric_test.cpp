#include "library/core/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << where << ": " << actual;
    return;
  }
  EXPECT_EQ(actual, expected) << where;
  EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << where << ": sign of " << actual;
}

double (*const kRadians)(double) = [](double x) { return CalcRadians(x); };
double (*const kDegrees)(double) = [](double x) { return CalcDegrees(x); };
double (*const kAsn)(double) = [](double x) { return CalcASN(x); };
double (*const kAcs)(double) = [](double x) { return CalcACS(x); };
double (*const kLif)(double) = [](double x) { return CalcLif(x); };
double (*const kLog)(double) = [](double x) { return Log10(x); };

struct UnaryCase {
  const char* name;
  double (*function)(double);
  double argument;
  double result;
};

void PrintTo(const UnaryCase& row, std::ostream* out) { *out << row.name; }

class UnaryHelperTest : public ::testing::TestWithParam<UnaryCase> {};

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
  for (double whole = -70; whole <= 70; ++whole) {
    values.push_back(std::nextafter(whole, -kInf));
    values.push_back(std::nextafter(whole, kInf));
  }
  std::mt19937_64 random(52);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = random();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    values.push_back(v);
    // Magnitudes from 2^-10 to 2^60 of either sign, where the fractions are.
    const double fraction = static_cast<double>(bits >> 11) / 9007199254740992.0;
    values.push_back(std::ldexp(i % 2 == 0 ? fraction : -fraction, i % 71 - 10));
  }
  for (const double v : values) {
    const double expected = std::floor(v);
    const double actual = Int(v);
    if (std::isnan(expected)) {
      ASSERT_TRUE(std::isnan(actual));
      continue;
    }
    std::uint64_t a, e;
    std::memcpy(&a, &actual, sizeof a);
    std::memcpy(&e, &expected, sizeof e);
    ASSERT_EQ(a, e) << v;
  }
}

TEST(NumericConstants, TenDigitFactorsDifferFromTheExactOnes) {
  EXPECT_NEAR(CalcRadians(180), 3.1415926536, 1e-12);
  EXPECT_NEAR(CalcDegrees(3.141592653589793), 179.9999999903, 1e-10);
  EXPECT_NEAR(CalcACS(1), 2.05e-10, 0.01e-10);
  EXPECT_NEAR(Log10(1000), 3, 1e-15);
  EXPECT_NEAR(Log10(1e-5), -5, 1e-15);
}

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
  double xs, xm, xd, x;
};

void PrintTo(const ToDecimalCase& row, std::ostream* out) { *out << row.name; }

class ConvertToDecimalTest : public ::testing::TestWithParam<ToDecimalCase> {};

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
  double x, xd, xm, xs;
};

void PrintTo(const FromDecimalCase& row, std::ostream* out) { *out << row.name; }

class ConvertFromDecimalTest : public ::testing::TestWithParam<FromDecimalCase> {};

TEST_P(ConvertFromDecimalTest, SplitsTheValue) {
  const FromDecimalCase& c = GetParam();
  double xs = -1, xm = -1, xd = -1;
  ConvertFromDecimal(c.x, xs, xm, xd);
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
  double xs, xm, xd;
  ConvertFromDecimal(-0.5, xs, xm, xd);
  EXPECT_EQ(ConvertToDecimal(xs, xm, xd), 0.5);
}

TEST(ConvertFromDecimalRange, SecondsAreTenthsFrom0To60Exclusive) {
  // Across many values the seconds stay whole tenths below 60 and minutes below 60, and the
  // triple gives back the value to within the rounding of the seconds.
  for (int i = 0; i < 200000; ++i) {
    const double x = -50 + i * 0.000500123;
    double xs, xm, xd;
    ConvertFromDecimal(x, xs, xm, xd);
    ASSERT_GE(xs, 0) << x;
    ASSERT_LT(xs, 60) << x;
    ASSERT_GE(xm, 0) << x;
    ASSERT_LT(xm, 60) << x;
    ASSERT_NEAR(xs * 10, std::round(xs * 10), 1e-9) << x;
    const double back = ConvertToDecimal(xs, xm, std::fabs(xd)) * (x < 0 ? -1 : 1);
    ASSERT_NEAR(back, x, 0.05 / 3600 + 1e-12) << x;
  }
}

}  // namespace
}  // namespace nuvari
