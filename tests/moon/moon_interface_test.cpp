// CalcMoon reached as a host reaches it: through the function table of an object created by
// its class identifier, and late-bound through autocall with named arguments, from one table of
// cases.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "library/nuvari1.h"
#include "platform/component/hresult.h"
#include "platform/component/text.h"
#include "tests/support/component_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/row_name.h"

namespace {

// Must spell the same text as the u"kept" literal that the function-table test fills its outputs
// with.
constexpr const char kKept[] = "kept";  // the value every text output starts with

// The text outputs in interface order.
enum TextOutput : std::size_t {
  kLmoon,
  kLatmoon,
  kRaMoon,
  kDecMoon,
  kAngDiam,
  kMoonrise,
  kMoonset,
  kAzimuthofRise,
  kAzimuthofSet,
  kParallax,
  kTextOutputs
};
// Indexed by TextOutput, so both lists must keep the same order. The autocall test also uses these
// strings as argument names.
constexpr const char* kTextNames[kTextOutputs] = {
    "Lmoon",    "Latmoon", "RaMoon",        "DecMoon",      "AngDiam",
    "Moonrise", "Moonset", "AzimuthofRise", "AzimuthofSet", "Parallax"};

// One row serves both tests: Pdate and Platz go into the call, and the fields from hr on are what
// must come out. The other inputs are the same for all rows and are written out in each test.
struct MoonCase {
  const char* name;
  const char* Pdate;
  double Platz;
  component::HResult hr;
  // The longitude goes in as 89.03 with PWE "W"; a successful call hands it back as -89.03, a
  // failed one leaves it at 89.03.
  double lng_after;
  double Distancetomoon;  // -1: left as passed
  double Phase;
  // The texts the case states (UTF-8); nullptr where it states nothing.
  std::array<const char*, kTextOutputs> texts;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// its raw bytes.
void PrintTo(const MoonCase& row, std::ostream* out) { *out << row.name; }

// The demonstration's call; every other row says only how it differs.
const MoonCase kDemonstration = {"Demonstration",
                                 "12/23/1997",
                                 42.41,
                                 component::kOk,
                                 -89.03,
                                 402190,
                                 32.977,
                                 {nullptr, nullptr, "13h26m15s", "-05\u00B039'14\"", nullptr,
                                  " 7h 9m", " 18h 53m", " 95\u00B0 26'", nullptr, nullptr}};

// Replaces only the listed texts. The others keep what the row was copied with, so NorthPole still
// expects the demonstration's RaMoon "13h26m15s".
void Expect(MoonCase& row, std::initializer_list<std::pair<TextOutput, const char*>> texts) {
  for (const auto& [output, text] : texts) row.texts[output] = text;
}

// The order matters: the autocall test looks up the third row's response by its index, 2. Add new
// rows at the end.
const MoonCase kCases[] = {
    kDemonstration,
    // No rising or setting: the event times say so and the azimuths are left alone.
    testing_support::Varied(kDemonstration, "NorthPole",
                            [](MoonCase& r) {
                              r.Platz = 90;
                              Expect(r, {{kMoonrise, "* ERROR *"},
                                         {kMoonset, "* ERROR *"},
                                         {kAzimuthofRise, kKept},
                                         {kAzimuthofSet, kKept}});
                            }),
    // A bad date fails before anything is written, the longitude's write-back included.
    testing_support::Varied(kDemonstration, "OneDigitMonth",
                            [](MoonCase& r) {
                              r.Pdate = "1/5/1997";
                              r.hr = component::kRuntimeTypeMismatch;
                              r.lng_after = 89.03;
                              r.Distancetomoon = -1;
                              r.Phase = -1;
                              // Overwrites the nullptr entries too, so this row checks all ten
                              // texts, not just the six that the demonstration states.
                              r.texts.fill(kKept);
                            }),
};

class MoonFunctionTableTest : public testing_support::Nuvari1Test,
                              public ::testing::WithParamInterface<MoonCase> {};

// Each argument needs a variable of its own because the interface takes addresses, which is also
// how a changed input such as Lng becomes visible here.
TEST_P(MoonFunctionTableTest, Results) {
  const MoonCase& c = GetParam();
  component::Ptr<nuvari::_nuvari1> object = NewObject();
  ASSERT_TRUE(object);
  component::Text Pdate(component::Utf16FromUtf8(c.Pdate)), Ptime(u"12:15"), PWE(u"W");
  double Lng = 89.03, Ptz = 6, Platz = c.Platz, Distancetomoon = -1, Phase = -1;
  std::int16_t edate = 0;
  std::array<component::Text, kTextOutputs> t;
  for (component::Text& text : t) text = component::Text(u"kept");
  nuvari::Dispatch* result = nullptr;
  const component::HResult hr =
      object->CalcMoon(Pdate.address(), Ptime.address(), &Lng, &Ptz, &Platz, PWE.address(),
                       t[kLmoon].address(), t[kLatmoon].address(), t[kRaMoon].address(),
                       t[kDecMoon].address(), &Distancetomoon, t[kAngDiam].address(), &Phase,
                       t[kMoonrise].address(), t[kMoonset].address(), t[kAzimuthofRise].address(),
                       t[kAzimuthofSet].address(), t[kParallax].address(), &edate, &result);
  EXPECT_EQ(hr, c.hr);
  // The result pointer must still be null whether the call succeeds or fails; CalcMoon's answers
  // arrive through the arguments.
  EXPECT_EQ(result, nullptr);
  // The numbers are compared exactly, with no tolerance, so the rows must hold the values as the
  // call delivers them.
  EXPECT_EQ(Lng, c.lng_after);
  EXPECT_EQ(Distancetomoon, c.Distancetomoon);
  EXPECT_EQ(Phase, c.Phase);
  for (std::size_t i = 0; i < kTextOutputs; ++i) {
    if (c.texts[i] != nullptr) {
      EXPECT_EQ(component::Utf8FromUtf16(t[i].view()), c.texts[i]) << kTextNames[i];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MoonFunctionTableTest, ::testing::ValuesIn(kCases),
                         testing_support::RowName());

class MoonAutocallTest : public testing_support::Nuvari1Test {};

// Sends all the cases to one autocall run, a JSON request per line, and matches response k to case
// k.
TEST_F(MoonAutocallTest, SameResultsAsTheFunctionTable) {
  if (testing_paths::AutocallFile()[0] == '\0') GTEST_SKIP() << "autocall is not built";
  std::vector<std::string> lines;
  for (const MoonCase& c : kCases) {
    // The same starting values as in the function-table test, so that one set of expectations fits
    // both routes.
    nlohmann::json args = {{"Pdate", c.Pdate}, {"Ptime", "12:15"},     {"Lng", 89.03},
                           {"Ptz", 6},         {"Platz", c.Platz},     {"PWE", "W"},
                           {"edate", 0},       {"Distancetomoon", -1}, {"Phase", -1}};
    for (const char* name : kTextNames) args[name] = kKept;
    lines.push_back(nlohmann::json{{"member", "CalcMoon"}, {"args", args}}.dump());
  }
  const testing_support::AutocallRun run = testing_support::RunAutocall({"nuvari2.nuvari1"}, lines);
  // Fatal on a mismatch, because the loop below indexes the responses by case number.
  ASSERT_EQ(run.responses.size(), lines.size()) << run.error_output;
  for (std::size_t k = 0; k < std::size(kCases); ++k) {
    const MoonCase& c = kCases[k];
    const nlohmann::json& r = run.responses[k];
    // A response without an "ok" member counts as a failed call.
    EXPECT_EQ(r.value("ok", false), c.hr == component::kOk) << c.name << " " << r.dump();
    // The arguments are checked for failed calls as well: OneDigitMonth must return 89.03, -1, -1
    // and the kept texts.
    EXPECT_EQ(r["args"]["Lng"].get<double>(), c.lng_after) << c.name;
    EXPECT_EQ(r["args"]["Distancetomoon"].get<double>(), c.Distancetomoon) << c.name;
    EXPECT_EQ(r["args"]["Phase"].get<double>(), c.Phase) << c.name;
    for (std::size_t i = 0; i < kTextOutputs; ++i) {
      if (c.texts[i] != nullptr) {
        EXPECT_EQ(r["args"][kTextNames[i]].get<std::string>(), c.texts[i])
            << c.name << " " << kTextNames[i];
      }
    }
  }
  // Response 2 belongs to OneDigitMonth; its kind is the late-bound counterpart of
  // kRuntimeTypeMismatch.
  EXPECT_EQ(run.responses[2]["error"]["kind"], "type_mismatch");
}

}  // namespace
