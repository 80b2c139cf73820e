#pragma once
// The solar ephemeris method.
#include <string_view>

#include "library/core/fields.h"
#include "platform/component/text.h"

namespace nuvari {

// Pie is the object's property, read where the theory adds or doubles pi.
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
