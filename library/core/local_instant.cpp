#include "library/core/local_instant.h"

namespace nuvari {
namespace {

double ReadField(std::u16string_view field, FieldRule rule, const char* what) {
  switch (rule) {
    case FieldRule::kStrict:
      return StrictNumber(field, what);
    case FieldRule::kStrictInt16:
      return StrictInt16(field, what);
    case FieldRule::kLenient:
      break;
  }
  return LenientNumber(field);
}

}  // namespace

void ReadDateText(std::u16string_view Pdate, const DateRules& rules, LocalInstant& local) {
  const bool day_first = rules.order == DayOrder::kDayFirst;
  local.month = ReadField(day_first ? Chars4To5(Pdate) : Chars1To2(Pdate), rules.month,
                          "month field of Pdate");
  local.day =
      ReadField(day_first ? Chars1To2(Pdate) : Chars4To5(Pdate), rules.day, "day field of Pdate");
  local.year = ReadField(LastFour(Pdate), rules.year, "year field of Pdate");
}

void ReadTimeText(std::u16string_view Ptime, LocalInstant& local) {
  local.hour = StrictNumber(Chars1To2(Ptime), "hour field of Ptime");
  local.minute = StrictNumber(Chars4To5(Ptime), "minute field of Ptime");
}

LocalInstant InstantOfClock(const ClockReading& clock) noexcept {
  return LocalInstant{static_cast<double>(clock.month), static_cast<double>(clock.day),
                      static_cast<double>(clock.year), static_cast<double>(clock.hour),
                      static_cast<double>(clock.minute)};
}

}  // namespace nuvari
