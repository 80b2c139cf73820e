#include "library/timecoord/horizon.h"

#include "library/core/runtime_error.h"

namespace nuvari {

void CalcAltAzm(double, double, double, double, double, double, double, double&, double&) {
  ThrowNotBuilt("CalcAltAzm");
}

}  // namespace nuvari
