#pragma once
// The methods that read date texts, at the level of the caller's variables: each reads its texts
// and flags once into plain values, runs the computation and writes every result text as the
// computation hands it over.
#include <cstdint>
#include <string_view>

#include "library/face/text_io.h"
#include "platform/component/text.h"

namespace nuvari {

// CalcSun of the interface.
//   Given:     Pdate, Ptime  local date (month first, day first when edate is true; the year
//              the last four characters) and clock time "HH:MM"; userealtime exactly "Y" takes
//              both from the system clock
//              plonz  longitude, degrees (west when PWE is exactly "W", else east)
//              Ptz  zone, hours added to the local time for Greenwich time (west positive)
//              Platz  latitude, degrees, north positive; PSTD exactly "D": daylight time
//   Returned:  in this order: TrueLongitude "D M S" (degrees), TrueDistance (astronomical
//              units, 5 decimals), TrueRa "H M S", TrueDec "D M S", ApparentLongitude,
//              ApparentRA "HH MM SS", ApparentDeclination "+DD MM SS", AngDiameter (arc
//              minutes, 4 decimals); then Sunrise, Sunset " Hh Mm Ss" local time and
//              AzimuthRising, AzimuthSetting " D° M'" from north through east, or "ERROR" in
//              Sunrise and Sunset when the Sun does not rise or set; then MorningTW, EveningTW
//              " Hh Mm" local time, or "* ERROR *" in both when twilight does not begin or end
//   Fails:     type mismatch for a date or time field that does not read as a number;
//              overflow for a month or year beyond int16 and for an angle that is not a
//              number or infinite. Outputs written before the failure keep their values.
void CalcSunCall(double Pie, std::u16string_view Pdate, std::u16string_view Ptime, double plonz,
                 double Ptz, double Platz, std::u16string_view PWE, std::u16string_view userealtime,
                 std::u16string_view PSTD, component::TextPtr& TrueLongitude, double& TrueDistance,
                 component::TextPtr& TrueRa, component::TextPtr& TrueDec,
                 component::TextPtr& ApparentLongitude, component::TextPtr& ApparentRA,
                 component::TextPtr& ApparentDeclination, component::TextPtr& AngDiameter,
                 component::TextPtr& Sunrise, component::TextPtr& Sunset,
                 component::TextPtr& AzimuthRising, component::TextPtr& AzimuthSetting,
                 component::TextPtr& MorningTW, component::TextPtr& EveningTW, Bool16 edate);

// CalcJulian of the interface: DJD the day number of the date, unless ClearFlag is exactly "N"
// (then DJD keeps the caller's value).
void CalcJulianCall(double Jday, std::int16_t jmonth, std::int16_t jyear, double& DJD,
                    std::u16string_view ClearFlag);

// CalcHourAngle of the interface: Pdate, Ptime  local date (month first, month and year rounded
// to int16 as they are read) and clock time, or the system clock when userealtime is exactly
// "Y"; PSTD exactly "S" standard time; PWE exactly "W": Lng is west. The rest as the hour angle
// CalcHourAngle.
//   Fails:     type mismatch for a field that does not read as a number, overflow for a month
//              or year beyond int16; nothing is written then.
void CalcHourAngleCall(std::u16string_view Pdate, std::u16string_view Ptime,
                       std::u16string_view PSTD, std::u16string_view PWE,
                       std::u16string_view userealtime, double Lng, double Ptz, double RAhours,
                       double RAminutes, double RAseconds, double& hah, double& ham, double& has);

// RiseSet of the interface.
//   Given and returned:  Lng  longitude, degrees west positive in; -Lng / 15 (hours east) out,
//                        written before anything can fail
//   Given:     PSTD  "S" standard time, any other text daylight time (only when Ptz > 0);
//              Pdate  "MM/DD/YYYY", read strictly (month and year rounded to int16 as they are
//              read); Platz  latitude, degrees; Ptz  hours west of Greenwich; userealtime "Y"
//              takes the date text of the system clock; the right ascension and declination
//   Returned:  err1  the status; with status 0 RiseTime and setTime as "HH:MM", hours 00..23
//              for zones of less than a day; with another status both are left as passed
//   Fails:     type mismatch or overflow of the date fields (Lng already overwritten).
void RiseSetCall(double& Lng, std::u16string_view PSTD, std::u16string_view Pdate, double Platz,
                 double Ptz, std::u16string_view userealtime, double RAhours, double RAminutes,
                 double RAseconds, double DECdegrees, double DECminutes, double DECseconds,
                 float& err1, component::TextPtr& RiseTime, component::TextPtr& setTime);

// Precession of the interface: the target date Pyear, Pmonth, Pday read leniently (year and
// month rounded to int16, an overflow naming Pyear or Pmonth; a fraction allowed in the day);
// the rest as the timecoord Precession.
void PrecessionCall(std::u16string_view Pyear, std::u16string_view Pmonth, std::u16string_view Pday,
                    double& RAhours, double& RAminutes, double& RAseconds, double& DECdegrees,
                    double& DECminutes, double& DECseconds, double EPOCH);

// ConvertToGMT of the interface.
//   Given:     userealtime  exactly "Y": the system clock instead of Pdate and Ptime
//              Pdate  date text, month first (day first when edate is true), year last four
//              Ptime  clock time, hour in characters 1-2, minute in 4-5
//              Ptz    hours to add to the local time for Greenwich time (positive west)
//   Returned:  nd, pd (both false first), then GMTMONTH, GMTDay, GMTYEAR, GMTHour, GMTMinute as
//              read; then as ShiftToGreenwich moves them
//   Fails:     type mismatch for a field that does not read as a number; overflow for a month
//              or year beyond int16 when the hour wraps. Outputs written before stay written.
void ConvertToGMTCall(std::u16string_view userealtime, std::u16string_view Pdate,
                      std::u16string_view Ptime, double Ptz, Bool16 edate, double& GMTHour,
                      double& GMTMinute, double& GMTMONTH, double& GMTDay, double& GMTYEAR,
                      Bool16& nd, Bool16& pd);

// CalcMoon of the interface: the date and time read strictly (month and day swapped by edate),
// Lng negated in place for PWE exactly "W"; the rest as the lunar CalcMoon.
void CalcMoonCall(double Pie, std::u16string_view Pdate, std::u16string_view Ptime, double& Lng,
                  double Ptz, double Platz, std::u16string_view PWE, component::TextPtr& Lmoon,
                  component::TextPtr& Latmoon, component::TextPtr& RaMoon,
                  component::TextPtr& DecMoon, double& Distancetomoon, component::TextPtr& AngDiam,
                  double& Phase, component::TextPtr& Moonrise, component::TextPtr& Moonset,
                  component::TextPtr& AzimuthofRise, component::TextPtr& AzimuthofSet,
                  component::TextPtr& Parallax, Bool16 edate);

// CalcPlanets of the interface: the date and time read strictly (month and day swapped by
// edate); Lng, Platz, PWE and planet take no part; the rest as the planetary CalcPlanets.
void CalcPlanetsCall(double Pie, std::u16string_view Pdate, std::u16string_view Ptime, double Ptz,
                     std::int16_t IP, component::TextPtr& HLongitude, component::TextPtr& HLatitude,
                     double& RadiusVector, component::TextPtr& GLongitude,
                     component::TextPtr& GLatitude, double& DisEarth, component::TextPtr& Ra,
                     component::TextPtr& Declination, double& AngularSize, double& Elongation,
                     double& Phase, double& Magnitude, Bool16 edate);

}  // namespace nuvari
