#pragma once
// The texts that Form1's handlers show, built from the values a call returned. Plain functions,
// so that they can be checked without a display.
//
// Number text: the shortest text of a double to 15 significant digits ("30921.5", "3"), of a
// float to 7; an int16 as plain digits. Blank-led: one blank before a value that is not negative.
// Truth text: "True" or "False". A line break is carriage return and line feed.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/component/hresult.h"

namespace sample {

inline constexpr std::u16string_view kLineBreak = u"\r\n";

std::u16string NumberText(double value);
std::u16string NumberText(float value);
std::u16string NumberText(std::int16_t value);
// "True" for a true boolean (any value but 0), "False" for 0.
std::u16string TruthText(std::int16_t value);

std::u16string AltAzmMessage(double alt, double azm);
std::u16string JulGregMessage(std::int16_t mn, double dy, std::int16_t yr);
std::u16string HourAngleMessage(double hah, double ham, double has);
std::u16string ChartMessage(std::int16_t s, std::int16_t u);
std::u16string ToUtMessage(double gmt_hour, double gmt_minute, double gmt_day, std::int16_t nd,
                           std::int16_t pd);
std::u16string RiseSetMessage(float err1, std::u16string_view rise_time,
                              std::u16string_view set_time);
std::u16string CalcJulianMessage(double djd);
std::u16string ToDecMessage(double x);
std::u16string FromDecMessage(double xd, double xm, double xs);
std::u16string PrecessMessage(double ra_hours, double ra_minutes, double ra_seconds,
                              double dec_degrees, double dec_minutes, double dec_seconds);

struct SunResults {
  std::u16string_view true_longitude;
  double true_distance = 0;
  std::u16string_view true_ra;
  std::u16string_view true_dec;
  std::u16string_view apparent_longitude;
  std::u16string_view apparent_ra;
  std::u16string_view apparent_declination;
  std::u16string_view ang_diameter;
  std::u16string_view sunrise;
  std::u16string_view sunset;
  std::u16string_view azimuth_rising;
  std::u16string_view azimuth_setting;
  std::u16string_view morning_tw;
  std::u16string_view evening_tw;
};
// Fourteen lines, in the order of the fields.
std::u16string SunMessage(const SunResults& r);

struct PlanetResults {
  std::u16string_view h_longitude;
  std::u16string_view h_latitude;
  double radius_vector = 0;
  std::u16string_view g_longitude;
  std::u16string_view g_latitude;
  double dis_earth = 0;
  std::u16string_view ra;
  std::u16string_view declination;
  double angular_size = 0;
  double elongation = 0;
  double phase = 0;
  double magnitude = 0;
};
// Thirteen lines: the planet's name, then the fields in order.
std::u16string PlanetMessage(std::u16string_view planet, const PlanetResults& r);

struct MoonResults {
  std::u16string_view lmoon;
  std::u16string_view latmoon;
  std::u16string_view ra_moon;
  std::u16string_view dec_moon;
  double distance_to_moon = 0;
  std::u16string_view ang_diam;
  double phase = 0;
  std::u16string_view moonrise;
  std::u16string_view moonset;
  std::u16string_view azimuth_of_rise;
  std::u16string_view azimuth_of_set;
  std::u16string_view parallax;
};
// Twelve lines, in the order of the fields.
std::u16string MoonMessage(const MoonResults& r);

// The date text of one pass of the Sun ephemeris: month and day with at least two digits, the
// year as it reads ("12/01/1997").
std::u16string EphemerisDateText(std::int16_t mn, double dy, std::int16_t yr);

// What kind of failure a code stands for ("file not found", "type mismatch", ...).
std::u16string_view ErrorKindText(component::HResult code);
// The report of a call that failed: the method, the kind of error with its code, and the
// description the error carried (when it has one).
std::u16string FailureMessage(std::u16string_view method, component::HResult code,
                              std::u16string_view description);

}  // namespace sample
