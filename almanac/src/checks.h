#pragma once
// The checks of the almanac's inputs, each failing with an Error that names the value and the
// form expected, and the guard that turns the floors' failures into that error.
#include <chrono>
#include <exception>
#include <new>
#include <string>

#include "nuvari/almanac.h"

namespace nuvari::almanac::detail {

// A number as the messages show it: the shortest text that reads back to it.
std::string NumberText(double value);
// An instant (UT seconds since 1970) as the messages show it: "2027-03-20T01:02:03Z".
std::string InstantText(double ut);

void CheckBody(Body body);
void CheckPlanet(Body body);
void CheckPlace(const Place& place);
void CheckStar(const Star& star);
// A first local date and a count of days from it, all within the almanac's years.
void CheckDays(std::chrono::year_month_day first, int count);
// The instant as UT seconds since 1970, within the almanac's years.
double CheckedInstant(Instant t);
struct Span {
  double from, to;  // UT seconds, to >= from
};
// Both ends within the years, at most 100 years apart; an empty span when to is before from.
Span CheckedSpan(Instant from, Instant to);

// Calls f; a failure of the floors (not the almanac's own error, nor a want of memory) becomes
// an Error with the floors' description.
template <class F>
auto Guarded(const F& f) -> decltype(f()) {
  try {
    return f();
  } catch (const Error&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    throw Error(e.what());
  }
}

}  // namespace nuvari::almanac::detail
