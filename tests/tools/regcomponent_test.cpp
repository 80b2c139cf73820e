#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/component/registry.h"
#include "tests/support/component_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/row_name.h"

namespace {

using testing_support::ProgramRun;
using testing_support::RunProgram;

constexpr component::Guid kClass = component::GuidLiteral("{8C2E50FC-2DB6-46E1-BE25-02434DF56893}");

ProgramRun Regcomponent(std::vector<std::string> args) {
  return RunProgram(testing_paths::RegcomponentFile(), args);
}

TEST(RegcomponentTest, RegistersAndUnregisters) {
  testing_support::PrivateRegistry registry;
  const ProgramRun registered = Regcomponent({testing_paths::LibraryFile()});
  ASSERT_EQ(registered.exit_code, 0) << registered.error_output;
  EXPECT_NE(registered.output.find("registered"), std::string::npos);

  component::RegistryContents contents;
  ASSERT_EQ(component::ReadRegistry(&contents), component::kOk);
  const component::ClassRecord* record = contents.FindClass(kClass);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->prog_id, "nuvari2.nuvari1");
  EXPECT_EQ(record->threading_model, "apartment");
  EXPECT_EQ(record->library_path, testing_paths::LibraryFile());
  const component::TypeLibraryRecord* library = contents.FindTypeLibrary(record->type_library_id);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->major_version, 9);
  EXPECT_EQ(library->minor_version, 0);
  EXPECT_EQ(library->library_path, testing_paths::LibraryFile());
  EXPECT_NE(contents.FindProgId("nuvari2.nuvari1"), nullptr);

  // Registering again replaces the records instead of adding to them.
  ASSERT_EQ(Regcomponent({testing_paths::LibraryFile()}).exit_code, 0);
  ASSERT_EQ(component::ReadRegistry(&contents), component::kOk);
  EXPECT_EQ(contents.classes.size(), 1u);
  EXPECT_EQ(contents.prog_ids.size(), 1u);

  const ProgramRun unregistered = Regcomponent({"--unregister", testing_paths::LibraryFile()});
  ASSERT_EQ(unregistered.exit_code, 0) << unregistered.error_output;
  ASSERT_EQ(component::ReadRegistry(&contents), component::kOk);
  EXPECT_TRUE(contents.classes.empty());
  EXPECT_TRUE(contents.prog_ids.empty());
  EXPECT_TRUE(contents.type_libraries.empty());
}

struct Refusal {
  const char* name;
  std::vector<std::string> args;
  std::string store;  // written first when not empty
  int exit_code;
  const char* reason;
};

class RegcomponentRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(RegcomponentRefusalTest, ExitsNonZeroWithTheReason) {
  const Refusal& c = GetParam();
  testing_support::PrivateRegistry registry;
  if (!c.store.empty()) registry.WriteStore(c.store);
  std::vector<std::string> args = c.args;
  for (std::string& arg : args) {
    if (arg != "named pipe") continue;  // opening it would wait for a writer
    arg = registry.folder() + "/libpipe.so";
    ASSERT_EQ(::mkfifo(arg.c_str(), 0600), 0);
  }
  const ProgramRun run = Regcomponent(args);
  EXPECT_EQ(run.exit_code, c.exit_code);
  EXPECT_NE(run.error_output.find(c.reason), std::string::npos) << run.error_output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegcomponentRefusalTest,
    ::testing::Values(Refusal{"NoFile", {}, "", 2, "usage"},
                      Refusal{"MissingFile", {"/nonexistent/libnone.so"}, "", 1, "no such file"},
                      Refusal{"NotALibrary",
                              {testing_paths::SourceDir() + std::string("/README.md")},
                              "",
                              1,
                              "cannot load"},
                      Refusal{"NamedPipe", {"named pipe"}, "", 1, "not a regular file"},
                      Refusal{"Device", {"/dev/zero"}, "", 1, "not a regular file"},
                      Refusal{"LibraryWithoutEntryPoints",
                              {testing_paths::ComponentFile()},
                              "",
                              1,
                              "not a component library"},
                      Refusal{"CorruptStore",
                              {testing_paths::LibraryFile()},
                              "component-registry 1\njunk\n",
                              1,
                              "line 2"},
                      Refusal{"StoreCutInMidRecord",
                              {testing_paths::LibraryFile()},
                              "component-registry 1\nprogid\ta.b\t{00000001-1111-2222-3333-"
                              "444455556666}\ntypelib\t{00000002-1111-2222-3333-444455556666}"
                              "\t9.0\t/opt/lib/li",
                              1,
                              "line 3: the last line has no line end"},
                      Refusal{"OversizedStore",
                              {testing_paths::LibraryFile()},
                              "component-registry 1\n" + std::string(std::size_t{1} << 20, '\n'),
                              1,
                              "1 MiB"}),
    testing_support::RowName());

}  // namespace
