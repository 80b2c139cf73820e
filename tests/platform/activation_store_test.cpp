// Activation keeps the store it read until the store's file changes: every way the store can
// change after a lookup is seen by the lookups from a millisecond later on (the kept stores are
// looked at again at most that often), and a registration by this process by its next lookup.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/component/activation.h"
#include "platform/component/registry.h"
#include "tests/support/component_fixture.h"
#include "tests/support/row_name.h"

namespace {

using component::Guid;
using component::HResult;

constexpr Guid kClass = component::GuidLiteral("{6E0C00AC-0000-4000-8000-000000000001}");
constexpr Guid kOtherClass = component::GuidLiteral("{6E0C00AC-0000-4000-8000-000000000002}");

// A store of one class under a programmatic identifier of the same length for either class, so
// that a rewrite in place keeps the file's size.
std::string StoreText(const char* prog_id, const Guid& class_id) {
  return "component-registry 1\nprogid\t" + std::string(prog_id) + "\t" +
         component::GuidText(class_id) + "\n";
}

struct StoreChange {
  const char* name;
  std::function<void(const testing_support::PrivateRegistry&)> change;
  HResult code;                  // of the lookup of "test.first" after the change
  bool by_this_process = false;  // through the layer's own registration, seen at once
};

void PrintTo(const StoreChange& row, std::ostream* out) { *out << row.name; }

// Past the interval at which activation looks at the stores it keeps.
void AfterTheRecheckInterval() { std::this_thread::sleep_for(std::chrono::milliseconds(3)); }

class ActivationStoreTest : public ::testing::TestWithParam<StoreChange> {
 protected:
  testing_support::PrivateRegistry registry_;
};

TEST_P(ActivationStoreTest, TheNextLookupSeesTheChange) {
  registry_.WriteStore(StoreText("test.first", kClass));
  // A store changed within the last 100 ms is read at every lookup; past that it is kept.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  Guid found;
  ASSERT_EQ(component::ClassIdFromProgId("test.first", &found), component::kOk);
  ASSERT_EQ(found, kClass);
  ASSERT_EQ(component::ClassIdFromProgId("test.first", &found), component::kOk);  // kept

  GetParam().change(registry_);
  if (!GetParam().by_this_process) AfterTheRecheckInterval();
  const HResult hr = component::ClassIdFromProgId("test.first", &found);
  EXPECT_EQ(hr, GetParam().code);
  if (hr == component::kOk) {
    EXPECT_EQ(found, kOtherClass);
  }
  component::TakeErrorInfo();
  ::chmod(registry_.folder().c_str(), 0700);
}

// The system-wide store is read after the user's, so a record that appears there is seen by the
// next lookup as well, though the user's store has not changed.
TEST_F(ActivationStoreTest, TheNextLookupSeesTheSystemStoreChange) {
  registry_.WriteStore(StoreText("test.other", kClass));
  const std::string system_folder =
      registry_.system_path().substr(0, registry_.system_path().rfind('/'));
  ASSERT_EQ(::mkdir(system_folder.c_str(), 0755), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  Guid found;
  ASSERT_EQ(component::ClassIdFromProgId("test.first", &found), component::kClassNotRegistered);
  ASSERT_EQ(component::ClassIdFromProgId("test.other", &found), component::kOk);  // kept
  component::TakeErrorInfo();

  std::ofstream(registry_.system_path()) << StoreText("test.first", kOtherClass);
  ASSERT_EQ(::chmod(registry_.system_path().c_str(), 0644), 0);
  AfterTheRecheckInterval();
  ASSERT_EQ(component::ClassIdFromProgId("test.first", &found), component::kOk);
  EXPECT_EQ(found, kOtherClass);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ActivationStoreTest,
    ::testing::Values(
        // Same size, same file: only the time of the last change tells.
        StoreChange{"RewrittenInPlace",
                    [](const testing_support::PrivateRegistry& r) {
                      r.WriteStore(StoreText("test.first", kOtherClass));
                    },
                    component::kOk},
        StoreChange{"ReplacedByAnUpdate",
                    [](const testing_support::PrivateRegistry&) {
                      component::ClassRecord c{kOtherClass, "test.first", "apartment", kOtherClass,
                                               "/opt/x/lib.so"};
                      ASSERT_EQ(component::RegisterClass(c, {kOtherClass, 1, 0, "/opt/x/lib.so"}),
                                component::kOk);
                    },
                    component::kOk, true},
        StoreChange{"Removed",
                    [](const testing_support::PrivateRegistry& r) {
                      ASSERT_EQ(::unlink(r.path().c_str()), 0);
                    },
                    component::kClassNotRegistered},
        StoreChange{"MadeWritableByOthers",
                    [](const testing_support::PrivateRegistry& r) {
                      ASSERT_EQ(::chmod(r.path().c_str(), 0666), 0);
                    },
                    component::kAccessDenied},
        // What another user could do there changes the store, and the read that follows refuses it.
        StoreChange{"ReplacedInAFolderMadeWritableByOthers",
                    [](const testing_support::PrivateRegistry& r) {
                      ASSERT_EQ(::chmod(r.folder().c_str(), 0777), 0);
                      ASSERT_EQ(::link(r.path().c_str(), (r.folder() + "/copy").c_str()), 0);
                      ASSERT_EQ(::unlink(r.path().c_str()), 0);
                      r.WriteStore(StoreText("test.first", kOtherClass));
                    },
                    component::kAccessDenied},
        StoreChange{"ReplacedByALinkToAnotherStore",
                    [](const testing_support::PrivateRegistry& r) {
                      const std::string other = r.folder() + "/other";
                      r.WriteStore(StoreText("test.first", kOtherClass));
                      ASSERT_EQ(::rename(r.path().c_str(), other.c_str()), 0);
                      ASSERT_EQ(::symlink("other", r.path().c_str()), 0);
                    },
                    component::kOk}),
    testing_support::RowName());

}  // namespace
