// The readers of the nuvari command line, in process: dates as people write them, zones with
// their daylight saving, angles with hemisphere letters, the places.
#include "tools/nuvari/inputs.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/row_name.h"

namespace {

using namespace std::chrono_literals;
using nuvari_cli::InputError;

date::local_seconds LocalAt(int y, unsigned m, unsigned d, std::chrono::minutes t) {
  return date::local_days{date::year{y} / date::month{m} / date::day{d}} + t;
}

struct WhenRow {
  const char* name;
  const char* text;
  int year;
  unsigned month, day;
  int minutes;  // -1: no time
};

void PrintTo(const WhenRow& row, std::ostream* out) { *out << row.name; }

class ReadWhenTest : public ::testing::TestWithParam<WhenRow> {};

TEST_P(ReadWhenTest, ReadsTheDateAndTime) {
  const WhenRow& r = GetParam();
  // "now" is 2026-12-31 23:59 local: tomorrow crosses the year.
  const nuvari_cli::When w = nuvari_cli::ReadWhen("--date", r.text, LocalAt(2026, 12, 31, 1439min));
  EXPECT_EQ(w.date, date::year{r.year} / date::month{r.month} / date::day{r.day});
  if (r.minutes < 0) {
    EXPECT_FALSE(w.time.has_value());
  } else {
    ASSERT_TRUE(w.time.has_value());
    EXPECT_EQ(w.time->count(), r.minutes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ReadWhenTest,
    ::testing::Values(WhenRow{"Date", "2026-12-23", 2026, 12, 23, -1},
                      WhenRow{"DateAndTime", "2026-12-23T21:00", 2026, 12, 23, 1260},
                      WhenRow{"SpaceAndSeconds", "2026-12-23 21:00:59", 2026, 12, 23, 1260},
                      WhenRow{"LeapDay", "2028-02-29", 2028, 2, 29, -1},
                      WhenRow{"Now", "now", 2026, 12, 31, 1439},
                      WhenRow{"NowInCapitals", " NOW ", 2026, 12, 31, 1439},
                      WhenRow{"Tomorrow", "tomorrow", 2027, 1, 1, -1},
                      WhenRow{"TomorrowAtSix", "tomorrow 06:00", 2027, 1, 1, 360},
                      WhenRow{"Yesterday", "yesterday", 2026, 12, 30, -1}),
    testing_support::RowName());

TEST(ReadWhen, RefusesWhatIsNoDate) {
  for (const char* text :
       {"2026-02-29", "2026-13-01", "2026-00-10", "2026-12-32", "26-12-23", "2026/12/23",
        "2026-12-23T24:00", "2026-12-23T12:60", "2026-12-23T1:00", "2026-12-23X12:00",
        "tomorrowish", "", "10000-01-01", "1582-10-15", "-2026-01-01"}) {
    EXPECT_THROW(nuvari_cli::ReadWhen("--date", text, LocalAt(2026, 1, 1, 0min)), InputError)
        << text;
  }
}

// The zone's offset is that of the date: Chicago is 6 hours west in winter, 5 in summer.
TEST(ReadZone, NamedZonesTakeDaylightSavingFromTheDatabase) {
  const nuvari_cli::Zone chicago = nuvari_cli::ReadZone("--tz", "America/Chicago");
  const auto noon = [&](int y, unsigned m, unsigned d) {
    return chicago.ToGreenwich(LocalAt(y, m, d, 720min));
  };
  EXPECT_EQ(chicago.OffsetAt(noon(2026, 1, 15)), -6h);
  EXPECT_EQ(chicago.OffsetAt(noon(2026, 7, 15)), -5h);
  EXPECT_EQ(chicago.Abbreviation(noon(2026, 7, 15)), "CDT");
  EXPECT_EQ(date::sys_days{date::year{2026} / 7 / 15} + 17h, noon(2026, 7, 15));
  // 02:30 on 8 March 2026 does not exist there; it is read with the offset before the change.
  EXPECT_EQ(chicago.ToGreenwich(LocalAt(2026, 3, 8, 150min)),
            date::sys_days{date::year{2026} / 3 / 8} + 8h + 30min);
}

struct ZoneRow {
  const char* name;
  const char* text;
  int offset_minutes;
};

void PrintTo(const ZoneRow& row, std::ostream* out) { *out << row.name; }

class FixedZoneTest : public ::testing::TestWithParam<ZoneRow> {};

TEST_P(FixedZoneTest, IsItsOffsetAllYear) {
  const ZoneRow& r = GetParam();
  const nuvari_cli::Zone z = nuvari_cli::ReadZone("--tz", r.text);
  for (const unsigned month : {1u, 7u}) {
    const date::sys_seconds t{date::sys_days{date::year{2026} / date::month{month} / 1}};
    EXPECT_EQ(z.OffsetAt(t), std::chrono::minutes{r.offset_minutes});
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, FixedZoneTest,
                         ::testing::Values(ZoneRow{"Utc", "UTC", 0}, ZoneRow{"Z", "z", 0},
                                           ZoneRow{"India", "+05:30", 330},
                                           ZoneRow{"Nepal", "+0545", 345},
                                           ZoneRow{"CentralStandard", "-06:00", -360},
                                           ZoneRow{"OneDigit", "UTC-6", -360},
                                           ZoneRow{"Kiribati", "+14:00", 840}),
                         testing_support::RowName());

TEST(ReadZone, RefusesUnknownNamesAndOffsets) {
  for (const char* text : {"America/Chicag", "Mars/Olympus", "../../etc/passwd", "", "+5:3",
                           "+14:01", "-24:00", "+05:60", "UTC+", "EST5EDT,M3.2.0"}) {
    EXPECT_THROW(nuvari_cli::ReadZone("--tz", text), InputError) << text;
  }
}

struct AngleRow {
  const char* name;
  const char* text;
  double latitude;
};

void PrintTo(const AngleRow& row, std::ostream* out) { *out << row.name; }

class LatitudeTest : public ::testing::TestWithParam<AngleRow> {};

TEST_P(LatitudeTest, IsNorthPositive) {
  EXPECT_NEAR(nuvari_cli::ReadLatitude("--lat", GetParam().text), GetParam().latitude, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Forms, LatitudeTest,
                         ::testing::Values(AngleRow{"Decimal", "41.88", 41.88},
                                           AngleRow{"Negative", "-33.9", -33.9},
                                           AngleRow{"North", "41.88N", 41.88},
                                           AngleRow{"South", "33.9 s", -33.9},
                                           AngleRow{"Sexagesimal", "41:52:48", 41.88},
                                           AngleRow{"Marks", "41\u00b052'48\"N", 41.88},
                                           AngleRow{"SouthOfEquatorByMinutes", "-0:30", -0.5},
                                           AngleRow{"Pole", "90", 90}),
                         testing_support::RowName());

TEST(ReadAngles, RefuseOutOfRangeAndMalformed) {
  for (const char* text : {"200", "90.0001", "-91", "41.88E", "-41N", "41:60", "41.5:30", "nan",
                           "inf", "1e3", "", "N", "4 1 2 3"}) {
    EXPECT_THROW(nuvari_cli::ReadLatitude("--lat", text), InputError) << text;
  }
  EXPECT_NEAR(nuvari_cli::ReadLongitude("--lon", "87.63W"), -87.63, 1e-12);
  EXPECT_THROW(nuvari_cli::ReadLongitude("--lon", "180.5"), InputError);
  EXPECT_THROW(nuvari_cli::ReadLongitude("--lon", "87.63N"), InputError);
  EXPECT_NEAR(nuvari_cli::ReadRightAscension("--ra", "5h55m10s"), 5 + 55 / 60.0 + 10 / 3600.0,
              1e-12);
  EXPECT_THROW(nuvari_cli::ReadRightAscension("--ra", "24"), InputError);
  EXPECT_THROW(nuvari_cli::ReadRightAscension("--ra", "-1h"), InputError);
}

TEST(Places, AreFoundWhateverTheSpellingOfTheirSpaces) {
  for (const char* name : {"New York", "new_york", "NEW-YORK", "newyork"}) {
    const nuvari_cli::Place* p = nuvari_cli::FindPlace(name);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_EQ(p->zone, "America/New_York");
  }
  EXPECT_EQ(nuvari_cli::FindPlace("Atlantis"), nullptr);
  EXPECT_EQ(nuvari_cli::FindPlace("--"), nullptr);
  // Every place's zone is one the database knows.
  for (const nuvari_cli::Place& p : nuvari_cli::Places()) {
    EXPECT_NO_THROW(nuvari_cli::ReadZone("--tz", p.zone)) << p.name;
    EXPECT_LE(std::abs(p.latitude), 90) << p.name;
  }
}

// The whole command line: the place sets position and zone, --tz overrides the zone, and the
// instant is read in that zone.
TEST(ParseCommandLine, CombinesPlaceZoneAndDate) {
  const char* argv[] = {"nuvari", "sun",    "--place", "Chicago",
                        "--tz",   "+05:30", "--date",  "tomorrow"};
  const nuvari_cli::Parsed p =
      nuvari_cli::ParseCommandLine(8, argv, nuvari_cli::Environment{"2026-12-31T20:00Z"});
  ASSERT_TRUE(p.options.has_value()) << p.error;
  EXPECT_EQ(p.options->command, nuvari_cli::Command::kSun);
  EXPECT_DOUBLE_EQ(p.options->latitude, 41.88);
  EXPECT_DOUBLE_EQ(p.options->longitude, -87.63);
  EXPECT_EQ(p.options->zone.name(), "+05:30");
  // 20:00 UT is 01:30 on 1 January at +05:30, so tomorrow is the 2nd.
  EXPECT_EQ(p.options->when.date, date::year{2027} / 1 / 2);
}

}  // namespace
