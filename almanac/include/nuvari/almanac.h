#pragma once
// nuvari's almanac: the places of the Sun, the Moon, the planets and the stars at any instant,
// every event of a local day, the phases, seasons and planetary phenomena over a span, and the
// conversions of dates and times, computed from the same astronomy as the component nuvari1 but
// with typed values and without registration.
//
// Time scale. Instants are universal time (UT), the time scale of the system clock, as
// std::chrono::sys_time. The theories are written in dynamical time: the almanac hands them the
// instant UT + Delta T, with Delta T from the polynomials of Espenak and Meeus (DeltaT). A
// place at the UT instant t is the theory's place at t + Delta T; the sidereal time, the hour
// angle and so the horizon are of t itself.
//
// Range. Instants and dates of the years kFirstYear to kLastYear (1600 to 2500, Gregorian);
// the calendar conversions take the years kFirstCalendarYear to kLastCalendarYear.
//
// Errors. Bad input (a latitude outside -90..90, a year outside the range, an unknown zone, an
// element file that cannot be read) throws nuvari::almanac::Error, whose what() names the value
// and the form expected. "No event" is an answer, never an error: a day on which the Sun does not
// set says so in its Presence.
//
// Threads. An Almanac reads the planets' element file once, when it is made, and never changes
// after that: any number of threads may call one Almanac's members at the same time. Zones and
// places are values.
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#define NUVARI_ALMANAC_API __attribute__((visibility("default")))

namespace nuvari::almanac {

namespace detail {
class Elements;
class ZoneRules;
}  // namespace detail

// A UT instant with the fraction of its second; any std::chrono::sys_time converts to it.
using Instant = std::chrono::sys_time<std::chrono::duration<double>>;
// A UT instant to the whole second: the time of every event.
using Seconds = std::chrono::sys_seconds;

inline constexpr int kFirstYear = 1600;
inline constexpr int kLastYear = 2500;
inline constexpr int kFirstCalendarYear = 1583;  // the first whole Gregorian year
inline constexpr int kLastCalendarYear = 9999;

// The one error of the almanac: an input it cannot work with.
class NUVARI_ALMANAC_API Error : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// A time zone: a zone of the system's database (its daylight saving by its rules) or a fixed
// offset from Greenwich.
class NUVARI_ALMANAC_API Zone {
 public:
  // UTC.
  Zone() = default;
  // A zone of the system's database by its IANA name, such as "America/Chicago" or "UTC": its
  // compiled file in /usr/share/zoneinfo, and that file only, is read.
  //   Fails:     Error naming the text when the database has no such zone (or the text is not
  //              a zone name: parts of letters, digits, '-', '+' and '_' between single '/').
  static Zone Named(std::string_view name);
  // A fixed offset east of Greenwich, -18:00 to +18:00 (named "UTC", "UTC+05:30", "UTC-06:00").
  //   Fails:     Error for an offset beyond 18 hours.
  static Zone Fixed(std::chrono::minutes east_of_greenwich);

  // The zone's name as given, or the offset's.
  const std::string& name() const noexcept { return name_; }
  // The local clock's offset from UT (east positive) at a UT instant.
  std::chrono::seconds OffsetAt(Seconds instant) const;
  // The abbreviation in force at the instant ("CST", "CDT"); the name of a fixed offset.
  std::string Abbreviation(Seconds instant) const;
  // The local clock time of a UT instant.
  std::chrono::local_seconds ToLocal(Seconds instant) const;
  // The UT instant of a local clock time. A clock time that a change of offset skips is read
  // with the offset before the change (so a skipped midnight gives the change itself); one that
  // the clock shows twice gives the first of the two.
  Seconds ToGreenwich(std::chrono::local_seconds local) const;

  // How a local clock time falls: shown once, skipped (in the gap where the clocks go forward),
  // or shown twice (in the hour the clocks go back).
  enum class Occurs : std::uint8_t { kOnce, kSkipped, kTwice };
  struct Reading {
    Seconds instant;  // as ToGreenwich gives it
    Occurs occurs = Occurs::kOnce;
    // Skipped or shown twice: the abbreviations in force before and after the change.
    std::string before, after;
  };
  // The UT instant of a local clock time, and whether the clock skips it or shows it twice.
  Reading Read(std::chrono::local_seconds local) const;

 private:
  std::shared_ptr<const detail::ZoneRules> rules_;  // the database's zone; null for an offset
  std::chrono::seconds fixed_{0};
  std::string name_ = "UTC";
};

// A place on the Earth (a sphere here; the height above the sea is not used).
struct Place {
  double latitude_deg = 0;        // north positive, -90 to 90
  double east_longitude_deg = 0;  // east positive, -180 to 180
  Zone zone;                      // whose clock gives the local dates and times
};

enum class Body : std::uint8_t {
  kSun,
  kMoon,
  kMercury,
  kVenus,
  kMars,
  kJupiter,
  kSaturn,
  kUranus,
  kNeptune,
  kPluto,
};
inline constexpr std::array<Body, 10> kBodies = {
    Body::kSun,     Body::kMoon,   Body::kMercury, Body::kVenus,   Body::kMars,
    Body::kJupiter, Body::kSaturn, Body::kUranus,  Body::kNeptune, Body::kPluto};
// "Sun", "Moon", "Mercury", ... "Pluto".
NUVARI_ALMANAC_API const char* NameOf(Body body) noexcept;

// A fixed star by its catalogue place: right ascension and declination of the mean equinox of
// January 1.0 of `epoch_year`, carried to the date by the floors' general precession.
struct Star {
  double ra_hours = 0;  // 0 to 24
  double dec_deg = 0;   // -90 to 90
  double epoch_year = 2000;
};

// A body's geocentric place at an instant. Right ascension, declination and the ecliptic
// coordinates are apparent, of the equinox of date (nutation and, for the Sun and the planets,
// the annual aberration); a star's are its mean place of date.
struct Position {
  double ra_hours;                // 0 to 24
  double dec_deg;                 // -90 to 90
  double ecliptic_longitude_deg;  // 0 to 360
  double ecliptic_latitude_deg;
  double distance_au;              // from the Earth's centre; not-a-number for a star
  double distance_km;              // the same in kilometres (the Moon's theory gives these)
  double angular_diameter_deg;     // not-a-number for a star
  double horizontal_parallax_deg;  // equatorial horizontal parallax; not-a-number for a star
  double illuminated_fraction;     // of the disc, 0 to 1: the Moon and the planets; the Sun 1
  double elongation_deg;           // angle from the Sun, 0 to 180 (the Sun 0)
  double phase_angle_deg;          // Sun-body-Earth, 0 to 180: the Moon and the planets
  double magnitude;                // visual magnitude of a planet; not-a-number otherwise
  // A planet's heliocentric place (ecliptic of date, without the light-time); not-a-number for
  // the others.
  double heliocentric_longitude_deg;  // 0 to 360
  double heliocentric_latitude_deg;
  double radius_vector_au;  // from the Sun's centre
};

// Where the standard refraction lifts a body near the horizon, or the geometric place alone.
enum class Refraction : std::uint8_t { kNone, kStandard };

// Altitude above the horizon and azimuth from the north through the east, degrees. The Moon's
// is topocentric (its parallax lowers it by up to a degree); the others' geocentric.
struct Horizontal {
  double altitude_deg;
  double azimuth_deg;  // 0 to 360 (at a pole, from the meridian of the place's longitude)
};

enum class EventKind : std::uint8_t {
  kAstronomicalDawn,  // the Sun's centre rises through -18 degrees
  kNauticalDawn,      // through -12 degrees
  kCivilDawn,         // through -6 degrees
  kRise,     // upper limb of the Sun and the Moon at -34', a planet's or star's centre at 0
  kTransit,  // upper transit: the local meridian, hour angle 0
  kSet,
  kCivilDusk,
  kNauticalDusk,
  kAstronomicalDusk,
};
// "astronomical dawn", "rise", "transit", ...
NUVARI_ALMANAC_API const char* NameOf(EventKind kind) noexcept;

struct Event {
  EventKind kind;
  Seconds time;         // UT, to the nearest second within its day
  double altitude_deg;  // of the centre, geometric (the Moon's topocentric): the crossing's own
                        // altitude for a rising, setting or twilight, the body's for a transit
  double azimuth_deg;   // from the north through the east (a transit's is 0 or 180)
};

// How a body stands to one of its horizons over a local day.
enum class Presence : std::uint8_t {
  kRisesOrSets,  // it crosses the horizon at least once that day
  kUpAllDay,     // above it from midnight to midnight
  kDownAllDay,   // below it from midnight to midnight
};

// Everything a body does in one local day, from local midnight to the next (23 or 25 hours on a
// change of daylight saving time; a skipped midnight starts the day at the change).
struct Day {
  std::chrono::year_month_day date;  // the local date
  Seconds start;                     // its first instant, UT
  Seconds end;                       // the next day's first instant, UT
  Presence presence;                 // to the rising and setting horizon
  // The Sun only: how it stands to -6, -12 and -18 degrees; empty for the other bodies.
  std::optional<Presence> civil, nautical, astronomical;
  std::vector<Event> events;  // in time order; up to two of each kind
};

enum class MoonPhaseKind : std::uint8_t { kNewMoon, kFirstQuarter, kFullMoon, kLastQuarter };
NUVARI_ALMANAC_API const char* NameOf(MoonPhaseKind kind) noexcept;
// The Moon's apparent ecliptic longitude less the Sun's is 0, 90, 180 or 270 degrees.
struct MoonPhase {
  MoonPhaseKind kind;
  Seconds time;
};

enum class SeasonKind : std::uint8_t {
  kMarchEquinox,      // the Sun's apparent ecliptic longitude 0 degrees
  kJuneSolstice,      // 90
  kSeptemberEquinox,  // 180
  kDecemberSolstice,  // 270
};
NUVARI_ALMANAC_API const char* NameOf(SeasonKind kind) noexcept;
struct Season {
  SeasonKind kind;
  Seconds time;
};

enum class PhenomenonKind : std::uint8_t {
  kConjunction,             // Mars to Pluto: apparent ecliptic longitude the Sun's
  kInferiorConjunction,     // Mercury and Venus, between the Sun and the Earth
  kSuperiorConjunction,     // Mercury and Venus, beyond the Sun
  kOpposition,              // Mars to Pluto: the longitude 180 degrees from the Sun's
  kGreatestElongationEast,  // Mercury and Venus, in the evening sky
  kGreatestElongationWest,  // Mercury and Venus, in the morning sky
};
NUVARI_ALMANAC_API const char* NameOf(PhenomenonKind kind) noexcept;
struct Phenomenon {
  Body body;
  PhenomenonKind kind;
  Seconds time;
  double elongation_deg;  // the angle from the Sun then
};

class NUVARI_ALMANAC_API Almanac {
 public:
  // Reads the planets' element file Planet.dat from the folder of the almanac's library file
  // (or, as installed, from its nuvari/ folder beside it).
  //   Fails:     Error naming the file when it is missing, unreadable or malformed.
  Almanac();
  // Reads the element file `element_file`.
  explicit Almanac(const std::filesystem::path& element_file);

  // The element file that was read.
  const std::filesystem::path& element_file() const noexcept;

  // The geocentric place of a body or a star at a UT instant.
  //   Fails:     Error for an instant outside the years of the range or a star's place out of
  //              range.
  Position PositionOf(Body body, Instant t) const;
  Position PositionOf(const Star& star, Instant t) const;

  // Altitude and azimuth from a place.
  //   Fails:     as PositionOf; Error for a latitude or longitude out of range.
  Horizontal HorizontalOf(Body body, const Place& place, Instant t,
                          Refraction refraction = Refraction::kNone) const;
  Horizontal HorizontalOf(const Star& star, const Place& place, Instant t,
                          Refraction refraction = Refraction::kNone) const;

  // The events of a body on a local date at a place: risings, settings and transits, and for the
  // Sun the three twilights, each refined to the second.
  //   Fails:     Error for a date that does not exist or lies outside the range, and as
  //              HorizontalOf.
  Day DayOf(Body body, const Place& place, std::chrono::year_month_day date) const;
  Day DayOf(const Star& star, const Place& place, std::chrono::year_month_day date) const;
  // `count` days from `first` on (0 to 366 * 100).
  std::vector<Day> Days(Body body, const Place& place, std::chrono::year_month_day first,
                        int count) const;

  // The Moon's phases, the equinoxes and solstices, and the planets' phenomena with their
  // instants in [from, to), in time order.
  //   Fails:     Error for an instant outside the range, a span longer than 100 years, or a body
  //              that has no such phenomena (the Sun, the Moon).
  std::vector<MoonPhase> MoonPhases(Instant from, Instant to) const;
  std::vector<Season> Seasons(Instant from, Instant to) const;
  std::vector<Phenomenon> Phenomena(Body planet, Instant from, Instant to) const;
  // Every planet's, in time order.
  std::vector<Phenomenon> Phenomena(Instant from, Instant to) const;

 private:
  std::shared_ptr<const detail::Elements> elements_;  // shared by copies, never changed
};

// --- Conversions -------------------------------------------------------------------------------

// Delta T = TT - UT at a UT instant, seconds (Espenak and Meeus).
NUVARI_ALMANAC_API double DeltaT(Instant t);

// The day number of a date (at 0 h) or of a UT instant (with the fraction of the day): days
// from 1900 January 0.5, that is 1899 December 31 at 12 h UT, as the library's methods count.
//   Fails:     Error for a year outside kFirstCalendarYear..kLastCalendarYear or a date that
//              does not exist.
NUVARI_ALMANAC_API double DayNumber(std::chrono::year_month_day date);
NUVARI_ALMANAC_API double DayNumber(Instant t);
// The date, and the UT instant, of a day number.
//   Fails:     Error for a day number outside the calendar's range or not a number.
NUVARI_ALMANAC_API std::chrono::year_month_day DateOfDayNumber(double day_number);
NUVARI_ALMANAC_API Instant InstantOfDayNumber(double day_number);

// Greenwich mean sidereal time of a UT instant, hours 0 to 24.
NUVARI_ALMANAC_API double GreenwichSiderealHours(Instant t);
// Local mean sidereal time at an east longitude, hours 0 to 24.
NUVARI_ALMANAC_API double LocalSiderealHours(Instant t, double east_longitude_deg);
// The UT instant on a Greenwich date at which the Greenwich sidereal time is `gst_hours` (the
// first of the two when the date holds it twice).
//   Fails:     Error for hours outside 0..24 or a date out of range.
NUVARI_ALMANAC_API Instant UniversalOfSidereal(std::chrono::year_month_day greenwich_date,
                                               double gst_hours);

// The charts that show a place of the sky in the 26-chart and the 473-chart star atlases.
struct Charts {
  int atlas26;
  int atlas473;
};
//   Fails:     Error for a right ascension outside 0..24 hours or a declination outside -90..90.
NUVARI_ALMANAC_API Charts ChartsOf(double ra_hours, double dec_deg);

}  // namespace nuvari::almanac
