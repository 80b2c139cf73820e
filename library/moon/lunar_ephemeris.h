#pragma once
// The lunar ephemeris method.
#include <string_view>

#include "library/core/fields.h"
#include "platform/component/text.h"

namespace nuvari {

// Lng is negated in place when PWE is exactly "W".
void CalcMoon(double Pie, std::u16string_view Pdate, std::u16string_view Ptime, double& Lng,
              double Ptz, double Platz, std::u16string_view PWE, component::TextPtr& Lmoon,
              component::TextPtr& Latmoon, component::TextPtr& RaMoon, component::TextPtr& DecMoon,
              double& Distancetomoon, component::TextPtr& AngDiam, double& Phase,
              component::TextPtr& Moonrise, component::TextPtr& Moonset,
              component::TextPtr& AzimuthofRise, component::TextPtr& AzimuthofSet,
              component::TextPtr& Parallax, Bool16 edate);

}  // namespace nuvari
