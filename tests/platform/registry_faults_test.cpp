// Fault tests of the registration store: oversized stores and comments people wrote.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/component/registry.h"
#include "tests/platform/registry_records.h"
#include "tests/support/component_fixture.h"
#include "tests/support/row_name.h"

namespace {

using component::HResult;
using component::kOk;
using component::kStoreCorrupt;
using component::kStoreIo;
using registry_testing::Description;
using registry_testing::LinesOf;
using registry_testing::ReadFile;
using registry_testing::RegisterNumbered;
using registry_testing::WriteFile;

constexpr char kHeader[] = "component-registry 1\n";
// A store of class 1 with a comment.
const std::string kSeed = std::string(kHeader) + "# seeded by the test\n" + LinesOf(1);

class StoreFaultTest : public ::testing::Test {
 protected:
  const std::string& folder() const { return registry_.folder(); }
  const std::string& store() const { return registry_.path(); }

  testing_support::PrivateRegistry registry_;
};

// --- Size: a store is read whole, so a huge one is refused instead of read. ---

struct SizedStore {
  const char* name;
  std::size_t bytes;  // header, class 1, then comment lines
  HResult read_code;
  HResult write_code;  // registering class 2
};

class SizedStoreTest : public StoreFaultTest, public ::testing::WithParamInterface<SizedStore> {};

TEST_P(SizedStoreTest, PastTheLimitIsRefusedAndLeftAsItIs) {
  const SizedStore& c = GetParam();
  std::string text = std::string(kHeader) + LinesOf(1);
  if (c.bytes <= 4 * registry_testing::kStoreLimit) {
    while (text.size() < c.bytes) {
      const std::size_t line = std::min<std::size_t>(c.bytes - text.size(), 80);
      text += "#" + std::string(line - 1, 'x');
      text.back() = '\n';
    }
    WriteFile(store(), text);
  } else {  // a sparse file: no need to write it all
    WriteFile(store(), text);
    ASSERT_EQ(::truncate(store().c_str(), static_cast<off_t>(c.bytes)), 0);
  }
  struct stat info;
  ASSERT_EQ(::stat(store().c_str(), &info), 0);
  ASSERT_EQ(static_cast<std::size_t>(info.st_size), c.bytes);

  component::RegistryContents contents;
  EXPECT_EQ(component::ReadRegistry(&contents), c.read_code);
  if (c.read_code == kOk) {
    EXPECT_NE(contents.FindClass(registry_testing::NumberedGuid(1)), nullptr);
  } else {
    EXPECT_NE(Description().find("1 MiB"), std::string::npos);
  }
  EXPECT_EQ(RegisterNumbered(2), c.write_code);
  EXPECT_NE(Description().find("1 MiB"), std::string::npos);
  ASSERT_EQ(::stat(store().c_str(), &info), 0);
  EXPECT_EQ(static_cast<std::size_t>(info.st_size), c.bytes);
  if (c.bytes <= 4 * registry_testing::kStoreLimit) {
    EXPECT_EQ(ReadFile(store()), text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SizedStoreTest,
    ::testing::Values(
        // Read, but one more class would take it past the limit: not written either.
        SizedStore{"AtTheLimit", registry_testing::kStoreLimit, kOk, kStoreIo},
        SizedStore{"OneByteOver", registry_testing::kStoreLimit + 1, kStoreCorrupt, kStoreCorrupt},
        SizedStore{"OneGibibyte", std::size_t{1} << 30, kStoreCorrupt, kStoreCorrupt}),
    testing_support::RowName());

// --- Comments and blank lines stay where they were. ---

TEST_F(StoreFaultTest, UpdatesKeepCommentsAndBlankLinesInPlace) {
  const std::string head = "# Registrations of this user, edited by hand.\n" +
                           std::string(kHeader) + "\n# first\n" + LinesOf(1) +
                           "# second, kept for now\n";
  WriteFile(store(), head + LinesOf(2) + "# the end, without a line end");
  ASSERT_EQ(RegisterNumbered(3), kOk) << Description();
  ASSERT_EQ(component::UnregisterClass(registry_testing::NumberedGuid(2),
                                       registry_testing::NumberedGuid(100002)),
            kOk);
  ASSERT_EQ(RegisterNumbered(1), kOk);  // the same records again: they keep their place
  EXPECT_EQ(ReadFile(store()), head + "# the end, without a line end\n" + LinesOf(3));
}

}  // namespace
