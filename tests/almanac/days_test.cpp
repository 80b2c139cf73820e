// Local days: from local midnight to the next in the place's zone, whatever daylight saving does
// to them, with every event inside and in time order.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

#include "nuvari/almanac.h"

namespace {

using namespace std::chrono;
namespace almanac = nuvari::almanac;

const almanac::Almanac& Shared() {
  static const almanac::Almanac a;
  return a;
}

struct DayCase {
  const char* name;
  double latitude, longitude;
  const char* zone;
  year_month_day date;
  seconds length;
  // The day's first instant at Greenwich.
  sys_seconds start;
};

const DayCase kDays[] = {
    {"Ordinary", 41.88, -87.63, "America/Chicago", year{2027} / 1 / 15, hours{24},
     sys_days{year{2027} / 1 / 15} + hours{6}},
    {"SpringForward", 41.88, -87.63, "America/Chicago", year{2027} / 3 / 14, hours{23},
     sys_days{year{2027} / 3 / 14} + hours{6}},
    {"FallBack", 41.88, -87.63, "America/Chicago", year{2027} / 11 / 7, hours{25},
     sys_days{year{2027} / 11 / 7} + hours{5}},
    {"BerlinSummerTime", 52.52, 13.40, "Europe/Berlin", year{2027} / 3 / 28, hours{23},
     sys_days{year{2027} / 3 / 27} + hours{23}},
    {"LordHoweHalfHourBack", -31.55, 159.08, "Australia/Lord_Howe", year{2027} / 4 / 4,
     hours{24} + minutes{30}, sys_days{year{2027} / 4 / 3} + hours{13}},
    {"LordHoweHalfHourForward", -31.55, 159.08, "Australia/Lord_Howe", year{2027} / 10 / 3,
     hours{23} + minutes{30}, sys_days{year{2027} / 10 / 2} + hours{13} + minutes{30}},
    // Chile's clocks skip from 24:00 to 01:00: the day starts at the change.
    {"SkippedMidnight", -33.45, -70.67, "America/Santiago", year{2027} / 9 / 5, hours{23},
     sys_days{year{2027} / 9 / 5} + hours{4}},
    {"FourteenHoursEast", 1.87, -157.43, "Pacific/Kiritimati", year{2027} / 1 / 1, hours{24},
     sys_days{year{2026} / 12 / 31} + hours{10}},
    {"TwelveHoursWest", 0.19, -176.48, "Etc/GMT+12", year{2027} / 1 / 1, hours{24},
     sys_days{year{2027} / 1 / 1} + hours{12}},
};

void PrintTo(const DayCase& c, std::ostream* out) { *out << c.name; }

class LocalDayTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(LocalDayTest, RunsFromMidnightToMidnightWithItsEventsInside) {
  const DayCase& c = GetParam();
  const almanac::Place place{c.latitude, c.longitude, almanac::Zone::Named(c.zone)};
  for (const almanac::Body body : almanac::kBodies) {
    const almanac::Day day = Shared().DayOf(body, place, c.date);
    EXPECT_EQ(day.date, c.date);
    EXPECT_EQ(day.start, c.start) << almanac::NameOf(body);
    EXPECT_EQ(day.end - day.start, c.length) << almanac::NameOf(body);
    for (std::size_t i = 0; i < day.events.size(); ++i) {
      const almanac::Event& e = day.events[i];
      EXPECT_GE(e.time, day.start);
      EXPECT_LT(e.time, day.end);
      EXPECT_EQ(floor<days>(place.zone.ToLocal(e.time)), local_days{c.date});
      if (i > 0) {
        EXPECT_LE(day.events[i - 1].time, e.time);
      }
    }
    // The Sun has twilights, the others none.
    EXPECT_EQ(day.civil.has_value(), body == almanac::Body::kSun);
  }
}

INSTANTIATE_TEST_SUITE_P(Zones, LocalDayTest, ::testing::ValuesIn(kDays),
                         [](const auto& row) { return std::string(row.param.name); });

// Consecutive days share their midnights: an event is in exactly one of them, and a run of
// days drops none (a month of the Moon at a place where it rises close to midnight).
TEST(LocalDays, ConsecutiveDaysShareTheirMidnights) {
  const almanac::Place tokyo{35.68, 139.69, almanac::Zone::Named("Asia/Tokyo")};
  const std::vector<almanac::Day> month =
      Shared().Days(almanac::Body::kMoon, tokyo, year{2027} / 1 / 1, 31);
  int rises = 0, sets = 0;
  for (std::size_t i = 0; i < month.size(); ++i) {
    if (i > 0) {
      EXPECT_EQ(month[i - 1].end, month[i].start);
    }
    for (const almanac::Event& e : month[i].events) {
      rises += e.kind == almanac::EventKind::kRise;
      sets += e.kind == almanac::EventKind::kSet;
    }
  }
  // The Moon rises about every 24 h 50 min: 29 or 30 times in 31 days.
  EXPECT_GE(rises, 29);
  EXPECT_LE(rises, 30);
  EXPECT_GE(sets, 29);
  EXPECT_LE(sets, 30);
}

// A zone's clock through a change of daylight saving time.
TEST(Zone, ReadsTheDatabaseThroughChanges) {
  const almanac::Zone chicago = almanac::Zone::Named("America/Chicago");
  EXPECT_EQ(chicago.name(), "America/Chicago");
  const sys_seconds winter = sys_days{year{2027} / 1 / 15};
  const sys_seconds summer = sys_days{year{2027} / 7 / 15};
  EXPECT_EQ(chicago.OffsetAt(winter), hours{-6});
  EXPECT_EQ(chicago.OffsetAt(summer), hours{-5});
  EXPECT_EQ(chicago.Abbreviation(winter), "CST");
  EXPECT_EQ(chicago.Abbreviation(summer), "CDT");
  EXPECT_EQ(chicago.ToLocal(winter), local_days{year{2027} / 1 / 14} + hours{18});
  // 02:30 on 2027-03-14 is skipped: read with the offset before the change.
  EXPECT_EQ(chicago.ToGreenwich(local_days{year{2027} / 3 / 14} + hours{2} + minutes{30}),
            sys_days{year{2027} / 3 / 14} + hours{8} + minutes{30});
  // 01:30 on 2027-11-07 is shown twice: the first.
  EXPECT_EQ(chicago.ToGreenwich(local_days{year{2027} / 11 / 7} + hours{1} + minutes{30}),
            sys_days{year{2027} / 11 / 7} + hours{6} + minutes{30});
}

TEST(Zone, FixedOffsetsAndUtc) {
  EXPECT_EQ(almanac::Zone().name(), "UTC");
  EXPECT_EQ(almanac::Zone::Fixed(minutes{0}).name(), "UTC");
  EXPECT_EQ(almanac::Zone::Fixed(minutes{330}).name(), "UTC+05:30");
  EXPECT_EQ(almanac::Zone::Fixed(minutes{-570}).name(), "UTC-09:30");
  const almanac::Zone india = almanac::Zone::Fixed(minutes{330});
  const sys_seconds t = sys_days{year{2027} / 6 / 1};
  EXPECT_EQ(india.OffsetAt(t), minutes{330});
  EXPECT_EQ(india.ToGreenwich(india.ToLocal(t)), t);
  EXPECT_EQ(india.Abbreviation(t), "UTC+05:30");
}

}  // namespace
