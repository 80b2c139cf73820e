// The almanac's public members: the checks of their inputs, and the floors' failures turned into
// the almanac's one error.
#include "nuvari/almanac.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "almanac/src/bodies.h"
#include "almanac/src/checks.h"
#include "almanac/src/elements.h"
#include "almanac/src/event_finder.h"
#include "almanac/src/searches.h"
#include "almanac/src/sky.h"
#include "almanac/src/time_scale.h"

namespace nuvari::almanac {
namespace {

using detail::Guarded;

// The body as the event search evaluates it: the theory at the instant's day number.
class BodySource final : public detail::Source {
 public:
  // Keeps a reference, not a copy, to the elements, so a source must not outlive the Almanac whose
  // member made it. Here each one is a local or a temporary of a single call.
  BodySource(const detail::Elements& elements, Body body) : elements_(elements), body_(body) {}
  detail::Equatorial At(double ut) const override {
    const double D = detail::TheoryDayNumber(ut);
    switch (body_) {
      case Body::kSun:
        return detail::SunEquatorial(D);
      case Body::kMoon:
        return detail::MoonEquatorial(D);
      default:
        // Whatever is not the Sun or the Moon is taken for a planet, so the public members run
        // CheckBody before a source is made.
        return detail::PlanetEquatorial(elements_, body_, D);
    }
  }

 private:
  const detail::Elements& elements_;
  Body body_;
};

// A star as the event search evaluates it. The precession works from a calendar date, so the
// instant goes in as a CalendarInstant and not as a day number.
class StarSource final : public detail::Source {
 public:
  explicit StarSource(const Star& star) : star_(star) {}
  detail::Equatorial At(double ut) const override {
    // Delta T is looked up at the UT instant and then added to it, in seconds: with a Delta T of
    // 64 s, 12:00:00 UT is handed on as 12:01:04.
    return detail::StarEquatorial(star_, detail::CalendarInstantOf(ut + detail::DeltaTSeconds(ut)));
  }
  // The catalogue place carried to the date by precession alone: the mean equinox of date.
  bool OfTrueEquinox() const override { return false; }

 private:
  Star star_;
};

// 34 arc minutes below the horizon, about -0.567 degrees, held in radians like the other altitudes
// of these tables.
constexpr double kRiseSetAltitude = -34.0 / 60 * detail::kRadiansPerDegree;
// The order is a contract with FindDay, which reads the presences by index: 0 the rising and
// setting, 1 civil, 2 nautical, 3 astronomical. A horizon added or moved here needs the same
// change there.
constexpr detail::Horizon kSunHorizons[] = {
    {kRiseSetAltitude, true, EventKind::kRise, EventKind::kSet},
    {-6 * detail::kRadiansPerDegree, false, EventKind::kCivilDawn, EventKind::kCivilDusk},
    {-12 * detail::kRadiansPerDegree, false, EventKind::kNauticalDawn, EventKind::kNauticalDusk},
    {-18 * detail::kRadiansPerDegree, false, EventKind::kAstronomicalDawn,
     EventKind::kAstronomicalDusk},
};
constexpr detail::Horizon kMoonHorizons[] = {
    {kRiseSetAltitude, true, EventKind::kRise, EventKind::kSet}};
constexpr detail::Horizon kCentreHorizons[] = {
    {kRiseSetAltitude, false, EventKind::kRise, EventKind::kSet}};

// The spans point at tables of static storage, so they stay valid after the return. Only the Sun's
// has four entries, which is why callers pass FindDay a true `sun` for the Sun alone.
std::span<const detail::Horizon> HorizonsOf(Body body) {
  if (body == Body::kSun) return kSunHorizons;
  if (body == Body::kMoon) return kMoonHorizons;
  return kCentreHorizons;
}

// One local day of a run.
Day FindDay(detail::EventFinder& finder, const Zone& zone, std::chrono::year_month_day date,
            bool sun) {
  const std::chrono::local_days midnight{date};
  // Value-initialised, so the three twilight presences start empty and stay so unless `sun` fills
  // them.
  Day day{};
  day.date = date;
  day.start = zone.ToGreenwich(std::chrono::local_seconds{midnight});
  // The next midnight is found on the local calendar and then converted; adding 24 hours to the
  // start would miss a change of offset. When Chicago goes from CST to CDT, the day starts at
  // 06:00 UT and ends at 05:00 UT, 23 hours later. Each day's end is also the next one's start, so
  // a run has no gaps or overlaps.
  day.end = zone.ToGreenwich(std::chrono::local_seconds{midnight + std::chrono::days{1}});
  // The finder works in plain seconds of the system clock's epoch, held as doubles, which
  // represent whole seconds of these years exactly.
  const auto seconds = [](Seconds s) { return static_cast<double>(s.time_since_epoch().count()); };
  // Room for the most a day can hold: two of each kind.
  day.events.reserve(sun ? 18 : 6);
  // The finder appends the events to day.events and returns the presences, one for each horizon in
  // the table's order.
  const detail::DayFound found = finder.Day(seconds(day.start), seconds(day.end), day.events);
  day.presence = found.presence[0];
  if (sun) {
    day.civil = found.presence[1];
    day.nautical = found.presence[2];
    day.astronomical = found.presence[3];
  }
  return day;
}

// A run of consecutive local days, all through one finder and in ascending order. `count` must not
// be negative, because the cast for reserve would turn it into a huge size; Days has CheckDays
// look at it first.
std::vector<Day> FindDays(const detail::Source& source, std::span<const detail::Horizon> horizons,
                          const Place& place, std::chrono::year_month_day first, int count,
                          bool sun) {
  detail::EventFinder finder(source, detail::Site(place), horizons);
  std::vector<Day> days;
  days.reserve(static_cast<std::size_t>(count));
  // Counting on a serial day carries over the ends of months and leap days: 31 January plus 1 is 1
  // February.
  const std::chrono::sys_days day0{first};
  for (int i = 0; i < count; ++i) {
    days.push_back(
        FindDay(finder, place.zone, std::chrono::year_month_day{day0 + std::chrono::days{i}}, sun));
  }
  return days;
}

// Goes through the event search's own source, so an altitude asked for at an instant rests on the
// same place as the day's events.
detail::Equatorial EquatorialOf(const detail::Elements& elements, Body body, double ut) {
  return BodySource(elements, body).At(ut);
}

// `true_equinox`: the place is of the true equinox of date (the hour angle takes the apparent
// sidereal time), not of the mean one (a star's).
Horizontal HorizontalFrom(const detail::Equatorial& eq, bool true_equinox, const Place& place,
                          double ut, Refraction refraction) {
  const detail::Site site(place);
  const double sidereal =
      detail::SiderealRadians(ut) + (true_equinox ? detail::EquationOfEquinoxesRadians(ut) : 0);
  // The hour angle is local sidereal time less right ascension, positive west of the meridian.
  // With sidereal time 350 degrees, longitude 20 east and right ascension 5, the sum is 365, which
  // is the same direction as 5 degrees past the meridian.
  const double H = detail::SignedAngle(sidereal + site.east_longitude - eq.alpha);
  const detail::AltAz aa = detail::HorizontalOfHourAngle(site, H, eq.delta);
  // Only the Moon's place brings a parallax other than 0; the Sun, the planets and the stars pass
  // 0 here.
  double altitude =
      detail::TopocentricAltitude(aa.altitude, eq.parallax) / detail::kRadiansPerDegree;
  // Comes after the parallax, since the air bends the ray that reaches the observer, and the
  // refraction is a function of the altitude in degrees, not radians.
  if (refraction == Refraction::kStandard)
    altitude = altitude + detail::RefractionDegrees(altitude);
  return {altitude, aa.azimuth / detail::kRadiansPerDegree};
}

}  // namespace

// The table follows the order of the enumerators, so the value is the index: kMars is 4 and gives
// "Mars". A value cast from beyond the enumeration gets the general word "body" instead of a read
// past the table; the other NameOf overloads work the same way.
const char* NameOf(Body body) noexcept {
  static constexpr const char* kNames[] = {"Sun",     "Moon",   "Mercury", "Venus",   "Mars",
                                           "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto"};
  const auto i = static_cast<std::size_t>(body);
  return i < std::size(kNames) ? kNames[i] : "body";
}

const char* NameOf(EventKind kind) noexcept {
  static constexpr const char* kNames[] = {
      "astronomical dawn", "nautical dawn", "civil dawn",       "rise", "transit", "set",
      "civil dusk",        "nautical dusk", "astronomical dusk"};
  const auto i = static_cast<std::size_t>(kind);
  return i < std::size(kNames) ? kNames[i] : "event";
}

const char* NameOf(MoonPhaseKind kind) noexcept {
  static constexpr const char* kNames[] = {"new moon", "first quarter", "full moon",
                                           "last quarter"};
  const auto i = static_cast<std::size_t>(kind);
  return i < std::size(kNames) ? kNames[i] : "phase";
}

const char* NameOf(SeasonKind kind) noexcept {
  static constexpr const char* kNames[] = {"March equinox", "June solstice", "September equinox",
                                           "December solstice"};
  const auto i = static_cast<std::size_t>(kind);
  return i < std::size(kNames) ? kNames[i] : "season";
}

const char* NameOf(PhenomenonKind kind) noexcept {
  static constexpr const char* kNames[] = {
      "conjunction", "inferior conjunction",     "superior conjunction",
      "opposition",  "greatest elongation east", "greatest elongation west"};
  const auto i = static_cast<std::size_t>(kind);
  return i < std::size(kNames) ? kNames[i] : "phenomenon";
}

// Delegates, so the default file and a named one are read by the same path.
Almanac::Almanac() : Almanac(detail::DefaultElementFile()) {}

Almanac::Almanac(const std::filesystem::path& element_file)
    : elements_(std::make_shared<const detail::Elements>(element_file)) {}

const std::filesystem::path& Almanac::element_file() const noexcept { return elements_->path(); }

Position Almanac::PositionOf(Body body, Instant t) const {
  // The checks stand outside Guarded: they report bad input themselves, and only the computation
  // runs under the translation of failures.
  detail::CheckBody(body);
  const double ut = detail::CheckedInstant(t);
  return Guarded([&] {
    const double D = detail::TheoryDayNumber(ut);
    switch (body) {
      case Body::kSun:
        return detail::SunPositionAt(D);
      case Body::kMoon:
        return detail::MoonPositionAt(D);
      default:
        return detail::PlanetPositionAt(*elements_, body, D);
    }
  });
}

Position Almanac::PositionOf(const Star& star, Instant t) const {
  detail::CheckStar(star);
  const double ut = detail::CheckedInstant(t);
  return Guarded([&] {
    // The one dynamical instant serves twice: as a calendar date for the precession, and as a day
    // number for the obliquity and for the Sun's place behind the elongation.
    const detail::CalendarInstant tt = detail::CalendarInstantOf(ut + detail::DeltaTSeconds(ut));
    return detail::StarPositionAt(star, tt, detail::FloorDayNumber(tt));
  });
}

Horizontal Almanac::HorizontalOf(Body body, const Place& place, Instant t,
                                 Refraction refraction) const {
  detail::CheckBody(body);
  detail::CheckPlace(place);
  const double ut = detail::CheckedInstant(t);
  return Guarded([&] {
    // `true` because these right ascensions include the nutation and must be measured against
    // apparent sidereal time; the star overload passes `false` for its mean place.
    return HorizontalFrom(EquatorialOf(*elements_, body, ut), true, place, ut, refraction);
  });
}

Horizontal Almanac::HorizontalOf(const Star& star, const Place& place, Instant t,
                                 Refraction refraction) const {
  detail::CheckStar(star);
  detail::CheckPlace(place);
  const double ut = detail::CheckedInstant(t);
  return Guarded(
      [&] { return HorizontalFrom(StarSource(star).At(ut), false, place, ut, refraction); });
}

Day Almanac::DayOf(Body body, const Place& place, std::chrono::year_month_day date) const {
  detail::CheckBody(body);
  detail::CheckPlace(place);
  detail::CheckDays(date, 1);
  return Guarded([&] {
    // Declared before the finder that is given it, so it is destroyed after the finder.
    const BodySource source(*elements_, body);
    detail::EventFinder finder(source, detail::Site(place), HorizonsOf(body));
    return FindDay(finder, place.zone, date, body == Body::kSun);
  });
}

Day Almanac::DayOf(const Star& star, const Place& place, std::chrono::year_month_day date) const {
  detail::CheckStar(star);
  detail::CheckPlace(place);
  detail::CheckDays(date, 1);
  return Guarded([&] {
    const StarSource source(star);
    detail::EventFinder finder(source, detail::Site(place), kCentreHorizons);
    return FindDay(finder, place.zone, date, false);
  });
}

std::vector<Day> Almanac::Days(Body body, const Place& place, std::chrono::year_month_day first,
                               int count) const {
  detail::CheckBody(body);
  detail::CheckPlace(place);
  detail::CheckDays(first, count);
  return Guarded([&] {
    const BodySource source(*elements_, body);
    return FindDays(source, HorizonsOf(body), place, first, count, body == Body::kSun);
  });
}

std::vector<MoonPhase> Almanac::MoonPhases(Instant from, Instant to) const {
  const detail::Span span = detail::CheckedSpan(from, to);
  return Guarded([&] { return detail::FindMoonPhases(span.from, span.to); });
}

std::vector<Season> Almanac::Seasons(Instant from, Instant to) const {
  const detail::Span span = detail::CheckedSpan(from, to);
  return Guarded([&] { return detail::FindSeasons(span.from, span.to); });
}

std::vector<Phenomenon> Almanac::Phenomena(Body planet, Instant from, Instant to) const {
  detail::CheckPlanet(planet);
  const detail::Span span = detail::CheckedSpan(from, to);
  return Guarded([&] { return detail::FindPhenomena(*elements_, planet, span.from, span.to); });
}

std::vector<Phenomenon> Almanac::Phenomena(Instant from, Instant to) const {
  const detail::Span span = detail::CheckedSpan(from, to);
  return Guarded([&] {
    std::vector<Phenomenon> all;
    for (const Body planet : kBodies) {
      // kBodies also lists the Sun and the Moon; they are passed over here, whereas the overload
      // for one planet refuses them.
      if (!detail::IsPlanet(planet)) continue;
      std::vector<Phenomenon> one = detail::FindPhenomena(*elements_, planet, span.from, span.to);
      all.insert(all.end(), one.begin(), one.end());
    }
    // The lists were joined planet by planet, so times start again with each one. The stable sort
    // leaves phenomena of the same second in the order of kBodies, Mercury's before Venus's, and
    // the result is repeatable.
    std::stable_sort(all.begin(), all.end(),
                     [](const Phenomenon& x, const Phenomenon& y) { return x.time < y.time; });
    return all;
  });
}

}  // namespace nuvari::almanac
