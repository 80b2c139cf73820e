#pragma once
// Universal time <-> Greenwich sidereal time, and the local hour angle of an object.
#include <cstdint>

#include "library/core/local_instant.h"

namespace nuvari {

// Greenwich sidereal time of a universal time, or back.
//   Given:     tim  hours: UT when sw2 is exactly 1, GST otherwise; yr, mn, dy  Greenwich date
//   Returned:  gtm  GST (sw2 exactly 1) or UT, hours; in the GST-to-UT direction only, hs, ms,
//              ss  the UT as whole hours, minutes and seconds to tenths
//   Fails:     never for a date the day number accepts; not-a-number flows through.
void Gtime(double tim, std::int16_t yr, std::int16_t mn, double dy, double& gtm, double sw2,
           double& hs, double& ms, double& ss);

// The two directions of Gtime.
//   Given:     ut or gst  hours; yr, mn, dy  Greenwich date
//   Returned:  the Greenwich sidereal time of a universal time, hours, wrapped once into 0..24;
//              or the universal time of a Greenwich sidereal time, hours, with its split into
//              whole hours, whole minutes and seconds to tenths
//   Fails:     never for a date the day number accepts; not-a-number flows through.
double SiderealTimeOfUniversal(double ut, std::int16_t yr, std::int16_t mn, double dy);
struct UniversalTimeOfDay {
  double hours;
  double h, m, s;  // as ConvertFromDecimal splits `hours`
};
UniversalTimeOfDay UniversalTimeOfSidereal(double gst, std::int16_t yr, std::int16_t mn, double dy);

// The universal times of any number of sidereal times on one Greenwich date: the date's day
// number and its sidereal time at 0 h are formed once, where UniversalTimeOfSidereal forms them
// at every call. Hours and Of give exactly the bits of UniversalTimeOfSidereal on that date.
//   Fails:     never for a date the day number accepts; not-a-number flows through.
class SiderealDate {
 public:
  SiderealDate(std::int16_t yr, std::int16_t mn, double dy);
  // The day number of the date at 0 h universal time, DayNumber(dy, mn, yr).
  double day_number() const noexcept { return day_number_; }
  // The universal time of a Greenwich sidereal time on the date, hours (without the split).
  double Hours(double gst) const noexcept;
  // The same with its split into whole hours, minutes and seconds.
  UniversalTimeOfDay Of(double gst) const noexcept;

 private:
  double day_number_;
  double zero_hours_;  // sidereal time at 0 h, wrapped once into 0..24 from below
};

// Local hour angle of an object of right ascension RAhours RAminutes RAseconds.
//   Given:     local  local date and clock time (month and year whole numbers in int16)
//              zone_time  kStandard standard time, else daylight time (applied only for
//              Ptz > 0); direction  kWest: Lng is west; Lng  degrees; Ptz  zone hours
//   Returned:  hah, ham, has  the hour angle as whole hours, minutes and seconds to tenths,
//              written together at the end
//   Fails:     never.
void CalcHourAngle(const LocalInstant& local, ZoneTime zone_time, Direction direction, double Lng,
                   double Ptz, double RAhours, double RAminutes, double RAseconds, double& hah,
                   double& ham, double& has);

}  // namespace nuvari
