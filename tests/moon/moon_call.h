#pragma once
// One call of the lunar ephemeris with the caller's variables, for the tests of this area.
#include <string>

#include "library/face/text_io.h"
#include "platform/component/text.h"

namespace nuvari::testing_moon {

// The inputs of the demonstration call unless a test changes them.
struct MoonInputs {
  double Pie = 3.141592653589793;
  std::u16string Pdate = u"12/23/1997";
  std::u16string Ptime = u"12:15";
  double Lng = 89.03;
  double Ptz = 6;
  double Platz = 42.41;
  std::u16string PWE = u"W";
  Bool16 edate = kFalse;
};

// The caller's variables; the text outputs start as `preset` so that a test sees which ones
// a call wrote.
struct MoonVariables {
  explicit MoonVariables(const MoonInputs& inputs, std::u16string_view preset = u"untouched");

  double Lng;
  component::Text Lmoon, Latmoon, RaMoon, DecMoon, AngDiam, Moonrise, Moonset, AzimuthofRise,
      AzimuthofSet, Parallax;
  double Distancetomoon = -1;
  double Phase = -1;
};

// Calls the computation inside a method call's scope, as the object's boundary does; a failure
// travels out as the library's exception.
void CallCalcMoon(const MoonInputs& inputs, MoonVariables& variables);

std::string Utf8(const component::Text& text);

}  // namespace nuvari::testing_moon
