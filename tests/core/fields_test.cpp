/*
 * Checks how numbers are taken out of fixed places in date and time texts, how they are rounded to
 * 16 bits, and how bad input is described. Texts are first cut by character position, then read
 * strictly, where a malformed field fails, or leniently, where the leading number counts and
 * anything else gives zero. Both ways share the rounding and its overflow. The clock tests close
 * the circle by formatting a fixed date and reading it back through the same cutting and lenient
 * reading. That clock source is shared state, so the test that replaces it also restores it.
 */
#include "library/core/fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "library/core/runtime_error.h"

namespace nuvari {
namespace {

struct FieldCase {
  const char* name;
  const char16_t* text;
  // Positions count from 1, and the separators are not looked at. In u"1/5/1997" characters 1 and
  // 2 are "1/", and characters 4 and 5 are "/1", not the day.
  const char16_t* chars1to2;
  const char16_t* chars4to5;
  // Counted from the end, so a two-digit year drags in what stands before it: u"12/23/97" gives
  // "3/97", and a five-digit year loses its first digit.
  const char16_t* last_four;
};

void PrintTo(const FieldCase& row, std::ostream* out) { *out << row.name; }

class FieldPositionsTest : public ::testing::TestWithParam<FieldCase> {};

// A text too short for a field yields the characters that exist, or an empty view, and does not
// fail. For example u"12:1" gives "1" for characters 4 to 5, and u"12:" gives nothing. Rejecting
// such a field is left to the strict reading.
TEST_P(FieldPositionsTest, TakesTheFixedCharacters) {
  const FieldCase& c = GetParam();
  // Wrapping the expected pointer in a view makes the comparison one of characters, not of
  // addresses.
  EXPECT_EQ(Chars1To2(c.text), std::u16string_view(c.chars1to2));
  EXPECT_EQ(Chars4To5(c.text), std::u16string_view(c.chars4to5));
  EXPECT_EQ(LastFour(c.text), std::u16string_view(c.last_four));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, FieldPositionsTest, ::testing::Values(
    FieldCase{"Date",          u"12/23/1997",  u"12", u"23", u"1997"},
    FieldCase{"ShortYear",     u"12/23/97",    u"12", u"23", u"3/97"},
    FieldCase{"OneDigitMonth", u"1/5/1997",    u"1/", u"/1", u"1997"},
    FieldCase{"LongYear",      u"12/22/99999", u"12", u"22", u"9999"},
    FieldCase{"Time",          u"12:15",       u"12", u"15", u"2:15"},
    FieldCase{"FourChars",     u"12:1",        u"12", u"1",  u"12:1"},
    FieldCase{"ThreeChars",    u"12:",         u"12", u"",   u"12:"},
    FieldCase{"OneChar",       u"7",           u"7",  u"",   u"7"},
    FieldCase{"Empty",         u"",            u"",   u"",   u""}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// The label of a field under test.
constexpr FieldLabel kField{"test field", "Ptest", "tests are NN"};

struct NumberCase {
  const char* name;
  const char16_t* field;
  // When false, strict is a placeholder that no check reads, and a type mismatch is expected
  // instead. The lenient value is checked in either case.
  bool strict_ok;
  double strict;  // when strict_ok
  double lenient;
};

void PrintTo(const NumberCase& row, std::ostream* out) { *out << row.name; }

class NumberReadingTest : public ::testing::TestWithParam<NumberCase> {};

// Reads the same field both ways. For u"3/97" the strict reading fails because of the slash, while
// the lenient one stops there and gives 3. For u"/1" no number stands at the front, so the lenient
// result is 0.
TEST_P(NumberReadingTest, ReadsStrictlyAndLeniently) {
  const NumberCase& c = GetParam();
  if (c.strict_ok) {
    // Exact equality is intended: a decimal text must give the nearest double. 9007199254740993 is
    // 2^53 + 1, which a double cannot hold, so the row expects 9007199254740992.
    EXPECT_EQ(StrictNumber(c.field, kField), c.strict);
  } else {
    try {
      const double value = StrictNumber(c.field, kField);
      ADD_FAILURE() << "read as " << value;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::kTypeMismatch);
      // The name inside kField must turn up in the text, showing that the label passed in reaches
      // the description.
      EXPECT_NE(std::string(e.what()).find("test field"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(LenientNumber(c.field), c.lenient);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fields, NumberReadingTest, ::testing::Values(
    //         name               field        strict ok  strict  lenient
    NumberCase{"TwoDigits",       u"12",       true,      12,     12},
    NumberCase{"LeadingZero",     u"05",       true,      5,      5},
    NumberCase{"Blanks",          u" 5 ",      true,      5,      5},
    NumberCase{"Negative",        u"-9",       true,      -9,     -9},
    NumberCase{"Plus",            u"+3",       true,      3,      3},
    NumberCase{"Fraction",        u"2.5",      true,      2.5,    2.5},
    NumberCase{"PointFirst",      u".5",       true,      0.5,    0.5},
    NumberCase{"PointLast",       u"5.",       true,      5,      5},
    NumberCase{"NegativePoint",   u"-.25",     true,      -0.25,  -0.25},
    NumberCase{"DecimalExact",    u"0.1",      true,      0.1,    0.1},
    NumberCase{"SlashAfter",      u"1/",       false,     0,      1},
    NumberCase{"SlashBefore",     u"/1",       false,     0,      0},
    NumberCase{"ShortYear",       u"3/97",     false,     0,      3},
    NumberCase{"Empty",           u"",         false,     0,      0},
    NumberCase{"OnlyBlanks",      u"  ",       false,     0,      0},
    NumberCase{"Exponent",        u"1e5",      false,     0,      1},
    NumberCase{"Tab",             u"\t5",      false,     0,      0},
    NumberCase{"Letter",          u"x5",       false,     0,      0},
    NumberCase{"SignAlone",       u"-",        false,     0,      0},
    NumberCase{"PointAlone",      u".",        false,     0,      0},
    NumberCase{"BlankAfterSign",  u"- 5",      false,     0,      0},
    NumberCase{"TwoPoints",       u"1.2.3",    false,     0,      1.2},
    NumberCase{"TrailingSign",    u"5-",       false,     0,      5},
    NumberCase{"Hexadecimal",     u"0x10",     false,     0,      0},
    NumberCase{"InnerBlank",      u"1 2",      false,     0,      1},
    NumberCase{"WideDigit",       u"\uff11",   false,     0,      0},
    NumberCase{"FifteenDigits",   u"999999999999999", true, 999999999999999.0, 999999999999999.0},
    NumberCase{"SixteenDigits",   u"9007199254740993", true, 9007199254740992.0,
                                                                  9007199254740992.0},
    NumberCase{"LeadingZeros",    u"-0000000000000000000000000007", true, -7, -7}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(NumberReadingExtremes, MinusZeroKeepsItsSign) {
  // Zero and minus zero compare equal, so EXPECT_EQ could not tell them apart. signbit is what
  // shows that the sign survived, also when the lenient reading stops at a slash.
  EXPECT_TRUE(std::signbit(StrictNumber(u"-0", kField)));
  EXPECT_TRUE(std::signbit(LenientNumber(u"-00/")));
  EXPECT_FALSE(std::signbit(StrictNumber(u"+0", kField)));
}

TEST(NumberReadingExtremes, LongDigitStringsReadWithoutFailing) {
  // A 1 followed by 400 zeros is 1e400, past the largest double of about 1.8e308. Reading it gives
  // infinity, not an exception; the overflow error belongs to the later rounding to 16 bits.
  const std::u16string huge = u"1" + std::u16string(400, u'0');
  EXPECT_EQ(StrictNumber(huge, kField), std::numeric_limits<double>::infinity());
  EXPECT_EQ(LenientNumber(u"-" + huge + u"x"), -std::numeric_limits<double>::infinity());
  // This is 1e-401, smaller than the smallest positive double of about 4.9e-324, so it becomes
  // zero.
  const std::u16string tiny = u"0." + std::u16string(400, u'0') + u"1";
  EXPECT_EQ(StrictNumber(tiny, kField), 0);
  const std::u16string long_exact = u"12." + std::u16string(200, u'5');
  // A tolerance is used here because the test asks that 200 decimals be read without losing the
  // value, not that the last bit match.
  EXPECT_NEAR(StrictNumber(long_exact, kField), 12.555555555555555, 1e-14);
}

struct Int16Case {
  const char* name;
  double value;
  bool ok;
  // Left at 0 in rows where ok is false, and not read for them.
  std::int16_t rounded;
};

void PrintTo(const Int16Case& row, std::ostream* out) { *out << row.name; }

class RoundToInt16Test : public ::testing::TestWithParam<Int16Case> {};

// The limit applies to the rounded value, and ties go to the even neighbour. So 32767.4 passes as
// 32767, 32767.5 becomes 32768 and overflows, and -32768.5 becomes -32768 and still fits.
TEST_P(RoundToInt16Test, RoundsHalvesToEvenAndOverflowsOutsideTheRange) {
  const Int16Case& c = GetParam();
  if (c.ok) {
    EXPECT_EQ(RoundToInt16(c.value, "value"), c.rounded);
  } else {
    try {
      const std::int16_t value = RoundToInt16(c.value, "value");
      ADD_FAILURE() << "rounded to " << value;
    } catch (const RuntimeError& e) {
      // Infinity and NaN are expected to give the same overflow kind as a number that is merely
      // too large.
      EXPECT_EQ(e.kind(), ErrorKind::kOverflow);
    }
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, RoundToInt16Test, ::testing::Values(
    Int16Case{"HalfDown",         2.5,       true,  2},
    Int16Case{"HalfUp",           3.5,       true,  4},
    Int16Case{"NegativeHalf",     -2.5,      true,  -2},
    Int16Case{"BelowHalf",        2.4999999, true,  2},
    Int16Case{"AboveHalf",        2.5000001, true,  3},
    Int16Case{"Top",              32767,     true,  32767},
    Int16Case{"TopPlusFraction",  32767.4,   true,  32767},
    Int16Case{"TopHalfRoundsOut", 32767.5,   false, 0},
    Int16Case{"PastTop",          32768,     false, 0},
    Int16Case{"Bottom",           -32768,    true,  -32768},
    Int16Case{"BottomHalfIsEven", -32768.5,  true,  -32768},
    Int16Case{"PastBottom",       -32768.6,  false, 0},
    Int16Case{"Huge",             1e300,     false, 0},
    Int16Case{"Infinity",         std::numeric_limits<double>::infinity(), false, 0},
    Int16Case{"NaN",              std::numeric_limits<double>::quiet_NaN(), false, 0}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(Int16Fields, StrictAndLenientFieldsRoundAndOverflow) {
  EXPECT_EQ(StrictInt16(u" 12 ", kField), 12);
  // A tie again: 0.5 lies midway between 0 and 1 and goes to the even 0.
  EXPECT_EQ(StrictInt16(u"0.5", kField), 0);
  EXPECT_EQ(LenientInt16(u"1997x", "year"), 1997);
  EXPECT_EQ(LenientInt16(u"abc", "year"), 0);
  // Lenient reading forgives the form of a text but not its size, so these fields must overflow
  // both ways. The last one does so through rounding, since 32767.5 goes to 32768.
  for (const char16_t* field : {u"99999", u"-40000", u"32767.5"}) {
    try {
      StrictInt16(field, kField);
      ADD_FAILURE() << "strict: no overflow";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::kOverflow);
    }
    try {
      LenientInt16(field, "year");
      ADD_FAILURE() << "lenient: no overflow";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::kOverflow);
    }
  }
  // A bad strict field is a type mismatch before any rounding.
  try {
    StrictInt16(u"1/", kField);
    ADD_FAILURE() << "no failure";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kTypeMismatch);
  }
}

// A caller's text quoted in a description: UTF-8, control characters and lone surrogates as '?',
// at most 40 characters (a pair of surrogates is one).
struct PrintableCase {
  const char* name;
  std::u16string text;
  std::string shown;
};

void PrintTo(const PrintableCase& row, std::ostream* out) { *out << row.name; }

class PrintableTextTest : public ::testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableTextTest, ShowsTheTextSafely) {
  EXPECT_EQ(PrintableText(GetParam().text), GetParam().shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, PrintableTextTest, ::testing::Values(
    PrintableCase{"Plain",          u"1/",                     "1/"},
    PrintableCase{"Controls",       u"1\t\n\u007f",            "1???"},
    PrintableCase{"Accented",       u"\u00e9t\u00e9",           "\xc3\xa9t\xc3\xa9"},
    PrintableCase{"ThreeBytes",     u"\u20ac",                 "\xe2\x82\xac"},
    PrintableCase{"SurrogatePair",  u"\U0001F600",             "\xf0\x9f\x98\x80"},
    PrintableCase{"LoneHigh",       u"\xd83d" u"1",            "?1"},
    PrintableCase{"LoneLowAtEnd",   u"1\xde00",                "1?"},
    PrintableCase{"FortyKept",      std::u16string(40, u'7'),  std::string(40, '7')},
    PrintableCase{"LongerCut",      std::u16string(41, u'7'),  std::string(40, '7') + "..."}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// A strict field's failure names the field, its characters and the form of the text.
TEST(StrictFieldFailure, NamesTheFieldItsCharactersAndTheForm) {
  struct Row {
    std::u16string field;
    std::string description;
  };
  // The expected texts are assembled from the three parts of kField: the form comes first, then
  // the field's name, then the parameter it belongs to. Empty and blank fields have endings of
  // their own, and the empty one has no quoted characters.
  const Row rows[] = {
      {u"1/", "tests are NN: the test field '1/' of Ptest does not read as a number"},
      {u"", "tests are NN: the test field of Ptest is empty"},
      {u"  ", "tests are NN: the test field '  ' of Ptest holds only blanks"},
  };
  for (const Row& row : rows) {
    try {
      StrictNumber(row.field, kField);
      ADD_FAILURE() << row.description;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::kTypeMismatch);
      // The whole text is compared, so a change of wording or punctuation shows up here, unlike in
      // tests that search for pieces.
      EXPECT_EQ(std::string(e.what()), row.description);
    }
  }
  try {
    // The optional third argument is the advice, appended after a semicolon. The value is shown as
    // it was passed, 40000.5, and not as rounded.
    RoundToInt16(40000.5, "the value V", "give a smaller one");
    ADD_FAILURE() << "no overflow";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(std::string(e.what()),
              "the value V must lie within -32768 to 32767 once rounded, but is 40000.5; give a "
              "smaller one");
  }
}

// The order is month, day, year, hour, minute. The single-digit month, hour and minute make
// missing zero padding visible, and all five values differ, so swapped fields would be noticed.
ClockReading LeapDayMorning() { return ClockReading{2, 29, 2024, 7, 5}; }

TEST(Clock, TheSeamReplacesTheSystemClockUntilRestored) {
  SetClockSource(&LeapDayMorning);
  const ClockReading fixed = ReadClock();
  // Restored before the first check, so that the fixed time cannot leak into later tests. Passing
  // null brings back the system clock.
  SetClockSource(nullptr);
  EXPECT_EQ(fixed.month, 2);
  EXPECT_EQ(fixed.day, 29);
  EXPECT_EQ(fixed.year, 2024);
  EXPECT_EQ(fixed.hour, 7);
  EXPECT_EQ(fixed.minute, 5);
  // The real time is unknown to the test, so it checks plausible ranges. The lower bound for the
  // year assumes that the machine's clock is set.
  const ClockReading now = ReadClock();
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
  EXPECT_GE(now.year, 2024);
  EXPECT_LE(now.hour, 23);
  EXPECT_LE(now.minute, 59);
}

TEST(Clock, SystemDateTextHasTheDateFieldsInPlace) {
  // The result is a view that owns no characters, so the buffer is kept in scope for all the
  // checks below. The text itself takes 10 of the 16 places.
  char16_t buffer[16];
  const std::u16string_view text = SystemDateText(LeapDayMorning(), buffer);
  EXPECT_EQ(text, u"02-29-2024");
  // The text uses dashes instead of slashes, yet the fields stay where the position functions
  // look: "02" at 1 to 2, "29" at 4 to 5 and "2024" at the end. Dropping the leading zero of the
  // month would shift the day out of place.
  EXPECT_EQ(LenientNumber(Chars1To2(text)), 2);
  EXPECT_EQ(LenientNumber(Chars4To5(text)), 29);
  EXPECT_EQ(LenientNumber(LastFour(text)), 2024);
}

}  // namespace
}  // namespace nuvari
