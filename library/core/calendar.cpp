#include "library/core/calendar.h"

#include "library/core/runtime_error.h"

namespace nuvari {

void CalcJulian(double, std::int16_t, std::int16_t, double&, std::u16string_view) {
  ThrowNotBuilt("CalcJulian");
}
double DayNumber(double, std::int16_t, std::int16_t) { ThrowNotBuilt("CalcJulian"); }
void CalcCalendarDate(double, std::int16_t&, std::int16_t&, double&) {
  ThrowNotBuilt("CalcCalendarDate");
}

}  // namespace nuvari
