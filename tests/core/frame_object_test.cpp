// nuvari1 created by class identifier through the component layer: its type description, both
// calling routes, failures and their error information.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "library/face/boundary.h"
#include "library/face/type_library.h"
#include "library/nuvari1.h"
#include "platform/component/error_info.h"
#include "platform/component/type_library.h"
#include "tests/support/component_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/row_name.h"

namespace {

using component::HResult;
using component::Variant;
using nuvari::_nuvari1;

// The function-table index of a virtual member function (Itanium C++ ABI: a pointer to a virtual
// member holds 1 + the entry's byte offset).
template <class Member>
std::size_t SlotOf(Member member) {
  // Mirrors the two words of a member-function pointer: the entry's offset plus 1, then the
  // adjustment of `this`, which is not needed here.
  struct {
    std::uintptr_t pointer;
    std::ptrdiff_t adjustment;
  } bits;
  static_assert(sizeof member == sizeof bits);
  std::memcpy(&bits, &member, sizeof bits);
  // On x86-64, entry 7 lies at byte offset 56 and is stored as 57, so (57 - 1) / 8 gives 7 again.
  // A non-virtual member would hold a code address instead and give a meaningless index.
  return (bits.pointer - 1) / sizeof(void*);
}

TEST(TypeDescriptionTest, EveryMemberNamesItsOwnFunctionTableEntry) {
#if !defined(__x86_64__)
  // Some other processors mark a virtual member in a different word, so SlotOf would read wrong
  // indices there. The skip also returns from the test.
  GTEST_SKIP() << "the member-pointer layout read here is that of x86-64";
#endif
  struct Row {
    const char* name;
    std::uint16_t kind;
    std::size_t slot;
  };
  const std::uint16_t get = component::kInvokePropertyGet, put = component::kInvokePropertyPut,
                      method = component::kInvokeMethod;
  // The order matters: row i is compared with member i of the description and must sit at slot 7 +
  // i. Pie takes two rows, one for reading and one for writing, because each has its own entry.
  const std::vector<Row> rows = {
      {"Pie", get, SlotOf(&_nuvari1::get_Pie)},
      {"Pie", put, SlotOf(&_nuvari1::put_Pie)},
      {"CalcAltAzm", method, SlotOf(&_nuvari1::CalcAltAzm)},
      {"CalcASN", method, SlotOf(&_nuvari1::CalcASN)},
      {"CalcACS", method, SlotOf(&_nuvari1::CalcACS)},
      {"CalcCalendarDate", method, SlotOf(&_nuvari1::CalcCalendarDate)},
      {"CalcHourAngle", method, SlotOf(&_nuvari1::CalcHourAngle)},
      {"CalcLif", method, SlotOf(&_nuvari1::CalcLif)},
      {"Chart", method, SlotOf(&_nuvari1::Chart)},
      {"ConvertToGMT", method, SlotOf(&_nuvari1::ConvertToGMT)},
      {"Gtime", method, SlotOf(&_nuvari1::Gtime)},
      {"RiseSet", method, SlotOf(&_nuvari1::RiseSet)},
      {"CalcRadians", method, SlotOf(&_nuvari1::CalcRadians)},
      {"CalcITG", method, SlotOf(&_nuvari1::CalcITG)},
      {"CalcDegrees", method, SlotOf(&_nuvari1::CalcDegrees)},
      {"CalcJulian", method, SlotOf(&_nuvari1::CalcJulian)},
      {"ConvertFromDecimal", method, SlotOf(&_nuvari1::ConvertFromDecimal)},
      {"ConvertToDecimal", method, SlotOf(&_nuvari1::ConvertToDecimal)},
      {"Precession", method, SlotOf(&_nuvari1::Precession)},
      {"CalcSun", method, SlotOf(&_nuvari1::CalcSun)},
      {"CalcPlanets", method, SlotOf(&_nuvari1::CalcPlanets)},
      {"CalcMoon", method, SlotOf(&_nuvari1::CalcMoon)},
      {"Wipe", method, SlotOf(&_nuvari1::Wipe)},
      {"Log10", method, SlotOf(&_nuvari1::Log10)},
  };
  const auto& members = nuvari::Nuvari2TypeLibrary().interface_description.members;
  // An assertion, because the loop indexes both lists by the same i and would run past the shorter
  // one.
  ASSERT_EQ(members.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(members[i].name, rows[i].name) << i;
    EXPECT_EQ(members[i].kind, rows[i].kind) << rows[i].name;
    EXPECT_EQ(members[i].slot, rows[i].slot) << rows[i].name;
    // Checks the class against a fixed layout as well, so that moving a virtual method and its
    // description together still fails.
    EXPECT_EQ(rows[i].slot, 7 + i) << rows[i].name;
    // Both Pie rows share one identifier and the methods count up from 0x60030000. CalcSun is row
    // 19, so it has 0x60030000 + 17 = 0x60030011.
    const std::int32_t dispid = i < 2 ? 0x40030000 : 0x60030000 + static_cast<std::int32_t>(i - 2);
    EXPECT_EQ(members[i].dispid, dispid) << rows[i].name;
  }
}

TEST(TypeDescriptionTest, FileAndObjectCarryTheSameDescription) {
  // Read back from the built library file, then compared with the description that the linked code
  // holds in memory.
  component::TypeLibrary from_file;
  std::string why;
  ASSERT_EQ(component::LoadTypeLibrary(testing_paths::LibraryFile(), &from_file, &why),
            component::kOk)
      << why;
  const component::TypeLibrary& own = nuvari::Nuvari2TypeLibrary();
  EXPECT_EQ(from_file.id, nuvari::kNuvari2LibraryId);
  EXPECT_EQ(from_file.class_id, nuvari::kNuvari1ClassId);
  EXPECT_EQ(from_file.interface_description.id, _nuvari1::kIid);
  ASSERT_EQ(from_file.interface_description.members.size(),
            own.interface_description.members.size());
  for (std::size_t i = 0; i < own.interface_description.members.size(); ++i) {
    const auto& a = from_file.interface_description.members[i];
    const auto& b = own.interface_description.members[i];
    EXPECT_EQ(a.name, b.name);
    // Equal counts are required before the inner loop, which reads both parameter lists by the
    // same index.
    ASSERT_EQ(a.params.size(), b.params.size()) << a.name;
    for (std::size_t p = 0; p < a.params.size(); ++p) {
      EXPECT_EQ(a.params[p].name, b.params[p].name);
      EXPECT_EQ(a.params[p].type, b.params[p].type);
    }
  }
}

class ObjectTest : public testing_support::Nuvari1Test {
 protected:
  // Looks up a member name followed by any number of its parameter names in one call. Returns the
  // member's identifier and, when asked, puts the parameters' identifiers into `params` in the
  // order given. `names` must hold at least the member name.
  std::int32_t IdOf(_nuvari1* object, std::vector<std::u16string> names,
                    std::vector<std::int32_t>* params = nullptr) {
    // These pointers refer to the strings in `names`, which is the function's own copy and lives
    // until the lookup is done.
    std::vector<const char16_t*> raw;
    for (const auto& n : names) raw.push_back(n.c_str());
    std::vector<std::int32_t> ids(names.size());
    EXPECT_EQ(object->GetIDsOfNames(raw.data(), static_cast<std::uint32_t>(raw.size()), ids.data()),
              component::kOk);
    if (params != nullptr) params->assign(ids.begin() + 1, ids.end());
    return ids[0];
  }
};

TEST_F(ObjectTest, TypeInfoListsTheMembersAndParametersInTableOrder) {
  auto object = NewObject();
  ASSERT_TRUE(object);
  std::uint32_t count = 0;
  ASSERT_EQ(object->GetTypeInfoCount(&count), component::kOk);
  EXPECT_EQ(count, 1u);
  component::Ptr<component::TypeInfo> info;
  ASSERT_EQ(object->GetTypeInfo(0, info.Put()), component::kOk);
  component::TypeAttributes attributes;
  ASSERT_EQ(info->GetTypeAttributes(&attributes), component::kOk);
  // Pie's get and put count separately, and 22 methods follow.
  EXPECT_EQ(attributes.member_count, 24u);
  EXPECT_EQ(attributes.major_version, 9);
  EXPECT_EQ(attributes.minor_version, 0);
  EXPECT_EQ(std::u16string(attributes.library_name), u"nuvari2");
  component::MemberInfo sun;
  // Members are indexed from 0 in table order, so 19 is CalcSun, whose function-table slot is 7 +
  // 19 = 26.
  ASSERT_EQ(info->GetMember(19, &sun), component::kOk);
  EXPECT_EQ(std::u16string(sun.name), u"CalcSun");
  EXPECT_EQ(sun.param_count, 23);
  component::ParamInfo last;
  // CalcSun has 23 parameters, so 22 is the index of the last.
  ASSERT_EQ(info->GetParam(19, 22, &last), component::kOk);
  EXPECT_EQ(std::u16string(last.name), u"edate");
  EXPECT_EQ(last.type, component::VarType::kBool);
  component::TypeInfo* none = nullptr;
  // An object has one type description, at index 0; the next index is refused.
  EXPECT_EQ(object->GetTypeInfo(1, &none), component::kInvalidArgument);
}

// Threads that ask their own objects for the type description at once each get a working one,
// which stays usable after the object that gave it has gone.
TEST_F(ObjectTest, TypeInfoServesEveryThreadAndOutlivesItsObject) {
  constexpr int kThreads = 6;
  // Sized before the threads start, so each thread writes only its own element and the vector
  // never moves; no lock is needed.
  std::vector<component::Ptr<component::TypeInfo>> infos(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, &infos, t] {
      // The object is released when the lambda ends, so the checks after the joins use
      // descriptions whose objects are already gone.
      auto object = NewObject();
      if (object) object->GetTypeInfo(0, infos[static_cast<std::size_t>(t)].Put());
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const auto& info : infos) {
    ASSERT_TRUE(info);
    component::MemberInfo sun;
    ASSERT_EQ(info->GetMember(19, &sun), component::kOk);
    EXPECT_EQ(std::u16string(sun.name), u"CalcSun");
    // All lower case, to show that the lookup ignores case. The identifier must be that of member
    // 20, the entry after CalcSun.
    const char16_t* name = u"calcplanets";
    std::int32_t id = 0;
    ASSERT_EQ(info->GetIDsOfNames(&name, 1, &id), component::kOk);
    component::MemberInfo planets;
    ASSERT_EQ(info->GetMember(20, &planets), component::kOk);
    EXPECT_EQ(id, planets.dispid);
  }
}

TEST_F(ObjectTest, NamedArgumentsInAnyOrderSeeTheSameOutputsAsTheTable) {
  auto object = NewObject();
  ASSERT_TRUE(object);
  double x = -12.5125, xs = 0, xm = 0, xd = 0;
  // Starts non-null so that the null check shows the method wrote its object result.
  component::Dispatch* none = object.get();
  ASSERT_EQ(object->ConvertFromDecimal(&x, &xs, &xm, &xd, &none), component::kOk);
  EXPECT_EQ(none, nullptr);

  std::vector<std::int32_t> ids;
  // Both the order and the case of the names differ from the declaration; the identifiers come
  // back in the order asked, XD, xm, x, xs.
  const std::int32_t member =
      IdOf(object.get(), {u"convertfromdecimal", u"XD", u"xm", u"x", u"xs"}, &ids);
  EXPECT_EQ(member, 0x6003000E);
  double lx = -12.5125, lxs = 0, lxm = 0, lxd = 0;
  // Must follow the order of `ids`, because args[i] is the value for the parameter ids[i]. The
  // variants refer to the local variables, so outputs land there directly.
  std::vector<Variant> args = {component::VariantRef(&lxd), component::VariantRef(&lxm),
                               component::VariantRef(&lx), component::VariantRef(&lxs)};
  // Four arguments, all four of them named.
  component::DispatchParams params{args.data(), ids.data(), 4, 4};
  Variant result;
  ASSERT_EQ(object->Invoke(member, component::kInvokeMethod, &params, &result, nullptr, nullptr),
            component::kOk);
  // The method's object result comes back as the variant: its type is object and its pointer is
  // null.
  EXPECT_EQ(result.type, component::VarType::kObject);
  EXPECT_EQ(result.object, nullptr);
  EXPECT_EQ(lxs, xs);
  EXPECT_EQ(lxm, xm);
  EXPECT_EQ(lxd, xd);
}

// A failing call: the same code by both routes, error information with the source and a
// description, and the outputs written before the failure kept.
TEST_F(ObjectTest, FailureHasTheSameCodeByBothRoutes) {
  auto object = NewObject();
  ASSERT_TRUE(object);
  // 1e300 days is far beyond any date an int16 year can hold. The outputs start at -1 so that
  // whatever the call wrote before failing can be compared between the routes.
  double djd = 1e300, dy = -1;
  std::int16_t yr = -1, mn = -1;
  component::Dispatch* none = nullptr;
  const HResult direct = object->CalcCalendarDate(&djd, &yr, &mn, &dy, &none);
  EXPECT_EQ(direct, component::kRuntimeOverflow);
  // Taken right after the direct call, so that it describes this failure and not the late-bound
  // one below.
  const component::ErrorInfo info = component::TakeErrorInfo();
  EXPECT_EQ(info.code, direct);
  EXPECT_EQ(info.source, u"nuvari2.nuvari1");
  EXPECT_FALSE(info.description.empty());

  std::vector<std::int32_t> ids;
  const std::int32_t member =
      IdOf(object.get(), {u"CalcCalendarDate", u"dy", u"DJD", u"mn", u"yr"}, &ids);
  double ldjd = 1e300, ldy = -1;
  std::int16_t lyr = -1, lmn = -1;
  std::vector<Variant> args = {component::VariantRef(&ldy), component::VariantRef(&ldjd),
                               component::VariantRef(&lmn), component::VariantRef(&lyr)};
  component::DispatchParams params{args.data(), ids.data(), 4, 4};
  component::ExceptionInfo exception;
  // Invoke itself reports only that an exception occurred; the method's own code is carried in
  // `exception` and must equal the direct one.
  EXPECT_EQ(object->Invoke(member, component::kInvokeMethod, &params, nullptr, &exception, nullptr),
            component::kExceptionOccurred);
  EXPECT_EQ(exception.code, direct);
  EXPECT_EQ(component::TextView(exception.source), u"nuvari2.nuvari1");
  EXPECT_EQ(component::TextView(exception.description), info.description);
  // The source and description are compared before this line, because clearing the structure gives
  // up its texts.
  component::ClearExceptionInfo(exception);
  // Compared with what the direct call left, not with fixed values: both routes must stop after
  // the same writes.
  EXPECT_EQ(lyr, yr);
  EXPECT_EQ(lmn, mn);
  EXPECT_EQ(ldy, dy);
}

TEST_F(ObjectTest, NullPointerIsRefusedWithErrorInformation) {
  auto object = NewObject();
  ASSERT_TRUE(object);
  double result = 0;
  EXPECT_EQ(object->CalcRadians(nullptr, &result), component::kNullPointer);
  const component::ErrorInfo info = component::TakeErrorInfo();
  EXPECT_EQ(info.code, component::kNullPointer);
  EXPECT_EQ(info.source, u"nuvari2.nuvari1");
  // The description names the method that refused the pointer, so a caller can tell which call
  // failed.
  EXPECT_NE(info.description.find(u"CalcRadians"), std::u16string::npos);
  EXPECT_EQ(object->Wipe(nullptr), component::kNullPointer);
}

TEST_F(ObjectTest, WipeSucceedsAndChangesNothing) {
  auto object = NewObject();
  ASSERT_TRUE(object);
  // A value other than the starting pi, so that a Wipe that reset Pie would be noticed.
  ASSERT_EQ(object->put_Pie(2.5), component::kOk);
  component::Dispatch* result = object.get();
  EXPECT_EQ(object->Wipe(&result), component::kOk);
  EXPECT_EQ(result, nullptr);
  double pie = 0;
  ASSERT_EQ(object->get_Pie(&pie), component::kOk);
  EXPECT_EQ(pie, 2.5);
}

TEST_F(ObjectTest, PieByLateBindingIsTheObjectsOwn) {
  auto object = NewObject();
  ASSERT_TRUE(object);
  const std::int32_t pie = IdOf(object.get(), {u"PIE"});
  EXPECT_EQ(pie, nuvari::kDispIdPie);
  Variant value = component::VariantOfDouble(3.0);
  // A property write passes the new value as a named argument with this reserved identifier, which
  // is why the put below counts one argument and one named argument.
  std::int32_t named = component::kDispIdPropertyPut;
  component::DispatchParams put{&value, &named, 1, 1};
  ASSERT_EQ(object->Invoke(pie, component::kInvokePropertyPut, &put, nullptr, nullptr, nullptr),
            component::kOk);
  Variant got;
  // Reading Pie takes no arguments, so the parameter block may be null.
  ASSERT_EQ(object->Invoke(pie, component::kInvokePropertyGet, nullptr, &got, nullptr, nullptr),
            component::kOk);
  EXPECT_EQ(got.float64, 3.0);
  // A new object must still start at pi, which shows that the late-bound write changed only the
  // first one.
  auto fresh = NewObject();
  ASSERT_TRUE(fresh);
  double fresh_pie = 0;
  ASSERT_EQ(fresh->get_Pie(&fresh_pie), component::kOk);
  EXPECT_EQ(fresh_pie, 3.141592653589793);
}

// The boundary turns each failure of a computation into its code and error information.
struct BoundaryCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table must capture nothing.
  void (*fail)();
  HResult code;
  const char16_t* description;
};

void PrintTo(const BoundaryCase& row, std::ostream* out) { *out << row.name; }

class BoundaryTest : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(BoundaryTest, TurnsTheFailureIntoItsCode) {
  const BoundaryCase& c = GetParam();
  component::TextPtr variable = component::TextAlloc(u"before");
  // Guarded runs the lambda, catches what it throws and returns the matching code, leaving the
  // error information for TakeErrorInfo. No exception may reach the caller through this boundary.
  const HResult hr = nuvari::Guarded([&] {
    nuvari::WriteText(variable, u"written");  // an output written before the failure
    c.fail();
  });
  EXPECT_EQ(hr, c.code);
  const component::ErrorInfo info = component::TakeErrorInfo();
  EXPECT_EQ(info.code, c.code);
  EXPECT_EQ(info.source, u"nuvari2.nuvari1");
  EXPECT_EQ(info.description, c.description);
  // The text written before the failure replaces "before" and is kept: the boundary does not roll
  // outputs back.
  EXPECT_EQ(component::TextView(variable), u"written");
  component::TextFree(variable);
}

// Covers the throwing helpers, errors thrown directly by kind, and a standard exception. The
// run-time errors keep their own message as description, while the last row expects a fixed text
// because std::bad_alloc carries none of the library's wording.
INSTANTIATE_TEST_SUITE_P(
    Failures, BoundaryTest,
    ::testing::Values(BoundaryCase{"TypeMismatch",
                                   [] { nuvari::ThrowTypeMismatch("Type mismatch: month"); },
                                   component::kRuntimeTypeMismatch, u"Type mismatch: month"},
                      BoundaryCase{"Overflow", [] { nuvari::ThrowOverflow("Overflow: IP"); },
                                   component::kRuntimeOverflow, u"Overflow: IP"},
                      BoundaryCase{"FileNotFound",
                                   [] {
                                     throw nuvari::RuntimeError(nuvari::ErrorKind::kFileNotFound,
                                                                "File not found: Planet.dat");
                                   },
                                   component::kRuntimeFileNotFound, u"File not found: Planet.dat"},
                      BoundaryCase{"InputPastEnd",
                                   [] {
                                     throw nuvari::RuntimeError(nuvari::ErrorKind::kInputPastEnd,
                                                                "Input past end of file");
                                   },
                                   component::kRuntimeInputPastEnd, u"Input past end of file"},
                      BoundaryCase{"OutOfMemory", [] { throw std::bad_alloc(); },
                                   component::kOutOfMemory,
                                   u"out of memory: the method could not allocate what it needs"}),
    testing_support::RowName());

}  // namespace
