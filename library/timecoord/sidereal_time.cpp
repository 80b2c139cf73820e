#include "library/timecoord/sidereal_time.h"
// Method: Greenwich mean sidereal time at 0h universal time of January 0 as Newcomb's
// 6.6460656 + 2400.051262 T + 0.00002581 T^2 hours (T in Julian centuries from 1900), carried
// to the date at 0.0657098 hours a day and to the time at 1.002737908 sidereal hours an hour.

#include <cmath>

#include "library/core/calendar.h"
#include "library/core/constants.h"
#include "library/core/numeric.h"

namespace nuvari {
namespace {

constexpr double kSiderealPerSolar = 1.002737908;   // sidereal hours per hour of UT
constexpr double kSolarPerSidereal = 0.9972695677;  // its reciprocal, to ten digits

// Greenwich sidereal time at 0h universal time of the date, before any wrap; d1 is the date's day
// number, DayNumber(dy, mn, yr).
double SiderealAtZeroHours(std::int16_t yr, double d1) {
  const double d0 = DayNumber(0, 1, yr);  // January 0.0, the start of the year
  const double t = d0 / kDaysPerCentury;
  // Sidereal time at 0h UT of January 0, less 24 hours for every year since 1900, so that no
  // large number is formed.
  const double r0 = (2.581e-05 * t + 0.051262) * t + 6.6460656;
  const double b = 24 - r0 - 2400 * (t - (yr - 1900.0) / 100);
  return 0.0657098 * (d1 - d0) - b;
}

double SiderealAtZeroHours(std::int16_t yr, std::int16_t mn, double dy) {
  return SiderealAtZeroHours(yr, DayNumber(dy, mn, yr));
}

}  // namespace

double SiderealTimeOfUniversal(double ut, std::int16_t yr, std::int16_t mn, double dy) {
  double gst = SiderealAtZeroHours(yr, mn, dy) + ut * kSiderealPerSolar;
  if (gst > 24) gst = gst - 24;
  if (gst < 0) gst = gst + 24;
  return gst;
}

SiderealDate::SiderealDate(std::int16_t yr, std::int16_t mn, double dy)
    : day_number_(DayNumber(dy, mn, yr)), zero_hours_(SiderealAtZeroHours(yr, day_number_)) {
  if (zero_hours_ < 0) zero_hours_ = zero_hours_ + 24;
}

double SiderealDate::Hours(double gst) const noexcept {
  double u = gst - zero_hours_;
  if (u < 0) u = u + 24;
  return u * kSolarPerSidereal;
}

UniversalTimeOfDay SiderealDate::Of(double gst) const noexcept {
  UniversalTimeOfDay result{};
  result.hours = Hours(gst);
  ConvertFromDecimal(result.hours, result.s, result.m, result.h);
  return result;
}

UniversalTimeOfDay UniversalTimeOfSidereal(double gst, std::int16_t yr, std::int16_t mn,
                                           double dy) {
  return SiderealDate(yr, mn, dy).Of(gst);
}

void Gtime(double tim, std::int16_t yr, std::int16_t mn, double dy, double& gtm, double sw2,
           double& hs, double& ms, double& ss) {
  // sw2 exactly 1 asks for sidereal time; any other value for universal time.
  if (sw2 == 1) {
    gtm = SiderealTimeOfUniversal(tim, yr, mn, dy);
    return;
  }
  const UniversalTimeOfDay ut = UniversalTimeOfSidereal(tim, yr, mn, dy);
  gtm = ut.hours;
  hs = ut.h;
  ms = ut.m;
  ss = ut.s;
}

void CalcHourAngle(const LocalInstant& local, ZoneTime zone_time, Direction direction, double Lng,
                   double Ptz, double RAhours, double RAminutes, double RAseconds, double& hah,
                   double& ham, double& has) {
  const double longitude = direction == Direction::kWest ? -Lng : Lng;  // east positive
  // Greenwich hour on the local date: the date does not move when the hour wraps.
  double hour = local.hour;
  if (Ptz > 0) {
    hour = zone_time == ZoneTime::kStandard ? hour + Ptz : hour + Ptz - 1;
    if (hour >= 24) hour = hour - 24;
  } else {
    hour = hour - std::fabs(Ptz);
    if (hour < 0) hour = hour + 24;
  }
  const double ut = ConvertToDecimal(0, local.minute, hour);
  const double gst = SiderealTimeOfUniversal(ut, static_cast<std::int16_t>(local.year),
                                             static_cast<std::int16_t>(local.month), local.day);
  const double ra = ConvertToDecimal(RAseconds, RAminutes, RAhours);
  double lst = longitude / 15 + gst;
  if (lst > 24) lst = lst - 24;
  if (lst < 0) lst = lst + 24;
  double h = lst - ra;
  if (h < 0) h = h + 24;
  ConvertFromDecimal(h, has, ham, hah);
}

}  // namespace nuvari
