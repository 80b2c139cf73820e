// The program itself: without a display it says so and exits; with one it opens Form1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/forms/window_testing.h"
#include "tests/sample/sample_testing.h"
#include "tests/support/paths.h"

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace {

// The initialiser runs before the first test starts, so the call has been made by the time a test
// reads DISPLAY.
[[maybe_unused]] const bool kDisplay = forms_testing::UseVirtualDisplay();

// This process's environment with `name` replaced (or removed when `value` is null).
std::vector<std::string> EnvironmentWith(const std::string& name, const char* value) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    // The equals sign is part of the comparison, so removing DISPLAY drops "DISPLAY=:0" but keeps
    // a longer name such as "DISPLAYS=1".
    if (std::strncmp(*e, (name + "=").c_str(), name.size() + 1) != 0) env.emplace_back(*e);
  }
  // An empty value still adds "DISPLAY=", which a program can tell from a variable that is not set
  // at all.
  if (value != nullptr) env.push_back(name + "=" + value);
  return env;
}

struct Finished {
  bool exited = false;  // ended by exit (not by a signal, not still running)
  // Stays -1 unless the process ended by exit.
  int status = -1;
  std::string output;  // standard output and standard error
};

// Starts `argv` with `env`, its output collected in a pipe.
pid_t Start(std::vector<std::string> argv, std::vector<std::string> env, int* output_fd) {
  // fds[0] is the end this process reads and fds[1] the end the child writes to.
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Both output streams go to the same pipe, so their texts arrive mixed in the order written.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  // The pointers refer to the characters of argv and env. Both are parameters held by value, so
  // they live until the spawn call has returned. Each list must end with a null pointer.
  std::vector<char*> args, envp;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  // There is no search of PATH here, so args[0] has to be a usable file path. The error comes back
  // as the return value, not through errno.
  const int rc = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  // Released before the result is looked at, so both outcomes free it. The parent's copy of the
  // write end is closed next; if it stayed open, the reader would not see the end of the output
  // after the child exits.
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    return -1;
  }
  *output_fd = fds[0];
  return pid;
}

// Waits up to `timeout_ms` for the process to end, reading its output; kills it (by its id)
// when it does not end in time.
Finished Finish(pid_t pid, int output_fd, int timeout_ms) {
  Finished f;
  // One deadline covers both the reading and the waiting below.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  bool open = true;
  while (open && std::chrono::steady_clock::now() < deadline) {
    pollfd p{output_fd, POLLIN, 0};
    // Waiting in slices of 50 ms lets the loop look at the deadline again even when the child is
    // silent.
    if (::poll(&p, 1, 50) > 0) {
      char buffer[512];
      const ssize_t got = ::read(output_fd, buffer, sizeof buffer);
      // Zero means that no process holds the write end any more; a read error ends the loop in the
      // same way.
      if (got <= 0) {
        open = false;
      } else {
        f.output.append(buffer, static_cast<std::size_t>(got));
      }
    }
  }
  ::close(output_fd);
  int status = 0;
  // A closed pipe does not prove that the process has ended, so its state is asked for separately,
  // without blocking.
  pid_t done = ::waitpid(pid, &status, WNOHANG);
  while (done == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    done = ::waitpid(pid, &status, WNOHANG);
  }
  // Still running at the deadline. After SIGKILL the blocking wait collects the process so that no
  // zombie remains, and the caller gets exited as false along with the output read so far.
  if (done == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return f;
  }
  f.exited = WIFEXITED(status);
  // The exit code has a meaning only after a normal exit.
  f.status = f.exited ? WEXITSTATUS(status) : -1;
  return f;
}

struct NoDisplayCase {
  const char* name;
  const char* display;  // null: unset
};

// Names the row in test listings.
inline void PrintTo(const NoDisplayCase& row, std::ostream* os) { *os << row.name; }

// The rows differ only in the DISPLAY value given to the child.
class NoDisplayTest : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplayTest, ProgramExitsWithAClearMessage) {
  // An empty path would make the spawn fail for a reason unrelated to the display.
  ASSERT_STRNE(testing_paths::SampleFile(), "");
  int output = -1;
  const pid_t pid =
      Start({testing_paths::SampleFile()}, EnvironmentWith("DISPLAY", GetParam().display), &output);
  ASSERT_GT(pid, 0);
  const Finished f = Finish(pid, output, 20000);
  ASSERT_TRUE(f.exited) << "the program crashed or hung: " << f.output;
  EXPECT_EQ(f.status, 2);
  // Searching backwards from position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(f.output.rfind("sample: cannot open a window: ", 0), 0u) << f.output;
  EXPECT_NE(f.output.find("DISPLAY"), std::string::npos) << f.output;
}

// A missing variable, an empty one and a well-formed name that no server is expected to answer
// must all lead to the same exit.
INSTANTIATE_TEST_SUITE_P(Displays, NoDisplayTest,
                         ::testing::Values(NoDisplayCase{"Unset", nullptr},
                                           NoDisplayCase{"Empty", ""},
                                           NoDisplayCase{"NotAnswering", ":65001"}),
                         [](const auto& row) { return std::string(row.param.name); });

// The program shows a top-level window captioned Form1 and keeps running until it is closed.
TEST(ProgramTest, OpensForm1OnTheDisplay) {
  const std::string xwininfo = forms_testing::FindOnPath("xwininfo");
  if (xwininfo.empty()) GTEST_SKIP() << "xwininfo is not installed (x11-utils)";
  // Must come before Start: it changes COMPONENT_REGISTRY in this process, and EnvironmentWith
  // copies that environment for the child.
  sample_testing::PrivateRegistry registry;
  ASSERT_EQ(registry.RegisterBuiltLibrary(), component::kOk);
  const char* display_variable = std::getenv("DISPLAY");
  ASSERT_NE(display_variable, nullptr);
  const std::string display = display_variable;
  int output = -1;
  const pid_t pid =
      Start({testing_paths::SampleFile()}, EnvironmentWith("DISPLAY", display.c_str()), &output);
  ASSERT_GT(pid, 0);
  bool found = false;
  std::string listing;
  // The window appears some time after the start, so the search is repeated up to 100 times with
  // pauses of 100 ms.
  for (int attempt = 0; attempt < 100 && !found; ++attempt) {
    int out = -1;
    const pid_t probe = Start({xwininfo, "-display", display, "-name", "Form1"},
                              EnvironmentWith("DISPLAY", display.c_str()), &out);
    ASSERT_GT(probe, 0);
    const Finished f = Finish(probe, out, 5000);
    // xwininfo exits with 0 when it has found a window of that name.
    found = f.exited && f.status == 0;
    listing = f.output;
    if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(found) << listing;
  EXPECT_NE(listing.find("\"Form1\""), std::string::npos) << listing;
  // Zero means that the child exists and has not changed state, so it is still running.
  EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the program ended by itself";
  ::kill(pid, SIGTERM);
  // Collects the process after the request to end, and kills it if it is still there after five
  // seconds.
  Finish(pid, output, 5000);
}

}  // namespace
