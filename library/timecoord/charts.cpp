#include "library/timecoord/charts.h"

#include "library/core/runtime_error.h"

namespace nuvari {

void Chart(double&, double, double&, double, std::int16_t&, std::int16_t&) {
  ThrowNotBuilt("Chart");
}

}  // namespace nuvari
