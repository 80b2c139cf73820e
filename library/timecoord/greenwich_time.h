#pragma once
// Local date and clock time (or the system clock) to the Greenwich date and time.
#include <string_view>

#include "library/core/fields.h"

namespace nuvari {

void ConvertToGMT(std::u16string_view userealtime, std::u16string_view Pdate,
                  std::u16string_view Ptime, double Ptz, Bool16 edate, double& GMTHour,
                  double& GMTMinute, double& GMTMONTH, double& GMTDay, double& GMTYEAR, Bool16& nd,
                  Bool16& pd);

}  // namespace nuvari
