#include "platform/component/activation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/component/interfaces.h"
#include "platform/component/ptr.h"
#include "platform/component/registry.h"
#include "tests/support/component_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/row_name.h"

namespace {

using component::Guid;
using component::HResult;

constexpr Guid kTestClass = component::GuidLiteral("{6E0C00AA-0000-4000-8000-000000000001}");
constexpr Guid kTestLibrary = component::GuidLiteral("{6E0C00AB-0000-4000-8000-000000000001}");
// The class that the real component library serves.
constexpr Guid kServedClass = component::GuidLiteral("{8C2E50FC-2DB6-46E1-BE25-02434DF56893}");

std::string Description() {
  return component::Utf8FromUtf16(component::TakeErrorInfo().description);
}

void RegisterAt(const Guid& class_id, const std::string& path) {
  component::ClassRecord r{class_id, "test.activation", "apartment", kTestLibrary, path};
  ASSERT_EQ(component::RegisterClass(r, {kTestLibrary, 1, 0, path}), component::kOk);
}

struct Failure {
  const char* name;
  std::string store;       // written as the whole store when not empty
  std::string registered;  // library path registered for kTestClass when not empty
  HResult code;
  const char* mentions;  // a part of the description
};

class ActivationFailureTest : public ::testing::TestWithParam<Failure> {
 protected:
  testing_support::PrivateRegistry registry_;
};

TEST_P(ActivationFailureTest, HasItsCodeAndNamesTheClassAndFile) {
  const Failure& c = GetParam();
  if (!c.store.empty()) registry_.WriteStore(c.store);
  std::string registered = c.registered;
  if (registered == "named pipe") {  // opening it would wait for a writer
    registered = registry_.folder() + "/libpipe.so";
    ASSERT_EQ(::mkfifo(registered.c_str(), 0600), 0);
  }
  if (!registered.empty()) RegisterAt(kTestClass, registered);
  void* out = &out;
  EXPECT_EQ(component::CreateInstance(kTestClass, component::Unknown::kIid, &out), c.code);
  EXPECT_EQ(out, nullptr);
  const std::string why = Description();
  EXPECT_NE(why.find(c.mentions), std::string::npos) << why;
  if (!registered.empty()) {
    EXPECT_NE(why.find(component::GuidText(kTestClass)), std::string::npos) << why;
    EXPECT_NE(why.find(registered), std::string::npos) << why;
  }
  component::FreeUnusedLibraries();
  EXPECT_EQ(component::LoadedLibraryCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, ActivationFailureTest,
    ::testing::Values(
        Failure{"NotRegistered", "", "", component::kClassNotRegistered, "not registered"},
        Failure{"GarbageStore", "\x01\x02garbage\nmore\n", "", component::kStoreCorrupt, "line 1"},
        Failure{"MissingLibraryFile", "", "/nonexistent/libgone.so", component::kModuleNotFound,
                "cannot load"},
        Failure{"LibraryFileIsANamedPipe", "", "named pipe", component::kModuleNotFound,
                "not a regular file"},
        Failure{"LibraryFileIsAFolder", "", "/", component::kModuleNotFound, "not a regular file"},
        Failure{"LibraryWithoutEntryPoints", "", testing_paths::ComponentFile(),
                component::kEntryPointMissing, "not a component library"},
        Failure{"LibraryServesOtherClasses", "", testing_paths::LibraryFile(),
                component::kClassNotAvailable, "class object"}),
    testing_support::RowName());

TEST(ActivationTest, ProgIdLeadsToTheClass) {
  testing_support::PrivateRegistry registry;
  RegisterAt(kTestClass, "/opt/x/lib.so");
  Guid found;
  ASSERT_EQ(component::ClassIdFromProgId(u"test.activation", &found), component::kOk);
  EXPECT_EQ(found, kTestClass);
  EXPECT_EQ(component::ClassIdFromProgId(u"Test.Activation", &found),
            component::kClassNotRegistered);
}

TEST(ActivationTest, LibraryIsLoadedOnceAndUnloadedWhenUnused) {
  testing_support::PrivateRegistry registry;
  ASSERT_EQ(component::RegisterServerFile(testing_paths::LibraryFile(), false), component::kOk)
      << Description();
  component::Ptr<component::Unknown> first, second;
  ASSERT_EQ(component::CreateInstance(kServedClass, component::Unknown::kIid, first.PutVoid()),
            component::kOk)
      << Description();
  ASSERT_EQ(component::CreateInstance(kServedClass, component::Dispatch::kIid, second.PutVoid()),
            component::kOk);
  EXPECT_EQ(component::LoadedLibraryCount(), 1u);
  first.Reset();
  component::FreeUnusedLibraries();
  EXPECT_EQ(component::LoadedLibraryCount(), 1u);  // the second object still holds it
  second.Reset();
  component::FreeUnusedLibraries();
  EXPECT_EQ(component::LoadedLibraryCount(), 0u);
}

TEST(ActivationTest, RegisteringAFileWithoutEntryPointsFails) {
  testing_support::PrivateRegistry registry;
  EXPECT_EQ(component::RegisterServerFile(testing_paths::ComponentFile(), false),
            component::kEntryPointMissing);
  EXPECT_NE(Description().find("DllRegisterServer"), std::string::npos);
  EXPECT_EQ(component::RegisterServerFile("/nonexistent/lib.so", false),
            component::kModuleNotFound);
}

}  // namespace
