#include "sample/handlers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/component/text.h"
#include "tests/sample/sample_testing.h"

namespace {

using sample::Handler;

std::vector<std::string> Lines(const std::u16string& message) {
  std::vector<std::string> lines;
  const std::string text = component::Utf8FromUtf16(message);
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines;
}

class HandlersTest : public sample_testing::RegisteredLibraryTest {
 protected:
  // Runs a handler with objects that record what happens to them; returns what it presented.
  std::vector<std::u16string> Run(Handler handler) {
    std::vector<std::u16string> shown;
    sample::RunHandler(handler, source_,
                       [&](std::u16string_view message) { shown.emplace_back(message); });
    return shown;
  }

  sample_testing::RecordingSource source_;
};

class ExactMessageTest : public HandlersTest,
                         public ::testing::WithParamInterface<sample_testing::MessageCase> {};

// Each press makes one object, shows one message and leaves no object alive.
TEST_P(ExactMessageTest, ShowsTheMessageOfTheFixedCall) {
  const sample_testing::MessageCase& c = GetParam();
  const std::vector<std::u16string> shown = Run(c.handler);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(component::Utf8FromUtf16(shown[0]), component::Utf8FromUtf16(c.message));
  EXPECT_EQ(source_.created, 1);
  EXPECT_EQ(source_.live, 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ExactMessageTest,
                         ::testing::ValuesIn(sample_testing::kDemonstrationMessages),
                         [](const auto& row) { return std::string(row.param.name); });

// 366 passes of two objects each after the first object, the dates day by day, nothing shown.
TEST_F(HandlersTest, SunEphemerisCallsCalcSunForEveryDayOfTheYear) {
  const std::vector<std::u16string> shown = Run(Handler::kSunEphem);
  EXPECT_TRUE(shown.empty()) << component::Utf8FromUtf16(shown.empty() ? u"" : shown[0]);
  const std::vector<std::u16string> expected = sample_testing::EphemerisDates();
  ASSERT_EQ(expected.size(), 366u);
  ASSERT_EQ(source_.sun_dates.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(component::Utf8FromUtf16(source_.sun_dates[i]), component::Utf8FromUtf16(expected[i]))
        << "pass " << i;
  }
  EXPECT_EQ(source_.created, 1 + 2 * 366);
  EXPECT_EQ(source_.live, 0);
}

struct OddStartCase {
  const char* name;
  double day_number;      // what CalcJulian hands the ephemeris as its first day
  std::size_t sun_calls;  // CalcSun calls made before the loop ends
  const char* report;     // the start of the message shown, or null for none
};

// Names the row in test listings.
inline void PrintTo(const OddStartCase& row, std::ostream* os) { *os << row.name; }

class SunEphemerisStartTest : public HandlersTest,
                              public ::testing::WithParamInterface<OddStartCase> {};

// Whatever day number the loop starts from, it ends: with a report, or at once.
TEST_P(SunEphemerisStartTest, LoopEndsForAnyFirstDay) {
  const OddStartCase& c = GetParam();
  source_.day_number_override = c.day_number;
  const std::vector<std::u16string> shown = Run(Handler::kSunEphem);
  EXPECT_EQ(source_.sun_dates.size(), c.sun_calls);
  if (c.report == nullptr) {
    EXPECT_TRUE(shown.empty());
  } else {
    ASSERT_EQ(shown.size(), 1u);
    const std::string text = component::Utf8FromUtf16(shown[0]);
    EXPECT_EQ(text.rfind(c.report, 0), 0u) << text;
  }
  EXPECT_EQ(source_.live, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Days, SunEphemerisStartTest,
    ::testing::Values(
        OddStartCase{"Ordinary", 35763.5, 366, nullptr},
        OddStartCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), 0, nullptr},
        OddStartCase{"Infinite", std::numeric_limits<double>::infinity(), 0,
                     "The call CalcCalendarDate failed: overflow"},
        // Past 2^53 adding a day changes nothing; the year no longer fits in 16 bits either.
        OddStartCase{"TooLargeToAdvance", 9007199254740992.0, 0,
                     "The call CalcCalendarDate failed: overflow"},
        OddStartCase{"Huge", 1e300, 0, "The call CalcCalendarDate failed: overflow"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(HandlersTest, UnregisteredClassIsReportedAndTheNextPressWorks) {
  {
    sample_testing::PrivateRegistry empty;  // a store without nuvari1
    const std::vector<std::u16string> shown = Run(Handler::kChart);
    ASSERT_EQ(shown.size(), 1u);
    const std::string text = component::Utf8FromUtf16(shown[0]);
    EXPECT_EQ(text.rfind("The call CreateInstance(nuvari1) failed: class not registered "
                         "(error 80040154)\r\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("8C2E50FC-2DB6-46E1-BE25-02434DF56893"), std::string::npos) << text;
  }
  const std::vector<std::u16string> shown = Run(Handler::kChart);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(component::Utf8FromUtf16(shown[0]), "7 108");
}

// A library file without Planet.dat beside it: the planet call fails with its kind and reason,
// the object is released, and the other buttons go on working.
TEST_F(HandlersTest, MissingElementFileIsReportedByMethodKindAndDescription) {
  {
    sample_testing::PrivateRegistry lonely;
    const std::filesystem::path copy = lonely.folder() / "libnuvari.so";
    std::filesystem::copy_file(testing_paths::LibraryFile(), copy);
    ASSERT_EQ(lonely.RegisterLibrary(copy.string()), component::kOk);
    const std::vector<std::u16string> shown = Run(Handler::kPlanet);
    ASSERT_EQ(shown.size(), 1u);
    const std::vector<std::string> lines = Lines(shown[0]);
    ASSERT_EQ(lines.size(), 2u) << component::Utf8FromUtf16(shown[0]);
    EXPECT_EQ(lines[0], "The call CalcPlanets failed: file not found (error 800A0035)");
    EXPECT_NE(lines[1].find("Planet.dat"), std::string::npos) << lines[1];
    EXPECT_EQ(source_.live, 0);
    const std::vector<std::u16string> after = Run(Handler::kFromDec);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(component::Utf8FromUtf16(after[0]), "23 , 46 , 40.8");
  }
  EXPECT_EQ(source_.live, 0);
}

}  // namespace
