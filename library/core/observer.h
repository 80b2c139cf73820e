#pragma once
// The observer of an ephemeris call, as the caller gave it: the Sun, the Moon and the planets
// take it alike.
#include "library/core/local_instant.h"

namespace nuvari {

struct Observer {
  double latitude;      // degrees, north positive
  double longitude;     // degrees, west when direction is kWest, else east
  Direction direction;  // of the longitude
  double zone;          // hours added to the local time for Greenwich time (west positive)
  ZoneTime zone_time;   // kDaylight: the local clock runs an hour ahead of the zone's time
};

// The observer's longitude east positive, degrees: negated when its direction is kWest.
inline double EastLongitude(const Observer& observer) noexcept {
  return observer.direction == Direction::kWest ? -observer.longitude : observer.longitude;
}

}  // namespace nuvari
