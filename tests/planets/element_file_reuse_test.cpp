// The parse of the element file kept while a status call proves the file unchanged: every change
// a user or a tool makes shows at the very next call, and a proven call takes no descriptor.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <ctime>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "library/core/runtime_error.h"
#include "library/planets/element_file.h"
#include "tests/planets/element_fixture.h"
#include "tests/support/row_name.h"

namespace nuvari {
namespace {

using testing_planets::DeliveredFile;
using testing_planets::ElementFolder;
using testing_planets::ReadWhole;

constexpr double kT = 0.5;

// The delivered file with Mercury's first digit after its name replaced by `digit`: files of the
// same size whose Mercury differs.
std::string Version(char digit) {
  std::string text = ReadWhole(DeliveredFile());
  const std::size_t at = text.find_first_of("123456789", text.find(','));
  text[at] = digit;
  return text;
}

double MercuryLongitude(const std::string& text) {
  return ParseElements(text, kT, "fixture").planet[1].L;
}

// Lets the change time of a file just written fall out of the racy window (twice the kernel's
// clock step, a few milliseconds), so that the next read can be proven.
void LetTheChangeTimeAge() { std::this_thread::sleep_for(std::chrono::milliseconds(40)); }

void WriteInPlace(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
  ::close(fd);
}

struct stat StatusOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status;
}

// The sanitizers' runtime checks whether memory is readable through a pipe of its own, so under
// them a failure thrown while no descriptor can be had is reported as an object of invalid type.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFailsCleanlyWithTheTableFull = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
constexpr bool kFailsCleanlyWithTheTableFull = false;
#else
constexpr bool kFailsCleanlyWithTheTableFull = true;
#endif
#else
constexpr bool kFailsCleanlyWithTheTableFull = true;
#endif

// Whether ReadElementTable succeeds while no descriptor can be had: a proven call opens nothing.
bool ReadsWithTheDescriptorTableFull() {
  rlimit saved{};
  EXPECT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  low.rlim_cur = 256;
  EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> filler;
  for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) filler.push_back(fd);
  bool read = true;
  try {
    (void)ReadElementTable(kT);
  } catch (const RuntimeError&) {
    read = false;
  }
  for (const int fd : filler) ::close(fd);
  EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  return read;
}

// The step of the kernel's coarse clock, from which file times are stamped.
long ClockStep() {
  timespec step{};
  ::clock_getres(CLOCK_REALTIME_COARSE, &step);
  return step.tv_nsec > 0 ? step.tv_nsec : 1'000'000;
}

// Nanoseconds since the file's last change.
long long AgeNanoseconds(const std::string& path) {
  const struct stat status = StatusOf(path);
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return (static_cast<long long>(now.tv_sec) - status.st_ctim.tv_sec) * 1'000'000'000 +
         (now.tv_nsec - status.st_ctim.tv_nsec);
}

// A file that has aged is read once, and from then on each call takes the kept numbers on the
// status call alone; a file still within the racy window is read at every call.
TEST(ElementFileReuse, ProvenFileTakesNoDescriptorAndFreshFileIsReadAgain) {
  ElementFolder folder;
  const std::string text = Version('1');
  // A call within a clock step of the change (told by the file's age after it) reads the file;
  // a stall of the machine between the write and the call is tried again.
  bool within_a_step = false;
  for (int attempt = 0; attempt < 10 && !within_a_step; ++attempt) {
    folder.UseContents(text);
    EXPECT_EQ(ReadElementTable(kT).planet[1].L, MercuryLongitude(text));
    if (!kFailsCleanlyWithTheTableFull) break;
    const bool read = !ReadsWithTheDescriptorTableFull();
    within_a_step = AgeNanoseconds(folder.folder() + "/Planet.dat") < ClockStep();
    if (within_a_step) {
      EXPECT_TRUE(read) << "a file changed just now must be read";
    }
  }
  EXPECT_TRUE(within_a_step || !kFailsCleanlyWithTheTableFull);

  LetTheChangeTimeAge();
  EXPECT_EQ(ReadElementTable(kT).planet[1].L, MercuryLongitude(text));
  EXPECT_TRUE(ReadsWithTheDescriptorTableFull());
  EXPECT_TRUE(ReadsWithTheDescriptorTableFull());
}

// How the file changes after a proven call, right after it (within the same millisecond).
struct ChangeCase {
  const char* name;
  void (*change)(ElementFolder& folder, const std::string& path, const std::string& edited);
  ErrorKind failure;  // kInvalidCall: none, the edited numbers are read
  bool needs_non_root;
};

void PrintTo(const ChangeCase& row, std::ostream* out) { *out << row.name; }

constexpr ErrorKind kNoFailure = ErrorKind::kInvalidCall;

const ChangeCase kChanges[] = {
    {"EditInPlaceOfTheSameSize",
     [](ElementFolder&, const std::string& path, const std::string& edited) {
       WriteInPlace(path, edited);
     },
     kNoFailure, false},
    // Written beside, given the old file's modification time, then renamed over it.
    {"RenameOver",
     [](ElementFolder& folder, const std::string& path, const std::string& edited) {
       const struct stat old = StatusOf(path);
       const std::string beside = folder.Write("Planet.new", edited);
       const timespec times[2] = {old.st_atim, old.st_mtim};
       ASSERT_EQ(::utimensat(AT_FDCWD, beside.c_str(), times, 0), 0);
       ASSERT_EQ(::rename(beside.c_str(), path.c_str()), 0);
     },
     kNoFailure, false},
    {"Removal",
     [](ElementFolder&, const std::string& path, const std::string&) {
       ASSERT_EQ(::unlink(path.c_str()), 0);
     },
     ErrorKind::kFileNotFound, false},
    {"PermissionsTakenAway",
     [](ElementFolder&, const std::string& path, const std::string&) {
       ASSERT_EQ(::chmod(path.c_str(), 0), 0);
     },
     ErrorKind::kFileNotFound, true},
    // An edit, then the access and modification times put back as they were (touch -r).
    {"TouchRestoresTheOldTimesAfterAnEdit",
     [](ElementFolder&, const std::string& path, const std::string& edited) {
       const struct stat old = StatusOf(path);
       WriteInPlace(path, edited);
       const timespec times[2] = {old.st_atim, old.st_mtim};
       ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
       const struct stat now = StatusOf(path);
       ASSERT_EQ(now.st_mtim.tv_nsec, old.st_mtim.tv_nsec);
       ASSERT_EQ(now.st_size, old.st_size);
     },
     kNoFailure, false},
};

class ElementFileChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ElementFileChangeTest, NextCallSeesIt) {
  const ChangeCase& c = GetParam();
  if (c.needs_non_root && ::geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
  ElementFolder folder;
  const std::string original = Version('1');
  const std::string edited = Version('2');
  const std::string path = folder.Write("Planet.dat", original);
  folder.Use(path);
  LetTheChangeTimeAge();
  ASSERT_EQ(ReadElementTable(kT).planet[1].L, MercuryLongitude(original));
  ASSERT_TRUE(ReadsWithTheDescriptorTableFull()) << "the kept numbers are proven";

  c.change(folder, path, edited);
  if (c.failure == kNoFailure) {
    EXPECT_EQ(ReadElementTable(kT).planet[1].L, MercuryLongitude(edited));
  } else {
    try {
      (void)ReadElementTable(kT);
      ADD_FAILURE() << "the kept numbers were taken";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.kind(), c.failure);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, ElementFileChangeTest, ::testing::ValuesIn(kChanges),
                         testing_support::RowName());

// A file system that stamps times from the kernel's coarse clock (as kernels do unless a status
// call asked for the time since the last change): the times given are those of the clock's last
// step, so two changes within one step carry the same times.

void ToStep(timespec& t) { t.tv_nsec -= t.tv_nsec % ClockStep(); }

int CoarseTimesStatus(int folder, const char* name, struct stat* status, int flags) {
  const int result = ::fstatat(folder, name, status, flags);
  ToStep(status->st_mtim);
  ToStep(status->st_ctim);
  return result;
}

// The file read right after it was written, and edited to the same size within the same clock
// step: the status is the same, and the call reads the file again because its change time was
// within the racy window of the read.
TEST(ElementFileReuse, EditWithinTheClockStepOfTheReadIsSeen) {
  SetFileStatusForTesting(&CoarseTimesStatus);
  ElementFolder folder;
  const std::string original = Version('1');
  const std::string edited = Version('2');
  int same_status = 0;
  for (int attempt = 0; attempt < 20 && same_status == 0; ++attempt) {
    const std::string path = folder.Write("Planet.dat", original);
    folder.Use(path);
    struct stat before {};
    ASSERT_EQ(CoarseTimesStatus(AT_FDCWD, path.c_str(), &before, 0), 0);
    ASSERT_EQ(ReadElementTable(kT).planet[1].L, MercuryLongitude(original));
    WriteInPlace(path, edited);
    struct stat after {};
    ASSERT_EQ(CoarseTimesStatus(AT_FDCWD, path.c_str(), &after, 0), 0);
    if (after.st_ctim.tv_sec != before.st_ctim.tv_sec ||
        after.st_ctim.tv_nsec != before.st_ctim.tv_nsec) {
      continue;  // the clock stepped between the two writes: try again
    }
    ++same_status;
    EXPECT_EQ(ReadElementTable(kT).planet[1].L, MercuryLongitude(edited));
  }
  SetFileStatusForTesting(nullptr);
  EXPECT_EQ(same_status, 1) << "no edit fell within the clock step of its read";
}

// Eight threads call while the file is renamed over with new numbers, each kept long enough for
// the threads' reads to be proven: a call that begins after a swap sees that swap's numbers or a
// later one's.
TEST(ElementFileReuse, SwapWhileEightThreadsCall) {
  constexpr int kVersions = 9;
  ElementFolder folder;
  std::vector<std::string> files;
  std::vector<double> longitudes;
  for (int v = 0; v < kVersions; ++v) {
    const std::string text = Version(static_cast<char>('1' + v));
    files.push_back(folder.Write("version" + std::to_string(v), text));
    longitudes.push_back(MercuryLongitude(text));
  }
  const std::string path = folder.folder() + "/Planet.dat";
  ASSERT_EQ(::rename(files[0].c_str(), path.c_str()), 0);
  folder.Use(path);

  std::atomic<int> current{0};
  std::atomic<bool> done{false};
  std::atomic<int> stale{0};
  std::atomic<long> calls{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      while (!done.load()) {
        const int at_least = current.load();
        const double L = ReadElementTable(kT).planet[1].L;
        int seen = -1;
        for (int v = 0; v < kVersions; ++v) {
          if (longitudes[static_cast<std::size_t>(v)] == L) seen = v;
        }
        if (seen < at_least) stale.fetch_add(1);
        calls.fetch_add(1);
      }
    });
  }
  for (int v = 1; v < kVersions; ++v) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_EQ(::rename(files[static_cast<std::size_t>(v)].c_str(), path.c_str()), 0);
    current.store(v);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  done.store(true);
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(stale.load(), 0) << "of " << calls.load() << " calls";
}

}  // namespace
}  // namespace nuvari
