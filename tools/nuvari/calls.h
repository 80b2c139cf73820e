#pragma once
// The methods of nuvari1 as this tool calls them: one object, created by its class identifier
// through the component layer and called through its function table. Every call is made in
// Greenwich time (zone 0, Greenwich date and clock time), west longitude with PWE "W", standard
// time, month-first date texts and never the system clock, so that no local convention of the
// methods (the date on which sidereal time is taken) enters.
#include <optional>
#include <stdexcept>
#include <string>

#include "library/nuvari1.h"
#include "platform/component/ptr.h"

namespace nuvari_cli {

// A method failed, or the object could not be created: exit status 1.
struct CallError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A Greenwich date and clock time to the minute, as the methods read them.
struct GreenwichMinute {
  int year, month, day, hour, minute;
};

// A signed sexagesimal value read from a result text: sign and the three parts.
struct Parts {
  bool negative = false;
  double a = 0, b = 0, c = 0;
  double Value() const { return (negative ? -1 : 1) * (a + b / 60 + c / 3600); }
};

struct SunAnswer {
  Parts true_longitude, apparent_longitude, apparent_ra, apparent_dec;
  double distance_au = 0, diameter_arcmin = 0;
  bool rises = false;                        // false: "ERROR", the Sun does not rise or set
  double rise_ut = 0, set_ut = 0;            // hours on the Greenwich date
  double rise_azimuth = 0, set_azimuth = 0;  // degrees
  bool twilight = false;                     // false: "* ERROR *"
  double dawn_ut = 0, dusk_ut = 0;           // hours, as the method gives them beside rise and set
};

// An event of the Moon on the Greenwich date: none, or its hour and azimuth.
struct MoonEvent {
  bool found = false;
  bool flagged = false;  // "No Moonrise" / "No Moonset": estimated within an hour of midnight
  double ut = 0, azimuth = 0;
};

struct MoonAnswer {
  Parts longitude, latitude, ra, dec, diameter, parallax;
  double distance_km = 0, illuminated_percent = 0;
  MoonEvent rise, set;
};

struct PlanetAnswer {
  Parts ra, dec, helio_longitude, helio_latitude, geo_longitude, geo_latitude;
  double radius_au = 0, distance_au = 0, size_arcsec = 0, elongation = 0, phase_percent = 0,
         magnitude = 0;
};

struct Horizon {
  double altitude = 0, azimuth = 0;  // degrees; geometric altitude
};

struct StarEvents {
  int status = 0;                  // 0 rises and sets, 1 never rises, -1 never sets, 2 pole
  double rise_ut = 0, set_ut = 0;  // hours on the Greenwich date
};

struct GreenwichTime {
  double hour = 0, minute = 0, month = 0, day = 0, year = 0;  // day with its fraction
  bool next_day = false, previous_day = false;
};

class Nuvari1 {
 public:
  Nuvari1();  // throws CallError

  SunAnswer Sun(const GreenwichMinute& at, double lon_east, double lat);
  MoonAnswer Moon(const GreenwichMinute& at, double lon_east, double lat);
  PlanetAnswer Planet(const GreenwichMinute& at, int number);
  // Altitude and azimuth of right ascension and declination texts at an instant and place.
  Horizon AltAzimuth(const GreenwichMinute& at, double lon_east, double lat, const Parts& ra,
                     const Parts& dec);
  // Precession of a mean place from the equinox of `epoch` to a date; the result's parts as
  // the method gives them (seconds to tenths).
  void Precess(int year, int month, int day, double epoch, Parts* ra, Parts* dec);
  StarEvents Star(int year, int month, int day, double lon_east, double lat, const Parts& ra,
                  const Parts& dec);
  // ConvertToGMT of a local date and clock time with the zone's offset (east positive hours).
  GreenwichTime ToGreenwich(int year, int month, int day, int hour, int minute,
                            double offset_east_hours);
  double SiderealFromUniversal(double ut_hours, int year, int month, int day);
  Parts UniversalFromSidereal(double gst_hours, int year, int month, int day);
  double DayNumber(double day_with_fraction, int month, int year);
  void CalendarDate(double day_number, int* year, int* month, double* day);
  void Charts(double ra_hours, double ra_minutes, double dec_degrees, double dec_minutes,
              int* atlas26, int* atlas473);

 private:
  void Check(component::HResult hr, const char* member);
  component::Ptr<nuvari::_nuvari1> object_;
};

// The numbers of a result text (" 7h 23m 40s", "-05°36'57\"", "18 08 30") with its sign.
Parts ReadParts(std::u16string_view text);

}  // namespace nuvari_cli
