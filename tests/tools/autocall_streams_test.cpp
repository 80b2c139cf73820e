// autocall's standard streams. A response that cannot be written, or input that cannot be read,
// ends autocall with a line on standard error and exit status 1: nothing lost passes for success.
// A stream that makes it wait (a non-blocking pipe) is waited for. autocall runs as a process
// with its standard streams set up here: a full device, closed descriptors, a folder, a pipe
// whose reader goes away, non-blocking pipes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/component_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/row_name.h"
#include "tools/autocall/streams.h"

extern char** environ;

namespace {

constexpr char kPieRequest[] = R"({"member":"Pie"})";
constexpr char kPieResponse[] = R"({"ok":true,"result":3.141592653589793,"args":{}})";

// A descriptor, closed with the object. It is moved above the standard numbers at once, so that
// it cannot be one of them even when the test program was started with one of them closed.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 10)) {
    if (fd >= 0) ::close(fd);
  }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    Reset();
    fd_ = std::exchange(other.fd_, -1);
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Reset(); }

  int get() const { return fd_; }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

Fd Open(const std::string& path, int flags) { return Fd(::open(path.c_str(), flags | O_CLOEXEC)); }

std::pair<Fd, Fd> Pipe() {
  int ends[2] = {-1, -1};
  if (::pipe2(ends, O_CLOEXEC) != 0) return {};
  return {Fd(ends[0]), Fd(ends[1])};
}

void SetNonBlocking(const Fd& fd) {
  ASSERT_EQ(::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) | O_NONBLOCK), 0);
}

// Ignores SIGPIPE in the test program while it lives, so that writing to a pipe whose reader has
// gone fails instead of ending the test program.
class IgnoredBrokenPipe {
 public:
  IgnoredBrokenPipe() { old_ = std::signal(SIGPIPE, SIG_IGN); }
  ~IgnoredBrokenPipe() { std::signal(SIGPIPE, old_); }
  IgnoredBrokenPipe(const IgnoredBrokenPipe&) = delete;
  IgnoredBrokenPipe& operator=(const IgnoredBrokenPipe&) = delete;

 private:
  void (*old_)(int) = SIG_DFL;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reads up to the end of the input, or up to its first line break when `one_line`.
std::string ReadFrom(const Fd& fd, bool one_line = false) {
  std::string text;
  char c[4096];
  for (;;) {
    const ssize_t n = ::read(fd.get(), c, one_line ? 1 : sizeof c);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return text;
    text.append(c, static_cast<std::size_t>(n));
    if (one_line && c[0] == '\n') return text;
  }
}

bool WriteTo(const Fd& fd, const std::string& text) {
  return ::write(fd.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::string Lines(const char* line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text.append(line).push_back('\n');
  return text;
}

struct Ended {
  int status = -1;  // the exit status, or minus the signal that ended it
  std::string error_output;
};

// The built autocall running with ARGS, its standard input and output on the descriptors given
// (-1: closed) and its standard error in a file.
class Autocall {
 public:
  Autocall(const std::vector<std::string>& args, int in, int out, bool ignore_broken_pipe = false)
      : folder_(testing_support::MakeTemporaryFolder()) {
    error_path_ = folder_ + "/err";
    const Fd error = Open(error_path_, O_WRONLY | O_CREAT | O_TRUNC);
    std::vector<std::string> words{testing_paths::AutocallFile()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {  // only calls that are safe after fork from here to exec
      std::signal(SIGPIPE, ignore_broken_pipe ? SIG_IGN : SIG_DFL);
      if (in < 0 ? ::close(STDIN_FILENO) != 0 && errno != EBADF : ::dup2(in, STDIN_FILENO) < 0) {
        ::_exit(126);
      }
      if (out < 0 ? ::close(STDOUT_FILENO) != 0 && errno != EBADF
                  : ::dup2(out, STDOUT_FILENO) < 0) {
        ::_exit(126);
      }
      if (::dup2(error.get(), STDERR_FILENO) < 0) ::_exit(126);
      ::execve(argv[0], argv.data(), environ);
      ::_exit(127);
    }
  }
  ~Autocall() {
    if (pid_ > 0 && !waited_) Wait();
    testing_support::RemoveTree(folder_);
  }
  Autocall(const Autocall&) = delete;
  Autocall& operator=(const Autocall&) = delete;

  bool started() const { return pid_ > 0; }
  // True once it has ended (the end is then kept for Wait).
  bool HasEnded() {
    if (waited_) return true;
    pid_t got = 0;
    do {
      got = ::waitpid(pid_, &raw_status_, WNOHANG);
    } while (got < 0 && errno == EINTR);
    waited_ = got == pid_;
    return waited_;
  }
  Ended Wait() {
    while (!waited_) {
      const pid_t got = ::waitpid(pid_, &raw_status_, 0);
      waited_ = got == pid_ || (got < 0 && errno != EINTR);
    }
    Ended ended;
    if (WIFEXITED(raw_status_)) ended.status = WEXITSTATUS(raw_status_);
    if (WIFSIGNALED(raw_status_)) ended.status = -WTERMSIG(raw_status_);
    ended.error_output = ReadFile(error_path_);
    return ended;
  }

 private:
  std::string folder_;
  std::string error_path_;
  pid_t pid_ = -1;
  bool waited_ = false;
  int raw_status_ = 0;
};

class AutocallStreamsTest : public testing_support::Nuvari1Test {
 protected:
  void SetUp() override {
    Nuvari1Test::SetUp();
    folder_ = testing_support::MakeTemporaryFolder();
    ASSERT_FALSE(folder_.empty());
  }
  void TearDown() override {
    testing_support::RemoveTree(folder_);
    Nuvari1Test::TearDown();
  }

  // A file of `count` requests, open for reading at its start.
  Fd Requests(int count) {
    const std::string path = folder_ + "/requests" + std::to_string(count);
    std::ofstream(path, std::ios::binary) << Lines(kPieRequest, count);
    return Open(path, O_RDONLY);
  }
  // A file in the test's folder, open for writing.
  Fd OutputFile() { return Open(folder_ + "/output", O_WRONLY | O_CREAT | O_TRUNC); }

  std::string folder_;
};

// A standard stream that cannot be used, and the line autocall gives for it.
enum class In { kRequests, kFolder, kClosed, kWriteOnly };
enum class Out { kFile, kFullDevice, kClosed, kReadOnly };

struct BrokenStreamCase {
  const char* name;
  std::vector<std::string> args;
  In in;
  Out out;
  const char* message;
};

void PrintTo(const BrokenStreamCase& c, std::ostream* out) { *out << c.name; }

class AutocallBrokenStreamTest : public AutocallStreamsTest,
                                 public ::testing::WithParamInterface<BrokenStreamCase> {};

TEST_P(AutocallBrokenStreamTest, SaysWhyAndExitsWithOne) {
  const BrokenStreamCase& c = GetParam();
  Fd in;
  switch (c.in) {
    case In::kRequests:
      in = Requests(3);
      break;
    case In::kFolder:
      in = Open(folder_, O_RDONLY | O_DIRECTORY);
      break;
    case In::kClosed:
      break;
    case In::kWriteOnly:
      in = Open("/dev/null", O_WRONLY);
      break;
  }
  Fd out;
  switch (c.out) {
    case Out::kFile:
      out = OutputFile();
      break;
    case Out::kFullDevice:
      out = Open("/dev/full", O_WRONLY);
      break;
    case Out::kClosed:
      break;
    case Out::kReadOnly:
      out = Open("/dev/null", O_RDONLY);
      break;
  }
  ASSERT_EQ(in.get() < 0, c.in == In::kClosed);
  ASSERT_EQ(out.get() < 0, c.out == Out::kClosed);
  Autocall autocall(c.args, in.get(), out.get());
  ASSERT_TRUE(autocall.started());
  const Ended ended = autocall.Wait();
  EXPECT_EQ(ended.status, 1);
  EXPECT_EQ(ended.error_output, c.message);
  if (c.out == Out::kFile) {
    EXPECT_EQ(ReadFile(folder_ + "/output"), "");
  }
}

const std::vector<std::string> kStream{"nuvari2.nuvari1"};
const std::vector<std::string> kDescribe{"--describe", "nuvari2.nuvari1"};
constexpr char kFull[] = "autocall: cannot write to standard output: No space left on device\n";
constexpr char kOutputClosed[] = "autocall: cannot write to standard output: it is closed\n";
constexpr char kNotForWriting[] =
    "autocall: cannot write to standard output: it is not open for writing\n";

INSTANTIATE_TEST_SUITE_P(
    Streams, AutocallBrokenStreamTest,
    ::testing::Values(
        BrokenStreamCase{"ResponsesToAFullDevice", kStream, In::kRequests, Out::kFullDevice, kFull},
        BrokenStreamCase{"ResponsesToAClosedOutput", kStream, In::kRequests, Out::kClosed,
                         kOutputClosed},
        BrokenStreamCase{"ResponsesToAnOutputOpenForReading", kStream, In::kRequests,
                         Out::kReadOnly, kNotForWriting},
        BrokenStreamCase{"RequestsFromAFolder", kStream, In::kFolder, Out::kFile,
                         "autocall: cannot read standard input: Is a directory\n"},
        BrokenStreamCase{"RequestsFromAClosedInput", kStream, In::kClosed, Out::kFile,
                         "autocall: cannot read standard input: it is closed\n"},
        BrokenStreamCase{"RequestsFromAnInputOpenForWriting", kStream, In::kWriteOnly, Out::kFile,
                         "autocall: cannot read standard input: it is not open for reading\n"},
        BrokenStreamCase{"DescriptionToAFullDevice", kDescribe, In::kClosed, Out::kFullDevice,
                         kFull},
        BrokenStreamCase{"DescriptionToAClosedOutput", kDescribe, In::kClosed, Out::kClosed,
                         kOutputClosed},
        BrokenStreamCase{"HelpToAFullDevice", {"--help"}, In::kClosed, Out::kFullDevice, kFull},
        BrokenStreamCase{
            "VersionToAClosedOutput", {"--version"}, In::kClosed, Out::kClosed, kOutputClosed}),
    testing_support::RowName());

// With SIGPIPE ignored, a reader that goes away makes the next write fail: autocall stops there
// instead of answering the rest of 100,000 requests into nothing. (With SIGPIPE at its default
// the signal ends it, as it ends any program in a pipeline whose reader has gone.)
TEST_F(AutocallStreamsTest, StopsAtTheFirstResponseThatFindsTheReaderGone) {
  constexpr int kRequestCount = 100000;
  const off_t whole = static_cast<off_t>(Lines(kPieRequest, kRequestCount).size());
  for (const bool ignored : {true, false}) {
    SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE at its default");
    const Fd requests = Requests(kRequestCount);
    auto [reader, writer] = Pipe();
    ASSERT_GE(writer.get(), 0);
    Autocall autocall(kStream, requests.get(), writer.get(), ignored);
    ASSERT_TRUE(autocall.started());
    writer.Reset();
    EXPECT_EQ(ReadFrom(reader, /*one_line=*/true), std::string(kPieResponse) + "\n");
    reader.Reset();  // the reader goes
    const Ended ended = autocall.Wait();
    if (ignored) {
      EXPECT_EQ(ended.status, 1);
      EXPECT_EQ(ended.error_output, "autocall: cannot write to standard output: Broken pipe\n");
    } else {
      EXPECT_EQ(ended.status, -SIGPIPE);
      EXPECT_EQ(ended.error_output, "");
    }
    // The input it read, through the file position that it shares with the test.
    EXPECT_LT(::lseek(requests.get(), 0, SEEK_CUR), whole);
  }
}

// Standard output a non-blocking pipe that its reader leaves full for a while: autocall waits
// for room, and every response arrives whole and in order.
TEST_F(AutocallStreamsTest, WaitsForRoomInANonBlockingOutput) {
  constexpr int kRequestCount = 5000;
  const Fd requests = Requests(kRequestCount);
  auto [reader, writer] = Pipe();
  ASSERT_GE(writer.get(), 0);
  const int room = ::fcntl(writer.get(), F_SETPIPE_SZ, 4096);
  ASSERT_GT(room, 0);
  SetNonBlocking(writer);
  Autocall autocall(kStream, requests.get(), writer.get());
  ASSERT_TRUE(autocall.started());
  writer.Reset();
  // Reads nothing until the pipe is full (or autocall has ended), a bounded wait.
  for (int tries = 0; tries < 30000 && !autocall.HasEnded(); ++tries) {
    int held = 0;
    ASSERT_EQ(::ioctl(reader.get(), FIONREAD, &held), 0);
    if (held > room - 256) break;
    ::usleep(1000);
  }
  const std::string output = ReadFrom(reader);
  const Ended ended = autocall.Wait();
  EXPECT_EQ(ended.status, 0) << ended.error_output;
  EXPECT_EQ(ended.error_output, "");
  EXPECT_EQ(output.size(), Lines(kPieResponse, kRequestCount).size());
  EXPECT_TRUE(output == Lines(kPieResponse, kRequestCount));
}

// Standard input a non-blocking pipe on which the next request has not arrived yet: autocall
// waits for it instead of taking the empty pipe for the end of the input.
TEST_F(AutocallStreamsTest, WaitsForTheNextRequestOnANonBlockingInput) {
  const IgnoredBrokenPipe ignored;  // should autocall end early, the writes below fail
  auto [requests_out, requests_in] = Pipe();
  auto [responses_out, responses_in] = Pipe();
  ASSERT_GE(requests_in.get(), 0);
  ASSERT_GE(responses_in.get(), 0);
  SetNonBlocking(requests_out);
  Autocall autocall(kStream, requests_out.get(), responses_in.get());
  ASSERT_TRUE(autocall.started());
  requests_out.Reset();
  responses_in.Reset();
  const std::string response = std::string(kPieResponse) + "\n";
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(WriteTo(requests_in, std::string(kPieRequest) + "\n"));
    EXPECT_EQ(ReadFrom(responses_out, /*one_line=*/true), response) << "response " << i;
  }
  requests_in.Reset();
  EXPECT_EQ(ReadFrom(responses_out), "");
  const Ended ended = autocall.Wait();
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.error_output, "");
}

// A text longer than a pipe holds, written to a non-blocking pipe while a reader drains it: the
// pipe takes it in parts of any size, split anywhere in the text or at its line break, and all of
// it arrives in order.
TEST(AutocallWriteAllTest, WritesEverythingThroughPartialWrites) {
  std::pair<Fd, Fd> ends = Pipe();
  const Fd& reader = ends.first;
  Fd& writer = ends.second;
  ASSERT_GE(writer.get(), 0);
  SetNonBlocking(writer);
  std::string text;
  for (int i = 0; text.size() < (std::size_t{1} << 20); ++i) text += std::to_string(i) + ' ';
  std::string arrived;
  std::thread drain([&arrived, &reader] { arrived = ReadFrom(reader); });
  for (int i = 0; i < 3; ++i) autocall::WriteAll(writer.get(), text, "\n");
  writer.Reset();
  drain.join();
  EXPECT_TRUE(arrived == text + "\n" + text + "\n" + text + "\n") << arrived.size();
}

}  // namespace
