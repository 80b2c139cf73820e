// The built `nuvari` run through bash: its answers against the almanac's own (asked in this
// process) and against PyEphem's reference table, its messages and exit codes for bad input, its
// three output forms and the plot. Convert and chart answer as nuvari1's methods do (asked
// through autocall).
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "nuvari/almanac.h"
#include "tests/almanac/reference_rows.h"
#include "tests/cli/tool_run.h"
#include "tests/support/component_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/row_name.h"

namespace {

namespace almanac = nuvari::almanac;
using cli_testing::ClockSeconds;
using cli_testing::Direct;
using cli_testing::ResultSeconds;
using cli_testing::Shell;
using nlohmann::json;

constexpr int kDay = 86400;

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

const almanac::Almanac& TheAlmanac() {
  static const almanac::Almanac* const a = new almanac::Almanac;
  return *a;
}

// The UT instant of an ISO local time with its offset, "2027-06-21T12:45:56+02:00".
almanac::Seconds InstantOf(const std::string& iso) {
  const auto number = [&](std::size_t at, std::size_t n) { return std::stoi(iso.substr(at, n)); };
  const std::chrono::year_month_day date{std::chrono::year{number(0, 4)},
                                         std::chrono::month{static_cast<unsigned>(number(5, 2))},
                                         std::chrono::day{static_cast<unsigned>(number(8, 2))}};
  const int offset = (iso[19] == '-' ? -1 : 1) * (number(20, 2) * 60 + number(23, 2));
  return std::chrono::sys_days{date} + std::chrono::hours{number(11, 2)} +
         std::chrono::minutes{number(14, 2) - offset} + std::chrono::seconds{number(17, 2)};
}

// An ISO local time in the zone, as the tool writes it.
std::string IsoOf(almanac::Seconds t, const almanac::Zone& zone) {
  const long long offset = zone.OffsetAt(t).count() / 60;
  const auto local = zone.ToLocal(t);
  const auto day = std::chrono::floor<std::chrono::days>(local);
  const std::chrono::year_month_day ymd{std::chrono::sys_days{day.time_since_epoch()}};
  const long long s = (local - day).count();
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}{:02}:{:02}",
                     static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                     static_cast<unsigned>(ymd.day()), s / 3600, s / 60 % 60, s % 60,
                     offset < 0 ? '-' : '+', std::llabs(offset) / 60, std::llabs(offset) % 60);
}

std::chrono::year_month_day DateOf(const std::string& text) {
  return std::chrono::year_month_day{
      std::chrono::floor<std::chrono::days>(InstantOf(text + "T00:00:00+00:00"))};
}

// The JSON keys of the events of a day, by the almanac's kind.
const std::map<almanac::EventKind, std::string>& EventKeys() {
  static const std::map<almanac::EventKind, std::string> keys = {
      {almanac::EventKind::kAstronomicalDawn, "astronomical_dawn_time"},
      {almanac::EventKind::kNauticalDawn, "nautical_dawn_time"},
      {almanac::EventKind::kCivilDawn, "civil_dawn_time"},
      {almanac::EventKind::kRise, "rise_time"},
      {almanac::EventKind::kTransit, "transit_time"},
      {almanac::EventKind::kSet, "set_time"},
      {almanac::EventKind::kCivilDusk, "civil_dusk_time"},
      {almanac::EventKind::kNauticalDusk, "nautical_dusk_time"},
      {almanac::EventKind::kAstronomicalDusk, "astronomical_dusk_time"},
  };
  return keys;
}

// Every event instant of a day's record under a key: the first, and the later ones of
// "second_events" ("set_time=ISO ...").
std::vector<almanac::Seconds> EventsOf(const json& record, const std::string& key) {
  std::vector<almanac::Seconds> found;
  if (!record.contains(key) || !record[key].is_string()) return found;
  found.push_back(InstantOf(record[key]));
  std::istringstream more(record.value("second_events", std::string{}));
  for (std::string word; more >> word;) {
    if (word.starts_with(key + "=")) found.push_back(InstantOf(word.substr(key.size() + 1)));
  }
  return found;
}

// --- the answers are the almanac's --------------------------------------------------------------

// One question to the tool and the almanac's answer to it. The base row is the Sun's rising at
// Chicago tomorrow; each row says only what it changes.
struct EventRow {
  const char* name;
  std::string command = "sun";
  std::string where = "--place Chicago";
  double latitude = 41.88, longitude = -87.63;
  std::string zone = "America/Chicago";
  std::string date = "2026-12-24";
  std::optional<almanac::Body> body = almanac::Body::kSun;
  std::optional<almanac::Star> star = std::nullopt;
  almanac::EventKind kind = almanac::EventKind::kRise;
};

void PrintTo(const EventRow& row, std::ostream* out) { *out << row.name; }

class NuvariEventTest : public NuvariToolTest, public ::testing::WithParamInterface<EventRow> {};

// The tool's time of an event is the almanac's, in the zone's clock with its offset of the day,
// and the record's date is the local date asked for; so are the azimuth and, for a transit, the
// altitude.
TEST_P(NuvariEventTest, EventIsTheAlmanacsInLocalClockTime) {
  const EventRow& row = GetParam();
  const json a =
      Answer("nuvari " + row.command + " " + row.where + " --date " + row.date + " --json");
  ASSERT_EQ(a["results"].size(), 1u) << a.dump();
  const json& record = a["results"][0];
  const almanac::Place place{row.latitude, row.longitude, almanac::Zone::Named(row.zone)};
  const almanac::Day day = row.star ? TheAlmanac().DayOf(*row.star, place, DateOf(row.date))
                                    : TheAlmanac().DayOf(*row.body, place, DateOf(row.date));
  const auto event = std::find_if(day.events.begin(), day.events.end(),
                                  [&](const almanac::Event& e) { return e.kind == row.kind; });
  ASSERT_NE(event, day.events.end()) << "the almanac has no such event";
  const std::string key = EventKeys().at(row.kind);
  ASSERT_TRUE(record[key].is_string()) << record.dump();
  EXPECT_EQ(record[key], IsoOf(event->time, place.zone));
  EXPECT_EQ(record[key].get<std::string>().substr(0, 10), row.date);
  if (row.kind == almanac::EventKind::kTransit) {
    EXPECT_NEAR(record["transit_altitude"].get<double>(), event->altitude_deg, 0.05);
  }
  if (row.kind == almanac::EventKind::kRise && record.contains("rise_azimuth")) {
    EXPECT_NEAR(record["rise_azimuth"].get<double>(), event->azimuth_deg, 0.05);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Days, NuvariEventTest,
    ::testing::Values(
        EventRow{"SunriseInChicagoTomorrow"},
        // A summer sunset after Greenwich midnight, in daylight time.
        EventRow{.name = "SummerSunsetInDaylightTime",
                 .date = "2026-06-21",
                 .kind = almanac::EventKind::kSet},
        EventRow{.name = "Noon", .date = "2027-03-20", .kind = almanac::EventKind::kTransit},
        EventRow{.name = "CivilDawn", .kind = almanac::EventKind::kCivilDawn},
        EventRow{.name = "NauticalDusk",
                 .date = "2027-03-15",
                 .kind = almanac::EventKind::kNauticalDusk},
        EventRow{.name = "AstronomicalDawn", .kind = almanac::EventKind::kAstronomicalDawn},
        EventRow{.name = "MoonriseOnNewYearsDay",
                 .command = "moon",
                 .date = "2027-01-01",
                 .body = almanac::Body::kMoon},
        EventRow{.name = "MoonTransitInTokyo",
                 .command = "moon",
                 .where = "--place Tokyo",
                 .latitude = 35.68,
                 .longitude = 139.69,
                 .zone = "Asia/Tokyo",
                 .date = "2027-01-05",
                 .body = almanac::Body::kMoon,
                 .kind = almanac::EventKind::kTransit},
        EventRow{.name = "JupiterSets",
                 .command = "planet jupiter",
                 .date = "2026-12-23",
                 .body = almanac::Body::kJupiter,
                 .kind = almanac::EventKind::kSet},
        EventRow{.name = "SaturnTransit",
                 .command = "planet saturn",
                 .date = "2027-09-01",
                 .body = almanac::Body::kSaturn,
                 .kind = almanac::EventKind::kTransit},
        // A half-hour zone: no half hour lost or gained.
        EventRow{.name = "StarInAHalfHourZone",
                 .command = "star --ra 5h55m10s --dec +7:24:25 --epoch 2020.47",
                 .where = "--place 'New Delhi'",
                 .latitude = 28.61,
                 .longitude = 77.21,
                 .zone = "Asia/Kolkata",
                 .date = "2020-06-21",
                 .body = std::nullopt,
                 .star = almanac::Star{5 + 55 / 60.0 + 10 / 3600.0, 7 + 24 / 60.0 + 25 / 3600.0,
                                       2020.47}},
        EventRow{.name = "StarOfTheEquinoxOf2000",
                 .command = "star --ra 6h45m08.9s --dec -16:42:58 --epoch 2000",
                 .where = "--place Sydney",
                 .latitude = -33.87,
                 .longitude = 151.21,
                 .zone = "Australia/Sydney",
                 .date = "2026-12-23",
                 .body = std::nullopt,
                 .star = almanac::Star{6 + 45 / 60.0 + 8.9 / 3600.0,
                                       -(16 + 42 / 60.0 + 58 / 3600.0), 2000}}),
    testing_support::RowName());

// "Where is Jupiter tonight?", the Moon's phase on New Year's Day and a star carried to the
// date: the places are the almanac's at the instant asked.
TEST_F(NuvariToolTest, PlacesAreTheAlmanacsAtTheInstantAsked) {
  const almanac::Place chicago{41.88, -87.63, almanac::Zone::Named("America/Chicago")};
  const almanac::Seconds nine_pm =
      std::chrono::sys_days{std::chrono::year{2026} / 12 / 24} + std::chrono::hours{3};
  const json p =
      Answer("nuvari planet jupiter --place Chicago --date 2026-12-23T21:00 --json")["results"][0];
  const almanac::Position jupiter = TheAlmanac().PositionOf(almanac::Body::kJupiter, nine_pm);
  const almanac::Horizontal up =
      TheAlmanac().HorizontalOf(almanac::Body::kJupiter, chicago, nine_pm);
  EXPECT_NEAR(p["ra_hours"].get<double>(), jupiter.ra_hours, 1e-6);
  EXPECT_NEAR(p["dec_degrees"].get<double>(), jupiter.dec_deg, 1e-6);
  EXPECT_NEAR(p["magnitude"].get<double>(), jupiter.magnitude, 0.005);
  EXPECT_NEAR(p["distance_au"].get<double>(), jupiter.distance_au, 1e-5);
  EXPECT_NEAR(p["altitude"].get<double>(), up.altitude_deg, 0.05);
  EXPECT_NEAR(p["azimuth"].get<double>(), up.azimuth_deg, 0.05);

  const json m = Answer("nuvari moon --place Chicago --date 2027-01-01 --json")["results"][0];
  const almanac::Seconds noon =
      std::chrono::sys_days{std::chrono::year{2027} / 1 / 1} + std::chrono::hours{18};
  const almanac::Position moon = TheAlmanac().PositionOf(almanac::Body::kMoon, noon);
  EXPECT_NEAR(m["illuminated_percent"].get<double>(), moon.illuminated_fraction * 100, 0.05);
  EXPECT_NEAR(m["distance_km"].get<double>(), moon.distance_km, 0.5);
  EXPECT_EQ(m["trend"], "waning");

  const json s = Answer(
      "nuvari star --ra 6h45m08.9s --dec -16:42:58 --epoch 2000 --place Sydney "
      "--date 2026-12-23 --json")["results"][0];
  const almanac::Star sirius{6 + 45 / 60.0 + 8.9 / 3600.0, -(16 + 42 / 60.0 + 58 / 3600.0), 2000};
  const almanac::Position of_date = TheAlmanac().PositionOf(
      sirius, std::chrono::sys_days{std::chrono::year{2026} / 12 / 23} + std::chrono::hours{1});
  EXPECT_NEAR(s["ra_hours"].get<double>(), of_date.ra_hours, 1e-6);
  EXPECT_NEAR(s["dec_degrees"].get<double>(), of_date.dec_deg, 1e-6);
  EXPECT_GT(std::fabs(of_date.ra_hours - sirius.ra_hours), 60 / 3600.0);  // it moved
}

// Every event of the reference table's days (PyEphem's), through the tool: each of the tool's
// events matches one of the table's within the almanac's tolerance, none is missing and none
// extra, and a day without a crossing is "up all day" or "down all day" in the JSON and the CSV
// alike, where a day that has a crossing but not of one kind (no moonset) says so by an empty
// time beside "rises or sets". A grazing event is exempt. An event within its tolerance of a
// midnight may be on the date beside the table's: the two lie either side of it.
TEST_F(NuvariToolTest, EveryEventOfTheReferenceDaysMatchesPyEphems) {
  const std::vector<testing_reference::ReferenceRow> rows = testing_reference::ReadRows(
      std::string(testing_paths::SourceDir()) + "/tests/almanac/reference_events.tsv");
  ASSERT_FALSE(rows.empty());
  const auto date_text = [](std::chrono::year_month_day d) {
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(d.year()),
                       static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  };
  // Case and body, then date.
  std::map<std::string, std::map<std::string, std::vector<const testing_reference::ReferenceRow*>>>
      cases;
  for (const auto& r : rows) {
    cases[r.case_name + " " + r.body][date_text(r.local_date)].push_back(&r);
  }
  static const std::map<std::string, std::string> kPresenceKeys = {
      {"rise", "presence"},
      {"civil", "civil_presence"},
      {"nautical", "nautical_presence"},
      {"astronomical", "astronomical_presence"}};
  struct ToolEvent {
    almanac::Seconds time;
    std::string date;
  };
  int compared = 0;
  for (const auto& [name, dates] : cases) {
    SCOPED_TRACE(name);
    const testing_reference::ReferenceRow& first = *dates.begin()->second.front();
    const almanac::Place place{first.latitude, first.longitude, almanac::Zone::Named(first.zone)};
    std::string command;
    if (const auto star = testing_reference::StarNamed(first.body)) {
      command =
          fmt::format("star --ra {:.6f} --dec {:.6f} --epoch 2000", star->ra_hours, star->dec_deg);
    } else if (first.body == "Sun" || first.body == "Moon") {
      command = first.body == "Sun" ? "sun" : "moon";
    } else {
      command = "planet " + first.body;
    }
    // The tool's events of every date of the case, by key.
    std::map<std::string, std::vector<ToolEvent>> tool;
    for (const auto& [date, members] : dates) {
      SCOPED_TRACE(date);
      const std::string where = fmt::format("--lat {:.6f} --lon {:.6f} --tz {} --date {}",
                                            first.latitude, first.longitude, first.zone, date);
      const json a = Answer("nuvari " + command + " " + where + " --json");
      ASSERT_EQ(a["results"].size(), 1u);
      const json& record = a["results"][0];
      const testing_support::ProgramRun csv = Shell("nuvari " + command + " " + where + " --csv");
      for (const auto& [kind, key] : EventKeys()) {
        for (const almanac::Seconds t : EventsOf(record, key)) tool[key].push_back({t, date});
      }
      for (const testing_reference::ReferenceRow* r : members) {
        if (!r->presence) continue;
        const std::string shown =
            *r->presence == almanac::Presence::kUpAllDay ? "up all day" : "down all day";
        EXPECT_EQ(record[kPresenceKeys.at(r->presence_horizon)], shown) << r->kind;
        EXPECT_NE(csv.output.find("," + shown), std::string::npos) << csv.output;
        ++compared;
      }
    }
    for (const auto& [kind, key] : EventKeys()) {
      if (command != "sun" && key.find("dawn") != std::string::npos) continue;
      if (command != "sun" && key.find("dusk") != std::string::npos) continue;
      std::vector<ToolEvent>& found = tool[key];
      std::set<std::string> grazing_dates;
      for (const auto& [date, members] : dates) {
        for (const testing_reference::ReferenceRow* r : members) {
          if (!r->time || r->event_kind != kind) continue;
          if (r->grazing) {
            grazing_dates.insert(date);
            continue;
          }
          const double tolerance = testing_reference::ToleranceSeconds(
              *r, testing_reference::SlopesAt(TheAlmanac(), place, *r));
          const auto error = [&](const ToolEvent& e) {
            return std::fabs(static_cast<double>(e.time.time_since_epoch().count()) - *r->time);
          };
          auto near = found.end();
          for (auto e = found.begin(); e != found.end(); ++e) {
            if (error(*e) <= tolerance + 1 && (near == found.end() || error(*e) < error(*near))) {
              near = e;
            }
          }
          EXPECT_NE(near, found.end()) << key << " " << r->utc_text << " missing on " << date;
          if (near == found.end()) continue;
          if (near->date != date) {
            const std::chrono::local_days day{r->local_date};
            const double midnights[2] = {
                static_cast<double>(place.zone.ToGreenwich(std::chrono::local_seconds{day})
                                        .time_since_epoch()
                                        .count()),
                static_cast<double>(
                    place.zone.ToGreenwich(std::chrono::local_seconds{day + std::chrono::days{1}})
                        .time_since_epoch()
                        .count())};
            EXPECT_LE(
                std::fmin(std::fabs(*r->time - midnights[0]), std::fabs(*r->time - midnights[1])),
                tolerance + 1)
                << key << " " << r->utc_text << " on " << near->date << ", not " << date;
          }
          found.erase(near);
          ++compared;
        }
      }
      for (const ToolEvent& e : found) {
        EXPECT_TRUE(grazing_dates.contains(e.date))
            << key << " " << e.date << ": " << e.time.time_since_epoch().count() << " extra";
      }
    }
  }
  EXPECT_GT(compared, 200);
}

// Jupiter sets at Honolulu in the last half second of 2027-05-29: the table, the JSON and the
// CSV show it at 23:59:59 on that date, and the next date does not begin with it.
TEST_F(NuvariToolTest, AnEventJustBeforeMidnightStaysOnItsDate) {
  const std::string where = "--lat 21.31 --lon -157.86 --tz Pacific/Honolulu --date ";
  const std::string before = "nuvari planet Jupiter " + where + "2027-05-29";
  const json record = Answer(before + " --json")["results"][0];
  EXPECT_EQ(record["second_events"], "set_time=2027-05-29T23:59:59-10:00");
  EXPECT_NE(Shell(before + " --csv").output.find(",set_time=2027-05-29T23:59:59-10:00"),
            std::string::npos);
  EXPECT_NE(
      Shell("nuvari events " + where + "2027-05-29").output.find("23:59:59 HST  Jupiter  set"),
      std::string::npos);
  const json next = Answer("nuvari planet Jupiter " + where + "2027-05-30 --json")["results"][0];
  EXPECT_EQ(next["set_time"], "2027-05-30T23:56:30-10:00");
  EXPECT_EQ(next["second_events"], "");
}

// A day with a crossing but none of a kind says "rises or sets" beside an empty time, and
// a day of "up all day" has no time at all: JSON and CSV tell them apart.
TEST_F(NuvariToolTest, NoEventIsToldFromUpOrDownAllDay) {
  // Tromso at midsummer and midwinter.
  const std::string tromso = "--place Tromso --json --date ";
  const json summer = Answer("nuvari sun " + tromso + "2027-06-21")["results"][0];
  EXPECT_TRUE(summer["rise_time"].is_null());
  EXPECT_EQ(summer["presence"], "up all day");
  EXPECT_EQ(summer["day_length_hours"], 24.0);
  EXPECT_TRUE(summer["transit_time"].is_string());
  const json winter = Answer("nuvari sun " + tromso + "2027-12-21")["results"][0];
  EXPECT_TRUE(winter["set_time"].is_null());
  EXPECT_EQ(winter["presence"], "down all day");
  EXPECT_EQ(winter["civil_presence"], "rises or sets");
  EXPECT_TRUE(winter["civil_dawn_time"].is_string());
  // A month of moonrises at London: one day has none, though the Moon rises and sets.
  const json month = Answer("nuvari moon --place London --date 2027-06-01 --days 30 --json");
  int without = 0;
  for (const json& day : month["results"]) {
    for (const char* key : {"rise_time", "set_time"}) {
      if (!day[key].is_null()) continue;
      ++without;
      EXPECT_EQ(day["presence"], "rises or sets") << day["date"];
    }
  }
  EXPECT_GE(without, 1);
  const std::string table = Shell("nuvari sun --place Tromso --date 2027-06-21").output;
  EXPECT_NE(table.find("up all day"), std::string::npos) << table;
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

// Both atlases' charts as the method gives them; the base row is Betelgeuse's place, and south
// of the equator by less than a degree the minutes carry the sign.
TEST_F(NuvariToolTest, ChartNumbersAreTheMethods) {
  const json base = {{"h", 5}, {"MR", 55}, {"d", 7}, {"MD", 24}};
  const struct {
    const char* options;
    json overrides;
  } rows[] = {
      {"--ra 5h55m --dec +7:24", json::object()},
      {"--ra 0:30 --dec -0:30", {{"h", 0}, {"MR", 30}, {"d", -0.0}, {"MD", -30}}},
      {"--ra 23:59 --dec -89:30", {{"h", 23}, {"MR", 59}, {"d", -89}, {"MD", -30}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.options);
    json args = base;
    args.update(row.overrides);
    const json chart = Direct("Chart", args);
    const json a = Answer(std::string("nuvari chart ") + row.options + " --json");
    EXPECT_EQ(a["results"][0]["chart_of_26"], chart["s"]);
    EXPECT_EQ(a["results"][0]["chart_of_473"], chart["U"]);
  }
}

// The searches over a span are the almanac's, in the zone's clock: the phases of a quarter, the
// seasons of a year in Sydney (whose clocks change twice in it) and the planets' phenomena.
TEST_F(NuvariToolTest, PhasesSeasonsAndPhenomenaAreTheAlmanacs) {
  const almanac::Zone tokyo = almanac::Zone::Named("Asia/Tokyo");
  const auto local_midnight = [](const almanac::Zone& zone, int y, unsigned m, unsigned d) {
    return zone.ToGreenwich(std::chrono::local_days{std::chrono::year{y} / std::chrono::month{m} /
                                                    std::chrono::day{d}});
  };
  const json phases =
      Answer("nuvari phases --from 2027-01-01 --to 2027-03-31 --place Tokyo --json")["results"];
  const std::vector<almanac::MoonPhase> expected_phases =
      TheAlmanac().MoonPhases(local_midnight(tokyo, 2027, 1, 1), local_midnight(tokyo, 2027, 4, 1));
  ASSERT_EQ(phases.size(), expected_phases.size());
  ASSERT_GE(phases.size(), 12u);
  for (std::size_t i = 0; i < phases.size(); ++i) {
    EXPECT_EQ(phases[i]["phase"], almanac::NameOf(expected_phases[i].kind));
    EXPECT_EQ(phases[i]["time"], IsoOf(expected_phases[i].time, tokyo));
  }

  const almanac::Zone sydney = almanac::Zone::Named("Australia/Sydney");
  const json seasons = Answer("nuvari seasons --year 2027 --place Sydney --json")["results"];
  const std::vector<almanac::Season> expected_seasons =
      TheAlmanac().Seasons(local_midnight(sydney, 2027, 1, 1), local_midnight(sydney, 2028, 1, 1));
  ASSERT_EQ(seasons.size(), 4u);
  ASSERT_EQ(expected_seasons.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(seasons[i]["season"], almanac::NameOf(expected_seasons[i].kind));
    EXPECT_EQ(seasons[i]["time"], IsoOf(expected_seasons[i].time, sydney));
  }
  EXPECT_EQ(seasons[0]["time"].get<std::string>().substr(19), "+11:00");  // daylight time
  EXPECT_EQ(seasons[1]["time"].get<std::string>().substr(19), "+10:00");

  const json phenomena = Answer("nuvari phenomena --year 2027 --json")["results"];
  const std::vector<almanac::Phenomenon> expected = TheAlmanac().Phenomena(
      local_midnight(almanac::Zone{}, 2027, 1, 1), local_midnight(almanac::Zone{}, 2028, 1, 1));
  ASSERT_EQ(phenomena.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(phenomena[i]["planet"], almanac::NameOf(expected[i].body));
    EXPECT_EQ(phenomena[i]["phenomenon"], almanac::NameOf(expected[i].kind));
    EXPECT_EQ(phenomena[i]["time"], IsoOf(expected[i].time, almanac::Zone{}));
  }
}

// `events` holds every body's events of the local day in time order, the same as each body's
// own command gives, and the day's phase of the Moon.
TEST_F(NuvariToolTest, EventsOfADayAreEveryBodysInTimeOrder) {
  const std::string where = "--place Tokyo --date 2027-01-08 --json";
  const json events = Answer("nuvari events " + where)["results"];
  std::multiset<std::string> listed;
  std::string last;
  for (const json& e : events) {
    const std::string time = e["time"];
    EXPECT_LE(InstantOf(last.empty() ? time : last), InstantOf(time)) << time;
    last = time;
    listed.insert(e["body"].get<std::string>() + " " + e["event"].get<std::string>() + " " + time);
  }
  const json sun = Answer("nuvari sun " + where)["results"][0];
  for (const auto& [kind, key] : EventKeys()) {
    for (const almanac::Seconds t : EventsOf(sun, key)) {
      EXPECT_EQ(listed.count("Sun " + std::string(almanac::NameOf(kind)) + " " +
                             IsoOf(t, almanac::Zone::Named("Asia/Tokyo"))),
                1u)
          << key;
    }
  }
  // The Moon's next phase from the day's first instant is the new moon of that morning.
  const json moon =
      Answer("nuvari moon --place Tokyo --date 2027-01-08T00:00 --json")["results"][0];
  EXPECT_EQ(listed.count("Moon new moon " + moon["next_new_moon"].get<std::string>()), 1u);
  for (const char* key : {"rise_time", "transit_time", "set_time"}) {
    if (!moon[key].is_string()) continue;
    const std::string kind = std::string(key).substr(0, std::string(key).find('_'));
    EXPECT_EQ(listed.count("Moon " + kind + " " + moon[key].get<std::string>()), 1u) << key;
  }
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
        BadInput{"YearBeforeTheAlmanacs", "sun --place Chicago --date 1599-12-31",
                 "--date: '1599-12-31' is out of range", "years 1600 to 2500"},
        BadInput{"YearAfterTheAlmanacs", "moon --place Chicago --date 2501-01-01",
                 "--date: '2501-01-01' is out of range", "years 1600 to 2500"},
        BadInput{"RunPastTheAlmanacs", "sun --place Chicago --date 2500-12-01 --days 40",
                 "--days: '40' runs past 2500-12-31", "2500-12-31"},
        BadInput{"YearBeforeTheGregorianCalendar", "convert --date 1500-01-01",
                 "--date: '1500-01-01' is out of range", "years 1583 to 9999"},
        BadInput{"PhasesBackwards", "phases --from 2027-03-01 --to 2027-02-01",
                 "--to: '2027-02-01' is before --from", "on or after"},
        BadInput{"PhasesOverACentury", "phases --from 1700-01-01 --to 1850-01-01",
                 "--to: '1850-01-01' is more than 100 years", "at most 100 years"},
        BadInput{"SeasonsOfAYearOutOfRange", "seasons --year 3000",
                 "--year: '3000' is out of range", "1600 to 2500"},
        BadInput{"PhenomenaOfNoYear", "phenomena --year soon", "--year: 'soon' is not a year",
                 "1600 to 2500"},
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
                 "--epoch: '1200' is out of range", "1600 to 2500"},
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
    // In the table, each day's row holds its civil dawn as hh:mm and its sunrise as hh:mm:ss.
    const std::string dawn = j["results"][i]["civil_dawn_time"];
    const std::string rise = j["results"][i]["rise_time"];
    EXPECT_NE(table.output.find(date + "  " + dawn.substr(11, 5) + "  " + rise.substr(11, 8)),
              std::string::npos)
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
  const testing_support::ProgramRun run = Shell(
      "NUVARI_PYTHON=/nonexistent/python3 nuvari sun --place Chicago --date 2026-06-21 "
      "--days 3 --plot '" +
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
  // The daylight chart, the Moon's run, and the sky from the place (here with nothing above the
  // horizon, too, which still draws the horizon).
  for (const char* command :
       {"sun --place Chicago --days 30", "sun --place Tromso --date 2027-05-01 --days 120",
        "moon --place Chicago --days 30", "sky --place Tokyo --date 2026-12-23T21:00",
        "sky --lat -89 --lon 0 --date 2026-06-21T12:00"}) {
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

// Chicago's sunsets fall near 0h Greenwich time in mid-March and mid-September: the run's
// sunsets go on smoothly, and each day alone is the same day of the run.
TEST_F(NuvariToolTest, SunsetsNearGreenwichMidnightGoOnSmoothly) {
  for (const std::string first : {"2027-03-06", "2027-09-06"}) {
    const json a = Answer("nuvari sun --place Chicago --date " + first + " --days 22 --json");
    const json& days = a["results"];
    ASSERT_EQ(days.size(), 22u);
    for (std::size_t i = 0; i < days.size(); ++i) {
      const json& d = days[i];
      ASSERT_TRUE(d["set_time"].is_string()) << d["date"];
      ASSERT_TRUE(d["civil_dusk_time"].is_string()) << d["date"];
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

// Events within minutes of 0h Greenwich time against PyEphem (the Sun's upper limb at 34' below
// the horizon with no refraction model), local clock times of the day:
//   /usr/bin/python3 -c 'import ephem; o = ephem.Observer(); o.lat, o.lon = "41.88", "-87.63";
//     o.pressure = 0; o.horizon = "-0:34"; o.date = ephem.Date("2027/3/16") + 5 / 24.;
//     print(ephem.Date(o.next_setting(ephem.Sun()) - 5 / 24.))'
// and likewise for the other rows, each with its zone's offset of the day (Denver 39.74 N,
// 104.99 W; New Delhi 28.61 N, 77.21 E, whose June sunrises stay near 0h Greenwich time for
// weeks; Reykjavik 64.15 N, 21.94 W on Greenwich time, whose June sunsets fall minutes before
// local midnight).
TEST_F(NuvariToolTest, EventsNearGreenwichMidnightAgreeWithAnEphemeris) {
  const struct {
    const char* place;
    const char* date;
    const char* key;
    const char* time;
  } cases[] = {
      {"Chicago", "2027-03-16", "set_time", "18:58:04"},
      {"Chicago", "2027-03-17", "set_time", "18:59:12"},
      {"Chicago", "2027-09-16", "set_time", "18:58:26"},
      {"Chicago", "2027-09-17", "set_time", "18:56:41"},
      {"Denver", "2026-11-03", "set_time", "16:55:30"},
      {"Denver", "2027-03-20", "set_time", "19:11:55"},
      {"'New Delhi'", "2026-06-10", "rise_time", "05:22:46"},
      {"'New Delhi'", "2026-06-21", "rise_time", "05:23:55"},
      {"Reykjavik", "2027-06-12", "set_time", "23:55:21"},
      {"Reykjavik", "2027-06-13", "set_time", "23:56:58"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.place) + " " + c.date);
    const json a =
        Answer(std::string("nuvari sun --place ") + c.place + " --date " + c.date + " --json");
    const json& day = a["results"][0];
    ASSERT_TRUE(day[c.key].is_string());
    EXPECT_EQ(day[c.key].get<std::string>().substr(0, 10), c.date);
    EXPECT_NEAR(ClockSeconds(day[c.key]), ClockSeconds(c.time), 30);
    EXPECT_TRUE(day["day_length_hours"].is_number());
  }
}

// A star rises one sidereal day after its last rising, 3m 56s earlier on the clock each day,
// through the days when its rising falls near 0h Greenwich time (Sirius at Chicago around
// 2027-01-14).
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
}
