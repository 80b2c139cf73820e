#include "library/timecoord/charts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "library/core/runtime_error.h"

namespace nuvari {
namespace {

struct ChartCase {
  const char* name;
  double h, MR, d, MD;
  std::int16_t s, U;
};

void PrintTo(const ChartCase& row, std::ostream* out) { *out << row.name; }

class ChartNumbersTest : public ::testing::TestWithParam<ChartCase> {};

TEST_P(ChartNumbersTest, GivesBothAtlasCharts) {
  const ChartCase& c = GetParam();
  double h = c.h;
  double d = c.d;
  std::int16_t s = -1;
  std::int16_t U = -1;
  Chart(h, c.MR, d, c.MD, s, U);
  EXPECT_EQ(s, c.s);
  EXPECT_EQ(U, c.U);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Positions, ChartNumbersTest, ::testing::Values(
  //         name                      h   MR  d    MD   s   U
  ChartCase{"Demonstration",           12, 20, 33,  15,  7,  108},
  ChartCase{"DemonstrationSouth",      12, 20, -33, -15, 21, 369},
  ChartCase{"EquatorAtZeroHours",      0,  0,  0,   0,   17, 215},
  ChartCase{"NorthOfEquator",          0,  20, 10,  0,   17, 171},
  ChartCase{"NorthPole",               13, 0,  90,  0,   2,  2},
  ChartCase{"SouthPole",               13, 0,  -90, 0,   25, 472},
  ChartCase{"LastStepOfSixtyDegrees",  23, 59, 60,  0,   3,  35},
  ChartCase{"SeventyFiveDegrees",      6,  0,  75,  0,   1,  6},
  ChartCase{"SouthWithPositiveMinutes", 12, 0, -20, 30,  21, 328},
  // Each band edge belongs to the band nearer the pole.
  ChartCase{"EdgeEighteenAndAHalf",    0,  0,  18,  30,  4,  125},
  ChartCase{"EdgeEighteenAndAHalfS",   0,  0,  -18, -30, 18, 305},
  ChartCase{"EdgeFifty",               0,  0,  50,  0,   4,  35},
  ChartCase{"EdgeFiftyTwo",            0,  0,  52,  0,   1,  35},
  ChartCase{"EdgeEightyFourAndAHalf",  0,  0,  84,  30,  1,  1},
  ChartCase{"EdgeEightyFourAndAHalfS", 0,  0,  -84, -30, 24, 473},
  // A full turn of right ascension: the band's first chart replaces the one past its end,
  // before the south rule; the rest run one past their range.
  ChartCase{"FullTurnEquator",         24, 0,  0,   0,   17, 215},
  ChartCase{"FullTurnTen",             24, 0,  10,  0,   17, 170},
  ChartCase{"FullTurnTenSouth",        24, 0,  -10, 0,   17, 260},
  ChartCase{"FullTurnTwenty",          24, 0,  20,  0,   10, 125},
  ChartCase{"FullTurnThirty",          24, 0,  30,  0,   10, 89},
  ChartCase{"FullTurnFortyFive",       24, 0,  45,  0,   10, 59},
  ChartCase{"FullTurnSixty",           24, 0,  60,  0,   4,  35},
  ChartCase{"FullTurnSixtyFive",       24, 0,  65,  0,   4,  15},
  ChartCase{"FullTurnEighty",          24, 0,  80,  0,   4,  3},
  ChartCase{"FullTurnEightyEight",     24, 0,  88,  0,   4,  3},
  ChartCase{"FullTurnEightyEightS",    24, 0,  -88, 0,   27, 471}),
  [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(ChartTest, AddsTheMinutesIntoTheCallersVariables) {
  double h = 12;
  double d = 33;
  std::int16_t s = 0;
  std::int16_t U = 0;
  Chart(h, 20, d, 15, s, U);
  EXPECT_EQ(h, 12.333333333333334);
  EXPECT_EQ(d, 33.25);

  // The minutes go in with their own sign, and a second call adds them again.
  h = 0;
  d = -20;
  Chart(h, 30, d, 30, s, U);
  EXPECT_EQ(h, 0.5);
  EXPECT_EQ(d, -19.5);
  Chart(h, 30, d, 30, s, U);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(d, -19);
}

struct OverflowCase {
  const char* name;
  double h, d;
  std::int16_t s_after, U_after;  // -1: left as the caller passed it
};

void PrintTo(const OverflowCase& row, std::ostream* out) { *out << row.name; }

class ChartOverflowTest : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(ChartOverflowTest, FailsAfterUpdatingThePosition) {
  const OverflowCase& c = GetParam();
  double h = c.h;
  double d = c.d;
  std::int16_t s = -1;
  std::int16_t U = -1;
  try {
    Chart(h, 0, d, 0, s, U);
    FAIL() << "no overflow";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kOverflow);
  }
  if (std::isnan(c.h)) {
    EXPECT_TRUE(std::isnan(h));
  } else {
    EXPECT_EQ(h, c.h);
  }
  EXPECT_EQ(d, c.d);
  EXPECT_EQ(s, c.s_after);
  EXPECT_EQ(U, c.U_after);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// clang-format off
INSTANTIATE_TEST_SUITE_P(AbsurdRightAscensions, ChartOverflowTest, ::testing::Values(
  //            name                      h        d    s after  U after
  OverflowCase{"FirstChartTooLarge",      1e6,     0,   -1,      -1},
  OverflowCase{"SecondChartTooLarge",     30000,   0,   10009,   -1},
  // The northern number fits; the int16 addition of the south rule does not.
  OverflowCase{"SouthAdditionTooLarge",   32500,   -60, 4086,    32535},
  OverflowCase{"NotANumber",              kNaN,    10,  -1,      -1},
  OverflowCase{"Infinite",                -kInf,   89,  -1,      -1},
  OverflowCase{"Huge",                    1e300,   -45, -1,      -1}),
  [](const auto& row) { return std::string(row.param.name); });
// clang-format on

}  // namespace
}  // namespace nuvari
