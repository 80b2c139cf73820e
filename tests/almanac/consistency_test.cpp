// The almanac's places at a UT instant t are the floors' places at the dynamical instant
// t + Delta T, bit for bit: the methods' own computations (CalcSun, CalcMoon, CalcPlanets) at the
// Greenwich date of t + Delta T, with the time of day as minutes and no zone, over 10,000 seeded
// instants per body across the almanac's years.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "library/core/local_instant.h"
#include "library/core/numeric.h"
#include "library/core/result_texts.h"
#include "library/ephemeris/context.h"
#include "library/ephemeris/ecliptic_equatorial.h"
#include "library/moon/lunar_ephemeris.h"
#include "library/moon/lunar_position.h"
#include "library/planets/element_file.h"
#include "library/planets/planet_ephemeris.h"
#include "library/sun/solar_ephemeris.h"
#include "library/timecoord/greenwich_time.h"
#include "library/timecoord/precession.h"
#include "nuvari/almanac.h"
#include "tests/support/paths.h"

namespace {

using namespace std::chrono;
namespace almanac = nuvari::almanac;

constexpr double kPie = 3.141592653589793;  // nuvari1's Pie as it starts
constexpr int kInstants = 10000;

// Equal to the last bit (a NaN equals a NaN of the same bits).
::testing::AssertionResult SameBits(const char* a_text, const char* b_text, double a, double b) {
  if (std::memcmp(&a, &b, sizeof a) == 0) return ::testing::AssertionSuccess();
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%.17g and %.17g", a, b);
  return ::testing::AssertionFailure() << a_text << " and " << b_text << " differ: " << buffer;
}

// Seeded UT instants over the almanac's years, with fractions of a second, and a few on the
// edges of days and of the range.
std::vector<double> Instants(unsigned seed) {
  const double first = static_cast<double>(
      sys_seconds{sys_days{year{almanac::kFirstYear} / 1 / 1}}.time_since_epoch().count());
  const double end = static_cast<double>(
      sys_seconds{sys_days{year{almanac::kLastYear + 1} / 1 / 1}}.time_since_epoch().count());
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> within(first, end - 1);
  std::vector<double> instants = {first, end - 0.001, 946684800.0, 951782400.0 - 0.25};
  while (instants.size() < kInstants) instants.push_back(within(random));
  return instants;
}

// The floors' input for the dynamical instant t + Delta T: its Greenwich date, 0 hours and the
// minutes of the day (from its seconds of the day, kept for the star's date).
struct TheoryTime {
  nuvari::LocalInstant local;
  double seconds_of_day;
};
TheoryTime TheoryTimeOf(double ut) {
  const double tt = ut + almanac::DeltaT(almanac::Instant{duration<double>{ut}});
  const double days = std::floor(tt / 86400);
  const year_month_day date{sys_days{std::chrono::days{static_cast<long>(days)}}};
  TheoryTime t{};
  t.seconds_of_day = tt - days * 86400;
  t.local.month = static_cast<unsigned>(date.month());
  t.local.day = static_cast<unsigned>(date.day());
  t.local.year = static_cast<int>(date.year());
  t.local.hour = 0;
  t.local.minute = t.seconds_of_day / 60;
  return t;
}
nuvari::LocalInstant TheoryInstant(double ut) { return TheoryTimeOf(ut).local; }

double DayNumberOf(const nuvari::LocalInstant& local) {
  return nuvari::GreenwichInstantOf(local, 0).day_number;
}

double Degrees360(double degrees) {
  if (degrees < 0) degrees = degrees + 360;
  if (degrees >= 360) degrees = degrees - 360;
  return degrees;
}

almanac::Position PositionAt(const almanac::Almanac& a, almanac::Body body, double ut) {
  return a.PositionOf(body, almanac::Instant{duration<double>{ut}});
}

class MoonPlaceOnly final : public nuvari::MoonResults {
 public:
  void Place(const nuvari::MoonPlace& p) override { place = p; }
  void NoRiseOrSet() override {}
  void Events(const nuvari::MoonEvents&) override {}
  nuvari::MoonPlace place{};
};

class PlanetPlaceOnly final : public nuvari::PlanetResults {
 public:
  void Place(const nuvari::PlanetPlace& p) override { place = p; }
  nuvari::PlanetPlace place{};
};

// At the equator on the Greenwich meridian, in universal time: the place takes nothing else.
constexpr nuvari::Observer kGreenwich{0, 0, nuvari::Direction::kEast, 0,
                                      nuvari::ZoneTime::kStandard};

class SunPlaceOnly final : public nuvari::SunResults {
 public:
  void Place(const nuvari::SunPlace& p) override { place = p; }
  void NoRiseOrSet() override {}
  void Events(const nuvari::SunEvents&) override {}
  void NoTwilight() override {}
  void Twilight(double, double) override {}
  nuvari::SunPlace place{};
};

TEST(Consistency, SunIsCalcSunAtTheDynamicalInstant) {
  const almanac::Almanac a;
  const nuvari::Observer& observer = kGreenwich;
  for (const double ut : Instants(1)) {
    const nuvari::LocalInstant local = TheoryInstant(ut);
    SunPlaceOnly method;
    nuvari::CalcSun(kPie, observer, local, local, method);
    const almanac::Position p = PositionAt(a, almanac::Body::kSun, ut);
    ASSERT_PRED_FORMAT2(SameBits, p.ra_hours, method.place.apparent_ra) << ut;
    ASSERT_PRED_FORMAT2(SameBits, p.dec_deg, method.place.apparent_declination) << ut;
    ASSERT_PRED_FORMAT2(SameBits, p.ecliptic_longitude_deg,
                        Degrees360(method.place.apparent_longitude))
        << ut;
    ASSERT_PRED_FORMAT2(SameBits, nuvari::RoundToDecimals(p.distance_au, 5),
                        method.place.true_distance)
        << ut;
    ASSERT_NEAR(p.angular_diameter_deg * 60, method.place.diameter, 1e-12) << ut;
  }
}

TEST(Consistency, MoonIsCalcMoonAtTheDynamicalInstant) {
  const almanac::Almanac a;
  for (const double ut : Instants(2)) {
    const nuvari::LocalInstant local = TheoryInstant(ut);
    MoonPlaceOnly results;
    nuvari::CalcMoon(kPie, kGreenwich, local, results);
    const nuvari::MoonPlace& method = results.place;
    const almanac::Position p = PositionAt(a, almanac::Body::kMoon, ut);
    ASSERT_PRED_FORMAT2(SameBits, p.ecliptic_longitude_deg, Degrees360(method.longitude)) << ut;
    ASSERT_PRED_FORMAT2(SameBits, p.ecliptic_latitude_deg, method.latitude) << ut;
    ASSERT_PRED_FORMAT2(SameBits, p.horizontal_parallax_deg, method.parallax) << ut;
    ASSERT_PRED_FORMAT2(SameBits, p.angular_diameter_deg, method.diameter) << ut;
    ASSERT_PRED_FORMAT2(SameBits, nuvari::Int(p.distance_km), method.distance) << ut;
    const double phase = nuvari::RoundToDecimals(100 * p.illuminated_fraction, 3);
    ASSERT_PRED_FORMAT2(SameBits, phase == 0 ? 0.0 : phase, method.phase) << ut;
    // Right ascension and declination of the longitude with the nutation, as the moonrise
    // search of CalcMoon forms them (CalcMoon reports those of the longitude without it).
    const double D = DayNumberOf(local);
    const nuvari::MoonPositionResult moon = nuvari::MoonPosition(D);
    nuvari::EphemerisContext context{kPie, D};
    const nuvari::EquatorialPosition eq = nuvari::EclipticToEquatorial(
        context, moon.lambda + nuvari::CalcRadians(nuvari::InstantNutation(context).dpsi),
        moon.beta);
    ASSERT_PRED_FORMAT2(SameBits, p.ra_hours, nuvari::CalcDegrees(eq.alpha / 15)) << ut;
    ASSERT_PRED_FORMAT2(SameBits, p.dec_deg, nuvari::CalcDegrees(eq.delta)) << ut;
  }
}

}  // namespace

// The planets' cases by name in the test listing.
namespace nuvari::almanac {
void PrintTo(Body body, std::ostream* out) { *out << NameOf(body); }
}  // namespace nuvari::almanac

namespace {

class PlanetConsistency : public ::testing::TestWithParam<almanac::Body> {
 protected:
  void SetUp() override {
    file_ = std::string(testing_paths::SourceDir()) + "/data/Planet.dat";
    nuvari::SetElementFileForTesting(file_.c_str());
  }
  void TearDown() override { nuvari::SetElementFileForTesting(nullptr); }
  std::string file_;
};

TEST_P(PlanetConsistency, IsCalcPlanetsAtTheDynamicalInstant) {
  const almanac::Almanac a(file_);
  const almanac::Body body = GetParam();
  const auto IP = static_cast<std::int16_t>(static_cast<int>(body) - 1);
  for (const double ut : Instants(10 + static_cast<unsigned>(body))) {
    const nuvari::LocalInstant local = TheoryInstant(ut);
    PlanetPlaceOnly results;
    nuvari::CalcPlanets(kPie, kGreenwich, local, IP, results);
    const nuvari::PlanetPlace& method = results.place;
    const almanac::Position p = PositionAt(a, body, ut);
    ASSERT_PRED_FORMAT2(SameBits, p.ra_hours, method.ra) << ut;
    ASSERT_PRED_FORMAT2(SameBits, p.dec_deg, method.declination) << ut;
    ASSERT_PRED_FORMAT2(SameBits, nuvari::RoundToDecimals(p.distance_au, 5), method.earth_distance)
        << ut;
    ASSERT_PRED_FORMAT2(SameBits, nuvari::RoundToDecimals(p.elongation_deg, 2), method.elongation)
        << ut;
    ASSERT_PRED_FORMAT2(SameBits, nuvari::RoundToDecimals(100 * p.illuminated_fraction, 3),
                        method.phase)
        << ut;
    ASSERT_PRED_FORMAT2(SameBits, nuvari::RoundToDecimals(p.magnitude, 4), method.magnitude) << ut;
    ASSERT_NEAR(p.angular_diameter_deg * 3600, method.angular_size, 0.05 + 1e-9) << ut;
    ASSERT_PRED_FORMAT2(SameBits, p.heliocentric_longitude_deg, method.heliocentric_longitude)
        << ut;
    ASSERT_PRED_FORMAT2(SameBits, p.heliocentric_latitude_deg, method.heliocentric_latitude) << ut;
    ASSERT_PRED_FORMAT2(SameBits, nuvari::RoundToDecimals(p.radius_vector_au, 5),
                        method.radius_vector)
        << ut;
  }
}

INSTANTIATE_TEST_SUITE_P(Planets, PlanetConsistency,
                         ::testing::Values(almanac::Body::kMercury, almanac::Body::kVenus,
                                           almanac::Body::kMars, almanac::Body::kJupiter,
                                           almanac::Body::kSaturn, almanac::Body::kUranus,
                                           almanac::Body::kNeptune, almanac::Body::kPluto),
                         [](const auto& row) { return std::string(almanac::NameOf(row.param)); });

// A star's place is its catalogue place carried by Precession to the date of t + Delta T (away
// from the poles, where the linear precession stays on the sphere).
TEST(Consistency, StarIsPrecessionToTheDynamicalDate) {
  const almanac::Almanac a;
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> ra(0, 24), dec(-80, 80);
  for (const double ut : Instants(4)) {
    const almanac::Star star{ra(random), dec(random), 2000};
    const TheoryTime tt = TheoryTimeOf(ut);
    const nuvari::LocalInstant& local = tt.local;
    double h = star.ra_hours, m = 0, s = 0, d = star.dec_deg, dm = 0, ds = 0;
    nuvari::Precession(static_cast<std::int16_t>(local.year),
                       static_cast<std::int16_t>(local.month),
                       local.day + tt.seconds_of_day / 86400, h, m, s, d, dm, ds, 2000);
    const double sign = std::signbit(d) ? -1 : 1;
    const almanac::Position p = a.PositionOf(star, almanac::Instant{duration<double>{ut}});
    ASSERT_PRED_FORMAT2(SameBits, p.ra_hours, h + (s / 60 + m) / 60) << ut;
    ASSERT_PRED_FORMAT2(SameBits, p.dec_deg, sign * (std::fabs(d) + (ds / 60 + dm) / 60)) << ut;
  }
}

// Near a pole over centuries the linear precession would carry a star past the pole and its
// right ascension past a turn; the almanac gives the point of the sphere that it names.
TEST(Consistency, StarNearAPoleStaysOnTheSphere) {
  const almanac::Almanac a;
  const almanac::Instant far{sys_days{year{2400} / 6 / 1}};
  for (const double dec : {89.99, -89.99, 89.5, -89.5}) {
    for (const double ra : {0.0, 5.9, 12.0, 23.99}) {
      const almanac::Position p = a.PositionOf(almanac::Star{ra, dec, 1600}, far);
      EXPECT_GE(p.ra_hours, 0) << ra << " " << dec;
      EXPECT_LT(p.ra_hours, 24) << ra << " " << dec;
      EXPECT_LE(std::fabs(p.dec_deg), 90) << ra << " " << dec;
      EXPECT_GT(std::fabs(p.dec_deg), 80) << ra << " " << dec;
    }
  }
}

}  // namespace
