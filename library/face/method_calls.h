#pragma once
// The methods that read date texts, at the level of the caller's variables: each reads its texts
// and flags once into plain values, runs the computation and writes every result text as the
// computation hands it over.
#include <cstdint>
#include <string_view>

#include "library/core/fields.h"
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
