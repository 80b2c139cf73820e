#pragma once
// Drawing a run of days, or the sky, into a PNG file with matplotlib, in a child process.
#include <string>

#include "tools/nuvari/output.h"

namespace nuvari_cli {

// Draws the report into `file`: a run of `sun` as a daylight chart (each day from midnight to
// midnight, night, the three twilights and daylight shaded, noon marked), a run of `moon` as its
// illumination with moonrise, transit and moonset, and `sky` as the sky seen from the place
// (altitude and azimuth, the zenith in the middle). The plotter is /usr/bin/python3, or
// NUVARI_PYTHON when set; it runs without a shell, reads the run from a temporary CSV file and gets
// every name as an argument. Returns an empty text, or what went wrong.
std::string DrawRun(const Report& report, const std::string& file);

}  // namespace nuvari_cli
