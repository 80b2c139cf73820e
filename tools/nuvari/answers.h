#pragma once
// The answers of the commands: each turns the options into questions to the almanac and its
// typed answers into a report. The events of a local day are the almanac's; what is worked out
// here is only their presentation (local clock times, the day's length from its sunrise to the
// next sunset, the name of the Moon's phase) and what a plot draws.
#include <nuvari/almanac.h>

#include "tools/nuvari/inputs.h"
#include "tools/nuvari/output.h"

namespace nuvari_cli {

// Whether a command's answer needs the almanac's element file (convert and chart do not).
bool NeedsAlmanac(Command command);

// The answer of a command; `almanac` may be null for a command that does not need it. Throws
// nuvari::almanac::Error when the almanac refuses what it is asked.
Report Answer(const Options& options, const nuvari::almanac::Almanac* almanac);

// The built-in cities (--place list).
Report PlaceList();

// The name of the Moon's phase from its illuminated percentage and whether it is waxing.
std::string PhaseName(double illuminated_percent, bool waxing);

}  // namespace nuvari_cli
