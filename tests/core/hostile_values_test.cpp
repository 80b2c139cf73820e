// Hostile values through the function table: every parameter of every member one value at a
// time, and several at once where one field's oddity meets another's.
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/core/hostile_inputs.h"

namespace hostile_testing {
namespace {

// The ordinary arguments are sound, so each row's hostile value is the only odd one.
TEST_P(EveryParameterTest, SucceedsWithTheOrdinaryArguments) {
  // The empty list changes no argument. This is the only test here that looks at the returned
  // code; the hostile ones ignore it, because a refusal is as acceptable there as a success.
  EXPECT_EQ(ExpectSoundCall(GetParam(), {}), component::kOk);
}

TEST_P(EveryParameterTest, TakesEachHostileValueSoundly) {
  const testing_support::MemberCall& member = GetParam();
  for (const testing_support::MemberParam& p : member.params) {
    for (const Value& v : HostileValuesOf(p.type)) {
      // A property put takes its value through the Pie override, which has an empty parameter
      // name, and not through a named parameter.
      if (member.kind == component::kInvokePropertyPut) {
        ExpectSoundCall(member, {{"", v}});
      } else {
        ExpectSoundCall(member, {{p.name, v}});
      }
    }
  }
}

// This one instantiation also runs the EveryParameterTest cases of the null pointer and Pie tests,
// once for each member, so those must not instantiate the suite again.
INSTANTIATE_TEST_SUITE_P(Members, EveryParameterTest,
                         ::testing::ValuesIn(testing_support::MemberCalls()), MemberName);

// The member table that these tests (and the route tests) call through is the type library's:
// the same members in the same order, with the same parameters.
TEST(HostileTableTest, CoversEveryMemberOfTheTypeLibrary) {
  const auto& described = nuvari::Nuvari2TypeLibrary().interface_description.members;
  const auto& table = testing_support::MemberCalls();
  // An assertion and not an expectation, since the loop indexes both tables with one counter and
  // would run past the shorter one. The parameter counts below are asserted for the same reason.
  ASSERT_EQ(described.size(), table.size());
  for (std::size_t i = 0; i < described.size(); ++i) {
    EXPECT_EQ(described[i].name, table[i].name);
    EXPECT_EQ(described[i].kind, table[i].kind) << table[i].name;
    ASSERT_EQ(described[i].params.size(), table[i].params.size()) << table[i].name;
    for (std::size_t p = 0; p < table[i].params.size(); ++p) {
      EXPECT_EQ(described[i].params[p].name, table[i].params[p].name) << table[i].name;
      EXPECT_EQ(described[i].params[p].type, table[i].params[p].type)
          << table[i].name << "." << table[i].params[p].name;
    }
  }
}

// ---- Several hostile values at once, where one field's oddity meets another's.

struct ComboRow {
  const char* member;
  // An empty parameter name in an override means Pie, and an empty list means a call with the
  // ordinary arguments.
  std::vector<Override> overrides;
};

// An unknown name is recorded as a failure, but the function must still return a reference, so it
// falls back to the table's first member.
const testing_support::MemberCall& MemberNamed(const char* name) {
  const testing_support::MemberCall* m = testing_support::FindMemberCall(name);
  if (m == nullptr) ADD_FAILURE() << name << " is not in the member table";
  return m != nullptr ? *m : testing_support::MemberCalls().front();
}

// Every parameter of `member` of one type given the same value.
std::vector<Override> AllOfType(const char* member, VarType type, const Value& v) {
  std::vector<Override> out;
  for (const testing_support::MemberParam& p : MemberNamed(member).params) {
    // Booleans take the Int16 values as well, so a row with -32768 also puts that number into the
    // Boolean parameters. A member with no parameter of the type gets an empty list.
    if (p.type == type || (type == VarType::kInt16 && p.type == VarType::kBool)) {
      out.push_back({p.name, v});
    }
  }
  return out;
}

// Builds 145 rows: 15 members with 3 double, 2 Int16 and 3 text values each make 120, the 5
// members with a date and a time add 3 each, and 10 single rows follow.
std::vector<ComboRow> ComboRows() {
  std::vector<ComboRow> rows;
  for (const char* m : {"CalcAltAzm", "CalcHourAngle", "Chart", "ConvertToGMT", "Gtime", "RiseSet",
                        "CalcJulian", "ConvertFromDecimal", "ConvertToDecimal", "Precession",
                        "CalcSun", "CalcPlanets", "CalcMoon", "CalcCalendarDate", "CalcITG"}) {
    for (const Value& v :
         {Number("NaN", kNaN), Number("Infinity", kInfinity), Number("MinusHuge", -1e300)}) {
      rows.push_back({m, AllOfType(m, VarType::kDouble, v)});
      // Pie is no parameter, so AllOfType does not reach it; it is added here to make it as odd as
      // the doubles.
      rows.back().overrides.push_back({"", v});
    }
    // The two ends of the Int16 range, where adding to, subtracting from or negating a value in 16
    // bits can overflow.
    for (const Value& v : {Number("Lowest", -32768), Number("Highest", 32767)}) {
      rows.push_back({m, AllOfType(m, VarType::kInt16, v)});
    }
    // Two of these have an empty label, so their generated names are alike up to the row index.
    for (const Value& v : {NullText(), Text("", u"99/99/9999"), Text("", u"-1/-1/-32768")}) {
      rows.push_back({m, AllOfType(m, VarType::kText, v)});
    }
  }
  // The separators are where a date and a time have them, so only the numbers between them are out
  // of range.
  const std::vector<Override> kOddDateAndTime = {{"Pdate", Text("Nines", u"99/99/9999")},
                                                 {"Ptime", Text("Nines", u"99:99")}};
  for (const char* m : {"CalcHourAngle", "ConvertToGMT", "CalcSun", "CalcPlanets", "CalcMoon"}) {
    rows.push_back({m, kOddDateAndTime});
    // Here the separators stand but there are no digits between them, and Ptz is huge at the same
    // time.
    rows.push_back({m,
                    {{"Pdate", Text("Blank", u"  /  /    ")},
                     {"Ptime", Text("Blank", u"  :  ")},
                     {"Ptz", Number("Huge", 1e300)}}});
    rows.push_back({m,
                    {{"Pdate", Text("Negative", u"-1/-1/-32768")},
                     {"Ptz", Number("MinusLargest", -kLargest)}}});
  }
  rows.push_back({"CalcPlanets", {{"planet", Text("Unknown", u"Vulcan")}, {"IP", Number("", 0)}}});
  rows.push_back({"CalcPlanets", {{"planet", Text("Lower", u"mars")}, {"IP", Number("", 9)}}});
  rows.push_back({"CalcPlanets", {{"IP", Number("Lowest", -32768)}, {"Pdate", NullText()}}});
  // 90 is the edge for Platz and the next row's 90.5 lies just past it, so the two rows separate
  // the limit from what is beyond it.
  rows.push_back({"CalcSun", {{"Platz", Number("Pole", 90)}, {"Pdate", Text("", u"6/21/1997")}}});
  rows.push_back({"CalcSun", {{"Platz", Number("PastPole", 90.5)}}});
  rows.push_back({"CalcMoon", {{"Platz", Number("Pole", -90)}, {"Lng", Number("", 1e300)}}});
  rows.push_back({"RiseSet", {{"Platz", Number("Pole", 90)}, {"DECdegrees", Number("", 90)}}});
  rows.push_back({"RiseSet", {{"err1", Number("NaN", kNaN)}, {"Platz", Number("", kNaN)}}});
  // The year and month fields both sit at the lowest Int16 while dy is far outside any integer
  // type, so the odd values meet in one calculation.
  rows.push_back(
      {"Gtime",
       {{"yr", Number("", -32768)}, {"mn", Number("", -32768)}, {"dy", Number("", -1e300)}}});
  rows.push_back({"CalcJulian",
                  {{"jyear", Number("", 32767)},
                   {"jmonth", Number("", 32767)},
                   {"Jday", Number("", kLargest)}}});
  return rows;
}

void PrintTo(const ComboRow& row, std::ostream* out) {
  *out << row.member;
  for (const Override& o : row.overrides) {
    *out << " " << (o.param.empty() ? std::string("Pie") : o.param) << "=" << o.value.label;
  }
}

class ComboTest : public HostileCallTest, public ::testing::WithParamInterface<ComboRow> {};

// Only the checks inside ExpectSoundCall decide the outcome; the returned code is not compared,
// since a row does not say whether its call should succeed.
TEST_P(ComboTest, ComesBackSoundly) {
  ExpectSoundCall(MemberNamed(GetParam().member), GetParam().overrides);
}

std::string ComboName(const ::testing::TestParamInfo<ComboRow>& row) {
  std::string name = row.param.member;
  for (const Override& o : row.param.overrides) {
    name += "_" + (o.param.empty() ? std::string("Pie") : o.param) + o.value.label;
  }
  // gtest accepts only letters, digits and underscores in a test name. The cast is needed because
  // isalnum is undefined for a negative char.
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  // A member with many overridden parameters gives a very long name; beyond 120 characters only
  // the first 100 are kept.
  if (name.size() > 120) name = name.substr(0, 100) + "_" + std::to_string(row.index);
  // The index keeps names unique, which gtest requires, even where members, parameters and labels
  // are the same or were cut to the same text.
  return name + "_" + std::to_string(row.index);
}

INSTANTIATE_TEST_SUITE_P(Rows, ComboTest, ::testing::ValuesIn(ComboRows()), ComboName);
}  // namespace
}  // namespace hostile_testing
