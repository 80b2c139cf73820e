// Every member of nuvari1 called with hostile values in every parameter position, through the
// function table of an object created by its class identifier and late-bound through Invoke.
// Each call must come back, within a bounded time, with success or a failure code whose error
// information holds the same code and a description; the texts it leaves must be sound. The
// sanitizer build runs the same table, so a stray read, an overflowing conversion or a leak of a
// replaced text fails it too.
#include <gtest/gtest.h>

#include <cctype>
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
#include "tests/support/row_name.h"

namespace {

using component::HResult;
using component::TextPtr;
using component::VarType;
using nuvari::_nuvari1;
using namespace std::string_literals;
using namespace std::string_view_literals;

// ---- Hostile values, by parameter type.

struct Value {
  // A null text is a kind of its own, apart from a text of length zero, because a text parameter
  // can arrive as either and Arguments::Set stores them differently: kNullText leaves the slot's
  // pointer null, while an empty kText still goes through TextAlloc.
  enum class Kind { kNumber, kText, kNullText };
  // Ends up in failure traces, in the watchdog's message and in the names of the combination
  // tests, so a value without a label is harder to tell apart there.
  std::string label;
  Kind kind = Kind::kNumber;
  // Holds the value of numeric parameters of each width; Arguments::Set narrows it to float or
  // int16, so it has to be representable in the target type.
  double number = 0.0;
  std::u16string text;
};

Value Number(std::string label, double number) {
  return {std::move(label), Value::Kind::kNumber, number, {}};
}
// Takes a view rather than a pointer so that the length travels with the characters. The rows with
// a NUL inside rely on this and on their sv suffix: from a plain literal, u"12\0/23/1997" would
// shrink to the two characters before the NUL.
Value Text(std::string label, std::u16string_view text) {
  return {std::move(label), Value::Kind::kText, 0.0, std::u16string(text)};
}
Value NullText() { return {"NullText", Value::Kind::kNullText, 0.0, {}}; }

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kDenormal = std::numeric_limits<double>::denorm_min();

// The lists are function statics, built on first use and kept for the rest of the run, so the
// references handed out stay valid while a test loops over them. Besides the values that are not
// finite, the list has numbers that are finite yet fit no integer type a member might convert to:
// 32767.5 and -32768.5 lie half a unit outside int16, and 2 to the 63 is one more than the largest
// int64.
const std::vector<Value>& HostileDoubles() {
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

// Values are held as doubles and narrowed by Arguments::Set. Each finite one lies within float's
// range, because converting a larger double, such as the 1e300 of the list above, to float is
// undefined and would trip the sanitizer in the test itself rather than in the member.
const std::vector<Value>& HostileFloats() {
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
const std::vector<Value>& HostileWholes() {
  // Each number must fit int16, since Arguments::Set casts it from double and a cast out of range
  // is undefined. For a boolean parameter, One and Two are the interesting rows: neither is 0 nor
  // -1.
  static const std::vector<Value> values = {
      Number("Lowest", -32768), Number("Highest", 32767), Number("MinusOne", -1),
      Number("Zero", 0),        Number("One", 1),         Number("Two", 2),
  };
  return values;
}

// The list mixes lengths, characters and shapes. The 400 nines stand for a number near 1e400,
// beyond the largest double of about 1.8e308, and TinyFraction is 1e-401, below the smallest
// denormal, so both ends of text-to-number conversion are reached. The surrogate rows hold half a
// pair, which is not valid UTF-16, and the date and time rows have the right separators around
// fields that are out of range, negative, fractional or blank.
const std::vector<Value>& HostileTexts() {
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

// Picks the list that fits what a slot of this type can store. The default branch takes in int16
// and boolean, which share one list; a parameter type added to the library with other storage
// needs a case here and one in Arguments::Set.
const std::vector<Value>& HostileValuesOf(VarType type) {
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

// ---- The parameters of one call, made from the member's description in the type library.

class Arguments {
 public:
  // Makes one slot for each described parameter, so the type library rather than the call table
  // decides which names and types exist. The description is kept by reference and has to outlive
  // this object. Slots start at zero and a null text.
  explicit Arguments(const component::MemberDescription& member) : member_(member) {
    for (const component::ParamDescription& p : member.params) slots_[p.name].type = p.type;
  }
  // Copying is ruled out because each slot owns its text: two copies would free the same pointer.
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;
  // Frees what the slots hold now, which may be a text the call put there in place of the one it
  // was given. A member that replaces a text therefore has to free the old one itself, or the
  // sanitizer build reports it as leaked.
  ~Arguments() {
    for (auto& [name, slot] : slots_) component::TextFree(slot.text);
  }

  // Stores a value in the slot of a parameter and may be called more than once for the same name,
  // the last value winning. That is how a hostile value replaces an ordinary one. An unknown name
  // or a value of the wrong kind is reported as a test failure and leaves the slot as it was.
  void Set(const std::string& name, const Value& value) {
    const auto at = slots_.find(name);
    if (at == slots_.end()) {
      ADD_FAILURE() << member_.name << " has no parameter " << name;
      return;
    }
    Slot& slot = at->second;
    // Compares two yes-or-no answers: whether the slot is a text and whether the value is one, a
    // null text counting as a text. A number for a text slot gives true != false and is turned
    // away, as is a text for a numeric slot.
    if ((slot.type == VarType::kText) != (value.kind != Value::Kind::kNumber)) {
      ADD_FAILURE() << member_.name << "." << name << " does not take " << value.label;
      return;
    }
    // The earlier text goes first, and the pointer is set to null before the switch, so that a
    // kNullText value, which allocates nothing, leaves null rather than a freed pointer that the
    // destructor would free again.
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
        // Covers int16 and boolean slots alike. The cast is defined just for numbers that fit
        // int16 once the fraction is dropped, so rows must not give such a parameter a NaN or a
        // value like 1e300.
        slot.whole = static_cast<std::int16_t>(value.number);
        break;
    }
  }
  // The parameter (or, with "result", the result pointer) that the call gets as a null pointer.
  void SetNull(const std::string& name) { null_ = name; }

  double* D(const char* name) { return Pointer(name, VarType::kDouble, &Slot::number); }
  float* F(const char* name) { return Pointer(name, VarType::kFloat, &Slot::single); }
  std::int16_t* I(const char* name) { return Pointer(name, VarType::kInt16, &Slot::whole); }
  std::int16_t* B(const char* name) { return Pointer(name, VarType::kBool, &Slot::whole); }
  TextPtr* T(const char* name) { return Pointer(name, VarType::kText, &Slot::text); }
  double* Result() { return null_ == "result" ? nullptr : &number_result_; }
  // Notes that the member has an object result, so that ExpectSoundOutputs knows to look at it;
  // members that return a number go through Result instead and leave the flag false.
  component::Dispatch** Object() {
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
      // Adding up the units touches each one up to the stated length, so a length that reaches
      // past its allocation becomes a stray read the sanitizer can see. The limit of 1000000 is
      // roughly ten times the longest input, 100006 units.
      for (const char16_t c : view) sum += c;
      EXPECT_LE(view.size(), 1000000u) << name << " (sum " << sum << ")";
    }
    if (ran && object_result_asked_) {
      EXPECT_EQ(object_result_, nullptr);
    }
  }

 private:
  // One field for each kind of storage, of which `type` says which is in use. They are separate
  // fields rather than a union, so an accessor can hand out a plain pointer to the member's exact
  // type.
  struct Slot {
    VarType type = VarType::kEmpty;
    double number = 0.0;
    float single = 0.0f;
    std::int16_t whole = 0;
    TextPtr text = nullptr;
  };

  // Turns a name from the call table into the address of the right field. A name that the
  // description lacks, or has with another type, is reported and yields null, so the call still
  // goes ahead and normally fails as well. The slots live in a map, whose elements do not move, so
  // the addresses stay good for the whole call.
  template <class T>
  T* Pointer(const char* name, VarType type, T Slot::*field) {
    const auto at = slots_.find(name);
    if (at == slots_.end() || at->second.type != type) {
      ADD_FAILURE() << "the call of " << member_.name << " passes " << name
                    << " unlike its description";
      return nullptr;
    }
    // `null_` is empty unless SetNull was called, and no parameter has an empty name, so an
    // ordinary call gets real addresses throughout.
    return null_ == name ? nullptr : &(at->second.*field);
  }

  const component::MemberDescription& member_;
  std::map<std::string, Slot> slots_;
  std::string null_;
  double number_result_ = 0.0;
  bool object_result_asked_ = false;
  // Starts as a non-null address that is no object at all, so that finding null afterwards proves
  // the call wrote it. Nothing may call through this pointer or release it.
  component::Dispatch* object_result_ = reinterpret_cast<component::Dispatch*>(&number_result_);
};

// ---- The members, each with its call through the function table and its ordinary arguments.

struct Member {
  const char* name;
  // Needed beside the name because Pie is listed twice, as a get and as a put; DescriptionOf looks
  // for both together.
  std::uint16_t kind;  // get, put or method
  // A plain function pointer, which the rows' lambdas can convert to because they capture nothing.
  // `pie` is used by the put row alone, which takes its number by value and so has no address to
  // fetch from the arguments.
  HResult (*call)(_nuvari1& object, Arguments& a, double pie);
};

// clang-format off
const Member kMembers[] = {
    {"Pie", component::kInvokePropertyGet,
     [](_nuvari1& o, Arguments& a, double) { return o.get_Pie(a.Result()); }},
    {"Pie", component::kInvokePropertyPut,
     [](_nuvari1& o, Arguments&, double pie) { return o.put_Pie(pie); }},
    {"CalcAltAzm", component::kInvokeMethod, [](_nuvari1& o, Arguments& a, double) {
       // The names follow the order of the function's own parameters, and the accessor letter
       // gives each one's type. A misspelt name or a wrong type is caught by Arguments::Pointer,
       // but two names of the same type in swapped positions are not, so compare a changed row
       // with the declaration.
       return o.CalcAltAzm(a.D("Platz"), a.D("hah"), a.D("ham"), a.D("has"), a.D("decd"),
                           a.D("decm"), a.D("DecS"), a.D("Alt"), a.D("Azm"), a.Object()); }},
    {"CalcASN", component::kInvokeMethod,
     [](_nuvari1& o, Arguments& a, double) { return o.CalcASN(a.D("w"), a.Result()); }},
    {"CalcACS", component::kInvokeMethod,
     [](_nuvari1& o, Arguments& a, double) { return o.CalcACS(a.D("w"), a.Result()); }},
    {"CalcCalendarDate", component::kInvokeMethod, [](_nuvari1& o, Arguments& a, double) {
       return o.CalcCalendarDate(a.D("DJD"), a.I("yr"), a.I("mn"), a.D("dy"), a.Object()); }},
    {"CalcHourAngle", component::kInvokeMethod, [](_nuvari1& o, Arguments& a, double) {
       return o.CalcHourAngle(a.T("Pdate"), a.T("Ptime"), a.T("PSTD"), a.T("PWE"),
                              a.T("userealtime"), a.D("Lng"), a.D("Ptz"), a.D("RAhours"),
                              a.D("RAminutes"), a.D("RAseconds"), a.D("hah"), a.D("ham"),
                              a.D("has"), a.Object()); }},
    {"CalcLif", component::kInvokeMethod,
     [](_nuvari1& o, Arguments& a, double) { return o.CalcLif(a.D("w"), a.Result()); }},
    {"Chart", component::kInvokeMethod, [](_nuvari1& o, Arguments& a, double) {
       return o.Chart(a.D("h"), a.D("MR"), a.D("d"), a.D("MD"), a.I("s"), a.I("U"),
                      a.Object()); }},
    {"ConvertToGMT", component::kInvokeMethod, [](_nuvari1& o, Arguments& a, double) {
       return o.ConvertToGMT(a.T("userealtime"), a.T("Pdate"), a.T("Ptime"), a.D("Ptz"),
                             a.B("edate"), a.D("GMTHour"), a.D("GMTMinute"), a.D("GMTMONTH"),
                             a.D("GMTDay"), a.D("GMTYEAR"), a.B("nd"), a.B("pd"), a.Object()); }},
    {"Gtime", component::kInvokeMethod, [](_nuvari1& o, Arguments& a, double) {
       return o.Gtime(a.D("tim"), a.I("yr"), a.I("mn"), a.D("dy"), a.D("gtm"), a.D("sw2"),
                      a.D("hs"), a.D("ms"), a.D("ss"), a.Object()); }},
    {"RiseSet", component::kInvokeMethod, [](_nuvari1& o, Arguments& a, double) {
       // `err1` is the one float in the table, so this row is where the values of HostileFloats
       // are put to use.
       return o.RiseSet(a.D("Lng"), a.T("PSTD"), a.T("Pdate"), a.D("Platz"), a.D("Ptz"),
                        a.T("userealtime"), a.D("RAhours"), a.D("RAminutes"), a.D("RAseconds"),
                        a.D("DECdegrees"), a.D("DECminutes"), a.D("DECseconds"), a.F("err1"),
                        a.T("RiseTime"), a.T("setTime"), a.Object()); }},
    {"CalcRadians", component::kInvokeMethod,
     [](_nuvari1& o, Arguments& a, double) { return o.CalcRadians(a.D("x"), a.Result()); }},
    {"CalcITG", component::kInvokeMethod, [](_nuvari1& o, Arguments& a, double) {
       return o.CalcITG(a.D("w"), a.D("Flag0"), a.Result()); }},
    {"CalcDegrees", component::kInvokeMethod,
     [](_nuvari1& o, Arguments& a, double) { return o.CalcDegrees(a.D("w"), a.Result()); }},
    {"CalcJulian", component::kInvokeMethod, [](_nuvari1& o, Arguments& a, double) {
       return o.CalcJulian(a.D("Jday"), a.I("jmonth"), a.I("jyear"), a.D("DJD"),
                           a.T("ClearFlag"), a.Object()); }},
    {"ConvertFromDecimal", component::kInvokeMethod, [](_nuvari1& o, Arguments& a, double) {
       return o.ConvertFromDecimal(a.D("x"), a.D("xs"), a.D("xm"), a.D("xd"), a.Object()); }},
    {"ConvertToDecimal", component::kInvokeMethod, [](_nuvari1& o, Arguments& a, double) {
       return o.ConvertToDecimal(a.D("xs"), a.D("xm"), a.D("xd"), a.D("x"), a.Object()); }},
    {"Precession", component::kInvokeMethod, [](_nuvari1& o, Arguments& a, double) {
       return o.Precession(a.T("Pyear"), a.T("Pmonth"), a.T("Pday"), a.D("RAhours"),
                           a.D("RAminutes"), a.D("RAseconds"), a.D("DECdegrees"),
                           a.D("DECminutes"), a.D("DECseconds"), a.D("EPOCH"), a.Object()); }},
    {"CalcSun", component::kInvokeMethod, [](_nuvari1& o, Arguments& a, double) {
       return o.CalcSun(a.T("Pdate"), a.T("Ptime"), a.D("plonz"), a.D("Ptz"), a.D("Platz"),
                        a.T("PWE"), a.T("userealtime"), a.T("PSTD"), a.T("TrueLongitude"),
                        a.D("TrueDistance"), a.T("TrueRa"), a.T("TrueDec"),
                        a.T("ApparentLongitude"), a.T("ApparentRA"), a.T("ApparentDeclination"),
                        a.T("AngDiameter"), a.T("Sunrise"), a.T("Sunset"), a.T("AzimuthRising"),
                        a.T("AzimuthSetting"), a.T("MorningTW"), a.T("EveningTW"), a.B("edate"),
                        a.Object()); }},
    {"CalcPlanets", component::kInvokeMethod, [](_nuvari1& o, Arguments& a, double) {
       return o.CalcPlanets(a.T("Pdate"), a.T("Ptime"), a.D("Lng"), a.D("Ptz"), a.D("Platz"),
                            a.T("PWE"), a.T("planet"), a.I("IP"), a.T("HLongitude"),
                            a.T("HLatitude"), a.D("RadiusVector"), a.T("GLongitude"),
                            a.T("GLatitude"), a.D("DisEarth"), a.T("Ra"), a.T("Declination"),
                            a.D("AngularSize"), a.D("Elongation"), a.D("Phase"),
                            a.D("Magnitude"), a.B("edate"), a.Object()); }},
    {"CalcMoon", component::kInvokeMethod, [](_nuvari1& o, Arguments& a, double) {
       return o.CalcMoon(a.T("Pdate"), a.T("Ptime"), a.D("Lng"), a.D("Ptz"), a.D("Platz"),
                         a.T("PWE"), a.T("Lmoon"), a.T("Latmoon"), a.T("RaMoon"), a.T("DecMoon"),
                         a.D("Distancetomoon"), a.T("AngDiam"), a.D("Phase"), a.T("Moonrise"),
                         a.T("Moonset"), a.T("AzimuthofRise"), a.T("AzimuthofSet"),
                         a.T("Parallax"), a.B("edate"), a.Object()); }},
    {"Wipe", component::kInvokeMethod,
     [](_nuvari1& o, Arguments& a, double) { return o.Wipe(a.Object()); }},
    {"Log10", component::kInvokeMethod,
     [](_nuvari1& o, Arguments& a, double) { return o.Log10(a.D("x"), a.Result()); }},
};
// clang-format on

// Ordinary values that every call starts from, by parameter name, so that a row's hostile value
// is the only odd one (a parameter not listed starts at 0 or the empty text).
void SetOrdinaryArguments(Arguments& a, const component::MemberDescription& member) {
  // Looked up by name alone, so members that share a parameter name share its value: Platz is 40
  // for CalcAltAzm, RiseSet, CalcSun, CalcPlanets and CalcMoon. A name must therefore have the
  // same kind, text or number, wherever it occurs, or Arguments::Set reports it. Labels are empty
  // because ordinary values are not written into the trace.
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
  // Walks the member's own parameters rather than the map, because setting a name the member lacks
  // would count as a test failure.
  for (const component::ParamDescription& p : member.params) {
    const auto at = ordinary.find(p.name);
    if (at != ordinary.end()) a.Set(p.name, at->second);
  }
}

// Finds the type library's entry by name and kind. A miss is reported and answered with an empty
// description, which is static so that the returned reference stays valid; the accessors then
// report each parameter the call asks for.
const component::MemberDescription& DescriptionOf(const Member& m) {
  for (const component::MemberDescription& d :
       nuvari::Nuvari2TypeLibrary().interface_description.members) {
    if (d.name == m.name && d.kind == m.kind) return d;
  }
  static const component::MemberDescription none;
  ADD_FAILURE() << m.name << " is not in the type library";
  return none;
}

// These are the failures a member may raise over the content of its arguments. Anything else,
// kNullPointer or a general failure among them, does not count as a sound answer to a hostile
// value. The late-bound tests apply the same list to the code inside the exception information.
bool IsRuntimeFailure(HResult hr) {
  return hr == component::kRuntimeTypeMismatch || hr == component::kRuntimeOverflow ||
         hr == component::kRuntimeInvalidCall || hr == component::kRuntimeFileNotFound ||
         hr == component::kRuntimeInputPastEnd;
}

// Aborts the test program, naming the call, when one call runs past its time: a hang would
// otherwise only show as the whole program timing out.
class Watchdog {
 public:
  // Starts the thread at once; it sleeps until the first Arm. Starting it here is sound because
  // thread_ is the last member, so the mutex, the condition and the flags are already built.
  Watchdog() : thread_([this] { Watch(); }) {}
  // The flag is set under the mutex so that the thread cannot test it, miss the change and then go
  // to sleep for good. The lock is released before join, since Watch needs the mutex to leave its
  // wait.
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

  // Starts the clock for one call. The notification matters in both states of the thread: it ends
  // the open-ended wait when nothing was armed, and it cuts short a wait for the deadline of an
  // earlier call so that the new one is picked up.
  void Arm(std::string label) {
    std::lock_guard<std::mutex> lock(mutex_);
    label_ = std::move(label);
    deadline_ = std::chrono::steady_clock::now() + kLimit;
    armed_ = true;
    changed_.notify_all();
  }
  // Sends no notification. The thread may sleep on until the old deadline, finds armed_ false
  // there and goes back to waiting, which costs nothing and spares a wake-up for each of the many
  // short calls.
  void Disarm() {
    std::lock_guard<std::mutex> lock(mutex_);
    armed_ = false;
  }

  // The last resort, well above the 10 seconds that ExpectSoundCall allows. A call that takes 30
  // seconds still returns and fails its own test, with the rest of the run carrying on; one that
  // passes 120 seconds ends the program.
  static constexpr std::chrono::seconds kLimit{120};

 private:
  // Runs with the mutex held except while it waits, so the flags, the label and the deadline are
  // read as one consistent set. Spurious wake-ups are harmless, because each pass of the loop
  // looks at the state afresh.
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
      if (!armed_) {
        changed_.wait(lock);
        continue;
      }
      // A copy is needed to tell whose deadline ran out. Say a call armed at 0 s is done and
      // another is armed at 2 s: if the wait still ends by timing out at 120 s, deadline_ is
      // already 122 s, the two differ, and the loop waits again instead of aborting a call that
      // has time left.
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
  // Must stay the last member: it starts running Watch during construction, and Watch uses all the
  // members above.
  std::thread thread_;
};

// One argument given a value over the ordinary ones (an empty name sets Pie before the call).
struct Override {
  std::string param;
  // For the empty name `number` is read, so the value should be numeric; a text there would
  // quietly count as 0.
  Value value;
};

// The shared base of the tests that call through the function table. Each test gets its own
// fixture and with it its own watchdog thread, which serves the calls of that test one after
// another.
class HostileCallTest : public testing_support::Nuvari1Test {
 protected:
  // Calls `member` on a fresh object with the ordinary arguments and the overrides, and checks
  // that it came back soundly. `null_param` names a parameter passed as a null pointer.
  HResult ExpectSoundCall(const Member& member, const std::vector<Override>& overrides,
                          const std::string& null_param = {}) {
    const component::MemberDescription& description = DescriptionOf(member);
    // Builds a description of the call as it goes, such as "CalcASN w=NaN" or "Log10 x=null", used
    // both for the failure trace and for the watchdog. It has to be complete before Arm, since
    // after a hang it is the sole clue to the call.
    std::string label =
        std::string(member.name) + (member.kind == component::kInvokePropertyPut ? " (put)" : "");
    Arguments a(description);
    SetOrdinaryArguments(a, description);
    double pie = 3.141592653589793;
    // Applied in order on top of the ordinary arguments, so of two overrides for one parameter the
    // later one holds. An override of Pie is kept aside, as Pie belongs to the object and not to
    // the argument slots.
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
    // A new object for each call keeps a hostile Pie, or whatever else a call leaves in the
    // object, from reaching the next row.
    component::Ptr<_nuvari1> object = NewObject();
    // Returns a failure code instead of using ASSERT_TRUE, which gtest allows just in functions
    // that return void.
    if (!object) return component::kFail;
    // NaN compares unequal to any number, so it passes this test and is put like the others.
    // Putting must succeed for each value: the property accepts whatever double it is given, and
    // trouble may show only when a member computes with it.
    if (pie != 3.141592653589793 || std::signbit(pie)) {
      EXPECT_EQ(object->put_Pie(pie), component::kOk);
    }
    // Cleared after put_Pie and right before the call, so that whatever TakeErrorInfo finds below
    // was left by this call and not by an earlier one.
    component::ClearErrorInfo();
    watchdog_.Arm(label);
    const auto start = std::chrono::steady_clock::now();
    const HResult hr = member.call(*object.get(), a, pie);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    watchdog_.Disarm();
    EXPECT_LT(elapsed, std::chrono::seconds(10));
    // With a null pointer the one right answer is kNullPointer, and success is a failure of the
    // test. Without one, success and the run-time failures are both fine. In either case a failure
    // must have left error information with the same code.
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
    // Done after failures too, since a member that gives up halfway may already have replaced some
    // of the texts.
    a.ExpectSoundOutputs(null_param.empty());
    return hr;
  }

  Watchdog watchdog_;
};

// ---- Every parameter of every member, one hostile value at a time.

class EveryParameterTest : public HostileCallTest, public ::testing::WithParamInterface<Member> {};

// The ordinary arguments are sound, so each row's hostile value is the only odd one.
TEST_P(EveryParameterTest, SucceedsWithTheOrdinaryArguments) {
  // Checks the groundwork of the other tests: if a member failed on the ordinary arguments, its
  // rows with hostile values would say little about those values.
  EXPECT_EQ(ExpectSoundCall(GetParam(), {}), component::kOk);
}

TEST_P(EveryParameterTest, TakesEachHostileValueSoundly) {
  const Member& member = GetParam();
  for (const component::ParamDescription& p : DescriptionOf(member).params) {
    for (const Value& v : HostileValuesOf(p.type)) {
      // The put takes its number by value and has no slot in the call table, so the hostile value
      // travels as the override with the empty name, which becomes the `pie` argument of the call.
      if (member.kind == component::kInvokePropertyPut) {
        ExpectSoundCall(member, {{"", v}});
      } else {
        ExpectSoundCall(member, {{p.name, v}});
      }
    }
  }
}

// Null is tried one position at a time, with sound values elsewhere, so a check that is missing
// for a single parameter shows up under its name.
TEST_P(EveryParameterTest, RefusesANullPointerInEachPosition) {
  const Member& member = GetParam();
  if (member.kind == component::kInvokePropertyPut) GTEST_SKIP() << "takes its value by value";
  for (const component::ParamDescription& p : DescriptionOf(member).params) {
    ExpectSoundCall(member, {}, p.name);
  }
  // The result pointer is not among the described parameters and gets its own call. Each row but
  // the skipped put ends in Result or Object, so this applies to members without parameters as
  // well, such as Wipe.
  ExpectSoundCall(member, {}, "result");
}

// A hostile Pie reaches the ephemerides (and every other member) as their angle of a half turn.
TEST_P(EveryParameterTest, WorksWithAHostilePie) {
  const Member& member = GetParam();
  // The value is put into the object first, and the member then runs with its ordinary arguments.
  // For the put row itself the same number is put twice, once beforehand and once as the call
  // under test.
  for (const Value& v : HostileDoubles()) ExpectSoundCall(member, {{"", v}});
}

// gtest needs unique test names, and the two Pie rows would clash without the Get and Put endings.
// Methods keep their bare name.
std::string MemberName(const ::testing::TestParamInfo<Member>& row) {
  return std::string(row.param.name) + (row.param.kind == component::kInvokePropertyGet   ? "Get"
                                        : row.param.kind == component::kInvokePropertyPut ? "Put"
                                                                                          : "");
}

INSTANTIATE_TEST_SUITE_P(Members, EveryParameterTest, ::testing::ValuesIn(kMembers), MemberName);

// Guards the table against falling behind the type library: a member added there without a row
// here fails this test. Order is compared too, so a new row belongs at the same position as its
// description.
TEST(HostileTableTest, CoversEveryMemberOfTheTypeLibrary) {
  const auto& described = nuvari::Nuvari2TypeLibrary().interface_description.members;
  // An ASSERT rather than an EXPECT, because the loop uses one index for both lists and would read
  // past the end of kMembers if it were the shorter one.
  ASSERT_EQ(described.size(), std::size(kMembers));
  for (std::size_t i = 0; i < described.size(); ++i) {
    EXPECT_EQ(described[i].name, kMembers[i].name);
    EXPECT_EQ(described[i].kind, kMembers[i].kind) << kMembers[i].name;
  }
}

// ---- Several hostile values at once, where one field's oddity meets another's.

struct ComboRow {
  const char* member;
  std::vector<Override> overrides;
};

// Considers methods only, which leaves out both Pie rows, and compares characters by way of
// string_view, not the addresses of the literals. An unknown name falls back to the first row, the
// get of Pie, so check the spelling when adding a combination.
const Member& MemberNamed(const char* name) {
  for (const Member& m : kMembers) {
    if (std::string_view(m.name) == name && m.kind == component::kInvokeMethod) return m;
  }
  return kMembers[0];
}

// Every parameter of `member` of one type given the same value.
std::vector<Override> AllOfType(const char* member, VarType type, const Value& v) {
  std::vector<Override> out;
  for (const component::ParamDescription& p : DescriptionOf(MemberNamed(member)).params) {
    if (p.type == type || (type == VarType::kInt16 && p.type == VarType::kBool)) {
      out.push_back({p.name, v});
    }
  }
  return out;
}

// Builds the rows in two parts. The first loops give 15 members 8 rows each, flooding one type at
// a time, which makes 120. After these come combinations chosen by hand, using values that the
// one-at-a-time lists do not have, such as a time of 99:99, a latitude-like 90 or a planet name
// that is not known.
std::vector<ComboRow> ComboRows() {
  std::vector<ComboRow> rows;
  for (const char* m : {"CalcAltAzm", "CalcHourAngle", "Chart", "ConvertToGMT", "Gtime", "RiseSet",
                        "CalcJulian", "ConvertFromDecimal", "ConvertToDecimal", "Precession",
                        "CalcSun", "CalcPlanets", "CalcMoon", "CalcCalendarDate", "CalcITG"}) {
    for (const Value& v :
         {Number("NaN", kNaN), Number("Infinity", kInfinity), Number("MinusHuge", -1e300)}) {
      rows.push_back({m, AllOfType(m, VarType::kDouble, v)});
      // Pie gets the same value as the doubles, so the angle conversion is odd along with the
      // angles themselves.
      rows.back().overrides.push_back({"", v});
    }
    for (const Value& v : {Number("Lowest", -32768), Number("Highest", 32767)}) {
      rows.push_back({m, AllOfType(m, VarType::kInt16, v)});
    }
    for (const Value& v : {NullText(), Text("", u"99/99/9999"), Text("", u"-1/-1/-32768")}) {
      rows.push_back({m, AllOfType(m, VarType::kText, v)});
    }
  }
  const std::vector<Override> kOddDateAndTime = {{"Pdate", Text("Nines", u"99/99/9999")},
                                                 {"Ptime", Text("Nines", u"99:99")}};
  // These five members take both a Pdate and a Ptime. Pairing a bad date with a bad time or an
  // enormous Ptz shows what happens when a member has more than one reason to fail: it must still
  // come back with a single sound code.
  for (const char* m : {"CalcHourAngle", "ConvertToGMT", "CalcSun", "CalcPlanets", "CalcMoon"}) {
    rows.push_back({m, kOddDateAndTime});
    rows.push_back({m,
                    {{"Pdate", Text("Blank", u"  /  /    ")},
                     {"Ptime", Text("Blank", u"  :  ")},
                     {"Ptz", Number("Huge", 1e300)}}});
    rows.push_back({m,
                    {{"Pdate", Text("Negative", u"-1/-1/-32768")},
                     {"Ptz", Number("MinusLargest", -kLargest)}}});
  }
  // Name and number are varied together, since CalcPlanets takes both `planet` and `IP`: an
  // unknown name with 0, a lower-case name with 9, and the lowest int16 with a null date.
  rows.push_back({"CalcPlanets", {{"planet", Text("Unknown", u"Vulcan")}, {"IP", Number("", 0)}}});
  rows.push_back({"CalcPlanets", {{"planet", Text("Lower", u"mars")}, {"IP", Number("", 9)}}});
  rows.push_back({"CalcPlanets", {{"IP", Number("Lowest", -32768)}, {"Pdate", NullText()}}});
  rows.push_back({"CalcSun", {{"Platz", Number("Pole", 90)}, {"Pdate", Text("", u"6/21/1997")}}});
  rows.push_back({"CalcSun", {{"Platz", Number("PastPole", 90.5)}}});
  rows.push_back({"CalcMoon", {{"Platz", Number("Pole", -90)}, {"Lng", Number("", 1e300)}}});
  rows.push_back({"RiseSet", {{"Platz", Number("Pole", 90)}, {"DECdegrees", Number("", 90)}}});
  rows.push_back({"RiseSet", {{"err1", Number("NaN", kNaN)}, {"Platz", Number("", kNaN)}}});
  // Both whole numbers sit at the bottom of int16, where subtracting even 1 in that type would
  // leave its range; the CalcJulian row below does the same at the top, with 32767 and the largest
  // double.
  rows.push_back(
      {"Gtime",
       {{"yr", Number("", -32768)}, {"mn", Number("", -32768)}, {"dy", Number("", -1e300)}}});
  rows.push_back({"CalcJulian",
                  {{"jyear", Number("", 32767)},
                   {"jmonth", Number("", 32767)},
                   {"Jday", Number("", kLargest)}}});
  return rows;
}

class ComboTest : public HostileCallTest, public ::testing::WithParamInterface<ComboRow> {};

TEST_P(ComboTest, ComesBackSoundly) {
  ExpectSoundCall(MemberNamed(GetParam().member), GetParam().overrides);
}

// Makes a name gtest accepts, of letters, digits and underscores. Labels are often empty, so the
// row's index at the end is what keeps names apart: the row with the unknown planet, the 136th,
// becomes CalcPlanets_planetUnknown_IP_135.
std::string ComboName(const ::testing::TestParamInfo<ComboRow>& row) {
  std::string name = row.param.member;
  for (const Override& o : row.param.overrides) {
    name += "_" + (o.param.empty() ? std::string("Pie") : o.param) + o.value.label;
  }
  for (char& c : name) {
    // The cast matters because isalnum is undefined for negative arguments other than EOF, and
    // char may be signed.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  // A row that floods a member like CalcSun lists some twenty parameters, so long names are cut to
  // 100 characters.
  if (name.size() > 120) name = name.substr(0, 100) + "_" + std::to_string(row.index);
  return name + "_" + std::to_string(row.index);
}

INSTANTIATE_TEST_SUITE_P(Rows, ComboTest, ::testing::ValuesIn(ComboRows()), ComboName);

// ---- Late-bound: what Invoke on nuvari1 refuses, and what it converts.

using component::Variant;

// Goes by the name alone and takes the first match. That serves both entries of Pie, where the
// flags given to Invoke choose between get and put.
std::int32_t DispIdOf(const char* member) {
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
  // A text the call writes through a by-reference variant ends up in `text` and is owned here, not
  // by the variant.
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

// Sets the type and leaves the payload at its default, which is enough for rows that must be
// refused on the type alone. The cast to a type of 99 in the rows below gives one outside the
// known set.
Variant OfType(VarType type) {
  Variant v;
  v.type = type;
  return v;
}
// Does not check that `type` suits what `to` points at, and that is the point: it can build a
// reference whose type is undefined or empty. The variable stays the caller's.
Variant ReferenceOfType(VarType type, void* to) {
  Variant v;
  v.type = type;
  v.by_ref = 1;
  v.ref = to;
  return v;
}

constexpr std::uint16_t kMethod = component::kInvokeMethod;
constexpr std::uint16_t kGet = component::kInvokePropertyGet;
constexpr std::uint16_t kPut = component::kInvokePropertyPut;
// Used by the row that calls Log10 with the get flag and no arguments. Its expected kBadParamCount
// shows that a method does answer to a get and fails over the count, whereas a put of a method, in
// the last row, is not found at all.
const auto kNone = [](Variables&) { return std::vector<Variant>{}; };

const LateRow kLateRows[] = {
    {"TextForADouble",
     "Log10",
     kMethod,
     [](Variables&) { return std::vector<Variant>{component::VariantOfText(u"1")}; },
     {},
     component::kDispTypeMismatch},
    {"ObjectForADouble",
     "Log10",
     kMethod,
     [](Variables&) { return std::vector<Variant>{OfType(VarType::kObject)}; },
     {},
     component::kDispTypeMismatch},
    {"ErrorForADouble",
     "Log10",
     kMethod,
     [](Variables&) { return std::vector<Variant>{OfType(VarType::kError)}; },
     {},
     component::kDispTypeMismatch},
    {"UndefinedTypeByValue",
     "Log10",
     kMethod,
     [](Variables&) { return std::vector<Variant>{OfType(static_cast<VarType>(99))}; },
     {},
     component::kDispTypeMismatch},
    {"UndefinedTypeByReference",
     "Log10",
     kMethod,
     [](Variables& v) {
       return std::vector<Variant>{ReferenceOfType(static_cast<VarType>(99), &v.number)};
     },
     {},
     component::kDispTypeMismatch},
    {"EmptyByReference",
     "Log10",
     kMethod,
     [](Variables& v) { return std::vector<Variant>{ReferenceOfType(VarType::kEmpty, &v.number)}; },
     {},
     component::kDispTypeMismatch},
    {"EmptyByValueReadsAsZero",
     "Log10",
     kMethod,
     [](Variables&) { return std::vector<Variant>{Variant()}; },
     {},
     component::kOk},
    {"NotANumberForAnInt16",
     "CalcCalendarDate",
     kMethod,
     [](Variables& v) {
       // The second argument is `yr`, an int16. A NaN has no whole number to become, and the
       // refusal comes from the conversion, before the member runs, which is why the code is
       // kDispOverflow and not an exception.
       return std::vector<Variant>{
           component::VariantRef(&v.number), component::VariantOfDouble(kNaN),
           component::VariantRef(&v.whole), component::VariantRef(&v.number)};
     },
     {},
     component::kDispOverflow},
    {"HalfPastTheLastInt16",
     "CalcCalendarDate",
     kMethod,
     [](Variables& v) {
       // 32767.5 rounds to 32768, one more than int16 holds. A conversion that merely cut off the
       // fraction would get 32767 and accept it, so this row pins down that the value is rounded
       // before its range is checked.
       return std::vector<Variant>{
           component::VariantRef(&v.number), component::VariantOfDouble(32767.5),
           component::VariantRef(&v.whole), component::VariantRef(&v.number)};
     },
     {},
     component::kDispOverflow},
    {"InfinityForAFloat",
     "RiseSet",
     kMethod,
     [](Variables& v) {
       std::vector<Variant> args;
       // Fills the 15 positions of RiseSet with references to one double, then overwrites those of
       // the texts (1, 2, 5, 13 and 14) and `err1` at 12. The positions count from 0 and must
       // follow the parameter order if that ever changes.
       for (int i = 0; i < 15; ++i) args.push_back(component::VariantRef(&v.number));
       args[1] = args[2] = args[5] = args[13] = args[14] = component::VariantRef(&v.text);
       // The expected code is kExceptionOccurred and not kDispOverflow: infinity is a value that
       // float can hold, so the conversion lets it through and the failure arises in the member
       // itself.
       args[12] = component::VariantOfDouble(kInfinity);
       return args;
     },
     {},
     component::kExceptionOccurred},
    {"Int16ReferenceForABoolean",
     "CalcSun",
     kMethod,
     [](Variables& v) {
       std::vector<Variant> args(23, component::VariantRef(&v.text));
       args[2] = args[3] = args[4] = args[9] = component::VariantRef(&v.number);
       // `edate` is a boolean, and although an int16 has the same storage, a by-reference argument
       // has to have the exact type. The row after this one checks the opposite direction.
       args[22] = component::VariantRef(&v.whole);
       return args;
     },
     {},
     component::kDispTypeMismatch},
    {"BooleanReferenceForAnInt16",
     "CalcCalendarDate",
     kMethod,
     [](Variables& v) {
       return std::vector<Variant>{
           component::VariantRef(&v.number), component::VariantRefBool(&v.whole),
           component::VariantRef(&v.whole), component::VariantRef(&v.number)};
     },
     {},
     component::kDispTypeMismatch},
    // Outputs into by-value texts land in temporaries that the call frees (the leak check
    // of the sanitizer build sees a lost one).
    {"TextsByValueAreWrittenIntoTemporaries",
     "CalcSun",
     kMethod,
     [](Variables&) {
       std::vector<Variant> args;
       for (int i = 0; i < 23; ++i) {
         // Positions 2, 3, 4 and 9 of CalcSun are its doubles and 22 is its boolean; the remaining
         // ones are texts. Outputs are passed by value like the inputs, so the caller sees none of
         // what the member writes.
         if (i == 2 || i == 3 || i == 4 || i == 9) {
           args.push_back(component::VariantOfDouble(1.0));
         } else if (i == 22) {
           args.push_back(component::VariantOfBool(false));
         } else {
           args.push_back(component::VariantOfText(u"12/23/1997"));
         }
       }
       return args;
     },
     {},
     component::kOk},
    {"TextByValueIsWrittenIntoATemporary",
     "CalcJulian",
     kMethod,
     [](Variables&) {
       return std::vector<Variant>{component::VariantOfDouble(23), component::VariantOfInt16(12),
                                   component::VariantOfInt16(1997), component::VariantOfDouble(0),
                                   component::VariantOfText(u"")};
     },
     {},
     component::kOk},
    {"NegativeNamedIndex",
     "Log10",
     kMethod,
     [](Variables& v) { return std::vector<Variant>{component::VariantRef(&v.number)}; },
     {-1},
     component::kParamNotFound},
    {"LowestNamedIndex",
     "Log10",
     kMethod,
     [](Variables& v) { return std::vector<Variant>{component::VariantRef(&v.number)}; },
     {std::numeric_limits<std::int32_t>::min()},
     component::kParamNotFound},
    {"PropertyPutIndexOnAMethod",
     "Log10",
     kMethod,
     [](Variables& v) { return std::vector<Variant>{component::VariantRef(&v.number)}; },
     {component::kDispIdPropertyPut},
     component::kParamNotFound},
    {"AllNamedInReverse",
     "CalcITG",
     kMethod,
     [](Variables& v) {
       // The indices pair up with the arguments in order, so 1.0 goes to parameter 1, `Flag0`, and
       // the reference to parameter 0, `w`.
       return std::vector<Variant>{component::VariantOfDouble(1.0),
                                   component::VariantRef(&v.number)};
     },
     {1, 0},
     component::kOk},
    {"PutOfText",
     "Pie",
     kPut,
     [](Variables&) { return std::vector<Variant>{component::VariantOfText(u"3")}; },
     {component::kDispIdPropertyPut},
     component::kDispTypeMismatch},
    {"PutOfNotANumber",
     "Pie",
     kPut,
     [](Variables&) { return std::vector<Variant>{component::VariantOfDouble(kNaN)}; },
     {component::kDispIdPropertyPut},
     component::kOk},
    {"PutOfTwoValues",
     "Pie",
     kPut,
     [](Variables&) {
       // One named index for two values leaves the first as a positional argument, and the put of
       // Pie takes none besides its value.
       return std::vector<Variant>{component::VariantOfDouble(1), component::VariantOfDouble(2)};
     },
     {component::kDispIdPropertyPut},
     component::kBadParamCount},
    {"PutAsAMethodWithAValue",
     "Pie",
     kMethod,
     [](Variables&) { return std::vector<Variant>{component::VariantOfDouble(1)}; },
     {},
     component::kBadParamCount},
    {"GetOfAMethodWithoutArguments", "Log10", kGet, kNone, {}, component::kBadParamCount},
    {"NoFlags",
     "Log10",
     0,
     [](Variables& v) { return std::vector<Variant>{component::VariantRef(&v.number)}; },
     {},
     component::kMemberNotFound},
    {"PutOfAMethod",
     "Log10",
     kPut,
     [](Variables&) { return std::vector<Variant>{component::VariantOfDouble(1)}; },
     {component::kDispIdPropertyPut},
     component::kMemberNotFound},
};

class LateBoundTest : public testing_support::Nuvari1Test,
                      public ::testing::WithParamInterface<LateRow> {};

TEST_P(LateBoundTest, IsRefusedOrCarriedOutSoundly) {
  const LateRow& r = GetParam();
  component::Ptr<_nuvari1> object = NewObject();
  ASSERT_TRUE(object);
  Variables variables;
  // `variables` is declared before `args` on purpose: it is destroyed later, so the variants never
  // outlast what they point at.
  std::vector<Variant> args = r.args(variables);
  // A copy, because the test parameter is const and DispatchParams takes the indices by a pointer
  // that is not.
  std::vector<std::int32_t> named = r.named;
  component::DispatchParams params{args.data(), named.data(),
                                   static_cast<std::uint32_t>(args.size()),
                                   static_cast<std::uint32_t>(named.size())};
  Variant result;
  component::ExceptionInfo exception;
  std::uint32_t arg_error = 99;
  component::ClearErrorInfo();
  const HResult hr =
      object->Invoke(DispIdOf(r.member), r.flags, &params, &result, &exception, &arg_error);
  EXPECT_EQ(hr, r.code) << "0x" << std::hex << static_cast<std::uint32_t>(hr);
  // A failure inside the member is reported in two layers: Invoke returns the general code, and
  // the exception information holds the run-time code with its description.
  if (hr == component::kExceptionOccurred) {
    EXPECT_TRUE(IsRuntimeFailure(exception.code));
    EXPECT_NE(component::TextLength(exception.description), 0u);
  }
  // The caller owns the texts that come back, so the exception information, the result and the
  // arguments are cleared even when a check failed; otherwise the leak check would blame the call.
  // A text passed by reference is left to the destructor of Variables.
  component::ClearExceptionInfo(exception);
  component::VariantClear(result);
  for (Variant& v : args) component::VariantClear(v);
}

INSTANTIATE_TEST_SUITE_P(Calls, LateBoundTest, ::testing::ValuesIn(kLateRows),
                         testing_support::RowName());

// Null and odd pointers in the call itself rather than in its arguments.
TEST_F(LateBoundTest, NullPartsOfTheCallAreRefused) {
  component::Ptr<_nuvari1> object = NewObject();
  ASSERT_TRUE(object);
  const std::int32_t log10 = DispIdOf("Log10");
  double x = 1.0;
  Variant arg = component::VariantRef(&x);
  std::int32_t index = 0;

  // The counts claim one argument while the pointer is null. The fields are the arguments, the
  // named indices and then the two counts, in that order.
  component::DispatchParams no_args{nullptr, nullptr, 1, 0};
  EXPECT_EQ(object->Invoke(log10, kMethod, &no_args, nullptr, nullptr, nullptr),
            component::kNullPointer);
  component::DispatchParams no_names{&arg, nullptr, 1, 1};
  EXPECT_EQ(object->Invoke(log10, kMethod, &no_names, nullptr, nullptr, nullptr),
            component::kNullPointer);
  // Two named indices are claimed for one argument, and `index` really is a single number, so the
  // counts have to be compared before any index is read.
  component::DispatchParams more_named{&arg, &index, 1, 2};
  EXPECT_EQ(object->Invoke(log10, kMethod, &more_named, nullptr, nullptr, nullptr),
            component::kBadParamCount);
  // A missing parameter block is answered like a call with too few arguments, not as a null
  // pointer.
  EXPECT_EQ(object->Invoke(log10, kMethod, nullptr, nullptr, nullptr, nullptr),
            component::kBadParamCount);
  // Without exception information the failure stays as the thread's error information.
  double day_number = 1e300, day = 0.0;
  // A day number of 1e300 gives a year far outside int16, which is where the kRuntimeOverflow
  // expected below comes from.
  std::int16_t year = 0, month = 0;
  Variant calendar[] = {component::VariantRef(&day_number), component::VariantRef(&year),
                        component::VariantRef(&month), component::VariantRef(&day)};
  component::DispatchParams failing{calendar, nullptr, 4, 0};
  // Makes sure that the information taken after the call belongs to this failure and not to the
  // refusals above.
  component::ClearErrorInfo();
  EXPECT_EQ(
      object->Invoke(DispIdOf("CalcCalendarDate"), kMethod, &failing, nullptr, nullptr, nullptr),
      component::kExceptionOccurred);
  const component::ErrorInfo info = component::TakeErrorInfo();
  EXPECT_EQ(info.code, component::kRuntimeOverflow);
  EXPECT_FALSE(info.description.empty());

  std::uint32_t count = 0;
  EXPECT_EQ(object->GetTypeInfoCount(nullptr), component::kNullPointer);
  EXPECT_EQ(object->GetTypeInfoCount(&count), component::kOk);
  EXPECT_EQ(count, 1u);
  // Starts as a non-null address that is no type information, so the null found afterwards must
  // have been written by the failing call. Index 1 is out of range because the count just checked
  // is 1.
  component::TypeInfo* type_info = reinterpret_cast<component::TypeInfo*>(&count);
  EXPECT_TRUE(component::Failed(object->GetTypeInfo(1, &type_info)));
  EXPECT_EQ(type_info, nullptr);
  EXPECT_EQ(object->GetTypeInfo(0, nullptr), component::kNullPointer);
}

// Names that are not there, or are there twice.
struct NamesRow {
  const char* name;
  // The order is that of GetIDsOfNames: the member first, then names of its parameters.
  std::vector<std::u16string> names;  // a "\x01" entry stands for a null name
  HResult code;
  // One id for each name, the member's id and then the parameters' positions from 0. In the row
  // ParameterTwice, `w` and `W` both give 0: case is ignored, and the same parameter may be asked
  // for twice.
  std::vector<std::int32_t> ids;  // as returned; empty: not checked
};

const NamesRow kNamesRows[] = {
    {"EmptyMember", {u""}, component::kUnknownName, {component::kDispIdUnknown}},
    {"NullMember", {u"\x01"}, component::kUnknownName, {component::kDispIdUnknown}},
    {"NullParameterName",
     {u"Log10", u"\x01"},
     component::kUnknownName,
     {0x60030015, component::kDispIdUnknown}},
    {"LongMember", {std::u16string(100000, u'C')}, component::kUnknownName, {}},
    {"NonAsciiMember", {u"C\u00e1lcSun"}, component::kUnknownName, {}},
    {"MemberWithEmbeddedNul", {u"Log10\0x"s}, component::kOk, {0x60030015}},
    {"ParameterNameAsMember", {u"Pdate"}, component::kUnknownName, {}},
    {"MemberNameAsParameter", {u"CalcSun", u"CalcSun"}, component::kUnknownName, {}},
    {"ParameterOfAnotherMember", {u"Log10", u"w"}, component::kUnknownName, {}},
    {"ParameterTwice", {u"CalcITG", u"w", u"W"}, component::kOk, {0x6003000B, 0, 0}},
    {"PieWithItsPutValue", {u"Pie", u"value"}, component::kOk, {nuvari::kDispIdPie, 0}},
    {"FullWidthLetters", {u"\uff2c\uff4f\uff47\uff11\uff10"}, component::kUnknownName, {}},
};

class NamesTest : public testing_support::Nuvari1Test,
                  public ::testing::WithParamInterface<NamesRow> {};

TEST_P(NamesTest, AreLookedUpSoundly) {
  const NamesRow& r = GetParam();
  component::Ptr<_nuvari1> object = NewObject();
  ASSERT_TRUE(object);
  std::vector<const char16_t*> names;
  // Passes bare pointers, so a name ends at its first NUL whatever the string's length. That is
  // why "Log10" followed by a NUL and an x is expected to be found as Log10. The pointers refer to
  // the row's own strings, which outlive the call.
  for (const std::u16string& n : r.names) names.push_back(n == u"\x01" ? nullptr : n.c_str());
  // The filler is a number that no row expects, so an id the lookup skipped can be recognised
  // below.
  std::vector<std::int32_t> ids(names.size(), 12345);
  EXPECT_EQ(
      object->GetIDsOfNames(names.data(), static_cast<std::uint32_t>(names.size()), ids.data()),
      r.code);
  if (!r.ids.empty()) {
    EXPECT_EQ(ids, r.ids);
  }
  // Holds for failed lookups too: a name that is not found must be marked as unknown, never left
  // with whatever the caller's array held before.
  for (const std::int32_t id : ids) EXPECT_NE(id, 12345) << "an id was left unset";
}

INSTANTIATE_TEST_SUITE_P(Lookups, NamesTest, ::testing::ValuesIn(kNamesRows),
                         testing_support::RowName());

}  // namespace
