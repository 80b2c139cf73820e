/*
 * Tests the call that carries a sky position from one epoch to a target date, given as texts, and
 * writes the result over the position it was handed. Precess wraps that call on a copy, so table
 * rows can state start and expected end side by side. The suites check known positions exactly,
 * compare leniently written dates with plain ones, require overflow to leave the position as it
 * was, and feed extreme values that must not throw. The overflow suite makes the call directly,
 * because it must inspect the arguments after a failure.
 */
#include "library/timecoord/precession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "library/core/runtime_error.h"
#include "library/face/method_calls.h"

namespace nuvari {
namespace {

// The sign sits on the leading nonzero part and covers the whole value: {-4, 0, 5} is 4 degrees 0
// minutes 5 seconds south, and {0, -30, 0} is half a degree south.
struct Triple {
  double whole, minutes, seconds;
};

struct Position {
  Triple ra, dec;
};

Position Precess(std::u16string_view year, std::u16string_view month, std::u16string_view day,
                 const Position& from, double epoch) {
  // The call overwrites its six coordinate arguments, so it works on a copy. If it throws, the
  // copy is lost and the caller sees only the exception.
  Position p = from;
  PrecessionCall(year, month, day, p.ra.whole, p.ra.minutes, p.ra.seconds, p.dec.whole,
                 p.dec.minutes, p.dec.seconds, epoch);
  return p;
}

// Exact comparison works because the call rounds seconds to tenths. Minus zero equals zero here,
// so a sign carried only by a zero needs a separate check, and a NaN never matches.
void ExpectTriple(const Triple& actual, const Triple& expected, const char* what) {
  EXPECT_EQ(actual.whole, expected.whole) << what;
  EXPECT_EQ(actual.minutes, expected.minutes) << what;
  EXPECT_EQ(actual.seconds, expected.seconds) << what;
}

struct PrecessionCase {
  const char* name;
  const char16_t* year;
  const char16_t* month;
  const char16_t* day;
  // Year for which the start position holds; the date texts name the target. With epoch 2050 and
  // year 1950 the position is carried back a century.
  double epoch;
  Position from, to;
};

// GoogleTest finds this overload by argument lookup and shows the row's name instead of its raw
// bytes.
void PrintTo(const PrecessionCase& row, std::ostream* out) { *out << row.name; }

// The instantiation prefix names this suite Positions/PrecessionTest, so the plain tests under
// PrecessionTest form a separate suite, and a filter on one does not select the other.
class PrecessionTest : public ::testing::TestWithParam<PrecessionCase> {};

TEST_P(PrecessionTest, ReplacesThePosition) {
  const PrecessionCase& c = GetParam();
  const Position p = Precess(c.year, c.month, c.day, c.from, c.epoch);
  ExpectTriple(p.ra, c.to.ra, "right ascension");
  ExpectTriple(p.dec, c.to.dec, "declination");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Positions, PrecessionTest, ::testing::Values(
  PrecessionCase{"Demonstration", u"2000", u"1", u"2", 1950,
                 {{21, 23, 19.27}, {-4, 0, 5}},     {{21, 25, 55.9}, {-3, 47, 8.1}}},
  PrecessionCase{"HalfCenturyAtSixtyDegrees", u"2000", u"1", u"1.5", 1950,
                 {{12, 0, 0}, {60, 0, 0}},          {{12, 2, 33.7}, {59, 43, 18.0}}},
  PrecessionCase{"BackwardsInTime", u"1950", u"1", u"1", 2050,
                 {{23, 59, 59}, {10, 0, 0}},        {{23, 54, 51.6}, {9, 26, 36.1}}},
  // Over zero years only the rounding of the seconds to tenths remains.
  PrecessionCase{"ZeroYears", u"2000", u"1", u"1", 2000,
                 {{5, 30, 12.34}, {20, 10, 5.67}},  {{5, 30, 12.3}, {20, 10, 5.7}}},
  PrecessionCase{"ZeroYearsWholeValues", u"2000", u"1", u"1", 2000,
                 {{6, 0, 0}, {-45, 0, 0}},          {{6, 0, 0}, {-45, 0, 0}}},
  // The epoch is rounded to a whole year, halves to even.
  PrecessionCase{"EpochRoundedToEven", u"2000", u"1", u"1", 2000.5,
                 {{5, 30, 12.34}, {20, 10, 5.67}},  {{5, 30, 12.3}, {20, 10, 5.7}}}),
  [](const auto& row) { return std::string(row.param.name); });
// clang-format on

struct ReadingCase {
  const char* name;
  const char16_t* year;
  const char16_t* month;
  const char16_t* day;
  // The same date already reduced to plain numbers: 1999.5 becomes 2000 and 2.5 becomes 2, while a
  // day of 2.25 keeps its fraction.
  const char16_t* plain_year;
  const char16_t* plain_month;
  const char16_t* plain_day;
};

void PrintTo(const ReadingCase& row, std::ostream* out) { *out << row.name; }

class PrecessionReadingTest : public ::testing::TestWithParam<ReadingCase> {};

// The target date is read leniently: the leading number of each text, year and month rounded
// halves to even; a text without one reads 0.
TEST_P(PrecessionReadingTest, ReadsTheDateLikeItsPlainForm) {
  const ReadingCase& c = GetParam();
  const Position from{{21, 23, 19.27}, {-4, 0, 5}};
  const Position lenient = Precess(c.year, c.month, c.day, from, 1950);
  const Position plain = Precess(c.plain_year, c.plain_month, c.plain_day, from, 1950);
  ExpectTriple(lenient.ra, plain.ra, "right ascension");
  ExpectTriple(lenient.dec, plain.dec, "declination");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, PrecessionReadingTest, ::testing::Values(
  //           name                 year        month   day       plain: year  month  day
  ReadingCase{"TrailingText",       u"2000 AD", u"1st", u"2nd",   u"2000",  u"1",  u"2"},
  ReadingCase{"LeadingBlanks",      u"  2000",  u" 1",  u"   2",  u"2000",  u"1",  u"2"},
  ReadingCase{"HalvesToEven",       u"1999.5",  u"2.5", u"2.25",  u"2000",  u"2",  u"2.25"},
  ReadingCase{"HalvesToEvenDown",   u"2000.5",  u"1.5", u"3",     u"2000",  u"2",  u"3"},
  ReadingCase{"NoNumberIsZero",     u"2000",    u"x",   u"",      u"2000",  u"0",  u"0"}),
  [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// A small southern declination keeps its sign only as a minus zero on the degrees.
TEST(PrecessionTest, SmallSouthernDeclinationKeepsMinusZero) {
  const Position p = Precess(u"2005", u"1", u"1", {{6, 0, 0}, {0, -30, 0}}, 2000);
  EXPECT_EQ(p.dec.whole, 0);
  EXPECT_TRUE(std::signbit(p.dec.whole));
  // At 6 hours of right ascension five years barely move the declination. The result may read 29
  // minutes and almost 60 seconds, so the parts are summed, and the sum is positive because the
  // sign has moved to the degrees.
  EXPECT_NEAR(p.dec.minutes + p.dec.seconds / 60, 30, 0.01);
}

struct OverflowCase {
  const char* name;
  const char16_t* year;
  // Year, month and epoch must fit 16 bits after rounding: 32767.5 rounds to 32768, one too many,
  // and -32769 is one too low.
  const char16_t* month;
  double epoch;
};

void PrintTo(const OverflowCase& row, std::ostream* out) { *out << row.name; }

class PrecessionOverflowTest : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(PrecessionOverflowTest, FailsBeforeWritingAnything) {
  const OverflowCase& c = GetParam();
  const Position from{{21, 23, 19.27}, {-4, 0, 5}};
  Position p = from;
  try {
    PrecessionCall(c.year, c.month, u"1", p.ra.whole, p.ra.minutes, p.ra.seconds, p.dec.whole,
                   p.dec.minutes, p.dec.seconds, c.epoch);
    // FAIL returns from the test at once, so the checks after the catch run only when the expected
    // exception type arrived.
    FAIL() << "no overflow";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kOverflow);
  }
  // The start has 19.27 seconds, which a result rounded to tenths could not reproduce, so a write
  // to them would show.
  ExpectTriple(p.ra, from.ra, "right ascension");
  ExpectTriple(p.dec, from.dec, "declination");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dates, PrecessionOverflowTest, ::testing::Values(
  OverflowCase{"Year",              u"40000",  u"1",      1950},
  OverflowCase{"YearRoundedUp",     u"32767.5", u"1",     1950},
  OverflowCase{"Month",             u"2000",   u"-32769", 1950},
  OverflowCase{"Epoch",             u"2000",   u"1",      1e6},
  OverflowCase{"EpochNotANumber",   u"2000",   u"1",      std::numeric_limits<double>::quiet_NaN()},
  OverflowCase{"EpochInfinite",     u"2000",   u"1",      -std::numeric_limits<double>::infinity()}),
  [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// Absurd positions and dates give numbers (or not-a-number), never a failure or a hang.
TEST(PrecessionTest, AbsurdPositionsFlowThrough) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const Position rows[] = {{{kNaN, 0, 0}, {10, 0, 0}},
                           {{1e300, 0, 0}, {1e300, 0, 0}},
                           {{0, 0, 0}, {90, 0, 0}},
                           {{-kInf, 0, 0}, {0, kInf, 0}},
                           {{1e-300, 0, 0}, {-90, 0, 0}}};
  for (const Position& from : rows) {
    // Year and epoch are the 16-bit extremes, so their difference of 65535 years would itself
    // overflow 16 bits. The day has no such limit. Only the absence of an exception is checked,
    // and the returned position is ignored.
    EXPECT_NO_THROW(Precess(u"32767", u"-32768", u"1e300", from, -32768));
  }
}

}  // namespace
}  // namespace nuvari
