/*
 * Runs one lunar computation on variables that the caller keeps and can inspect afterwards. The
 * constructor copies the longitude and fills the text outputs with the preset, and CallCalcMoon
 * hands their storage to the computation to overwrite.
 */
#include "tests/moon/moon_call.h"

#include "library/face/method_calls.h"
#include "library/face/text_io.h"

namespace nuvari::testing_moon {

MoonVariables::MoonVariables(const MoonInputs& inputs, std::u16string_view preset)
    : Lng(inputs.Lng),
      Lmoon(preset),
      Latmoon(preset),
      RaMoon(preset),
      DecMoon(preset),
      AngDiam(preset),
      Moonrise(preset),
      Moonset(preset),
      AzimuthofRise(preset),
      AzimuthofSet(preset),
      Parallax(preset) {}

// The longitude comes from v, not inputs, because a call can write it back; inputs stays
// unchanged.
void CallCalcMoon(const MoonInputs& inputs, MoonVariables& v) {
  CallScope scope;
  CalcMoonCall(inputs.Pie, inputs.Pdate, inputs.Ptime, v.Lng, inputs.Ptz, inputs.Platz, inputs.PWE,
               *v.Lmoon.address(), *v.Latmoon.address(), *v.RaMoon.address(), *v.DecMoon.address(),
               v.Distancetomoon, *v.AngDiam.address(), v.Phase, *v.Moonrise.address(),
               *v.Moonset.address(), *v.AzimuthofRise.address(), *v.AzimuthofSet.address(),
               *v.Parallax.address(), inputs.edate);
}

std::string Utf8(const component::Text& text) { return component::Utf8FromUtf16(text.view()); }

}  // namespace nuvari::testing_moon
