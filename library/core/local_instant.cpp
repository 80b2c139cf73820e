/*
 * Turns date and time texts, or a clock reading, into the same plain record of doubles. The order
 * flag decides which two-character field is the month, and a rule for each field decides how
 * strictly it is read. Time fields have no such choice and are always strict.
 */
#include "library/core/local_instant.h"

namespace nuvari {
namespace {

// The forms that the failures name: the fields are characters 1-2, 4-5 and the last four, so a
// one-digit month, day, hour or minute needs its leading zero.
constexpr char kMonthFirstForm[] = "dates are MM/DD/YYYY such as 01/05/1997";
constexpr char kDayFirstForm[] = "dates are DD/MM/YYYY such as 05/01/1997 when edate is true";
constexpr char kTimeForm[] = "times are HH:MM such as 09:05";

double ReadField(std::u16string_view field, FieldRule rule, const FieldLabel& label) {
  switch (rule) {
    case FieldRule::kStrict:
      return StrictNumber(field, label);
    case FieldRule::kStrictInt16:
      // Rounding happens before the value is stored: ".5" becomes 0 here, the even neighbour, but
      // stays 0.5 under kStrict.
      return StrictInt16(field, label);
    case FieldRule::kLenient:
      break;
  }
  return LenientNumber(field);
}

}  // namespace

void ReadDateText(std::u16string_view Pdate, const DateRules& rules, LocalInstant& local) {
  const bool day_first = rules.order == DayOrder::kDayFirst;
  const char* form = day_first ? kDayFirstForm : kMonthFirstForm;
  // With the day first, "05/01/1997" gives month 1 from characters 4-5 and day 5 from characters
  // 1-2.
  local.month = ReadField(day_first ? Chars4To5(Pdate) : Chars1To2(Pdate), rules.month,
                          {"month field", "Pdate", form});
  local.day = ReadField(day_first ? Chars1To2(Pdate) : Chars4To5(Pdate), rules.day,
                        {"day field", "Pdate", form});
  local.year = ReadField(LastFour(Pdate), rules.year, {"year field", "Pdate", form});
}

void ReadTimeText(std::u16string_view Ptime, LocalInstant& local) {
  // "9:05" fails here, since its first two characters are "9:", and the minute is then not read.
  local.hour = StrictNumber(Chars1To2(Ptime), {"hour field", "Ptime", kTimeForm});
  local.minute = StrictNumber(Chars4To5(Ptime), {"minute field", "Ptime", kTimeForm});
}

LocalInstant InstantOfClock(const ClockReading& clock) noexcept {
  return LocalInstant{static_cast<double>(clock.month), static_cast<double>(clock.day),
                      static_cast<double>(clock.year), static_cast<double>(clock.hour),
                      static_cast<double>(clock.minute)};
}

}  // namespace nuvari
