#pragma once
// The command line of `nuvari`: the subcommands, their options, and the readers that turn inputs
// as people write them (ISO dates, zone names, north/east positive degrees, city names) into
// checked values. Nothing here creates the object, so the fuzz target can drive all of it.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nuvari/almanac.h"

namespace nuvari_cli {

// A wrong input: which field, what it held and what was expected. Exit status 2.
struct InputError {
  std::string field;
  std::string message;  // the whole message, naming the field and the expected form
};

// kPlaces: the table of the built-in cities (--place list).
enum class Command {
  kSun,
  kMoon,
  kPlanet,
  kStar,
  kSky,
  kEvents,
  kPhases,
  kSeasons,
  kPhenomena,
  kConvert,
  kChart,
  kPlaces
};
enum class Format { kTable, kJson, kCsv };

using Minutes = std::chrono::time_point<std::chrono::system_clock, std::chrono::minutes>;
using LocalMinutes = std::chrono::local_time<std::chrono::minutes>;

// A zone: an IANA zone of the system database (daylight saving from its rules, read from the
// zone's one file by the almanac) or a fixed offset from Greenwich (east positive, as "+05:30" is
// written), named as it was given.
class Zone {
 public:
  static Zone Fixed(std::chrono::minutes offset, std::string name);
  static Zone Named(nuvari::almanac::Zone zone);

  const std::string& name() const { return name_; }
  // A zone of the database (else a fixed offset).
  bool named() const { return named_; }
  // The almanac's zone, for the places the answers are asked for.
  const nuvari::almanac::Zone& almanac() const { return zone_; }
  // Offset of the local clock from Greenwich (east positive) at a Greenwich instant.
  std::chrono::seconds OffsetAt(std::chrono::sys_seconds instant) const {
    return zone_.OffsetAt(instant);
  }
  // The abbreviation in force at the instant ("CST", "CDT"), or the offset for a fixed zone.
  std::string Abbreviation(std::chrono::sys_seconds instant) const {
    return zone_.Abbreviation(instant);
  }
  // How a local clock time is read: once, or skipped (in the gap when the clocks go forward,
  // read with the offset before the change: 02:30 CST, which is 03:30 CDT), or twice (in the
  // hour the clocks go back, the first reading: 01:30 CDT, not 01:30 CST).
  using Occurs = nuvari::almanac::Zone::Occurs;
  using Reading = nuvari::almanac::Zone::Reading;
  Reading Read(std::chrono::local_seconds local) const { return zone_.Read(local); }
  // The Greenwich instant of a local clock time, as Read gives it.
  std::chrono::sys_seconds ToGreenwich(std::chrono::local_seconds local) const {
    return zone_.ToGreenwich(local);
  }
  std::chrono::local_seconds ToLocal(std::chrono::sys_seconds instant) const {
    return zone_.ToLocal(instant);
  }

 private:
  nuvari::almanac::Zone zone_;
  bool named_ = false;
  std::string name_;
};

struct Place {
  std::string_view name;
  double latitude;   // degrees, north positive
  double longitude;  // degrees, east positive
  std::string_view zone;
};
// The built-in table of major cities, in alphabetical order.
const std::vector<Place>& Places();
// The city named (letter case, spaces and '_' or '-' between words do not count), or null.
const Place* FindPlace(std::string_view name);
// The city whose name is nearest a near miss ("Chicgo"), or null.
const Place* NearestPlace(std::string_view name);

// When: a local date, with a clock time or without one.
struct When {
  std::chrono::year_month_day date;
  std::optional<std::chrono::minutes> time;  // minutes after local midnight
};

// The years of the dates the astronomy answers for (the almanac's range), and those of the
// calendar conversions.
inline constexpr int kFirstAstronomyYear = 1600;
inline constexpr int kLastAstronomyYear = 2500;
inline constexpr int kFirstCalendarYear = 1583;  // the first whole Gregorian year
inline constexpr int kLastCalendarYear = 9999;   // four digits of year

// The planets in the element file's order: 1 Mercury .. 8 Pluto.
inline constexpr const char* kPlanetNames[] = {"Mercury", "Venus",  "Mars",    "Jupiter",
                                               "Saturn",  "Uranus", "Neptune", "Pluto"};

struct Options {
  Command command = Command::kSun;
  Format format = Format::kTable;
  bool located = false;
  std::string place;     // the city's name as in the table, or empty
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, east positive
  Zone zone = Zone::Fixed(std::chrono::minutes{0}, "UTC");
  When when;
  bool now = false;  // the instant is "now" (the clock time is the current one)
  // The first day's instant when it was given as one ("now", --greenwich): a local clock time
  // that comes twice cannot tell which is meant.
  std::optional<std::chrono::sys_seconds> instant;
  int days = 1;
  std::string plot;  // a PNG file to draw the run (or the sky) into, or empty
  // planet: 1..8, or 0 for all of them
  int planet = 0;
  // star and chart: right ascension in hours, declination in degrees
  double ra_hours = 0;
  double dec_degrees = 0;
  std::optional<double> epoch;  // star: the position is of this equinox, to be precessed
  // phases: the last local date of the span (from the date on); seasons and phenomena: the year
  std::chrono::year_month_day last_date;
  int year = 0;
  // convert
  std::optional<double> day_number;
  std::optional<double> sidereal_hours;
};

// The result of reading a command line: the options, or text to show and the exit status.
struct Parsed {
  std::optional<Options> options;
  int exit_status = 0;
  std::string output;  // for standard output (help)
  std::string error;   // for standard error
};

// The instant "now" comes from NUVARI_NOW when set (an ISO date and time in Greenwich time,
// "2026-12-22T18:00Z"), else from the system clock.
struct Environment {
  std::optional<std::string> now;  // NUVARI_NOW
};

Parsed ParseCommandLine(int argc, const char* const* argv, const Environment& environment);

// The readers, one per kind of field; each throws InputError naming `field`.
// A date of the years kFirstCalendarYear to kLastCalendarYear, or of `first_year` to
// `last_year`.
When ReadWhen(std::string_view field, std::string_view text, std::chrono::local_seconds today_now);
When ReadWhen(std::string_view field, std::string_view text, std::chrono::local_seconds today_now,
              int first_year, int last_year);
// A year of kFirstAstronomyYear to kLastAstronomyYear.
int ReadYear(std::string_view field, std::string_view text);
double ReadLatitude(std::string_view field, std::string_view text);
double ReadLongitude(std::string_view field, std::string_view text);
Zone ReadZone(std::string_view field, std::string_view text);
int ReadPlanet(std::string_view field, std::string_view text);             // 0 for "all"
double ReadRightAscension(std::string_view field, std::string_view text);  // hours
double ReadDeclination(std::string_view field, std::string_view text);     // degrees
double ReadClockHours(std::string_view field, std::string_view text);      // HH:MM[:SS]
double ReadNumber(std::string_view field, std::string_view text);
// A file to write: not empty, not a folder or a device, in a folder that exists.
std::string ReadPlotFile(std::string_view field, std::string_view text);
std::chrono::sys_seconds ReadNow(std::string_view text);

// One line for standard error when a local clock time the answer takes is skipped or comes
// twice in the zone (what it was read as), else empty. `later` more dates of a run do the same.
std::string ClockNote(const Zone& zone, std::chrono::local_seconds local, int later);

}  // namespace nuvari_cli
