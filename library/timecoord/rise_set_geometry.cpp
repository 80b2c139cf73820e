#include "library/timecoord/rise_set_geometry.h"
// Method: the sidereal times and azimuths at which an object of fixed right ascension and
// declination meets the horizon lowered by the allowance x, from the semi-diurnal arc at the
// observer's latitude, the allowance applied through the angle at which the path meets the
// horizon.

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "library/core/constants.h"
#include "library/core/fields.h"
#include "library/core/numeric.h"
#include "library/core/text_io.h"
#include "library/timecoord/sidereal_time.h"
#include "platform/component/number_text.h"

namespace nuvari {
namespace {

constexpr double kPoleThreshold = 1e-10;  // cos(delta) * cos(phi) below this: a pole
constexpr double kDayHours = 24;
constexpr double kRefractionMinutes = 34;  // horizon allowance of a star, arc minutes

// Keeps a cosine that rounding pushed a hair past +-1 inside, so that an object rising exactly
// in the north or south gets an azimuth of 0 or 180 degrees rather than not-a-number.
double ClampToUnit(double v) noexcept {
  if (v > 1) v = 1;
  if (v < -1) v = -1;
  return v;
}

// Room for a field: FormatNumber writes at most 32 characters ("-1.23456789012345E+308").
constexpr std::size_t kFieldSize = 32;

// A field of a clock text: the plain decimal text of v (15 significant digits) rounded to a
// whole number, halves away from zero, with at least two digits ("05", "-01"). With
// `is_hour`, an hour that rounds up to 24 reads "00": a clock shows hours 00 to 23.
// Values that two digits cannot show keep their plain number text: "NaN", "Infinity",
// "-Infinity", and "1E+300" from 1e15 on.
std::size_t ClockField(double v, bool is_hour, char16_t* out) noexcept {
  if (!std::isfinite(v)) return component::FormatNumber(v, 15, out);
  char text[kFieldSize];
  const auto printed = std::to_chars(text, text + kFieldSize, v, std::chars_format::scientific, 14);
  double shown = 0;
  std::from_chars(text, printed.ptr, shown);
  if (!(std::fabs(shown) < 1e15)) return component::FormatNumber(v, 15, out);
  double whole = std::round(shown);
  if (is_hour && whole == kDayHours) whole = 0;
  const auto magnitude = static_cast<std::int64_t>(std::fabs(whole));
  std::size_t n = 0;
  if (whole < 0) out[n++] = u'-';
  if (magnitude < 10) out[n++] = u'0';
  char digits[kFieldSize];
  const auto written = std::to_chars(digits, digits + kFieldSize, magnitude);
  for (const char* p = digits; p < written.ptr; ++p) out[n++] = static_cast<char16_t>(*p);
  return n;
}

// Local clock time of one event from its local sidereal time S, written as "HH:MM" into `time`.
void WriteEventTime(double S, double Lng, std::int16_t year, std::int16_t month, double day,
                    double Ptz, std::u16string_view PSTD, component::TextPtr& time) {
  // Greenwich sidereal time of the event, a time of day: east of Greenwich it can fall below 0,
  // and Gtime wraps its universal time only once, which would leave a negative hour. Above 24 it
  // needs nothing: the wraps of Gtime and of the clock hour take it back.
  double g = S - Lng;
  if (g < 0) g = g + kDayHours;
  // Then universal time on the local date.
  const UniversalTimeOfDay ut = UniversalTimeOfSidereal(g, year, month, day);
  // Universal hour to the local clock; the daylight hour counts only west of Greenwich.
  double h = ut.h;
  if (Ptz > 0) {
    h = IsExactly(PSTD, u"S") ? h - Ptz : h - (Ptz - 1);
  } else {
    h = h - Ptz;
  }
  if (h < 0) h = h + kDayHours;
  if (h >= kDayHours) h = h - kDayHours;
  // The seconds are dropped, not rounded into the minutes.
  char16_t text[2 * kFieldSize + 1];
  std::size_t n = ClockField(h, true, text);
  text[n++] = u':';
  n += ClockField(ut.m, false, text + n);
  WriteText(time, std::u16string_view(text, n));
}

}  // namespace

RiseSetGeometry RiseSetHourAngles(double phi, double delta, double alpha, double x) {
  RiseSetGeometry g{};
  if (std::fabs(std::cos(delta) * std::cos(phi)) < kPoleThreshold) {
    g.status = kNoGeometry;
    return g;
  }
  // Sine of the angle at which the object's path meets the horizon, limited where the object
  // passes through the zenith.
  double c = std::sin(phi) / std::cos(delta);
  if (c > 1) c = 1;
  if (c < -1) c = -1;
  const double psi = CalcACS(c);
  const double y = x * std::sin(psi);          // hour-angle correction, radians
  const double delta_shifted = delta + x * c;  // declination shifted by the allowance
  // Cosine of the hour angle at the horizon; exactly -1 and 1 still rise and set.
  const double k = (-1 * std::sin(phi) * std::tan(delta_shifted)) / std::cos(phi);
  if (k < -1) {
    g.status = kNeverSets;
    return g;
  }
  if (k > 1) {
    g.status = kNeverRises;
    return g;
  }
  g.status = kRisesAndSets;
  const double H = CalcACS(k);
  const double Hh = (H + y) * kHoursPerRadian;
  g.Sr = 24 + alpha - Hh;
  g.Ss = alpha + Hh;
  g.Ar = CalcACS(ClampToUnit(std::sin(delta_shifted) / std::cos(phi)));
  g.As = kFullTurn - g.Ar;
  g.Sr = ReduceOnce(g.Sr, kDayHours);
  g.Ss = ReduceOnce(g.Ss, kDayHours);
  g.Ar = ReduceOnce(g.Ar, kFullTurn);
  g.As = ReduceOnce(g.As, kFullTurn);
  return g;
}

void RiseSet(double& Lng, std::u16string_view PSTD, std::u16string_view Pdate, double Platz,
             double Ptz, std::u16string_view userealtime, double RAhours, double RAminutes,
             double RAseconds, double DECdegrees, double DECminutes, double DECseconds, float& err1,
             component::TextPtr& RiseTime, component::TextPtr& setTime) {
  // From here on Lng is the longitude in hours, east positive.
  Lng = -Lng;
  Lng = Lng / 15;
  const double phi = CalcRadians(Platz);
  char16_t clock_text[16];
  const std::u16string_view date =
      IsExactly(userealtime, u"Y") ? SystemDateText(ReadClock(), clock_text) : Pdate;
  const std::int16_t month = StrictInt16(Chars1To2(date), "month field of Pdate");
  const double day = StrictNumber(Chars4To5(date), "day field of Pdate");
  const std::int16_t year = StrictInt16(LastFour(date), "year field of Pdate");
  const double alpha = ConvertToDecimal(RAseconds, RAminutes, RAhours);
  const double delta = CalcRadians(ConvertToDecimal(DECseconds, DECminutes, DECdegrees));
  const double x = CalcRadians(ConvertToDecimal(0, kRefractionMinutes, 0));
  const RiseSetGeometry g = RiseSetHourAngles(phi, delta, alpha, x);
  err1 = static_cast<float>(g.status);
  if (g.status != kRisesAndSets) return;
  WriteEventTime(g.Sr, Lng, year, month, day, Ptz, PSTD, RiseTime);
  WriteEventTime(g.Ss, Lng, year, month, day, Ptz, PSTD, setTime);
}

}  // namespace nuvari
