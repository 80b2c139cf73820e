/*
 * Describes the interface _nuvari1 in one constexpr table and turns it into type library text at
 * compile time. Static assertions compare the table's rows with the C++ signatures, so a
 * disagreement in types or counts stops the build. WriteStoredForm runs once to count the
 * characters and once to fill an array of that size, which lands in its own section of the library
 * file. At run time the same text is parsed on request, and the parsed object is then shared
 * between threads without a lock.
 */
#include "library/face/type_library.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <type_traits>

#include "library/nuvari1.h"
#include "platform/component/type_library.h"

namespace nuvari {
namespace {

using component::VarType;
constexpr VarType D = VarType::kDouble;
constexpr VarType I = VarType::kInt16;
constexpr VarType F = VarType::kFloat;
constexpr VarType B = VarType::kBool;
constexpr VarType T = VarType::kText;
constexpr VarType O = VarType::kObject;
// As a result type, None tells Matches to expect no trailing result pointer; only the put row of
// Pie uses it.
constexpr VarType None = VarType::kEmpty;

// Carries no by-reference mark: Matches and WriteStoredForm derive it from the member's kind, by
// value for a put and by reference otherwise.
struct ParamRow {
  std::string_view name;
  VarType type;
};

// The function-table slot is not stored here. WriteStoredForm counts it from the row's position,
// so moving a row changes the slot written for it.
struct MemberRow {
  std::string_view name;
  std::uint16_t kind;
  std::int32_t dispid;
  VarType result;
  // A view, not a copy, so the parameter arrays need the static storage that namespace scope gives
  // them.
  std::span<const ParamRow> params;
};

constexpr std::uint16_t kMethod = component::kInvokeMethod;
constexpr std::uint16_t kGet = component::kInvokePropertyGet;
constexpr std::uint16_t kPut = component::kInvokePropertyPut;
constexpr std::int32_t M0 = kDispIdFirstMethod;

// clang-format off
constexpr ParamRow kPieValue[] = {{"value", D}};
// Matches compares types by position and never looks at names. Two neighbours of one type, such as
// hah and ham, could be swapped here and still build, while the stored text would name them
// wrongly.
constexpr ParamRow kCalcAltAzm[] = {{"Platz", D}, {"hah", D}, {"ham", D}, {"has", D}, {"decd", D},
                                    {"decm", D}, {"DecS", D}, {"Alt", D}, {"Azm", D}};
// Shared by CalcASN, CalcACS, CalcLif and CalcDegrees, so an edit here changes the description of
// all four.
constexpr ParamRow kW[] = {{"w", D}};
constexpr ParamRow kX[] = {{"x", D}};
constexpr ParamRow kCalcCalendarDate[] = {{"DJD", D}, {"yr", I}, {"mn", I}, {"dy", D}};
constexpr ParamRow kCalcHourAngle[] = {
    {"Pdate", T}, {"Ptime", T}, {"PSTD", T}, {"PWE", T}, {"userealtime", T}, {"Lng", D},
    {"Ptz", D}, {"RAhours", D}, {"RAminutes", D}, {"RAseconds", D}, {"hah", D}, {"ham", D},
    {"has", D}};
constexpr ParamRow kChart[] = {{"h", D}, {"MR", D}, {"d", D}, {"MD", D}, {"s", I}, {"U", I}};
constexpr ParamRow kConvertToGMT[] = {
    {"userealtime", T}, {"Pdate", T}, {"Ptime", T}, {"Ptz", D}, {"edate", B}, {"GMTHour", D},
    {"GMTMinute", D}, {"GMTMONTH", D}, {"GMTDay", D}, {"GMTYEAR", D}, {"nd", B}, {"pd", B}};
constexpr ParamRow kGtime[] = {{"tim", D}, {"yr", I}, {"mn", I}, {"dy", D}, {"gtm", D},
                               {"sw2", D}, {"hs", D}, {"ms", D}, {"ss", D}};
constexpr ParamRow kRiseSet[] = {
    {"Lng", D}, {"PSTD", T}, {"Pdate", T}, {"Platz", D}, {"Ptz", D}, {"userealtime", T},
    {"RAhours", D}, {"RAminutes", D}, {"RAseconds", D}, {"DECdegrees", D}, {"DECminutes", D},
    {"DECseconds", D}, {"err1", F}, {"RiseTime", T}, {"setTime", T}};
constexpr ParamRow kCalcITG[] = {{"w", D}, {"Flag0", D}};
constexpr ParamRow kCalcJulian[] = {{"Jday", D}, {"jmonth", I}, {"jyear", I}, {"DJD", D},
                                    {"ClearFlag", T}};
constexpr ParamRow kConvertFromDecimal[] = {{"x", D}, {"xs", D}, {"xm", D}, {"xd", D}};
constexpr ParamRow kConvertToDecimal[] = {{"xs", D}, {"xm", D}, {"xd", D}, {"x", D}};
constexpr ParamRow kPrecession[] = {
    {"Pyear", T}, {"Pmonth", T}, {"Pday", T}, {"RAhours", D}, {"RAminutes", D},
    {"RAseconds", D}, {"DECdegrees", D}, {"DECminutes", D}, {"DECseconds", D}, {"EPOCH", D}};
constexpr ParamRow kCalcSun[] = {
    {"Pdate", T}, {"Ptime", T}, {"plonz", D}, {"Ptz", D}, {"Platz", D}, {"PWE", T},
    {"userealtime", T}, {"PSTD", T}, {"TrueLongitude", T}, {"TrueDistance", D}, {"TrueRa", T},
    {"TrueDec", T}, {"ApparentLongitude", T}, {"ApparentRA", T}, {"ApparentDeclination", T},
    {"AngDiameter", T}, {"Sunrise", T}, {"Sunset", T}, {"AzimuthRising", T},
    {"AzimuthSetting", T}, {"MorningTW", T}, {"EveningTW", T}, {"edate", B}};
constexpr ParamRow kCalcPlanets[] = {
    {"Pdate", T}, {"Ptime", T}, {"Lng", D}, {"Ptz", D}, {"Platz", D}, {"PWE", T},
    {"planet", T}, {"IP", I}, {"HLongitude", T}, {"HLatitude", T}, {"RadiusVector", D},
    {"GLongitude", T}, {"GLatitude", T}, {"DisEarth", D}, {"Ra", T}, {"Declination", T},
    {"AngularSize", D}, {"Elongation", D}, {"Phase", D}, {"Magnitude", D}, {"edate", B}};
constexpr ParamRow kCalcMoon[] = {
    {"Pdate", T}, {"Ptime", T}, {"Lng", D}, {"Ptz", D}, {"Platz", D}, {"PWE", T}, {"Lmoon", T},
    {"Latmoon", T}, {"RaMoon", T}, {"DecMoon", T}, {"Distancetomoon", D}, {"AngDiam", T},
    {"Phase", D}, {"Moonrise", T}, {"Moonset", T}, {"AzimuthofRise", T}, {"AzimuthofSet", T},
    {"Parallax", T}, {"edate", B}};

// The members in function-table order, from slot 7 on.
constexpr MemberRow kMembers[] = {
  //  name                  kind     dispid      result  parameters
  {   "Pie",                kGet,    kDispIdPie, D,      {}                   },
  {   "Pie",                kPut,    kDispIdPie, None,   kPieValue            },
  {   "CalcAltAzm",         kMethod, M0 + 0,     O,      kCalcAltAzm          },
  {   "CalcASN",            kMethod, M0 + 1,     D,      kW                   },
  {   "CalcACS",            kMethod, M0 + 2,     D,      kW                   },
  {   "CalcCalendarDate",   kMethod, M0 + 3,     O,      kCalcCalendarDate    },
  {   "CalcHourAngle",      kMethod, M0 + 4,     O,      kCalcHourAngle       },
  {   "CalcLif",            kMethod, M0 + 5,     D,      kW                   },
  {   "Chart",              kMethod, M0 + 6,     O,      kChart               },
  {   "ConvertToGMT",       kMethod, M0 + 7,     O,      kConvertToGMT        },
  {   "Gtime",              kMethod, M0 + 8,     O,      kGtime               },
  {   "RiseSet",            kMethod, M0 + 9,     O,      kRiseSet             },
  {   "CalcRadians",        kMethod, M0 + 10,    D,      kX                   },
  {   "CalcITG",            kMethod, M0 + 11,    D,      kCalcITG             },
  {   "CalcDegrees",        kMethod, M0 + 12,    D,      kW                   },
  {   "CalcJulian",         kMethod, M0 + 13,    O,      kCalcJulian          },
  {   "ConvertFromDecimal", kMethod, M0 + 14,    O,      kConvertFromDecimal  },
  {   "ConvertToDecimal",   kMethod, M0 + 15,    O,      kConvertToDecimal    },
  {   "Precession",         kMethod, M0 + 16,    O,      kPrecession          },
  {   "CalcSun",            kMethod, M0 + 17,    O,      kCalcSun             },
  {   "CalcPlanets",        kMethod, M0 + 18,    O,      kCalcPlanets         },
  {   "CalcMoon",           kMethod, M0 + 19,    O,      kCalcMoon            },
  {   "Wipe",               kMethod, M0 + 20,    O,      {}                   },
  {   "Log10",              kMethod, M0 + 21,    D,      kX                   },
};
// clang-format on
static_assert(std::size(kMembers) == 24);
// Log10 is M0 + 21 and 21 is 0x15, so this holds the base at 0x60030000; a changed base or a
// renumbered last row fails here.
static_assert(kMembers[23].dispid == 0x60030015);

// The interface's C++ parameter types agree with the rows: each pointer parameter is the
// by-reference form of the row's type, the last one the result pointer.
struct ArgShape {
  VarType type;
  bool by_ref;
  bool boolean_allowed;  // std::int16_t* serves int16 and boolean alike
};
// A parameter type that is not listed falls through to kError, which no row uses, so Matches
// rejects it and the build stops until a branch is added.
template <class A>
constexpr ArgShape ShapeOf() {
  if constexpr (std::is_same_v<A, double*>) return {D, true, false};
  if constexpr (std::is_same_v<A, double>) return {D, false, false};
  if constexpr (std::is_same_v<A, float*>) return {F, true, false};
  if constexpr (std::is_same_v<A, std::int16_t*>) return {I, true, true};
  if constexpr (std::is_same_v<A, component::TextPtr*>) return {T, true, false};
  if constexpr (std::is_same_v<A, component::Dispatch**>) return {O, true, false};
  return {VarType::kError, false, false};
}
constexpr bool SameShape(ArgShape shape, VarType type, bool by_ref) {
  return shape.by_ref == by_ref && (shape.type == type || (shape.boolean_allowed && type == B));
}
// Deduces the parameter types from the member pointer, then compares the count and each position.
// For CalcASN one row parameter and one result give n = 2, and both shapes must be D by reference.
template <class... A>
constexpr bool Matches(HResult (_nuvari1::*)(A...) noexcept, const MemberRow& row) {
  constexpr std::size_t n = sizeof...(A);
  // The spare element keeps the array from having length zero for a method without parameters.
  const ArgShape shapes[n + 1] = {ShapeOf<A>()..., {}};
  const std::size_t results = row.result == None ? 0 : 1;
  if (n != row.params.size() + results) return false;
  for (std::size_t i = 0; i < row.params.size(); ++i) {
    if (!SameShape(shapes[i], row.params[i].type, row.kind != kPut)) return false;
  }
  // A row with a result has passed the count check, so n is at least 1 and n - 1 cannot wrap.
  return results == 0 || SameShape(shapes[n - 1], row.result, true);
}
// The indexes are paired with the methods by hand. After a row moves in kMembers these lines must
// follow it; methods of equal shape, such as CalcASN and CalcACS, would pass even against each
// other's rows.
static_assert(Matches(&_nuvari1::get_Pie, kMembers[0]));
static_assert(Matches(&_nuvari1::put_Pie, kMembers[1]));
static_assert(Matches(&_nuvari1::CalcAltAzm, kMembers[2]));
static_assert(Matches(&_nuvari1::CalcASN, kMembers[3]));
static_assert(Matches(&_nuvari1::CalcACS, kMembers[4]));
static_assert(Matches(&_nuvari1::CalcCalendarDate, kMembers[5]));
static_assert(Matches(&_nuvari1::CalcHourAngle, kMembers[6]));
static_assert(Matches(&_nuvari1::CalcLif, kMembers[7]));
static_assert(Matches(&_nuvari1::Chart, kMembers[8]));
static_assert(Matches(&_nuvari1::ConvertToGMT, kMembers[9]));
static_assert(Matches(&_nuvari1::Gtime, kMembers[10]));
static_assert(Matches(&_nuvari1::RiseSet, kMembers[11]));
static_assert(Matches(&_nuvari1::CalcRadians, kMembers[12]));
static_assert(Matches(&_nuvari1::CalcITG, kMembers[13]));
static_assert(Matches(&_nuvari1::CalcDegrees, kMembers[14]));
static_assert(Matches(&_nuvari1::CalcJulian, kMembers[15]));
static_assert(Matches(&_nuvari1::ConvertFromDecimal, kMembers[16]));
static_assert(Matches(&_nuvari1::ConvertToDecimal, kMembers[17]));
static_assert(Matches(&_nuvari1::Precession, kMembers[18]));
static_assert(Matches(&_nuvari1::CalcSun, kMembers[19]));
static_assert(Matches(&_nuvari1::CalcPlanets, kMembers[20]));
static_assert(Matches(&_nuvari1::CalcMoon, kMembers[21]));
// With no parameter rows, n is 1: the object result pointer alone.
static_assert(Matches(&_nuvari1::Wipe, kMembers[22]));
static_assert(Matches(&_nuvari1::Log10, kMembers[23]));

// Writes the stored form (type_info.h) into a sink, at compile time.
template <class Sink>
constexpr void PutHex(Sink& sink, std::uint64_t value, int digits) {
  // Goes from the highest digit down and keeps leading zeros: 0x15 in 4 digits starts at shift 12
  // and gives 0015. Bits above the requested digits are dropped.
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
    sink.Put("0123456789ABCDEF"[(value >> shift) & 0xF]);
  }
}
template <class Sink>
constexpr void PutDecimal(Sink& sink, std::uint32_t value) {
  // Ten characters hold the largest 32-bit value, 4294967295.
  char digits[10] = {};
  int count = 0;
  // The body runs before the test, so that 0 still yields one digit. Digits arrive lowest first:
  // 24 is stored as 4, 2 and then sent out backwards.
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) sink.Put(digits[--count]);
}
template <class Sink>
constexpr void PutGuid(Sink& sink, const component::Guid& g) {
  sink.Put('{');
  PutHex(sink, g.data1, 8);
  sink.Put('-');
  PutHex(sink, g.data2, 4);
  sink.Put('-');
  PutHex(sink, g.data3, 4);
  sink.Put('-');
  for (std::size_t i = 0; i < 8; ++i) {
    // Splits the last eight bytes into two and six, which completes the usual 8-4-4-4-12 grouping.
    if (i == 2) sink.Put('-');
    PutHex(sink, g.data4[i], 2);
  }
  sink.Put('}');
}
// These words become part of the stored text that ParseTypeLibrary reads back, so they belong to
// the format and are not free to change.
constexpr std::string_view TypeName(VarType type) {
  switch (type) {
    case VarType::kEmpty:
      return "empty";
    case VarType::kInt16:
      return "int16";
    case VarType::kFloat:
      return "float";
    case VarType::kDouble:
      return "double";
    case VarType::kBool:
      return "boolean";
    case VarType::kText:
      return "text";
    case VarType::kObject:
      return "object";
    case VarType::kError:
      return "error";
  }
  // Reached only by a value outside the cases above.
  return "error";
}
constexpr std::string_view KindName(std::uint16_t kind) {
  return kind == kGet ? "get" : kind == kPut ? "put" : "method";
}

// Both passes must send exactly the same characters, so the output may depend only on the
// constants and never on the sink. With the first slot at 7, CalcASN gives the line "member
// CalcASN method 0x60030001 10 double w:double&".
template <class Sink>
constexpr void WriteStoredForm(Sink& sink) {
  sink.Put("component-typelib 1\nlibrary ");
  PutGuid(sink, kNuvari2LibraryId);
  sink.Put(' ');
  PutDecimal(sink, kNuvari2MajorVersion);
  sink.Put('.');
  PutDecimal(sink, kNuvari2MinorVersion);
  sink.Put(" nuvari2\nclass ");
  PutGuid(sink, kNuvari1ClassId);
  sink.Put(" nuvari1\ninterface ");
  PutGuid(sink, _nuvari1::kIid);
  sink.Put(" _nuvari1\n");
  // Each row takes a slot, so the get and the put of Pie get two different ones although they
  // share a dispatch id.
  std::uint32_t slot = component::kFirstInterfaceSlot;
  for (const MemberRow& m : kMembers) {
    sink.Put("member ");
    sink.Put(m.name);
    sink.Put(' ');
    sink.Put(KindName(m.kind));
    sink.Put(" 0x");
    PutHex(sink, static_cast<std::uint32_t>(m.dispid), 8);
    sink.Put(' ');
    PutDecimal(sink, slot++);
    sink.Put(' ');
    sink.Put(TypeName(m.result));
    for (const ParamRow& p : m.params) {
      sink.Put(' ');
      sink.Put(p.name);
      sink.Put(':');
      sink.Put(TypeName(p.type));
      // The mark for by-reference; the value of a put goes without it.
      if (m.kind != kPut) sink.Put('&');
    }
    sink.Put('\n');
  }
  sink.Put("end\n");
}

// Stores nothing, because the length has to be known before the array type that holds the text can
// be named.
struct CountingSink {
  std::size_t size = 0;
  constexpr void Put(char) { ++size; }
  constexpr void Put(std::string_view text) { size += text.size(); }
};
constexpr std::size_t StoredSize() {
  CountingSink sink;
  WriteStoredForm(sink);
  return sink.size;
}

// Put has no bounds check of its own. The array is filled during constant evaluation, where a
// write past N is an error, so a text longer than counted would stop the build.
template <std::size_t N>
struct ArraySink {
  std::array<char, N> text = {};
  std::size_t size = 0;
  constexpr void Put(char c) { text[size++] = c; }
  constexpr void Put(std::string_view s) {
    for (const char c : s) Put(c);
  }
};
// The element beyond the counted size is never written and keeps the zero from the array's
// initializer.
constexpr std::array<char, StoredSize() + 1> StoredForm() {
  ArraySink<StoredSize() + 1> sink;
  WriteStoredForm(sink);
  return sink.text;  // ends with a zero byte
}

// The attribute below needs a literal, so this ties the literal to the platform's constant; if the
// two drift apart, the build fails.
static_assert(std::string_view(component::kTypeLibrarySection) == ".component.typelib");
// The stored form in the library file's own section, where tools read it.
__attribute__((section(".component.typelib"), used)) constexpr std::array<char, StoredSize() + 1>
    kStoredForm = StoredForm();

}  // namespace

// Leaves the closing zero byte out of the view. The characters are static data, so the view holds
// for as long as the library is loaded.
std::string_view Nuvari2TypeLibraryText() noexcept {
  return std::string_view(kStoredForm.data(), kStoredForm.size() - 1);
}

namespace {

// The parsed type library, made at the first request without a lock: a fork may come at any
// moment, and its child must not wait for a thread that it does not have. Threads that find none
// each parse one, the first to be kept serves every call, and the others are dropped. Freed at
// unloading.
class ParsedTypeLibrary {
 public:
  // Deleting null does nothing, so a library that was never asked for needs no test here.
  ~ParsedTypeLibrary() { delete library_.exchange(nullptr); }

  const component::TypeLibrary& Get() noexcept {
    // Acquire pairs with the release half of the exchange below: a thread that sees the pointer
    // also sees the finished parse behind it.
    const component::TypeLibrary* library = library_.load(std::memory_order_acquire);
    if (library != nullptr) return *library;
    try {
      auto parsed = std::make_unique<component::TypeLibrary>();
      // After a failed parse the object is reset and kept like a good one, so callers get an empty
      // library instead of a half-filled one, and later calls do not parse again.
      if (component::Failed(
              component::ParseTypeLibrary(Nuvari2TypeLibraryText(), parsed.get(), nullptr))) {
        *parsed = component::TypeLibrary();
      }
      // Stores the pointer only if none is there yet. On failure it loads the winner's pointer
      // into `library`, which is what the last return uses, and the unique_ptr frees this thread's
      // copy.
      if (library_.compare_exchange_strong(library, parsed.get(), std::memory_order_acq_rel)) {
        // Ownership passes to library_ only after the exchange has succeeded; the destructor frees
        // it from then on.
        return *parsed.release();
      }
      return *library;  // another thread's came first
    } catch (const std::bad_alloc&) {
      // The fallback is not stored, so a later call tries again. Only bad_alloc is caught: any
      // other exception would end the process, because Get is noexcept.
      return empty_;
    }
  }

 private:
  std::atomic<const component::TypeLibrary*> library_{nullptr};
  const component::TypeLibrary empty_{};
};

// A namespace-scope object, since a function-local static would make threads wait for one another
// during its first initialization.
ParsedTypeLibrary parsed_type_library;

}  // namespace

const component::TypeLibrary& Nuvari2TypeLibrary() noexcept { return parsed_type_library.Get(); }

}  // namespace nuvari
