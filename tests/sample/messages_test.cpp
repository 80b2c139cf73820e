/*
 * Compares texts built by the message functions with literals written out in full, so a change in
 * spacing, number form, line breaks or error wording makes a row fail. A row calls the function
 * under test while the table is being built and stores the result beside the expected text, which
 * leaves the test body a plain comparison. Three tables feed the one test: results of the buttons,
 * dates of the ephemeris and failure reports. No library object is created here; the inputs are
 * constants, so a failure points at formatting and not at a calculation.
 */
#include "sample/messages.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/component/hresult.h"

namespace {

// The built text and the expected text travel together in a row, so functions with quite different
// parameters can share one test.
struct MessageCase {
  // Becomes the last part of the test's name, so it must be letters, digits or underscores and
  // unique within its table.
  const char* name;
  std::u16string message;
  std::u16string expected;
};

// Names the row in test listings.
inline void PrintTo(const MessageCase& row, std::ostream* os) { *os << row.name; }

// The three tables below instantiate this one suite. Their prefixes keep the tests apart, as in
// Handlers/MessageTest.BuildsTheExactText/Chart, so a row name may recur in another table but not
// in its own.
class MessageTest : public ::testing::TestWithParam<MessageCase> {};

// The comparison covers the whole string: a missing leading blank or an extra line break at the
// end fails it.
TEST_P(MessageTest, BuildsTheExactText) { EXPECT_EQ(GetParam().message, GetParam().expected); }

// Fourteen results in the order in which the Sun row expects them, one per line. The initialisers
// go by position, so reordering the fields of SunResults would put values on the wrong lines, and
// the compiler would accept a swap of two texts. The second value is a number and the rest are
// texts, whose leading blanks must survive.
sample::SunResults DemonstrationSun() {
  return {u"271 57 56",   0.9836,          u"18 8 34",        u"-23 25 20",
          u"271 57 31.1", u"18 08 32",     u"-23 25 21",      u"32.5728",
          u" 7h 23m 22s", u" 16h 27m 22s", u" 121\u00B0 40'", u" 238\u00B0 20'",
          u" 5h 36m",     u" 18h 13m"};
}

// Flags are written as words: -1 gives True and 0 gives False. In the CalcJulian rows the second
// line is the day number plus 2415020, so 30921.5 gives 2445941.5 and -2415021 gives -1. Widened
// to a double, 1.1f would print as 1.10000002384186, which is what the float row rules out. Lists
// are joined by line breaks with none after the last item, and an empty item keeps its line, as
// the two breaks before the final "d" of the Moon row show.
INSTANTIATE_TEST_SUITE_P(
    Handlers, MessageTest,
    ::testing::Values(
        // 15 significant digits, no leading blank, a minus sign before negatives.
        MessageCase{"AltAzm", sample::AltAzmMessage(-5.690628513205739, 3.026568643306452),
                    u"-5.69062851320574, 3.02656864330645"},
        // Month and year are not zero-filled; a whole day shows no decimal point.
        MessageCase{"JulGreg", sample::JulGregMessage(8, 29.0, 1984), u"8/29/1984"},
        MessageCase{"HourAngle", sample::HourAngleMessage(13, 51, 40.9), u"13 51 40.9"},
        MessageCase{"Chart", sample::ChartMessage(7, 108), u"7 108"},
        MessageCase{"ToUt", sample::ToUtMessage(3, 0, 23.125, -1, 0), u"3 0 23.125 True False"},
        MessageCase{"ToUtOtherFlag", sample::ToUtMessage(-1, 59, 1.5, 0, -1),
                    u"-1 59 1.5 False True"},
        MessageCase{"RiseSet", sample::RiseSetMessage(0.0f, u"01:22", u"15:04"),
                    u"0, 01:22, 15:04"},
        // A float is written to 7 significant digits, not widened to a double's 15.
        MessageCase{"RiseSetFloatStatus", sample::RiseSetMessage(1.1f, u"", u""), u"1.1, , "},
        // Two blanks after "Julian Date :": one of the text, one leading the positive number.
        MessageCase{"CalcJulian", sample::CalcJulianMessage(30921.5),
                    u"Modified Julian Date : Days Since Jan 0.5, 1900 30921.5\r\n"
                    u"Julian Date :  2445941.5"},
        MessageCase{"CalcJulianNegativeJulianDate", sample::CalcJulianMessage(-2415021),
                    u"Modified Julian Date : Days Since Jan 0.5, 1900 -2415021\r\n"
                    u"Julian Date : -1"},
        MessageCase{"ToDec", sample::ToDecMessage(12.0 + 35.0 / 60.0), u"12.5833333333333"},
        MessageCase{"FromDec", sample::FromDecMessage(23, 46, 40.8), u"23 , 46 , 40.8"},
        // Right ascension and declination are four blanks apart.
        MessageCase{"Precess", sample::PrecessMessage(21, 25, 55.9, -3, 47, 8.1),
                    u"21 25 55.9    -3 47 8.1"},
        MessageCase{"Sun", sample::SunMessage(DemonstrationSun()),
                    u"271 57 56\r\n0.9836\r\n18 8 34\r\n-23 25 20\r\n271 57 31.1\r\n18 08 32\r\n"
                    u"-23 25 21\r\n32.5728\r\n 7h 23m 22s\r\n 16h 27m 22s\r\n 121\u00B0 40'\r\n"
                    u" 238\u00B0 20'\r\n 5h 36m\r\n 18h 13m"},
        MessageCase{"Planet",
                    sample::PlanetMessage(u"JUP", {u"a", u"b", 5.0123, u"c", u"d", 4.5, u"e", u"f",
                                                   33.25, 41.5, 99.5, -2.1}),
                    u"JUP\r\na\r\nb\r\n5.0123\r\nc\r\nd\r\n4.5\r\ne\r\nf\r\n33.25\r\n41.5\r\n"
                    u"99.5\r\n-2.1"},
        MessageCase{
            "Moon",
            sample::MoonMessage({u"a", u"b", u"13h26m15s", u"-05\u00B039'14\"", 402190, u"c",
                                 32.977, u" 7h 9m", u" 18h 53m", u" 95\u00B0 26'", u"", u"d"}),
            u"a\r\nb\r\n13h26m15s\r\n-05\u00B039'14\"\r\n402190\r\nc\r\n32.977\r\n"
            u" 7h 9m\r\n 18h 53m\r\n 95\u00B0 26'\r\n\r\nd"}),
    [](const auto& row) { return std::string(row.param.name); });

// Month and day are turned into text first and get a leading zero if that text is one character
// long: 1 becomes 01, while -1 has two characters and 1.5 has three, so both stay as they are. The
// year is written without padding, which leaves 998 with three digits.
INSTANTIATE_TEST_SUITE_P(
    EphemerisDates, MessageTest,
    ::testing::Values(
        MessageCase{"December", sample::EphemerisDateText(12, 1, 1997), u"12/01/1997"},
        MessageCase{"January", sample::EphemerisDateText(1, 31, 1998), u"01/31/1998"},
        MessageCase{"ShortYearNotPadded", sample::EphemerisDateText(9, 5, 998), u"09/05/998"},
        // Only one-character fields get the "0".
        MessageCase{"NegativeMonthKeepsSign", sample::EphemerisDateText(-1, 5, 2000),
                    u"-1/05/2000"},
        MessageCase{"FractionalDay", sample::EphemerisDateText(12, 1.5, 1997), u"12/1.5/1997"}),
    [](const auto& row) { return std::string(row.param.name); });

// The first line holds the call, the kind of failure and the code as eight upper-case hexadecimal
// digits. A description follows on a second line, and an empty one adds no line break either. A
// code without a wording of its own, such as 8000FFFF, is reported as plain "failure" but still
// shows its digits.
INSTANTIATE_TEST_SUITE_P(
    Failures, MessageTest,
    ::testing::Values(
        MessageCase{"FileNotFound",
                    sample::FailureMessage(u"CalcPlanets", component::kRuntimeFileNotFound,
                                           u"Planet.dat cannot be opened"),
                    u"The call CalcPlanets failed: file not found (error 800A0035)\r\n"
                    u"Planet.dat cannot be opened"},
        MessageCase{"TypeMismatchWithoutDescription",
                    sample::FailureMessage(u"CalcSun", component::kRuntimeTypeMismatch, u""),
                    u"The call CalcSun failed: type mismatch (error 800A000D)"},
        MessageCase{"Overflow", sample::FailureMessage(u"Chart", component::kRuntimeOverflow, u"x"),
                    u"The call Chart failed: overflow (error 800A0006)\r\nx"},
        MessageCase{"InputPastEnd",
                    sample::FailureMessage(u"CalcPlanets", component::kRuntimeInputPastEnd, u""),
                    u"The call CalcPlanets failed: input past end of file (error 800A003E)"},
        MessageCase{"InvalidCall",
                    sample::FailureMessage(u"CalcPlanets", component::kRuntimeInvalidCall, u""),
                    u"The call CalcPlanets failed: invalid procedure call (error 800A0005)"},
        MessageCase{"NotRegistered",
                    sample::FailureMessage(u"CreateInstance(nuvari1)",
                                           component::kClassNotRegistered, u"no such class"),
                    u"The call CreateInstance(nuvari1) failed: class not registered (error "
                    u"80040154)\r\nno such class"},
        MessageCase{"UnknownCode",
                    sample::FailureMessage(u"Log10", component::Code(0x8000FFFFu), u""),
                    u"The call Log10 failed: failure (error 8000FFFF)"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
