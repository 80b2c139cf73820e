#include "library/planets/appearance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "library/core/numeric.h"
#include "tests/support/row_name.h"

namespace nuvari {
namespace {

struct MagnitudeCase {
  const char* name;
  int planet;
  double r1, delta1, v0, i, k;
  double magnitude;
};
void PrintTo(const MagnitudeCase& row, std::ostream* out) { *out << row.name; }
class MagnitudeRuleTest : public ::testing::TestWithParam<MagnitudeCase> {};

// Saturn's two rows show that v0 has no effect there, though it changes from -8.88 to 0, and that
// k does: 0.25 in place of 1 raises the result by 5 log10(2), about 1.505, to about -26.895.
TEST_P(MagnitudeRuleTest, FollowsThePlanetsRule) {
  const MagnitudeCase& c = GetParam();
  // The cast relies on planets being numbered from 1 for Mercury to 8 for Pluto, since the number
  // selects the rule.
  EXPECT_NEAR(VisualMagnitude(static_cast<Planet>(c.planet), c.r1, c.delta1, c.v0, c.i, c.k),
              c.magnitude, 1e-12);
}

// At 1 AU from Sun and Earth the distance term vanishes and the phase term shows alone;
// 10 AU each way adds 5 log10(100) = 10.
INSTANTIATE_TEST_SUITE_P(
    Rules, MagnitudeRuleTest,
    ::testing::Values(MagnitudeCase{"MercuryFullPhase", 1, 1, 1, -0.42, 0, 1, -0.42},
                      MagnitudeCase{"MercuryCubic", 1, 1, 1, -0.42, 100, 0.5, -0.42 + 3.07},
                      MagnitudeCase{"VenusCubic", 2, 1, 1, -4.40, 100, 0.5, -4.40 + 1.83},
                      MagnitudeCase{"MarsLinear", 3, 1, 1, -1.52, 40, 0.9, -1.52 + 0.64},
                      MagnitudeCase{"JupiterLinear", 4, 10, 10, -9.40, 10, 1, 0.65},
                      MagnitudeCase{"SaturnOwnRule", 5, 1, 0.000174, -8.88, 5, 1, -28.4},
                      MagnitudeCase{"SaturnLitFraction", 5, 1, 0.000174, 0, 5, 0.25,
                                    5 * std::log(2.0) / 2.30259 - 28.4},
                      MagnitudeCase{"UranusLinear", 6, 1, 1, -7.19, 3, 1, -7.19 + 0.003},
                      MagnitudeCase{"NeptuneNoPhase", 7, 1, 1, -6.87, 3, 1, -6.87},
                      MagnitudeCase{"PlutoNoPhase", 8, 10, 10, -1.00, 2, 1, 9.0}),
    testing_support::RowName());

// The values follow the law of cosines with the third distance opposite the angle: (1 + 1 - 2) / 2
// = 0 gives 90 degrees. Near 0 and 180 the arc cosine magnifies rounding, hence the loose
// tolerance.
TEST(PlanetAppearance, PhaseAngleFromTheDistances) {
  EXPECT_NEAR(PhaseAngle(1, 1, std::sqrt(2.0)), 90, 1e-6);  // a right angle at the planet
  EXPECT_NEAR(PhaseAngle(2, 1, 1), 0, 1e-6);                // opposition
  EXPECT_NEAR(PhaseAngle(0.5, 0.5, 1), 180, 1e-6);          // between Sun and Earth
}

TEST(PlanetAppearance, LitFractionAndElongation) {
  EXPECT_EQ(RoundToDecimals(100 * IlluminatedFraction(1.25, 1.25), 3), 100);  // a percentage
  EXPECT_NEAR(IlluminatedFraction(1.25, 1.25 + 3.141592653589793), 0, 1e-15);
  // LE is the Earth's heliocentric longitude: a planet there is opposite the Sun.
  EXPECT_NEAR(ElongationDegrees(1, 2.0, 2.0), 180, 1e-6);
  // At conjunction the arc cosine's 2e-10 radians round to 0.
  EXPECT_EQ(RoundToDecimals(ElongationDegrees(1, 2.0 + 3.141592653589793, 2.0), 2), 0);
  // The size at unit distance is divided by the distance: 197.146 / 4 = 49.2865.
  EXPECT_NEAR(AngularSizeArcSeconds(197.146, 4.0), 49.2865, 1e-12);
}

}  // namespace
}  // namespace nuvari
