#include "library/timecoord/sidereal_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "library/core/fields.h"
#include "library/core/runtime_error.h"

namespace nuvari {
namespace {

constexpr double kUnset = -99;

struct GtimeCase {
  const char* name;
  double tim;
  std::int16_t yr, mn;
  double dy, sw2;
  double gtm;
  double hs, ms, ss;  // kUnset: not written
};

class GtimeTest : public ::testing::TestWithParam<GtimeCase> {};

TEST_P(GtimeTest, ConvertsTheTime) {
  const GtimeCase& c = GetParam();
  std::int16_t yr = c.yr;
  std::int16_t mn = c.mn;
  double dy = c.dy;
  double gtm = kUnset, hs = kUnset, ms = kUnset, ss = kUnset;
  Gtime(c.tim, yr, mn, dy, gtm, c.sw2, hs, ms, ss);
  EXPECT_EQ(gtm, c.gtm);
  EXPECT_EQ(hs, c.hs);
  EXPECT_EQ(ms, c.ms);
  EXPECT_EQ(ss, c.ss);
}

constexpr double U = kUnset;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Times, GtimeTest, ::testing::Values(
    //        name                   tim    yr    mn  dy  sw2        gtm                  hs  ms  ss
    GtimeCase{"MidnightDec23",       0,     1997, 12, 23, 1,         6.10493025682463,    U,  U,  U},
    GtimeCase{"MidnightDec22",       0,     1997, 12, 22, 1,         6.03922045682463,    U,  U,  U},
    GtimeCase{"AfternoonDec23",      12.25, 1997, 12, 23, 1,         18.38846962982463,   U,  U,  U},
    GtimeCase{"TwoHoursDec22",       2,     1997, 12, 22, 1,         8.04469627282463,    U,  U,  U},
    GtimeCase{"PassesTwentyFour",    23.5,  1997, 12, 23, 1,         5.669271094824634,   U,  U,  U},
    GtimeCase{"BackToTwoHours",      8.04469627282463, 1997, 12, 22, -1, 2.0000000000551252, 2, 0, 0},
    GtimeCase{"SiderealEighteen",    18,    1997, 12, 22, -1,        11.928121444377505,  11, 55, 41.2},
    GtimeCase{"AlmostOneIsBack",     18,    1997, 12, 22, 1.0000001, 11.928121444377505,  11, 55, 41.2},
    GtimeCase{"ZeroIsBack",          18,    1997, 12, 22, 0,         11.928121444377505,  11, 55, 41.2}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(GtimeNonFinite, NotANumberFlowsThroughBothWays) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  for (double tim : {kNaN, kInf, -kInf}) {
    for (double sw2 : {1.0, -1.0, kNaN}) {
      double gtm = 0, hs = 0, ms = 0, ss = 0;
      Gtime(tim, 1997, 12, 22, gtm, sw2, hs, ms, ss);
      EXPECT_FALSE(std::isfinite(gtm)) << tim << " " << sw2;
    }
  }
  double gtm = 0, hs = 0, ms = 0, ss = 0;
  Gtime(0, 1997, 12, kNaN, gtm, 1, hs, ms, ss);
  EXPECT_TRUE(std::isnan(gtm));
}

}  // namespace
}  // namespace nuvari
