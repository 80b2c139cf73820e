#include "library/timecoord/precession.h"

#include "library/core/runtime_error.h"

namespace nuvari {

void Precession(std::u16string_view, std::u16string_view, std::u16string_view, double&, double&,
                double&, double&, double&, double&, double) {
  ThrowNotBuilt("Precession");
}

}  // namespace nuvari
