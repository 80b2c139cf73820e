// Zones read from their one compiled file: the offsets and abbreviations equal the C library's
// (its own reader of the same files and of POSIX TZ strings) over the almanac's years, local
// clock times convert back as documented, and names or files that are not a zone's are refused
// without harm.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "almanac/src/zone_rules.h"
#include "nuvari/almanac.h"

namespace {

using namespace std::chrono;
namespace almanac = nuvari::almanac;
namespace detail = nuvari::almanac::detail;

// The C library's local clock under TZ=tz at a UT instant.
struct Clock {
  long offset;
  std::string abbreviation;
};
class CLibraryZone {
 public:
  explicit CLibraryZone(const std::string& tz) {
    if (const char* old = std::getenv("TZ"); old != nullptr) saved_ = old;
    ::setenv("TZ", tz.c_str(), 1);
    ::tzset();
  }
  ~CLibraryZone() {
    if (saved_) {
      ::setenv("TZ", saved_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  CLibraryZone(const CLibraryZone&) = delete;
  CLibraryZone& operator=(const CLibraryZone&) = delete;
  static Clock At(std::int64_t ut) {
    const std::time_t t = static_cast<std::time_t>(ut);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    return {tm.tm_gmtoff, tm.tm_zone};
  }

 private:
  std::optional<std::string> saved_;
};

// UT instants over the almanac's years: every few days with a seeded second, and every hour of
// a year now and of one far past the files' tables (where the rule string alone holds).
std::vector<std::int64_t> Instants() {
  const auto second_of = [](int y) {
    return sys_seconds{sys_days{year{y} / 1 / 1}}.time_since_epoch().count();
  };
  std::vector<std::int64_t> instants;
  std::mt19937_64 random(7);
  std::uniform_int_distribution<std::int64_t> within(0, 3 * 86400 - 1);
  for (std::int64_t t = second_of(1850); t < second_of(almanac::kLastYear + 1); t += 3 * 86400) {
    instants.push_back(t + within(random));
  }
  for (const int y : {2027, 2401}) {
    for (std::int64_t t = second_of(y); t < second_of(y + 1); t += 3600) instants.push_back(t);
  }
  return instants;
}

// Zones of every kind of change: the United States', negative daylight time (Dublin), a
// half-hour change (Lord Howe), the southern hemisphere, +14 and -12 hours, changes at -1 and
// +25 hours of the rule string (Nuuk, Santiago), none at all, a two-hour daylight time (Troll).
const char* const kZones[] = {
    "America/Chicago",   "Europe/London",
    "Europe/Dublin",     "Australia/Lord_Howe",
    "America/Santiago",  "Pacific/Kiritimati",
    "Etc/GMT+12",        "America/Nuuk",
    "Africa/Casablanca", "Asia/Tehran",
    "America/Sao_Paulo", "Antarctica/Troll",
    "Pacific/Apia",      "UTC",
    "Asia/Kolkata",      "America/St_Johns",
};

TEST(Zones, OffsetsAndAbbreviationsAreTheCLibrarys) {
  const std::vector<std::int64_t> instants = Instants();
  for (const char* name : kZones) {
    const almanac::Zone zone = almanac::Zone::Named(name);
    const CLibraryZone reference(std::string(":") + name);
    for (const std::int64_t t : instants) {
      const Clock expected = CLibraryZone::At(t);
      const sys_seconds instant{seconds{t}};
      ASSERT_EQ(zone.OffsetAt(instant).count(), expected.offset) << name << " at " << t;
      ASSERT_EQ(zone.Abbreviation(instant), expected.abbreviation) << name << " at " << t;
    }
  }
}

// The rule strings alone, as the C library reads a TZ string itself.
TEST(Zones, RuleStringsGiveTheCLibrarysClock) {
  const char* const rules[] = {
      "CST6CDT,M3.2.0,M11.1.0",
      "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",
      "IST-1GMT0,M10.5.0,M3.5.0/1",
      "<-03>3<-02>,M3.5.0/-2,M10.5.0/-1",
      "<-04>4<-03>,M9.1.6/24,M4.1.6/24",
      "AAA-2BBB,J60/2,300/3",
      "<+14>-14",
      "<-0330>3:30",
  };
  std::vector<std::int64_t> instants;
  for (const int y : {2027, 2028, 2400}) {
    const std::int64_t first = sys_seconds{sys_days{year{y} / 1 / 1}}.time_since_epoch().count();
    for (std::int64_t t = first; t < first + 366 * 86400; t += 1800) instants.push_back(t);
  }
  for (const char* text : rules) {
    const std::optional<detail::ZoneRules> rules_of = detail::ZoneRules::OfRule(text);
    ASSERT_TRUE(rules_of.has_value()) << text;
    const CLibraryZone reference(text);
    for (const std::int64_t t : instants) {
      const Clock expected = CLibraryZone::At(t);
      ASSERT_EQ(rules_of->At(t).offset_seconds, expected.offset) << text << " at " << t;
      ASSERT_EQ(rules_of->At(t).abbreviation, expected.abbreviation) << text << " at " << t;
    }
  }
  // Daylight time all year (RFC 8536's example), across the new year too, where the C library
  // takes the dates of the UT year and so gives standard time for the five hours before 05:00 UT
  // on January 1.
  const std::optional<detail::ZoneRules> always = detail::ZoneRules::OfRule("EST5EDT,0/0,J365/25");
  ASSERT_TRUE(always.has_value());
  for (const std::int64_t t : instants) {
    ASSERT_EQ(always->At(t).offset_seconds, -4 * 3600) << t;
    ASSERT_TRUE(always->At(t).daylight) << t;
  }
  // Daylight time without its dates takes the usual ones.
  const std::optional<detail::ZoneRules> undated = detail::ZoneRules::OfRule("CET-1CEST");
  const std::optional<detail::ZoneRules> dated =
      detail::ZoneRules::OfRule("CET-1CEST,M3.2.0,M11.1.0");
  ASSERT_TRUE(undated && dated);
  for (const std::int64_t t : instants) {
    ASSERT_EQ(undated->At(t).offset_seconds, dated->At(t).offset_seconds) << t;
  }
  for (const char* malformed :
       {"", "C6", "CST", "CST6CDT,M3.2.0", "CST6CDT,M13.1.0,M11.1.0", "CST6CDT,M3.6.0,M11.1.0",
        "<+05", "CST6CDT,J0,J100", "CST6CDT,M3.2.0/168,M11.1.0", "CST25", "CST6 ", "CST6CDT,,"}) {
    EXPECT_FALSE(detail::ZoneRules::OfRule(malformed).has_value()) << '"' << malformed << '"';
  }
}

// A local clock time back to UT: the one instant that shows it, the first of two when the
// clock shows it twice, and for one that the clock skips, the reading with the offset before.
TEST(Zones, LocalClockTimesConvertBackAsDocumented) {
  for (const char* name : kZones) {
    const almanac::Zone zone = almanac::Zone::Named(name);
    const sys_seconds first{sys_days{year{2026} / 1 / 1}};
    for (sys_seconds t = first; t < first + days{2 * 366}; t += minutes{17}) {
      const local_seconds local = zone.ToLocal(t);
      const sys_seconds back = zone.ToGreenwich(local);
      ASSERT_EQ(zone.ToLocal(back), local) << name << " at " << t.time_since_epoch().count();
      ASSERT_LE(back, t) << name;
      if (back != t) {
        // Shown twice: the earlier instant, an offset's change apart.
        ASSERT_EQ(t - back, zone.OffsetAt(back) - zone.OffsetAt(t)) << name;
      }
    }
  }
  // Chicago's 02:30 on 2027-03-14 does not exist: read in standard time, 08:30 UT.
  const almanac::Zone chicago = almanac::Zone::Named("America/Chicago");
  EXPECT_EQ(chicago.ToGreenwich(local_days{year{2027} / 3 / 14} + hours{2} + minutes{30}),
            sys_days{year{2027} / 3 / 14} + hours{8} + minutes{30});
  // 01:30 on 2027-11-07 is shown twice: the first, in daylight time, 06:30 UT.
  EXPECT_EQ(chicago.ToGreenwich(local_days{year{2027} / 11 / 7} + hours{1} + minutes{30}),
            sys_days{year{2027} / 11 / 7} + hours{6} + minutes{30});
}

// Read tells a clock time shown once from one the clock skips or shows twice: over two years
// of every zone, each local quarter hour is shown by as many UT instants as Read says (counted
// through ToLocal, the direction checked against the C library above), and it agrees with
// ToGreenwich.
TEST(Zones, ReadCountsTheInstantsThatShowAClockTime) {
  for (const char* name : kZones) {
    const almanac::Zone zone = almanac::Zone::Named(name);
    const local_seconds first{local_days{year{2026} / 1 / 1}};
    for (local_seconds local = first; local < first + days{2 * 366}; local += minutes{15}) {
      const almanac::Zone::Reading r = zone.Read(local);
      const sys_seconds as_if{local.time_since_epoch()};
      // The distinct instants of either offset that show it.
      const sys_seconds by_earlier = as_if - zone.OffsetAt(as_if - days{1});
      const sys_seconds by_later = as_if - zone.OffsetAt(as_if + days{1});
      std::size_t showing = zone.ToLocal(by_earlier) == local ? 1 : 0;
      if (by_later != by_earlier && zone.ToLocal(by_later) == local) ++showing;
      const std::size_t expected = r.occurs == almanac::Zone::Occurs::kSkipped ? 0
                                   : r.occurs == almanac::Zone::Occurs::kTwice ? 2
                                                                               : 1;
      ASSERT_EQ(showing, expected) << name << " at local " << local.time_since_epoch().count();
      ASSERT_EQ(r.instant, zone.ToGreenwich(local)) << name;
    }
  }
}

// The changes people meet: a gap and a repeated hour of an hour, of half an hour (Lord Howe),
// of two hours (Troll), a gap at midnight (Havana), and the clock times just outside them.
TEST(Zones, ReadNamesTheChangeAClockTimeFallsIn) {
  using Occurs = almanac::Zone::Occurs;
  struct Case {
    const char* zone;
    local_seconds local;
    sys_seconds instant;
    Occurs occurs;
    const char* before;
    const char* after;
  };
  const auto at = [](year_month_day d, int h, int m) {
    return local_days{d} + hours{h} + minutes{m};
  };
  const auto ut = [](year_month_day d, int h, int m) {
    return sys_days{d} + hours{h} + minutes{m};
  };
  const year_month_day chicago_spring = year{2027} / 3 / 14, chicago_fall = year{2027} / 11 / 7;
  const year_month_day howe_spring = year{2027} / 10 / 3, howe_fall = year{2027} / 4 / 4;
  const year_month_day troll = year{2027} / 3 / 28, havana = year{2027} / 3 / 14;
  const Case cases[] = {
      {"America/Chicago", at(chicago_spring, 1, 59), ut(chicago_spring, 7, 59), Occurs::kOnce, "",
       ""},
      {"America/Chicago", at(chicago_spring, 2, 0), ut(chicago_spring, 8, 0), Occurs::kSkipped,
       "CST", "CDT"},
      {"America/Chicago", at(chicago_spring, 2, 30), ut(chicago_spring, 8, 30), Occurs::kSkipped,
       "CST", "CDT"},
      {"America/Chicago", at(chicago_spring, 3, 0), ut(chicago_spring, 8, 0), Occurs::kOnce, "",
       ""},
      {"America/Chicago", at(chicago_fall, 0, 59), ut(chicago_fall, 5, 59), Occurs::kOnce, "", ""},
      {"America/Chicago", at(chicago_fall, 1, 30), ut(chicago_fall, 6, 30), Occurs::kTwice, "CDT",
       "CST"},
      {"America/Chicago", at(chicago_fall, 2, 0), ut(chicago_fall, 8, 0), Occurs::kOnce, "", ""},
      {"Australia/Lord_Howe", at(howe_spring, 2, 15), ut(year{2027} / 10 / 2, 15, 45),
       Occurs::kSkipped, "+1030", "+11"},
      {"Australia/Lord_Howe", at(howe_spring, 2, 30), ut(year{2027} / 10 / 2, 15, 30),
       Occurs::kOnce, "", ""},
      {"Australia/Lord_Howe", at(howe_fall, 1, 45), ut(year{2027} / 4 / 3, 14, 45), Occurs::kTwice,
       "+11", "+1030"},
      {"Antarctica/Troll", at(troll, 2, 0), ut(troll, 2, 0), Occurs::kSkipped, "+00", "+02"},
      {"Antarctica/Troll", at(troll, 3, 0), ut(troll, 1, 0), Occurs::kOnce, "", ""},
      {"America/Havana", at(havana, 0, 0), ut(havana, 5, 0), Occurs::kSkipped, "CST", "CDT"},
  };
  for (const Case& c : cases) {
    const almanac::Zone::Reading r = almanac::Zone::Named(c.zone).Read(c.local);
    const std::string where =
        std::string(c.zone) + " at local " + std::to_string(c.local.time_since_epoch().count());
    EXPECT_EQ(r.instant, c.instant) << where;
    EXPECT_EQ(r.occurs, c.occurs) << where;
    EXPECT_EQ(r.before, c.before) << where;
    EXPECT_EQ(r.after, c.after) << where;
  }
  // A fixed offset shows every clock time once.
  const almanac::Zone::Reading fixed =
      almanac::Zone::Fixed(minutes{-360}).Read(at(chicago_spring, 2, 30));
  EXPECT_EQ(fixed.instant, ut(chicago_spring, 8, 30));
  EXPECT_EQ(fixed.occurs, Occurs::kOnce);
}

// Names that are not a zone's, and files of the zone folder that are not zones, are refused
// with the almanac's error; nothing outside the folder is opened.
TEST(Zones, RefusesWhatIsNotAZone) {
  const char* const names[] = {
      "/etc/passwd",
      "../../../etc/passwd",
      "America/../Europe/London",
      "./UTC",
      "America//Chicago",
      "America/Chicago/",
      "/America/Chicago",
      "America",
      "zone.tab",
      "tzdata.zi",
      "leapseconds",
      "iso3166.tab",
      "America/Chicago ",
      "America\\Chicago",
      "Ame rica/Chicago",
      "Europe/London\n",
      "NoSuch/Zone",
      "",
  };
  for (const char* name : names) {
    EXPECT_THROW((void)almanac::Zone::Named(name), almanac::Error) << '"' << name << '"';
  }
  EXPECT_THROW((void)almanac::Zone::Named(std::string("UTC\0/x", 6)), almanac::Error);
  EXPECT_THROW((void)almanac::Zone::Named(std::string(300, 'A')), almanac::Error);
  // A folder given as the zone folder holds no zone by its name.
  EXPECT_FALSE(detail::ReadZone("/usr/share", "zoneinfo").has_value());
}

// A zone file cut short or with a byte changed anywhere is refused or read, never a fault.
TEST(Zones, DamagedFilesAreRefusedOrRead) {
  std::ifstream in(std::string(detail::kZoneFolder) + "/America/Chicago", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_TRUE(detail::ZoneRules::Parse(bytes).has_value());
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_FALSE(detail::ZoneRules::Parse(std::string_view(bytes).substr(0, n)).has_value()) << n;
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::string damaged = bytes;
    damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
    if (const auto rules = detail::ZoneRules::Parse(damaged)) {
      (void)rules->At(0);
      (void)rules->At(16725225600);  // 2500
    }
  }
}

}  // namespace
