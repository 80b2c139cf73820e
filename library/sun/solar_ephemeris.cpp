#include "library/sun/solar_ephemeris.h"

#include "library/core/runtime_error.h"

namespace nuvari {

void CalcSun(double, std::u16string_view, std::u16string_view, double, double, double,
             std::u16string_view, std::u16string_view, std::u16string_view, component::TextPtr&,
             double&, component::TextPtr&, component::TextPtr&, component::TextPtr&,
             component::TextPtr&, component::TextPtr&, component::TextPtr&, component::TextPtr&,
             component::TextPtr&, component::TextPtr&, component::TextPtr&, component::TextPtr&,
             component::TextPtr&, Bool16) {
  ThrowNotBuilt("CalcSun");
}

}  // namespace nuvari
