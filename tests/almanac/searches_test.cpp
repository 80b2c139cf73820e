// The searches over a span against the reference (reference_searches.tsv, written by
// reference/pyephem_events.py with PyEphem for 2026 to 2028): every phase, season and phenomenon
// found once, of the same kind, within 3 minutes (phases), 10 minutes (equinoxes and solstices,
// the Sun theory's own limit being about 8), 2 hours (conjunctions and oppositions) and 6 hours
// (greatest elongations, flat at their peak).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "nuvari/almanac.h"
#include "tests/support/paths.h"

namespace {

using namespace std::chrono;
namespace almanac = nuvari::almanac;

// Brings the reference rows and the almanac's own searches to one row type and pairs them. Times
// become seconds since 1970 and kinds lower-case words joined by underscores, so that subtraction
// and string equality are enough to compare them. A reference row takes the first unused almanac
// row of its kind and body that lies within the kind's tolerance, and a row left over on either
// side fails. A second test uses no reference: it checks the order, spacing and number of events
// from 1700 on, and the answers for empty and reversed spans.
struct Found {
  std::string kind;  // as the reference writes it
  std::string body;  // "-" for phases and seasons
  double time;       // UT seconds
};

// The date goes through the calendar types and the clock part is added as a double, so a fraction
// of a second survives: 2026-01-01T00:01:30.5 is that day's midnight plus 90.5.
double SecondsOf(const std::string& text) {
  int y = 0, h = 0, mi = 0;
  unsigned mo = 0, d = 0;
  double s = 0;
  std::sscanf(text.c_str(), "%d-%u-%uT%d:%d:%lf", &y, &mo, &d, &h, &mi, &s);
  return static_cast<double>(
             sys_seconds{sys_days{year{y} / month{mo} / day{d}}}.time_since_epoch().count()) +
         h * 3600.0 + mi * 60.0 + s;
}

std::vector<Found> Reference() {
  std::ifstream in(std::string(testing_paths::SourceDir()) +
                   "/tests/almanac/reference_searches.tsv");
  // An ASSERT cannot be used in a function that returns a value, so a missing file is only
  // recorded here and the caller's check on the row count ends the test.
  EXPECT_TRUE(in.good());
  std::vector<Found> rows;
  std::string line;
  while (std::getline(in, line)) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // for the header row.
    if (line.empty() || line[0] == '#' || line.rfind("kind\t", 0) == 0) continue;
    std::stringstream fields(line);
    Found f;
    std::string time;
    std::getline(fields, f.kind, '\t');
    std::getline(fields, f.body, '\t');
    std::getline(fields, time, '\t');
    f.time = SecondsOf(time);
    rows.push_back(f);
  }
  return rows;
}

// The reference's words for the almanac's kinds.
std::string Words(const char* name) {
  std::string words = name;
  for (char& c : words) c = c == ' ' ? '_' : static_cast<char>(std::tolower(c));
  return words;
}

double Seconds(almanac::Seconds t) { return static_cast<double>(t.time_since_epoch().count()); }

// The three searches are appended one after another, so the rows as a whole are not in time order;
// the matching must not rely on it.
std::vector<Found> Almanac() {
  const almanac::Almanac a;
  const almanac::Instant from{sys_days{year{2026} / 1 / 1}};
  const almanac::Instant to{sys_days{year{2029} / 1 / 1}};
  std::vector<Found> found;
  for (const almanac::MoonPhase& p : a.MoonPhases(from, to)) {
    found.push_back({Words(almanac::NameOf(p.kind)), "-", Seconds(p.time)});
  }
  for (const almanac::Season& s : a.Seasons(from, to)) {
    found.push_back({Words(almanac::NameOf(s.kind)), "-", Seconds(s.time)});
  }
  for (const almanac::Phenomenon& p : a.Phenomena(from, to)) {
    found.push_back({Words(almanac::NameOf(p.kind)), almanac::NameOf(p.body), Seconds(p.time)});
  }
  return found;
}

double Tolerance(const std::string& kind) {
  if (kind.find("moon") != std::string::npos || kind.find("quarter") != std::string::npos) {
    return 3 * 60;
  }
  if (kind.find("equinox") != std::string::npos || kind.find("solstice") != std::string::npos) {
    return 10 * 60;
  }
  if (kind.find("elongation") != std::string::npos) return 6 * 3600;
  return 2 * 3600;
}

TEST(Searches, MatchTheReferenceOneToOne) {
  const std::vector<Found> reference = Reference();
  const std::vector<Found> found = Almanac();
  ASSERT_GT(reference.size(), 200u);
  std::vector<bool> used(found.size(), false);
  std::map<std::string, std::pair<int, double>> largest;  // by kind: count, largest error
  for (const Found& r : reference) {
    const double tolerance = Tolerance(r.kind);
    bool matched = false;
    for (std::size_t i = 0; i < found.size() && !matched; ++i) {
      if (used[i] || found[i].kind != r.kind || found[i].body != r.body) continue;
      const double error = found[i].time - r.time;
      // A row outside the tolerance is passed over without being used up, since the same kind
      // recurs: January's new moon must stay free while February's is sought.
      if (std::fabs(error) > tolerance) continue;
      used[i] = true;
      matched = true;
      auto& [count, most] = largest[r.kind];
      ++count;
      most = std::fmax(most, std::fabs(error));
    }
    EXPECT_TRUE(matched) << r.kind << " " << r.body << " at " << r.time;
  }
  // The other direction: an event the almanac invents or reports twice stays unused and fails
  // here.
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_TRUE(used[i]) << "not in the reference: " << found[i].kind << " " << found[i].body
                         << " at " << found[i].time;
  }
  std::printf("almanac less reference, largest, seconds:\n");
  for (const auto& [kind, tally] : largest) {
    std::printf("  %-26s %4d  %8.1f\n", kind.c_str(), tally.first, tally.second);
  }
}

// Successive phases come in their order, a week apart; the seasons a quarter of a year.
TEST(Searches, PhasesAndSeasonsInTheirOrder) {
  const almanac::Almanac a;
  const almanac::Instant from{sys_days{year{1700} / 1 / 1}};
  // 3650 days hold about 123.6 lunations of 29.53 days, hence some 494 phases; 480 leaves a
  // margin.
  const std::vector<almanac::MoonPhase> phases = a.MoonPhases(from, from + days{3650});
  ASSERT_GT(phases.size(), 480u);
  for (std::size_t i = 1; i < phases.size(); ++i) {
    // Relies on the kinds being numbered 0 to 3 in the order they occur, with 3 followed by 0.
    EXPECT_EQ(static_cast<int>(phases[i].kind), (static_cast<int>(phases[i - 1].kind) + 1) % 4);
    const auto gap = phases[i].time - phases[i - 1].time;
    EXPECT_GT(gap, days{5} + hours{20});
    EXPECT_LT(gap, days{8} + hours{12});
  }
  // 1700 was not a leap year, so its ten years have 3652 days; the span ends in early January 1710
  // and holds exactly ten sets of four.
  const std::vector<almanac::Season> seasons = a.Seasons(from, from + days{3653});
  ASSERT_EQ(seasons.size(), 40u);
  for (std::size_t i = 1; i < seasons.size(); ++i) {
    EXPECT_EQ(static_cast<int>(seasons[i].kind), (static_cast<int>(seasons[i - 1].kind) + 1) % 4);
  }
  EXPECT_TRUE(a.MoonPhases(from, from).empty());
  EXPECT_TRUE(a.Seasons(from + days{10}, from).empty());
}

}  // namespace
