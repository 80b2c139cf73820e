// CalcSun reached as a host reaches it: through the function table of an object created by its
// class identifier, and late-bound through autocall with named arguments. Both run one table
// of cases, so the two ways cannot drift apart.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "library/nuvari1.h"
#include "platform/component/error_info.h"
#include "platform/component/text.h"
#include "tests/support/component_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/row_name.h"

namespace {

// The text outputs in interface order (TrueDistance, a number, stands after the first).
enum TextOutput : std::size_t {
  // Each value indexes kTextNames, SunCase::texts and Outputs::texts alike, so a change of order
  // here has to be made in all of them. The order also carries a rule: the entries before kSunrise
  // are positions and those from kSunrise on depend on the rising and setting, a split that the
  // huge-longitude tests rely on.
  kTrueLongitude,
  kTrueRa,
  kTrueDec,
  kApparentLongitude,
  kApparentRA,
  kApparentDeclination,
  kAngDiameter,
  kSunrise,
  kSunset,
  kAzimuthRising,
  kAzimuthSetting,
  kMorningTW,
  kEveningTW,
  // Stays last, because its value is the number of text outputs (13) and sizes the arrays.
  kTextOutputs
};
// These are also the argument keys of the autocall requests and responses, so the spelling matters
// beyond the failure messages.
constexpr const char* kTextNames[kTextOutputs] = {
    "TrueLongitude",     "TrueRa",         "TrueDec",
    "ApparentLongitude", "ApparentRA",     "ApparentDeclination",
    "AngDiameter",       "Sunrise",        "Sunset",
    "AzimuthRising",     "AzimuthSetting", "MorningTW",
    "EveningTW"};
constexpr const char kKept[] = "kept";  // the value every text output starts with

// Holds only what differs between rows. The time 12:15, the longitude, the zone 6 and the flags
// "W" and "N" are fixed in both Call and Request, and have to agree there for the two ways to be
// comparable.
struct SunCase {
  const char* name;
  const char* Pdate;
  double Platz;
  const char* PSTD;
  std::int16_t edate;
  double TrueDistance;
  std::array<const char*, kTextOutputs> texts;  // UTF-8; kKept where the call leaves the text
};

void PrintTo(const SunCase& row, std::ostream* out) { *out << row.name; }

// The demonstration's call; every other row says only how it differs.
const SunCase kDemonstration = {
    "Demonstration",
    "12/23/1997",
    42.41,
    "S",
    0,
    0.9836,
    {"271 57 56", "18 8 34", "-23 25 20", "271 57 31.1", "18 08 32", "-23 25 21", "32.5728",
     " 7h 23m 22s", " 16h 27m 22s", " 121\u00B0 40'", " 238\u00B0 20'", " 5h 36m", " 18h 13m"}};

// Replaces only the listed texts. An output that is not listed keeps the expectation already in
// the row, so it is still checked.
void Expect(SunCase& row, std::initializer_list<std::pair<TextOutput, const char*>> texts) {
  for (const auto& [output, text] : texts) row.texts[output] = text;
}

// The order matters to the autocall test, which matches response k to row k.
const SunCase kCases[] = {
    kDemonstration,
    testing_support::Varied(kDemonstration, "DayFirst",
                            [](SunCase& r) {
                              r.Pdate = "23/12/1997";
                              // Day-first reading is asked for with -1, the 16-bit automation
                              // value for true; 1 would read the date month first.
                              r.edate = -1;
                            }),
    // The clock times move by the hour; the place and the azimuths stay.
    testing_support::Varied(kDemonstration, "DaylightTime",
                            [](SunCase& r) {
                              r.PSTD = "D";
                              Expect(r, {{kSunrise, " 8h 23m 22s"},
                                         {kSunset, " 17h 27m 22s"},
                                         {kMorningTW, " 6h 36m"},
                                         {kEveningTW, " 19h 13m"}});
                            }),
    // No rising or setting: the event times say so and the outputs after them are left alone.
    testing_support::Varied(kDemonstration, "NorthPole",
                            [](SunCase& r) {
                              r.Platz = 90;
                              // The seven position texts are not listed, so they must still equal
                              // the demonstration's: they do not depend on the latitude.
                              Expect(r, {{kSunrise, "ERROR"},
                                         {kSunset, "ERROR"},
                                         {kAzimuthRising, kKept},
                                         {kAzimuthSetting, kKept},
                                         {kMorningTW, kKept},
                                         {kEveningTW, kKept}});
                            }),
};

class SunFunctionTableTest : public testing_support::Nuvari1Test,
                             public ::testing::WithParamInterface<SunCase> {
 protected:
  // The outputs of one call through the function table, the object's Pie set first.
  struct Outputs {
    component::HResult hr = component::kOk;
    // No real distance is negative, so a remaining -1 shows that the call did not write this
    // output.
    double TrueDistance = -1;
    std::array<component::Text, kTextOutputs> texts;
  };

  // Every call creates its own object, so a Pie set for one call cannot reach the next. A pie of 0
  // means that the property is not written and the object keeps its initial value.
  Outputs Call(const SunCase& c, double pie = 0, double longitude = 89.03) {
    component::Ptr<nuvari::_nuvari1> object = NewObject();
    Outputs out;
    if (!object) return out;
    if (pie != 0) {
      EXPECT_EQ(object->put_Pie(pie), component::kOk);
    }
    component::Text Pdate(component::Utf16FromUtf8(c.Pdate)), Ptime(u"12:15"), PWE(u"W"),
        userealtime(u"N"), PSTD(component::Utf16FromUtf8(c.PSTD));
    // CalcSun takes its inputs by address and could write to them; these locals give it something
    // to point at and are compared with the originals afterwards.
    double plonz = longitude, Ptz = 6, Platz = c.Platz;
    std::int16_t edate = c.edate;
    // The same word as kKept, in UTF-16. The two must match, since the expectations compare
    // against kKept.
    for (auto& t : out.texts) t = component::Text(u"kept");
    auto& t = out.texts;
    nuvari::Dispatch* result = nullptr;
    // The text outputs all have the same type, so the compiler would accept two of them swapped.
    // The demonstration's thirteen texts all differ, which makes such a swap show up as a
    // mismatch.
    out.hr = object->CalcSun(Pdate.address(), Ptime.address(), &plonz, &Ptz, &Platz, PWE.address(),
                             userealtime.address(), PSTD.address(), t[0].address(),
                             &out.TrueDistance, t[1].address(), t[2].address(), t[3].address(),
                             t[4].address(), t[5].address(), t[6].address(), t[7].address(),
                             t[8].address(), t[9].address(), t[10].address(), t[11].address(),
                             t[12].address(), &edate, &result);
    EXPECT_EQ(result, nullptr);
    // No input is changed.
    EXPECT_EQ(plonz, longitude);
    EXPECT_EQ(Ptz, 6);
    EXPECT_EQ(Platz, c.Platz);
    EXPECT_EQ(Pdate.view(), component::Utf16FromUtf8(c.Pdate));
    return out;
  }
};

TEST_P(SunFunctionTableTest, Results) {
  const SunCase& c = GetParam();
  const Outputs out = Call(c);
  ASSERT_EQ(out.hr, component::kOk);
  // Exact comparison works because the theory rounds the distance to 5 decimals.
  EXPECT_EQ(out.TrueDistance, c.TrueDistance);
  for (std::size_t i = 0; i < kTextOutputs; ++i) {
    EXPECT_EQ(component::Utf8FromUtf16(out.texts[i].view()), c.texts[i]) << kTextNames[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SunFunctionTableTest, ::testing::ValuesIn(kCases),
                         testing_support::RowName());

// Borrows Call for tests that run once. They are TEST_F tests and have no current row, so GetParam
// must not be used in them.
class SunObjectTest : public SunFunctionTableTest {};

// Writing 3 into Pie changes the equatorial results of that object only.
TEST_F(SunObjectTest, PieOfTheObject) {
  const Outputs three = Call(kDemonstration, 3);
  ASSERT_EQ(three.hr, component::kOk);
  // The longitude comes from the theory, which does not use Pie; only the conversion to right
  // ascension does.
  EXPECT_EQ(three.texts[kTrueLongitude].view(), u"271 57 56");
  EXPECT_NE(three.texts[kTrueRa].view(), u"18 8 34");
  EXPECT_NE(three.texts[kApparentRA].view(), u"18 08 32");
  // Made after the object with Pie 3, so a value shared between objects would show here.
  const Outputs fresh = Call(kDemonstration);
  EXPECT_EQ(fresh.texts[kTrueRa].view(), u"18 8 34");
}

TEST_F(SunObjectTest, BadDateFailsWithTypeMismatchAndWritesNothing) {
  SunCase bad = kDemonstration;
  bad.Pdate = "1/5/1997";
  // Empties the error record first, so that the code taken below can only come from this call.
  component::ClearErrorInfo();
  const Outputs out = Call(bad);
  EXPECT_EQ(out.hr, component::kRuntimeTypeMismatch);
  EXPECT_EQ(component::TakeErrorInfo().code, component::kRuntimeTypeMismatch);
  EXPECT_EQ(out.TrueDistance, -1);
  for (const auto& t : out.texts) EXPECT_EQ(t.view(), u"kept");
}

// A longitude so large that the event times are not numbers: their seconds cannot be rounded,
// so the call fails with an overflow before it writes any event time; the position stays written.
constexpr double kHugeLongitudes[] = {1e16, 1e300, -1e300};

TEST_F(SunObjectTest, HugeLongitudeFailsBeforeTheEventTimes) {
  for (const double longitude : kHugeLongitudes) {
    component::ClearErrorInfo();
    const Outputs out = Call(kDemonstration, 0, longitude);
    EXPECT_EQ(out.hr, component::kRuntimeOverflow) << longitude;
    EXPECT_EQ(component::TakeErrorInfo().code, component::kRuntimeOverflow);
    EXPECT_EQ(out.TrueDistance, kDemonstration.TrueDistance);
    for (std::size_t i = 0; i < kTextOutputs; ++i) {
      // With kSunrise at 7, texts 0 to 6 must hold the demonstration's results and texts 7 to 12
      // the starting word.
      const char* expected = i < kSunrise ? kDemonstration.texts[i] : kKept;
      EXPECT_EQ(component::Utf8FromUtf16(out.texts[i].view()), expected)
          << longitude << " " << kTextNames[i];
    }
  }
}

// The same cases as one autocall request each, every argument named.
class SunAutocallTest : public testing_support::Nuvari1Test {};

nlohmann::json Request(const SunCase& c, double longitude = 89.03) {
  nlohmann::json args = {{"Pdate", c.Pdate},   {"Ptime", "12:15"}, {"plonz", longitude},
                         {"Ptz", 6},           {"Platz", c.Platz}, {"PWE", "W"},
                         {"userealtime", "N"}, {"PSTD", c.PSTD},   {"edate", c.edate},
                         {"TrueDistance", -1}};
  // The text outputs are sent with a starting value too, so the response shows which ones the call
  // left alone.
  for (const char* name : kTextNames) args[name] = kKept;
  return {{"member", "CalcSun"}, {"args", args}};
}

TEST_F(SunAutocallTest, SameResultsAsTheFunctionTable) {
  if (testing_paths::AutocallFile()[0] == '\0') GTEST_SKIP() << "autocall is not built";
  std::vector<std::string> lines;
  for (const SunCase& c : kCases) lines.push_back(Request(c).dump());
  // The two extra requests follow the table, so with four rows their responses are at indexes 4
  // and 5.
  nlohmann::json bad = Request(kDemonstration);
  bad["args"]["Pdate"] = "1/5/1997";
  lines.push_back(bad.dump());
  nlohmann::json pie = Request(kDemonstration);
  // The property write stands beside "member" and "args" in the request, not among the arguments.
  pie["put"] = {{"Pie", 3}};
  lines.push_back(pie.dump());

  const testing_support::AutocallRun run = testing_support::RunAutocall({"nuvari2.nuvari1"}, lines);
  // Must stop the test on a mismatch, because the responses are indexed by request position below.
  ASSERT_EQ(run.responses.size(), lines.size()) << run.error_output;
  for (std::size_t k = 0; k < std::size(kCases); ++k) {
    const SunCase& c = kCases[k];
    const nlohmann::json& r = run.responses[k];
    // The default is the opposite of the wanted value, here and for the failed request below, so a
    // response without "ok" fails the check either way.
    ASSERT_EQ(r.value("ok", false), true) << c.name << " " << r.dump();
    EXPECT_EQ(r["args"]["TrueDistance"].get<double>(), c.TrueDistance) << c.name;
    for (std::size_t i = 0; i < kTextOutputs; ++i) {
      EXPECT_EQ(r["args"][kTextNames[i]].get<std::string>(), c.texts[i])
          << c.name << " " << kTextNames[i];
    }
  }
  const nlohmann::json& failed = run.responses[std::size(kCases)];
  EXPECT_EQ(failed.value("ok", true), false);
  EXPECT_EQ(failed["error"]["kind"], "type_mismatch");
  // A failed call still returns its arguments, which is how the untouched outputs can be checked.
  EXPECT_EQ(failed["args"]["TrueLongitude"], kKept);
  EXPECT_EQ(failed["args"]["TrueDistance"].get<double>(), -1);
  const nlohmann::json& three = run.responses[std::size(kCases) + 1];
  EXPECT_EQ(three["args"]["TrueLongitude"], "271 57 56");
  EXPECT_NE(three["args"]["TrueRa"], "18 8 34");
}

TEST_F(SunAutocallTest, HugeLongitudeFailsBeforeTheEventTimes) {
  if (testing_paths::AutocallFile()[0] == '\0') GTEST_SKIP() << "autocall is not built";
  std::vector<std::string> lines;
  for (const double longitude : kHugeLongitudes)
    lines.push_back(Request(kDemonstration, longitude).dump());
  const testing_support::AutocallRun run = testing_support::RunAutocall({"nuvari2.nuvari1"}, lines);
  ASSERT_EQ(run.responses.size(), lines.size()) << run.error_output;
  // All the longitudes lead to the same expectations, so no response has to be matched to its
  // request.
  for (const nlohmann::json& r : run.responses) {
    EXPECT_EQ(r.value("ok", true), false) << r.dump();
    EXPECT_EQ(r["error"]["kind"], "overflow") << r.dump();
    EXPECT_EQ(r["args"]["TrueDistance"].get<double>(), kDemonstration.TrueDistance);
    for (std::size_t i = 0; i < kTextOutputs; ++i) {
      const char* expected = i < kSunrise ? kDemonstration.texts[i] : kKept;
      EXPECT_EQ(r["args"][kTextNames[i]].get<std::string>(), expected) << kTextNames[i];
    }
  }
}

}  // namespace
