#pragma once
// A zone's rules as its compiled file in the system's zone folder gives them (the TZif format of
// RFC 8536): the offsets of its past in a table of transitions, and its present rule, a POSIX TZ
// string, for the instants after the last transition. Only the file of the zone asked for is
// read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvari::almanac::detail {

// The local clock in force over a stretch of time.
struct LocalTime {
  std::int32_t offset_seconds;  // east of Greenwich
  bool daylight;
  std::string abbreviation;
};

// A POSIX TZ string's rule: standard time, and daylight time between two dates of each year.
struct RecurringRule {
  // When a change of offset falls in a year: a month's week and weekday ("Mm.w.d"), a day of
  // the year counting 29 February ("n") or not ("Jn"), and the local time of day of the change.
  struct Date {
    enum class Form : std::uint8_t { kMonthWeekDay, kDayOfYear, kJulianDay };
    Form form;
    int month, week, weekday;   // kMonthWeekDay: 1..12, 1..5 (5 the last), 0 Sunday..6
    int day;                    // kDayOfYear 0..365, kJulianDay 1..365
    std::int32_t time_seconds;  // local time of day, -167 to +167 hours
  };
  LocalTime standard;
  std::optional<LocalTime> daylight;  // absent: standard time all year
  Date start{}, end{};                // the daylight time's, when it has one
};

class ZoneRules {
 public:
  // The rules of the file's bytes; nullopt for bytes that are not a well-formed TZif file of
  // civil time (leap seconds included are refused).
  static std::optional<ZoneRules> Parse(std::string_view bytes);

  // The rules of a POSIX TZ string alone; nullopt for one that is malformed.
  static std::optional<ZoneRules> OfRule(std::string_view text);

  // The local clock at a UT instant (seconds since 1970).
  const LocalTime& At(std::int64_t ut_seconds) const;

 private:
  std::vector<std::int64_t> transitions_;  // UT, ascending
  std::vector<std::uint8_t> type_after_;   // the local time from each transition on
  std::vector<LocalTime> types_;
  std::optional<RecurringRule> rule_;  // for the instants after the last transition
};

// Reads the compiled zone `name` from `folder`: nullopt when the name is not a zone name (letters,
// digits and "-+_" in parts between single "/", none of them "." or ".."), when there is no such
// file, or when the file is not a zone's.
std::optional<ZoneRules> ReadZone(std::string_view folder, std::string_view name);

// The system's zone folder.
inline constexpr std::string_view kZoneFolder = "/usr/share/zoneinfo";

// A POSIX TZ string, such as "CST6CDT,M3.2.0,M11.1.0" or "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0";
// nullopt for one that is malformed.
std::optional<RecurringRule> ParseRecurringRule(std::string_view text);

}  // namespace nuvari::almanac::detail
