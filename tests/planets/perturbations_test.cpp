#include "library/planets/perturbations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "library/core/numeric.h"
#include "tests/support/row_name.h"

namespace nuvari {
namespace {

// Mean anomalies of an ordinary date (radians, not reduced, some beyond a turn).
MeanAnomalies SomeAnomalies(double shift) {
  MeanAnomalies m{};
  for (std::size_t k = 1; k <= kPlanetCount; ++k) m[k] = 0.7 * static_cast<double>(k) + shift;
  return m;
}

// Which corrections a planet's series sets.
struct SetsCase {
  const char* name;
  int planet;
  bool dlambda, dr, dL, dM, de, da, dbeta;
};
void PrintTo(const SetsCase& row, std::ostream* out) { *out << row.name; }
class PerturbationSetsTest : public ::testing::TestWithParam<SetsCase> {};

TEST_P(PerturbationSetsTest, SetsOnlyItsCorrections) {
  const SetsCase& c = GetParam();
  for (const double T : {-1.0, 0.0, 0.979, 2.0}) {
    SCOPED_TRACE(T);
    const Perturbations p =
        ComputePerturbations(static_cast<Planet>(c.planet), T, SomeAnomalies(T), 6.1 + T, 0.05);
    EXPECT_EQ(p.dlambda != 0, c.dlambda);
    EXPECT_EQ(p.dr != 0, c.dr);
    EXPECT_EQ(p.dL != 0, c.dL);
    EXPECT_EQ(p.dM != 0, c.dM);
    EXPECT_EQ(p.de != 0, c.de);
    EXPECT_EQ(p.da != 0, c.da);
    EXPECT_EQ(p.dbeta != 0, c.dbeta);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Planets, PerturbationSetsTest,
    ::testing::Values(SetsCase{"Mercury", 1, true, true, false, false, false, false, false},
                      SetsCase{"Venus", 2, true, true, true, true, false, false, false},
                      SetsCase{"Mars", 3, true, true, true, true, false, false, false},
                      SetsCase{"Jupiter", 4, false, false, true, true, true, true, false},
                      SetsCase{"Saturn", 5, false, false, true, true, true, true, true},
                      SetsCase{"Uranus", 6, true, true, true, true, true, true, true},
                      SetsCase{"Neptune", 7, true, true, true, true, true, true, true},
                      SetsCase{"Pluto", 8, false, false, false, false, false, false, false},
                      SetsCase{"NoPlanetZero", 0, false, false, false, false, false, false, false},
                      SetsCase{"NoPlanetNine", 9, false, false, false, false, false, false, false}),
    testing_support::RowName());

// Venus and Mars carry their long-period term in the mean anomaly only: dL - dM is exactly 0.
TEST(Perturbations, VenusAndMarsMoveTheMeanAnomalyOnly) {
  for (int planet : {2, 3}) {
    const Perturbations p =
        ComputePerturbations(static_cast<Planet>(planet), 0.979, SomeAnomalies(0), 6.1, 0.05);
    EXPECT_EQ(p.dL - p.dM, 0.0) << planet;
  }
}

// Jupiter to Neptune depend on T (and the table's e) alone, so the light-time pass, which shifts
// the mean anomalies, gets the same corrections; the inner planets' change.
TEST(Perturbations, OuterPlanetsIgnoreTheMeanAnomalies) {
  const MeanAnomalies first = SomeAnomalies(0);
  const MeanAnomalies second = SomeAnomalies(0.01);
  for (int planet = 1; planet <= 7; ++planet) {
    const Perturbations a =
        ComputePerturbations(static_cast<Planet>(planet), 0.979, first, 6.1, 0.05);
    const Perturbations b =
        ComputePerturbations(static_cast<Planet>(planet), 0.979, second, 6.1, 0.05);
    const bool same = a.dlambda == b.dlambda && a.dr == b.dr && a.dL == b.dL && a.dM == b.dM &&
                      a.de == b.de && a.da == b.da && a.dbeta == b.dbeta;
    EXPECT_EQ(same, planet >= 4) << planet;
    // The position computes these once for both passes on this ground.
    EXPECT_EQ(same, !PerturbationsFollowAnomalies(static_cast<Planet>(planet))) << planet;
  }
}

// Sizes of the corrections over 1900-2100: the great inequality reaches about 0.33 degrees in
// Jupiter's longitude and 0.82 in Saturn's. Far from 1900 the coefficients' powers of v grow,
// but the arguments, reduced with the floor, keep every correction a finite number.
TEST(Perturbations, MagnitudesStayInScale) {
  double jupiter_max = 0;
  double saturn_max = 0;
  for (double T = 0; T <= 2.0; T += 0.01) {
    const Perturbations j = ComputePerturbations(Planet::kJupiter, T, SomeAnomalies(T), 6.1, 0.048);
    const Perturbations s = ComputePerturbations(Planet::kSaturn, T, SomeAnomalies(T), 6.1, 0.056);
    jupiter_max = std::fmax(jupiter_max, std::fabs(CalcDegrees(j.dL)));
    saturn_max = std::fmax(saturn_max, std::fabs(CalcDegrees(s.dL)));
  }
  EXPECT_GT(jupiter_max, 0.25);
  EXPECT_LT(jupiter_max, 0.45);
  EXPECT_GT(saturn_max, 0.6);
  EXPECT_LT(saturn_max, 1.1);
  for (double T : {-300.0, 300.0, 1e6}) {
    for (int planet = 1; planet <= 7; ++planet) {
      const Perturbations p =
          ComputePerturbations(static_cast<Planet>(planet), T, SomeAnomalies(0), 6.1, 0.05);
      EXPECT_TRUE(std::isfinite(p.dL) && std::isfinite(p.dM) && std::isfinite(p.dr))
          << planet << " " << T;
    }
  }
}

TEST(Perturbations, NotANumberFlowsThrough) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Perturbations p = ComputePerturbations(Planet::kSaturn, nan, SomeAnomalies(0), 6.1, 0.05);
  EXPECT_TRUE(std::isnan(p.dL));
  EXPECT_TRUE(std::isnan(p.de));
}

}  // namespace
}  // namespace nuvari
