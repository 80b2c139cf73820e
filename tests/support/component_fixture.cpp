/*
 * Keeps tests apart from the machine's own component registrations and runs built programs as
 * child processes. PrivateRegistry points two environment variables into a temporary folder and
 * puts them back when destroyed. Nuvari1Test builds one before it registers the library, and frees
 * unused libraries before dropping it. RunAutocall goes through RunProgram, which exchanges data
 * with the child through files in a temporary folder of its own. The environment belongs to the
 * whole process, so the lifetimes of two registries must nest.
 */
#include "tests/support/component_fixture.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/component/activation.h"
#include "tests/support/paths.h"

namespace testing_support {

std::string MakeTemporaryFolder() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp overwrites the six X's in place, so the pattern holds
  // the real path afterwards.
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/nuvari-test-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

void RemoveTree(const std::string& folder) {
  // With an error code, remove_all reports file errors there instead of throwing, which matters
  // because the PrivateRegistry destructor ends up here.
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

PrivateRegistry::PrivateRegistry() : folder_(MakeTemporaryFolder()) {
  path_ = folder_ + "/registry";
  // The value is copied before setenv, which may invalidate the pointer from getenv. The flag
  // tells an unset variable from one that is set but empty.
  if (const char* old = std::getenv("COMPONENT_REGISTRY")) {
    had_old_ = true;
    old_ = old;
  }
  ::setenv("COMPONENT_REGISTRY", path_.c_str(), 1);
  // The machine's own system store stays out of the tests.
  system_path_ = folder_ + "/system/registry";
  if (const char* old = std::getenv("COMPONENT_SYSTEM_REGISTRY")) {
    had_old_system_ = true;
    old_system_ = old;
  }
  ::setenv("COMPONENT_SYSTEM_REGISTRY", system_path_.c_str(), 1);
}

PrivateRegistry::~PrivateRegistry() {
  if (had_old_) {
    ::setenv("COMPONENT_REGISTRY", old_.c_str(), 1);
  } else {
    ::unsetenv("COMPONENT_REGISTRY");
  }
  if (had_old_system_) {
    ::setenv("COMPONENT_SYSTEM_REGISTRY", old_system_.c_str(), 1);
  } else {
    ::unsetenv("COMPONENT_SYSTEM_REGISTRY");
  }
  RemoveTree(folder_);
}

void PrivateRegistry::WriteStore(const std::string& text) const {
  // The temporary stream closes at the end of this statement, so the text is written out before
  // the mode changes.
  std::ofstream(path_, std::ios::binary | std::ios::trunc) << text;
  ::chmod(path_.c_str(), 0600);
}

void Nuvari1Test::SetUp() {
  registry_ = std::make_unique<PrivateRegistry>();
  const component::HResult hr =
      component::RegisterServerFile(testing_paths::LibraryFile(), /*unregister=*/false);
  // A failure here skips the test body, but TearDown still runs.
  ASSERT_EQ(hr, component::kOk) << component::Utf8FromUtf16(component::TakeErrorInfo().description);
}

void Nuvari1Test::TearDown() {
  component::FreeUnusedLibraries();
  registry_.reset();
}

component::Ptr<nuvari::_nuvari1> Nuvari1Test::NewObject() {
  component::Ptr<nuvari::_nuvari1> object;
  const component::HResult hr =
      component::CreateInstance(nuvari::kNuvari1ClassId, nuvari::_nuvari1::kIid, object.PutVoid());
  // ASSERT_EQ cannot be used in a function that returns a value, so the test goes on after a
  // failure and callers must check the pointer.
  EXPECT_EQ(hr, component::kOk) << component::Utf8FromUtf16(component::TakeErrorInfo().description);
  return object;
}

namespace {
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Makes one shell word. A single quote cannot be escaped inside single quotes, so it closes the
// word, adds an escaped quote and reopens: it's becomes 'it'\''s'.
std::string Quoted(const std::string& word) {
  std::string out = "'";
  for (const char c : word) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}
}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input) {
  ProgramRun run;
  const std::string folder = MakeTemporaryFolder();
  const std::string in_path = folder + "/in", out_path = folder + "/out",
                    err_path = folder + "/err";
  std::ofstream(in_path, std::ios::binary) << input;
  std::string command = Quoted(program);
  for (const std::string& a : args) command += " " + Quoted(a);
  command += " <" + Quoted(in_path) + " >" + Quoted(out_path) + " 2>" + Quoted(err_path);
  const int status = std::system(command.c_str());
  // The wait status packs more than the exit code; -1 stands for a shell that did not exit
  // normally.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = ReadWhole(out_path);
  run.error_output = ReadWhole(err_path);
  RemoveTree(folder);
  return run;
}

AutocallRun RunAutocall(const std::vector<std::string>& args,
                        const std::vector<std::string>& lines) {
  std::string input;
  for (const std::string& line : lines) input += line + "\n";
  const ProgramRun program = RunProgram(testing_paths::AutocallFile(), args, input);
  AutocallRun run;
  run.exit_code = program.exit_code;
  run.error_output = program.error_output;
  std::istringstream out(program.output);
  std::string line;
  while (std::getline(out, line)) {
    // A line that does not parse becomes a discarded value rather than an exception, so each
    // response keeps the position of its output line.
    run.responses.push_back(nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false));
  }
  return run;
}

}  // namespace testing_support
