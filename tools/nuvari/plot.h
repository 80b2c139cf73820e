#pragma once
// Drawing a run of days into a PNG file with matplotlib, in a child process.
#include <string>

#include "tools/nuvari/output.h"

namespace nuvari_cli {

// Draws the run (sun: day length, rise, set and twilight; moon: illumination, rise and set) into
// `file`. The plotter is /usr/bin/python3, or NUVARI_PYTHON when set; it runs without a shell,
// reads the run from a temporary CSV file and gets every name as an argument. Returns an empty
// text, or what went wrong.
std::string DrawRun(const Report& report, const std::string& file);

}  // namespace nuvari_cli
