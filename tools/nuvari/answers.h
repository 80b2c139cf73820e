#pragma once
// The answers of the subcommands: each turns the options into calls of nuvari1 and its results
// into a report. Combining results (waxing or waning, the phase's name, local clock times from
// Greenwich ones, the events of a local day from those of the Greenwich dates around it) is the
// only arithmetic done here.
#include "tools/nuvari/calls.h"
#include "tools/nuvari/inputs.h"
#include "tools/nuvari/output.h"

namespace nuvari_cli {

Report Answer(const Options& options, Nuvari1& object);

// The built-in cities (--place list), which need no object.
Report PlaceList();

// The name of the Moon's phase from its illuminated percentage and whether it is waxing.
std::string PhaseName(double illuminated_percent, bool waxing);

}  // namespace nuvari_cli
