// Greenwich time, sidereal time, horizon coordinates, precession, chart numbers and the rising
// and setting of a fixed object reached as a host reaches them: each table runs its named cases
// through the function table of an object created by its class identifier and late-bound through
// autocall with named arguments, and both must give the same exact values, failures included
// (with the outputs written before the failure kept).
#include <gtest/gtest.h>

#include "library/nuvari1.h"
#include "tests/support/route_cases.h"

namespace {

using nuvari::_nuvari1;
using testing_support::CallVariables;
using testing_support::kAnyNumber;
using testing_support::Near;
using testing_support::RouteCase;
using testing_support::RouteMethod;
using testing_support::RouteRowName;
using testing_support::Rows;

class TimeCoordRoutesTest : public testing_support::RoutesTest {};

TEST_P(TimeCoordRoutesTest, FunctionTable) { ExpectThroughFunctionTable(); }
TEST_P(TimeCoordRoutesTest, Autocall) { ExpectThroughAutocall(); }

// ---- Local to Greenwich time. The outputs start at -1 and the flags at true, so that every
// write shows.

const RouteMethod kConvertToGMT{
    "ConvertToGMT",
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
     {"pd", true}},
    [](_nuvari1& o, CallVariables& v) {
      return o.ConvertToGMT(v.T("userealtime"), v.T("Pdate"), v.T("Ptime"), v.D("Ptz"),
                            v.B("edate"), v.D("GMTHour"), v.D("GMTMinute"), v.D("GMTMONTH"),
                            v.D("GMTDay"), v.D("GMTYEAR"), v.B("nd"), v.B("pd"), v.Object());
    }};
// clang-format off
const RouteCase kConvertToGMTRows[] = {
  {"IntoTheNextDay", {},
   {{"GMTHour", 3.0}, {"GMTMinute", 0.0}, {"GMTMONTH", 12.0}, {"GMTDay", 23.125},
    {"GMTYEAR", 1997.0}, {"nd", true}, {"pd", false}}},
  {"DayFirst", {{"Pdate", "22/12/1997"}, {"edate", true}},
   {{"GMTHour", 3.0}, {"GMTMinute", 0.0}, {"GMTMONTH", 12.0}, {"GMTDay", 23.125},
    {"GMTYEAR", 1997.0}, {"nd", true}, {"pd", false}}},
  {"EastOfGreenwich", {{"Ptz", -5}},
   {{"GMTHour", 17.0}, {"GMTMinute", 0.0}, {"GMTMONTH", 12.0}, {"GMTDay", 22.708333333333332},
    {"GMTYEAR", 1997.0}, {"nd", false}, {"pd", false}}},
  {"IntoTheNextYear", {{"Pdate", "12/31/1997"}, {"Ptime", "23:30"}, {"Ptz", 1}},
   {{"GMTHour", 0.0}, {"GMTMinute", 30.0}, {"GMTMONTH", 1.0}, {"GMTDay", 1.0208333333333333},
    {"GMTYEAR", 1998.0}, {"nd", true}, {"pd", false}}},
  {"BackIntoTheYearBefore", {{"Pdate", "01/01/1998"}, {"Ptime", "00:30"}, {"Ptz", -1}},
   {{"GMTHour", 23.0}, {"GMTMinute", 30.0}, {"GMTMONTH", 12.0}, {"GMTDay", 31.979166666666668},
    {"GMTYEAR", 1997.0}, {"nd", false}, {"pd", true}}},
  {"BackOntoTheLeapDay", {{"Pdate", "03/01/1996"}, {"Ptime", "02:00"}, {"Ptz", -3}},
   {{"GMTHour", 23.0}, {"GMTMinute", 0.0}, {"GMTMONTH", 2.0}, {"GMTDay", 29.958333333333332},
    {"GMTYEAR", 1996.0}, {"nd", false}, {"pd", true}}},
  {"SameDay", {{"Pdate", "12/23/1997"}, {"Ptime", "12:15"}, {"Ptz", 6}},
   {{"GMTHour", 18.0}, {"GMTMinute", 15.0}, {"GMTMONTH", 12.0}, {"GMTDay", 23.760416666666668},
    {"GMTYEAR", 1997.0}, {"nd", false}, {"pd", false}}},
  // The zone's half hour moves the minutes: 22:00 and 5:30 make 3:30 of the next day.
  {"HalfHourZone", {{"Ptz", 5.5}},
   {{"GMTHour", 3.0}, {"GMTMinute", 30.0}, {"GMTMONTH", 12.0}, {"GMTDay", 23.145833333333332},
    {"GMTYEAR", 1997.0}, {"nd", true}, {"pd", false}}},
  {"Greenwich", {{"Ptz", 0}},
   {{"GMTHour", 22.0}, {"GMTMinute", 0.0}, {"GMTMONTH", 12.0}, {"GMTDay", 22.916666666666668},
    {"GMTYEAR", 1997.0}, {"nd", false}, {"pd", false}}},
  // Only the last four characters are the year: a fifth digit is not read, so it cannot overflow.
  {"YearFieldIsTheLastFour", {{"Pdate", "12/22/99999"}},
   {{"GMTHour", 3.0}, {"GMTMinute", 0.0}, {"GMTMONTH", 12.0}, {"GMTDay", 23.125},
    {"GMTYEAR", 9999.0}, {"nd", true}, {"pd", false}}},
  // The clock's values are whatever it shows; texts that are no date are not read.
  {"SystemClock", {{"userealtime", "Y"}, {"Pdate", "not a date"}, {"Ptime", ""}, {"Ptz", 0}},
   {{"GMTHour", kAnyNumber}, {"GMTMinute", kAnyNumber}, {"GMTMONTH", kAnyNumber},
    {"GMTDay", kAnyNumber}, {"GMTYEAR", kAnyNumber}, {"nd", false}, {"pd", false}}},
  // Failures: the flags are cleared first, then the fields are written as they are read.
  {"OneDigitMonth", {{"Pdate", "1/5/1997"}},
   {{"nd", false}, {"pd", false}}, nullptr, "type_mismatch"},
  {"LowerCaseYReadsTheTexts", {{"userealtime", "y"}, {"Pdate", "not a date"}},
   {{"nd", false}, {"pd", false}}, nullptr, "type_mismatch"},
  {"DayNotANumber", {{"Pdate", "12/x2/1997"}},
   {{"GMTMONTH", 12.0}, {"nd", false}, {"pd", false}}, nullptr, "type_mismatch"},
  {"EmptyTime", {{"Ptime", ""}},
   {{"GMTMONTH", 12.0}, {"GMTDay", 22.0}, {"GMTYEAR", 1997.0}, {"nd", false}, {"pd", false}},
   nullptr, "type_mismatch"},
  {"MinuteNotANumber", {{"Ptime", "22:xx"}},
   {{"GMTMONTH", 12.0}, {"GMTDay", 22.0}, {"GMTYEAR", 1997.0}, {"GMTHour", 22.0}, {"nd", false},
    {"pd", false}},
   nullptr, "type_mismatch"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(ConvertToGMT, TimeCoordRoutesTest, Rows(kConvertToGMT, kConvertToGMTRows),
                         RouteRowName());

// ---- Universal <-> sidereal time. The universal triple is written only from sidereal time.

const RouteMethod kGtime{"Gtime",
                         {{"tim", 0},
                          {"yr", 1997},
                          {"mn", 12},
                          {"dy", 23},
                          {"gtm", -1},
                          {"sw2", 1},
                          {"hs", -1},
                          {"ms", -1},
                          {"ss", -1}},
                         [](_nuvari1& o, CallVariables& v) {
                           return o.Gtime(v.D("tim"), v.I("yr"), v.I("mn"), v.D("dy"), v.D("gtm"),
                                          v.D("sw2"), v.D("hs"), v.D("ms"), v.D("ss"), v.Object());
                         }};
// clang-format off
const RouteCase kGtimeRows[] = {
  {"MidnightDec23", {}, {{"gtm", 6.10493025682463}}},
  {"MidnightDec22", {{"dy", 22}}, {{"gtm", 6.03922045682463}}},
  {"AfternoonDec23", {{"tim", 12.25}}, {{"gtm", 18.38846962982463}}},
  {"TwoHoursDec22", {{"tim", 2}, {"dy", 22}}, {{"gtm", 8.04469627282463}}},
  {"PassesADay", {{"tim", 23.5}}, {{"gtm", 5.669271094824634}}},
  {"BackToUniversal", {{"tim", 8.04469627282463}, {"dy", 22}, {"sw2", -1}},
   {{"gtm", 2.0000000000551252}, {"hs", 2.0}, {"ms", 0.0}, {"ss", 0.0}}},
  {"SiderealEighteen", {{"tim", 18}, {"dy", 22}, {"sw2", -1}},
   {{"gtm", 11.928121444377505}, {"hs", 11.0}, {"ms", 55.0}, {"ss", 41.2}}},
  // Only exactly 1 selects universal to sidereal time.
  {"NearlyOneIsFromSidereal", {{"tim", 18}, {"dy", 22}, {"sw2", 1.0000001}},
   {{"gtm", 11.928121444377505}, {"hs", 11.0}, {"ms", 55.0}, {"ss", 41.2}}},
  {"ZeroIsFromSidereal", {{"tim", 18}, {"dy", 22}, {"sw2", 0}},
   {{"gtm", 11.928121444377505}, {"hs", 11.0}, {"ms", 55.0}, {"ss", 41.2}}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Gtime, TimeCoordRoutesTest, Rows(kGtime, kGtimeRows), RouteRowName());

// ---- Hour angle. Its outputs are written only at the end, so a failure leaves them all.

const RouteMethod kCalcHourAngle{"CalcHourAngle",
                                 {{"Pdate", "12/22/1997"},
                                  {"Ptime", "22:00"},
                                  {"PSTD", "D"},
                                  {"PWE", "W"},
                                  {"userealtime", "N"},
                                  {"Lng", 89},
                                  {"Ptz", 5},
                                  {"RAhours", 12},
                                  {"RAminutes", 15},
                                  {"RAseconds", 0},
                                  {"hah", -1},
                                  {"ham", -1},
                                  {"has", -1}},
                                 [](_nuvari1& o, CallVariables& v) {
                                   return o.CalcHourAngle(
                                       v.T("Pdate"), v.T("Ptime"), v.T("PSTD"), v.T("PWE"),
                                       v.T("userealtime"), v.D("Lng"), v.D("Ptz"), v.D("RAhours"),
                                       v.D("RAminutes"), v.D("RAseconds"), v.D("hah"), v.D("ham"),
                                       v.D("has"), v.Object());
                                 }};
// clang-format off
const RouteCase kCalcHourAngleRows[] = {
  {"DaylightTime", {}, {{"hah", 13.0}, {"ham", 51.0}, {"has", 40.9}}},
  {"StandardTime", {{"PSTD", "S"}}, {{"hah", 14.0}, {"ham", 51.0}, {"has", 50.8}}},
  {"EastLongitude", {{"PWE", "E"}}, {{"hah", 1.0}, {"ham", 43.0}, {"has", 40.9}}},
  // East of Greenwich the daylight hour is never applied: 20h universal time either way.
  {"EastZoneDaylightIgnored", {{"Ptz", -2}}, {{"hah", 7.0}, {"ham", 54.0}, {"has", 38.3}}},
  {"EastZoneStandard", {{"Ptz", -2}, {"PSTD", "S"}},
   {{"hah", 7.0}, {"ham", 54.0}, {"has", 38.3}}},
  {"SystemClock", {{"userealtime", "Y"}, {"Pdate", "not a date"}, {"Ptime", ""}},
   {{"hah", kAnyNumber}, {"ham", kAnyNumber}, {"has", kAnyNumber}}},
  {"OneDigitMonth", {{"Pdate", "1/5/1997"}}, {}, nullptr, "type_mismatch"},
  {"EmptyTime", {{"Ptime", ""}}, {}, nullptr, "type_mismatch"},
  {"YearNotANumber", {{"Pdate", "12/22/19x7"}}, {}, nullptr, "type_mismatch"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(CalcHourAngle, TimeCoordRoutesTest,
                         Rows(kCalcHourAngle, kCalcHourAngleRows), RouteRowName());

// ---- Altitude and azimuth. The ten-digit constants put the azimuth at 6h and 18h some 2.1e-8
// off 270 and 90 degrees, hence 1e-7 there; values printed to nine decimals get half a unit of
// the last; on the meridian the inverse cosine of a value that is +-1 only to rounding gives
// about 1e-6 degrees, hence 1e-5.

const RouteMethod kCalcAltAzm{"CalcAltAzm",
                              {{"Platz", 51.25},
                               {"hah", 0},
                               {"ham", 0},
                               {"has", 0},
                               {"decd", 0},
                               {"decm", 0},
                               {"DecS", 0},
                               {"Alt", -1},
                               {"Azm", -1}},
                              [](_nuvari1& o, CallVariables& v) {
                                return o.CalcAltAzm(
                                    v.D("Platz"), v.D("hah"), v.D("ham"), v.D("has"), v.D("decd"),
                                    v.D("decm"), v.D("DecS"), v.D("Alt"), v.D("Azm"), v.Object());
                              }};
// clang-format off
const RouteCase kCalcAltAzmRows[] = {
  {"Demonstration", {{"hah", 12}, {"ham", 14}, {"has", 22}, {"decd", 33}},
   {{"Alt", -5.690628513205739}, {"Azm", 3.026568643306452}}},
  {"AnyNegativePart", {{"Platz", 41.4}, {"hah", 2}, {"ham", 30}, {"decd", -10}, {"decm", -30}},
   {{"Alt", 27.68586161072794}, {"Azm", 222.52869760289377}}},
  {"SixHoursWest", {{"hah", 6}}, {{"Alt", Near(0, 1e-9)}, {"Azm", Near(270, 1e-7)}}},
  {"EighteenHoursEast", {{"hah", 18}}, {{"Alt", Near(0, 1e-9)}, {"Azm", Near(90, 1e-7)}}},
  {"OneHourWest", {{"hah", 1}, {"decd", 20}},
   {{"Alt", Near(56.602332315, 5e-10)}, {"Azm", Near(206.221449938, 5e-10)}}},
  {"OneHourEast", {{"hah", 23}, {"decd", 20}},
   {{"Alt", Near(56.602332315, 5e-10)}, {"Azm", Near(153.778550091, 5e-10)}}},
  {"UpperTransitSouth", {{"decd", 20}}, {{"Alt", Near(58.75, 1e-5)}, {"Azm", Near(180, 1e-5)}}},
  {"LowerTransitNorth", {{"hah", 12}, {"decd", 60}},
   {{"Alt", Near(21.25, 1e-5)}, {"Azm", Near(0, 1e-5)}}},
  // At the pole the azimuth has no meaning; the altitude is still the declination.
  {"ObserverAtThePole", {{"Platz", 90}, {"hah", 3}, {"decd", 40}},
   {{"Alt", Near(40, 1e-6)}, {"Azm", "NaN"}}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(CalcAltAzm, TimeCoordRoutesTest, Rows(kCalcAltAzm, kCalcAltAzmRows),
                         RouteRowName());

// ---- Precession: the coordinates are replaced in place.

const RouteMethod kPrecession{"Precession",
                              {{"Pyear", "2000"},
                               {"Pmonth", "1"},
                               {"Pday", "2"},
                               {"RAhours", 21},
                               {"RAminutes", 23},
                               {"RAseconds", 19.27},
                               {"DECdegrees", -4},
                               {"DECminutes", 0},
                               {"DECseconds", 5},
                               {"EPOCH", 1950}},
                              [](_nuvari1& o, CallVariables& v) {
                                return o.Precession(
                                    v.T("Pyear"), v.T("Pmonth"), v.T("Pday"), v.D("RAhours"),
                                    v.D("RAminutes"), v.D("RAseconds"), v.D("DECdegrees"),
                                    v.D("DECminutes"), v.D("DECseconds"), v.D("EPOCH"), v.Object());
                              }};
// clang-format off
const RouteCase kPrecessionRows[] = {
  {"Demonstration", {},
   {{"RAhours", 21.0}, {"RAminutes", 25.0}, {"RAseconds", 55.9},
    {"DECdegrees", -3.0}, {"DECminutes", 47.0}, {"DECseconds", 8.1}}},
  {"HalfCenturyAtSixtyDegrees",
   {{"Pday", "1.5"}, {"RAhours", 12}, {"RAminutes", 0}, {"RAseconds", 0},
    {"DECdegrees", 60}, {"DECminutes", 0}, {"DECseconds", 0}},
   {{"RAhours", 12.0}, {"RAminutes", 2.0}, {"RAseconds", 33.7},
    {"DECdegrees", 59.0}, {"DECminutes", 43.0}, {"DECseconds", 18.0}}},
  {"Backwards",
   {{"Pyear", "1950"}, {"Pday", "1"}, {"EPOCH", 2050}, {"RAhours", 23}, {"RAminutes", 59},
    {"RAseconds", 59}, {"DECdegrees", 10}, {"DECminutes", 0}, {"DECseconds", 0}},
   {{"RAhours", 23.0}, {"RAminutes", 54.0}, {"RAseconds", 51.6},
    {"DECdegrees", 9.0}, {"DECminutes", 26.0}, {"DECseconds", 36.1}}},
  {"ZeroYearsRoundsToTenths",
   {{"Pday", "1"}, {"EPOCH", 2000}, {"RAhours", 5}, {"RAminutes", 30}, {"RAseconds", 12.34},
    {"DECdegrees", 20}, {"DECminutes", 10}, {"DECseconds", 5.67}},
   {{"RAhours", 5.0}, {"RAminutes", 30.0}, {"RAseconds", 12.3},
    {"DECdegrees", 20.0}, {"DECminutes", 10.0}, {"DECseconds", 5.7}}},
  // Half a degree south keeps its sign only on a minus zero; read again it is half a degree north.
  {"SmallSouthernDeclination",
   {{"Pyear", "2005"}, {"Pday", "1"}, {"EPOCH", 2000}, {"RAhours", 6}, {"RAminutes", 0},
    {"RAseconds", 0}, {"DECdegrees", 0}, {"DECminutes", -30}, {"DECseconds", 0}},
   {{"RAhours", 6.0}, {"RAminutes", 0.0}, {"RAseconds", 15.3},
    {"DECdegrees", -0.0}, {"DECminutes", 30.0}, {"DECseconds", 0.0}}},
  {"MinusZeroReadsNorth",
   {{"Pday", "1"}, {"EPOCH", 2000}, {"RAhours", 6}, {"RAminutes", 0}, {"RAseconds", 0},
    {"DECdegrees", -0.0}, {"DECminutes", 30}, {"DECseconds", 0}},
   {{"RAhours", 6.0}, {"RAminutes", 0.0}, {"RAseconds", 0.0},
    {"DECdegrees", 0.0}, {"DECminutes", 30.0}, {"DECseconds", 0.0}}},
  // Overflows come before anything is written.
  {"YearPastInt16", {{"Pyear", "99999"}}, {}, nullptr, "overflow"},
  {"MonthPastInt16", {{"Pmonth", "-32769"}}, {}, nullptr, "overflow"},
  {"EpochPastInt16", {{"EPOCH", 1e6}}, {}, nullptr, "overflow"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Precession, TimeCoordRoutesTest, Rows(kPrecession, kPrecessionRows),
                         RouteRowName());

// ---- Chart numbers: h and d take their minutes in place before anything else.

const RouteMethod kChart{"Chart",
                         {{"h", 12}, {"MR", 20}, {"d", 33}, {"MD", 15}, {"s", -1}, {"U", -1}},
                         [](_nuvari1& o, CallVariables& v) {
                           return o.Chart(v.D("h"), v.D("MR"), v.D("d"), v.D("MD"), v.I("s"),
                                          v.I("U"), v.Object());
                         }};
// clang-format off
const RouteCase kChartRows[] = {
  //  name                       arguments                                     h, d, s, U after the call
  {"Demonstration",              {},
   {{"h", 12.333333333333334}, {"d", 33.25}, {"s", 7}, {"U", 108}}},
  {"DemonstrationSouth",         {{"d", -33}, {"MD", -15}},
   {{"h", 12.333333333333334}, {"d", -33.25}, {"s", 21}, {"U", 369}}},
  // Called again with its own outputs, the minutes go in a second time.
  {"SecondCallAddsAgain",        {{"h", 12.333333333333334}, {"d", 33.25}},
   {{"h", 12.666666666666668}, {"d", 33.5}, {"s", 7}, {"U", 108}}},
  {"EquatorAtZeroHours",         {{"h", 0}, {"MR", 0}, {"d", 0}, {"MD", 0}},
   {{"s", 17}, {"U", 215}}},
  {"NorthOfEquator",             {{"h", 0}, {"d", 10}, {"MD", 0}},
   {{"h", 0.3333333333333333}, {"s", 17}, {"U", 171}}},
  {"NorthPole",                  {{"h", 13}, {"MR", 0}, {"d", 90}, {"MD", 0}},
   {{"s", 2}, {"U", 2}}},
  {"SouthPole",                  {{"h", 13}, {"MR", 0}, {"d", -90}, {"MD", 0}},
   {{"s", 25}, {"U", 472}}},
  {"LastStepOfSixtyDegrees",     {{"h", 23}, {"MR", 59}, {"d", 60}, {"MD", 0}},
   {{"h", 23.983333333333334}, {"s", 3}, {"U", 35}}},
  {"SeventyFiveDegrees",         {{"h", 6}, {"MR", 0}, {"d", 75}, {"MD", 0}},
   {{"s", 1}, {"U", 6}}},
  {"SouthWithPositiveMinutes",   {{"MR", 0}, {"d", -20}, {"MD", 30}},
   {{"d", -19.5}, {"s", 21}, {"U", 328}}},
  // An absurd right ascension: the position is updated, the chart that does not fit fails.
  {"SecondChartTooLarge",        {{"h", 30000}, {"MR", 0}, {"d", 0}, {"MD", 0}},
   {{"s", 10009}}, nullptr, "overflow"},
  {"FirstChartTooLarge",         {{"h", 1e6}, {"MR", 0}, {"d", 0}, {"MD", 0}},
   {}, nullptr, "overflow"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Chart, TimeCoordRoutesTest, Rows(kChart, kChartRows), RouteRowName());

// ---- Rising and setting of a fixed object. Lng comes back as -Lng/15 in every case, the
// failures included; the times stay as passed unless the object rises and sets.

const RouteMethod kRiseSet{"RiseSet",
                           {{"Lng", 89},
                            {"PSTD", "D"},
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
                            {"setTime", "set as passed"}},
                           [](_nuvari1& o, CallVariables& v) {
                             return o.RiseSet(v.D("Lng"), v.T("PSTD"), v.T("Pdate"), v.D("Platz"),
                                              v.D("Ptz"), v.T("userealtime"), v.D("RAhours"),
                                              v.D("RAminutes"), v.D("RAseconds"), v.D("DECdegrees"),
                                              v.D("DECminutes"), v.D("DECseconds"), v.F("err1"),
                                              v.T("RiseTime"), v.T("setTime"), v.Object());
                           }};
constexpr double kLngInHours = -5.933333333333334;  // -89 / 15
// clang-format off
const RouteCase kRiseSetRows[] = {
  {"DaylightTime", {},
   {{"Lng", kLngInHours}, {"err1", 0.0}, {"RiseTime", "01:22"}, {"setTime", "15:04"}}},
  {"StandardTime", {{"PSTD", "S"}},
   {{"Lng", kLngInHours}, {"err1", 0.0}, {"RiseTime", "00:22"}, {"setTime", "14:04"}}},
  {"UniversalTime", {{"Ptz", 0}},
   {{"Lng", kLngInHours}, {"err1", 0.0}, {"RiseTime", "05:22"}, {"setTime", "19:04"}}},
  {"EastZoneDaylightIgnored", {{"Ptz", -2}},
   {{"Lng", kLngInHours}, {"err1", 0.0}, {"RiseTime", "07:22"}, {"setTime", "21:04"}}},
  // 5:22 less 5 hours 30 minutes wraps to 23:52 of the evening before.
  {"HalfHourZoneWrapsBeforeMidnight", {{"Ptz", 5.5}, {"PSTD", "S"}},
   {{"Lng", kLngInHours}, {"err1", 0.0}, {"RiseTime", "23:52"}, {"setTime", "13:34"}}},
  {"ObserverAtNorthPole", {{"Platz", 90}}, {{"Lng", kLngInHours}, {"err1", 2.0}}},
  {"ObserverAtSouthPole", {{"Platz", -90}}, {{"Lng", kLngInHours}, {"err1", 2.0}}},
  {"StarAtNorthPole", {{"DECdegrees", 90}, {"DECminutes", 0}},
   {{"Lng", kLngInHours}, {"err1", 2.0}}},
  {"StarAtSouthPole", {{"DECdegrees", -90}, {"DECminutes", 0}},
   {{"Lng", kLngInHours}, {"err1", 2.0}}},
  {"Circumpolar", {{"Platz", 40}, {"DECdegrees", 60}, {"DECminutes", 0}},
   {{"Lng", kLngInHours}, {"err1", -1.0}}},
  {"NeverRises", {{"Platz", 40}, {"DECdegrees", -60}, {"DECminutes", 0}},
   {{"Lng", kLngInHours}, {"err1", 1.0}}},
  // The Greenwich sidereal time of an event is a time of day: below zero it gains a day first.
  // This rising fell at -0 h 58 m universal time and read "00:58"; on its date it is at 22:57.
  {"SiderealTimeFarBelowZero",
   {{"Lng", -82.03}, {"PSTD", "S"}, {"Pdate", "08/06/2117"}, {"Platz", -0.0}, {"Ptz", 0},
    {"RAhours", 7}, {"RAminutes", 29}, {"RAseconds", 18.4},
    {"DECdegrees", 29}, {"DECminutes", 9}, {"DECseconds", 45.03}},
   {{"Lng", 5.468666666666667}, {"err1", 0.0}, {"RiseTime", "22:57"}, {"setTime", "11:03"}}},
  // Either side of that wrap (sidereal times -0.01 h and +0.01 h) the times run on smoothly.
  {"SiderealTimeJustBelowZero",
   {{"Lng", -82.03}, {"PSTD", "S"}, {"Pdate", "08/06/2117"}, {"Platz", 0}, {"Ptz", 0},
    {"RAhours", 11}, {"RAminutes", 29}, {"RAseconds", 47.2},
    {"DECdegrees", 29}, {"DECminutes", 9}, {"DECseconds", 45.03}},
   {{"Lng", 5.468666666666667}, {"err1", 0.0}, {"RiseTime", "03:00"}, {"setTime", "15:03"}}},
  {"SiderealTimeJustAboveZero",
   {{"Lng", -82.03}, {"PSTD", "S"}, {"Pdate", "08/06/2117"}, {"Platz", 0}, {"Ptz", 0},
    {"RAhours", 11}, {"RAminutes", 30}, {"RAseconds", 59.2},
    {"DECdegrees", 29}, {"DECminutes", 9}, {"DECseconds", 45.03}},
   {{"Lng", 5.468666666666667}, {"err1", 0.0}, {"RiseTime", "03:02"}, {"setTime", "15:04"}}},
  // A sidereal time beyond a day (29.96 h, far west) is left to the wraps of the hours.
  {"SiderealTimeBeyondADay",
   {{"Lng", 150}, {"PSTD", "S"}, {"Pdate", "08/06/2117"}, {"Platz", 0}, {"Ptz", 10},
    {"RAhours", 2}, {"RAminutes", 0}, {"RAseconds", 0},
    {"DECdegrees", 29}, {"DECminutes", 9}, {"DECseconds", 45.03}},
   {{"Lng", -10.0}, {"err1", 0.0}, {"RiseTime", "22:58"}, {"setTime", "11:00"}}},
  {"OneDigitMonth", {{"Pdate", "1/5/1997"}}, {{"Lng", kLngInHours}}, nullptr, "type_mismatch"},
  {"EmptyDate", {{"Pdate", ""}}, {{"Lng", kLngInHours}}, nullptr, "type_mismatch"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(RiseSet, TimeCoordRoutesTest, Rows(kRiseSet, kRiseSetRows),
                         RouteRowName());

}  // namespace
