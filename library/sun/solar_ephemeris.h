#pragma once
// The solar ephemeris method.
#include <string_view>

#include "library/core/fields.h"
#include "platform/component/text.h"

namespace nuvari {

// The Sun's true and apparent place, its rising and setting and astronomical twilight.
//   Given:     Pie  the object's property, where the theory adds or doubles pi
//              Pdate, Ptime  local date (month first, day first when edate is true; the year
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
void CalcSun(double Pie, std::u16string_view Pdate, std::u16string_view Ptime, double plonz,
             double Ptz, double Platz, std::u16string_view PWE, std::u16string_view userealtime,
             std::u16string_view PSTD, component::TextPtr& TrueLongitude, double& TrueDistance,
             component::TextPtr& TrueRa, component::TextPtr& TrueDec,
             component::TextPtr& ApparentLongitude, component::TextPtr& ApparentRA,
             component::TextPtr& ApparentDeclination, component::TextPtr& AngDiameter,
             component::TextPtr& Sunrise, component::TextPtr& Sunset,
             component::TextPtr& AzimuthRising, component::TextPtr& AzimuthSetting,
             component::TextPtr& MorningTW, component::TextPtr& EveningTW, Bool16 edate);

}  // namespace nuvari
