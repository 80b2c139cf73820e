// The readers of the nuvari command line, in process: dates as people write them, zones with
// their daylight saving, angles with hemisphere letters, the places.
#include "tools/nuvari/inputs.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/row_name.h"
#include "tools/nuvari/messages.h"

namespace {

using namespace std::chrono_literals;
using nuvari_cli::InputError;

// Feeds text to the command line's readers and compares the values, or the InputError, that come
// back. Tables of named rows drive the parameterized tests for dates, fixed zones, latitudes and
// quoted text, while plain tests cover refusals, clock changes, places and near misses. The last
// tests go through the whole parser. The current time is passed in, as a local time to the date
// reader and as text in the environment to the parser, so results do not depend on the day of the
// run.
std::chrono::local_seconds LocalAt(int y, unsigned m, unsigned d, std::chrono::minutes t) {
  return std::chrono::local_days{std::chrono::year{y} / std::chrono::month{m} /
                                 std::chrono::day{d}} +
         t;
}

struct WhenRow {
  const char* name;
  const char* text;
  int year;
  unsigned month, day;
  int minutes;  // -1: no time
};

// GoogleTest finds this overload by the argument's type and prints the row's name in a failure
// instead of the bytes of the struct.
void PrintTo(const WhenRow& row, std::ostream* out) { *out << row.name; }

class ReadWhenTest : public ::testing::TestWithParam<WhenRow> {};

// Each row is read against the same local now, so the relative words have fixed answers: "tomorrow
// 06:00" is 2027-01-01 with 6 * 60 = 360 minutes.
TEST_P(ReadWhenTest, ReadsTheDateAndTime) {
  const WhenRow& r = GetParam();
  // "now" is 2026-12-31 23:59 local: tomorrow crosses the year.
  const nuvari_cli::When w = nuvari_cli::ReadWhen("--date", r.text, LocalAt(2026, 12, 31, 1439min));
  EXPECT_EQ(w.date,
            std::chrono::year{r.year} / std::chrono::month{r.month} / std::chrono::day{r.day});
  if (r.minutes < 0) {
    EXPECT_FALSE(w.time.has_value());
  } else {
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(w.time.has_value());
    EXPECT_EQ(w.time->count(), r.minutes);
  }
}

// Times are whole minutes after local midnight: 21:00 is 21 * 60 = 1260, and 21:00:59 is 1260 too,
// as the seconds are dropped and not rounded. A bare date or day word leaves the time unset, while
// "now" sets it, even with capitals and surrounding spaces.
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

// The rows cover days and months that do not exist, a wrong separator or number of digits, clock
// fields out of range and text after a known word. 1582-10-15 is well formed and a real day, so
// its refusal shows that the reader also limits the range of dates.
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
  // OffsetAt and Abbreviation take a UT instant, so the local noon (720 minutes) is converted
  // first.
  const auto noon = [&](int y, unsigned m, unsigned d) {
    return chicago.ToGreenwich(LocalAt(y, m, d, 720min));
  };
  EXPECT_EQ(chicago.OffsetAt(noon(2026, 1, 15)), -6h);
  EXPECT_EQ(chicago.OffsetAt(noon(2026, 7, 15)), -5h);
  EXPECT_EQ(chicago.Abbreviation(noon(2026, 7, 15)), "CDT");
  // Noon at five hours west is 12 + 5 = 17:00 UT.
  EXPECT_EQ(std::chrono::sys_days{std::chrono::year{2026} / 7 / 15} + 17h, noon(2026, 7, 15));
  // 02:30 on 8 March 2026 does not exist there; it is read with the offset before the change.
  EXPECT_EQ(chicago.ToGreenwich(LocalAt(2026, 3, 8, 150min)),
            std::chrono::sys_days{std::chrono::year{2026} / 3 / 8} + 8h + 30min);
}

// The three ways a local clock time can occur, with the abbreviations either side of a change.
TEST(ReadZone, TellsAClockTimeSkippedFromOneThatComesTwice) {
  using Occurs = nuvari_cli::Zone::Occurs;
  const nuvari_cli::Zone chicago = nuvari_cli::ReadZone("--tz", "America/Chicago");
  const std::chrono::sys_days march8{std::chrono::year{2026} / 3 / 8},
      november1{std::chrono::year{2026} / 11 / 1};
  // Each change is tested on the last minute before it, its first and last minutes, and the first
  // minute after it. In March 02:00 to 02:59 is skipped and read at -6, so 02:00 gives 08:00 UT,
  // the same instant as the real 03:00 at -5. In November 01:00 to 01:59 comes twice and is read
  // at -5, from 06:00 UT; 02:00 at -6 is already 08:00 UT, as the hour from 07:00 UT belongs to
  // the second showing.
  const struct {
    std::chrono::local_seconds local;
    Occurs occurs;
    std::chrono::sys_seconds instant;
  } cases[] = {
      {LocalAt(2026, 3, 8, 119min), Occurs::kOnce, march8 + 7h + 59min},
      {LocalAt(2026, 3, 8, 120min), Occurs::kSkipped, march8 + 8h},
      {LocalAt(2026, 3, 8, 179min), Occurs::kSkipped, march8 + 8h + 59min},
      {LocalAt(2026, 3, 8, 180min), Occurs::kOnce, march8 + 8h},
      {LocalAt(2026, 11, 1, 59min), Occurs::kOnce, november1 + 5h + 59min},
      {LocalAt(2026, 11, 1, 60min), Occurs::kTwice, november1 + 6h},
      {LocalAt(2026, 11, 1, 119min), Occurs::kTwice, november1 + 6h + 59min},
      {LocalAt(2026, 11, 1, 120min), Occurs::kOnce, november1 + 8h},
  };
  for (const auto& c : cases) {
    const nuvari_cli::Zone::Reading r = chicago.Read(c.local);
    EXPECT_EQ(r.occurs, c.occurs) << c.local.time_since_epoch().count();
    EXPECT_EQ(r.instant, c.instant) << c.local.time_since_epoch().count();
  }
  // Before and after follow the order in time, not winter and summer: CST comes first in March,
  // CDT in November.
  EXPECT_EQ(chicago.Read(LocalAt(2026, 3, 8, 150min)).before, "CST");
  EXPECT_EQ(chicago.Read(LocalAt(2026, 3, 8, 150min)).after, "CDT");
  EXPECT_EQ(chicago.Read(LocalAt(2026, 11, 1, 90min)).before, "CDT");
  // A clock time that occurs once yields an empty note. Otherwise the last argument is the number
  // of further dates affected, which the note adds in brackets at its end.
  EXPECT_EQ(nuvari_cli::ClockNote(chicago, LocalAt(2026, 3, 8, 119min), 0), "");
  EXPECT_EQ(nuvari_cli::ClockNote(chicago, LocalAt(2026, 11, 1, 90min), 2),
            "nuvari: --date: 2026-11-01 01:30 comes twice in America/Chicago, where the clocks go "
            "back: read as the first, 01:30 CDT (06:30 UT), not the second, 01:30 CST (and on 2 "
            "more dates of the run)");
  // A fixed offset has no change.
  EXPECT_EQ(nuvari_cli::ReadZone("--tz", "-06:00").Read(LocalAt(2026, 3, 8, 150min)).occurs,
            Occurs::kOnce);
}

struct ZoneRow {
  const char* name;
  const char* text;
  int offset_minutes;
};

void PrintTo(const ZoneRow& row, std::ostream* out) { *out << row.name; }

class FixedZoneTest : public ::testing::TestWithParam<ZoneRow> {};

// January and July lie on opposite sides of the daylight saving changes in both hemispheres, so a
// zone that followed such rules would fail one of them.
TEST_P(FixedZoneTest, IsItsOffsetAllYear) {
  const ZoneRow& r = GetParam();
  const nuvari_cli::Zone z = nuvari_cli::ReadZone("--tz", r.text);
  for (const unsigned month : {1u, 7u}) {
    const std::chrono::sys_seconds t{
        std::chrono::sys_days{std::chrono::year{2026} / std::chrono::month{month} / 1}};
    EXPECT_EQ(z.OffsetAt(t), std::chrono::minutes{r.offset_minutes});
  }
}

// Offsets are minutes east of Greenwich: +05:30 is 5 * 60 + 30 = 330. "UTC-6" is therefore six
// hours west, the opposite of what the same text means as a POSIX TZ string.
INSTANTIATE_TEST_SUITE_P(Forms, FixedZoneTest,
                         ::testing::Values(ZoneRow{"Utc", "UTC", 0}, ZoneRow{"Z", "z", 0},
                                           ZoneRow{"India", "+05:30", 330},
                                           ZoneRow{"Nepal", "+0545", 345},
                                           ZoneRow{"CentralStandard", "-06:00", -360},
                                           ZoneRow{"OneDigit", "UTC-6", -360},
                                           ZoneRow{"Kiribati", "+14:00", 840}),
                         testing_support::RowName());

// +14:01 is one minute past the +14:00 accepted above, and +05:60 has a minute field out of range.
// A sign without digits, a single minute digit, a path and a rule string are refused as well.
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

// Degrees, minutes and seconds are summed in floating point, so 41 + 52/60 + 48/3600 need not
// equal 41.88 to the last bit; hence the small tolerance.
TEST_P(LatitudeTest, IsNorthPositive) {
  EXPECT_NEAR(nuvari_cli::ReadLatitude("--lat", GetParam().text), GetParam().latitude, 1e-12);
}

// "-0:30" guards the sign: a degree field read as the integer 0 would lose its minus and give
// +0.5. The pole itself is within range.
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

// "nan", "inf" and "1e3" are here because the C library's number parsing would accept them. "-41N"
// gives the direction twice, "41.5:30" has a fraction before its minutes, and "41.88E" carries a
// letter of the other axis.
TEST(ReadAngles, RefuseOutOfRangeAndMalformed) {
  for (const char* text : {"200", "90.0001", "-91", "41.88E", "-41N", "41:60", "41.5:30", "nan",
                           "inf", "1e3", "", "N", "4 1 2 3"}) {
    EXPECT_THROW(nuvari_cli::ReadLatitude("--lat", text), InputError) << text;
  }
  // West is negative, and a longitude's letter must be E or W, so "87.63N" is refused though its
  // number is in range.
  EXPECT_NEAR(nuvari_cli::ReadLongitude("--lon", "87.63W"), -87.63, 1e-12);
  EXPECT_THROW(nuvari_cli::ReadLongitude("--lon", "180.5"), InputError);
  EXPECT_THROW(nuvari_cli::ReadLongitude("--lon", "87.63N"), InputError);
  // Right ascension is in hours, not degrees, and its range excludes the upper end: 24 is refused,
  // being the same direction as 0.
  EXPECT_NEAR(nuvari_cli::ReadRightAscension("--ra", "5h55m10s"), 5 + 55 / 60.0 + 10 / 3600.0,
              1e-12);
  EXPECT_THROW(nuvari_cli::ReadRightAscension("--ra", "24"), InputError);
  EXPECT_THROW(nuvari_cli::ReadRightAscension("--ra", "-1h"), InputError);
}

// Case, spaces, underscores and hyphens make no difference, even when the separator is left out. A
// name made of separators alone must still find nothing, and not match as an empty one.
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
  // The count of 8 includes the program's name. The environment's text stands for the current
  // time, so that "tomorrow" has a fixed answer.
  const nuvari_cli::Parsed p =
      nuvari_cli::ParseCommandLine(8, argv, nuvari_cli::Environment{"2026-12-31T20:00Z"});
  ASSERT_TRUE(p.options.has_value()) << p.error;
  EXPECT_EQ(p.options->command, nuvari_cli::Command::kSun);
  EXPECT_DOUBLE_EQ(p.options->latitude, 41.88);
  EXPECT_DOUBLE_EQ(p.options->longitude, -87.63);
  // The zone keeps the text of --tz as its name; Chicago's own zone is gone while its coordinates
  // stay.
  EXPECT_EQ(p.options->zone.name(), "+05:30");
  // 20:00 UT is 01:30 on 1 January at +05:30, so tomorrow is the 2nd.
  EXPECT_EQ(p.options->when.date, std::chrono::year{2027} / 1 / 2);
}

struct EchoRow {
  const char* name;
  // A std::string, so that rows can be built from a repeated character.
  std::string text;
  const char* shown;
};
void PrintTo(const EchoRow& row, std::ostream* out) { *out << row.name; }

class QuotedTest : public ::testing::TestWithParam<EchoRow> {};

TEST_P(QuotedTest, ShowsTheTextAsTyped) {
  EXPECT_EQ(nuvari_cli::Quoted(GetParam().text), GetParam().shown);
}

// Readable letters of any script stay as they are. Control and direction-changing characters
// become escapes, and bytes that are not valid UTF-8 are shown one by one as \x. Sixty characters
// are shown whole and sixty-one are cut. In the last row 58 letters and a four-character escape
// would make 62, so the cut falls before the escape, while the count in brackets is of the
// characters typed, 59. The "2J" is a separate literal because the 2 would otherwise be read as
// part of the hex escape before it.
INSTANTIATE_TEST_SUITE_P(
    Texts, QuotedTest,
    ::testing::Values(
        EchoRow{"Plain", "Chicgo", "'Chicgo'"}, EchoRow{"Empty", "", "''"},
        EchoRow{"LettersOfOtherScripts", "S\u00e3o Paulo \u6771\u4eac",
                "'S\u00e3o Paulo \u6771\u4eac'"},
        EchoRow{"EscapeSequences", "\x1b]0;title\x07\x1b[2J", "'\\x1b]0;title\\x07\\x1b[2J'"},
        EchoRow{"LineBreaksAndTabs", "a\nb\rc\td", "'a\\nb\\rc\\td'"},
        EchoRow{"Delete", "a\x7f", "'a\\x7f'"},
        EchoRow{"ControlSequenceIntroducerOfC1",
                "\xc2\x9b"
                "2J",
                "'\\u009b2J'"},
        EchoRow{"RightToLeftOverride", "\u202egpj.exe", "'\\u202egpj.exe'"},
        EchoRow{"InvalidBytes", "\xff\xfe", "'\\xff\\xfe'"},
        EchoRow{"OverlongSlash", "\xc0\xaf", "'\\xc0\\xaf'"},
        EchoRow{"Surrogate", "\xed\xa0\x80", "'\\xed\\xa0\\x80'"},
        EchoRow{"CutSequence", "ab\xe2\x80", "'ab\\xe2\\x80'"},
        EchoRow{"SixtyCharacters", std::string(60, 'x'),
                "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'"},
        EchoRow{
            "SixtyOneCharacters", std::string(61, 'y'),
            "'yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy...' (61 characters)"},
        // An escape is not split by the cut.
        EchoRow{"CutBeforeAnEscape", std::string(58, 'z') + "\x1b",
                "'zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz...' (59 characters)"}),
    testing_support::RowName());

TEST(NearestKey, TakesOnlyASlipOfTheKeysLength) {
  // Swapping two neighbouring letters counts as one edit, where plain insertions, deletions and
  // substitutions would need two. Against an empty text the distance is the other's length.
  EXPECT_EQ(nuvari_cli::EditDistance("dyas", "days"), 1u);  // two letters swapped
  EXPECT_EQ(nuvari_cli::EditDistance("kitten", "sitting"), 3u);
  EXPECT_EQ(nuvari_cli::EditDistance("", "sun"), 3u);
  const std::vector<std::string> planets = {"mercury", "venus",   "mars",  "jupiter", "saturn",
                                            "uranus",  "neptune", "pluto", "all"};
  // The answer is an index into the list, not the key: "jupter" lacks one letter of the entry at
  // 3. Text with nothing near enough gives no index, and neither does an empty or a very long one.
  EXPECT_EQ(nuvari_cli::NearestKey("jupter", planets), std::optional<std::size_t>{3});
  EXPECT_EQ(nuvari_cli::NearestKey("satrun", planets), std::optional<std::size_t>{4});
  EXPECT_EQ(nuvari_cli::NearestKey("vulcan", planets), std::nullopt);
  EXPECT_EQ(nuvari_cli::NearestKey("x", planets), std::nullopt);
  EXPECT_EQ(nuvari_cli::NearestKey("", planets), std::nullopt);
  EXPECT_EQ(nuvari_cli::NearestKey(std::string(5000, 'a'), planets), std::nullopt);
  // The pointer is null when no place is near enough, so it is checked before its name is read.
  ASSERT_NE(nuvari_cli::NearestPlace("Chicgo"), nullptr);
  EXPECT_EQ(nuvari_cli::NearestPlace("Chicgo")->name, "Chicago");
  ASSERT_NE(nuvari_cli::NearestPlace("new yrok"), nullptr);
  EXPECT_EQ(nuvari_cli::NearestPlace("new yrok")->name, "New York");
  EXPECT_EQ(nuvari_cli::NearestPlace("Atlantis"), nullptr);
}

// The arguments are taken by value so that the program's name can be put in front. The fixed now,
// 07:30 UT on 2026-11-01, falls in Chicago's repeated hour.
nuvari_cli::Parsed Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "nuvari");
  return nuvari_cli::ParseCommandLine(static_cast<int>(args.size()), args.data(),
                                      nuvari_cli::Environment{"2026-11-01T07:30Z"});
}

// "now" in the hour that comes twice is the instant itself, the second reading here; a clock
// time written out is its first reading.
TEST(ParseCommandLine, KeepsTheInstantOfNow) {
  // 07:30 UT is 01:30 CST. Converting the local 01:30 back through the zone would give its first
  // showing, 06:30 UT, an hour early, so the parser has to carry the instant beside the local
  // time.
  const nuvari_cli::Parsed now = Parse({"sun", "--place", "Chicago"});
  ASSERT_TRUE(now.options.has_value()) << now.error;
  EXPECT_EQ(now.options->instant,
            std::chrono::sys_days{std::chrono::year{2026} / 11 / 1} + 7h + 30min);
  EXPECT_EQ(now.options->when.time, 90min);
  const nuvari_cli::Parsed written =
      Parse({"sun", "--place", "Chicago", "--date", "2026-11-01T01:30"});
  ASSERT_TRUE(written.options.has_value()) << written.error;
  // No instant is stored for a written date; its date and time have to be converted through the
  // zone.
  EXPECT_FALSE(written.options->instant.has_value());
}

TEST(ParseCommandLine, ListsThePlacesWithOrWithoutACommand) {
  // "--place list" takes the place of whatever command was given, in either case of its letters,
  // and stands without one.
  for (const std::vector<const char*>& args : {std::vector<const char*>{"--place", "list"},
                                               {"-p", "LIST", "--json"},
                                               {"sun", "--place", "list", "--json"},
                                               {"convert", "--place", "list"}}) {
    const nuvari_cli::Parsed p = Parse(args);
    ASSERT_TRUE(p.options.has_value()) << p.error;
    EXPECT_EQ(p.options->command, nuvari_cli::Command::kPlaces);
  }
  EXPECT_EQ(Parse({"-p", "list", "--json"}).options->format, nuvari_cli::Format::kJson);
  // An ordinary place leaves the command alone and supplies the zone and position, for convert as
  // for sun.
  const nuvari_cli::Parsed convert = Parse({"convert", "--place", "Tokyo"});
  ASSERT_TRUE(convert.options.has_value()) << convert.error;
  EXPECT_EQ(convert.options->zone.name(), "Asia/Tokyo");
  EXPECT_DOUBLE_EQ(convert.options->longitude, 139.69);
}

}  // namespace
