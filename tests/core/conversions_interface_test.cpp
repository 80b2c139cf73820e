// The numeric helpers and the calendar conversion reached as a host reaches them: each table runs
// its named cases through the function table of an object created by its class identifier and
// late-bound through autocall with named arguments, and both must give the same exact values.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "library/nuvari1.h"
#include "tests/support/component_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/route_cases.h"

namespace {

using nuvari::_nuvari1;
using testing_support::CallVariables;
using testing_support::Json;
using testing_support::Near;
using testing_support::RouteCase;
using testing_support::RouteMethod;
using testing_support::RouteRowName;
using testing_support::Rows;

class ConversionRoutesTest : public testing_support::RoutesTest {};

TEST_P(ConversionRoutesTest, FunctionTable) { ExpectThroughFunctionTable(); }
TEST_P(ConversionRoutesTest, Autocall) { ExpectThroughAutocall(); }

// ---- Angle units: ten-digit factors, not exact pi/180.

const RouteMethod kCalcRadians{"CalcRadians", {{"x", 0}}, [](_nuvari1& o, CallVariables& v) {
                                 return o.CalcRadians(v.D("x"), v.Result());
                               }};
// clang-format off
const RouteCase kCalcRadiansRows[] = {
    {"HalfTurn", {{"x", 180}}, {}, 3.1415926536},
    {"NegativeZeroKeepsItsSign", {{"x", -0.0}}, {}, -0.0},
    {"NotANumberFlowsThrough", {{"x", "NaN"}}, {}, "NaN"},
    {"InfinityFlowsThrough", {{"x", "-Infinity"}}, {}, "-Infinity"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(CalcRadians, ConversionRoutesTest, Rows(kCalcRadians, kCalcRadiansRows),
                         RouteRowName());

const RouteMethod kCalcDegrees{"CalcDegrees", {{"w", 0}}, [](_nuvari1& o, CallVariables& v) {
                                 return o.CalcDegrees(v.D("w"), v.Result());
                               }};
// clang-format off
const RouteCase kCalcDegreesRows[] = {
    // 179.9999999903 printed to ten decimals; the product itself is this double.
    {"Pi", {{"w", 3.141592653589793}}, {}, 179.9999999903166},
    {"PiPrinted", {{"w", 3.141592653589793}}, {}, Near(179.9999999903, 5e-11)},
    {"NotANumberFlowsThrough", {{"w", "NaN"}}, {}, "NaN"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(CalcDegrees, ConversionRoutesTest, Rows(kCalcDegrees, kCalcDegreesRows),
                         RouteRowName());

// ---- Inverse sine and cosine: the guarded division gives +-pi/2 at +-1, not-a-number past it.

const RouteMethod kCalcASN{"CalcASN", {{"w", 0}}, [](_nuvari1& o, CallVariables& v) {
                             return o.CalcASN(v.D("w"), v.Result());
                           }};
// clang-format off
const RouteCase kCalcASNRows[] = {
    {"One", {{"w", 1}}, {}, 1.5707963267948966},
    {"MinusOne", {{"w", -1}}, {}, -1.5707963267948966},
    {"Half", {{"w", 0.5}}, {}, 0.5235987755982989},
    {"PastOneIsNotANumber", {{"w", 1.5}}, {}, "NaN"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(CalcASN, ConversionRoutesTest, Rows(kCalcASN, kCalcASNRows),
                         RouteRowName());

const RouteMethod kCalcACS{"CalcACS", {{"w", 0}}, [](_nuvari1& o, CallVariables& v) {
                             return o.CalcACS(v.D("w"), v.Result());
                           }};
// clang-format off
const RouteCase kCalcACSRows[] = {
    {"Zero", {{"w", 0}}, {}, 1.570796327},
    {"Half", {{"w", 0.5}}, {}, 1.0471975514017011},
    // The ten-digit pi/2 less the double's pi/2.
    {"OneLeavesTheConstantsDifference", {{"w", 1}}, {}, 2.0510348974767112e-10},
    {"PastOneIsNotANumber", {{"w", 1.5}}, {}, "NaN"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(CalcACS, ConversionRoutesTest, Rows(kCalcACS, kCalcACSRows),
                         RouteRowName());

// ---- Integer parts.

const RouteMethod kCalcITG{"CalcITG", {{"w", 0}, {"Flag0", 0}}, [](_nuvari1& o, CallVariables& v) {
                             return o.CalcITG(v.D("w"), v.D("Flag0"), v.Result());
                           }};
// clang-format off
const RouteCase kCalcITGRows[] = {
    {"Positive", {{"w", 2.7}, {"Flag0", 1}}, {}, 2.0},
    {"NegativeTruncated", {{"w", -2.7}, {"Flag0", 1}}, {}, -2.0},
    {"NegativeFloored", {{"w", -2.7}, {"Flag0", 0}}, {}, -3.0},
    {"NegativeHalfFlag", {{"w", -2.7}, {"Flag0", 0.5}}, {}, -2.5},
    {"NegativeWhole", {{"w", -3}, {"Flag0", 1}}, {}, -3.0},
    {"Zero", {{"w", 0}, {"Flag0", 1}}, {}, 0.0},
    // An infinity is its own integer part, whatever the flag.
    {"PlusInfinity", {{"w", "Infinity"}, {"Flag0", 1}}, {}, "Infinity"},
    {"MinusInfinity", {{"w", "-Infinity"}, {"Flag0", 0.5}}, {}, "-Infinity"},
    {"MinusInfinityFlagNotANumber", {{"w", "-Infinity"}, {"Flag0", "NaN"}}, {}, "-Infinity"},
    {"NotANumber", {{"w", "NaN"}, {"Flag0", 1}}, {}, "NaN"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(CalcITG, ConversionRoutesTest, Rows(kCalcITG, kCalcITGRows),
                         RouteRowName());

const RouteMethod kCalcLif{"CalcLif", {{"w", 0}}, [](_nuvari1& o, CallVariables& v) {
                             return o.CalcLif(v.D("w"), v.Result());
                           }};
// clang-format off
const RouteCase kCalcLifRows[] = {
    {"Positive", {{"w", 2.7}}, {}, 2.0},
    {"PositiveWhole", {{"w", 3}}, {}, 3.0},
    {"ZeroIsMinusOne", {{"w", 0}}, {}, -1.0},
    {"NegativeWholeLosesOne", {{"w", -3}}, {}, -4.0},
    {"NegativeFraction", {{"w", -2.5}}, {}, -3.0},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(CalcLif, ConversionRoutesTest, Rows(kCalcLif, kCalcLifRows),
                         RouteRowName());

const RouteMethod kLog10{"Log10", {{"x", 1}}, [](_nuvari1& o, CallVariables& v) {
                           return o.Log10(v.D("x"), v.Result());
                         }};
// clang-format off
const RouteCase kLog10Rows[] = {
    // ln 1000 / ln 10 rounds to just below 3.
    {"Thousand", {{"x", 1000}}, {}, 2.9999999999999996},
    {"ZeroIsMinusInfinity", {{"x", 0}}, {}, "-Infinity"},
    {"NegativeIsNotANumber", {{"x", -1}}, {}, "NaN"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Log10, ConversionRoutesTest, Rows(kLog10, kLog10Rows), RouteRowName());

// ---- Sexagesimal triples: any negative part makes the value negative; the sign goes back on the
// whole units only.

const RouteMethod kConvertToDecimal{"ConvertToDecimal",
                                    {{"xs", 0}, {"xm", 0}, {"xd", 0}, {"x", -1}},
                                    [](_nuvari1& o, CallVariables& v) {
                                      return o.ConvertToDecimal(v.D("xs"), v.D("xm"), v.D("xd"),
                                                                v.D("x"), v.Object());
                                    }};
// clang-format off
const RouteCase kConvertToDecimalRows[] = {
    {"NegativeMinutes", {{"xs", 30}, {"xm", -15}, {"xd", 12}}, {{"x", -12.258333333333333}}},
    {"Positive", {{"xs", 15}, {"xm", 30}, {"xd", 12}}, {{"x", 12.504166666666666}}},
    {"MinusZeroUnitsReadPositive", {{"xs", 0}, {"xm", 30}, {"xd", -0.0}}, {{"x", 0.5}}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(ConvertToDecimal, ConversionRoutesTest,
                         Rows(kConvertToDecimal, kConvertToDecimalRows), RouteRowName());

const RouteMethod kConvertFromDecimal{"ConvertFromDecimal",
                                      {{"x", 0}, {"xs", -1}, {"xm", -1}, {"xd", -1}},
                                      [](_nuvari1& o, CallVariables& v) {
                                        return o.ConvertFromDecimal(v.D("x"), v.D("xs"), v.D("xm"),
                                                                    v.D("xd"), v.Object());
                                      }};
// clang-format off
const RouteCase kConvertFromDecimalRows[] = {
    {"Half", {{"x", 12.5}}, {{"xd", 12.0}, {"xm", 30.0}, {"xs", 0.0}}},
    {"Negative", {{"x", -12.25}}, {{"xd", -12.0}, {"xm", 15.0}, {"xs", 0.0}}},
    {"SecondsCarryTwice", {{"x", 1.99999}}, {{"xd", 2.0}, {"xm", 0.0}, {"xs", 0.0}}},
    {"SiderealTime", {{"x", 6.10493025682463}}, {{"xd", 6.0}, {"xm", 6.0}, {"xs", 17.7}}},
    {"SmallNegativeIsMinusZero", {{"x", -0.5}}, {{"xd", -0.0}, {"xm", 30.0}, {"xs", 0.0}}},
    {"NoReductionToADay", {{"x", 23.999999}}, {{"xd", 24.0}, {"xm", 0.0}, {"xs", 0.0}}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(ConvertFromDecimal, ConversionRoutesTest,
                         Rows(kConvertFromDecimal, kConvertFromDecimalRows), RouteRowName());

// ---- Calendar date <-> day number.

const RouteMethod kCalcJulian{
    "CalcJulian",
    {{"Jday", 0.5}, {"jmonth", 1}, {"jyear", 1900}, {"DJD", -1}, {"ClearFlag", "Y"}},
    [](_nuvari1& o, CallVariables& v) {
      return o.CalcJulian(v.D("Jday"), v.I("jmonth"), v.I("jyear"), v.D("DJD"), v.T("ClearFlag"),
                          v.Object());
    }};
// clang-format off
const RouteCase kCalcJulianRows[] = {
    {"Epoch", {}, {{"DJD", 0.0}}},
    {"Dec23_1997", {{"Jday", 23}, {"jmonth", 12}, {"jyear", 1997}}, {{"DJD", 35785.5}}},
    {"Dec23_1997Noon", {{"Jday", 23.5}, {"jmonth", 12}, {"jyear", 1997}}, {{"DJD", 35786.0}}},
    {"Jan1_2000", {{"Jday", 1}, {"jmonth", 1}, {"jyear", 2000}}, {{"DJD", 36524.5}}},
    {"LastJulianDay", {{"Jday", 4}, {"jmonth", 10}, {"jyear", 1582}}, {{"DJD", -115860.5}}},
    {"FirstGregorianDay", {{"Jday", 15}, {"jmonth", 10}, {"jyear", 1582}}, {{"DJD", -115859.5}}},
    {"MissingOct5IsOct15", {{"Jday", 5}, {"jmonth", 10}, {"jyear", 1582}}, {{"DJD", -115859.5}}},
    {"DayZeroIsTheDayBefore", {{"Jday", 0}, {"jmonth", 1}, {"jyear", 1997}}, {{"DJD", 35428.5}}},
    {"Dec31_1996", {{"Jday", 31}, {"jmonth", 12}, {"jyear", 1996}}, {{"DJD", 35428.5}}},
    {"MonthThirteenIsJanuary", {{"Jday", 1}, {"jmonth", 13}, {"jyear", 1997}}, {{"DJD", 35794.5}}},
    {"Jan1_1BC", {{"Jday", 1}, {"jmonth", 1}, {"jyear", -1}}, {{"DJD", -693962.5}}},
    {"Dec31_1BC", {{"Jday", 31}, {"jmonth", 12}, {"jyear", -1}}, {{"DJD", -693597.5}}},
    {"Jan1_1AD", {{"Jday", 1}, {"jmonth", 1}, {"jyear", 1}}, {{"DJD", -693596.5}}},
    // Exactly "N" keeps the caller's day number; any other text computes it.
    {"ClearFlagNKeeps",
     {{"Jday", 23}, {"jmonth", 12}, {"jyear", 1997}, {"DJD", 12345}, {"ClearFlag", "N"}},
     {}},
    {"ClearFlagLowerCaseComputes",
     {{"Jday", 23}, {"jmonth", 12}, {"jyear", 1997}, {"DJD", 12345}, {"ClearFlag", "n"}},
     {{"DJD", 35785.5}}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(CalcJulian, ConversionRoutesTest, Rows(kCalcJulian, kCalcJulianRows),
                         RouteRowName());

const RouteMethod kCalcCalendarDate{"CalcCalendarDate",
                                    {{"DJD", 0}, {"yr", -7}, {"mn", -7}, {"dy", -7}},
                                    [](_nuvari1& o, CallVariables& v) {
                                      return o.CalcCalendarDate(v.D("DJD"), v.I("yr"), v.I("mn"),
                                                                v.D("dy"), v.Object());
                                    }};
// clang-format off
const RouteCase kCalcCalendarDateRows[] = {
    {"Epoch", {{"DJD", 0}}, {{"yr", 1899}, {"mn", 12}, {"dy", 31.5}}},
    {"Dec23_1997", {{"DJD", 35785.5}}, {{"yr", 1997}, {"mn", 12}, {"dy", 23.0}}},
    {"FractionKept", {{"DJD", 35784.625}}, {{"yr", 1997}, {"mn", 12}, {"dy", 22.125}}},
    {"LastJulianDay", {{"DJD", -115860.5}}, {{"yr", 1582}, {"mn", 10}, {"dy", 4.0}}},
    {"FirstGregorianDay", {{"DJD", -115859.5}}, {{"yr", 1582}, {"mn", 10}, {"dy", 15.0}}},
    {"Jan1_1BC", {{"DJD", -693962.5}}, {{"yr", -1}, {"mn", 1}, {"dy", 1.0}}},
    {"Feb29_1BC", {{"DJD", -693903.5}}, {{"yr", -1}, {"mn", 2}, {"dy", 29.0}}},
    {"Dec31_1BC", {{"DJD", -693597.5}}, {{"yr", -1}, {"mn", 12}, {"dy", 31.0}}},
    {"Jan1_1AD", {{"DJD", -693596.5}}, {{"yr", 1}, {"mn", 1}, {"dy", 1.0}}},
    // January 1 of the year 32768: the year is first stored as 32767 (March-based), then its
    // January correction does not fit.
    {"YearPastInt16",
     {{"DJD", 11274305.5}},
     {{"mn", 1}, {"dy", 1.0}, {"yr", 32767}},
     nullptr,
     "overflow"},
    {"NotANumberWritesNothing", {{"DJD", "NaN"}}, {}, nullptr, "overflow"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(CalcCalendarDate, ConversionRoutesTest,
                         Rows(kCalcCalendarDate, kCalcCalendarDateRows), RouteRowName());

// ---- The calendar round trip: every existing day from 1 AD to 3000 AD comes back with its
// fraction of the day, and each day number is the one before plus 1.

struct CalendarDay {
  int year, month, day;
  double fraction;
};

// Days in a month of the calendar in force: Julian leap years before 1582, Gregorian after.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month != 2) return kDays[month - 1];
  bool leap = year % 4 == 0;
  if (year > 1582) leap = leap && (year % 100 != 0 || year % 400 == 0);
  return leap ? 29 : 28;
}

// Every existing day of the years [first, last] in order (1582 October 5 to 14 do not exist),
// each with one of a few fractions of the day in turn.
std::vector<CalendarDay> ExistingDays(int first, int last) {
  static constexpr double kFractions[] = {0, 0.125, 0.5, 0.75, 0.9375};
  std::vector<CalendarDay> days;
  for (int year = first; year <= last; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= DaysInMonth(year, month); ++day) {
        if (year == 1582 && month == 10 && day > 4 && day < 15) continue;
        days.push_back({year, month, day, kFractions[days.size() % std::size(kFractions)]});
      }
    }
  }
  return days;
}

// Checks one day's two conversions against the day before (DJD - fraction must be one more).
class RoundTripCheck {
 public:
  void Expect(const CalendarDay& d, double DJD, int yr, int mn, double dy) {
    const double whole = DJD - d.fraction;
    if (failures_ < 5 && (!(first_ || whole == previous_ + 1) || yr != d.year || mn != d.month ||
                          dy != d.day + d.fraction)) {
      ADD_FAILURE() << d.year << "-" << d.month << "-" << d.day << " + " << d.fraction
                    << ": day number " << DJD << " after " << previous_ << ", back " << yr << "-"
                    << mn << "-" << dy;
      ++failures_;
    }
    first_ = false;
    previous_ = whole;
  }

 private:
  bool first_ = true;
  double previous_ = 0;
  int failures_ = 0;
};

class CalendarRoundTripTest : public testing_support::Nuvari1Test {};

TEST_F(CalendarRoundTripTest, EveryDayThroughTheFunctionTable) {
  component::Ptr<_nuvari1> object = NewObject();
  ASSERT_TRUE(object);
  component::Text flag(u"Y");
  RoundTripCheck check;
  for (const CalendarDay& d : ExistingDays(1, 3000)) {
    double Jday = d.day + d.fraction, DJD = -1, dy = -1;
    auto jmonth = static_cast<std::int16_t>(d.month), jyear = static_cast<std::int16_t>(d.year);
    std::int16_t yr = -1, mn = -1;
    nuvari::Dispatch* result = nullptr;
    ASSERT_EQ(object->CalcJulian(&Jday, &jmonth, &jyear, &DJD, flag.address(), &result),
              component::kOk);
    ASSERT_EQ(object->CalcCalendarDate(&DJD, &yr, &mn, &dy, &result), component::kOk);
    check.Expect(d, DJD, yr, mn, dy);
  }
}

// Autocall loads the library afresh for every request, so it takes the days where the count
// turns, in the years where the calendar does: the first and last day of every month and
// February 28 of the first years, a Julian leap century, the switch year with all of October,
// Gregorian centuries with and without the leap day, and the last year. Each must come back with
// its fraction of the day and have the day number that the function table gives.
TEST_F(CalendarRoundTripTest, MonthEndsThroughAutocall) {
  if (testing_paths::AutocallFile()[0] == '\0') GTEST_SKIP() << "autocall is not built";
  std::vector<CalendarDay> days;
  for (int year : {1, 4, 100, 1500, 1582, 1600, 1700, 1900, 2000, 2100, 3000}) {
    for (const CalendarDay& d : ExistingDays(year, year)) {
      if (d.day == 1 || d.day == DaysInMonth(year, d.month) || (d.month == 2 && d.day == 28) ||
          (year == 1582 && d.month == 10)) {
        days.push_back(d);
      }
    }
  }
  component::Ptr<_nuvari1> object = NewObject();
  ASSERT_TRUE(object);
  component::Text flag(u"Y");
  std::vector<std::string> to_day_number;
  std::vector<double> table_day_numbers;
  for (const CalendarDay& d : days) {
    double Jday = d.day + d.fraction, DJD = -1;
    auto jmonth = static_cast<std::int16_t>(d.month), jyear = static_cast<std::int16_t>(d.year);
    nuvari::Dispatch* result = nullptr;
    ASSERT_EQ(object->CalcJulian(&Jday, &jmonth, &jyear, &DJD, flag.address(), &result),
              component::kOk);
    table_day_numbers.push_back(DJD);
    to_day_number.push_back(Json{
        {"member", "CalcJulian"},
        {"args",
         {{"Jday", Jday}, {"jmonth", d.month}, {"jyear", d.year}, {"DJD", -1}, {"ClearFlag", "Y"}}}}
                                .dump());
  }
  const testing_support::AutocallRun numbers =
      testing_support::RunAutocall({"nuvari2.nuvari1"}, to_day_number);
  ASSERT_EQ(numbers.responses.size(), days.size()) << numbers.error_output;
  std::vector<std::string> to_date;
  for (const Json& r : numbers.responses) {
    ASSERT_EQ(r.value("ok", false), true) << r.dump();
    to_date.push_back(
        Json{{"member", "CalcCalendarDate"},
             {"args", {{"DJD", r["args"]["DJD"]}, {"yr", -1}, {"mn", -1}, {"dy", -1}}}}
            .dump());
  }
  const testing_support::AutocallRun dates =
      testing_support::RunAutocall({"nuvari2.nuvari1"}, to_date);
  ASSERT_EQ(dates.responses.size(), days.size()) << dates.error_output;
  int failures = 0;
  for (std::size_t i = 0; i < days.size() && failures < 5; ++i) {
    const CalendarDay& d = days[i];
    const Json& r = dates.responses[i];
    const double DJD = numbers.responses[i]["args"]["DJD"].get<double>();
    if (!r.value("ok", false) || DJD != table_day_numbers[i] ||
        r["args"]["yr"].get<int>() != d.year || r["args"]["mn"].get<int>() != d.month ||
        r["args"]["dy"].get<double>() != d.day + d.fraction) {
      ADD_FAILURE() << d.year << "-" << d.month << "-" << d.day << " + " << d.fraction
                    << ": day number " << DJD << " (function table " << table_day_numbers[i]
                    << "), back " << r.dump();
      ++failures;
    }
  }
}

}  // namespace
