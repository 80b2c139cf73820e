#pragma once
// The plain values that the methods read from the caller's texts and flags once per call: the
// direction of a longitude, the zone-time mark, the order of a date text, and a local instant,
// with the one reader of date and clock-time texts.
#include <cstdint>
#include <string_view>

#include "library/core/fields.h"

namespace nuvari {

// PWE: exactly "W" or exactly "E"; any other text is unmarked (each method gives that its own
// meaning).
enum class Direction : std::uint8_t { kUnmarked, kWest, kEast };
// PSTD: exactly "S" (standard time) or exactly "D" (daylight time); any other text is unmarked.
enum class ZoneTime : std::uint8_t { kUnmarked, kStandard, kDaylight };
// edate: true (-1) puts the day in characters 1-2 and the month in 4-5.
enum class DayOrder : std::uint8_t { kMonthFirst, kDayFirst };

// How a field of a date text becomes a number: strictly, strictly and rounded to int16 at once
// (the overflow belongs to the field), or leniently.
enum class FieldRule : std::uint8_t { kStrict, kStrictInt16, kLenient };
struct DateRules {
  FieldRule month, day, year;
  DayOrder order;
};

// A local calendar date and clock time as read (no range is checked).
struct LocalInstant {
  double month, day, year;
  double hour, minute;
};

// Reads a date text "MM/DD/YYYY" (month in characters 1-2 and day in 4-5, or the other way
// round, the year the last four) into `local`, field by field in the order month, day, year,
// so that a failure leaves the fields read before it set and the rest as they were.
//   Fails:     type mismatch or overflow (kStrictInt16) naming the month, day or year field of
//              Pdate, its characters and the form of the date for the order.
void ReadDateText(std::u16string_view Pdate, const DateRules& rules, LocalInstant& local);
// Reads a clock-time text "HH:MM" strictly into local.hour, then local.minute.
//   Fails:     type mismatch naming the hour or minute field of Ptime, its characters and the
//              form HH:MM.
void ReadTimeText(std::u16string_view Ptime, LocalInstant& local);

// The date and clock time of a clock reading.
LocalInstant InstantOfClock(const ClockReading& clock) noexcept;

}  // namespace nuvari
