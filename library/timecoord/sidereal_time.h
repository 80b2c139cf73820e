#pragma once
// Universal time <-> Greenwich sidereal time, and the local hour angle of an object.
#include <cstdint>
#include <string_view>

namespace nuvari {

// sw2 exactly 1: tim is UT and gtm receives GST. Otherwise tim is GST, gtm receives UT and
// hs, ms, ss the UT split into hours, minutes and seconds (tenths).
void Gtime(double tim, std::int16_t yr, std::int16_t mn, double dy, double& gtm, double sw2,
           double& hs, double& ms, double& ss);

void CalcHourAngle(std::u16string_view Pdate, std::u16string_view Ptime, std::u16string_view PSTD,
                   std::u16string_view PWE, std::u16string_view userealtime, double Lng, double Ptz,
                   double RAhours, double RAminutes, double RAseconds, double& hah, double& ham,
                   double& has);

}  // namespace nuvari
