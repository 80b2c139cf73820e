/*
 * Tests bodies, places, stars, dates and instants against the almanac's limits and throws an Error
 * that quotes the refused value and says what to give instead. Tests of a floating value against
 * its bounds are written so that not-a-number fails them too. NumberText and InstantText word the
 * values for these messages and for those of the calendar conversions, so they must cope with
 * values that no calendar could show. CheckedInstant and CheckedSpan also return what they checked
 * as plain UT seconds, for the caller to go on with.
 */
#include "almanac/src/checks.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "almanac/src/time_scale.h"

namespace nuvari::almanac::detail {
namespace {

const std::string& YearsText() {
  // Built at the first call and kept to the program's end, so the reference returned stays valid.
  static const std::string text =
      "the years " + std::to_string(kFirstYear) + " to " + std::to_string(kLastYear);
  return text;
}

// Every year counted as a leap year, 36600 days: a hundred calendar years, 36525 days at most,
// always fit.
constexpr int kMostDays = 366 * 100;
constexpr double kMostSpanSeconds = 100 * 366 * kSecondsPerDay;

}  // namespace

std::string NumberText(double value) {
  // Plain digits where they are few ("3000000", "90.5"), an exponent where they would be many.
  char buffer[64];
  const double magnitude = std::fabs(value);
  // Zero is named apart because it lies below 1e-4. Not-a-number and the infinities fail both
  // tests and are left to the other branch, which can spell them.
  const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e16);
  const auto result =
      plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
            : std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no closing zero, so the text's end is taken from result.ptr.
  return std::string(buffer, result.ptr);
}

std::string InstantText(double ut) {
  if (!std::isfinite(ut)) return NumberText(ut) + " seconds";
  // Years of four digits only; anything further out by its seconds.
  if (std::fabs(ut) > 2.5e11) return NumberText(ut) + " seconds from 1970";
  // Rounded down, not toward zero, so that instants before 1970 fall in the right second: -0.5
  // becomes -1 and shows as 1969-12-31T23:59:59Z. Flooring the day too keeps the time of day from
  // going negative.
  const std::chrono::sys_seconds s{std::chrono::seconds{static_cast<long long>(std::floor(ut))}};
  const auto day = std::chrono::floor<std::chrono::days>(s);
  const std::chrono::year_month_day ymd{day};
  const std::chrono::hh_mm_ss<std::chrono::seconds> hms{s - day};
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ",
                static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<int>(hms.hours().count()),
                static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
  return buffer;
}

void CheckBody(Body body) {
  // A negative number turns huge in the cast, so the one comparison covers both ends.
  if (static_cast<std::size_t>(body) < kBodies.size()) return;
  throw Error("the body number " + std::to_string(static_cast<int>(body)) +
              " is not one of the almanac's bodies: give Body::kSun, Body::kMoon or a planet, "
              "Body::kMercury to Body::kPluto");
}

void CheckPlanet(Body body) {
  // Checked first, so that NameOf below is asked only for one of the almanac's bodies.
  CheckBody(body);
  if (body >= Body::kMercury) return;
  throw Error(std::string("the ") + NameOf(body) +
              " has no conjunctions, oppositions or elongations: give a planet, Body::kMercury "
              "to Body::kPluto");
}

void CheckPlace(const Place& place) {
  // Written as "not within" because every comparison with not-a-number is false; "below or above"
  // would let it pass.
  if (!(place.latitude_deg >= -90 && place.latitude_deg <= 90)) {
    throw Error("the latitude " + NumberText(place.latitude_deg) +
                " is out of range: give degrees north of the equator, -90 to 90 (south "
                "negative)");
  }
  if (!(place.east_longitude_deg >= -180 && place.east_longitude_deg <= 180)) {
    throw Error("the longitude " + NumberText(place.east_longitude_deg) +
                " is out of range: give degrees east of Greenwich, -180 to 180 (west "
                "negative)");
  }
}

void CheckStar(const Star& star) {
  if (!(star.ra_hours >= 0 && star.ra_hours <= 24)) {
    throw Error("the star's right ascension " + NumberText(star.ra_hours) +
                " is out of range: give hours 0 to 24");
  }
  if (!(star.dec_deg >= -90 && star.dec_deg <= 90)) {
    throw Error("the star's declination " + NumberText(star.dec_deg) +
                " is out of range: give degrees -90 to 90 (south negative)");
  }
  if (!(star.epoch_year >= kFirstYear && star.epoch_year <= kLastYear)) {
    throw Error("the star's epoch " + NumberText(star.epoch_year) +
                " is out of range: give the year of its equinox, such as 2000, within " +
                YearsText());
  }
}

void CheckDays(std::chrono::year_month_day first, int count) {
  const int year = static_cast<int>(first.year());
  const std::string date_text = [&] {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", year,
                  static_cast<unsigned>(first.month()), static_cast<unsigned>(first.day()));
    return std::string(buffer);
  }();
  // Must precede the day arithmetic below, which needs a date that exists.
  if (!first.ok()) {
    throw Error("the date " + date_text + " does not exist: give a calendar date of " +
                YearsText());
  }
  if (count < 0 || count > kMostDays) {
    throw Error("the number of days " + std::to_string(count) + " is out of range: give 0 to " +
                std::to_string(kMostDays));
  }
  // The last day itself, not the one after: 31 days from 1 January end on 31 January. A count of 0
  // is treated as 1, so even an empty request needs its first date within the years.
  const std::chrono::year_month_day last{std::chrono::sys_days{first} +
                                         std::chrono::days{count > 0 ? count - 1 : 0}};
  if (year < kFirstYear || static_cast<int>(last.year()) > kLastYear) {
    throw Error("the date " + date_text + (count > 1 ? " and the days after it lie" : " lies") +
                " outside the almanac's range: give dates of " + YearsText());
  }
}

double CheckedInstant(Instant t) {
  const double ut = t.time_since_epoch().count();
  // The end is exclusive, being the first second past the range.
  if (ut >= FirstRangeSecond() && ut < EndRangeSecond()) return ut;
  throw Error("the instant " + InstantText(ut) +
              " is outside the almanac's range: give an instant (UT) of " + YearsText());
}

Span CheckedSpan(Instant from, Instant to) {
  Span span{CheckedInstant(from), CheckedInstant(to)};
  // A reversed pair becomes an empty span at from, not an error, yet both ends have already had to
  // pass the range check.
  if (span.to < span.from) span.to = span.from;
  if (span.to - span.from > kMostSpanSeconds) {
    throw Error("the span from " + InstantText(span.from) + " to " + InstantText(span.to) +
                " is too long: give one of at most 100 years");
  }
  return span;
}

}  // namespace nuvari::almanac::detail
