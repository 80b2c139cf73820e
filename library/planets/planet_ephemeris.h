#pragma once
// The planetary ephemeris method.
#include <cstdint>
#include <string_view>

#include "library/core/fields.h"
#include "platform/component/text.h"

namespace nuvari {

void CalcPlanets(double Pie, std::u16string_view Pdate, std::u16string_view Ptime, double Lng,
                 double Ptz, double Platz, std::u16string_view PWE, std::u16string_view planet,
                 std::int16_t IP, component::TextPtr& HLongitude, component::TextPtr& HLatitude,
                 double& RadiusVector, component::TextPtr& GLongitude,
                 component::TextPtr& GLatitude, double& DisEarth, component::TextPtr& Ra,
                 component::TextPtr& Declination, double& AngularSize, double& Elongation,
                 double& Phase, double& Magnitude, Bool16 edate);

}  // namespace nuvari
