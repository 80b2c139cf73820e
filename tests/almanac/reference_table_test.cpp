// The event finder against the reference table (reference_events.tsv, written by
// reference/pyephem_events.py with PyEphem): the situations that break naive searches, each
// day's events matched one to one, on the right local date, within the accuracy promised.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "nuvari/almanac.h"
#include "tests/almanac/reference_rows.h"
#include "tests/support/paths.h"

namespace {

using namespace std::chrono;
using nuvari::almanac::Almanac;
using nuvari::almanac::Body;
using nuvari::almanac::Day;
using nuvari::almanac::Event;
using nuvari::almanac::EventKind;
using nuvari::almanac::Place;
using nuvari::almanac::Presence;
using nuvari::almanac::Zone;
using testing_reference::ReferenceRow;

// The almanac's days for one case and one body: every local date that the table has rows of.
struct CaseDays {
  Place place;
  std::vector<Day> days;
};

CaseDays DaysOf(const Almanac& almanac, const std::vector<const ReferenceRow*>& rows) {
  const ReferenceRow& first = *rows.front();
  CaseDays c{{first.latitude, first.longitude, Zone::Named(first.zone)}, {}};
  std::vector<year_month_day> dates;
  for (const ReferenceRow* r : rows) {
    if (dates.empty() || dates.back() != r->local_date) dates.push_back(r->local_date);
  }
  for (const year_month_day d : dates) {
    if (const auto star = testing_reference::StarNamed(first.body)) {
      c.days.push_back(almanac.DayOf(*star, c.place, d));
    } else {
      c.days.push_back(almanac.DayOf(*testing_reference::BodyNamed(first.body), c.place, d));
    }
  }
  return c;
}

std::string Describe(const ReferenceRow& r) {
  return r.case_name + " " + r.body + " " + r.kind + " " + r.utc_text;
}

class ReferenceTableTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    rows_ = new std::vector<ReferenceRow>(testing_reference::ReadRows(
        std::string(testing_paths::SourceDir()) + "/tests/almanac/reference_events.tsv"));
  }
  static void TearDownTestSuite() {
    delete rows_;
    rows_ = nullptr;
  }
  // The rows grouped by case and body, in the table's order.
  static std::map<std::string, std::vector<const ReferenceRow*>> Groups() {
    std::map<std::string, std::vector<const ReferenceRow*>> groups;
    for (const ReferenceRow& r : *rows_) groups[r.case_name + "/" + r.body].push_back(&r);
    return groups;
  }
  static std::vector<ReferenceRow>* rows_;
};
std::vector<ReferenceRow>* ReferenceTableTest::rows_ = nullptr;

TEST_F(ReferenceTableTest, CoversTheSituationsThatBreakNaiveSearches) {
  std::map<std::string, int> cases;
  for (const ReferenceRow& r : *rows_) ++cases[r.case_name];
  for (const char* name :
       {"polar_day", "polar_night", "two_moonsets", "two_moonrises", "moon_circumpolar",
        "grazing_sun_arctic_circle", "day_of_23_hours", "day_of_25_hours", "zone_plus_14",
        "zone_minus_12", "lord_howe_dst_ends", "lord_howe_dst_starts", "event_at_midnight"}) {
    EXPECT_GT(cases[name], 0) << name;
  }
}

// Every event of the reference is found once, of the same kind, within its tolerance, and no
// event is found that the reference does not have; a grazing event (its culmination within 0.1
// degree of the horizon) may be missing on either side.
TEST_F(ReferenceTableTest, EveryEventMatchedOneToOne) {
  const Almanac almanac;
  testing_reference::Figures figures;
  for (const auto& [key, rows] : Groups()) {
    const CaseDays c = DaysOf(almanac, rows);
    std::vector<std::pair<const Day*, const Event*>> found;
    for (const Day& d : c.days) {
      for (const Event& e : d.events) found.push_back({&d, &e});
    }
    std::vector<bool> used(found.size(), false);
    for (const ReferenceRow* r : rows) {
      if (!r->time || r->near) continue;
      const testing_reference::Slopes slopes = testing_reference::SlopesAt(almanac, c.place, *r);
      const double tolerance = testing_reference::ToleranceSeconds(*r, slopes);
      std::optional<std::size_t> best;
      double best_error = 0;
      for (std::size_t i = 0; i < found.size(); ++i) {
        if (used[i] || found[i].second->kind != r->event_kind) continue;
        const double error =
            static_cast<double>(found[i].second->time.time_since_epoch().count()) - *r->time;
        if (std::fabs(error) <= tolerance && (!best || std::fabs(error) < std::fabs(best_error))) {
          best = i;
          best_error = error;
        }
      }
      if (!best) {
        EXPECT_TRUE(r->grazing) << "not found within " << tolerance << " s: " << Describe(*r);
        continue;
      }
      used[*best] = true;
      figures.Add(*r, c.place, best_error);
      // On the reference's local date, unless the two lie either side of a midnight.
      const Day& day = *found[*best].first;
      if (day.date != r->local_date) {
        const double to_start =
            std::fabs(*r->time - static_cast<double>(day.start.time_since_epoch().count()));
        const double to_end =
            std::fabs(*r->time - static_cast<double>(day.end.time_since_epoch().count()));
        EXPECT_LE(std::fmin(to_start, to_end), tolerance) << "on another date: " << Describe(*r);
      }
      if (r->azimuth) {
        EXPECT_NEAR(found[*best].second->azimuth_deg, *r->azimuth,
                    testing_reference::AzimuthTolerance(slopes, tolerance))
            << Describe(*r);
      }
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
      if (used[i]) continue;
      const Event& e = *found[i].second;
      const bool near_grazing = testing_reference::NearGrazingRow(rows, e);
      EXPECT_TRUE(near_grazing) << "not in the reference: " << key << " "
                                << nuvari::almanac::NameOf(e.kind) << " at "
                                << e.time.time_since_epoch().count();
    }
  }
  figures.Print();
  // No bias in the Sun's events: an hour angle formed with the mean sidereal time for the
  // Sun's place of the true equinox put every one of them some 0.75 s late (the equation of
  // the equinoxes); the rounding to the second and the theory leave a tenth or two.
  EXPECT_LT(std::fabs(figures.Mean("Sun", "<=60")), 0.35);
}

// A day on which a horizon is not crossed says which side of it the body stays on.
TEST_F(ReferenceTableTest, UpAndDownAllDay) {
  const Almanac almanac;
  int checked = 0;
  for (const auto& [key, rows] : Groups()) {
    const CaseDays c = DaysOf(almanac, rows);
    for (const ReferenceRow* r : rows) {
      if (!r->presence) continue;
      for (const Day& d : c.days) {
        if (d.date != r->local_date) continue;
        const std::optional<Presence> p = testing_reference::PresenceOf(d, r->presence_horizon);
        ASSERT_TRUE(p.has_value()) << Describe(*r);
        // Where the body comes within 0.1 degree of the horizon, it may cross it here.
        if (*p == Presence::kRisesOrSets &&
            testing_reference::NearMissOn(rows, r->local_date, r->presence_horizon)) {
          continue;
        }
        EXPECT_EQ(*p, *r->presence) << Describe(*r);
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 0);
}

// Jupiter sets at Honolulu within half a second before local midnight on 2027-05-29/30 in the
// almanac (PyEphem: 0.15 s after it): the event belongs to the day it happens on, at that day's
// last second, where rounding to the nearest second would have moved it onto the next date; the
// next day has only its own setting, some three and a half minutes before its end.
TEST_F(ReferenceTableTest, EventAtMidnightBelongsToTheDayItHappensOn) {
  const Almanac almanac;
  const Place honolulu{21.31, -157.86, Zone::Named("Pacific/Honolulu")};
  const Day before = almanac.DayOf(Body::kJupiter, honolulu, year{2027} / 5 / 29);
  const Day day = almanac.DayOf(Body::kJupiter, honolulu, year{2027} / 5 / 30);
  ASSERT_FALSE(before.events.empty());
  EXPECT_EQ(before.events.back().kind, EventKind::kSet);
  EXPECT_EQ(before.events.back().time, before.end - seconds{1});
  EXPECT_EQ(before.end, day.start);
  EXPECT_EQ(honolulu.zone.ToLocal(day.start), local_days{year{2027} / 5 / 30});
  int sets = 0;
  for (const Event& e : day.events) {
    EXPECT_GE(e.time, day.start);
    EXPECT_LT(e.time, day.end);
    if (e.kind == EventKind::kSet) {
      ++sets;
      EXPECT_GT(e.time, day.start + minutes{1});
      EXPECT_LT(e.time, day.end - minutes{3});
    }
  }
  EXPECT_EQ(sets, 1);
}

}  // namespace
