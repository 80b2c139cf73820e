/*
 * Turns the values of a call into the text of one message. Numbers go through NumberText, truth
 * values through TruthText, and texts from the library are taken over unchanged; Join then sets
 * the parts in the order and with the separator that the message function chooses. The ephemeris
 * date and the failure report are put together by hand. The functions keep no state and, apart
 * from ErrorKindText and TrimBlanks, return strings of their own.
 */
#include "sample/messages.h"

#include <cstdio>
#include <initializer_list>

#include "platform/component/number_text.h"

namespace sample {
namespace {

// Puts the separator between parts only. An empty part keeps its place, so an empty output shows
// as a blank line and the number of lines stays fixed. The parts may be views of temporary
// strings, since those live until the calling expression ends.
std::u16string Join(std::initializer_list<std::u16string_view> parts,
                    std::u16string_view separator) {
  std::u16string text;
  bool first = true;
  for (std::u16string_view part : parts) {
    if (!first) text += separator;
    text += part;
    first = false;
  }
  return text;
}

// Removes plain blanks only, no tabs or line breaks. The result is a view into the argument's
// characters, which must outlive it.
std::u16string_view TrimBlanks(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  return text;
}

// A month or day field of the ephemeris date: the trimmed blank-led number text, with a "0" in
// front when it is one character long.
std::u16string TwoCharacterField(double value) {
  // The string copies the trimmed view within the same expression, while the number text still
  // exists.
  std::u16string field(TrimBlanks(component::BlankLedNumberText(value)));
  // 8 becomes " 8", then "8", then "08". Longer texts such as "12" or "1.5" stay as they are.
  if (field.size() == 1) field.insert(field.begin(), u'0');
  return field;
}

// Widens character by character, which is correct for ASCII only; the callers pass digits, a sign
// or hexadecimal letters.
std::u16string Ascii(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

// The argument's type selects the overload. A plain int would be ambiguous between the three, so
// convert it first.
std::u16string NumberText(double value) { return component::NumberText(value); }
std::u16string NumberText(float value) { return component::NumberText(value); }
std::u16string NumberText(std::int16_t value) { return Ascii(std::to_string(value)); }
std::u16string TruthText(std::int16_t value) { return value != 0 ? u"True" : u"False"; }

std::u16string AltAzmMessage(double alt, double azm) {
  return Join({NumberText(alt), NumberText(azm)}, u", ");
}

// The day is a double, so a fraction would show: 8, 29.5 and 1984 give "8/29.5/1984".
std::u16string JulGregMessage(std::int16_t mn, double dy, std::int16_t yr) {
  return Join({NumberText(mn), NumberText(dy), NumberText(yr)}, u"/");
}

std::u16string HourAngleMessage(double hah, double ham, double has) {
  return Join({NumberText(hah), NumberText(ham), NumberText(has)}, u" ");
}

std::u16string ChartMessage(std::int16_t s, std::int16_t u) {
  return Join({NumberText(s), NumberText(u)}, u" ");
}

// The day stands between the time and the two truth values, as in "3 0 23 False True".
std::u16string ToUtMessage(double gmt_hour, double gmt_minute, double gmt_day, std::int16_t nd,
                           std::int16_t pd) {
  return Join({NumberText(gmt_hour), NumberText(gmt_minute), NumberText(gmt_day), TruthText(nd),
               TruthText(pd)},
              u" ");
}

std::u16string RiseSetMessage(float err1, std::u16string_view rise_time,
                              std::u16string_view set_time) {
  return Join({NumberText(err1), rise_time, set_time}, u", ");
}

std::u16string CalcJulianMessage(double djd) {
  // The astronomical Julian Date is the day number plus 2415020.
  std::u16string text = u"Modified Julian Date : Days Since Jan 0.5, 1900 ";
  // For 30921.5 the first line ends in "30921.5" and the second in "2445941.5". The second number
  // is blank-led, so two blanks follow its colon.
  text += NumberText(djd);
  text += kLineBreak;
  text += u"Julian Date : ";
  text += component::BlankLedNumberText(djd + 2415020);
  return text;
}

std::u16string ToDecMessage(double x) { return NumberText(x); }

std::u16string FromDecMessage(double xd, double xm, double xs) {
  return Join({NumberText(xd), NumberText(xm), NumberText(xs)}, u" , ");
}

// One blank separates the numbers within a coordinate, four blanks separate the two coordinates.
std::u16string PrecessMessage(double ra_hours, double ra_minutes, double ra_seconds,
                              double dec_degrees, double dec_minutes, double dec_seconds) {
  return Join({NumberText(ra_hours), NumberText(ra_minutes), NumberText(ra_seconds)}, u" ") +
         u"    " +
         Join({NumberText(dec_degrees), NumberText(dec_minutes), NumberText(dec_seconds)}, u" ");
}

std::u16string SunMessage(const SunResults& r) {
  return Join(
      {r.true_longitude, NumberText(r.true_distance), r.true_ra, r.true_dec, r.apparent_longitude,
       r.apparent_ra, r.apparent_declination, r.ang_diameter, r.sunrise, r.sunset, r.azimuth_rising,
       r.azimuth_setting, r.morning_tw, r.evening_tw},
      kLineBreak);
}

std::u16string PlanetMessage(std::u16string_view planet, const PlanetResults& r) {
  return Join(
      {planet, r.h_longitude, r.h_latitude, NumberText(r.radius_vector), r.g_longitude,
       r.g_latitude, NumberText(r.dis_earth), r.ra, r.declination, NumberText(r.angular_size),
       NumberText(r.elongation), NumberText(r.phase), NumberText(r.magnitude)},
      kLineBreak);
}

std::u16string MoonMessage(const MoonResults& r) {
  return Join(
      {r.lmoon, r.latmoon, r.ra_moon, r.dec_moon, NumberText(r.distance_to_moon), r.ang_diam,
       NumberText(r.phase), r.moonrise, r.moonset, r.azimuth_of_rise, r.azimuth_of_set, r.parallax},
      kLineBreak);
}

// The year is trimmed but not padded: 3, 5 and 1998 give "03/05/1998".
std::u16string EphemerisDateText(std::int16_t mn, double dy, std::int16_t yr) {
  return TwoCharacterField(mn) + u"/" + TwoCharacterField(dy) + u"/" +
         std::u16string(TrimBlanks(component::BlankLedNumberText(yr)));
}

// The views refer to string literals, so they stay valid for the whole run. A code without a case
// reads "failure", and only the hexadecimal number in the report tells such codes apart.
std::u16string_view ErrorKindText(component::HResult code) {
  switch (code) {
    case component::kRuntimeTypeMismatch:
      return u"type mismatch";
    case component::kRuntimeOverflow:
      return u"overflow";
    case component::kRuntimeFileNotFound:
      return u"file not found";
    case component::kRuntimeInputPastEnd:
      return u"input past end of file";
    case component::kRuntimeInvalidCall:
      return u"invalid procedure call";
    case component::kClassNotRegistered:
      return u"class not registered";
    case component::kClassNotAvailable:
      return u"class not available";
    case component::kNoInterface:
      return u"interface not supported";
    case component::kOutOfMemory:
      return u"out of memory";
    case component::kNullPointer:
      return u"null pointer";
    case component::kInvalidArgument:
      return u"invalid argument";
    case component::kAccessDenied:
      return u"registration store refused";
    case component::kStoreCorrupt:
      return u"registration store damaged";
    case component::kStoreIo:
      return u"registration store unreadable";
    case component::kModuleNotFound:
      return u"library file not loaded";
    case component::kEntryPointMissing:
      return u"library file without entry points";
    default:
      return u"failure";
  }
}

std::u16string FailureMessage(std::u16string_view method, component::HResult code,
                              std::u16string_view description) {
  // Eight digits and the terminating zero need 9 of the 16 characters. The cast gives %X the
  // unsigned value it expects, so a code of -1 would print as FFFFFFFF.
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(code));
  std::u16string text = u"The call ";
  text += method;
  text += u" failed: ";
  text += ErrorKindText(code);
  text += u" (error ";
  text += Ascii(hex);
  text += u")";
  // The line break belongs to the description, so a report without one stays a single line.
  if (!description.empty()) {
    text += kLineBreak;
    text += description;
  }
  return text;
}

}  // namespace sample
