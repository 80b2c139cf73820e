// The almanac's events of local days in the reference table's form, for the comparison with
// PyEphem over many places and years (reference/compare_days.py), and its searches over whole
// years in the form of reference_searches.tsv (reference/compare_searches.py):
//   almanac_days LAT LON ZONE FIRST COUNT
//   almanac_days searches FIRST_YEAR LAST_YEAR
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "nuvari/almanac.h"

namespace {

using namespace std::chrono;
namespace almanac = nuvari::almanac;

// Spaces become underscores so that a name stays a single word in the output.
std::string Words(const char* name) {
  std::string words = name;
  for (char& c : words) c = c == ' ' ? '_' : c;
  return words;
}

std::string DateText(year_month_day d) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return buffer;
}

// Whole seconds only: the difference from midnight must convert to seconds without loss for this
// to compile. The fraction is therefore written as a fixed ".00".
std::string UtcText(almanac::Seconds t) {
  // Rounds down, also before 1970, where counts are negative. An hour before the epoch is -3600 s:
  // floor gives 1969-12-31 and 23:00:00, while truncation would give 1970-01-01 and a negative
  // time of day.
  const auto day = floor<days>(t);
  const hh_mm_ss<seconds> hms{t - day};
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%sT%02d:%02d:%02d.00",
                DateText(year_month_day{day}).c_str(), static_cast<int>(hms.hours().count()),
                static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
  return buffer;
}

// Writes ten tab-separated columns a line: seven in the head, kind last, then time, azimuth and a
// closing "-". Horizons that are not crossed come first, then the events in the day's own order.
void PrintDay(const almanac::Place& place, const char* zone, const char* body,
              const almanac::Day& day) {
  const std::string head = "days\t" + std::to_string(place.latitude_deg) + "\t" +
                           std::to_string(place.east_longitude_deg) + "\t" + zone + "\t" +
                           DateText(day.date) + "\t" + body + "\t";
  const auto presence = [&](const char* horizon, almanac::Presence p) {
    // No line is needed here, since the crossings themselves are printed as events.
    if (p == almanac::Presence::kRisesOrSets) return;
    std::printf("%s%s:%s\t-\t-\t-\n", head.c_str(),
                p == almanac::Presence::kUpAllDay ? "up" : "down", horizon);
  };
  presence("rise", day.presence);
  // The twilight presences are optional, unlike that of the rising horizon; one that is absent
  // prints nothing.
  if (day.civil) presence("civil", *day.civil);
  if (day.nautical) presence("nautical", *day.nautical);
  if (day.astronomical) presence("astronomical", *day.astronomical);
  for (const almanac::Event& e : day.events) {
    std::printf("%s%s\t%s\t%.3f\t-\n", head.c_str(), Words(almanac::NameOf(e.kind)).c_str(),
                UtcText(e.time).c_str(), e.azimuth_deg);
  }
}

// The reference's words for a kind: lower case, with underscores.
std::string KindWords(const char* name) {
  std::string words = Words(name);
  // The cast to unsigned char matters: tolower is undefined for a negative char other than EOF.
  for (char& c : words) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return words;
}

void PrintSearches(int first_year, int last_year) {
  const almanac::Almanac a;
  const almanac::Instant from{sys_days{year{first_year} / 1 / 1}};
  // The end is January 1 of the year after the last, so asking for 2027 to 2027 searches the whole
  // of 2027.
  const almanac::Instant to{sys_days{year{last_year + 1} / 1 / 1}};
  // Printed before the searches run, so a search that throws leaves a header, and perhaps rows, on
  // standard output. The exit status tells whether the table is complete.
  std::printf("kind\tbody\tutc\n");
  for (const almanac::MoonPhase& p : a.MoonPhases(from, to)) {
    std::printf("%s\t-\t%s\n", KindWords(almanac::NameOf(p.kind)).c_str(), UtcText(p.time).c_str());
  }
  for (const almanac::Season& s : a.Seasons(from, to)) {
    std::printf("%s\t-\t%s\n", KindWords(almanac::NameOf(s.kind)).c_str(), UtcText(s.time).c_str());
  }
  for (const almanac::Phenomenon& p : a.Phenomena(from, to)) {
    std::printf("%s\t%s\t%s\n", KindWords(almanac::NameOf(p.kind)).c_str(), almanac::NameOf(p.body),
                UtcText(p.time).c_str());
  }
}

}  // namespace

// Returns 0 on success, 1 when the almanac rejects an input and 2 for a wrong argument count. The
// two forms differ in their count, so "searches" cannot be taken for a latitude.
int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "searches") {
    try {
      PrintSearches(std::atoi(argv[2]), std::atoi(argv[3]));
    } catch (const almanac::Error& e) {
      std::fprintf(stderr, "almanac_days: %s\n", e.what());
      return 1;
    }
    return 0;
  }
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: almanac_days LAT LON ZONE FIRST COUNT\n"
                 "       almanac_days searches FIRST_YEAR LAST_YEAR\n");
    return 2;
  }
  try {
    const almanac::Almanac a;
    const almanac::Place place{std::atof(argv[1]), std::atof(argv[2]),
                               almanac::Zone::Named(argv[3])};
    // A part that sscanf cannot read stays 0, and a month or day of 0 makes a date that does not
    // exist.
    int y = 0;
    unsigned m = 0, d = 0;
    std::sscanf(argv[4], "%d-%u-%u", &y, &m, &d);
    const year_month_day first = year{y} / month{m} / day{d};
    const int count = std::atoi(argv[5]);
    // Bodies form the outer loop, so the output holds one body's whole run of days before the
    // next, with Sirius last.
    for (const almanac::Body body : almanac::kBodies) {
      for (const almanac::Day& day : a.Days(body, place, first, count)) {
        PrintDay(place, argv[3], almanac::NameOf(body), day);
      }
    }
    const almanac::Star sirius{6.752477, -16.716116, 2000};
    for (int k = 0; k < count; ++k) {
      // Goes through a day count because a calendar date has no addition of days: 2027-02-27 plus
      // 2 becomes 2027-03-01.
      const year_month_day date{sys_days{first} + days{k}};
      PrintDay(place, argv[3], "Sirius", a.DayOf(sirius, place, date));
    }
  } catch (const almanac::Error& e) {
    std::fprintf(stderr, "almanac_days: %s\n", e.what());
    return 1;
  }
  return 0;
}
