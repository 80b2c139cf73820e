#pragma once
// Helpers of the window tests: a display, environment variables for a scope, and a watcher that
// reads and closes a modal message box from inside its wait.
//
// The display: when DISPLAY When DISPLAY is unset (or empty) the test program starts its own
// Xvfb, which picks a free display number itself and reports it once it accepts connections; the
// server is stopped when the tests end. A DISPLAY that is set is used as it is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/message_box.h"

extern char** environ;

namespace forms_testing {

inline std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

class VirtualDisplay : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && display[0] != '\0') return;
    const std::string xvfb = FindOnPath("Xvfb");
    ASSERT_FALSE(xvfb.empty()) << "Xvfb is not installed; scripts/install-deps.sh installs it";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string fd_text = std::to_string(fds[1]);
    std::vector<std::string> args = {xvfb,        "-displayfd",   fd_text,   "-screen",
                                     "0",         "1280x1024x24", "-dpi",    "96",
                                     "-nolisten", "tcp",          "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The server's chatter about keyboard maps is of no interest to the tests.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = ::posix_spawn(&pid_, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
      ::close(fds[0]);
      pid_ = -1;
      FAIL() << "cannot start Xvfb: error " << spawned;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && ::poll(&p, 1, 20000) > 0) {
      char buffer[32];
      const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
      if (got <= 0) break;
      number.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    ASSERT_FALSE(number.empty()) << "Xvfb did not report a display";
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
  }

  void TearDown() override {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
      pid_ = -1;
      ::unsetenv("DISPLAY");
    }
  }

 private:
  pid_t pid_ = -1;
};

// Registers the display once per test program (include this header from one test file only, or
// call it from each: the registration happens once).
inline bool UseVirtualDisplay() {
  static const bool registered = [] {
    ::testing::AddGlobalTestEnvironment(new VirtualDisplay);
    return true;
  }();
  return registered;
}

// Sets an environment variable for the lifetime of a scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (had_) {
      ::setenv(name_.c_str(), old_.c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::string old_;
  bool had_ = false;
};

// Once a message box opens (polled from the event loop, which runs inside the box's wait), hands
// its caption and text to `inspect` and presses OK. Gives up after about `timeout_ms`, or when
// cancelled, so that a watch never outlives the variables its `inspect` writes to.
struct MessageBoxWatch {
  forms::Application* app;
  std::function<void(const forms::OpenMessage&)> inspect;
  int tries_left;

  void Cancel() {
    tries_left = 0;
    inspect = nullptr;
  }
};

inline void PollMessageBox(const std::shared_ptr<MessageBoxWatch>& watch) {
  if (watch->tries_left <= 0) return;
  if (auto open = forms::CurrentMessageBox(*watch->app)) {
    auto inspect = std::move(watch->inspect);
    watch->Cancel();
    inspect(*open);
    forms::PressMessageBoxOk(*watch->app);
    return;
  }
  if (--watch->tries_left > 0) watch->app->After(5, [watch] { PollMessageBox(watch); });
}

inline std::shared_ptr<MessageBoxWatch> WhenMessageBoxOpens(
    forms::Application& app, std::function<void(const forms::OpenMessage&)> inspect,
    int timeout_ms = 5000) {
  auto watch = std::make_shared<MessageBoxWatch>(
      MessageBoxWatch{&app, std::move(inspect), timeout_ms / 5 + 1});
  app.After(0, [watch] { PollMessageBox(watch); });
  return watch;
}

}  // namespace forms_testing
