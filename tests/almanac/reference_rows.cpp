/*
 * Reads the tab-separated reference table into rows and decides how far the almanac may differ
 * from each. ReadRows sorts every accepted line into one of three shapes: a horizon not crossed, a
 * near miss, or an event with a time. For an event, SlopesAt measures the body's motion around
 * that time, ToleranceSeconds turns it into a time limit, and AzimuthTolerance needs both results.
 * NearGrazingRow and NearMissOn tell when a disagreement is excusable. Figures groups the errors
 * under text keys that Add builds and Mean takes apart, so the two must agree on the key's format.
 */
#include "tests/almanac/reference_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace testing_reference {
namespace {

using namespace std::chrono;
using nuvari::almanac::Body;
using nuvari::almanac::EventKind;
using nuvari::almanac::Presence;

// An empty field between two tabs is kept, but one after a final tab is lost, because getline
// finds nothing left to read. A row therefore needs text, such as "-", in its last column to count
// as ten.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, '\t')) fields.push_back(field);
  return fields;
}

year_month_day DateOf(const std::string& text) {
  int y = 0;
  unsigned m = 0, d = 0;
  std::sscanf(text.c_str(), "%d-%u-%u", &y, &m, &d);
  return year{y} / month{m} / day{d};
}

// UT seconds since 1970, with the fraction kept: "1970-01-02T01:02:03.50" gives 86400 + 3600 + 120
// + 3.5 = 90123.5.
double SecondsOf(const std::string& text) {
  int y = 0, h = 0, mi = 0;
  unsigned mo = 0, d = 0;
  double s = 0;
  std::sscanf(text.c_str(), "%d-%u-%uT%d:%d:%lf", &y, &mo, &d, &h, &mi, &s);
  const sys_days date{year{y} / month{mo} / day{d}};
  return static_cast<double>(sys_seconds{date}.time_since_epoch().count()) + h * 3600.0 +
         mi * 60.0 + s;
}

std::optional<EventKind> KindNamed(const std::string& kind) {
  static const std::map<std::string, EventKind> kinds = {
      {"rise", EventKind::kRise},
      {"set", EventKind::kSet},
      {"transit", EventKind::kTransit},
      {"civil_dawn", EventKind::kCivilDawn},
      {"civil_dusk", EventKind::kCivilDusk},
      {"nautical_dawn", EventKind::kNauticalDawn},
      {"nautical_dusk", EventKind::kNauticalDusk},
      {"astronomical_dawn", EventKind::kAstronomicalDawn},
      {"astronomical_dusk", EventKind::kAstronomicalDusk},
  };
  const auto found = kinds.find(kind);
  if (found == kinds.end()) return std::nullopt;
  return found->second;
}

// Defined by exclusion, so a kind added to the enumeration counts as a twilight until it is listed
// here.
bool IsTwilight(EventKind kind) {
  return kind != EventKind::kRise && kind != EventKind::kSet && kind != EventKind::kTransit;
}

}  // namespace

std::vector<ReferenceRow> ReadRows(const std::string& path) {
  std::ifstream in(path);
  // A fatal assertion cannot be used in a function that returns a value. Reading goes on, the
  // failed stream yields no line, and the result is empty.
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  std::vector<ReferenceRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("case\t", 0) == 0) continue;
    const std::vector<std::string> f = Fields(line);
    EXPECT_EQ(f.size(), 10u) << line;
    // The expectation above only records the failure; this keeps the indexing below within the
    // fields.
    if (f.size() != 10) continue;
    ReferenceRow r;
    r.case_name = f[0];
    r.latitude = std::stod(f[1]);
    r.longitude = std::stod(f[2]);
    r.zone = f[3];
    r.local_date = DateOf(f[4]);
    r.body = f[5];
    r.kind = f[6];
    if (r.kind.rfind("up:", 0) == 0 || r.kind.rfind("down:", 0) == 0) {
      const bool up = r.kind[0] == 'u';
      r.presence = up ? Presence::kUpAllDay : Presence::kDownAllDay;
      // Drops the prefix, three characters for "up:" and five for "down:", so "down:civil" leaves
      // "civil".
      r.presence_horizon = r.kind.substr(up ? 3 : 5);
    } else if (r.kind.rfind("near:", 0) == 0) {
      r.near = true;
      r.near_horizon = r.kind.substr(5);
      r.utc_text = f[7];
      r.time = SecondsOf(f[7]);
      // Set whatever the last column says, so that NearGrazingRow excuses an event the almanac
      // finds here. The event kind stays at its default and means nothing for such a row.
      r.grazing = true;
    } else {
      const std::optional<EventKind> kind = KindNamed(r.kind);
      EXPECT_TRUE(kind.has_value()) << line;
      if (!kind) continue;
      r.event_kind = *kind;
      r.utc_text = f[7];
      r.time = SecondsOf(f[7]);
      // A "-" leaves the azimuth empty, which keeps it apart from a true azimuth of 0, due north.
      if (f[8] != "-") r.azimuth = std::stod(f[8]);
      r.grazing = f[9] == "grazing";
    }
    rows.push_back(r);
  }
  return rows;
}

std::optional<Body> BodyNamed(const std::string& name) {
  for (const Body b : nuvari::almanac::kBodies) {
    if (name == nuvari::almanac::NameOf(b)) return b;
  }
  return std::nullopt;
}

std::optional<nuvari::almanac::Star> StarNamed(const std::string& name) {
  // As reference/pyephem_events.py has them: the mean equinox of 2000 January 1.0.
  if (name == "Sirius") return nuvari::almanac::Star{6.752477, -16.716116, 2000};
  if (name == "Capella") return nuvari::almanac::Star{5.278155, 45.997991, 2000};
  if (name == "Canopus") return nuvari::almanac::Star{6.399196, -52.695661, 2000};
  return std::nullopt;
}

// Takes the body's place 30 s before and 30 s after the row's time and divides the change by 60.
// The row's body must be a known star or body, since the result of BodyNamed is dereferenced
// unchecked.
Slopes SlopesAt(const nuvari::almanac::Almanac& almanac, const nuvari::almanac::Place& place,
                const ReferenceRow& row) {
  if (!row.time) return {0, 0};
  const nuvari::almanac::Instant before{duration<double>{*row.time - 30}};
  const nuvari::almanac::Instant after{duration<double>{*row.time + 30}};
  nuvari::almanac::Horizontal a{}, b{};
  if (const auto star = StarNamed(row.body)) {
    a = almanac.HorizontalOf(*star, place, before);
    b = almanac.HorizontalOf(*star, place, after);
  } else {
    a = almanac.HorizontalOf(*BodyNamed(row.body), place, before);
    b = almanac.HorizontalOf(*BodyNamed(row.body), place, after);
  }
  // Takes the short way round through north: from 359.9 to 0.1 degrees is a change of 0.2, not
  // -359.8.
  const double azimuth_change = std::remainder(b.azimuth_deg - a.azimuth_deg, 360.0);
  return {std::fabs(b.altitude_deg - a.altitude_deg) / 60, std::fabs(azimuth_change) / 60};
}

double ToleranceSeconds(const ReferenceRow& row, const Slopes& slopes) {
  const bool sun = row.body == "Sun";
  double base = 60;
  if (sun && !IsTwilight(row.event_kind)) base = 30;
  if (std::fabs(row.latitude) <= 60 || row.event_kind == EventKind::kTransit) return base;
  const double theory_error_deg = (sun ? 20.0 : row.body == "Moon" ? 40.0 : 60.0) / 3600;
  // At a shallow crossing a small error in altitude becomes a long one in time. For the Moon, 40"
  // is 0.0111 degrees: at 0.0001 degrees a second that allows 111 s, while at 0.0005 it gives 22 s
  // and the base of 60 s holds. The floor of 1e-9 avoids dividing by zero when the slope is 0.
  return std::fmax(base, theory_error_deg / std::fmax(slopes.altitude, 1e-9));
}

// With an azimuth slope of 0.004 degrees a second and 60 s allowed, the limit is 0.05 + 0.24 =
// 0.29 degrees.
double AzimuthTolerance(const Slopes& slopes, double tolerance_seconds) {
  return 0.05 + slopes.azimuth * tolerance_seconds;
}

bool NearGrazingRow(const std::vector<const ReferenceRow*>& rows,
                    const nuvari::almanac::Event& event) {
  const double t = static_cast<double>(event.time.time_since_epoch().count());
  for (const ReferenceRow* r : rows) {
    // The kind is not compared, because a grazing pair or a near miss can excuse a rising as well
    // as a setting.
    if (r->grazing && r->time && std::fabs(*r->time - t) < 7200) return true;
  }
  return false;
}

bool NearMissOn(const std::vector<const ReferenceRow*>& rows, year_month_day date,
                const std::string& horizon) {
  for (const ReferenceRow* r : rows) {
    if (r->near && r->local_date == date && r->near_horizon == horizon) return true;
  }
  return false;
}

// Empty has two causes: the day holds no presence for that horizon, or the name is not one of the
// four.
std::optional<Presence> PresenceOf(const nuvari::almanac::Day& day, const std::string& horizon) {
  if (horizon == "rise") return day.presence;
  if (horizon == "civil") return day.civil;
  if (horizon == "nautical") return day.nautical;
  if (horizon == "astronomical") return day.astronomical;
  return std::nullopt;
}

void Figures::Add(const ReferenceRow& row, const nuvari::almanac::Place& place,
                  double error_seconds) {
  const std::string body = row.body == "Sun" || row.body == "Moon" ? row.body
                           : BodyNamed(row.body)                   ? "planet"
                                                                   : "star";
  std::string kind = "rise/set";
  if (row.event_kind == EventKind::kTransit) kind = "transit";
  if (IsTwilight(row.event_kind)) kind = "twilight";
  const std::string band = std::fabs(place.latitude_deg) <= 60 ? "<=60" : ">60";
  // Keys look like "Sun rise/set lat<=60". The first error under a key creates its tally with
  // zeros.
  Tally& t = tallies_[body + " " + kind + " lat" + band];
  ++t.count;
  t.sum += error_seconds;
  t.sum_squares += error_seconds * error_seconds;
  t.largest = std::fmax(t.largest, std::fabs(error_seconds));
}

void Figures::Print() const {
  std::printf("almanac less reference, seconds:\n");
  for (const auto& [name, t] : tallies_) {
    // The count is at least 1, since a tally comes into being only in Add, which raises it at
    // once.
    std::printf("  %-28s %5d events  mean %+6.2f  rms %6.2f  largest %6.2f\n", name.c_str(),
                t.count, t.sum / t.count, std::sqrt(t.sum_squares / t.count), t.largest);
  }
}

double Figures::Mean(const std::string& body, const std::string& band) const {
  int count = 0;
  double sum = 0;
  for (const auto& [name, t] : tallies_) {
    // The space after the body keeps one name from matching a longer one that starts alike.
    // Planets and stars are filed under "planet" and "star", so asking for a single planet by name
    // matches nothing.
    if (name.rfind(body + " ", 0) == 0 && name.ends_with(" lat" + band)) {
      count += t.count;
      sum += t.sum;
    }
  }
  // Weighted by events, not a mean of the kinds' means. With no events it is NaN, which fails a
  // less-than comparison, so a test of the bias cannot pass on an empty table.
  return count > 0 ? sum / count : std::nan("");
}

}  // namespace testing_reference
