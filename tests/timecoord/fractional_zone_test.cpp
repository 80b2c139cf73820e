// Clock times in zones that are not a whole number of hours (India 5:30, Nepal 5:45, Iran 3:30,
// Newfoundland -3:30, central Australia 9:30, the Chatham Islands 12:45), through the function
// table and late-bound through autocall. The zone's fraction moves the minutes and carries into
// the hour, and the hour into the day where the method wraps it, so that every hour is a whole
// clock hour; each zone stands beside its whole-hour neighbours, which keep their old results.
// Zones are hours west of Greenwich: New Delhi is -5.5.
#include <gtest/gtest.h>

#include "tests/support/route_cases.h"

namespace {

using nuvari::_nuvari1;
using testing_support::CallVariables;
using testing_support::kAnyNumber;
using testing_support::kAnyText;
using testing_support::RouteCase;
using testing_support::RouteMethod;
using testing_support::RouteRowName;

class FractionalZoneTest : public testing_support::RoutesTest {};

TEST_P(FractionalZoneTest, FunctionTable) { ExpectThroughFunctionTable(); }
TEST_P(FractionalZoneTest, Autocall) { ExpectThroughAutocall(); }

// ---- ConvertToGMT: GMTHour whole, GMTMinute the Greenwich minutes, and GMTDay the same instant
// it always held.

const RouteMethod kConvertToGMT{"ConvertToGMT",
                                {{"userealtime", "N"},
                                 {"Pdate", "12/22/1997"},
                                 {"Ptime", "22:00"},
                                 {"Ptz", 5},
                                 {"edate", false},
                                 {"GMTHour", -1},
                                 {"GMTMinute", -1},
                                 {"GMTMONTH", -1},
                                 {"GMTDay", -1},
                                 {"GMTYEAR", -1},
                                 {"nd", true},
                                 {"pd", true}}};

// clang-format off
const RouteCase kConvertToGMTRows[] = {
  {"NewDelhi", {{"Ptime", "10:20"}, {"Ptz", -5.5}},
   {{"GMTHour", 4.0}, {"GMTMinute", 50.0}, {"GMTMONTH", 12.0}, {"GMTDay", 22.20138888888889},
    {"GMTYEAR", 1997.0}, {"nd", false}, {"pd", false}}},
  {"NewDelhiIntoTheDayBefore", {{"Ptime", "03:10"}, {"Ptz", -5.5}},
   {{"GMTHour", 21.0}, {"GMTMinute", 40.0}, {"GMTMONTH", 12.0}, {"GMTDay", 21.90277777777778},
    {"GMTYEAR", 1997.0}, {"nd", false}, {"pd", true}}},
  {"NewDelhiWholeNeighbour", {{"Ptime", "03:10"}, {"Ptz", -5}},
   {{"GMTHour", 22.0}, {"GMTMinute", 10.0}, {"GMTMONTH", 12.0}, {"GMTDay", 21.92361111111111},
    {"GMTYEAR", 1997.0}, {"nd", false}, {"pd", true}}},
  {"KathmanduIntoTheDayBefore", {{"Ptime", "05:30"}, {"Ptz", -5.75}},
   {{"GMTHour", 23.0}, {"GMTMinute", 45.0}, {"GMTMONTH", 12.0}, {"GMTDay", 21.989583333333332},
    {"GMTYEAR", 1997.0}, {"nd", false}, {"pd", true}}},
  // The hour alone would wrap to the day before; with its minutes the time stays on the day.
  {"KathmanduMinutesCarryBackIntoTheDay", {{"Ptime", "05:50"}, {"Ptz", -5.75}},
   {{"GMTHour", 0.0}, {"GMTMinute", 5.0}, {"GMTMONTH", 12.0}, {"GMTDay", 22.00347222222222},
    {"GMTYEAR", 1997.0}, {"nd", false}, {"pd", false}}},
  {"KathmanduWholeNeighbour", {{"Ptime", "05:50"}, {"Ptz", -6}},
   {{"GMTHour", 23.0}, {"GMTMinute", 50.0}, {"GMTMONTH", 12.0}, {"GMTDay", 21.993055555555557},
    {"GMTYEAR", 1997.0}, {"nd", false}, {"pd", true}}},
  {"TehranIntoTheDayBefore", {{"Ptime", "01:00"}, {"Ptz", -3.5}},
   {{"GMTHour", 21.0}, {"GMTMinute", 30.0}, {"GMTMONTH", 12.0}, {"GMTDay", 21.895833333333332},
    {"GMTYEAR", 1997.0}, {"nd", false}, {"pd", true}}},
  {"DarwinSameDay", {{"Ptime", "14:45"}, {"Ptz", -9.5}},
   {{"GMTHour", 5.0}, {"GMTMinute", 15.0}, {"GMTMONTH", 12.0}, {"GMTDay", 22.21875},
    {"GMTYEAR", 1997.0}, {"nd", false}, {"pd", false}}},
  {"StJohnsSameDay", {{"Ptime", "20:20"}, {"Ptz", 3.5}},
   {{"GMTHour", 23.0}, {"GMTMinute", 50.0}, {"GMTMONTH", 12.0}, {"GMTDay", 22.993055555555557},
    {"GMTYEAR", 1997.0}, {"nd", false}, {"pd", false}}},
  {"StJohnsMinutesCarryIntoTheNextDay", {{"Ptime", "20:40"}, {"Ptz", 3.5}},
   {{"GMTHour", 0.0}, {"GMTMinute", 10.0}, {"GMTMONTH", 12.0}, {"GMTDay", 23.006944444444443},
    {"GMTYEAR", 1997.0}, {"nd", true}, {"pd", false}}},
  {"StJohnsWholeNeighbour", {{"Ptime", "20:40"}, {"Ptz", 4}},
   {{"GMTHour", 0.0}, {"GMTMinute", 40.0}, {"GMTMONTH", 12.0}, {"GMTDay", 23.02777777777778},
    {"GMTYEAR", 1997.0}, {"nd", true}, {"pd", false}}},
  // 20:30 and 3:30 make midnight exactly: the date moves into the next year.
  {"MinutesCarryToMidnightOfTheNewYear", {{"Pdate", "12/31/1997"}, {"Ptime", "20:30"}, {"Ptz", 3.5}},
   {{"GMTHour", 0.0}, {"GMTMinute", 0.0}, {"GMTMONTH", 1.0}, {"GMTDay", 1.0},
    {"GMTYEAR", 1998.0}, {"nd", true}, {"pd", false}}},
  {"MarquesasIntoTheNextDay", {{"Ptime", "14:45"}, {"Ptz", 9.5}},
   {{"GMTHour", 0.0}, {"GMTMinute", 15.0}, {"GMTMONTH", 12.0}, {"GMTDay", 23.010416666666668},
    {"GMTYEAR", 1997.0}, {"nd", true}, {"pd", false}}},
  {"ChathamIntoTheYearBefore", {{"Pdate", "01/01/1998"}, {"Ptime", "00:10"}, {"Ptz", -12.75}},
   {{"GMTHour", 11.0}, {"GMTMinute", 25.0}, {"GMTMONTH", 12.0}, {"GMTDay", 31.475694444444443},
    {"GMTYEAR", 1997.0}, {"nd", false}, {"pd", true}}},
  {"ChathamWholeNeighbour", {{"Pdate", "01/01/1998"}, {"Ptime", "00:10"}, {"Ptz", -13}},
   {{"GMTHour", 11.0}, {"GMTMinute", 10.0}, {"GMTMONTH", 12.0}, {"GMTDay", 31.46527777777778},
    {"GMTYEAR", 1997.0}, {"nd", false}, {"pd", true}}},
  // Zones that are not a number or a day and more keep the arithmetic in hours.
  {"ZoneOfMoreThanADay", {{"Ptz", 30.5}},
   {{"GMTHour", 28.5}, {"GMTMinute", 0.0}, {"GMTMONTH", 12.0}, {"GMTDay", 24.1875},
    {"GMTYEAR", 1997.0}, {"nd", true}, {"pd", false}}},
  {"ZoneNotANumber", {{"Ptz", "NaN"}},
   {{"GMTHour", 22.0}, {"GMTMinute", 0.0}, {"GMTMONTH", 12.0}, {"GMTDay", 22.916666666666668},
    {"GMTYEAR", 1997.0}, {"nd", false}, {"pd", false}}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(ConvertToGMT, FractionalZoneTest, Rows(kConvertToGMT, kConvertToGMTRows),
                         RouteRowName());

// ---- RiseSet: the demonstration's star rises at 5:22 and sets at 19:04 universal time on the
// local date; standard time throughout unless a row says otherwise.

const RouteMethod kRiseSet{"RiseSet",
                           {{"Lng", 89},
                            {"PSTD", "S"},
                            {"Pdate", "12/22/1997"},
                            {"Platz", 39.8},
                            {"Ptz", 5},
                            {"userealtime", "N"},
                            {"RAhours", 12},
                            {"RAminutes", 22},
                            {"RAseconds", 0},
                            {"DECdegrees", 14},
                            {"DECminutes", 14},
                            {"DECseconds", 0},
                            {"err1", 7},
                            {"RiseTime", "rise as passed"},
                            {"setTime", "set as passed"}}};

constexpr double kLngInHours = -5.933333333333334;  // -89 / 15

RouteCase Times(const char* name, double Ptz, const char* PSTD, const char* rise, const char* set) {
  return {name,
          {{"Ptz", Ptz}, {"PSTD", PSTD}},
          {{"Lng", kLngInHours}, {"err1", 0.0}, {"RiseTime", rise}, {"setTime", set}}};
}

// clang-format off
const RouteCase kRiseSetRows[] = {
  //     name                               Ptz     PSTD   rise      set
  Times("NewDelhiSetsPastMidnight",         -5.5,   "S",   "10:52",  "00:34"),
  Times("NewDelhiWholeNeighbourEast",       -6,     "S",   "11:22",  "01:04"),
  Times("NewDelhiWholeNeighbourWest",       -5,     "S",   "10:22",  "00:04"),
  Times("EastOfGreenwichNoDaylightHour",    -5.5,   "D",   "10:52",  "00:34"),
  Times("Kathmandu",                        -5.75,  "S",   "11:07",  "00:49"),
  Times("Tehran",                           -3.5,   "S",   "08:52",  "22:34"),
  Times("TehranWholeNeighbourEast",         -4,     "S",   "09:22",  "23:04"),
  Times("TehranWholeNeighbourWest",         -3,     "S",   "08:22",  "22:04"),
  Times("StJohns",                          3.5,    "S",   "01:52",  "15:34"),
  Times("StJohnsDaylight",                  3.5,    "D",   "02:52",  "16:34"),
  Times("StJohnsWholeNeighbourWest",        4,      "S",   "01:22",  "15:04"),
  Times("StJohnsWholeNeighbourEast",        3,      "S",   "02:22",  "16:04"),
  Times("HalfHourZoneRisesBeforeMidnight",  5.5,    "S",   "23:52",  "13:34"),
  Times("HalfHourZoneDaylight",             5.5,    "D",   "00:52",  "14:34"),
  Times("MarquesasRisesTheEveningBefore",   9.5,    "S",   "19:52",  "09:34"),
  Times("MarquesasWholeNeighbourWest",      10,     "S",   "19:22",  "09:04"),
  Times("MarquesasWholeNeighbourEast",      9,      "S",   "20:22",  "10:04"),
  Times("ChathamSetsTheMorningAfter",       -12.75, "S",   "18:07",  "07:49"),
  Times("ChathamWholeNeighbourEast",        -13,    "S",   "18:22",  "08:04"),
  Times("ChathamWholeNeighbourWest",        -12,    "S",   "17:22",  "07:04"),
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(RiseSet, FractionalZoneTest, Rows(kRiseSet, kRiseSetRows), RouteRowName());

// ---- CalcSun: the clock times of the events and the twilight that follows them. Each row was
// checked against the same call with the direction unmarked (universal time): the local time is
// that universal time less the zone, to the second.

const RouteMethod kCalcSun{"CalcSun",
                           {{"Pdate", "01/15/2027"},
                            {"Ptime", "12:00"},
                            {"plonz", 89.03},
                            {"Ptz", 6},
                            {"Platz", 42.41},
                            {"PWE", "W"},
                            {"userealtime", "N"},
                            {"PSTD", "S"},
                            {"TrueLongitude", "kept"},
                            {"TrueDistance", -1},
                            {"TrueRa", "kept"},
                            {"TrueDec", "kept"},
                            {"ApparentLongitude", "kept"},
                            {"ApparentRA", "kept"},
                            {"ApparentDeclination", "kept"},
                            {"AngDiameter", "kept"},
                            {"Sunrise", "kept"},
                            {"Sunset", "kept"},
                            {"AzimuthRising", "kept"},
                            {"AzimuthSetting", "kept"},
                            {"MorningTW", "kept"},
                            {"EveningTW", "kept"},
                            {"edate", false}}};

// A place and zone, and the four clock texts of the call; the position texts are the instant's
// and not what these rows are about.
RouteCase Sun(const char* name, testing_support::Json args, const char* sunrise, const char* sunset,
              const char* morning, const char* evening) {
  testing_support::Json expect = {
      {"Sunrise", sunrise}, {"Sunset", sunset}, {"MorningTW", morning}, {"EveningTW", evening}};
  for (const char* text :
       {"TrueLongitude", "TrueRa", "TrueDec", "ApparentLongitude", "ApparentRA",
        "ApparentDeclination", "AngDiameter", "AzimuthRising", "AzimuthSetting"}) {
    expect[text] = kAnyText;
  }
  expect["TrueDistance"] = kAnyNumber;
  return {name, std::move(args), std::move(expect)};
}

using Args = testing_support::Json;
const Args kNewDelhi = {{"plonz", 77.21}, {"PWE", "E"}, {"Platz", 28.61}};
const Args kStJohns = {{"plonz", 52.71}, {"PWE", "W"}, {"Platz", 47.56}};
const Args kChatham = {{"plonz", 176.56}, {"PWE", "E"}, {"Platz", -43.95}};

Args With(Args place, double Ptz) {
  place["Ptz"] = Ptz;
  return place;
}

// clang-format off
const RouteCase kCalcSunRows[] = {
  Sun("NewDelhi", With(kNewDelhi, -5.5),
      " 7h 15m 12s", " 17h 45m 50s", " 5h 48m", " 19h 11m"),
  Sun("NewDelhiWholeNeighbourEast", With(kNewDelhi, -6),
      " 7h 45m 12s", " 18h 15m 50s", " 6h 18m", " 19h 41m"),
  Sun("NewDelhiWholeNeighbourWest", With(kNewDelhi, -5),
      " 6h 45m 12s", " 17h 15m 50s", " 5h 18m", " 18h 41m"),
  Sun("Kathmandu", {{"plonz", 85.32}, {"PWE", "E"}, {"Platz", 27.72}, {"Ptz", -5.75}},
      " 6h 56m 0s", " 17h 30m 9s", " 5h 29m", " 18h 56m"),
  Sun("Tehran", {{"plonz", 51.39}, {"PWE", "E"}, {"Platz", 35.69}, {"Ptz", -3.5}},
      " 7h 13m 53s", " 17h 13m 50s", " 5h 38m", " 18h 47m"),
  Sun("StJohns", With(kStJohns, 3.5),
      " 7h 44m 25s", " 16h 36m 24s", " 5h 48m", " 18h 31m"),
  Sun("StJohnsWholeNeighbour", With(kStJohns, 4),
      " 7h 14m 25s", " 16h 6m 24s", " 5h 18m", " 18h 1m"),
  Sun("StJohnsDaylightInJuly", {{"plonz", 52.71}, {"PWE", "W"}, {"Platz", 47.56}, {"Ptz", 3.5},
                               {"PSTD", "D"}, {"Pdate", "07/15/2027"}},
      " 5h 18m 46s", " 20h 54m 22s", " 2h 31m", " 23h 40m"),
  // Far east of its zone's meridian: the sunset (8:31 universal time) wraps to the evening before.
  Sun("WestZoneSetsTheEveningBefore",
      {{"Pdate", "12/23/1997"}, {"Ptime", "12:15"}, {"plonz", -120}, {"Ptz", 9.5}},
      " 13h 57m 26s", " 23h 0m 56s", " 12h 10m", " 0h 46m"),
  Sun("WestZoneWholeNeighbour",
      {{"Pdate", "12/23/1997"}, {"Ptime", "12:15"}, {"plonz", -120}, {"Ptz", 10}},
      " 13h 27m 26s", " 22h 30m 56s", " 11h 40m", " 0h 16m"),
  Sun("Chatham", With(kChatham, -12.75),
      " 5h 35m 42s", " 20h 40m 49s", " 3h 16m", " 22h 58m"),
  Sun("ChathamWholeNeighbour", With(kChatham, -13),
      " 5h 50m 42s", " 20h 55m 49s", " 3h 31m", " 23h 13m"),
  // Far west of its zone's meridian: the sunrise (13:23 universal time) wraps to the next morning.
  Sun("EastZoneRisesTheMorningAfter", {{"Pdate", "12/23/1997"}, {"Ptime", "12:15"}, {"Ptz", -12.75}},
      " 2h 8m 22s", " 11h 12m 22s", " 0h 21m", " 12h 58m"),
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(CalcSun, FractionalZoneTest, Rows(kCalcSun, kCalcSunRows), RouteRowName());

}  // namespace
