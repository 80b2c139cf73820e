#pragma once
// The shared parts of the hostile-input tests (tests/core/hostile_*_test.cpp): every member of
// nuvari1 called with hostile values in every parameter position, through the function table of
// an object created by its class identifier and late-bound through Invoke. Each call must come
// back, within a bounded time, with success or a failure code whose error information holds the
// same code and a description; the texts it leaves must be sound. The sanitizer build runs the
// same tables, so a stray read, an overflowing conversion or a leak of a replaced text fails it
// too.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "library/face/type_library.h"
#include "library/nuvari1.h"
#include "platform/component/error_info.h"
#include "platform/component/interfaces.h"
#include "platform/component/text.h"
#include "platform/component/type_info.h"
#include "tests/support/component_fixture.h"
#include "tests/support/failure_kinds.h"
#include "tests/support/member_calls.h"

namespace hostile_testing {

using component::HResult;
using component::TextPtr;
using component::VarType;
using nuvari::_nuvari1;
using testing_support::IsRuntimeFailure;

// ---- Hostile values, by parameter type.

struct Value {
  enum class Kind { kNumber, kText, kNullText };
  std::string label;
  Kind kind = Kind::kNumber;
  double number = 0.0;
  std::u16string text;
};

inline Value Number(std::string label, double number) {
  return {std::move(label), Value::Kind::kNumber, number, {}};
}
inline Value Text(std::string label, std::u16string_view text) {
  return {std::move(label), Value::Kind::kText, 0.0, std::u16string(text)};
}
inline Value NullText() { return {"NullText", Value::Kind::kNullText, 0.0, {}}; }

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();
inline constexpr double kLargest = std::numeric_limits<double>::max();
inline constexpr double kDenormal = std::numeric_limits<double>::denorm_min();

inline const std::vector<Value>& HostileDoubles() {
  static const std::vector<Value> values = {
      Number("NaN", kNaN),
      Number("NegativeNaN", -kNaN),
      Number("Infinity", kInfinity),
      Number("MinusInfinity", -kInfinity),
      Number("Huge", 1e300),
      Number("MinusHuge", -1e300),
      Number("Largest", kLargest),
      Number("MinusLargest", -kLargest),
      Number("Denormal", kDenormal),
      Number("MinusDenormal", -kDenormal),
      Number("MinusZero", -0.0),
      Number("PastInt16", 32767.5),
      Number("BelowInt16", -32768.5),
      Number("TwoToThe63", 9223372036854775808.0),
      Number("MinusTwoToThe64", -18446744073709551616.0),
  };
  return values;
}

inline const std::vector<Value>& HostileFloats() {
  static const std::vector<Value> values = {
      Number("NaN", kNaN),
      Number("Infinity", kInfinity),
      Number("MinusInfinity", -kInfinity),
      Number("Largest", static_cast<double>(std::numeric_limits<float>::max())),
      Number("MinusLargest", static_cast<double>(-std::numeric_limits<float>::max())),
      Number("Denormal", static_cast<double>(std::numeric_limits<float>::denorm_min())),
      Number("MinusZero", -0.0),
      Number("Big", 1e30),
  };
  return values;
}

// int16 and boolean parameters alike (a boolean is any int16; only -1 is true).
inline const std::vector<Value>& HostileWholes() {
  static const std::vector<Value> values = {
      Number("Lowest", -32768), Number("Highest", 32767), Number("MinusOne", -1),
      Number("Zero", 0),        Number("One", 1),         Number("Two", 2),
  };
  return values;
}

inline const std::vector<Value>& HostileTexts() {
  using namespace std::string_view_literals;
  static const std::vector<Value> values = {
      NullText(),
      Text("Empty", u""),
      Text("LongLetters", std::u16string(100000, u'x')),
      Text("LongDigits", std::u16string(100000, u'9')),
      Text("LongBlanks", std::u16string(100000, u' ')),
      Text("LongDate", u"12/23/" + std::u16string(100000, u'1')),
      Text("NonAscii", u"\u00dcn\u00efc\u00f8d\u00e9 \u65e5\u672c \u0661\u0662"),
      Text("EmbeddedNul", u"12\0/23/1997"sv),
      Text("OnlyNul", u"\0"sv),
      Text("LoneHighSurrogate", u"12/23/19\xD800"),
      Text("LoneLowSurrogate", u"\xDC00"),
      Text("LowerY", u"y"),
      Text("WAndBlank", u"W "),
      Text("BlankAndW", u" W"),
      Text("DoubleY", u"YY"),
      Text("LowerW", u"w"),
      Text("TwoDigitYear", u"12/23/97"),
      Text("SingleDigits", u"1/5/1997"),
      Text("BlankDate", u"  /  /    "),
      Text("NinesDate", u"99/99/9999"),
      Text("NegativeDate", u"-1/-1/-32768"),
      Text("ZeroDate", u"00/00/0000"),
      Text("FractionDate", u"1.5/2.5/1997.5"),
      Text("BadTime", u"25:61"),
      Text("NegativeTime", u"-1:-1"),
      Text("Colon", u":"),
      Text("Exponent", u"1e5"),
      Text("Hex", u"0x10"),
      Text("Tab", u"\t"),
      Text("Sign", u"-"),
      Text("Point", u"."),
      Text("TwoPoints", u"1.2.3"),
      Text("NotANumberWord", u"NaN"),
      Text("ManyDigits", std::u16string(400, u'9') + u"/" + std::u16string(400, u'9')),
      Text("TinyFraction", u"0." + std::u16string(400, u'0') + u"1"),
  };
  return values;
}

inline const std::vector<Value>& HostileValuesOf(VarType type) {
  switch (type) {
    case VarType::kDouble:
      return HostileDoubles();
    case VarType::kFloat:
      return HostileFloats();
    case VarType::kText:
      return HostileTexts();
    default:
      return HostileWholes();
  }
}

// ---- The parameters of one call, made from the member's parameters in the member table.

class Arguments final : public testing_support::MemberArguments {
 public:
  explicit Arguments(const testing_support::MemberCall& member) : member_(member) {
    for (const testing_support::MemberParam& p : member.params) slots_[p.name].type = p.type;
  }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;
  ~Arguments() {
    for (auto& [name, slot] : slots_) component::TextFree(slot.text);
  }

  void Set(const std::string& name, const Value& value) {
    const auto at = slots_.find(name);
    if (at == slots_.end()) {
      ADD_FAILURE() << member_.name << " has no parameter " << name;
      return;
    }
    Slot& slot = at->second;
    if ((slot.type == VarType::kText) != (value.kind != Value::Kind::kNumber)) {
      ADD_FAILURE() << member_.name << "." << name << " does not take " << value.label;
      return;
    }
    component::TextFree(slot.text);
    slot.text = nullptr;
    switch (slot.type) {
      case VarType::kDouble:
        slot.number = value.number;
        break;
      case VarType::kFloat:
        slot.single = static_cast<float>(value.number);
        break;
      case VarType::kText:
        if (value.kind == Value::Kind::kText) slot.text = component::TextAlloc(value.text);
        break;
      default:
        slot.whole = static_cast<std::int16_t>(value.number);
        break;
    }
  }
  // The parameter (or, with "result", the result pointer) that the call gets as a null pointer.
  void SetNull(const std::string& name) { null_ = name; }

  double* D(const char* name) override { return Pointer(name, VarType::kDouble, &Slot::number); }
  float* F(const char* name) override { return Pointer(name, VarType::kFloat, &Slot::single); }
  std::int16_t* I(const char* name) override {
    return Pointer(name, VarType::kInt16, &Slot::whole);
  }
  std::int16_t* B(const char* name) override { return Pointer(name, VarType::kBool, &Slot::whole); }
  TextPtr* T(const char* name) override { return Pointer(name, VarType::kText, &Slot::text); }
  double* Result() override { return null_ == "result" ? nullptr : &number_result_; }
  component::Dispatch** Object() override {
    object_result_asked_ = true;
    return null_ == "result" ? nullptr : &object_result_;
  }

  // Reads every text the call left (the sanitizer build catches a text that is not sound) and
  // checks the object result, which a call that ran sets to null.
  void ExpectSoundOutputs(bool ran) const {
    for (const auto& [name, slot] : slots_) {
      if (slot.type != VarType::kText) continue;
      const std::u16string_view view = component::TextView(slot.text);
      std::uint32_t sum = 0;
      for (const char16_t c : view) sum += c;
      EXPECT_LE(view.size(), 1000000u) << name << " (sum " << sum << ")";
    }
    if (ran && object_result_asked_) {
      EXPECT_EQ(object_result_, nullptr);
    }
  }

 private:
  struct Slot {
    VarType type = VarType::kEmpty;
    double number = 0.0;
    float single = 0.0f;
    std::int16_t whole = 0;
    TextPtr text = nullptr;
  };

  template <class T>
  T* Pointer(const char* name, VarType type, T Slot::*field) {
    const auto at = slots_.find(name);
    if (at == slots_.end() || at->second.type != type) {
      ADD_FAILURE() << "the call of " << member_.name << " passes " << name
                    << " unlike its description";
      return nullptr;
    }
    return null_ == name ? nullptr : &(at->second.*field);
  }

  const testing_support::MemberCall& member_;
  std::map<std::string, Slot> slots_;
  std::string null_;
  double number_result_ = 0.0;
  bool object_result_asked_ = false;
  component::Dispatch* object_result_ = reinterpret_cast<component::Dispatch*>(&number_result_);
};

// ---- Ordinary arguments.

// Ordinary values that every call starts from, by parameter name, so that a row's hostile value
// is the only odd one (a parameter not listed starts at 0 or the empty text).
inline void SetOrdinaryArguments(Arguments& a, const testing_support::MemberCall& member) {
  static const std::map<std::string, Value> ordinary = {
      {"Pdate", Text("", u"12/23/1997")},
      {"Ptime", Text("", u"10:30")},
      {"PSTD", Text("", u"N")},
      {"PWE", Text("", u"W")},
      {"userealtime", Text("", u"N")},
      {"planet", Text("", u"Mars")},
      {"ClearFlag", Text("", u"N")},
      {"Pyear", Text("", u"1997")},
      {"Pmonth", Text("", u"12")},
      {"Pday", Text("", u"23")},
      {"Lng", Number("", 75)},
      {"plonz", Number("", 75)},
      {"Platz", Number("", 40)},
      {"Ptz", Number("", 5)},
      {"yr", Number("", 1997)},
      {"mn", Number("", 12)},
      {"dy", Number("", 23)},
      {"jyear", Number("", 1997)},
      {"jmonth", Number("", 12)},
      {"Jday", Number("", 23)},
      {"DJD", Number("", 35785)},
      {"tim", Number("", 10.5)},
      {"IP", Number("", 4)},
      {"EPOCH", Number("", 2000)},
      {"RAhours", Number("", 6)},
      {"DECdegrees", Number("", 20)},
      {"err1", Number("", 0.5)},
      {"w", Number("", 0.5)},
      {"x", Number("", 0.5)},
      {"s", Number("", 1)},
      {"U", Number("", 1)},
  };
  for (const testing_support::MemberParam& p : member.params) {
    const auto at = ordinary.find(p.name);
    if (at != ordinary.end()) a.Set(p.name, at->second);
  }
}

// ---- Calls that must come back soundly.

// Aborts the test program, naming the call, when one call runs past its time: a hang would
// otherwise only show as the whole program timing out.
class Watchdog {
 public:
  Watchdog() : thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  void Arm(std::string label) {
    std::lock_guard<std::mutex> lock(mutex_);
    label_ = std::move(label);
    deadline_ = std::chrono::steady_clock::now() + kLimit;
    armed_ = true;
    changed_.notify_all();
  }
  void Disarm() {
    std::lock_guard<std::mutex> lock(mutex_);
    armed_ = false;
  }

  static constexpr std::chrono::seconds kLimit{120};

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
      if (!armed_) {
        changed_.wait(lock);
        continue;
      }
      const auto deadline = deadline_;
      if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && armed_ &&
          deadline_ == deadline && !stopping_) {
        std::fprintf(stderr, "call did not return within %lld s: %s\n",
                     static_cast<long long>(kLimit.count()), label_.c_str());
        std::abort();
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool armed_ = false;
  bool stopping_ = false;
  std::string label_;
  std::chrono::steady_clock::time_point deadline_;
  std::thread thread_;
};

// One argument given a value over the ordinary ones (an empty name sets Pie before the call).
struct Override {
  std::string param;
  Value value;
};

class HostileCallTest : public testing_support::Nuvari1Test {
 protected:
  // Calls `member` on a fresh object with the ordinary arguments and the overrides, and checks
  // that it came back soundly. `null_param` names a parameter passed as a null pointer.
  HResult ExpectSoundCall(const testing_support::MemberCall& member,
                          const std::vector<Override>& overrides,
                          const std::string& null_param = {}) {
    std::string label =
        std::string(member.name) + (member.kind == component::kInvokePropertyPut ? " (put)" : "");
    Arguments a(member);
    SetOrdinaryArguments(a, member);
    double pie = 3.141592653589793;
    for (const Override& o : overrides) {
      label += " " + (o.param.empty() ? std::string("Pie") : o.param) + "=" + o.value.label;
      if (o.param.empty()) {
        pie = o.value.number;
      } else {
        a.Set(o.param, o.value);
      }
    }
    if (!null_param.empty()) {
      label += " " + null_param + "=null";
      a.SetNull(null_param);
    }
    SCOPED_TRACE(label);
    component::Ptr<_nuvari1> object = NewObject();
    if (!object) return component::kFail;
    if (pie != 3.141592653589793 || std::signbit(pie)) {
      EXPECT_EQ(object->put_Pie(pie), component::kOk);
    }
    component::ClearErrorInfo();
    watchdog_.Arm(label);
    const auto start = std::chrono::steady_clock::now();
    const HResult hr = member.call(*object.get(), a, pie);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    watchdog_.Disarm();
    EXPECT_LT(elapsed, std::chrono::seconds(10));
    if (component::Failed(hr)) {
      const component::ErrorInfo info = component::TakeErrorInfo();
      EXPECT_EQ(info.code, hr);
      EXPECT_FALSE(info.description.empty());
      if (null_param.empty()) {
        EXPECT_TRUE(IsRuntimeFailure(hr)) << "code 0x" << std::hex << static_cast<std::uint32_t>(hr)
                                          << ": " << component::Utf8FromUtf16(info.description);
      } else {
        EXPECT_EQ(hr, component::kNullPointer);
      }
    } else {
      EXPECT_TRUE(null_param.empty()) << "a null pointer was taken";
    }
    a.ExpectSoundOutputs(null_param.empty());
    return hr;
  }

  Watchdog watchdog_;
};

// ---- Every member, with its parameters one hostile value at a time, null pointers, a hostile Pie.

class EveryParameterTest : public HostileCallTest,
                           public ::testing::WithParamInterface<testing_support::MemberCall> {};

inline std::string MemberName(const ::testing::TestParamInfo<testing_support::MemberCall>& row) {
  return std::string(row.param.name) + (row.param.kind == component::kInvokePropertyGet   ? "Get"
                                        : row.param.kind == component::kInvokePropertyPut ? "Put"
                                                                                          : "");
}

// ---- Late-bound calls through Invoke.

using component::Variant;

inline std::int32_t DispIdOf(const char* member) {
  for (const component::MemberDescription& d :
       nuvari::Nuvari2TypeLibrary().interface_description.members) {
    if (d.name == member) return d.dispid;
  }
  return component::kDispIdUnknown;
}

// The caller's variables of a late-bound call; by-reference variants point at them.
struct Variables {
  double number = 1.0;
  float single = 0.5f;
  std::int16_t whole = 1;
  TextPtr text = nullptr;
  component::Dispatch* object = nullptr;
  ~Variables() { component::TextFree(text); }
};

struct LateRow {
  const char* name;
  const char* member;
  std::uint16_t flags;
  // The arguments (positional ones first) and the named indices.
  std::function<std::vector<Variant>(Variables&)> args;
  std::vector<std::int32_t> named;
  HResult code;  // kOk, a refusal, or kExceptionOccurred with a run-time failure inside
};

inline Variant OfType(VarType type) {
  Variant v;
  v.type = type;
  return v;
}
inline Variant ReferenceOfType(VarType type, void* to) {
  Variant v;
  v.type = type;
  v.by_ref = 1;
  v.ref = to;
  return v;
}

inline constexpr std::uint16_t kMethod = component::kInvokeMethod;
inline constexpr std::uint16_t kGet = component::kInvokePropertyGet;
inline constexpr std::uint16_t kPut = component::kInvokePropertyPut;
inline const auto kNone = [](Variables&) { return std::vector<Variant>{}; };

inline void PrintTo(const LateRow& r, std::ostream* out) {
  *out << r.name << " (" << r.member << ", flags " << r.flags << ")";
}

class LateBoundTest : public testing_support::Nuvari1Test,
                      public ::testing::WithParamInterface<LateRow> {};

}  // namespace hostile_testing
