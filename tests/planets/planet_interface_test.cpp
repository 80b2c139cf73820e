// CalcPlanets reached as a host reaches it: an object created by its class identifier from the
// built libnuvari.so, which reads the Planet.dat beside itself, through the function table and
// late-bound through autocall with named arguments.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "library/nuvari1.h"
#include "platform/component/error_info.h"
#include "platform/component/text.h"
#include "tests/planets/element_fixture.h"
#include "tests/planets/planet_call.h"
#include "tests/support/component_fixture.h"
#include "tests/support/paths.h"

namespace nuvari::testing_planets {
namespace {

// Listed in the order in which CallThroughTable hands over its text array, so t[4] there is Ra
// here. The autocall test preloads each of these arguments with "kept".
constexpr const char* kTextNames[6] = {"HLongitude", "HLatitude", "GLongitude",
                                       "GLatitude",  "Ra",        "Declination"};

// CallThroughTable does the direct call for all three tests, with the place and time fixed and
// only the planet number varying. The tests then compare its Outputs with the in-process
// computation, with an untouched set of outputs, or with the replies of autocall.
class PlanetInterfaceTest : public testing_support::Nuvari1Test {
 protected:
  struct Outputs {
    component::HResult hr = component::kOk;
    PlanetOutputs values;
  };

  Outputs CallThroughTable(std::int16_t ip) {
    component::Ptr<nuvari::_nuvari1> object = NewObject();
    Outputs out;
    // ADD_FAILURE is used because the ASSERT macros need a function returning void. The recorded
    // failure fails the test even though hr still reads kOk.
    if (!object) {
      ADD_FAILURE() << "no object";
      return out;
    }
    component::Text Pdate(u"12/23/1997"), Ptime(u"12:15"), PWE(u"W"), planet(u"JUP");
    double Lng = 89.03, Ptz = 6, Platz = 42.41;
    std::int16_t IP = ip;
    std::int16_t edate = 0;
    std::array<component::Text, 6> t;
    // A known filler shows whether the call wrote a text, since an unwritten one comes back as
    // "kept".
    for (auto& text : t) text = component::Text(u"kept");
    PlanetOutputs& v = out.values;
    nuvari::Dispatch* result = nullptr;
    out.hr = object->CalcPlanets(Pdate.address(), Ptime.address(), &Lng, &Ptz, &Platz,
                                 PWE.address(), planet.address(), &IP, t[0].address(),
                                 t[1].address(), &v.RadiusVector, t[2].address(), t[3].address(),
                                 &v.DisEarth, t[4].address(), t[5].address(), &v.AngularSize,
                                 &v.Elongation, &v.Phase, &v.Magnitude, &edate, &result);
    // These checks run for failing calls too, because the planet-zero test comes through here as
    // well.
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(IP, ip);  // no input is changed
    EXPECT_EQ(Lng, 89.03);
    v.HLongitude = t[0].view();
    v.HLatitude = t[1].view();
    v.GLongitude = t[2].view();
    v.GLatitude = t[3].view();
    v.Ra = t[4].view();
    v.Declination = t[5].view();
    return out;
  }
};

// The library finds its element file beside itself and gives what the computation gives with
// the delivered file.
TEST_F(PlanetInterfaceTest, SameResultsAsTheComputation) {
  ElementFolder folder;
  folder.Use(DeliveredFile());
  for (std::int16_t ip = 1; ip <= 8; ++ip) {
    const Outputs out = CallThroughTable(ip);
    // The assertion ends the test at the first failing status, while a mere difference in values
    // lets the remaining planets run.
    ASSERT_EQ(out.hr, component::kOk) << ip;
    PlanetCall call;
    // Only the planet is set, so the defaults of PlanetCall have to agree with the fixed inputs in
    // CallThroughTable.
    call.IP = ip;
    EXPECT_EQ(out.values, Call(call)) << ip;
  }
}

TEST_F(PlanetInterfaceTest, PlanetZeroIsAnInvalidCallWithNothingWritten) {
  // Drops error information left by an earlier call, so the code taken below belongs to this one.
  component::ClearErrorInfo();
  const Outputs out = CallThroughTable(0);
  EXPECT_EQ(out.hr, component::kRuntimeInvalidCall);
  EXPECT_EQ(component::TakeErrorInfo().code, component::kRuntimeInvalidCall);
  EXPECT_FALSE(out.values.AnyWritten());
}

TEST_F(PlanetInterfaceTest, AutocallWithNamedArguments) {
  if (testing_paths::AutocallFile()[0] == '\0') GTEST_SKIP() << "autocall is not built";
  const Outputs direct = CallThroughTable(4);
  ASSERT_EQ(direct.hr, component::kOk);
  // Place, hemisphere and planet name are left out, so the comparison with the direct call also
  // expects the compared results not to depend on them.
  nlohmann::json args = {{"Pdate", "12/23/1997"}, {"Ptime", "12:15"}, {"Ptz", 6}, {"IP", 4}};
  for (const char* name : kTextNames) args[name] = "kept";
  nlohmann::json zero = args;
  zero["IP"] = 0;
  const testing_support::AutocallRun run = testing_support::RunAutocall(
      {"nuvari2.nuvari1"}, {nlohmann::json{{"member", "CalcPlanets"}, {"args", args}}.dump(),
                            nlohmann::json{{"member", "CalcPlanets"}, {"args", zero}}.dump()});
  ASSERT_EQ(run.responses.size(), 2u) << run.error_output;
  const nlohmann::json& ok = run.responses[0];
  ASSERT_EQ(ok.value("ok", false), true) << ok.dump();
  EXPECT_EQ(ok["args"]["Ra"].get<std::string>(), component::Utf8FromUtf16(direct.values.Ra));
  EXPECT_EQ(ok["args"]["Declination"].get<std::string>(),
            component::Utf8FromUtf16(direct.values.Declination));
  // Exact equality requires the double to survive the trip through JSON text without losing a bit.
  EXPECT_EQ(ok["args"]["Magnitude"].get<double>(), direct.values.Magnitude);
  const nlohmann::json& failed = run.responses[1];
  // The default is the opposite of the expected value, so a reply without "ok" fails here, as it
  // does above.
  EXPECT_EQ(failed.value("ok", true), false);
  EXPECT_EQ(failed["error"]["kind"], "invalid_call");
  EXPECT_EQ(failed["args"]["Ra"], "kept");
}

}  // namespace
}  // namespace nuvari::testing_planets
