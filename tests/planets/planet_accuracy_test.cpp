// CalcPlanets against an independent modern ephemeris (tests/planets/reference): every planet at
// ten dates between 1900 and 2100, to the accuracy that mean elements with these perturbation
// series reach.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "library/planets/element_file.h"
#include "tests/planets/element_fixture.h"
#include "tests/planets/planet_call.h"
#include "tests/planets/reference_positions.h"
#include "tests/support/row_name.h"

namespace nuvari::testing_planets {

// Beside the generated table, in the table's namespace where the test listing looks for it.
void PrintTo(const ReferencePlace& row, std::ostream* out) { *out << row.name; }

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;

// Largest differences allowed, by planet: apparent place and heliocentric longitude and latitude
// in minutes of arc, distances from the Sun and the Earth relative. They stand a little above the
// largest differences seen over the ten dates; Saturn's series leaves the most.
struct Tolerance {
  double place_arcmin, helio_arcmin, r_relative, delta_relative;
};
// clang-format off
constexpr Tolerance kTolerance[9] = {
  {},
  { 0.5, 0.75, 1e-4, 1.5e-4 },  // Mercury
  { 1.0, 0.75, 1e-4, 2.5e-4 },  // Venus
  { 1.5, 1.0,  3e-4, 8e-4   },  // Mars
  { 1.0, 1.0,  2e-4, 3e-4   },  // Jupiter
  { 4.0, 4.0,  5e-4, 5e-4   },  // Saturn
  { 1.0, 1.0,  1e-4, 1e-4   },  // Uranus
  { 1.0, 1.0,  1e-4, 1e-4   },  // Neptune
  { 0.5, 0.5,  1e-4, 1e-4   },  // Pluto
};
// clang-format on

class PlanetAccuracyTest : public ::testing::TestWithParam<ReferencePlace> {
 protected:
  void SetUp() override { SetElementFileForTesting(file_.c_str()); }
  void TearDown() override { SetElementFileForTesting(nullptr); }
  const std::string file_ = DeliveredFile();
};

TEST_P(PlanetAccuracyTest, AgreesWithTheModernEphemeris) {
  const ReferencePlace& ref = GetParam();
  const std::u16string date = component::Utf16FromUtf8(ref.date);
  const std::u16string time = component::Utf16FromUtf8(ref.time);
  PlanetCall call;
  call.Pdate = date.c_str();
  call.Ptime = time.c_str();
  call.Ptz = 0;
  call.IP = static_cast<std::int16_t>(ref.planet);
  const PlanetOutputs out = Call(call);
  const Tolerance& tol = kTolerance[ref.planet];
  ASSERT_NE(out.Ra, u"kept");

  const double ra = SexagesimalValue(out.Ra);
  const double dec = SexagesimalValue(out.Declination);
  const double place = SeparationArcMinutes(ra, dec, ref.ra_hours, ref.dec_degrees);
  EXPECT_LE(place, tol.place_arcmin) << "apparent place, minutes of arc";

  const double dlon = std::remainder(SexagesimalValue(out.HLongitude) - ref.hlon_degrees, 360.0);
  const double dlat = SexagesimalValue(out.HLatitude) - ref.hlat_degrees;
  EXPECT_LE(std::fabs(dlon) * 60 * std::cos(ref.hlat_degrees * kRadiansPerDegree), tol.helio_arcmin)
      << "heliocentric longitude, minutes of arc";
  EXPECT_LE(std::fabs(dlat) * 60, tol.helio_arcmin) << "heliocentric latitude, minutes of arc";
  // Both distances are written rounded to 5 decimals.
  EXPECT_NEAR(out.RadiusVector, ref.r, tol.r_relative * ref.r + 5e-6);
  EXPECT_NEAR(out.DisEarth, ref.delta, tol.delta_relative * ref.delta + 5e-6);
  RecordProperty("place_arcmin", std::to_string(place));
}

INSTANTIATE_TEST_SUITE_P(Planets, PlanetAccuracyTest, ::testing::ValuesIn(kReferencePlaces),
                         testing_support::RowName());

}  // namespace
}  // namespace nuvari::testing_planets
