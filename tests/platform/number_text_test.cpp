/*
 * Pins down how doubles and floats become UTF-16 text. A table drives the fifteen-digit form
 * through rounding, the switch to an exponent and the values that are not finite. The tests after
 * it cover the seven-digit float form, the form with a leading blank and the formatter that writes
 * into a caller's buffer.
 */
#include "platform/component/number_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace component {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct NumberTextCase {
  const char* name;
  double value;
  const char16_t* text;
};
void PrintTo(const NumberTextCase& row, std::ostream* out) { *out << row.name; }
class NumberTextTest : public ::testing::TestWithParam<NumberTextCase> {};

TEST_P(NumberTextTest, FifteenSignificantDigits) {
  EXPECT_EQ(NumberText(GetParam().value), GetParam().text);
}

// Fixed notation runs from 0.0001 up to fifteen whole digits, and the choice follows rounding:
// 999999999999999.9 becomes 1E+15, not a whole number of sixteen digits. Exponents carry a sign
// and at least two digits, as in 1E-05.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberTextTest,
    ::testing::Values(NumberTextCase{"HalfDay", 30921.5, u"30921.5"},
                      NumberTextCase{"RoundedToFifteen", 12.583333333333334, u"12.5833333333333"},
                      NumberTextCase{"Whole", 3.0, u"3"},
                      NumberTextCase{"LeadingZeroKept", 0.4, u"0.4"},
                      NumberTextCase{"Negative", -5.690628513209951, u"-5.69062851320995"},
                      NumberTextCase{"NegativeFraction", -0.5, u"-0.5"},
                      NumberTextCase{"NegativeZeroReadsZero", -0.0, u"0"},
                      NumberTextCase{"SumShowsRounded", 0.1 + 0.2, u"0.3"},
                      NumberTextCase{"FifteenWholeDigits", 123456789012345.0, u"123456789012345"},
                      NumberTextCase{"SixteenWholeDigits", 1e15, u"1E+15"},
                      NumberTextCase{"RoundsUpIntoExponent", 999999999999999.9, u"1E+15"},
                      NumberTextCase{"SmallestFixed", 0.0001, u"0.0001"},
                      NumberTextCase{"SmallExponent", 0.00001, u"1E-05"},
                      NumberTextCase{"SmallWithDecimals", -1.5e-7, u"-1.5E-07"},
                      NumberTextCase{"Huge", 1e300, u"1E+300"},
                      NumberTextCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(),
                                     u"NaN"},
                      NumberTextCase{"Infinity", kInf, u"Infinity"},
                      NumberTextCase{"MinusInfinity", -kInf, u"-Infinity"}),
    [](const auto& row) { return std::string(row.param.name); });

// The float overload matters: 0.1f widened to double would read 0.100000001490116 at fifteen
// digits.
TEST(NumberTextTest, FloatHasSevenSignificantDigits) {
  EXPECT_EQ(NumberText(0.1f), u"0.1");
  EXPECT_EQ(NumberText(1.2345678f), u"1.234568");
  EXPECT_EQ(NumberText(-1.0f), u"-1");
  EXPECT_EQ(NumberText(0.0f), u"0");
}

TEST(NumberTextTest, BlankLedOnlyForNotNegative) {
  EXPECT_EQ(BlankLedNumberText(2445941.5), u" 2445941.5");
  EXPECT_EQ(BlankLedNumberText(0.0), u" 0");
  // Negative zero prints without its sign, so it takes the blank like the other values that are
  // not negative.
  EXPECT_EQ(BlankLedNumberText(-0.0), u" 0");
  EXPECT_EQ(BlankLedNumberText(-3.0), u"-3");
  EXPECT_EQ(BlankLedNumberText(-kInf), u"-Infinity");
}

TEST(FormatNumberTest, DigitCountIsHonouredAndBounded) {
  char16_t out[32];
  // The returned count gives the string its length. Asking for 0 digits yields one, and asking for
  // 99 yields seventeen.
  EXPECT_EQ(std::u16string(out, FormatNumber(3.14159, 3, out)), u"3.14");
  EXPECT_EQ(std::u16string(out, FormatNumber(3.14159, 0, out)), u"3");
  EXPECT_EQ(std::u16string(out, FormatNumber(0.1, 99, out)), u"0.10000000000000001");
  // The longest text fits the documented 32 characters.
  EXPECT_LE(FormatNumber(-2.2250738585072014e-308, 17, out), 32u);
}

}  // namespace
}  // namespace component
