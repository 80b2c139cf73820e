#include "almanac/src/bodies.h"
// Each place is the floors' own composition at the instant, so that it is bit for bit the place
// that the methods give: the Sun's apparent place as CalcSun forms it, the Moon's longitude,
// latitude and distance as CalcMoon and its right ascension and declination as the moonrise
// search forms them (of the longitude with the nutation), a planet's apparent place and
// appearance as CalcPlanets forms them before any rounding.

#include <cmath>
#include <limits>
#include <numbers>

#include "library/core/constants.h"
#include "library/core/numeric.h"
#include "library/ephemeris/context.h"
#include "library/ephemeris/ecliptic_equatorial.h"
#include "library/ephemeris/obliquity.h"
#include "library/ephemeris/solar_position.h"
#include "library/moon/lunar_position.h"
#include "library/planets/appearance.h"
#include "library/planets/planet.h"
#include "library/planets/planet_position.h"
#include "library/timecoord/precession.h"

namespace nuvari::almanac::detail {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kKilometresPerAu = 149597870.7;       // the IAU's astronomical unit
constexpr double kEarthRadiusKm = 6378.14;             // the lunar theory's
constexpr double kSunSemiDiameterAtOneAu = 961.15876;  // arc seconds, as CalcSun takes it
constexpr double kTrueRadiansPerDegree = std::numbers::pi / 180;

// The apparent place of the Sun: the CalcSun composition.
struct SunState {
  SolarPositionResult geometric;
  double apparent_longitude_deg;  // not reduced
  EquatorialPosition apparent;
};
SunState SunAt(double D) {
  EphemerisContext context{kPie, D};
  SunState s{};
  s.geometric = SolarPosition(D);
  s.apparent_longitude_deg =
      CalcDegrees(s.geometric.lambda) + InstantNutation(context).dpsi - kAberration;
  s.apparent = EclipticToEquatorial(context, CalcRadians(s.apparent_longitude_deg), 0);
  return s;
}

// The Moon: CalcMoon's longitude and latitude, the moonrise search's right ascension and
// declination.
struct MoonState {
  MoonPositionResult geometric;
  double apparent_longitude_deg;  // not reduced
  EquatorialPosition apparent;
};
MoonState MoonAt(double D) {
  EphemerisContext context{kPie, D};
  MoonState m{};
  m.geometric = nuvari::MoonPosition(D);
  const double dpsi = InstantNutation(context).dpsi;
  m.apparent_longitude_deg = CalcDegrees(m.geometric.lambda) + dpsi;
  m.apparent =
      EclipticToEquatorial(context, m.geometric.lambda + CalcRadians(dpsi), m.geometric.beta);
  return m;
}

// A planet: CalcPlanets' apparent place, the nutation in longitude and then the annual
// aberration with the latitude from before its own correction in both steps.
struct PlanetState {
  PlanetPosition geometric;
  PlanetElements elements;
  double lambda, beta;  // apparent, radians
  EquatorialPosition apparent;
};
PlanetState PlanetAt(const Elements& elements, Body body, double D) {
  const auto planet = static_cast<Planet>(PlanetNumber(body));
  const double T = D / kDaysPerCentury;
  const ElementTable table = elements.At(T);
  PlanetState p{};
  p.geometric = ComputePlanetPosition(kPie, D, planet, table);
  p.elements = table.planet[static_cast<std::size_t>(PlanetNumber(body))];
  EphemerisContext context{kPie, D};
  const ApparentPlanetPlace apparent = ApparentPlaceOf(context, p.geometric);
  p.apparent = apparent.equatorial;
  p.lambda = apparent.lambda;
  p.beta = apparent.beta;
  return p;
}

double HoursOf(double alpha) noexcept { return CalcDegrees(alpha / 15); }

// An angle in degrees brought once into 0..360.
double Degrees360(double degrees) noexcept {
  if (degrees < 0) degrees = degrees + 360;
  if (degrees >= 360) degrees = degrees - 360;
  return degrees;
}

// Radians brought into -pi..pi.
double Signed(double radians) noexcept {
  radians = std::remainder(radians, 2 * kPie);
  return radians;
}

// A sexagesimal triple as Precession writes it back, the sign on the whole units only (a
// negative zero included: -0 30 0 is half a degree south).
double SignedDecimal(double whole, double minutes, double seconds) noexcept {
  const double magnitude = std::fabs(whole) + (std::fabs(seconds) / 60 + std::fabs(minutes)) / 60;
  return std::signbit(whole) || minutes < 0 || seconds < 0 ? -magnitude : magnitude;
}

// A star's mean place of the date of `tt`, hours and degrees.
struct StarPlace {
  double ra_hours, dec_deg;
};
StarPlace PrecessedStar(const Star& star, const CalendarInstant& tt) {
  double ra_h = star.ra_hours, ra_m = 0, ra_s = 0;
  double dec_d = star.dec_deg, dec_m = 0, dec_s = 0;
  const double day = tt.day + tt.seconds_of_day / kSecondsPerDay;
  Precession(tt.year, tt.month, day, ra_h, ra_m, ra_s, dec_d, dec_m, dec_s, star.epoch_year);
  StarPlace place{SignedDecimal(ra_h, ra_m, ra_s), SignedDecimal(dec_d, dec_m, dec_s)};
  // The precession is linear, its rates taken at the catalogue place: near a pole and over
  // centuries it can carry a star past the pole or the right ascension past a whole turn. Such
  // a place is read as the point of the sphere that it names.
  if (std::fabs(place.dec_deg) > 90) {
    place.dec_deg = std::copysign(180 - std::fabs(place.dec_deg), place.dec_deg);
    place.ra_hours = place.ra_hours + 12;
  }
  if (!(place.ra_hours >= 0 && place.ra_hours < 24)) {
    place.ra_hours = std::fmod(place.ra_hours, 24.0);
    if (place.ra_hours < 0) place.ra_hours = place.ra_hours + 24;
  }
  return place;
}

Position EmptyPosition() noexcept {
  return {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
}

}  // namespace

Position SunPositionAt(double D) {
  const SunState s = SunAt(D);
  Position p = EmptyPosition();
  p.ra_hours = HoursOf(s.apparent.alpha);
  p.dec_deg = CalcDegrees(s.apparent.delta);
  p.ecliptic_longitude_deg = Degrees360(s.apparent_longitude_deg);
  p.ecliptic_latitude_deg = 0;
  p.distance_au = s.geometric.R;
  p.distance_km = s.geometric.R * kKilometresPerAu;
  p.angular_diameter_deg = kSunSemiDiameterAtOneAu / s.geometric.R * 2 / 60 / 60;
  p.horizontal_parallax_deg = std::asin(kEarthRadiusKm / p.distance_km) / kTrueRadiansPerDegree;
  p.illuminated_fraction = 1;
  p.elongation_deg = 0;
  p.phase_angle_deg = 0;
  return p;
}

Position MoonPositionAt(double D) {
  const MoonState m = MoonAt(D);
  Position p = EmptyPosition();
  p.ra_hours = HoursOf(m.apparent.alpha);
  p.dec_deg = CalcDegrees(m.apparent.delta);
  p.ecliptic_longitude_deg = Degrees360(m.apparent_longitude_deg);
  p.ecliptic_latitude_deg = CalcDegrees(m.geometric.beta);
  p.distance_km = MoonDistance(m.geometric.parallax);
  p.distance_au = p.distance_km / kKilometresPerAu;
  p.angular_diameter_deg = MoonApparentDiameter(p.distance_km);
  p.horizontal_parallax_deg = CalcDegrees(m.geometric.parallax);
  // The phase as LunarPhase forms it, before its rounding: the elongation psi from the true
  // longitudes, the phase angle pi - psi - c.
  const SolarPositionResult sun = SolarPosition(D);
  const double lambda = m.geometric.lambda;
  const double beta = m.geometric.beta;
  const double t = D / kDaysPerCentury;
  const double psi = CalcACS(std::cos(beta) * std::cos(lambda - sun.lambda));
  const double mpn =
      CalcRadians(296.1046 + 360 * FractionOfTurns(1325.552359 * t) + 0.009192 * t * t);
  const double c = CalcRadians(0.1468 * std::sin(psi) * (1 - 0.0549 * std::sin(mpn)) /
                               (1 - 0.0167 * std::sin(CalcRadians(sun.M))));
  const double i = kPie - psi - c;
  p.illuminated_fraction = (1 + std::cos(i)) / 2;
  p.elongation_deg = CalcDegrees(psi);
  p.phase_angle_deg = CalcDegrees(i);
  return p;
}

Position PlanetPositionAt(const Elements& elements, Body planet, double D) {
  const PlanetState s = PlanetAt(elements, planet, D);
  const PlanetPosition& g = s.geometric;
  Position p = EmptyPosition();
  p.ra_hours = HoursOf(s.apparent.alpha);
  p.dec_deg = CalcDegrees(s.apparent.delta);
  p.ecliptic_longitude_deg = CalcDegrees(ReduceIntoTurnLoweringFirst(s.lambda, 2 * kPie));
  p.ecliptic_latitude_deg = CalcDegrees(s.beta);
  p.distance_au = g.delta1;
  p.distance_km = g.delta1 * kKilometresPerAu;
  p.angular_diameter_deg = AngularSizeArcSeconds(s.elements.theta0, g.delta) / 3600;
  p.horizontal_parallax_deg = std::asin(kEarthRadiusKm / p.distance_km) / kTrueRadiansPerDegree;
  const double k = IlluminatedFraction(s.lambda, g.l_prime);
  const double i = PhaseAngle(g.r1, g.delta1, g.R);
  p.illuminated_fraction = k;
  p.elongation_deg = ElongationDegrees(s.apparent.cos_beta, s.lambda, g.LE);
  p.phase_angle_deg = i;
  p.magnitude = VisualMagnitude(static_cast<Planet>(PlanetNumber(planet)), g.r1, g.delta1,
                                s.elements.v0, i, k);
  p.heliocentric_longitude_deg = CalcDegrees(g.l1);
  p.heliocentric_latitude_deg = CalcDegrees(g.psi1);
  p.radius_vector_au = g.r1;
  return p;
}

Position StarPositionAt(const Star& star, const CalendarInstant& tt, double D) {
  const StarPlace place = PrecessedStar(star, tt);
  Position p = EmptyPosition();
  p.ra_hours = place.ra_hours;
  p.dec_deg = place.dec_deg;
  // The ecliptic of date with the mean obliquity: the star's is a mean place.
  const double eps = MeanObliquity(D) * kTrueRadiansPerDegree;
  const double alpha = place.ra_hours * 15 * kTrueRadiansPerDegree;
  const double delta = place.dec_deg * kTrueRadiansPerDegree;
  const double lambda = std::atan2(
      std::sin(alpha) * std::cos(eps) + std::tan(delta) * std::sin(eps), std::cos(alpha));
  const double beta = std::asin(std::sin(delta) * std::cos(eps) -
                                std::cos(delta) * std::sin(eps) * std::sin(alpha));
  p.ecliptic_longitude_deg = Degrees360(lambda / kTrueRadiansPerDegree);
  p.ecliptic_latitude_deg = beta / kTrueRadiansPerDegree;
  const SunState sun = SunAt(D);
  const double cos_elongation =
      std::sin(delta) * std::sin(sun.apparent.delta) +
      std::cos(delta) * std::cos(sun.apparent.delta) * std::cos(alpha - sun.apparent.alpha);
  p.elongation_deg =
      std::acos(std::fmax(-1.0, std::fmin(1.0, cos_elongation))) / kTrueRadiansPerDegree;
  return p;
}

Equatorial SunEquatorial(double D) {
  const SunState s = SunAt(D);
  return {s.apparent.alpha, s.apparent.delta, 0.0,
          kSunSemiDiameterAtOneAu / s.geometric.R / 3600 * kTrueRadiansPerDegree};
}

Equatorial MoonEquatorial(double D) {
  const MoonState m = MoonAt(D);
  const double distance = MoonDistance(m.geometric.parallax);
  return {m.apparent.alpha, m.apparent.delta, m.geometric.parallax,
          MoonApparentDiameter(distance) / 2 * kTrueRadiansPerDegree};
}

Equatorial PlanetEquatorial(const Elements& elements, Body planet, double D) {
  const PlanetState s = PlanetAt(elements, planet, D);
  return {s.apparent.alpha, s.apparent.delta, 0.0, 0.0};
}

Equatorial StarEquatorial(const Star& star, const CalendarInstant& tt) {
  const StarPlace place = PrecessedStar(star, tt);
  double alpha = place.ra_hours * 15 * kTrueRadiansPerDegree;
  if (alpha < 0) alpha = alpha + 2 * kPie;
  return {alpha, place.dec_deg * kTrueRadiansPerDegree, 0.0, 0.0};
}

double SunApparentLongitude(double D) {
  const SunState s = SunAt(D);
  return CalcRadians(Degrees360(s.apparent_longitude_deg));
}

MoonAndSunLongitudes MoonAndSunApparentLongitudes(double D) {
  EphemerisContext context{kPie, D};
  const double dpsi = InstantNutation(context).dpsi;
  const MoonPositionResult moon = nuvari::MoonPosition(D);
  const SolarPositionResult sun = SolarPosition(D);
  return {CalcRadians(Degrees360(CalcDegrees(moon.lambda) + dpsi)),
          CalcRadians(Degrees360(CalcDegrees(sun.lambda) + dpsi - kAberration))};
}

PlanetAspect PlanetAspectOf(const Elements& elements, Body planet, double D) {
  const PlanetState s = PlanetAt(elements, planet, D);
  const SunState sun = SunAt(D);
  PlanetAspect a{};
  a.longitude_from_sun = Signed(s.lambda - CalcRadians(sun.apparent_longitude_deg));
  a.elongation_deg = ElongationDegrees(s.apparent.cos_beta, s.lambda, s.geometric.LE);
  a.nearer_than_sun = s.geometric.delta1 < s.geometric.R;
  return a;
}

}  // namespace nuvari::almanac::detail
