#pragma once
// One call of CalcPlanets with its outputs collected, and readers of its result texts.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "library/face/method_calls.h"
#include "platform/component/text.h"

namespace nuvari::testing_planets {

struct PlanetCall {
  const char16_t* Pdate = u"12/23/1997";
  const char16_t* Ptime = u"12:15";
  double Lng = 89.03;
  double Ptz = 6;
  double Platz = 42.41;
  const char16_t* PWE = u"W";
  const char16_t* planet = u"JUP";
  std::int16_t IP = 4;
  Bool16 edate = kFalse;
  double Pie = 3.141592653589793;
};

// Every output, starting from values that no call writes, so that a test sees what was written.
struct PlanetOutputs {
  std::u16string HLongitude = u"kept", HLatitude = u"kept", GLongitude = u"kept",
                 GLatitude = u"kept", Ra = u"kept", Declination = u"kept";
  double RadiusVector = -1, DisEarth = -1, AngularSize = -1, Elongation = -1, Phase = -1,
         Magnitude = -1;

  bool operator==(const PlanetOutputs&) const = default;
  bool AnyWritten() const { return !(*this == PlanetOutputs{}); }
};

// Calls CalcPlanets; `out` holds what was written also when the call throws.
inline void Call(const PlanetCall& c, PlanetOutputs& out) {
  component::Text hl(out.HLongitude), hb(out.HLatitude), gl(out.GLongitude), gb(out.GLatitude),
      ra(out.Ra), dec(out.Declination);
  struct Copy {
    PlanetOutputs& out;
    component::Text *hl, *hb, *gl, *gb, *ra, *dec;
    ~Copy() {
      out.HLongitude = hl->view();
      out.HLatitude = hb->view();
      out.GLongitude = gl->view();
      out.GLatitude = gb->view();
      out.Ra = ra->view();
      out.Declination = dec->view();
    }
  } copy{out, &hl, &hb, &gl, &gb, &ra, &dec};
  CalcPlanetsCall(c.Pie, c.Pdate, c.Ptime, c.Ptz, c.IP, *hl.address(), *hb.address(),
                  out.RadiusVector, *gl.address(), *gb.address(), out.DisEarth, *ra.address(),
                  *dec.address(), out.AngularSize, out.Elongation, out.Phase, out.Magnitude,
                  c.edate);
}

inline PlanetOutputs Call(const PlanetCall& c) {
  PlanetOutputs out;
  Call(c, out);
  return out;
}

// The numbers of a text, in order, with the sign of the first: " 329° 2' 47\"" gives
// 329 + 2/60 + 47/3600; "21h33m05s" gives hours; "-00°30'00\"" gives -0.5.
inline double SexagesimalValue(std::u16string_view text) {
  double parts[3] = {0, 0, 0};
  int count = 0;
  bool negative = false;
  bool in_number = false;
  for (char16_t c : text) {
    if (c == u'-' && count == 0 && !in_number) negative = true;
    if (c >= u'0' && c <= u'9') {
      if (!in_number && count < 3) ++count;
      in_number = true;
      parts[count - 1] = parts[count - 1] * 10 + (c - u'0');
    } else {
      in_number = false;
    }
  }
  const double value = parts[0] + parts[1] / 60 + parts[2] / 3600;
  return negative ? -value : value;
}

// Angle between two directions given as right ascension (hours) and declination (degrees),
// in minutes of arc.
inline double SeparationArcMinutes(double ra1, double dec1, double ra2, double dec2) {
  const double k = 3.14159265358979323846 / 180;
  const double a1 = ra1 * 15 * k, a2 = ra2 * 15 * k, d1 = dec1 * k, d2 = dec2 * k;
  const double x = std::cos(d1) * std::cos(a1) - std::cos(d2) * std::cos(a2);
  const double y = std::cos(d1) * std::sin(a1) - std::cos(d2) * std::sin(a2);
  const double z = std::sin(d1) - std::sin(d2);
  return 2 * std::asin(std::sqrt(x * x + y * y + z * z) / 2) / k * 60;
}

}  // namespace nuvari::testing_planets
