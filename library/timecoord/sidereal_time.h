#pragma once
// Universal time <-> Greenwich sidereal time, and the local hour angle of an object.
#include <cstdint>
#include <string_view>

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

// Local hour angle of an object of right ascension RAhours RAminutes RAseconds.
//   Given:     Pdate, Ptime  local date (month first) and clock time, or the system clock when
//              userealtime is exactly "Y"; PSTD  "S" standard time, else daylight time (applied
//              only for Ptz > 0); PWE "W": Lng is west; Lng  degrees; Ptz  zone hours
//   Returned:  hah, ham, has  the hour angle as whole hours, minutes and seconds to tenths,
//              written together at the end
//   Fails:     type mismatch for a field that does not read as a number, overflow for a month
//              or year beyond int16; nothing is written then.
void CalcHourAngle(std::u16string_view Pdate, std::u16string_view Ptime, std::u16string_view PSTD,
                   std::u16string_view PWE, std::u16string_view userealtime, double Lng, double Ptz,
                   double RAhours, double RAminutes, double RAseconds, double& hah, double& ham,
                   double& has);

}  // namespace nuvari
