#include "library/timecoord/rise_set_geometry.h"

#include "library/core/runtime_error.h"

namespace nuvari {

RiseSetGeometry RiseSetHourAngles(double, double, double, double) {
  ThrowNotBuilt("RiseSetHourAngles");
}

void RiseSet(double&, std::u16string_view, std::u16string_view, double, double,
             std::u16string_view, double, double, double, double, double, double, float&,
             component::TextPtr&, component::TextPtr&) {
  ThrowNotBuilt("RiseSet");
}

}  // namespace nuvari
