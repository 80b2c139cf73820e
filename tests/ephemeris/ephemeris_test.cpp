#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "library/core/numeric.h"
#include "library/ephemeris/context.h"
#include "library/ephemeris/ecliptic_equatorial.h"
#include "library/ephemeris/kepler.h"
#include "library/ephemeris/nutation.h"
#include "library/ephemeris/obliquity.h"
#include "library/ephemeris/solar_position.h"

namespace nuvari {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDemoDay = 35786.2604167;  // 1997 December 23, 18:15 Greenwich time
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The reference values at the demonstration instant are printed to 7 or 8 digits, so each is
// checked to half a unit of its last printed digit.
TEST(SolarPositionTest, DemonstrationInstant) {
  const SolarPositionResult sun = SolarPosition(kDemoDay);
  EXPECT_NEAR(CalcDegrees(sun.lambda), 271.965687, 5e-7);
  EXPECT_NEAR(sun.R, 0.9836007, 5e-8);
  const NutationAngles nutation = Nutation(kDemoDay);
  EXPECT_NEAR(nutation.dpsi, -0.0013520, 5e-8);
  EXPECT_NEAR(nutation.deps, -0.0026278, 5e-8);
  EXPECT_NEAR(MeanObliquity(kDemoDay), 23.4395440, 5e-8);
}

TEST(SolarPositionTest, TrueAndApparentEquatorialPosition) {
  EphemerisContext context{kPi, kDemoDay};
  const SolarPositionResult sun = SolarPosition(kDemoDay);
  const EquatorialPosition true_position = EclipticToEquatorial(context, sun.lambda, 0);
  EXPECT_TRUE(context.obliquity_ready);
  EXPECT_NEAR(CalcDegrees(true_position.alpha / 15), 18.142819, 5e-7);
  EXPECT_NEAR(CalcDegrees(true_position.delta), -23.422301, 5e-7);
  EXPECT_EQ(true_position.cos_beta, 1.0);

  const double apparent = CalcDegrees(sun.lambda) + Nutation(kDemoDay).dpsi - 0.00569;
  EXPECT_NEAR(apparent, 271.958645, 5e-7);
  const EquatorialPosition apparent_position =
      EclipticToEquatorial(context, CalcRadians(apparent), 0);
  EXPECT_NEAR(CalcDegrees(apparent_position.alpha / 15), 18.142307, 5e-7);
  EXPECT_NEAR(CalcDegrees(apparent_position.delta), -23.422406, 5e-7);
}

// The obliquity is prepared once per call at the call's instant: a later conversion in the same
// call uses it even for another instant, and a fresh call at another instant prepares its own.
TEST(EclipticToEquatorialTest, ObliquityPreparedOncePerCall) {
  EphemerisContext first{kPi, kDemoDay};
  const EquatorialPosition a = EclipticToEquatorial(first, 1.0, 0.2);
  const double sin_eps = first.sin_obliquity;
  first.day_number = kDemoDay + 36525 * 50;  // ignored: the obliquity is already prepared
  const EquatorialPosition b = EclipticToEquatorial(first, 1.0, 0.2);
  EXPECT_EQ(first.sin_obliquity, sin_eps);
  EXPECT_EQ(a.alpha, b.alpha);
  EXPECT_EQ(a.delta, b.delta);

  EphemerisContext later{kPi, kDemoDay + 36525 * 50};
  const EquatorialPosition c = EclipticToEquatorial(later, 1.0, 0.2);
  EXPECT_NE(later.sin_obliquity, sin_eps);
  EXPECT_NE(a.delta, c.delta);
}

// Off the ecliptic too the position obeys sin(delta) = sin(beta) cos(eps) + cos(beta) sin(eps)
// sin(lambda) and tan(alpha) = (sin(lambda) cos(eps) - tan(beta) sin(eps)) / cos(lambda).
TEST(EclipticToEquatorialTest, OffTheEclipticObeysTheRotation) {
  EphemerisContext context{kPi, kDemoDay};
  for (double lambda : {0.3, 2.0, 3.5, 5.9}) {
    for (double beta : {-0.4, 0.0, 0.1}) {
      const EquatorialPosition eq = EclipticToEquatorial(context, lambda, beta);
      const double se = context.sin_obliquity;
      const double ce = context.cos_obliquity;
      EXPECT_NEAR(std::sin(eq.delta), std::sin(beta) * ce + std::cos(beta) * se * std::sin(lambda),
                  1e-12)
          << lambda << " " << beta;
      EXPECT_NEAR(std::tan(eq.alpha),
                  (std::sin(lambda) * ce - std::tan(beta) * se) / std::cos(lambda), 1e-9)
          << lambda << " " << beta;
    }
  }
}

struct QuadrantCase {
  const char* name;
  double pie;
  double lambda;  // radians
};
void PrintTo(const QuadrantCase& row, std::ostream* out) { *out << row.name; }
class EclipticToEquatorialQuadrantTest : public ::testing::TestWithParam<QuadrantCase> {};

// Right ascension follows the longitude into its quadrant and lies in 0..2 Pie; on the ecliptic
// tan(alpha) = cos(eps) tan(lambda). Pie only supplies the half turn and the wrap, so writing 3
// into it moves the second and third quadrants by 3 - pi and the fourth by 6 - 2 pi.
TEST_P(EclipticToEquatorialQuadrantTest, RightAscension) {
  const QuadrantCase& c = GetParam();
  EphemerisContext context{c.pie, kDemoDay};
  const double alpha = EclipticToEquatorial(context, c.lambda, 0).alpha;
  const double eps = CalcRadians(23.4395440 - 0.0026278);
  double expected = std::atan2(std::sin(c.lambda) * std::cos(eps), std::cos(c.lambda));
  if (expected < 0) expected += 2 * kPi;
  if (std::cos(c.lambda) < 0) expected += c.pie - kPi;
  if (expected > 3 * kPi / 2 + 0.1) expected += 2 * (c.pie - kPi);
  EXPECT_NEAR(alpha, expected, 1e-9);
  EXPECT_GE(alpha, 0.0);
  EXPECT_LE(alpha, 2 * c.pie);
}

INSTANTIATE_TEST_SUITE_P(
    Quadrants, EclipticToEquatorialQuadrantTest,
    ::testing::Values(QuadrantCase{"Zero", kPi, 0.0}, QuadrantCase{"First", kPi, 1.0},
                      QuadrantCase{"Second", kPi, 2.0}, QuadrantCase{"HalfTurn", kPi, kPi},
                      QuadrantCase{"Third", kPi, 4.0}, QuadrantCase{"Fourth", kPi, 6.0},
                      QuadrantCase{"PieThreeFirst", 3.0, 1.0},
                      QuadrantCase{"PieThreeSecond", 3.0, 2.0},
                      QuadrantCase{"PieThreeThird", 3.0, 4.0},
                      QuadrantCase{"PieThreeFourth", 3.0, 6.0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SolveKeplerTest, SatisfiesKeplersEquation) {
  for (double e : {0.0, 0.01675104, 0.2056, 0.25, 0.9}) {
    for (double M : {0.0, 0.5, 3.0, 6.0, -1.0, 40.0}) {
      const KeplerSolution k = SolveKepler(M, e);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(k.cos_E), std::bit_cast<std::uint64_t>(std::cos(k.E)))
          << "M " << M << " e " << e;
      const double reduced = M - std::floor(M / 6.283185308) * 6.283185308;
      EXPECT_NEAR(k.E - e * std::sin(k.E), reduced, 1e-10) << "M " << M << " e " << e;
      // The true anomaly agrees with the eccentric one: tan(nu/2) = sqrt((1+e)/(1-e)) tan(E/2).
      EXPECT_NEAR(std::tan(k.nu / 2), std::sqrt((1 + e) / (1 - e)) * std::tan(k.E / 2), 1e-9);
    }
  }
}

TEST(SolveKeplerTest, CircularOrbitIsExact) {
  const KeplerSolution k = SolveKepler(1.25, 0.0);
  EXPECT_EQ(k.E, 1.25);
  EXPECT_EQ(k.nu, 2 * std::atan(std::tan(1.25 / 2)));
}

struct HostileKeplerCase {
  const char* name;
  double M, e;
};
void PrintTo(const HostileKeplerCase& row, std::ostream* out) { *out << row.name; }
class SolveKeplerHostileTest : public ::testing::TestWithParam<HostileKeplerCase> {};

// Inputs that cannot converge end the iteration instead of hanging.
TEST_P(SolveKeplerHostileTest, Ends) {
  const HostileKeplerCase& c = GetParam();
  const KeplerSolution k = SolveKepler(c.M, c.e);
  // Whichever way the iteration ended, the cosine handed back is that of the E handed back.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(k.cos_E), std::bit_cast<std::uint64_t>(std::cos(k.E)));
}

INSTANTIATE_TEST_SUITE_P(Inputs, SolveKeplerHostileTest,
                         ::testing::Values(HostileKeplerCase{"NaNAnomaly", kNaN, 0.0167},
                                           HostileKeplerCase{"InfiniteAnomaly", kInf, 0.0167},
                                           HostileKeplerCase{"NaNEccentricity", 1.0, kNaN},
                                           HostileKeplerCase{"InfiniteEccentricity", 1.0, -kInf},
                                           HostileKeplerCase{"ParabolicOrbit", 0.001, 1.0},
                                           HostileKeplerCase{"Hyperbolic", 2.0, 5.0},
                                           HostileKeplerCase{"EnormousAnomaly", 1e300, 0.0167},
                                           HostileKeplerCase{"NegativeEnormous", -1e20, 0.2}),
                         [](const auto& row) { return std::string(row.param.name); });

struct HostileDayCase {
  const char* name;
  double D;
};
void PrintTo(const HostileDayCase& row, std::ostream* out) { *out << row.name; }
class SolarPositionHostileTest : public ::testing::TestWithParam<HostileDayCase> {};

// Absurd instants end; a finite longitude is still in range, and a NaN one stays NaN.
TEST_P(SolarPositionHostileTest, EndsInRange) {
  const SolarPositionResult sun = SolarPosition(GetParam().D);
  if (!std::isnan(sun.lambda)) {
    EXPECT_GE(sun.lambda, 0.0);
    EXPECT_LE(sun.lambda, 6.283185308);
  }
  EphemerisContext context{kPi, GetParam().D};
  (void)EclipticToEquatorial(context, sun.lambda, 0);
  (void)Nutation(GetParam().D);
}

INSTANTIATE_TEST_SUITE_P(
    Days, SolarPositionHostileTest,
    ::testing::Values(HostileDayCase{"NaN", kNaN}, HostileDayCase{"PlusInfinity", kInf},
                      HostileDayCase{"MinusInfinity", -kInf}, HostileDayCase{"Huge", 1e300},
                      HostileDayCase{"HugeNegative", -1e300},
                      HostileDayCase{"TenMillionYears", 3.6525e9},
                      HostileDayCase{"LongestLoop", 1e18}, HostileDayCase{"FarPast", -3.6525e7}),
    [](const auto& row) { return std::string(row.param.name); });

// Over a long span the longitude stays in range and moves about 0.9856 degrees a day.
TEST(SolarPositionTest, LongitudeStaysInRangeAndAdvances) {
  double previous = CalcDegrees(SolarPosition(-40000.0).lambda);
  for (double D = -40000.0 + 1; D <= 80000.0; D += 1) {
    const double lambda = SolarPosition(D).lambda;
    ASSERT_GE(lambda, 0.0) << D;
    ASSERT_LE(lambda, 6.283185308) << D;
    double step = CalcDegrees(lambda) - previous;
    if (step < -180) step += 360;
    ASSERT_NEAR(step, 0.9856, 0.04) << D;
    previous = CalcDegrees(lambda);
  }
}

}  // namespace
}  // namespace nuvari
