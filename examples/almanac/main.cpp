// A host of the almanac: the day number of a date, the Sun's and the Moon's local day at a place
// in its own zone, the next phases of the Moon, and what bad input gives (the almanac's one
// error, naming the value and the form expected).
#include <nuvari/almanac.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

namespace almanac = nuvari::almanac;
using namespace std::chrono;

// A UT instant as the place's local clock time, "HH:MM:SS".
std::string LocalClock(const almanac::Zone& zone, almanac::Seconds t) {
  const local_seconds local = zone.ToLocal(t);
  const hh_mm_ss<seconds> clock{local - floor<days>(local)};
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

void PrintDay(const almanac::Day& day, const almanac::Zone& zone, const char* body) {
  if (day.presence != almanac::Presence::kRisesOrSets) {
    std::printf("%s: %s all day\n", body,
                day.presence == almanac::Presence::kUpAllDay ? "up" : "down");
  }
  for (const almanac::Event& e : day.events) {
    std::printf("%s %s: %s (azimuth %.1f, altitude %.2f)\n", body, almanac::NameOf(e.kind),
                LocalClock(zone, e.time).c_str(), e.azimuth_deg, e.altitude_deg);
  }
}

}  // namespace

int main() {
  try {
    const almanac::Almanac a;  // reads the installed Planet.dat once
    const year_month_day date = year{1997} / 12 / 23;
    std::printf("day number of 1997-12-23: %.1f\n", almanac::DayNumber(date));

    const almanac::Place place{42.5, -89.03, almanac::Zone::Named("America/Chicago")};
    PrintDay(a.DayOf(almanac::Body::kSun, place, date), place.zone, "Sun");
    PrintDay(a.DayOf(almanac::Body::kMoon, place, date), place.zone, "Moon");

    const sys_days from{date};
    for (const almanac::MoonPhase& phase : a.MoonPhases(from, from + days{30})) {
      const year_month_day on{
          sys_days{floor<days>(place.zone.ToLocal(phase.time)).time_since_epoch()}};
      std::printf("%s: %d-%02u-%02u %s\n", almanac::NameOf(phase.kind), static_cast<int>(on.year()),
                  static_cast<unsigned>(on.month()), static_cast<unsigned>(on.day()),
                  LocalClock(place.zone, phase.time).c_str());
    }

    // Up all day at 78 degrees north in June.
    const almanac::Place svalbard{78.2, 15.6, almanac::Zone::Named("Arctic/Longyearbyen")};
    PrintDay(a.DayOf(almanac::Body::kSun, svalbard, year{2024} / 6 / 21), svalbard.zone,
             "Sun at 78 N");
  } catch (const almanac::Error& e) {
    std::printf("almanac error: %s\n", e.what());
    return 1;
  }
  try {
    (void)almanac::Zone::Named("America/Chicgo");
    return 1;
  } catch (const almanac::Error& e) {
    std::printf("refused: %s\n", e.what());
  }
  return 0;
}
