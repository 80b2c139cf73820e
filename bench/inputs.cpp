/*
 * Each function builds its texts once, on its first call, and afterwards returns a reference to
 * the same static array, so a benchmark loop can index the inputs without formatting anything.
 */
#include "bench/inputs.h"

#include <cstdint>

#include "library/core/calendar.h"

namespace bench {

const std::array<std::u16string, kDays>& Dates() {
  static const std::array<std::u16string, kDays> dates = [] {
    std::array<std::u16string, kDays> d;
    const double first = nuvari::DayNumber(1, 12, 1997);
    for (std::size_t k = 0; k < d.size(); ++k) {
      std::int16_t y = 0, m = 0;
      double day = 0;
      nuvari::CalcCalendarDate(first + static_cast<double>(k), y, m, day);
      // The day comes back as a double, so it is cut to a whole number before its digits are
      // taken: k = 22 gives month 12 and day 23, hence "12/23/1997".
      const int whole = static_cast<int>(day);
      const auto digit = [](int v) { return static_cast<char16_t>(u'0' + v); };
      d[k] = {digit(m / 10),     digit(m % 10),         u'/',
              digit(whole / 10), digit(whole % 10),     u'/',
              digit(y / 1000),   digit((y / 100) % 10), digit((y / 10) % 10),
              digit(y % 10)};
    }
    return d;
  }();
  return dates;
}

const std::array<std::u16string, kHours>& Times() {
  static const std::array<std::u16string, kHours> times = [] {
    std::array<std::u16string, kHours> t;
    for (std::size_t h = 0; h < t.size(); ++h) {
      t[h] = {static_cast<char16_t>(u'0' + h / 10), static_cast<char16_t>(u'0' + h % 10), u':',
              u'3', u'0'};
    }
    return t;
  }();
  return times;
}

}  // namespace bench
