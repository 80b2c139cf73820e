#pragma once
// Objects of nuvari1 from the built libnuvari.so, registered in a private registration store
// (COMPONENT_REGISTRY in a temporary folder) at the first use.
#include <cstddef>
#include <cstdint>

#include "library/nuvari1.h"
#include "platform/component/ptr.h"
#include "platform/component/text.h"

namespace bench {

// A new object through the component layer by class identifier; aborts when none can be made.
component::Ptr<nuvari::_nuvari1> NewObject();

// Each call's own input texts, made before the timing: a year of dates and the hours of a day.
struct InputTexts {
  InputTexts();
  component::Text dates[366];
  component::Text times[24];
  std::size_t day = 0, hour = 0;
  component::TextPtr* pdate() { return dates[day].address(); }
  component::TextPtr* ptime() { return times[hour].address(); }
};

// The variables of one CalcSun, CalcMoon or CalcPlanets call; Set(k) chooses call k's inputs.
struct SunCall {
  InputTexts in;
  component::Text pwe{u"W"}, userealtime{u"N"}, pstd{u"S"};
  double plonz = 0, ptz = 6, platz = 0, TrueDistance = 0;
  component::Text texts[13];
  std::int16_t edate = 0;
  void Set(std::size_t k);
  component::HResult Run(nuvari::_nuvari1& o);
};

struct MoonCall {
  InputTexts in;
  component::Text pwe{u"W"};
  double lng = 0, ptz = 6, platz = 0, Distancetomoon = 0, Phase = 0;
  component::Text texts[10];
  std::int16_t edate = 0;
  void Set(std::size_t k);
  component::HResult Run(nuvari::_nuvari1& o);
};

struct PlanetsCall {
  InputTexts in;
  component::Text pwe{u"W"}, planet{u""};
  double lng = 0, ptz = 6, platz = 0;
  std::int16_t ip = 1, edate = 0;
  component::Text texts[6];
  double numbers[6] = {};
  void Set(std::size_t k);
  component::HResult Run(nuvari::_nuvari1& o);
};

}  // namespace bench
