#pragma once
// The one search for the events of a local day, for every body and every horizon.
//
// Method. The body's apparent right ascension and declination (and the Moon's parallax and
// semidiameter) are taken from the theory at four instants a day apart, the day's two midnights
// and one more on either side, and the cubic through them stands for them over the day; it is
// only a guide, good to a few arc seconds for the Moon and far better for the others. Its
// altitude gives the body's culminations, where the altitude's rate changes sign; between two
// successive culminations (and the day's ends) the altitude is monotonic, so each horizon that
// the altitudes at the two ends lie on either side of is crossed exactly once there. The
// guide's crossing is then refined by Newton's steps on the theory's own altitude, with the
// guide's rate as the derivative, until a step is below a second: one evaluation of the theory
// for each event as a rule. A transit likewise, by the theory's hour angle. The nodes of one day
// are three of the next day's, so a run of days takes one new node a day.
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "almanac/src/bodies.h"
#include "almanac/src/sky.h"
#include "nuvari/almanac.h"

namespace nuvari::almanac::detail {

// A body as the search evaluates it at a UT instant (seconds since 1970).
class Source {
 public:
  virtual Equatorial At(double ut) const = 0;
  // Whether At gives places of the true equator and equinox of date (the hour angle then takes
  // the apparent sidereal time) rather than of the mean equinox of date (the mean one).
  virtual bool OfTrueEquinox() const { return true; }

 protected:
  ~Source() = default;
};

// One horizon: the altitude whose crossings are events.
struct Horizon {
  double altitude;  // radians, of the body's centre, before the semidiameter
  bool upper_limb;  // the upper limb crosses it: the centre lies a semidiameter lower
  EventKind rising, setting;
};

// How the body stands to each horizon over one local day (its events go to the caller's list).
struct DayFound {
  std::array<Presence, 4> presence;  // in the order of the horizons
};

class EventFinder {
 public:
  // `horizons`: at most 4; the body's upper transits are found as well.
  EventFinder(const Source& source, const Site& site, std::span<const Horizon> horizons);

  // The events that happen in [start, end) (UT seconds of two local midnights), each at its
  // nearest whole second but no later than end - 1, appended to `events` in time order.
  DayFound Day(double start, double end, std::vector<Event>& events);

 private:
  struct Sample;
  struct Guide;
  struct GuidePoint;
  struct Point;

  Equatorial Node(double t);
  Sample Exact(double t) const;
  Sample Exact(double t, const Equatorial& eq) const;

  const Source& source_;
  Site site_;
  // Apparent less mean sidereal time over the current day, radians (0 for a mean place): the
  // equation of the equinoxes at the day's middle, which changes by less than a hundredth of a
  // second of time in a day.
  double equinox_ = 0;
  std::span<const Horizon> horizons_;
  // The last nodes evaluated, so that the next day of a run takes the three it shares.
  struct CachedNode {
    double t;
    Equatorial eq;
  };
  std::array<CachedNode, 8> cache_{};
  std::size_t cached_ = 0, next_slot_ = 0;
};

}  // namespace nuvari::almanac::detail
