/*
 * Constant data that drives both the window and the choice of handler. Form1's constructor walks
 * the button table once, and the Handler value in a row is what a press later hands to RunHandler.
 * A new button therefore needs a row, an enumerator, a case in FunctionOf and a new count in the
 * assertion below the table.
 */
#pragma once
// The layout of Form1: its caption and size, the fourteen buttons and Label1. Twips throughout.
#include <cstdint>
#include <iterator>
#include <string_view>

#include "platform/forms/twips.h"

namespace sample {

inline constexpr std::string_view kProgramTitle = "sample";  // the caption of every message box

inline constexpr std::string_view kForm1Caption = "Form1";
// The right column ends at 2640 + 1215 = 3855, which leaves 60 twips of this width.
inline constexpr int kForm1ClientWidth = 3915;
// The label ends at 3120 + 855 = 3975, which leaves 15 twips of this height.
inline constexpr int kForm1ClientHeight = 3990;

inline constexpr int kButtonWidth = 1215;
inline constexpr int kButtonHeight = 495;

// What a button does when pressed.
enum class Handler : std::uint8_t {
  // FunctionOf matches these by name and the table names them row by row, so their numeric order
  // carries no meaning.
  kAltAzm,
  kJulGreg,
  kHourAngle,
  kChart,
  kToUt,
  kRiseSet,
  kCalcJulian,
  kFromDec,
  kToDec,
  kPrecess,
  kSun,
  kPlanet,
  kMoon,
  kSunEphem,
};

struct ButtonRow {
  // The key for FindButton, which returns the first match; a duplicate name would hide the later
  // button.
  std::string_view name;
  std::string_view caption;
  int left;
  int top;
  std::string_view tooltip;
  Handler handler;

  // Joins the row's corner with the common size. The Sun row gives {1320, 1800, 1215, 495}: it
  // ends at 2535, 105 twips before the next column.
  constexpr forms::TwipsRect Place() const { return {left, top, kButtonWidth, kButtonHeight}; }
};

// Three columns at left 0, 1320 and 2640; five rows at top 0, 600, 1200, 1800 and 2400.
// clang-format off
inline constexpr ButtonRow kForm1Buttons[] = {
  // name          caption          left  top   tooltip
  {"AltAzm",     "Calc Alt/Azm",  0,    0,    "Calculates the Altitude and Azimuth of an object",        Handler::kAltAzm},
  {"JulGreg",    "Jul-->Greg",    1320, 0,    "Converts a Julian date to a calendar date",               Handler::kJulGreg},
  {"HourAngle",  "Hour Ang",      2640, 0,    "Calculates the hour angle",                               Handler::kHourAngle},
  {"Chart",      "Chart#",        0,    600,  "Calculates the Sky Atlas and Uranometria chart #'s",      Handler::kChart},
  {"ToUT",       "To UT",         1320, 600,  "Converts local time to GMT",                              Handler::kToUt},
  {"RiseSet",    "Rise/Set",      2640, 600,  "Calculates the rise and set times for any object",        Handler::kRiseSet},
  {"CalcJulian", "Calc Julian",   0,    1200, "Calculates the Julian date from a calendar date",         Handler::kCalcJulian},
  {"FromDec",    "From Dec",      1320, 1200, "Converts a decimal number into h,m,s",                    Handler::kFromDec},
  {"ToDec",      "To Dec",        2640, 1200, "Converts a number in h,m,s to decimal format",            Handler::kToDec},
  {"Precess",    "Precess",       0,    1800, "Precesses the coordinates of an object",                  Handler::kPrecess},
  {"Sun",        "Sun",           1320, 1800, "Calculates data for the sun",                             Handler::kSun},
  {"Planet",     "Planet",        2640, 1800, "Calculates data for a planet",                            Handler::kPlanet},
  {"Moon",       "moon",          0,    2400, "Calculates data for the moon",                            Handler::kMoon},
  {"SunEphem",   "Sun Ephemeris", 1320, 2400, "Calculates an ephemeris using several calls to the dll",  Handler::kSunEphem},
};
// clang-format on
static_assert(std::size(kForm1Buttons) == 14);

inline constexpr std::string_view kLabel1Name = "Label1";
// Left, top, width and height, as in Place(). The last button row ends at 2400 + 495 = 2895, so
// 225 twips stay free above the label.
inline constexpr forms::TwipsRect kLabel1Place = {120, 3120, 3615, 855};
// Two blanks after the first full stop.
inline constexpr std::string_view kLabel1Text =
    "This sample program shows how you could easily integrate these calculations into your own "
    "programs.  Just use the examples as your guide to creating your own programs.";

}  // namespace sample
