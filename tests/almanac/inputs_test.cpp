// Bad input throws the almanac's one error, whose message names the value and the form
// expected; nothing else escapes, and no answer is an error.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "nuvari/almanac.h"
#include "tests/support/paths.h"

namespace {

using namespace std::chrono;
namespace almanac = nuvari::almanac;

// NaN compares false with either bound, so a check that only asks whether a value lies below or
// above the range would let it pass. The rows that use it need the range test written so that NaN
// fails it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Built at the first call, which comes from inside a running test, and then shared by the tests
// that need an almanac with the default elements. It is const, so one test cannot change it for
// another.
const almanac::Almanac& Shared() {
  static const almanac::Almanac a;
  return a;
}
// Well inside the years 1600 to 2500, so that in the rows using it another argument is the one at
// fault.
const almanac::Instant kWhen{sys_days{year{2027} / 3 / 20}};
// Zone::Named runs here before main, during static initialization. An exception from it would end
// the program before a test starts, not fail a single test.
const almanac::Place kChicago{41.88, -87.63, almanac::Zone::Named("America/Chicago")};

// One call with a bad argument, and two pieces of text that the message must contain. They are
// looked for separately, so the wording and order around them are free, but the value has to be
// written as the message prints it: 19 hours is given as the minutes, "1140".
struct BadInput {
  const char* name;
  // Wrapped in a function so that the call throws inside the test's try block and not while the
  // table is being built.
  std::function<void()> call;
  const char* value;  // the message names it
  const char* form;   // and the form expected
};

// Writes a small element file and returns its path. The stream is an unnamed temporary, so it is
// flushed and closed at the end of its statement, before the almanac opens the path. A file left
// by an earlier run is overwritten.
std::string Temporary(const std::string& name, const std::string& text) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path) << text;
  return path.string();
}

// The lambdas capture nothing, because what they use lives at namespace scope. Fractional values
// such as 90.5, -180.25 and 24.5 are exact in binary, so their printed text has no rounding tail
// to match.
const BadInput kBadInputs[] = {
    {"LatitudeAboveNinety",
     [] {
       Shared().DayOf(almanac::Body::kSun, {90.5, 0, {}}, year{2027} / 1 / 1);
     },
     "90.5", "-90 to 90"},
    {"LatitudeNotANumber",
     [] {
       Shared().HorizontalOf(almanac::Body::kSun, {kNaN, 0, {}}, kWhen);
     },
     "nan", "-90 to 90"},
    {"LongitudeBeyondHalfATurn",
     [] {
       Shared().DayOf(almanac::Body::kMoon, {0, -180.25, {}}, year{2027} / 1 / 1);
     },
     "-180.25", "-180 to 180"},
    {"InstantBeforeTheRange",
     [] { Shared().PositionOf(almanac::Body::kSun, sys_days{year{1599} / 12 / 31}); },
     "1599-12-31T00:00:00Z", "the years 1600 to 2500"},
    {"InstantAfterTheRange",
     [] { Shared().PositionOf(almanac::Body::kMars, sys_days{year{2501} / 1 / 1}); },
     "2501-01-01T00:00:00Z", "the years 1600 to 2500"},
    {"InstantNotANumber",
     [] { Shared().PositionOf(almanac::Body::kMoon, almanac::Instant{duration<double>{kNaN}}); },
     "nan", "the years 1600 to 2500"},
    {"DateThatDoesNotExist",
     [] { Shared().DayOf(almanac::Body::kSun, kChicago, year{2027} / 2 / 29); }, "2027-02-29",
     "does not exist"},
    {"DateAfterTheRange", [] { Shared().DayOf(almanac::Body::kSun, kChicago, year{2501} / 1 / 1); },
     "2501-01-01", "the years 1600 to 2500"},
    {"DaysRunningPastTheRange",
     [] { Shared().Days(almanac::Body::kSun, kChicago, year{2500} / 12 / 30, 3); }, "2500-12-30",
     "the years 1600 to 2500"},
    {"NegativeCountOfDays",
     [] { Shared().Days(almanac::Body::kSun, kChicago, year{2027} / 1 / 1, -1); }, "-1",
     "0 to 36600"},
    {"UnknownZone", [] { almanac::Zone::Named("Mars/Olympus_Mons"); }, "Mars/Olympus_Mons",
     "America/Chicago"},
    {"ZoneNameLeavingTheDatabase", [] { almanac::Zone::Named("../../etc/passwd"); },
     "../../etc/passwd", "America/Chicago"},
    {"EmptyZoneName", [] { almanac::Zone::Named(""); }, "\"\"", "America/Chicago"},
    {"OffsetBeyondEighteenHours", [] { almanac::Zone::Fixed(minutes{19 * 60}); }, "1140",
     "-18:00 to +18:00"},
    {"StarRightAscension",
     [] {
       // A star is given as right ascension in hours, declination in degrees and the year of its
       // equinox. 24.5 would be a fine angle in degrees but is past the last hour.
       Shared().PositionOf(almanac::Star{24.5, 0, 2000}, kWhen);
     },
     "24.5", "hours 0 to 24"},
    {"StarDeclination",
     [] {
       Shared().PositionOf(almanac::Star{1, -91, 2000}, kWhen);
     },
     "-91", "-90 to 90"},
    {"StarEpoch",
     [] {
       Shared().PositionOf(almanac::Star{1, 10, 1000}, kWhen);
     },
     "1000", "such as 2000"},
    {"BodyOutOfTheEnumeration", [] { Shared().PositionOf(static_cast<almanac::Body>(42), kWhen); },
     "42", "Body::kSun"},
    {"PhenomenaOfTheMoon",
     [] { Shared().Phenomena(almanac::Body::kMoon, kWhen, kWhen + days{30}); }, "Moon",
     "Body::kMercury to Body::kPluto"},
    {"SpanLongerThanACentury",
     [] { Shared().MoonPhases(sys_days{year{1700} / 1 / 1}, sys_days{year{1801} / 1 / 2}); },
     "1700-01-01T00:00:00Z", "at most 100 years"},
    {"MissingElementFile", [] { (void)almanac::Almanac("/nonexistent/Planet.dat"); },
     "/nonexistent/Planet.dat", "readable element file"},
    {"ElementFileThatIsAFolder",
     [] { (void)almanac::Almanac(std::filesystem::temp_directory_path()); }, "not a regular file",
     "readable element file"},
    {"ShortElementFile",
     [] { (void)almanac::Almanac(Temporary("almanac_short_planets.dat", "\"Mercury\", 1, 2\n")); },
     "almanac_short_planets.dat", "8 records"},
    {"ElementFieldNotANumber",
     [] {
       std::ifstream in(std::string(testing_paths::SourceDir()) + "/data/Planet.dat");
       // Stream-buffer iterators keep spaces and line ends, which formatted reading would skip.
       // The extra parentheses stop the line from being parsed as a function declaration.
       std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
       // Ten characters replace ten, so only this one field changes and the rest of the real file
       // stays as it was. If the number is not in the file, find gives npos and replace throws
       // std::out_of_range, which the test does not catch as the almanac's error, so the row
       // fails.
       text.replace(text.find("178.179078"), 10, "178.1x9078");
       (void)almanac::Almanac(Temporary("almanac_bad_planets.dat", text));
     },
     "178.1x9078", "23 decimal numbers"},
    {"DayNumberOutOfTheCalendar", [] { almanac::DateOfDayNumber(3.0e6); }, "3000000",
     "days from 1900 January 0.5"},
    {"CalendarDateBeforeGregorian", [] { almanac::DayNumber(year{1582} / 10 / 20); }, "1582-10-20",
     "the years 1583 to 9999"},
    {"SiderealHoursOutOfRange", [] { almanac::UniversalOfSidereal(year{2027} / 1 / 1, 24.5); },
     "24.5", "hours 0 to 24"},
    {"ChartDeclination", [] { almanac::ChartsOf(1, 95); }, "95", "-90 to 90"},
    {"SiderealLongitude", [] { almanac::LocalSiderealHours(kWhen, 200); }, "200", "-180 to 180"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadInput. Without it a failure would print the row's raw bytes.
void PrintTo(const BadInput& c, std::ostream* out) { *out << c.name; }

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, ThrowsTheAlmanacsErrorNamingValueAndForm) {
  const BadInput& row = GetParam();
  try {
    row.call();
    // Reached only when the call returns normally. An exception of another type passes the handler
    // below and is reported by GoogleTest as a failure.
    ADD_FAILURE() << "no error";
  } catch (const almanac::Error& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(row.value), std::string::npos) << message;
    EXPECT_NE(message.find(row.form), std::string::npos) << message;
  }
}

// The names become part of the test names, so they must be unique and hold only letters and
// digits; a space or a hyphen would be refused.
INSTANTIATE_TEST_SUITE_P(Inputs, BadInputTest, ::testing::ValuesIn(kBadInputs),
                         [](const auto& row) { return std::string(row.param.name); });

// The error is an std::invalid_argument, so a caller may catch it as one.
TEST(AlmanacError, IsAnInvalidArgument) {
  // The assertion also accepts types derived from the one named, so it checks the base class and
  // not the exact type.
  EXPECT_THROW(almanac::Zone::Named("No/Such_Zone"), std::invalid_argument);
}

// The edges of the range are inside it, in every zone: the first local day of 1600 in a zone
// 14 hours east starts in 1599 at Greenwich, and the last of 2500 12 hours west ends in 2501.
TEST(AlmanacRange, EdgesAreInside) {
  const almanac::Almanac& a = Shared();
  const almanac::Place east{1.87, -157.43, almanac::Zone::Named("Pacific/Kiritimati")};
  // Names of the Etc family have their sign reversed: GMT+12 is 12 hours behind Greenwich.
  const almanac::Place west{0.19, -176.48, almanac::Zone::Named("Etc/GMT+12")};
  for (const almanac::Body body : almanac::kBodies) {
    // Both places lie within two degrees of the equator, where bodies rise and set daily, so an
    // empty list would mean a day cut short at the range's edge.
    EXPECT_FALSE(a.DayOf(body, east, year{1600} / 1 / 1).events.empty());
    EXPECT_FALSE(a.DayOf(body, west, year{2500} / 12 / 31).events.empty());
  }
  EXPECT_NO_THROW(a.PositionOf(almanac::Body::kPluto, sys_days{year{1600} / 1 / 1}));
  // The upper end is exclusive: the table above has 2501-01-01T00:00:00Z rejected, and a
  // millisecond earlier must pass. Seconds in a double still resolve about 2 microseconds that far
  // from 1970, so the difference survives.
  EXPECT_NO_THROW(
      a.PositionOf(almanac::Body::kPluto, sys_days{year{2501} / 1 / 1} - duration<double>{0.001}));
  // The span is 30 days, a little more than a lunation of about 29.5 days, so it must hold a
  // phase.
  EXPECT_FALSE(a.MoonPhases(sys_days{year{2500} / 12 / 1}, sys_days{year{2500} / 12 / 31}).empty());
}

// Days(): none for a count of 0, and each day the one that DayOf gives.
TEST(AlmanacDays, RunOfDaysIsEachDayAlone) {
  const almanac::Almanac& a = Shared();
  EXPECT_TRUE(a.Days(almanac::Body::kSun, kChicago, year{2027} / 1 / 1, 0).empty());
  // The eight days from March 10 to 17 include March 14, when Chicago's clocks go forward, so the
  // run has to step over a day of 23 hours.
  const std::vector<almanac::Day> run =
      a.Days(almanac::Body::kMoon, kChicago, year{2027} / 3 / 10, 8);
  ASSERT_EQ(run.size(), 8u);
  for (const almanac::Day& d : run) {
    const almanac::Day alone = a.DayOf(almanac::Body::kMoon, kChicago, d.date);
    // Fatal on a mismatch, because the loop below indexes both lists with one counter.
    ASSERT_EQ(alone.events.size(), d.events.size());
    for (std::size_t i = 0; i < d.events.size(); ++i) {
      EXPECT_EQ(alone.events[i].kind, d.events[i].kind);
      // Compared without a tolerance: a run must reach the same second as a single day, not merely
      // a close one.
      EXPECT_EQ(alone.events[i].time, d.events[i].time);
    }
  }
}

}  // namespace
