#pragma once
// The searches over a span: the Moon's phases, the equinoxes and solstices, and the planets'
// conjunctions, oppositions and greatest elongations.
#include <vector>

#include "almanac/src/elements.h"
#include "nuvari/almanac.h"

namespace nuvari::almanac::detail {

// Each takes UT seconds [from, to) and gives its events in time order, to the second.
std::vector<MoonPhase> FindMoonPhases(double from, double to);
std::vector<Season> FindSeasons(double from, double to);
std::vector<Phenomenon> FindPhenomena(const Elements& elements, Body planet, double from,
                                      double to);

}  // namespace nuvari::almanac::detail
