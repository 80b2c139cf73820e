#include "library/planets/appearance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "library/core/numeric.h"
#include "library/core/result_texts.h"
#include "tests/support/row_name.h"

namespace nuvari {
namespace {

// Radians whose CalcDegrees is `degrees`.
double Radians(double degrees) { return degrees / 57.29577951; }

enum class Form { kAngle, kRightAscension, kDeclination };

struct TextCase {
  const char* name;
  Form form;
  double value;  // degrees, or hours for a right ascension
  const char16_t* text;
};
void PrintTo(const TextCase& row, std::ostream* out) { *out << row.name; }
class PlanetTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(PlanetTextTest, Writes) {
  const TextCase& c = GetParam();
  ResultText text;
  switch (c.form) {
    case Form::kAngle:
      AppendAngleText(text, Radians(c.value));
      break;
    case Form::kRightAscension:
      AppendRightAscensionText(text, Radians(c.value * 15));
      break;
    case Form::kDeclination:
      AppendDeclinationText(text, Radians(c.value));
      break;
  }
  EXPECT_EQ(text.view(), std::u16string_view(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PlanetTextTest,
    ::testing::Values(
        TextCase{"AngleBlankLed", Form::kAngle, 123.755, u" 123\u00B0 45' 18\""},
        TextCase{"AngleNotWidened", Form::kAngle, 5.052, u" 5\u00B0 3' 7\""},
        TextCase{"AngleNegative", Form::kAngle, -12.5, u"-12\u00B0 30' 0\""},
        TextCase{"AngleSmallNegativeKeepsMinus", Form::kAngle, -0.5, u"-0\u00B0 30' 0\""},
        TextCase{"AngleCarriesNotWrapped", Form::kAngle, 359.99999, u" 360\u00B0 0' 0\""},
        TextCase{"RightAscension", Form::kRightAscension, 5.1525, u"05h09m09s"},
        TextCase{"RightAscensionHalfSecondCarries", Form::kRightAscension,
                 5 + 9 / 60.0 + 59.5 / 3600, u"05h10m00s"},
        TextCase{"RightAscensionNotWrapped", Form::kRightAscension, 23 + 59 / 60.0 + 59.6 / 3600,
                 u"24h00m00s"},
        TextCase{"DeclinationPlus", Form::kDeclination, 5.5, u"+05\u00B030'00\""},
        TextCase{"DeclinationMinus", Form::kDeclination, -(12 + 5 / 60.0 + 9 / 3600.0),
                 u"-12\u00B005'09\""},
        TextCase{"DeclinationZero", Form::kDeclination, 0, u"+00\u00B000'00\""},
        TextCase{"DeclinationSmallNegativeNoPlus", Form::kDeclination, -0.5, u"-00\u00B030'00\""},
        TextCase{"DeclinationCarryGrowsAway", Form::kDeclination, -(5 + 59 / 60.0 + 59.6 / 3600),
                 u"-06\u00B000'00\""}),
    testing_support::RowName());

struct MagnitudeCase {
  const char* name;
  int planet;
  double r1, delta1, v0, i, k;
  double magnitude;
};
void PrintTo(const MagnitudeCase& row, std::ostream* out) { *out << row.name; }
class MagnitudeRuleTest : public ::testing::TestWithParam<MagnitudeCase> {};

TEST_P(MagnitudeRuleTest, FollowsThePlanetsRule) {
  const MagnitudeCase& c = GetParam();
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
  EXPECT_NEAR(AngularSizeArcSeconds(197.146, 4.0), 49.2865, 1e-12);
}

}  // namespace
}  // namespace nuvari
