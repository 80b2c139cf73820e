#pragma once
// The caller's flags read once into plain values: the only place their texts are compared.
#include <string_view>

#include "library/core/fields.h"
#include "library/core/local_instant.h"
#include "library/face/text_io.h"

namespace nuvari {

inline Direction DirectionOf(std::u16string_view PWE) noexcept {
  if (IsExactly(PWE, u"W")) return Direction::kWest;
  if (IsExactly(PWE, u"E")) return Direction::kEast;
  return Direction::kUnmarked;
}

inline ZoneTime ZoneTimeOf(std::u16string_view PSTD) noexcept {
  if (IsExactly(PSTD, u"S")) return ZoneTime::kStandard;
  if (IsExactly(PSTD, u"D")) return ZoneTime::kDaylight;
  return ZoneTime::kUnmarked;
}

inline DayOrder DayOrderOf(Bool16 edate) noexcept {
  return IsTrue(edate) ? DayOrder::kDayFirst : DayOrder::kMonthFirst;
}

// userealtime exactly "Y": the system clock replaces the date and time texts.
inline bool UsesClock(std::u16string_view userealtime) noexcept {
  return IsExactly(userealtime, u"Y");
}

// A local date and clock time read strictly from Pdate (month and day swapped by edate) and
// Ptime, field by field into `local`.
inline void ReadStrictInstant(std::u16string_view Pdate, std::u16string_view Ptime, Bool16 edate,
                              LocalInstant& local) {
  ReadDateText(Pdate,
               {FieldRule::kStrict, FieldRule::kStrict, FieldRule::kStrict, DayOrderOf(edate)},
               local);
  ReadTimeText(Ptime, local);
}

}  // namespace nuvari
