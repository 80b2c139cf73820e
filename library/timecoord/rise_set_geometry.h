#pragma once
// Rise/set geometry shared by every rising and setting computation, and the rising and setting
// of an object of fixed right ascension and declination.
#include <string_view>

#include "platform/component/text.h"

namespace nuvari {

// Rise/set status.
inline constexpr int kRisesAndSets = 0;
inline constexpr int kNeverRises = 1;
inline constexpr int kNeverSets = -1;
inline constexpr int kNoGeometry = 2;  // observer or object at a pole

struct RiseSetGeometry {
  int status;  // kRisesAndSets, kNeverRises, kNeverSets or kNoGeometry
  // Produced only when status is kRisesAndSets:
  double Sr, Ss;  // local sidereal times of rising and setting, hours, 0..24
  double Ar, As;  // azimuths of rising and setting, radians from north through east
};

// phi latitude and delta declination in radians, alpha right ascension in hours, x the horizon
// allowance in radians.
RiseSetGeometry RiseSetHourAngles(double phi, double delta, double alpha, double x);

void RiseSet(double& Lng, std::u16string_view PSTD, std::u16string_view Pdate, double Platz,
             double Ptz, std::u16string_view userealtime, double RAhours, double RAminutes,
             double RAseconds, double DECdegrees, double DECminutes, double DECseconds,
             float& err1, component::TextPtr& RiseTime, component::TextPtr& setTime);

}  // namespace nuvari
