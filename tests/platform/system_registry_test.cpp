// The system-wide store: read after the user's, which wins; written only when chosen; held to
// the same checks as the user's store.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "library/nuvari1.h"
#include "platform/component/activation.h"
#include "platform/component/ptr.h"
#include "platform/component/registry.h"
#include "tests/platform/registry_records.h"
#include "tests/support/component_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/row_name.h"

namespace {

using namespace std::string_view_literals;
using component::ClassRecord;
using component::RegistryStore;
using registry_testing::ClassNumbered;
using registry_testing::Description;
using registry_testing::LibraryOf;

class SystemRegistryTest : public ::testing::Test {
 protected:
  // The chosen store outlives a fixture object, so it is put back to the user's here, which gtest
  // does even after a failed assertion. Libraries are released while registry_ still exists, since
  // members are destroyed only after TearDown.
  void TearDown() override {
    component::SetRegistrationStore(RegistryStore::kUser);
    component::FreeUnusedLibraries();
  }

  // Switches the store only for one registration, so callers can rely on the user's store being
  // selected afterwards. A failed ASSERT returns from this helper before the switch back, and
  // TearDown then does it.
  static void RegisterIn(RegistryStore store, const ClassRecord& r) {
    component::SetRegistrationStore(store);
    ASSERT_EQ(component::RegisterClass(r, LibraryOf(r)), component::kOk) << Description();
    component::SetRegistrationStore(RegistryStore::kUser);
  }

  // Keeps the set-id and sticky bits as well as the permissions, so an unexpected special bit
  // fails a comparison. It uses EXPECT because ASSERT needs a function returning void; info starts
  // zeroed so a failed stat gives mode 0.
  static mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
  }

  testing_support::PrivateRegistry registry_;
};

TEST_F(SystemRegistryTest, PathComesFromTheEnvironment) {
  EXPECT_EQ(component::SystemRegistryPath(), registry_.system_path());
  EXPECT_EQ(component::RegistryPath(RegistryStore::kSystem), registry_.system_path());
  EXPECT_EQ(component::RegistryPath(RegistryStore::kUser), registry_.path());
  ::unsetenv("COMPONENT_SYSTEM_REGISTRY");
  // With the variable gone the fixed path is returned at once, so the environment must be
  // consulted on each call and not remembered from the first.
  EXPECT_EQ(component::SystemRegistryPath(), "/etc/component/registry");
  ::setenv("COMPONENT_SYSTEM_REGISTRY", registry_.system_path().c_str(), 1);
}

// A process with no home (a service) still finds what the system store holds.
TEST_F(SystemRegistryTest, WithoutAUserStoreTheSystemStoreAnswers) {
  // This has to come before the variables are cleared, while the fixture's environment is still
  // complete.
  RegisterIn(RegistryStore::kSystem, ClassNumbered(1));
  std::string saved[3];
  // All three are removed because each could otherwise lead to a user store. The system store's
  // own variable stays set.
  const char* names[3] = {"COMPONENT_REGISTRY", "XDG_DATA_HOME", "HOME"};
  for (int i = 0; i < 3; ++i) {
    const char* value = std::getenv(names[i]);
    saved[i] = value != nullptr ? value : "";
    ::unsetenv(names[i]);
  }
  component::RegistryContents contents;
  const component::HResult hr = component::ReadRegistry(&contents);
  // This read is given the contents that the merged read has just filled, and class 1 is looked up
  // in them afterwards. A failing read must therefore leave its output as it was.
  const component::HResult user_alone =
      component::ReadRegistryStore(RegistryStore::kUser, &contents);
  for (int i = 0; i < 3; ++i) {
    // An empty saved string stands for a variable that was absent or empty, and that one is left
    // unset.
    if (!saved[i].empty()) ::setenv(names[i], saved[i].c_str(), 1);
  }
  EXPECT_EQ(hr, component::kOk);
  EXPECT_NE(contents.FindClass(ClassNumbered(1).class_id), nullptr);
  // Asked for by itself, a user store with no path is an error; only the merged read passes over
  // it.
  EXPECT_EQ(user_alone, component::kStoreIo);
}

// Class 1 is in both stores, class 2 only in the system's and class 3 only in the user's, so the
// merged view has three classes out of four registrations.
TEST_F(SystemRegistryTest, UserRecordsWinAndSystemRecordsFillTheRest) {
  ClassRecord shared = ClassNumbered(1, "/system/lib1.so");
  RegisterIn(RegistryStore::kSystem, shared);
  RegisterIn(RegistryStore::kSystem, ClassNumbered(2, "/system/lib2.so"));
  shared.library_path = "/user/lib1.so";
  RegisterIn(RegistryStore::kUser, shared);
  // A user's programmatic identifier that the system store gives to another class.
  ClassRecord renamed = ClassNumbered(3, "/user/lib3.so");
  renamed.prog_id = "test.class2";
  RegisterIn(RegistryStore::kUser, renamed);

  component::RegistryContents contents;
  ASSERT_EQ(component::ReadRegistry(&contents), component::kOk) << Description();
  EXPECT_EQ(contents.classes.size(), 3u);
  EXPECT_EQ(contents.FindClass(shared.class_id)->library_path, "/user/lib1.so");
  // The type library follows the same precedence as the class, so both point to the same file and
  // not to one from each store.
  EXPECT_EQ(contents.FindTypeLibrary(shared.type_library_id)->library_path, "/user/lib1.so");
  EXPECT_EQ(contents.FindClass(ClassNumbered(2).class_id)->library_path, "/system/lib2.so");
  EXPECT_EQ(contents.FindProgId("test.class1")->class_id, shared.class_id);
  // Precedence is settled per key. The name goes to the user's class 3, while class 2 stays in the
  // merged list although its own name now leads elsewhere.
  EXPECT_EQ(contents.FindProgId("test.class2")->class_id, renamed.class_id);

  // Each store alone holds only what was written to it.
  component::RegistryContents user, system;
  ASSERT_EQ(component::ReadRegistryStore(RegistryStore::kUser, &user), component::kOk);
  ASSERT_EQ(component::ReadRegistryStore(RegistryStore::kSystem, &system), component::kOk);
  EXPECT_EQ(user.classes.size(), 2u);
  EXPECT_EQ(system.classes.size(), 2u);
  // The system's record keeps its own path, so neither the user's registration nor the merged read
  // wrote anything back to it.
  EXPECT_EQ(system.FindClass(shared.class_id)->library_path, "/system/lib1.so");

  // Removing the user's record uncovers the system's; the system's stays until removed there.
  ASSERT_EQ(component::UnregisterClass(shared.class_id, shared.type_library_id), component::kOk);
  // RegisterIn left the user's store selected, so the removal above touched only that one.
  ASSERT_EQ(component::ReadRegistry(&contents), component::kOk);
  EXPECT_EQ(contents.FindClass(shared.class_id)->library_path, "/system/lib1.so");
  component::SetRegistrationStore(RegistryStore::kSystem);
  ASSERT_EQ(component::UnregisterClass(shared.class_id, shared.type_library_id), component::kOk);
  ASSERT_EQ(component::ReadRegistry(&contents), component::kOk);
  EXPECT_EQ(contents.FindClass(shared.class_id), nullptr);
}

// The system store must be readable by processes of other users, while the user's store stays
// private to its owner.
TEST_F(SystemRegistryTest, NewSystemStoreIsReadableByEveryoneAndTheUsersIsNot) {
  RegisterIn(RegistryStore::kSystem, ClassNumbered(1));
  RegisterIn(RegistryStore::kUser, ClassNumbered(1));
  // The file's mode is expected to be exact whatever the process umask is; a mask of 077 must not
  // turn it into 0600.
  EXPECT_EQ(ModeOf(registry_.system_path()), 0644u);
  // umask can only be read by setting it, so it is set to 0 and restored by the next call.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // The folder, unlike the file, is subject to the mask: 022 leaves 0755, and 077 would leave
  // 0700.
  EXPECT_EQ(ModeOf(std::filesystem::path(registry_.system_path()).parent_path()), 0755u & ~mask);
  EXPECT_EQ(ModeOf(registry_.path()), 0600u);
}

TEST_F(SystemRegistryTest, ObjectsAreCreatedFromTheSystemStoreAlone) {
  component::SetRegistrationStore(RegistryStore::kSystem);
  ASSERT_EQ(component::RegisterServerFile(testing_paths::LibraryFile(), false), component::kOk)
      << Description();
  component::SetRegistrationStore(RegistryStore::kUser);
  // With no user store on disk, the object and the name lookup below can only be resolved through
  // the system's records.
  EXPECT_FALSE(std::filesystem::exists(registry_.path()));

  // Local to the test body, so it is destroyed before TearDown asks for unused libraries to be
  // freed.
  component::Ptr<nuvari::_nuvari1> object;
  ASSERT_EQ(
      component::CreateInstance(nuvari::kNuvari1ClassId, nuvari::_nuvari1::kIid, object.PutVoid()),
      component::kOk)
      << Description();
  double degrees = 180.0, radians = 0.0;
  EXPECT_EQ(object->CalcRadians(&degrees, &radians), component::kOk);
  // radians starts at zero, so any other value shows that the call reached the object and wrote
  // its result. The exact figure is not checked here.
  EXPECT_NE(radians, 0.0);
  component::Guid by_name{};
  EXPECT_EQ(component::ClassIdFromProgId(u"nuvari2.nuvari1", &by_name), component::kOk);
  EXPECT_EQ(by_name, nuvari::kNuvari1ClassId);
}

// A faulty system store fails lookups as a faulty user store does, and is never replaced.
struct FaultySystemStore {
  const char* name;
  std::string_view text;
  // Applied by chmod after the file is written, so the umask has no influence on the bits being
  // tested.
  mode_t mode;
  component::HResult code;
  const char* reason;
};

void PrintTo(const FaultySystemStore& row, std::ostream* out) { *out << row.name; }

// Derives from the fixture above for its TearDown too, since the test ends with the system store
// still selected.
class SystemStoreFaultTest : public SystemRegistryTest,
                             public ::testing::WithParamInterface<FaultySystemStore> {};

TEST_P(SystemStoreFaultTest, FailsLookupsWithTheReason) {
  const FaultySystemStore& c = GetParam();
  // The private registry does not provide the system store's folder; a registration would create
  // it, but here the file is written directly.
  std::filesystem::create_directories(std::filesystem::path(registry_.system_path()).parent_path());
  registry_testing::WriteFile(registry_.system_path(), std::string(c.text));
  ASSERT_EQ(::chmod(registry_.system_path().c_str(), c.mode), 0);
  // Must succeed although the system store is already faulty: updating one store does not depend
  // on the state of the other.
  RegisterIn(RegistryStore::kUser, ClassNumbered(1));

  component::RegistryContents contents;
  // The user's store is sound at this point, yet the merged read fails as a whole instead of
  // quietly returning the user's records alone.
  EXPECT_EQ(component::ReadRegistry(&contents), c.code);
  const std::string why = Description();
  EXPECT_NE(why.find(registry_.system_path()), std::string::npos) << why;
  EXPECT_NE(why.find(c.reason), std::string::npos) << why;

  component::SetRegistrationStore(RegistryStore::kSystem);
  const ClassRecord r = ClassNumbered(2);
  EXPECT_EQ(component::RegisterClass(r, LibraryOf(r)), c.code);
  EXPECT_EQ(registry_testing::ReadFile(registry_.system_path()), c.text);
}

// The two mode rows hold a valid, empty store, so only the permissions can be at fault. 0664 adds
// the write bit for the group to 0644 and 0646 the one for others, which shows that either bit
// alone is enough.
INSTANTIATE_TEST_SUITE_P(
    Stores, SystemStoreFaultTest,
    ::testing::Values(
        FaultySystemStore{"NotAStore", "hello\n"sv, 0644, component::kStoreCorrupt, "line 1:"},
        FaultySystemStore{"CutShort", "component-registry 1\nprogid\ta.b"sv, 0644,
                          component::kStoreCorrupt, "line 2: the last line has no line end"},
        FaultySystemStore{"GroupWritable", "component-registry 1\n"sv, 0664,
                          component::kAccessDenied, "other users"},
        FaultySystemStore{"WorldWritable", "component-registry 1\n"sv, 0646,
                          component::kAccessDenied, "other users"}),
    testing_support::RowName());

TEST_F(SystemRegistryTest, SystemStoreInAFolderAnyoneMayRewriteIsRefused) {
  RegisterIn(RegistryStore::kSystem, ClassNumbered(1));
  const std::string folder = std::filesystem::path(registry_.system_path()).parent_path();
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  component::RegistryContents contents;
  // The store file still has its good mode; the folder alone causes the refusal, and the same file
  // is accepted once the folder is back to 0755.
  EXPECT_EQ(component::ReadRegistry(&contents), component::kAccessDenied);
  ::chmod(folder.c_str(), 0755);
  EXPECT_EQ(component::ReadRegistry(&contents), component::kOk);
}

}  // namespace
