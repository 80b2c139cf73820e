// The built `nuvari` run through bash: its answers against nuvari1's own results (asked through
// autocall), its messages and exit codes for bad input, its three output forms and the plot.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/tool_run.h"
#include "tests/support/component_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/row_name.h"

namespace {

using cli_testing::ClockSeconds;
using cli_testing::Direct;
using cli_testing::ResultSeconds;
using cli_testing::Shell;
using nlohmann::json;

class NuvariToolTest : public testing_support::Nuvari1Test {
 protected:
  // The tool's JSON answer; fails the test unless it exits 0.
  json Answer(const std::string& command) {
    const testing_support::ProgramRun run = Shell(command);
    EXPECT_EQ(run.exit_code, 0) << command << "\n" << run.error_output;
    EXPECT_EQ(run.error_output, "");
    return json::parse(run.output, nullptr, /*allow_exceptions=*/false);
  }
};

// Right ascension and declination texts of the methods as hours and degrees.
double Sexagesimal(const std::string& text) {
  double a = 0, b = 0, c = 0;
  std::string digits;
  for (const char ch : text) digits += (ch >= '0' && ch <= '9') || ch == '.' ? ch : ' ';
  std::istringstream(digits) >> a >> b >> c;
  const double v = a + b / 60 + c / 3600;
  return text.find('-') != std::string::npos ? -v : v;
}

constexpr int kDay = 86400;

// "When does the Sun rise in Chicago tomorrow?": the local clock time of CalcSun's own sunrise,
// and in winter the everyday call (zone 6, local date) agrees to a few seconds.
TEST_F(NuvariToolTest, SunriseInChicagoIsTheMethodsSunriseInLocalTime) {
  const json a = Answer(
      "NUVARI_NOW=2026-12-23T18:00Z nuvari sun --place Chicago "
      "--date tomorrow --json");
  const json& day = a["results"][0];
  EXPECT_EQ(day["date"], "2026-12-24");
  const std::string rise = day["rise_time"], set = day["set_time"];
  EXPECT_EQ(rise.substr(0, 11), "2026-12-24T");
  EXPECT_EQ(rise.substr(19), "-06:00");
  const json greenwich = Direct("CalcSun", {{"Pdate", "12/24/2026"},
                                            {"Ptime", "12:00"},
                                            {"plonz", 87.63},
                                            {"Ptz", 0},
                                            {"Platz", 41.88},
                                            {"PWE", "W"},
                                            {"PSTD", "S"}});
  EXPECT_EQ(ClockSeconds(rise), ResultSeconds(greenwich["Sunrise"]) - 6 * 3600);
  EXPECT_EQ(ClockSeconds(set), ResultSeconds(greenwich["Sunset"]) - 6 * 3600);
  EXPECT_NEAR(day["rise_azimuth"].get<double>(), Sexagesimal(greenwich["AzimuthRising"]), 0.0501);
  const json everyday = Direct("CalcSun", {{"Pdate", "12/24/2026"},
                                           {"Ptime", "12:00"},
                                           {"plonz", 87.63},
                                           {"Ptz", 6},
                                           {"Platz", 41.88},
                                           {"PWE", "W"},
                                           {"PSTD", "S"}});
  EXPECT_NEAR(ClockSeconds(rise), ResultSeconds(everyday["Sunrise"]), 5);
  EXPECT_NEAR(day["ra_hours"].get<double>(), 18.0 + 12.0 / 60 + 47.0 / 3600, 1e-6);
}

// A summer evening: the sunset's Greenwich date is the next day, so the tool takes the method's
// sunset of that Greenwich date (where the sidereal time is turned into UT on the right date),
// and shows it in daylight time.
TEST_F(NuvariToolTest, SunsetAfterGreenwichMidnightComesFromItsGreenwichDate) {
  const json a = Answer("nuvari sun --place Chicago --date 2026-06-21 --json");
  const std::string set = a["results"][0]["set_time"];
  EXPECT_EQ(set.substr(0, 11), "2026-06-21T");
  EXPECT_EQ(set.substr(19), "-05:00");
  const json next = Direct("CalcSun", {{"Pdate", "06/22/2026"},
                                       {"Ptime", "12:00"},
                                       {"plonz", 87.63},
                                       {"Ptz", 0},
                                       {"Platz", 41.88},
                                       {"PWE", "W"},
                                       {"PSTD", "S"}});
  EXPECT_EQ(ClockSeconds(set), ResultSeconds(next["Sunset"]) + kDay - 5 * 3600);
}

// Near midsummer at Reykjavik's latitude, 40 degrees west on Greenwich time, the Sun sets after
// local midnight: the day runs from its sunrise to that sunset, each the method's on its own
// Greenwich date. (Reykjavik's own sunsets then fall within minutes of Greenwich midnight.)
TEST_F(NuvariToolTest, DayLengthRunsToTheSunsetAfterMidnight) {
  const json a = Answer("nuvari sun --lat 64.15 --lon -40 --tz UTC --date 2026-06-21 --json");
  const json& day = a["results"][0];
  const json base = {{"Ptime", "12:00"}, {"plonz", 40}, {"Ptz", 0},
                     {"Platz", 64.15},   {"PWE", "W"},  {"PSTD", "S"}};
  json on = base, next = base;
  on["Pdate"] = "06/21/2026";
  next["Pdate"] = "06/22/2026";
  const int rise = ResultSeconds(Direct("CalcSun", on)["Sunrise"]);
  const int set = ResultSeconds(Direct("CalcSun", next)["Sunset"]) + kDay;
  ASSERT_GT(set, kDay);  // the zone is Greenwich time: the sunset is on the next date
  EXPECT_EQ(ClockSeconds(day["rise_time"]), rise);
  EXPECT_NEAR(day["day_length_hours"].get<double>(), (set - rise) / 3600.0, 1e-4);
}

// The clocks change: the same run shows the offset of each day.
TEST_F(NuvariToolTest, DaylightSavingStartsOnItsDay) {
  const json a = Answer("nuvari sun --place Chicago --date 2026-03-07 --days 2 --json");
  ASSERT_EQ(a["results"].size(), 2u);
  const std::string before = a["results"][0]["rise_time"], after = a["results"][1]["rise_time"];
  EXPECT_EQ(before.substr(19), "-06:00");
  EXPECT_EQ(after.substr(19), "-05:00");
  // The Sun rises about 2 minutes earlier each day, but the clock moved an hour.
  EXPECT_NEAR(ClockSeconds(after) - ClockSeconds(before), 3600 - 100, 60);
}

// "Where is Jupiter tonight?": the planet's place is CalcPlanets' at the instant, and its
// altitude and azimuth come from the hour angle of the Greenwich date and time. The everyday
// call of CalcHourAngle with the local date (21:00 in zone 6 is the next Greenwich day) is
// one day's gain of sidereal time, 3 min 56 s, off.
TEST_F(NuvariToolTest, JupiterTonightAgreesWithTheMethods) {
  const json a = Answer("nuvari planet jupiter --place Chicago --date 2026-12-23T21:00 --json");
  const json& p = a["results"][0];
  const json planet =
      Direct("CalcPlanets", {{"Pdate", "12/23/2026"}, {"Ptime", "21:00"}, {"Ptz", 6}, {"IP", 4}});
  EXPECT_NEAR(p["ra_hours"].get<double>(), Sexagesimal(planet["Ra"]), 1e-6);
  EXPECT_NEAR(p["dec_degrees"].get<double>(), Sexagesimal(planet["Declination"]), 1e-6);
  EXPECT_NEAR(p["magnitude"].get<double>(), planet["Magnitude"].get<double>(), 0.005);
  EXPECT_NEAR(p["distance_au"].get<double>(), planet["DisEarth"].get<double>(), 1e-5);
  EXPECT_NEAR(p["elongation"].get<double>(), planet["Elongation"].get<double>(), 0.05);

  const std::string ra = planet["Ra"];
  const json ra_parts = {{"RAhours", std::stod(ra.substr(0, 2))},
                         {"RAminutes", std::stod(ra.substr(3, 2))},
                         {"RAseconds", std::stod(ra.substr(6, 2))}};
  json greenwich_args = {{"Pdate", "12/24/2026"}, {"Ptime", "03:00"}, {"PSTD", "S"}, {"PWE", "W"},
                         {"Lng", 87.63},          {"Ptz", 0}};
  greenwich_args.update(ra_parts);
  const json hour_angle = Direct("CalcHourAngle", greenwich_args);
  const std::string dec = planet["Declination"];
  const double sign = dec[0] == '-' ? -1 : 1;
  const json horizon =
      Direct("CalcAltAzm", {{"Platz", 41.88},
                            {"hah", hour_angle["hah"]},
                            {"ham", hour_angle["ham"]},
                            {"has", hour_angle["has"]},
                            {"decd", sign * std::stod(dec.substr(1, 2))},
                            {"decm", sign * std::stod(dec.substr(dec.find("\u00b0") + 2, 2))},
                            {"DecS", sign * std::stod(dec.substr(dec.find('\'') + 1, 2))}});
  EXPECT_NEAR(p["altitude"].get<double>(), horizon["Alt"].get<double>(), 0.05);
  EXPECT_NEAR(p["azimuth"].get<double>(), horizon["Azm"].get<double>(), 0.05);

  json local_args = {{"Pdate", "12/23/2026"}, {"Ptime", "21:00"}, {"PSTD", "S"}, {"PWE", "W"},
                     {"Lng", 87.63},          {"Ptz", 6}};
  local_args.update(ra_parts);
  const json local = Direct("CalcHourAngle", local_args);
  const auto seconds = [](const json& h) {
    return h["hah"].get<double>() * 3600 + h["ham"].get<double>() * 60 + h["has"].get<double>();
  };
  EXPECT_NEAR(seconds(hour_angle) - seconds(local), 236, 1.5);
}

// "What is the Moon's phase on New Year's Day?": CalcMoon's illuminated part, waning (it is
// smaller a day later), its name, and moonrise and moonset in local time, each the method's
// Greenwich time of the event's own Greenwich date.
TEST_F(NuvariToolTest, MoonOnNewYearsDayIsWaningWithLocalRiseAndSet) {
  const json a = Answer("nuvari moon --place Chicago --date 2027-01-01 --json");
  const json& m = a["results"][0];
  const json base = {{"Ptime", "12:00"}, {"Lng", 87.63}, {"Platz", 41.88}, {"PWE", "W"}};
  json at = base, later = base;
  at.update({{"Pdate", "01/01/2027"}, {"Ptz", 6}});
  later.update({{"Pdate", "01/02/2027"}, {"Ptz", 6}});
  const json moon = Direct("CalcMoon", at), next = Direct("CalcMoon", later);
  EXPECT_NEAR(m["illuminated_percent"].get<double>(), moon["Phase"].get<double>(), 0.05);
  ASSERT_LT(next["Phase"].get<double>(), moon["Phase"].get<double>());
  EXPECT_EQ(m["trend"], "waning");
  EXPECT_EQ(m["phase"], moon["Phase"].get<double>() < 47 ? "waning crescent" : "waning gibbous");

  for (const char* key : {"rise_time", "set_time"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(m[key].is_string());
    const std::string local = m[key];
    EXPECT_EQ(local.substr(0, 11), "2027-01-01T");
    EXPECT_EQ(local.substr(19), "-06:00");
    const int ut = ClockSeconds(local) + 6 * 3600;  // on 1 January or, past midnight, the 2nd
    json g = base;
    g.update({{"Pdate", ut < kDay ? "01/01/2027" : "01/02/2027"}, {"Ptz", 0}});
    const json greenwich = Direct("CalcMoon", g);
    const std::string member = std::string(key) == "rise_time" ? "Moonrise" : "Moonset";
    EXPECT_EQ(ut % kDay, ResultSeconds(greenwich[member]));
  }
}

// Over a lunar month the trend follows the illuminated part (it grows while waxing) and each
// day's name is the one its part and trend give: new under 3 %, full over 97 %, a quarter from
// 47 % to 53 %, crescent and gibbous between.
TEST_F(NuvariToolTest, PhaseNamesFollowTheIlluminatedPartAndItsTrend) {
  const json a = Answer("nuvari moon --place Chicago --date 2027-01-01 --days 31 --json");
  const json& days = a["results"];
  ASSERT_EQ(days.size(), 31u);
  std::set<std::string> seen;
  for (std::size_t i = 0; i < days.size(); ++i) {
    const double lit = days[i]["illuminated_percent"];
    const bool waxing = days[i]["trend"] == "waxing";
    SCOPED_TRACE(days[i]["date"].get<std::string>());
    if (i + 1 < days.size()) {
      const double next = days[i + 1]["illuminated_percent"];
      if (std::fabs(next - lit) > 1) {
        EXPECT_EQ(waxing, next > lit);
      }
    }
    const std::string expected = lit < 3    ? "new moon"
                                 : lit > 97 ? "full moon"
                                 : lit >= 47 && lit <= 53
                                     ? (waxing ? "first quarter" : "last quarter")
                                 : lit < 50 ? (waxing ? "waxing crescent" : "waning crescent")
                                            : (waxing ? "waxing gibbous" : "waning gibbous");
    EXPECT_EQ(days[i]["phase"], expected) << lit;
    seen.insert(days[i]["phase"].get<std::string>());
  }
  EXPECT_EQ(seen.size(), 8u);  // a month holds every name
}

// A half-hour zone: RiseSet rounds the zone's hour, so the tool calls it with zone 0 on the
// Greenwich date and adds the 5 h 30 min itself.
// The tool asks in Greenwich time; RiseSet asked in the half-hour zone itself gives the same
// clock time, within the minutes the method drops.
TEST_F(NuvariToolTest, StarInAHalfHourZoneIsNotShiftedHalfAnHour) {
  const json a = Answer(
      "nuvari star --ra 5h55m10s --dec +7:24:25 --place 'New Delhi' "
      "--date 2020-06-21 --json");
  const std::string rise = a["results"][0]["rise_time"];
  EXPECT_EQ(rise.substr(19), "+05:30");
  const int ut = ClockSeconds(rise) - 5 * 3600 - 1800;
  ASSERT_GE(ut, 0);  // the Greenwich date of this rise is the local one
  const json stars = {{"RAhours", 5},    {"RAminutes", 55},  {"RAseconds", 10},
                      {"DECdegrees", 7}, {"DECminutes", 24}, {"DECseconds", 25},
                      {"Platz", 28.61},  {"Lng", -77.21},    {"PSTD", "S"}};
  json greenwich = stars, zoned = stars;
  greenwich.update({{"Pdate", "06/21/2020"}, {"Ptz", 0}});
  zoned.update({{"Pdate", "06/21/2020"}, {"Ptz", -5.5}});
  EXPECT_EQ(ut, ResultSeconds(Direct("RiseSet", greenwich)["RiseTime"]));
  EXPECT_NEAR(ResultSeconds(Direct("RiseSet", zoned)["RiseTime"]) - ClockSeconds(rise), 0, 300);
}

// A catalogue's place of 2000 is carried to the date by Precession before RiseSet.
TEST_F(NuvariToolTest, StarOfAnEpochIsPrecessedToTheDate) {
  const json a = Answer(
      "nuvari star --ra 6h45m08.9s --dec -16:42:58 --epoch 2000 --place Sydney "
      "--date 2026-12-23 --json");
  const json& star = a["results"][0];
  const json precessed = Direct("Precession", {{"Pyear", "2026"},
                                               {"Pmonth", "12"},
                                               {"Pday", "23"},
                                               {"RAhours", 6},
                                               {"RAminutes", 45},
                                               {"RAseconds", 8.9},
                                               {"DECdegrees", -16},
                                               {"DECminutes", -42},
                                               {"DECseconds", -58},
                                               {"EPOCH", 2000}});
  const double ra = precessed["RAhours"].get<double>() + precessed["RAminutes"].get<double>() / 60 +
                    precessed["RAseconds"].get<double>() / 3600;
  const double dec = precessed["DECdegrees"].get<double>() -
                     precessed["DECminutes"].get<double>() / 60 -
                     precessed["DECseconds"].get<double>() / 3600;
  EXPECT_NEAR(star["ra_hours"].get<double>(), ra, 1e-6);
  EXPECT_NEAR(star["dec_degrees"].get<double>(), dec, 1e-6);
  EXPECT_GT(std::fabs(ra - (6 + 45 / 60.0 + 8.9 / 3600)), 60 / 3600.0);  // it moved
  // Sydney is 11 hours east in summer: the evening rise is at Greenwich 07:44 or so that day.
  json args = {{"RAhours", precessed["RAhours"]},
               {"RAminutes", precessed["RAminutes"]},
               {"RAseconds", precessed["RAseconds"]},
               {"DECdegrees", precessed["DECdegrees"]},
               {"DECminutes", -precessed["DECminutes"].get<double>()},
               {"DECseconds", -precessed["DECseconds"].get<double>()},
               {"Platz", -33.87},
               {"Lng", -151.21},
               {"PSTD", "S"},
               {"Ptz", 0},
               {"Pdate", "12/23/2026"}};
  const std::string rise = star["rise_time"];
  EXPECT_EQ(rise.substr(19), "+11:00");
  EXPECT_EQ(ClockSeconds(rise) - 11 * 3600, ResultSeconds(Direct("RiseSet", args)["RiseTime"]));
}

TEST_F(NuvariToolTest, ConvertGivesTheMethodsGreenwichTimeDayNumberAndSiderealTime) {
  const json a =
      Answer("nuvari convert --date 2026-12-23T21:00 --tz America/Chicago --lon -87.63 --json");
  const json& c = a["results"][0];
  const json gmt =
      Direct("ConvertToGMT", {{"Pdate", "12/23/2026"}, {"Ptime", "21:00"}, {"Ptz", 6}});
  EXPECT_EQ(c["greenwich_date"], "2026-12-24");
  EXPECT_EQ(gmt["nd"], true);
  EXPECT_NEAR(c["greenwich_time"].get<double>(), gmt["GMTHour"].get<double>(), 1e-9);
  const json julian = Direct(
      "CalcJulian", {{"Jday", gmt["GMTDay"]}, {"jmonth", 12}, {"jyear", 2026}, {"ClearFlag", "Y"}});
  EXPECT_NEAR(c["day_number"].get<double>(), julian["DJD"].get<double>(), 5e-6);
  const json sidereal =
      Direct("Gtime", {{"tim", 3}, {"yr", 2026}, {"mn", 12}, {"dy", 24}, {"sw2", 1}});
  EXPECT_NEAR(c["greenwich_sidereal_time"].get<double>(), sidereal["gtm"].get<double>(), 1e-6);
  EXPECT_NEAR(c["local_sidereal_time"].get<double>(),
              std::fmod(sidereal["gtm"].get<double>() - 87.63 / 15 + 24, 24), 1e-6);

  // And back: the day number to the Greenwich date and time, and to the local clock.
  const json back = Answer("nuvari convert --day-number 46378.625 --tz America/Chicago --json");
  EXPECT_EQ(back["results"][0]["greenwich_date"], "2026-12-24");
  EXPECT_NEAR(back["results"][0]["greenwich_time"].get<double>(), 3.0, 1e-6);
  EXPECT_EQ(back["results"][0]["local_time"], "2026-12-23T21:00:00-06:00");
  // A Greenwich time to the local one, half-hour zone and all.
  const json from = Answer(
      "nuvari convert --greenwich --date 2026-12-24T03:00 --tz Asia/Kolkata "
      "--json");
  EXPECT_EQ(from["results"][0]["local_time"], "2026-12-24T08:30:00+05:30");
  EXPECT_NEAR(from["results"][0]["greenwich_time"].get<double>(), 3.0, 1e-9);
}

TEST_F(NuvariToolTest, ChartNumbersAreTheMethods) {
  const json a = Answer("nuvari chart --ra 5h55m --dec +7:24 --json");
  const json chart = Direct("Chart", {{"h", 5}, {"MR", 55}, {"d", 7}, {"MD", 24}});
  EXPECT_EQ(a["results"][0]["chart_of_26"], chart["s"]);
  EXPECT_EQ(a["results"][0]["chart_of_473"], chart["U"]);
  // South of the equator by less than a degree: the minutes carry the sign.
  const json south = Answer("nuvari chart --ra 0:30 --dec -0:30 --json");
  const json direct = Direct("Chart", {{"h", 0}, {"MR", 30}, {"d", -0.0}, {"MD", -30}});
  EXPECT_EQ(south["results"][0]["chart_of_473"], direct["U"]);
}

// The sky lists exactly the bodies whose altitude is above zero, with the planets' altitudes
// of `planet all` at the same instant.
TEST_F(NuvariToolTest, SkyListsTheBodiesAboveTheHorizon) {
  const std::string where = "--place Tokyo --date 2026-12-23T21:00 --json";
  const json sky = Answer("nuvari sky " + where);
  const json all = Answer("nuvari planet all " + where);
  std::set<std::string> listed;
  for (const json& body : sky["results"]) {
    listed.insert(body["object"].get<std::string>());
    EXPECT_GT(body["altitude"].get<double>(), 0) << body.dump();
  }
  ASSERT_EQ(all["results"].size(), 8u);
  for (const json& p : all["results"]) {
    const std::string name = p["planet"];
    EXPECT_EQ(listed.count(name), p["altitude"].get<double>() > 0 ? 1u : 0u) << name;
  }
}

// Bad input: exit status 2, nothing on standard output, and a message naming the field and the
// form expected.
struct BadInput {
  const char* name;
  const char* command;
  const char* field;
  const char* expected;
};

void PrintTo(const BadInput& row, std::ostream* out) { *out << row.name; }

class NuvariBadInputTest : public NuvariToolTest, public ::testing::WithParamInterface<BadInput> {};

// Every message is one line in the tool's form, the parser's own included.
TEST_P(NuvariBadInputTest, ExitsTwoNamingTheFieldAndTheForm) {
  const BadInput& c = GetParam();
  const testing_support::ProgramRun run = Shell(std::string("nuvari ") + c.command);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.output, "");
  EXPECT_NE(run.error_output.find(c.field), std::string::npos) << run.error_output;
  EXPECT_NE(run.error_output.find(c.expected), std::string::npos) << run.error_output;
  EXPECT_TRUE(run.error_output.starts_with("nuvari: ")) << run.error_output;
  EXPECT_EQ(run.error_output.find('\n'), run.error_output.size() - 1) << run.error_output;
  EXPECT_NE(run.error_output.find("; expected "), std::string::npos) << run.error_output;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, NuvariBadInputTest,
    ::testing::Values(
        BadInput{"Latitude200", "sun --lat 200 --lon 0", "--lat: '200' is out of range",
                 "degrees from -90 to 90"},
        BadInput{"LongitudeWithBothSignAndLetter", "sun --lat 10 --lon -87W",
                 "--lon: '-87W' is not an angle", "east positive"},
        BadInput{"February30", "sun --place Chicago --date 2026-02-30",
                 "--date: '2026-02-30' is not a calendar date", "YYYY-MM-DD"},
        BadInput{"OneDigitMonth", "sun --place Chicago --date 2026-2-3",
                 "--date: '2026-2-3' is not a date", "YYYY-MM-DD"},
        BadInput{"HourOutOfRange", "sun --place Chicago --date 2026-02-03T25:00",
                 "--date: '2026-02-03T25:00' has no valid time of day", "THH:MM"},
        BadInput{"YearBeforeTheGregorianCalendar", "sun --place Chicago --date 1500-01-01",
                 "--date: '1500-01-01' is out of range", "years 1583 to 9999"},
        BadInput{"UnknownZone", "sun --place Chicago --tz Mars/Olympus_Mons",
                 "--tz: 'Mars/Olympus_Mons' is not a known zone", "America/Chicago"},
        BadInput{"OffsetTooLarge", "sun --place Chicago --tz +15:00",
                 "--tz: '+15:00' is out of range", "-14:00 to +14:00"},
        BadInput{"UnknownPlace", "sun --place Atlantis", "--place: 'Atlantis' is not a known place",
                 "--lat and --lon"},
        BadInput{"NoPlace", "moon --date 2027-01-01", "--place: missing", "--lat and --lon"},
        BadInput{"LatitudeWithoutLongitude", "sun --lat 41.9", "--lon: missing", "east positive"},
        BadInput{"UnknownPlanet", "planet vulcan --place Chicago",
                 "planet: 'vulcan' is not a planet", "mercury, venus"},
        BadInput{"RightAscensionOf25Hours", "star --ra 25h --dec 0 --place Chicago",
                 "--ra: '25h' is out of range", "hours from 0 to 24"},
        BadInput{"SixtyMinutes", "chart --ra 5h60m --dec 0", "--ra: '5h60m' is not a right",
                 "5h55m10s"},
        BadInput{"DeclinationBeyondThePole", "chart --ra 1 --dec 91", "--dec: '91' is out of range",
                 "-90 to 90"},
        BadInput{"EpochOutOfRange", "star --ra 1 --dec 2 --epoch 1200 --place Chicago",
                 "--epoch: '1200' is out of range", "1583 to 9999"},
        BadInput{"NoDays", "sun --place Chicago --days 0", "--days: '0' is out of range",
                 "1 to 3660"},
        BadInput{"TooManyDays", "sun --place Chicago --days 100000000",
                 "--days: '100000000' is out of range", "1 to 3660"},
        BadInput{"DaysNotANumber", "sun --place Chicago --days many",
                 "--days: 'many' is not a whole number", "1 to 3660"},
        BadInput{"DayNumberNotANumber", "convert --day-number x",
                 "--day-number: 'x' is not a number", "decimal number"},
        BadInput{"PlotWithoutARun", "sun --place Chicago --plot out.png", "--plot", "--days N"},
        BadInput{"NoCommand", "", "command: missing", "sun, moon, planet"},
        BadInput{"UnknownCommand", "sunrise --place Chicago", "'sunrise' is not a command",
                 "sun, moon, planet"},
        BadInput{"UnknownOption", "sun --place Chicago --colour", "--colour", "--help"},
        // An empty shell variable is no "now" and no UTC.
        BadInput{"EmptyDate", "sun --place Chicago --date \"$UNSET\"", "--date: '' is empty",
                 "YYYY-MM-DD"},
        BadInput{"EmptyZone", "sun --place Chicago --tz ''", "--tz: '' is empty",
                 "America/Chicago"},
        BadInput{"EmptyZoneOfConvert", "convert --date 2026-12-23T21:00 --tz ''",
                 "--tz: '' is empty", "America/Chicago"},
        BadInput{"NegativeDays", "sun --place Chicago --days -5", "--days: '-5' is out of range",
                 "1 to 3660"},
        // The parser's own errors.
        BadInput{"UnexpectedArgument", "sun --place Chicago extra",
                 "argument: 'extra' is not expected", "options only"},
        BadInput{"SecondWordOfAPlace", "sun --place New York", "'York' is not expected",
                 "--place 'New York'"},
        BadInput{"NoPlanetName", "planet --place Chicago", "planet: missing its name",
                 "mercury, venus"},
        BadInput{"NoRightAscension", "star --dec 0 --place Chicago", "--ra: missing", "5h55m10s"},
        BadInput{"OptionWithoutItsValue", "sun --place Chicago --date", "--date: missing its value",
                 "YYYY-MM-DD"},
        BadInput{"OptionTwice", "sun --place Paris --place Chicago",
                 "--place: given more than once", "one --place"},
        BadInput{"FlagWithAValue", "sun --place Chicago --json=x", "--json: 'x'", "--json alone"},
        BadInput{"CommandMissingBeforeOptions", "--place Chicago", "command: missing",
                 "nuvari sun --place Chicago"},
        // Near misses.
        BadInput{"NearMissPlace", "sun --place Chicgo", "(did you mean Chicago?)",
                 "nuvari --place list"},
        BadInput{"NearMissZone", "sun --place Chicago --tz Europe/Pariss",
                 "(did you mean Europe/Paris?)", "America/Chicago"},
        BadInput{"ZoneOfACity", "sun --place Chicago --tz Chicgo",
                 "(did you mean America/Chicago?)", "+05:30"},
        BadInput{"NearMissPlanet", "planet jupter --place Chicago", "(did you mean jupiter?)",
                 "mercury, venus"},
        BadInput{"NearMissOption", "sun --place Chicago --dyas 3",
                 "option: '--dyas' is not an option of sun (did you mean --days?)",
                 "nuvari sun --help"},
        BadInput{"NearMissCommand", "mon --place Chicago", "(did you mean moon?)",
                 "sun, moon, planet"}),
    testing_support::RowName());

// A bad argument is echoed as text: escape sequences, other control characters and bytes that
// are not UTF-8 come out escaped, whichever reader or the parser refused them, and a long one
// is cut.
TEST_F(NuvariToolTest, EchoedArgumentsCannotSteerTheTerminal) {
  const struct {
    const char* name;
    const char* command;
    const char* shown;  // how the message shows the argument
  } cases[] = {
      {"TitleAndClearScreen", "sun --place $'\\e]0;pwned\\a\\e[2J'",
       "'\\x1b]0;pwned\\x07\\x1b[2J'"},
      {"NewLineInAZone", "sun --place Chicago --tz $'Europe/Paris\\nnuvari: fine'",
       "'Europe/Paris\\nnuvari: fine'"},
      {"InvalidUtf8", "sun --place Chicago --date $'2026\\xff\\xc0\\x80'", "'2026\\xff\\xc0\\x80'"},
      {"RightToLeftOverride", "planet $'\\xe2\\x80\\xaetiprej' --place Chicago", "'\\u202etiprej'"},
      {"C1ControlSequenceIntroducer", "sun --place $'\\xc2\\x9b2J'", "'\\u009b2J'"},
      {"UnknownCommand", "$'\\e[31msun'", "'\\x1b[31msun'"},
      {"UnknownOption", "sun --place Chicago $'--\\e[2J'", "'--\\x1b[2J'"},
      {"UnexpectedArgument", "sun --place Chicago $'\\e[2J'", "'\\x1b[2J'"},
      {"Now", "sun --place Chicago", "'\\x1b[2J'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string now = std::string(c.name) == "Now" ? "NUVARI_NOW=$'\\e[2J' " : "";
    const testing_support::ProgramRun run = Shell(now + "nuvari " + c.command);
    EXPECT_EQ(run.exit_code, 2);
    const std::string& e = run.error_output;
    EXPECT_NE(e.find(c.shown), std::string::npos) << e;
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e.find('\n'), e.size() - 1) << e;
    for (const char ch : e.substr(0, e.size() - 1)) {
      const auto b = static_cast<unsigned char>(ch);
      EXPECT_TRUE(b >= 0x20 && b < 0x7F) << e;  // these messages hold nothing but ASCII
    }
  }
  // A 5,000-character argument is cut to about 60 in the message, its length said.
  const testing_support::ProgramRun run =
      Shell("nuvari sun --place \"$(printf 'x%.0s' $(seq 5000))\"");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_LT(run.error_output.size(), 300u) << run.error_output;
  EXPECT_NE(run.error_output.find("xxx...' (5000 characters) is not a known place"),
            std::string::npos)
      << run.error_output;
}

// Local clock times the zone skips or has twice. A skipped one is read with the offset before
// the change and shown as the time it becomes (02:30 CST is 08:30 UT, 03:30 CDT); one that comes
// twice is its first reading. Either is said in one line on standard error, and the table, the
// JSON and the CSV give the same local and Greenwich times.
TEST_F(NuvariToolTest, ClockTimesThatTheZoneSkipsOrRepeatsAreReadOnceAndSaidSo) {
  const struct {
    const char* zone;
    const char* asked;
    const char* local;  // JSON local_time
    double greenwich;   // hours
    const char* greenwich_date;
    const char* note;  // on standard error, or empty
  } cases[] = {
      {"America/Chicago", "2026-03-08T01:59", "2026-03-08T01:59:00-06:00", 7 + 59 / 60.0,
       "2026-03-08", ""},
      {"America/Chicago", "2026-03-08T02:00", "2026-03-08T03:00:00-05:00", 8, "2026-03-08",
       "2026-03-08 02:00 is skipped in America/Chicago"},
      {"America/Chicago", "2026-03-08T02:30", "2026-03-08T03:30:00-05:00", 8.5, "2026-03-08",
       "read as 02:30 CST (08:30 UT), shown as 03:30 CDT"},
      {"America/Chicago", "2026-03-08T03:00", "2026-03-08T03:00:00-05:00", 8, "2026-03-08", ""},
      {"America/Chicago", "2026-11-01T01:30", "2026-11-01T01:30:00-05:00", 6.5, "2026-11-01",
       "2026-11-01 01:30 comes twice in America/Chicago"},
      {"Europe/Paris", "2027-03-28T02:30", "2027-03-28T03:30:00+02:00", 1.5, "2027-03-28",
       "read as 02:30 CET (01:30 UT), shown as 03:30 CEST"},
      {"Antarctica/Troll", "2026-03-29T02:00", "2026-03-29T04:00:00+02:00", 2, "2026-03-29",
       "is skipped in Antarctica/Troll"},
      {"Australia/Lord_Howe", "2026-10-04T02:15", "2026-10-04T02:45:00+11:00", 15.75, "2026-10-03",
       "is skipped in Australia/Lord_Howe"},
      {"Australia/Lord_Howe", "2026-04-05T01:45", "2026-04-05T01:45:00+11:00", 14.75, "2026-04-04",
       "comes twice in Australia/Lord_Howe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.asked);
    const std::string command = std::string("nuvari convert --date ") + c.asked + " --tz " + c.zone;
    const testing_support::ProgramRun table = Shell(command), csv = Shell(command + " --csv"),
                                      json_run = Shell(command + " --json");
    for (const testing_support::ProgramRun* run : {&table, &csv, &json_run}) {
      EXPECT_EQ(run->exit_code, 0);
      if (*c.note == '\0') {
        EXPECT_EQ(run->error_output, "");
      } else {
        EXPECT_TRUE(run->error_output.starts_with("nuvari: --date: ")) << run->error_output;
        EXPECT_NE(run->error_output.find(c.note), std::string::npos) << run->error_output;
        EXPECT_EQ(run->error_output.find('\n'), run->error_output.size() - 1);
      }
    }
    const json j = json::parse(json_run.output, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << json_run.output;
    const json& r = j["results"][0];
    EXPECT_EQ(r["local_time"], c.local);
    EXPECT_NEAR(r["greenwich_time"].get<double>(), c.greenwich, 1e-6);  // six decimals
    EXPECT_EQ(r["greenwich_date"], c.greenwich_date);
    // The local time less its offset is the Greenwich time.
    const std::string local = r["local_time"];
    const int offset = (local[19] == '-' ? -1 : 1) * (std::stoi(local.substr(20, 2)) * 3600 +
                                                      std::stoi(local.substr(23, 2)) * 60);
    EXPECT_EQ(((ClockSeconds(local) - offset) % kDay + kDay) % kDay,
              static_cast<int>(std::lround(c.greenwich * 3600)));
    EXPECT_NEAR(r["offset_hours"].get<double>(), offset / 3600.0, 1e-9);
    // The CSV's line holds the JSON's values, and the table shows them.
    std::istringstream lines(csv.output);
    std::string header, row;
    std::getline(lines, header);
    std::getline(lines, row);
    EXPECT_TRUE(header.starts_with("local_time,offset_hours,greenwich_date,greenwich_time,"));
    EXPECT_TRUE(row.starts_with(local + ",")) << row;
    const std::string shown = local.substr(0, 10) + " " + local.substr(11, 5);
    EXPECT_NE(table.output.find("local time          " + shown), std::string::npos) << table.output;
    const int g = static_cast<int>(std::lround(c.greenwich * 60));
    EXPECT_NE(
        table.output.find(fmt::format("Greenwich time      {:02}h {:02}m 00s", g / 60, g % 60)),
        std::string::npos)
        << table.output;
  }
}

// Given as an instant ("now", or a Greenwich time), a time in the hour that comes twice is
// the instant's own reading, the second one included, and nothing is said.
TEST_F(NuvariToolTest, AnInstantInTheRepeatedHourKeepsItsOwnReading) {
  const json from =
      Answer("nuvari convert --greenwich --date 2026-11-01T07:30 --tz America/Chicago --json");
  EXPECT_EQ(from["results"][0]["local_time"], "2026-11-01T01:30:00-06:00");
  EXPECT_NEAR(from["results"][0]["greenwich_time"].get<double>(), 7.5, 1e-9);
  const json now = Answer("NUVARI_NOW=2026-11-01T07:30Z nuvari moon --place Chicago --json");
  EXPECT_EQ(now["results"][0]["position_time"], "2026-11-01T01:30:00-06:00");
  // The run's later days are read at the clock time, which no other day skips.
  const json run =
      Answer("NUVARI_NOW=2026-11-01T07:30Z nuvari sun --place Chicago --days 2 --json");
  EXPECT_EQ(run["results"][1]["position_time"], "2026-11-02T01:30:00-06:00");
}

// A run at a clock time the zone skips says so once, with the count of the dates after it.
TEST_F(NuvariToolTest, ARunSaysOnceWhichOfItsClockTimesAreSkipped) {
  const testing_support::ProgramRun run =
      Shell("nuvari sun --place Chicago --date 2026-03-07T02:30 --days 400 --csv");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.error_output,
            "nuvari: --date: 2026-03-08 02:30 is skipped in America/Chicago, where the clocks go "
            "forward: read as 02:30 CST (08:30 UT), shown as 03:30 CDT (and on 1 more date of the "
            "run)\n");
  EXPECT_NE(run.output.find("\n2026-03-08,2026-03-08T03:30:00-05:00,"), std::string::npos);
  EXPECT_NE(run.output.find("\n2027-03-14,2027-03-14T03:30:00-05:00,"), std::string::npos);
}

// `nuvari --place list`, as the README has it, with no command; in each of the three forms.
TEST_F(NuvariToolTest, PlaceListNeedsNoCommandAndComesInEachForm) {
  const testing_support::ProgramRun table = Shell("nuvari --place list");
  EXPECT_EQ(table.exit_code, 0) << table.error_output;
  EXPECT_NE(table.output.find("Chicago            41.88     -87.63  America/Chicago"),
            std::string::npos)
      << table.output;
  const json j = Answer("nuvari --place list --json");
  ASSERT_TRUE(j["results"].is_array()) << j.dump();
  EXPECT_EQ(j["results"].size(), 46u);
  for (const json& p : j["results"]) {
    const std::string name = p["place"];
    const testing_support::ProgramRun found =
        Shell("nuvari convert --place '" + name + "' --date 2026-01-01 --json");
    ASSERT_EQ(found.exit_code, 0) << name << found.error_output;
    const json q = json::parse(found.output)["query"];
    EXPECT_EQ(q["latitude"], p["latitude"]) << name;
    EXPECT_EQ(q["longitude"], p["longitude"]) << name;
    EXPECT_EQ(q["zone"], p["zone"]) << name;
  }
  EXPECT_EQ(Answer("nuvari sun --place list --json"), j);
  const testing_support::ProgramRun csv = Shell("nuvari --place list --csv");
  EXPECT_TRUE(csv.output.starts_with("place,latitude,longitude,zone\nAdelaide,-34.93,138.6,"))
      << csv.output;
}

// convert --place takes the city's zone and longitude, as --tz and --lon would.
TEST_F(NuvariToolTest, ConvertAtAPlaceTakesItsZone) {
  const json at = Answer("nuvari convert --place Chicago --date 2026-12-23T21:00 --json");
  const json by =
      Answer("nuvari convert --tz America/Chicago --lon -87.63 --date 2026-12-23T21:00 --json");
  EXPECT_EQ(at["results"], by["results"]);
  EXPECT_EQ(at["results"][0]["local_time"], "2026-12-23T21:00:00-06:00");
  EXPECT_EQ(at["query"]["place"], "Chicago");
}

// The run's three forms hold the same days.
TEST_F(NuvariToolTest, DaysComeAsTableRowsCsvLinesAndJsonItems) {
  const std::string run = "nuvari sun --place Chicago --date 2026-12-20 --days 5";
  const testing_support::ProgramRun table = Shell(run), csv = Shell(run + " --csv");
  const json j = Answer(run + " --json");
  ASSERT_EQ(table.exit_code, 0);
  ASSERT_EQ(csv.exit_code, 0);
  ASSERT_EQ(j["results"].size(), 5u);
  std::vector<std::string> csv_lines;
  std::istringstream in(csv.output);
  for (std::string line; std::getline(in, line);) csv_lines.push_back(line);
  ASSERT_EQ(csv_lines.size(), 6u);
  EXPECT_EQ(csv_lines[0].substr(0, 19), "date,position_time,");
  for (std::size_t i = 0; i < 5; ++i) {
    const std::string date = j["results"][i]["date"];
    EXPECT_EQ(csv_lines[i + 1].substr(0, 11), date + ",");
    // In the table, each day's row holds its sunrise as hh:mm:ss.
    const std::string rise = j["results"][i]["rise_time"];
    EXPECT_NE(table.output.find(date + "  " + rise.substr(11, 8)), std::string::npos)
        << table.output;
  }
}

// Every table fits 80 columns.
TEST_F(NuvariToolTest, TablesFitEightyColumns) {
  for (const char* command :
       {"sun --place 'Buenos Aires' --date 2026-12-23", "sun --place Chicago --days 3",
        "moon --place Chicago --days 3", "moon --place Chicago",
        "planet all --place Chicago --date 2026-12-23T21:00", "planet mars --place Tokyo --days 3",
        "planet all --place Tokyo --days 2", "star --ra 6h45m --dec -16:43 --place Sydney",
        "sky --place Tokyo --date 2026-12-23T21:00", "sky --lat -89 --lon 0 --date 2026-06-21",
        "convert --date 2026-12-23T21:00 --lon 10", "chart --ra 1 --dec 2", "--place list"}) {
    const testing_support::ProgramRun run =
        Shell(std::string("NUVARI_NOW=2026-12-23T18:00Z nuvari ") + command);
    EXPECT_EQ(run.exit_code, 0) << command << run.error_output;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) {
      EXPECT_LE(cli_testing::Columns(line), 80u) << command << "\n" << line;
    }
  }
}

// Every command has its help with an example; the help is not an error.
TEST_F(NuvariToolTest, EachCommandHasHelpWithAnExample) {
  for (const char* command : {"sun", "moon", "planet", "star", "sky", "convert", "chart"}) {
    const testing_support::ProgramRun run = Shell(std::string("nuvari ") + command + " --help");
    EXPECT_EQ(run.exit_code, 0) << command;
    EXPECT_NE(run.output.find(std::string("Example: nuvari ") + command), std::string::npos)
        << run.output;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) {
      EXPECT_LE(cli_testing::Columns(line), 80u) << command << "\n" << line;
    }
  }
  const testing_support::ProgramRun top = Shell("nuvari --help");
  EXPECT_EQ(top.exit_code, 0);
  EXPECT_NE(top.output.find("nuvari sun --place Chicago --date tomorrow"), std::string::npos);
}

// "now" and "tomorrow" are those of the zone asked for: 00:30 Greenwich time on the 24th is
// still the 23rd in Chicago.
TEST_F(NuvariToolTest, NowIsTheLocalNowOfTheZone) {
  const json now = Answer("NUVARI_NOW=2026-12-24T00:30Z nuvari moon --place Chicago --json");
  EXPECT_EQ(now["results"][0]["position_time"], "2026-12-23T18:30:00-06:00");
  const json tomorrow =
      Answer("NUVARI_NOW=2026-12-24T00:30Z nuvari sun --place Tokyo --date tomorrow --json");
  EXPECT_EQ(tomorrow["results"][0]["date"], "2026-12-25");
}

std::string ScratchFolder() { return testing_support::MakeTemporaryFolder(); }

// A plotter that is missing is said so, with no crash and exit status 1.
TEST_F(NuvariToolTest, MissingPlotterIsSaidPlainly) {
  const std::string folder = ScratchFolder();
  const testing_support::ProgramRun run =
      Shell("NUVARI_PYTHON=/nonexistent/python3 nuvari sun --place Chicago --days 3 --plot '" +
            folder + "/run.png'");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.error_output.find("--plot: cannot run the plotter /nonexistent/python3"),
            std::string::npos)
      << run.error_output;
  EXPECT_NE(run.output.find("2026"), std::string::npos);  // the table came first
  testing_support::RemoveTree(folder);
}

// The file name reaches the plotter as an argument: quotes and a command substitution in it are
// only characters of the name.
TEST_F(NuvariToolTest, PlotDrawsIntoAFileNamedAsGiven) {
  if (Shell("/usr/bin/python3 -c 'import matplotlib'").exit_code != 0) {
    GTEST_SKIP() << "no matplotlib for /usr/bin/python3";
  }
  const std::string folder = ScratchFolder();
  const std::string name = folder + "/it's \"$(touch hacked)\".png";
  std::string quoted;
  for (const char c : name) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  for (const char* command : {"sun --place Chicago --days 30", "moon --place Chicago --days 30"}) {
    const testing_support::ProgramRun run =
        Shell("cd '" + folder + "' && nuvari " + command + " --csv --plot '" + quoted + "'");
    EXPECT_EQ(run.exit_code, 0) << run.error_output;
    std::ifstream png(name, std::ios::binary);
    char signature[8] = {};
    png.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG") << command;
    std::remove(name.c_str());
  }
  EXPECT_FALSE(std::ifstream(folder + "/hacked").good());
  testing_support::RemoveTree(folder);
}

}  // namespace

namespace {

// The README's answers are the tool's: each "    $ nuvari ..." block there, run with the "now"
// of the day it was asked, gives the lines under it.
TEST_F(NuvariToolTest, ReadmeAnswersAreWhatTheToolWrites) {
  std::ifstream readme(std::string(testing_paths::SourceDir()) + "/README.md");
  ASSERT_TRUE(readme.good());
  std::vector<std::string> lines;
  for (std::string line; std::getline(readme, line);) lines.push_back(line);
  int blocks = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].starts_with("    $ nuvari ")) continue;
    const std::string command = lines[i].substr(6);
    std::string expected;
    for (std::size_t k = i + 1; k < lines.size() && lines[k].starts_with("    "); ++k) {
      expected += lines[k].substr(4) + "\n";
    }
    const testing_support::ProgramRun run = Shell("NUVARI_NOW=2026-12-23T18:00Z " + command);
    EXPECT_EQ(run.exit_code, 0) << command;
    EXPECT_EQ(run.output, expected) << command;
    ++blocks;
  }
  EXPECT_GE(blocks, 3);  // the three questions at least
}

}  // namespace

// Chicago's sunsets fall near 0h Greenwich time in mid-March and mid-September, where the
// method answers minutes wrong or not at all: the run's sunsets go on smoothly, and each day
// alone is the same day of the run.
TEST_F(NuvariToolTest, SunsetsNearGreenwichMidnightGoOnSmoothly) {
  for (const std::string first : {"2027-03-06", "2027-09-06"}) {
    const json a = Answer("nuvari sun --place Chicago --date " + first + " --days 22 --json");
    const json& days = a["results"];
    ASSERT_EQ(days.size(), 22u);
    for (std::size_t i = 0; i < days.size(); ++i) {
      const json& d = days[i];
      ASSERT_TRUE(d["set_time"].is_string()) << d["date"];
      ASSERT_TRUE(d["dusk_time"].is_string()) << d["date"];
      ASSERT_TRUE(d["day_length_hours"].is_number()) << d["date"];
      if (i == 0) continue;
      const json& before = days[i - 1];
      int change = ClockSeconds(d["set_time"]) - ClockSeconds(before["set_time"]);
      const std::string zone = d["set_time"].get<std::string>().substr(19);
      if (zone != before["set_time"].get<std::string>().substr(19)) change -= 3600;  // the clock
      if (first[6] == '3') {
        EXPECT_GT(change, 0) << d["date"];
      } else {
        EXPECT_LT(change, 0) << d["date"];
      }
      EXPECT_LT(std::abs(change), 120) << d["date"];
      const double length_change =
          d["day_length_hours"].get<double>() - before["day_length_hours"].get<double>();
      EXPECT_LT(std::fabs(length_change), 5.0 / 60) << d["date"];
    }
    for (const std::size_t i : {std::size_t{9}, std::size_t{11}}) {
      const std::string date = days[i]["date"];
      EXPECT_EQ(Answer("nuvari sun --place Chicago --date " + date + " --json")["results"][0],
                days[i]);
    }
  }
}

// Sunsets within minutes of 0h Greenwich time against PyEphem (the Sun's upper limb at 34' below
// the horizon with no refraction model), local clock times of the day:
//   /usr/bin/python3 -c 'import ephem; o = ephem.Observer(); o.lat, o.lon = "41.88", "-87.63";
//     o.pressure = 0; o.horizon = "-0:34"; o.date = ephem.Date("2027/3/16") + 5 / 24.;
//     print(ephem.Date(o.next_setting(ephem.Sun()) - 5 / 24.))'
// and likewise for the other rows (Denver 39.74 N, 104.99 W, zone -7).
TEST_F(NuvariToolTest, SunsetsNearGreenwichMidnightAgreeWithAnEphemeris) {
  const struct {
    const char* place;
    const char* date;
    const char* sunset;
  } cases[] = {
      {"Chicago", "2027-03-16", "18:58:04"}, {"Chicago", "2027-03-17", "18:59:12"},
      {"Chicago", "2027-09-16", "18:58:26"}, {"Chicago", "2027-09-17", "18:56:41"},
      {"Denver", "2026-11-03", "16:55:30"},
  };
  for (const auto& c : cases) {
    const json a =
        Answer(std::string("nuvari sun --place ") + c.place + " --date " + c.date + " --json");
    const json& day = a["results"][0];
    ASSERT_TRUE(day["set_time"].is_string()) << c.place << " " << c.date;
    EXPECT_NEAR(ClockSeconds(day["set_time"]), ClockSeconds(c.sunset), 60)
        << c.place << " " << c.date;
  }
}

// New Delhi's June sunrises stay within minutes of 0h Greenwich time for weeks, with no trusted
// days near enough to interpolate from: the method's own time is given, marked approximate,
// and lies within a minute or two of PyEphem's (as above, 28.61 N, 77.21 E, zone +5:30):
//   /usr/bin/python3 -c 'import ephem; o = ephem.Observer(); o.lat, o.lon = "28.61", "77.21";
//     o.pressure = 0; o.horizon = "-0:34"; o.date = ephem.Date("2026/6/10") - 5.5 / 24.;
//     print(ephem.Date(o.next_rising(ephem.Sun()) + 5.5 / 24.))'
TEST_F(NuvariToolTest, ASunriseWithNothingToInterpolateFromIsTheMethodsOwnMarked) {
  const struct {
    const char* date;
    const char* sunrise;
  } cases[] = {{"2026-06-10", "05:22:46"}, {"2026-06-21", "05:23:55"}};
  for (const auto& c : cases) {
    const json a =
        Answer(std::string("nuvari sun --place \"New Delhi\" --date ") + c.date + " --json");
    const json& day = a["results"][0];
    ASSERT_TRUE(day["rise_time"].is_string()) << c.date;
    EXPECT_NEAR(ClockSeconds(day["rise_time"]), ClockSeconds(c.sunrise), 120) << c.date;
    EXPECT_NE(day["approximate"].get<std::string>().find("rise_time"), std::string::npos);
    EXPECT_TRUE(day["day_length_hours"].is_number()) << c.date;
  }
  const std::string table = Shell("nuvari sun --place \"New Delhi\" --date 2026-06-10").output;
  EXPECT_NE(table.find("~: the method's own time"), std::string::npos) << table;
}

// A star rises one sidereal day after its last rising; once a year that falls in the last
// 3m 56s of a Greenwich date, which the method cannot answer. Chicago sees Sirius rise then on
// 2027-01-14, halfway between the risings around it.
TEST_F(NuvariToolTest, AStarRisesEveryDayNearGreenwichMidnight) {
  const json a = Answer(
      "nuvari star --place Chicago --ra 6:45:09 --dec -16:42:58 --date 2027-01-10 --days 9 --json");
  const json& days = a["results"];
  ASSERT_EQ(days.size(), 9u);
  for (std::size_t i = 0; i < days.size(); ++i) {
    ASSERT_TRUE(days[i]["rise_time"].is_string()) << days[i]["date"];
    if (i == 0) continue;
    const int change = ClockSeconds(days[i]["rise_time"]) - ClockSeconds(days[i - 1]["rise_time"]);
    EXPECT_NEAR(change, -236, 60) << days[i]["date"];
  }
  EXPECT_EQ(days[4]["interpolated"], "rise_time");
}
