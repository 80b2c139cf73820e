// nuvari1 reached the way a C host reaches it: the library file loaded by hand, the class object
// from DllGetClassObject, every call a raw function pointer taken from the function table.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "library/core/numeric.h"
#include "library/nuvari1.h"
#include "platform/component/error_info.h"
#include "tests/support/paths.h"
#include "tests/support/row_name.h"

namespace {

using component::Guid;
using component::HResult;

using GetClassObjectEntry = HResult (*)(const Guid*, const Guid*, void**);
using CanUnloadNowEntry = HResult (*)();

// Function-table indices of _nuvari1.
constexpr int kRelease = 2;
// Entries 0 to 2 are the same in every component object: query, add a reference, release. So
// kAddRef and kRelease work on the class object as well as on _nuvari1.
constexpr int kAddRef = 1;
// The class object has a table of its own, so 3 and 4 mean these entries only there; on a _nuvari1
// object the same indices reach different methods.
constexpr int kCreateInstance = 3;  // of the class object
constexpr int kLockServer = 4;
// The object's own members start at 7, after the three reference entries and the four dispatch
// ones. Later slots count on from here: Pie get 7, Pie put 8, CalcAltAzm 9, CalcASN 10.
constexpr int kGetPie = 7;
constexpr int kPutPie = 8;

// The entry at `slot` of an object's function table, as a plain function pointer.
template <class Entry>
Entry TableEntry(void* object, int slot) {
  // The first pointer-sized bytes of the object hold the address of its function table. Nothing is
  // checked here: `object` must be non-null and `slot` must lie within its table.
  void** table = nullptr;
  std::memcpy(&table, object, sizeof table);
  Entry entry = nullptr;
  // The bytes are copied as they are, so `Entry` must match the method's real signature, with the
  // object pointer as its first parameter; the compiler cannot notice a mismatch.
  std::memcpy(&entry, &table[slot], sizeof entry);
  return entry;
}

template <class Entry>
Entry Symbol(void* library, const char* name) {
  void* address = ::dlsym(library, name);
  Entry entry = nullptr;
  // dlsym returns an object pointer, and the copy turns it into a function pointer without a cast.
  // An unknown name gives null, which stays null and is caught by the assertions in SetUp.
  std::memcpy(&entry, &address, sizeof entry);
  return entry;
}

// Loads the library for each test and gives the tests helpers that go through table entries
// instead of the C++ class, so the binary layout itself is under test.
class FunctionTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a test; RTLD_LOCAL
    // keeps the library's names out of the global scope, so its entry points are looked up through
    // this handle.
    library_ = ::dlopen(testing_paths::LibraryFile(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << ::dlerror();
    get_class_object_ = Symbol<GetClassObjectEntry>(library_, "DllGetClassObject");
    can_unload_now_ = Symbol<CanUnloadNowEntry>(library_, "DllCanUnloadNow");
    ASSERT_NE(get_class_object_, nullptr);
    ASSERT_NE(can_unload_now_, nullptr);
  }
  void TearDown() override {
    // TearDown runs even after a failed assertion in SetUp, so the handle can still be null.
    if (library_ != nullptr) ::dlclose(library_);
  }

  // Returns an object holding one reference, which the caller must give back with Release, or null
  // when a step failed. It uses EXPECT because the ASSERT macros need a function that returns
  // void.
  void* NewObject() {
    void* factory = nullptr;
    EXPECT_EQ(get_class_object_(&nuvari::kNuvari1ClassId, &component::ClassFactory::kIid, &factory),
              component::kOk);
    if (factory == nullptr) return nullptr;
    void* object = nullptr;
    const auto create =
        TableEntry<HResult (*)(void*, void*, const Guid*, void**)>(factory, kCreateInstance);
    EXPECT_EQ(create(factory, nullptr, &nuvari::_nuvari1::kIid, &object), component::kOk);
    // The class object is given back before returning, so that afterwards only the new object
    // keeps the server in use; the unload test depends on this.
    Release(factory);
    return object;
  }
  static std::uint32_t Release(void* object) {
    return TableEntry<std::uint32_t (*)(void*)>(object, kRelease)(object);
  }
  static std::uint32_t AddRef(void* object) {
    return TableEntry<std::uint32_t (*)(void*)>(object, kAddRef)(object);
  }
  static double Pie(void* object) {
    double pie = 0.0;
    EXPECT_EQ(TableEntry<HResult (*)(void*, double*)>(object, kGetPie)(object, &pie),
              component::kOk);
    return pie;
  }

  void* library_ = nullptr;
  GetClassObjectEntry get_class_object_ = nullptr;
  CanUnloadNowEntry can_unload_now_ = nullptr;
};

TEST_F(FunctionTableTest, PieStartsAsPiAndAWriteStaysWithItsObject) {
  void* first = NewObject();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Pie(first), 3.141592653589793);
  EXPECT_EQ(TableEntry<HResult (*)(void*, double)>(first, kPutPie)(first, 3.0), component::kOk);
  EXPECT_EQ(Pie(first), 3.0);
  // Created while the first object still holds 3.0, so a value shared between objects would show
  // up here as 3.0 instead of pi.
  void* second = NewObject();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Pie(second), 3.141592653589793);
  EXPECT_EQ(Pie(first), 3.0);
  Release(second);
  Release(first);
}

// The one-argument numeric methods at their table slots give what the computations give.
struct NumericCase {
  const char* name;
  int slot;
  // The computation called directly as a C++ function; its result is the expected value for the
  // call through the table.
  double (*compute)(double);
  double argument;
};

void PrintTo(const NumericCase& row, std::ostream* out) { *out << row.name; }

class NumericSlotTest : public FunctionTableTest,
                        public ::testing::WithParamInterface<NumericCase> {};

TEST_P(NumericSlotTest, SlotGivesTheComputation) {
  const NumericCase& c = GetParam();
  void* object = NewObject();
  ASSERT_NE(object, nullptr);
  double argument = c.argument;
  // A marker none of the rows should produce: an entry that reports success without writing its
  // result leaves -12345.0 and fails the comparison.
  double result = -12345.0;
  const auto entry = TableEntry<HResult (*)(void*, double*, double*)>(object, c.slot);
  EXPECT_EQ(entry(object, &argument, &result), component::kOk);
  EXPECT_EQ(result, c.compute(c.argument));
  // The argument travels by pointer, so the method could change the caller's variable; it must
  // not.
  EXPECT_EQ(argument, c.argument);
  Release(object);
}

INSTANTIATE_TEST_SUITE_P(Methods, NumericSlotTest,
                         ::testing::Values(NumericCase{"CalcASN", 10, nuvari::CalcASN, 0.5},
                                           NumericCase{"CalcACS", 11, nuvari::CalcACS, -0.25},
                                           NumericCase{"CalcLif", 14, nuvari::CalcLif, -2.5},
                                           NumericCase{"CalcRadians", 19, nuvari::CalcRadians,
                                                       180.0},
                                           NumericCase{"CalcDegrees", 21, nuvari::CalcDegrees, 1.0},
                                           NumericCase{"Log10", 30, nuvari::Log10, 1000.0}),
                         testing_support::RowName());

TEST_F(FunctionTableTest, CalcRadiansUsesTheTenDigitFactor) {
  void* object = NewObject();
  ASSERT_NE(object, nullptr);
  double x = 180.0;
  double result = 0.0;
  EXPECT_EQ(TableEntry<HResult (*)(void*, double*, double*)>(object, 19)(object, &x, &result),
            component::kOk);
  // 180 times this factor is about 3.1415926536, roughly 1e-11 above pi, so the exact comparison
  // fails if the method uses a full-precision factor.
  EXPECT_EQ(result, 180.0 * 0.01745329252);
  Release(object);
}

TEST_F(FunctionTableTest, ObjectGoesWithItsLastReferenceAndThenTheServerMayUnload) {
  EXPECT_EQ(can_unload_now_(), component::kOk);
  void* object = NewObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(can_unload_now_(), component::kFalse);
  // One reference from creation and one from this call.
  EXPECT_EQ(AddRef(object), 2u);
  EXPECT_EQ(Release(object), 1u);
  // One reference is left, and that is enough to keep the server in use.
  EXPECT_EQ(can_unload_now_(), component::kFalse);
  EXPECT_EQ(Release(object), 0u);
  EXPECT_EQ(can_unload_now_(), component::kOk);
}

TEST_F(FunctionTableTest, ClassObjectReferencesAndLocksKeepTheServer) {
  void* factory = nullptr;
  ASSERT_EQ(get_class_object_(&nuvari::kNuvari1ClassId, &component::ClassFactory::kIid, &factory),
            component::kOk);
  EXPECT_EQ(can_unload_now_(), component::kFalse);
  const auto lock = TableEntry<HResult (*)(void*, std::int32_t)>(factory, kLockServer);
  EXPECT_EQ(lock(factory, 1), component::kOk);
  Release(factory);
  // The class object's reference has been given back, so the lock alone keeps the answer at
  // kFalse.
  EXPECT_EQ(can_unload_now_(), component::kFalse);
  EXPECT_EQ(lock(factory, 0), component::kOk);
  EXPECT_EQ(can_unload_now_(), component::kOk);
}

struct ClassObjectRefusal {
  const char* name;
  Guid class_id;
  Guid interface_id;
  HResult code;
};

void PrintTo(const ClassObjectRefusal& row, std::ostream* out) { *out << row.name; }

class ClassObjectRefusalTest : public FunctionTableTest,
                               public ::testing::WithParamInterface<ClassObjectRefusal> {};

TEST_P(ClassObjectRefusalTest, RefusesWithItsCodeAndANullResult) {
  const ClassObjectRefusal& c = GetParam();
  // Starts as its own address, a non-null value, so the null check below proves that the refusal
  // wrote to the result.
  void* out = &out;
  EXPECT_EQ(get_class_object_(&c.class_id, &c.interface_id, &out), c.code);
  EXPECT_EQ(out, nullptr);
}

// Each row gets one identifier wrong: the first asks for an unknown class with a valid interface,
// the second for the right class with an interface its class object does not offer.
INSTANTIATE_TEST_SUITE_P(Requests, ClassObjectRefusalTest,
                         ::testing::Values(ClassObjectRefusal{"OtherClass", nuvari::_nuvari1::kIid,
                                                              component::ClassFactory::kIid,
                                                              component::kClassNotAvailable},
                                           ClassObjectRefusal{
                                               "OtherInterface", nuvari::kNuvari1ClassId,
                                               component::Dispatch::kIid, component::kNoInterface}),
                         testing_support::RowName());

TEST_F(FunctionTableTest, ObjectAnswersOnlyItsInterfaces) {
  void* object = NewObject();
  ASSERT_NE(object, nullptr);
  const auto query = TableEntry<HResult (*)(void*, const Guid*, void**)>(object, 0);
  // The three interfaces share one table, so each query must return the same pointer. A successful
  // query adds a reference, which is released at once.
  for (const Guid& iid :
       {component::Unknown::kIid, component::Dispatch::kIid, nuvari::_nuvari1::kIid}) {
    void* same = nullptr;
    EXPECT_EQ(query(object, &iid, &same), component::kOk) << component::GuidText(iid);
    EXPECT_EQ(same, object);
    if (same != nullptr) Release(same);
  }
  void* none = &none;
  EXPECT_EQ(query(object, &component::ClassFactory::kIid, &none), component::kNoInterface);
  EXPECT_EQ(none, nullptr);
  Release(object);
}

}  // namespace
