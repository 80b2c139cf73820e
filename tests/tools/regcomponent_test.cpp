/*
 * Runs the regcomponent program as a separate process and checks its exit code, its output and the
 * registry stores it leaves behind. Tests that touch a store first create a PrivateRegistry, which
 * gives them the paths of their own user and system stores, then read the result back through the
 * component library or as raw text. The raw comparison matters where comments and untouched lines
 * must survive, since parsed contents are only checked for records. SeededStore supplies twenty
 * unrelated classes, so a run that loses or rewrites other records shows up in the counts.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/component/registry.h"
#include "tests/support/component_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/row_name.h"

namespace {

using testing_support::ProgramRun;
using testing_support::RunProgram;

// The class that the library under test registers. Lookups by this identifier tell its record
// apart from the seeded ones.
constexpr component::Guid kClass = component::GuidLiteral("{8C2E50FC-2DB6-46E1-BE25-02434DF56893}");

// Returns once the program has ended, because the result carries its exit code. A test that needs
// overlapping runs has to spawn them itself.
ProgramRun Regcomponent(std::vector<std::string> args) {
  return RunProgram(testing_paths::RegcomponentFile(), args);
}

TEST(RegcomponentTest, RegistersAndUnregisters) {
  testing_support::PrivateRegistry registry;
  const ProgramRun registered = Regcomponent({testing_paths::LibraryFile()});
  ASSERT_EQ(registered.exit_code, 0) << registered.error_output;
  EXPECT_NE(registered.output.find("registered"), std::string::npos);

  // Reused for each later read. The counts of one further down hold only if reading replaces what
  // the object held before.
  component::RegistryContents contents;
  ASSERT_EQ(component::ReadRegistry(&contents), component::kOk);
  const component::ClassRecord* record = contents.FindClass(kClass);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->prog_id, "nuvari2.nuvari1");
  EXPECT_EQ(record->threading_model, "apartment");
  EXPECT_EQ(record->library_path, testing_paths::LibraryFile());
  // The type library is looked up by the identifier stored in the class record, so this also
  // checks that the two records refer to each other.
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

// --system writes the system store and leaves the user's alone; the path recorded is the
// versioned file a link names (the server's file name carries only the major version, so the
// path stays good across updates of the same major version).
TEST(RegcomponentTest, SystemFlagRegistersForEveryoneThroughTheVersionedFile) {
  testing_support::PrivateRegistry registry;
  const std::string library = testing_paths::LibraryFile();
  const std::string name_link =
      std::filesystem::path(library).parent_path().string() + "/libnuvari.so";
  // Precondition for the path check below: the link must hold the bare versioned file name,
  // otherwise a recorded path equal to the library's would not prove that the link was resolved.
  ASSERT_EQ(std::filesystem::read_symlink(name_link).string(),
            std::filesystem::path(library).filename().string());

  const ProgramRun registered = Regcomponent({"--system", name_link});
  ASSERT_EQ(registered.exit_code, 0) << registered.error_output;
  EXPECT_NE(registered.output.find(registry.system_path()), std::string::npos) << registered.output;
  // The user's store must not even be created by a system registration.
  EXPECT_FALSE(std::filesystem::exists(registry.path()));
  component::RegistryContents system;
  ASSERT_EQ(component::ReadRegistryStore(component::RegistryStore::kSystem, &system),
            component::kOk);
  ASSERT_NE(system.FindClass(kClass), nullptr);
  EXPECT_EQ(system.FindClass(kClass)->library_path, library);
  EXPECT_NE(library.find("libnuvari.so.9"), std::string::npos);

  // The user's own registration wins; unregistering from the system store leaves it.
  ASSERT_EQ(Regcomponent({library}).exit_code, 0);
  // Both stores hold the class at this point, so removing it from one shows whether the other is
  // touched. The short form -s must act as --system does.
  const ProgramRun removed = Regcomponent({"-s", "--unregister", library});
  ASSERT_EQ(removed.exit_code, 0) << removed.error_output;
  ASSERT_EQ(component::ReadRegistryStore(component::RegistryStore::kSystem, &system),
            component::kOk);
  EXPECT_TRUE(system.classes.empty());
  // The system store was just found empty, so a class seen through the ordinary read can only come
  // from the user's store.
  component::RegistryContents seen;
  ASSERT_EQ(component::ReadRegistry(&seen), component::kOk);
  EXPECT_NE(seen.FindClass(kClass), nullptr);
}

TEST(RegcomponentTest, HelpAndVersionGoToStandardOutput) {
  const ProgramRun help = Regcomponent({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.output.find("usage: regcomponent [--system] [--unregister] FILE"),
            std::string::npos)
      << help.output;
  EXPECT_NE(help.output.find("--system"), std::string::npos);
  EXPECT_TRUE(help.error_output.empty());
  const ProgramRun version = Regcomponent({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  // Compared whole rather than searched, so extra text before or after the version line fails the
  // test.
  EXPECT_EQ(version.output, "regcomponent (nuvari) " NUVARI_PROJECT_VERSION "\n");
}

// One command line that must fail, with the exit code and a fragment of the error text expected
// from it. The fragment is searched for, so the rest of the message may change freely.
struct Refusal {
  const char* name;
  std::vector<std::string> args;
  std::string store;  // written first when not empty
  int exit_code;
  const char* reason;
};

// GoogleTest finds this overload through the namespace of the row's type. Without it a failing row
// would be printed as raw bytes.
void PrintTo(const Refusal& row, std::ostream* out) { *out << row.name; }

class RegcomponentRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(RegcomponentRefusalTest, ExitsNonZeroWithTheReason) {
  const Refusal& c = GetParam();
  testing_support::PrivateRegistry registry;
  if (!c.store.empty()) registry.WriteStore(c.store);
  // The parameter is const and shared, so the pipe's path is put into a copy.
  std::vector<std::string> args = c.args;
  for (std::string& arg : args) {
    if (arg != "named pipe") continue;  // opening it would wait for a writer
    // The rows are built before a private folder exists, so the row carries only a marker and the
    // real path is made here.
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
                      Refusal{"UnregisteringAGoneFileFromACorruptStore",
                              {"--unregister", "/nonexistent/libnone.so"},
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

// Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened gives
// an empty string, so a caller sees a failed comparison and no exception.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Directory iteration has no fixed order, so the names are sorted to allow comparison with a
// literal list. Subfolders are listed but not entered.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A store of twenty classes other than nuvari1, with comments.
std::string SeededStore() {
  // One comment stands before the header and one before each class, so loss of comments can be
  // noticed at either place.
  std::string text = "# this user's registrations\ncomponent-registry 1\n";
  for (int n = 1; n <= 20; ++n) {
    char id[40];
    // For n = 10 this gives {0000000A-1111-2222-3333-444455556666}: 38 characters and the
    // terminator, which fit the 40 bytes.
    std::snprintf(id, sizeof id, "{%08X-1111-2222-3333-444455556666}", n);
    text += "# class " + std::to_string(n) + "\nclass\t" + id + "\tseed.class" + std::to_string(n) +
            "\tapartment\t" + id + "\t/opt/seed/lib.so\nprogid\tseed.class" + std::to_string(n) +
            "\t" + id + "\n";
  }
  return text;
}

// Sixteen processes change one store at once and eight of them are sent SIGKILL. Whatever point
// each had reached, the seeded records and comments must still be there afterwards.
TEST(RegcomponentTest, KilledAndConcurrentRunsKeepEveryRecordAndComment) {
  testing_support::PrivateRegistry registry;
  registry.WriteStore(SeededStore());
  constexpr int kRuns = 16;
  // The fixed seed repeats the same sequence of delays, though process scheduling still varies
  // between runs.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> delay_us(0, 20000);
  const std::string program = testing_paths::RegcomponentFile();
  const std::string library = testing_paths::LibraryFile();
  std::vector<pid_t> runs;
  for (int i = 0; i < kRuns; ++i) {
    // Runs 3, 7, 11 and 15 unregister. They are odd, so the kill loop, which takes even numbers,
    // never hits them.
    const bool unregister = i % 4 == 3;
    // posix_spawn wants pointers to non-const characters. They point into the two strings declared
    // before the loop, which outlive each call.
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    if (unregister) argv.push_back(const_cast<char*>("--unregister"));
    argv.push_back(const_cast<char*>(library.c_str()));
    // The argument list must end with a null pointer.
    argv.push_back(nullptr);
    // Only standard output is discarded; error messages of the runs still reach the test's own
    // error stream.
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv.data(), environ), 0);
    ::posix_spawn_file_actions_destroy(&quiet);
    runs.push_back(pid);
  }
  // Every other run is killed at some point of its work; the rest must succeed.
  for (int i = 0; i < kRuns; i += 2) {
    ::usleep(static_cast<useconds_t>(delay_us(random) / kRuns));
    ::kill(runs[static_cast<std::size_t>(i)], SIGKILL);
  }
  // Waiting starts only after the last kill, so an ended run keeps its process number until then
  // and no signal can reach a stranger. The status of even runs is not checked, because one may
  // have finished before its signal came.
  for (int i = 0; i < kRuns; ++i) {
    int status = 0;
    ASSERT_EQ(::waitpid(runs[static_cast<std::size_t>(i)], &status, 0),
              runs[static_cast<std::size_t>(i)]);
    if (i % 2 == 1) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << i << ": " << status;
    }
  }

  // The last run to finish may have been an unregistering one, so one more registration makes the
  // end state certain: 20 seeded classes plus this one, 21.
  ASSERT_EQ(Regcomponent({library}).exit_code, 0);
  component::RegistryContents contents;
  ASSERT_EQ(component::ReadRegistry(&contents), component::kOk);
  EXPECT_EQ(contents.classes.size(), 21u);
  EXPECT_EQ(contents.prog_ids.size(), 21u);
  EXPECT_NE(contents.FindClass(kClass), nullptr);
  const std::string text = ReadFile(registry.path());
  for (int n = 1; n <= 20; ++n) {
    EXPECT_NE(text.find("# class " + std::to_string(n) + "\n"), std::string::npos) << n;
  }
  // The list is exact, so a temporary file left by a killed run would fail here. The lock file is
  // expected to stay.
  EXPECT_EQ(Names(registry.folder()), (std::vector<std::string>{"registry", "registry.lock"}));
}

TEST(RegcomponentTest, RegistersThroughALinkedStore) {
  testing_support::PrivateRegistry registry;
  const std::string target = registry.folder() + "/kept/registry";
  ASSERT_EQ(::mkdir((registry.folder() + "/kept").c_str(), 0700), 0);
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // program starts.
  std::ofstream(target) << SeededStore();
  ::chmod(target.c_str(), 0600);
  // The target is relative and resolves from the folder that holds the link.
  ASSERT_EQ(::symlink("kept/registry", registry.path().c_str()), 0);

  const ProgramRun run = Regcomponent({testing_paths::LibraryFile()});
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  struct stat info;
  // lstat looks at the link itself, where stat would follow it. This catches a store update that
  // puts a regular file in the link's place.
  ASSERT_EQ(::lstat(registry.path().c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  const std::string text = ReadFile(target);
  // The seeded text must remain byte for byte at the start, with the new records after it.
  EXPECT_EQ(text.substr(0, SeededStore().size()), SeededStore());
  EXPECT_NE(text.find("nuvari2.nuvari1"), std::string::npos);
}

// How a registered library is gone by the time it is unregistered.
enum class Gone : std::uint8_t { kFileRemoved, kFolderRemoved, kNoLongerALibrary };

struct GoneLibrary {
  const char* name;
  Gone how;
  bool through_link;  // registered and unregistered through the link libnuvari.so beside it
};

void PrintTo(const GoneLibrary& c, std::ostream* out) { *out << c.name; }

class UnregisterGoneLibraryTest : public ::testing::TestWithParam<GoneLibrary> {};

// A package's removal unregisters its server from the system store even when the file is gone
// or no longer loads: the records that name the file go, the store's other records stay.
TEST_P(UnregisterGoneLibraryTest, RemovesTheRecordsThatNameItWithoutLoadingIt) {
  const GoneLibrary& c = GetParam();
  testing_support::PrivateRegistry registry;
  // Opening a file stream does not create missing folders, so the system store's folder has to
  // exist first.
  std::filesystem::create_directories(std::filesystem::path(registry.system_path()).parent_path());
  std::ofstream(registry.system_path()) << SeededStore();
  ASSERT_EQ(::chmod(registry.system_path().c_str(), 0644), 0);
  const std::string folder = registry.folder() + "/server";
  const std::string file = folder + "/libnuvari.so.9";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  // A private copy is registered, because the test goes on to delete or overwrite the file.
  std::filesystem::copy_file(testing_paths::LibraryFile(), file);
  std::string named = file;
  if (c.through_link) {
    named = folder + "/libnuvari.so";
    ASSERT_EQ(::symlink("libnuvari.so.9", named.c_str()), 0);
  }
  const ProgramRun registered = Regcomponent({"--system", named});
  ASSERT_EQ(registered.exit_code, 0) << registered.error_output;
  component::RegistryContents system;
  ASSERT_EQ(component::ReadRegistryStore(component::RegistryStore::kSystem, &system),
            component::kOk);
  ASSERT_NE(system.FindClass(kClass), nullptr);
  // Kept before the file goes: this is the path in the records, which need not be the name given
  // on the command line when that was a link.
  const std::string recorded = system.FindClass(kClass)->library_path;

  // Removing only the file leaves a link beside it dangling, whereas overwriting keeps the path
  // valid but its content unloadable.
  switch (c.how) {
    case Gone::kFileRemoved:
      ASSERT_EQ(::unlink(file.c_str()), 0);
      break;
    case Gone::kFolderRemoved:
      testing_support::RemoveTree(folder);
      break;
    case Gone::kNoLongerALibrary:
      std::ofstream(file, std::ios::trunc) << "cut short by a full disk\n";
      break;
  }
  const ProgramRun removed = Regcomponent({"--system", "--unregister", named});
  EXPECT_EQ(removed.exit_code, 0) << removed.error_output;
  EXPECT_NE(removed.output.find("unregistered " + recorded), std::string::npos) << removed.output;
  ASSERT_EQ(component::ReadRegistryStore(component::RegistryStore::kSystem, &system),
            component::kOk);
  EXPECT_EQ(system.FindClass(kClass), nullptr);
  EXPECT_EQ(system.FindProgId("nuvari2.nuvari1"), nullptr);
  // Compared by path, since the library's own type library identifier is not known to this test.
  for (const component::TypeLibraryRecord& r : system.type_libraries) {
    EXPECT_NE(r.library_path, recorded);
  }
  EXPECT_EQ(system.classes.size(), 20u);
  EXPECT_EQ(system.prog_ids.size(), 20u);
}

// The link rows cover a dangling link and a link to a file that no longer loads; removing the
// folder would take the link with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnregisterGoneLibraryTest,
    ::testing::Values(GoneLibrary{"FileRemoved", Gone::kFileRemoved, false},
                      GoneLibrary{"FileRemovedBehindItsLink", Gone::kFileRemoved, true},
                      GoneLibrary{"FolderRemoved", Gone::kFolderRemoved, false},
                      GoneLibrary{"NoLongerALibrary", Gone::kNoLongerALibrary, false},
                      GoneLibrary{"NoLongerALibraryBehindItsLink", Gone::kNoLongerALibrary, true}),
    testing_support::RowName());

// Unregistering a file that no record names changes nothing and succeeds, so that a removal
// that runs twice does not fail; why the file did not load is still said.
TEST(RegcomponentTest, UnregisteringWhatNoRecordNamesChangesNothing) {
  testing_support::PrivateRegistry registry;
  registry.WriteStore(SeededStore());
  const ProgramRun gone = Regcomponent({"--unregister", registry.folder() + "/libnone.so"});
  EXPECT_EQ(gone.exit_code, 0) << gone.error_output;
  EXPECT_NE(gone.output.find("nothing to unregister"), std::string::npos) << gone.output;
  const ProgramRun text =
      Regcomponent({"--unregister", testing_paths::SourceDir() + std::string("/README.md")});
  EXPECT_EQ(text.exit_code, 0) << text.error_output;
  EXPECT_NE(text.output.find("nothing to unregister"), std::string::npos) << text.output;
  EXPECT_NE(text.error_output.find("cannot load"), std::string::npos) << text.error_output;
  // Compares the raw bytes, so even rewriting the store with equal records but changed layout or
  // comments would fail.
  EXPECT_EQ(ReadFile(registry.path()), SeededStore());
}

}  // namespace
