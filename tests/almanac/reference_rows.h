#pragma once
// The reference table of events (reference_events.tsv, written by reference/pyephem_events.py)
// as the almanac's tests read it, and the tolerances they match the almanac's events with.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "nuvari/almanac.h"

namespace testing_reference {

struct ReferenceRow {
  std::string case_name;
  double latitude, longitude;
  std::string zone;
  std::chrono::year_month_day local_date;
  std::string body;
  std::string kind;
  // An event: its kind, UT seconds, the time as written, its azimuth (not for a transit).
  nuvari::almanac::EventKind event_kind{};
  std::optional<double> time;
  std::string utc_text;
  std::optional<double> azimuth;
  bool grazing = false;
  // A day without a crossing of one horizon ("rise", "civil", "nautical", "astronomical").
  std::optional<nuvari::almanac::Presence> presence;
  std::string presence_horizon;
  // A culmination within 0.1 degree of a horizon that the reference finds not crossing it (at
  // `time`, of the horizon `near_horizon`, flagged grazing): the almanac may find it crossing.
  bool near = false;
  std::string near_horizon;
};

// The rows of the file; fails the test (and gives none) when it cannot be read.
std::vector<ReferenceRow> ReadRows(const std::string& path);

std::optional<nuvari::almanac::Body> BodyNamed(const std::string& name);
std::optional<nuvari::almanac::Star> StarNamed(const std::string& name);

// How fast the body's altitude and azimuth change at the row's time, degrees a second (from the
// almanac's own places a minute apart).
struct Slopes {
  double altitude, azimuth;
};
Slopes SlopesAt(const nuvari::almanac::Almanac& almanac, const nuvari::almanac::Place& place,
                const ReferenceRow& row);

// How closely the almanac's event must match the row: 0.5 min for the Sun's rising, setting and
// transit, 1 min for the twilights, the Moon, the planets and the stars; beyond latitude 60 at
// least the time the body's altitude takes to change by the theory's error (the Sun 20", the
// Moon 40", a planet or a star 60") at the event's slope.
double ToleranceSeconds(const ReferenceRow& row, const Slopes& slopes);
// The azimuth's: what it changes in that time, and 0.05 degrees.
double AzimuthTolerance(const Slopes& slopes, double tolerance_seconds);

// True when a grazing row of the group lies within two hours of the event (a grazing crossing,
// or a culmination that only comes near the horizon).
bool NearGrazingRow(const std::vector<const ReferenceRow*>& rows,
                    const nuvari::almanac::Event& event);

// True when the group has a culmination near `horizon` on `date` that does not cross it.
bool NearMissOn(const std::vector<const ReferenceRow*>& rows, std::chrono::year_month_day date,
                const std::string& horizon);

// A day's presence to a horizon by its name; empty for a horizon the day has none of.
std::optional<nuvari::almanac::Presence> PresenceOf(const nuvari::almanac::Day& day,
                                                    const std::string& horizon);

// The differences, almanac less reference, by body, kind and latitude band.
class Figures {
 public:
  void Add(const ReferenceRow& row, const nuvari::almanac::Place& place, double error_seconds);
  void Print() const;
  // The mean error of a body's events of every kind in a band ("<=60" or ">60"), seconds.
  double Mean(const std::string& body, const std::string& band) const;

 private:
  struct Tally {
    int count = 0;
    double sum = 0;
    double sum_squares = 0;
    double largest = 0;
  };
  std::map<std::string, Tally> tallies_;
};

}  // namespace testing_reference
