#include "library/timecoord/greenwich_time.h"

#include "library/core/runtime_error.h"

namespace nuvari {

void ConvertToGMT(std::u16string_view, std::u16string_view, std::u16string_view, double, Bool16,
                  double&, double&, double&, double&, double&, Bool16&, Bool16&) {
  ThrowNotBuilt("ConvertToGMT");
}

}  // namespace nuvari
