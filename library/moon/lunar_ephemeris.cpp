#include "library/moon/lunar_ephemeris.h"

#include "library/core/runtime_error.h"

namespace nuvari {

void CalcMoon(double, std::u16string_view, std::u16string_view, double&, double, double,
              std::u16string_view, component::TextPtr&, component::TextPtr&, component::TextPtr&,
              component::TextPtr&, double&, component::TextPtr&, double&, component::TextPtr&,
              component::TextPtr&, component::TextPtr&, component::TextPtr&, component::TextPtr&,
              Bool16) {
  ThrowNotBuilt("CalcMoon");
}

}  // namespace nuvari
