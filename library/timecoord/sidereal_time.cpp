#include "library/timecoord/sidereal_time.h"

#include "library/core/runtime_error.h"

namespace nuvari {

void Gtime(double, std::int16_t, std::int16_t, double, double&, double, double&, double&, double&) {
  ThrowNotBuilt("Gtime");
}

void CalcHourAngle(std::u16string_view, std::u16string_view, std::u16string_view,
                   std::u16string_view, std::u16string_view, double, double, double, double, double,
                   double&, double&, double&) {
  ThrowNotBuilt("CalcHourAngle");
}

}  // namespace nuvari
