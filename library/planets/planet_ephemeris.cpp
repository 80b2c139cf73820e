#include "library/planets/planet_ephemeris.h"

#include "library/core/runtime_error.h"

namespace nuvari {

void CalcPlanets(double, std::u16string_view, std::u16string_view, double, double, double,
                 std::u16string_view, std::u16string_view, std::int16_t, component::TextPtr&,
                 component::TextPtr&, double&, component::TextPtr&, component::TextPtr&, double&,
                 component::TextPtr&, component::TextPtr&, double&, double&, double&, double&,
                 Bool16) {
  ThrowNotBuilt("CalcPlanets");
}

}  // namespace nuvari
