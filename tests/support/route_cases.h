#pragma once
// Named cases that run one method of nuvari1 both ways a host reaches it: through the function
// table of an object created by its class identifier, and late-bound through autocall with every
// argument named. A case gives arguments by parameter name (inputs, and the starting values of
// outputs, over the method's base arguments) and the values the parameters must hold after the
// call; every parameter must come back as expected or, when the case expects nothing of it, as it
// was passed. Both ways must give these values exactly and the same bits as each other.
//
//   const RouteMethod kCalcLif{"CalcLif", {{"w", 0}}};  // called as the member table calls it
//   const RouteCase kCalcLifRows[] = {{"Zero", {{"w", 0}}, {}, -1.0}};
//   class NumericRoutesTest : public testing_support::RoutesTest {};
//   TEST_P(NumericRoutesTest, FunctionTable) { ExpectThroughFunctionTable(); }
//   TEST_P(NumericRoutesTest, Autocall) { ExpectThroughAutocall(); }
//   INSTANTIATE_TEST_SUITE_P(CalcLif, NumericRoutesTest, Rows(kCalcLif, kCalcLifRows),
//                            RouteRowName());
//
// An expected double matches only the same double with the same sign (autocall writes the
// shortest text that reads back to it, so this is the exact text); "NaN", "Infinity" and
// "-Infinity" stand for the values that JSON cannot hold. Near(value, within) accepts a value
// printed rounded, kAnyNumber any number (a value taken from the system clock), kAnyText any text
// (an output that the case is not about).
//
// A method makes its call through the function table as tests/support/member_calls.h spells it;
// a method that gives a call of its own must pass the same parameters, of the same types.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "library/nuvari1.h"
#include "platform/component/error_info.h"
#include "platform/component/hresult.h"
#include "platform/component/text.h"
#include "tests/support/component_fixture.h"
#include "tests/support/failure_kinds.h"
#include "tests/support/member_calls.h"
#include "tests/support/paths.h"

namespace testing_support {

using Json = nlohmann::json;

inline Json Near(double value, double within) { return {{"near", value}, {"within", within}}; }
inline const Json kAnyNumber = Json::object({{"any", "number"}});
inline const Json kAnyText = Json::object({{"any", "text"}});

// The parameters of one call through the function table, created by name as the call asks for
// them and started from the case's arguments; written back as autocall writes its variables.
class CallVariables final : public MemberArguments {
 public:
  explicit CallVariables(const Json& args) : args_(args) {}
  CallVariables(const CallVariables&) = delete;
  CallVariables& operator=(const CallVariables&) = delete;

  double* D(const char* name) override { return &Add(name, Type::kDouble).number; }
  float* F(const char* name) override { return &Add(name, Type::kFloat).single; }
  std::int16_t* I(const char* name) override { return &Add(name, Type::kInt16).whole; }
  std::int16_t* B(const char* name) override { return &Add(name, Type::kBool).whole; }
  component::TextPtr* T(const char* name) override { return Add(name, Type::kText).text.address(); }
  // The function result of a numeric method, and the object result of the others.
  double* Result() override {
    has_number_result_ = true;
    return &number_result_;
  }
  component::Dispatch** Object() override { return &object_result_; }

  // How the parameters that the call asked for differ from the member's (empty when they agree).
  std::string UnlikeMember(const MemberCall& member) const {
    std::string problems;
    for (const MemberParam& p : member.params) {
      const auto at = slots_.find(p.name);
      if (at == slots_.end()) {
        problems += std::string("the call does not pass '") + p.name + "'; ";
      } else if (TypeOf(at->second.type) != p.type) {
        problems += std::string("the call passes '") + p.name + "' as another type; ";
      }
    }
    if (slots_.size() != member.params.size()) {
      problems += "the call passes parameters that " + std::string(member.name) + " has not; ";
    }
    return problems;
  }

  Json ResultJson() const {
    if (has_number_result_) return NumberJson(number_result_);
    return object_result_ == nullptr ? Json(nullptr) : Json("an object");
  }

  Json Values() const {
    Json values = Json::object();
    for (const auto& [name, slot] : slots_) {
      switch (slot.type) {
        case Type::kDouble:
          values[name] = NumberJson(slot.number);
          break;
        case Type::kFloat:
          values[name] = FloatJson(slot.single);
          break;
        case Type::kInt16:
          values[name] = slot.whole;
          break;
        case Type::kBool:
          if (slot.whole == -1 || slot.whole == 0) {
            values[name] = slot.whole == -1;
          } else {
            values[name] = slot.whole;
          }
          break;
        case Type::kText:
          values[name] = component::Utf8FromUtf16(slot.text.view());
          break;
      }
    }
    return values;
  }

  // What went wrong in building the variables (an argument of the wrong kind, a name the call
  // does not have); empty when all is well.
  std::string Problems() const {
    std::string problems = problems_;
    for (const auto& [name, value] : args_.items()) {
      if (slots_.count(name) == 0) problems += "no parameter '" + name + "'; ";
    }
    return problems;
  }

  static Json NumberJson(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return value;
  }
  // A float as the double its shortest text reads as, as autocall writes it.
  static Json FloatJson(float value) {
    if (!std::isfinite(value)) return NumberJson(static_cast<double>(value));
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0.0;
    std::from_chars(text, written.ptr, shortest);
    return shortest;
  }

 private:
  enum class Type { kDouble, kFloat, kInt16, kBool, kText };
  static component::VarType TypeOf(Type type) {
    switch (type) {
      case Type::kDouble:
        return component::VarType::kDouble;
      case Type::kFloat:
        return component::VarType::kFloat;
      case Type::kInt16:
        return component::VarType::kInt16;
      case Type::kBool:
        return component::VarType::kBool;
      case Type::kText:
        return component::VarType::kText;
    }
    return component::VarType::kEmpty;
  }
  struct Slot {
    Type type = Type::kDouble;
    double number = 0.0;
    float single = 0.0f;
    std::int16_t whole = 0;
    component::Text text;
  };

  Slot& Add(const char* name, Type type) {
    const auto [at, added] = slots_.try_emplace(name);
    Slot& slot = at->second;
    if (!added) problems_ += std::string("parameter '") + name + "' passed twice; ";
    slot.type = type;
    if (args_.contains(name) && !Load(args_[name], slot)) {
      problems_ += std::string("argument '") + name + "' does not suit its type; ";
    }
    return slot;
  }

  static bool Number(const Json& value, double* out) {
    if (value.is_number()) {
      *out = value.get<double>();
      return true;
    }
    if (value == "NaN") {
      *out = std::numeric_limits<double>::quiet_NaN();
      return true;
    }
    if (value == "Infinity" || value == "-Infinity") {
      *out = std::numeric_limits<double>::infinity();
      if (value == "-Infinity") *out = -*out;
      return true;
    }
    return false;
  }

  static bool Whole16(const Json& value, std::int16_t* out) {
    double number = 0.0;
    if (!value.is_number() || !Number(value, &number) || number != std::floor(number) ||
        number < -32768.0 || number > 32767.0) {
      return false;
    }
    *out = static_cast<std::int16_t>(number);
    return true;
  }

  static bool Load(const Json& value, Slot& slot) {
    switch (slot.type) {
      case Type::kDouble:
        return Number(value, &slot.number);
      case Type::kFloat: {
        double number = 0.0;
        if (!Number(value, &number)) return false;
        slot.single = static_cast<float>(number);
        return true;
      }
      case Type::kInt16:
        return Whole16(value, &slot.whole);
      case Type::kBool:
        if (value.is_boolean()) {
          slot.whole = value.get<bool>() ? std::int16_t{-1} : std::int16_t{0};
          return true;
        }
        return Whole16(value, &slot.whole);
      case Type::kText:
        if (!value.is_string()) return false;
        slot.text = component::Text(component::Utf16FromUtf8(value.get<std::string>()));
        return true;
    }
    return false;
  }

  const Json& args_;
  std::map<std::string, Slot> slots_;
  std::string problems_;
  bool has_number_result_ = false;
  double number_result_ = 0.0;
  component::Dispatch* object_result_ = nullptr;
};

// A method: its member name, the arguments every case starts from (every parameter, so that
// nothing goes unchecked), and optionally a call through the function table of its own (by
// default the member table's).
struct RouteMethod {
  const char* member;
  Json base;
  component::HResult (*call)(nuvari::_nuvari1& object, CallVariables& variables) = nullptr;
};

// A case: arguments over the base, the parameter values after the call, the function result
// (null for the methods whose result is the empty object) and the failure kind, as autocall
// names it ("type_mismatch", "overflow"; empty for success).
struct RouteCase {
  const char* name;
  Json args;
  Json expect;
  Json result = nullptr;
  const char* error = "";
};

struct RouteRow {
  const RouteMethod* method;
  std::span<const RouteCase> cases;
  std::size_t index;
  const RouteCase& row() const { return cases[index]; }
};

inline void PrintTo(const RouteCase& c, std::ostream* out) {
  *out << c.name << " args " << c.args.dump() << " expect " << c.expect.dump();
  if (!c.result.is_null()) *out << " result " << c.result.dump();
  if (*c.error != '\0') *out << " error " << c.error;
}

inline void PrintTo(const RouteRow& r, std::ostream* out) {
  *out << r.method->member << "/";
  PrintTo(r.row(), out);
}

template <std::size_t N>
::testing::internal::ParamGenerator<RouteRow> Rows(const RouteMethod& method,
                                                   const RouteCase (&cases)[N]) {
  std::vector<RouteRow> rows;
  for (std::size_t i = 0; i < N; ++i) rows.push_back({&method, cases, i});
  return ::testing::ValuesIn(rows);
}

struct RouteRowName {
  std::string operator()(const ::testing::TestParamInfo<RouteRow>& r) const {
    return r.param.row().name;
  }
};

// What one call gave: success or the failure's kind and description, the function result, and
// every parameter's value afterwards.
struct RouteOutcome {
  bool ok = false;
  std::string kind;
  std::string description;
  Json result;
  Json args;
  std::string problems;  // of the test's own making: bad arguments, a missing response
};

inline Json Arguments(const RouteMethod& method, const RouteCase& c) {
  Json args = method.base;
  for (const auto& [name, value] : c.args.items()) args[name] = value;
  return args;
}

inline RouteOutcome ThroughFunctionTable(nuvari::_nuvari1& object, const RouteMethod& method,
                                         const Json& args) {
  RouteOutcome outcome;
  const MemberCall* member = FindMemberCall(method.member);
  if (member == nullptr) {
    outcome.problems = std::string("no method ") + method.member + " in the member table";
    return outcome;
  }
  CallVariables variables(args);
  component::ClearErrorInfo();
  const component::HResult hr = method.call != nullptr ? method.call(object, variables)
                                                       : member->call(object, variables, 0.0);
  outcome.problems += variables.UnlikeMember(*member);
  outcome.ok = component::Succeeded(hr);
  if (!outcome.ok) {
    const component::ErrorInfo info = component::TakeErrorInfo();
    outcome.kind = KindOf(hr);
    outcome.description = component::Utf8FromUtf16(info.description);
    if (info.code != hr) outcome.problems += "the error information holds another code; ";
  }
  outcome.result = variables.ResultJson();
  outcome.args = variables.Values();
  outcome.problems += variables.Problems();
  return outcome;
}

inline RouteOutcome FromAutocall(const Json& response) {
  RouteOutcome outcome;
  if (!response.is_object()) {
    outcome.problems = "no response";
    return outcome;
  }
  outcome.ok = response.value("ok", false);
  if (!outcome.ok && response.contains("error")) {
    outcome.kind = response["error"].value("kind", "");
    outcome.description = response["error"].value("description", "");
  }
  outcome.result = response.value("result", Json());
  outcome.args = response.value("args", Json::object());
  return outcome;
}

// Whether a value that came back is the one expected.
inline bool Matches(const Json& got, const Json& want) {
  if (want == kAnyNumber) return got.is_number();
  if (want == kAnyText) return got.is_string();
  if (want.is_object() && want.contains("near")) {
    return got.is_number() && std::fabs(got.get<double>() - want["near"].get<double>()) <=
                                  want["within"].get<double>();
  }
  if (got.is_number() && want.is_number()) {
    const double g = got.get<double>(), w = want.get<double>();
    return g == w && std::signbit(g) == std::signbit(w);
  }
  return got == want;
}

inline void ExpectOutcome(const RouteMethod& method, const RouteCase& c,
                          const RouteOutcome& outcome) {
  EXPECT_EQ(outcome.problems, "");
  if (*c.error == '\0') {
    EXPECT_TRUE(outcome.ok) << outcome.kind << ": " << outcome.description;
    EXPECT_TRUE(Matches(outcome.result, c.result))
        << "result " << outcome.result.dump() << ", expected " << c.result.dump();
  } else {
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.kind, c.error);
    EXPECT_NE(outcome.description, "");
  }
  const Json args = Arguments(method, c);
  for (const auto& [name, value] : outcome.args.items()) {
    const bool expected = c.expect.contains(name);
    if (!expected && !args.contains(name)) {
      ADD_FAILURE() << name << " is neither passed nor expected";
      continue;
    }
    const Json& want = expected ? c.expect[name] : args[name];
    EXPECT_TRUE(Matches(value, want)) << name << " " << value.dump() << ", expected " << want.dump()
                                      << (expected ? "" : " (as passed)");
  }
  for (const auto& [name, value] : c.expect.items()) {
    EXPECT_TRUE(outcome.args.contains(name)) << "no parameter " << name;
  }
}

// The two ways agree to the bit: the same success or failure, description, result and values.
inline void ExpectSameOutcome(const RouteOutcome& table, const RouteOutcome& late) {
  EXPECT_EQ(table.ok, late.ok);
  EXPECT_EQ(table.kind, late.kind);
  EXPECT_EQ(table.description, late.description);
  if (table.ok && late.ok) {
    EXPECT_TRUE(Matches(late.result, table.result))
        << "result " << late.result.dump() << ", function table " << table.result.dump();
  }
  for (const auto& [name, value] : table.args.items()) {
    EXPECT_TRUE(late.args.contains(name) && Matches(late.args[name], value))
        << name << " " << late.args.value(name, Json()).dump() << ", function table "
        << value.dump();
  }
}

class RoutesTest : public Nuvari1Test, public ::testing::WithParamInterface<RouteRow> {
 protected:
  RouteOutcome CallThroughFunctionTable() {
    const RouteRow& r = GetParam();
    component::Ptr<nuvari::_nuvari1> object = NewObject();
    if (!object) {
      RouteOutcome none;
      none.problems = "no object";
      return none;
    }
    return ThroughFunctionTable(*object.get(), *r.method, Arguments(*r.method, r.row()));
  }

  void ExpectThroughFunctionTable() {
    ExpectOutcome(*GetParam().method, GetParam().row(), CallThroughFunctionTable());
  }

  void ExpectThroughAutocall() {
    if (testing_paths::AutocallFile()[0] == '\0') GTEST_SKIP() << "autocall is not built";
    const RouteRow& r = GetParam();
    const std::vector<Json>& responses = AutocallResponses(r);
    const RouteOutcome late =
        r.index < responses.size() ? FromAutocall(responses[r.index]) : FromAutocall(Json());
    ExpectOutcome(*r.method, r.row(), late);
    ExpectSameOutcome(CallThroughFunctionTable(), late);
  }

 private:
  // One autocall run per method answers all its cases, one request line each.
  static const std::vector<Json>& AutocallResponses(const RouteRow& r) {
    static std::map<const RouteMethod*, std::vector<Json>> runs;
    const auto known = runs.find(r.method);
    if (known != runs.end()) return known->second;
    std::vector<std::string> lines;
    for (const RouteCase& c : r.cases) {
      lines.push_back(Json{{"member", r.method->member}, {"args", Arguments(*r.method, c)}}.dump());
    }
    const AutocallRun run = RunAutocall({"nuvari2.nuvari1"}, lines);
    EXPECT_EQ(run.responses.size(), lines.size()) << run.error_output;
    return runs[r.method] = run.responses;
  }
};

}  // namespace testing_support
