/*
 * Exercises the component store through its public calls: records go in by RegisterClass, come
 * back by ReadRegistry into a RegistryContents, and both the lists and the file on disk are
 * checked. The fixture's private registry supplies the path those calls use, so the tests can also
 * write, chmod or compare the file directly. Two parameterised suites push rows of bad records and
 * damaged store texts through one body each, expecting an error code and a file that is absent or
 * unchanged. The closing tests loosen file and folder modes and expect the store to be refused.
 */
#include "platform/component/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "platform/component/error_info.h"
#include "tests/platform/registry_records.h"
#include "tests/support/component_fixture.h"
#include "tests/support/row_name.h"

namespace {

using namespace std::string_view_literals;
using component::ClassRecord;
using registry_testing::ClassNumbered;
using registry_testing::Description;
using registry_testing::LibraryOf;
using registry_testing::ReadFile;

class RegistryTest : public ::testing::Test {
 protected:
  // gtest constructs a fixture object for each test, so each starts with a registry of its own and
  // the counts below can be exact.
  testing_support::PrivateRegistry registry_;
};

TEST_F(RegistryTest, MissingStoreReadsAsEmpty) {
  component::RegistryContents contents;
  // A store file that does not exist is a normal state, not an error: the first registration has
  // to start from it.
  ASSERT_EQ(component::ReadRegistry(&contents), component::kOk);
  EXPECT_TRUE(contents.classes.empty());
  EXPECT_EQ(component::RegistryPath(), registry_.path());
}

TEST_F(RegistryTest, RegistrationRecordsReplacesAndUnregistrationRemoves) {
  const ClassRecord first = ClassNumbered(1, "/first/lib with blank.so");
  ASSERT_EQ(component::RegisterClass(first, LibraryOf(first)), component::kOk) << Description();
  ClassRecord moved = first;
  moved.library_path = "/second/lib.so";
  // Same class id, new path: the second registration must overwrite the record. Appending would
  // make the sizes below 2 instead of 1.
  ASSERT_EQ(component::RegisterClass(moved, LibraryOf(moved)), component::kOk) << Description();

  component::RegistryContents contents;
  ASSERT_EQ(component::ReadRegistry(&contents), component::kOk);
  // These sizes are asserted, not just expected, because the indexing and the dereferenced lookups
  // that follow need the records to be there.
  ASSERT_EQ(contents.classes.size(), 1u);
  ASSERT_EQ(contents.prog_ids.size(), 1u);
  ASSERT_EQ(contents.type_libraries.size(), 1u);
  EXPECT_EQ(contents.classes[0].library_path, "/second/lib.so");
  EXPECT_EQ(contents.classes[0].threading_model, "apartment");
  EXPECT_EQ(contents.FindProgId("test.class1")->class_id, first.class_id);
  EXPECT_EQ(contents.FindTypeLibrary(first.type_library_id)->major_version, 9);

  ASSERT_EQ(component::UnregisterClass(first.class_id, first.type_library_id), component::kOk);
  // The same contents object still holds the record from the first read, so the empty lists below
  // also show that a read replaces old contents and does not add to them.
  ASSERT_EQ(component::ReadRegistry(&contents), component::kOk);
  EXPECT_TRUE(contents.classes.empty());
  EXPECT_TRUE(contents.prog_ids.empty());
  EXPECT_TRUE(contents.type_libraries.empty());
  // Removing a class that is already gone succeeds, so callers may repeat an unregistration.
  EXPECT_EQ(component::UnregisterClass(first.class_id, first.type_library_id), component::kOk);
}

TEST_F(RegistryTest, UpdatesLeaveNoTemporaryFiles) {
  for (std::uint32_t n = 1; n <= 3; ++n) {
    ASSERT_EQ(component::RegisterClass(ClassNumbered(n), LibraryOf(ClassNumbered(n))),
              component::kOk);
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(registry_.folder())) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator promises no order, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  // The lock file is meant to stay behind between updates; any third name would be a leftover of
  // writing the store.
  EXPECT_EQ(names, (std::vector<std::string>{"registry", "registry.lock"}));
  struct stat info;
  ASSERT_EQ(::stat(registry_.path().c_str(), &info), 0);
  // The mask drops the file type bits of st_mode. What remains must let the owner read and write
  // and nobody else do anything.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Each registration has to read the store, add a record and write it back. If two threads
// overlapped in that, the later write would drop the earlier record and the totals would fall
// below 8 * 6 = 48.
TEST_F(RegistryTest, ConcurrentRegistrationsLoseNothing) {
  constexpr std::uint32_t kThreads = 8;
  constexpr std::uint32_t kEach = 6;
  std::vector<std::thread> threads;
  for (std::uint32_t t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([t] {
      for (std::uint32_t i = 0; i < kEach; ++i) {
        // The numbers must not collide, or a replacement would look like a loss: thread 0 uses 1
        // to 6, thread 7 uses 701 to 706. This holds while kEach stays at 100 or less.
        const ClassRecord r = ClassNumbered(t * 100 + i + 1);
        EXPECT_EQ(component::RegisterClass(r, LibraryOf(r)), component::kOk);
      }
    });
  }
  // All writers must be done before the count, and destroying a thread that is still joinable
  // would end the process.
  for (std::thread& t : threads) t.join();
  component::RegistryContents contents;
  ASSERT_EQ(component::ReadRegistry(&contents), component::kOk);
  EXPECT_EQ(contents.classes.size(), kThreads * kEach);
  EXPECT_EQ(contents.prog_ids.size(), kThreads * kEach);
}

// What a library that is gone leaves is removed by its path: its classes, their programmatic
// identifiers and its type libraries, and nothing of a file whose path merely begins the same.
TEST_F(RegistryTest, UnregisteringALibraryFileRemovesWhatNamesItAndNothingElse) {
  const std::string gone = "/opt/gone/lib with blank.so";
  const ClassRecord first = ClassNumbered(1, gone);
  const ClassRecord second = ClassNumbered(2, gone);
  // This path has the whole of the removed path as its prefix, so matching by prefix instead of by
  // equality would take this record too.
  const ClassRecord kept = ClassNumbered(3, gone + ".1");
  for (const ClassRecord& r : {first, second, kept}) {
    ASSERT_EQ(component::RegisterClass(r, LibraryOf(r)), component::kOk) << Description();
  }

  // A starting value that no step here should produce, so the 2 below must have been written by
  // the call.
  std::size_t removed = 99;
  ASSERT_EQ(component::UnregisterLibraryFile(gone, &removed), component::kOk) << Description();
  // The count is per class: two classes name the file, and their programmatic identifiers and type
  // libraries do not add to it.
  EXPECT_EQ(removed, 2u);
  component::RegistryContents contents;
  ASSERT_EQ(component::ReadRegistry(&contents), component::kOk);
  ASSERT_EQ(contents.classes.size(), 1u);
  EXPECT_EQ(contents.classes[0].class_id, kept.class_id);
  ASSERT_EQ(contents.prog_ids.size(), 1u);
  EXPECT_EQ(contents.prog_ids[0].prog_id, kept.prog_id);
  ASSERT_EQ(contents.type_libraries.size(), 1u);
  EXPECT_EQ(contents.type_libraries[0].id, kept.type_library_id);

  // Nothing names the file any more; that is success with a count of zero, not an error.
  ASSERT_EQ(component::UnregisterLibraryFile(gone, &removed), component::kOk);
  EXPECT_EQ(removed, 0u);
  const std::string before = ReadFile(registry_.path());
  // Apart from the missing leading slash this is the path of the kept record. It must be refused
  // as relative rather than matched, and the file must stay the same byte for byte.
  EXPECT_EQ(component::UnregisterLibraryFile("opt/gone/lib with blank.so.1", &removed),
            component::kInvalidArgument);
  EXPECT_NE(Description().find("absolute path"), std::string::npos);
  EXPECT_EQ(removed, 0u);
  EXPECT_EQ(ReadFile(registry_.path()), before);
}

struct BadRecord {
  const char* name;
  ClassRecord record;
};

// gtest finds this overload by argument type and shows the row's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const BadRecord& row, std::ostream* out) { *out << row.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from RegistryTest.
class BadRecordTest : public RegistryTest, public ::testing::WithParamInterface<BadRecord> {};

TEST_P(BadRecordTest, IsRefusedAndNothingIsWritten) {
  const ClassRecord& r = GetParam().record;
  EXPECT_EQ(component::RegisterClass(r, LibraryOf(r)), component::kInvalidArgument);
  EXPECT_FALSE(Description().empty());
  // The record must be refused before the store is created, so not even an empty file may appear.
  EXPECT_FALSE(std::filesystem::exists(registry_.path()));
}

// Takes the record by value and returns the altered copy, so each row differs from a good record
// in one string field, chosen by the member pointer.
ClassRecord With(ClassRecord r, std::string ClassRecord::*field, std::string value) {
  r.*field = std::move(value);
  return r;
}

// The store keeps one record per line with tabs between fields, so a tab or line break inside a
// path would read back as extra fields or a forged record. A blank is refused in a programmatic
// identifier, though paths may contain one.
INSTANTIATE_TEST_SUITE_P(
    Records, BadRecordTest,
    ::testing::Values(
        BadRecord{"RelativePath", With(ClassNumbered(1), &ClassRecord::library_path, "lib.so")},
        BadRecord{"TabInPath", With(ClassNumbered(1), &ClassRecord::library_path, "/a\tb.so")},
        BadRecord{"LineBreakInPath",
                  With(ClassNumbered(1), &ClassRecord::library_path, "/a\nclass x")},
        BadRecord{"BlankInProgId", With(ClassNumbered(1), &ClassRecord::prog_id, "a b")},
        BadRecord{"EmptyProgId", With(ClassNumbered(1), &ClassRecord::prog_id, "")}),
    testing_support::RowName());

struct CorruptStore {
  const char* name;
  // A view with an explicit length, because one row contains a zero byte that would end a C string
  // early.
  std::string_view text;
  const char* where;  // the line the report names
};

void PrintTo(const CorruptStore& row, std::ostream* out) { *out << row.name; }

class CorruptStoreTest : public RegistryTest, public ::testing::WithParamInterface<CorruptStore> {};

TEST_P(CorruptStoreTest, IsReportedWithItsLineAndNeverReplaced) {
  const CorruptStore& c = GetParam();
  const std::string text(c.text);
  registry_.WriteStore(text);
  component::RegistryContents contents;
  EXPECT_EQ(component::ReadRegistry(&contents), component::kStoreCorrupt);
  const std::string why = Description();
  EXPECT_NE(why.find(registry_.path()), std::string::npos) << why;
  EXPECT_NE(why.find(c.where), std::string::npos) << why;

  const ClassRecord r = ClassNumbered(7);
  // An update has to understand the existing store before rewriting it. If it treated a damaged
  // one as empty, this call would succeed and wipe out every record still in the file.
  EXPECT_EQ(component::RegisterClass(r, LibraryOf(r)), component::kStoreCorrupt);
  EXPECT_EQ(ReadFile(registry_.path()), text);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, CorruptStoreTest,
    ::testing::Values(
        CorruptStore{"Garbage", "\x7f\x45LF\x01\x02garbage"sv, "line 1:"},
        CorruptStore{"UnknownRecord", "component-registry 1\n# note\nclassy\tx\n"sv, "line 3:"},
        CorruptStore{"ShortClass",
                     "component-registry 1\nclass\t{00000001-1111-2222-3333-444455556666}\n"sv,
                     "line 2:"},
        CorruptStore{"BadGuid", "component-registry 1\nprogid\ta.b\t{nope}\n"sv, "line 2:"},
        CorruptStore{
            "BadVersion",
            "component-registry 1\ntypelib\t{00000001-1111-2222-3333-444455556666}\t9\t/x\n"sv,
            "line 2:"},
        CorruptStore{"ZeroByte", "component-registry 1\nprogid\0a\n"sv, "line 2:"},
        // Cut short in mid-record: what is left of the last line still reads as a record.
        CorruptStore{"CutInTheLibraryPath",
                     "component-registry 1\nprogid\ta.b\t{00000001-1111-2222-3333-444455556666}\n"
                     "class\t{00000001-1111-2222-3333-444455556666}\ta.b\tapartment\t"
                     "{00000002-1111-2222-3333-444455556666}\t/opt/lib/li"sv,
                     "line 3: the last line has no line end"},
        CorruptStore{"CutInTheTypeLibraryPath",
                     "component-registry 1\n"
                     "typelib\t{00000002-1111-2222-3333-444455556666}\t9.0\t/opt/lib/libx"sv,
                     "line 2: the last line has no line end"},
        CorruptStore{"CutAfterTheHeader", "component-registry 1"sv, "line 1:"}),
    testing_support::RowName());

TEST_F(RegistryTest, StoreOthersCanWriteIsRefused) {
  const ClassRecord r = ClassNumbered(1);
  ASSERT_EQ(component::RegisterClass(r, LibraryOf(r)), component::kOk);
  // The contents are still valid, so only the write permission for group and others can cause the
  // refusals below, on reading and on updating alike.
  ASSERT_EQ(::chmod(registry_.path().c_str(), 0666), 0);
  component::RegistryContents contents;
  EXPECT_EQ(component::ReadRegistry(&contents), component::kAccessDenied);
  EXPECT_NE(Description().find("other users"), std::string::npos);
  EXPECT_EQ(component::RegisterClass(r, LibraryOf(r)), component::kAccessDenied);
}

TEST_F(RegistryTest, FolderAnyoneMayRewriteIsRefused) {
  ASSERT_EQ(::chmod(registry_.folder().c_str(), 0777), 0);
  component::RegistryContents contents;
  // No store file exists yet, so the refusal comes from the folder's mode alone: whoever can write
  // there could put a store in place.
  EXPECT_EQ(component::ReadRegistry(&contents), component::kAccessDenied);
  ASSERT_EQ(::chmod(registry_.folder().c_str(), 01777), 0);  // sticky: others cannot replace it
  EXPECT_EQ(component::ReadRegistry(&contents), component::kOk);
  ::chmod(registry_.folder().c_str(), 0700);
}

}  // namespace
