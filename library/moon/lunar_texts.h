#pragma once
// The text forms of the lunar ephemeris results. Angles and times are split into whole units
// carrying the sign, minutes and seconds; a value between -1 and 0 keeps its sign on the zero
// whole units ("-0", "-00").
#include "library/core/result_texts.h"

namespace nuvari {

// Blank-led degrees, the degree sign, blank-led minutes, "'", blank-led seconds, '"'; the
// seconds rounded with carry (" 123° 27' 22\"").
ResultText MoonAngleText(double degrees);
// Two-digit hours "h", minutes "m", seconds "s", the seconds rounded with carry; the hours are
// not wrapped ("05h07m09s", "24h00m00s").
ResultText MoonHourText(double hours);
// Two-digit degrees, the degree sign, minutes, "'", seconds, '"', the seconds rounded with
// carry; "+" in front when the whole degrees are not negative ("+12°00'00\"", "-05°03'02\"").
ResultText MoonDeclinationText(double degrees);
// Blank-led hours "h", blank-led minutes "m" of a time of rising or setting, with the hours
// brought into 0..23 and 60 minutes carried (" 9h 5m").
ResultText MoonTimeText(double hours, double minutes);
// Blank-led degrees, the degree sign, blank-led minutes, "'"; the seconds dropped (" 95° 26'").
ResultText MoonAzimuthText(double degrees);

}  // namespace nuvari
