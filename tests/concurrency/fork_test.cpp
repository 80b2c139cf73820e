// A host that forks while its other threads create objects, unload the library and write the
// registration store. The child has only the forking thread: a lock that another thread held at
// the fork would be held in the child for ever. Each child does one thing through the layer and
// ends with _exit; the parent waits for it with a deadline and fails on the first child that does
// not end in time (it is killed, and the forks stop there).
//
// The forks are a bounded stress loop: NUVARI_FORK_ROUNDS (default 200) per case, so a person
// can run more by hand:
//   NUVARI_FORK_ROUNDS=5000 build/dev/bin/test_concurrency --gtest_filter='ForkBusyHost*'
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "library/nuvari1.h"
#include "platform/component/activation.h"
#include "platform/component/error_info.h"
#include "platform/component/interfaces.h"
#include "platform/component/registry.h"
#include "platform/component/text.h"
#include "tests/support/component_fixture.h"
#include "tests/support/row_name.h"

#if defined(__SANITIZE_ADDRESS__)
#define NUVARI_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NUVARI_UNDER_ASAN 1
#endif
#endif

namespace {

using component::HResult;
using Clock = std::chrono::steady_clock;

// A child that has not ended by then is taken as hung: a child's work takes milliseconds, also
// under the sanitizers.
constexpr std::chrono::seconds kChildDeadline{20};

// How a child ended.
enum ChildExit : int { kChildOk = 0, kChildFailed = 1, kChildWrongResult = 2 };

double Radians(nuvari::_nuvari1& object) {
  double degrees = 180.0, radians = 0.0;
  if (component::Failed(object.CalcRadians(&degrees, &radians))) return -1;
  return radians;
}

// Jupiter's heliocentric longitude text from one CalcPlanets (read from Planet.dat), empty on a
// failure.
std::u16string JupiterLongitude(nuvari::_nuvari1& object) {
  component::Text Pdate(u"12/23/1997"), Ptime(u"12:15"), PWE(u"W"), planet(u"JUP");
  double Lng = 89.03, Ptz = 6, Platz = 42.41;
  std::int16_t IP = 4, edate = 0;
  std::array<component::Text, 6> t;
  double n[6] = {};
  nuvari::Dispatch* result = nullptr;
  const HResult hr = object.CalcPlanets(
      Pdate.address(), Ptime.address(), &Lng, &Ptz, &Platz, PWE.address(), planet.address(), &IP,
      t[0].address(), t[1].address(), &n[0], t[2].address(), t[3].address(), &n[1], t[4].address(),
      t[5].address(), &n[2], &n[3], &n[4], &n[5], &edate, &result);
  if (component::Failed(hr)) return {};
  return std::u16string(t[0].view());
}

// CalcRadians's dispatch identifier, by its name through the type library; -1 on a failure.
std::int32_t CalcRadiansId(nuvari::_nuvari1& object) {
  const char16_t* names[] = {u"CalcRadians"};
  std::int32_t id = -1;
  if (component::Failed(object.GetIDsOfNames(names, 1, &id))) return -1;
  return id;
}

// What an object computes, taken once before any thread starts.
struct Expected {
  double radians = 0;
  std::u16string jupiter;
  std::int32_t calc_radians_id = -1;
};

// Creates an object by its class identifier, computes with it and lets it go.
ChildExit CreateAndCall(const Expected& expected, bool with_planets) {
  nuvari::_nuvari1* object = nullptr;
  if (component::Failed(component::CreateInstance(nuvari::kNuvari1ClassId, nuvari::_nuvari1::kIid,
                                                  reinterpret_cast<void**>(&object)))) {
    return kChildFailed;
  }
  bool right =
      Radians(*object) == expected.radians && CalcRadiansId(*object) == expected.calc_radians_id;
  if (with_planets) right = right && JupiterLongitude(*object) == expected.jupiter;
  object->Release();
  return right ? kChildOk : kChildWrongResult;
}

// A class of no library, registered and unregistered again and again by the store's writers.
component::Guid WriterClass(std::uint8_t writer) {
  component::Guid id{};
  id.data1 = 0x5eed0000u + writer;
  return id;
}

ChildExit RegisterAndUnregister(std::uint8_t writer) {
  component::ClassRecord record;
  record.class_id = WriterClass(writer);
  record.prog_id = "nuvari.forktest" + std::to_string(writer);
  record.threading_model = "apartment";
  record.type_library_id = record.class_id;
  record.library_path = "/nonexistent/forktest.so";
  component::TypeLibraryRecord type_library;
  type_library.id = record.class_id;
  type_library.major_version = 1;
  type_library.library_path = record.library_path;
  if (component::Failed(component::RegisterClass(record, type_library)) ||
      component::Failed(component::UnregisterClass(record.class_id, record.class_id))) {
    return kChildFailed;
  }
  return kChildOk;
}

// What each child does.
struct ChildCase {
  const char* name;
  ChildExit (*run)(const Expected&);
};

// Shown by its name where gtest names the case.
void PrintTo(const ChildCase& child_case, std::ostream* out) { *out << child_case.name; }

const ChildCase kChildCases[] = {
    {"CreatesAnObjectAndCallsIt",
     [](const Expected& expected) { return CreateAndCall(expected, /*with_planets=*/true); }},
    {"WritesTheStore", [](const Expected&) { return RegisterAndUnregister(0); }},
};

// The busy host: threads that create objects and compute with them, one that unloads unused
// libraries (so that the library is loaded again and again) and one that writes the store.
class BusyHost {
 public:
  explicit BusyHost(const Expected& expected) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const int creators = std::clamp(cores - 2, 1, 3);
    for (int t = 0; t < creators; ++t) {
      threads_.emplace_back([this, &expected, t] {
        for (long round = t; !stop_.load(std::memory_order_relaxed); ++round) {
          if (CreateAndCall(expected, round % 4 == 0) != kChildOk) failures_.fetch_add(1);
          component::ClearErrorInfo();
        }
      });
    }
    threads_.emplace_back([this] {
      while (!stop_.load(std::memory_order_relaxed)) component::FreeUnusedLibraries();
    });
    threads_.emplace_back([this] {
      while (!stop_.load(std::memory_order_relaxed)) {
        if (RegisterAndUnregister(1) != kChildOk) failures_.fetch_add(1);
        component::ClearErrorInfo();
        // A fork waits for an update under way (each syncs the store to the disk): a pause
        // between them keeps a loaded disk from holding up most of the forks.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  ~BusyHost() { Stop(); }
  BusyHost(const BusyHost&) = delete;
  BusyHost& operator=(const BusyHost&) = delete;

  // Stops the threads and gives the number of their rounds that failed.
  long Stop() {
    stop_.store(true);
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
    return failures_.load();
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<long> failures_{0};
  std::vector<std::thread> threads_;
};

// How a child ended: its exit status, or -1 when it was killed at the deadline.
int WaitWithDeadline(pid_t child) {
  const Clock::time_point deadline = Clock::now() + kChildDeadline;
  int status = 0;
  while (true) {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (done < 0) return -2;
    if (Clock::now() >= deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

int Setting(const char* name, int otherwise) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return otherwise;
  const long value = std::strtol(text, nullptr, 10);
  return value > 0 && value < 1000000 ? static_cast<int>(value) : otherwise;
}

// The library registered in a private store, and what its objects compute.
class ForkFromHost : public testing_support::Nuvari1Test {
 protected:
  void SetUp() override {
    Nuvari1Test::SetUp();
    component::Ptr<nuvari::_nuvari1> object = NewObject();
    ASSERT_TRUE(object);
    expected_.radians = Radians(*object.get());
    expected_.jupiter = JupiterLongitude(*object.get());
    expected_.calc_radians_id = CalcRadiansId(*object.get());
    ASSERT_GT(expected_.radians, 3.14);
    ASSERT_FALSE(expected_.jupiter.empty());
    ASSERT_GE(expected_.calc_radians_id, 0);
  }

  Expected expected_;
};

class ForkBusyHost : public ForkFromHost, public ::testing::WithParamInterface<ChildCase> {};

TEST_P(ForkBusyHost, EveryChildEnds) {
#if defined(NUVARI_UNDER_ASAN)
  // AddressSanitizer's allocator (gcc 12, clang 14) takes no hold of its locks around a fork: a
  // child forked while a busy thread allocates waits in malloc for ever, whatever the layer does.
  GTEST_SKIP() << "AddressSanitizer's allocator is not safe across a fork from a busy host";
#endif
  const int rounds = Setting("NUVARI_FORK_ROUNDS", 200);
  const ChildCase& child_case = GetParam();
  BusyHost host(expected_);
  int forked = 0, hung_at = -1;
  std::vector<std::string> failed;
  for (; forked < rounds; ++forked) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) ::_exit(child_case.run(expected_));
    const int status = WaitWithDeadline(child);
    if (status == -1) {
      hung_at = forked;
      break;
    }
    if (status != kChildOk) {
      failed.push_back("fork " + std::to_string(forked) + ": status " + std::to_string(status));
    }
  }
  EXPECT_EQ(host.Stop(), 0) << "rounds of the busy host's threads failed";
  EXPECT_EQ(hung_at, -1) << "the child of fork " << hung_at << " of " << rounds
                         << " did not end within " << kChildDeadline.count() << " s";
  EXPECT_TRUE(failed.empty()) << failed.size() << " children failed, the first " << failed[0];
  std::printf("%d forks from the busy host\n", forked);
}

INSTANTIATE_TEST_SUITE_P(Children, ForkBusyHost, ::testing::ValuesIn(kChildCases),
                         testing_support::RowName());

// Another thread loads a library (tests/concurrency/loader_holder.cpp) and stays inside its
// loading, holding the loader's lock, until this object goes.
class LoadingUnderWay {
 public:
  LoadingUnderWay() {
    if (::pipe2(wait_, O_CLOEXEC) != 0 || ::pipe2(started_, O_CLOEXEC) != 0) return;
    const std::string fds = std::to_string(wait_[0]) + "," + std::to_string(started_[1]);
    ::setenv("NUVARI_LOADER_HOLDER_FDS", fds.c_str(), 1);
    // The library's constructor says 'h' as it starts to hold; the thread says 'd' once dlopen
    // is done, so that a library that does not load cannot leave the wait below waiting.
    loader_ = std::thread([this] {
      handle_ = ::dlopen(LOADER_HOLDER_FILE, RTLD_NOW | RTLD_LOCAL);
      const char done = 'd';
      [[maybe_unused]] const ssize_t written = ::write(started_[1], &done, 1);
    });
    char byte = 0;
    started_ok_ = ::read(started_[0], &byte, 1) == 1 && byte == 'h';
  }
  ~LoadingUnderWay() {
    LetGo();
    if (handle_ != nullptr) ::dlclose(handle_);
    ::unsetenv("NUVARI_LOADER_HOLDER_FDS");
    for (const int fd : {wait_[0], wait_[1], started_[0], started_[1]}) {
      if (fd >= 0) ::close(fd);
    }
  }
  LoadingUnderWay(const LoadingUnderWay&) = delete;
  LoadingUnderWay& operator=(const LoadingUnderWay&) = delete;

  bool started() const { return started_ok_; }
  // Lets the loading end.
  void LetGo() {
    if (!loader_.joinable()) return;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wait_[1], &byte, 1);
    loader_.join();
  }

 private:
  int wait_[2] = {-1, -1};
  int started_[2] = {-1, -1};
  bool started_ok_ = false;
  std::thread loader_;
  void* handle_ = nullptr;
};

class ForkDuringFirstUse : public ForkFromHost {};

// The library's first reading of Planet.dat on a thread that meets another library's loading
// (which holds the loader's lock, as any dlopen does): a child forked meanwhile must read the file
// itself, not wait for the thread it does not have.
TEST_F(ForkDuringFirstUse, ChildReadsTheElementFileWhileTheFirstReadingWaits) {
  component::FreeUnusedLibraries();
  ASSERT_EQ(component::LoadedLibraryCount(), 0u);
  component::Ptr<nuvari::_nuvari1> object = NewObject();  // loaded again: nothing read yet
  ASSERT_TRUE(object);
  LoadingUnderWay loading;
  ASSERT_TRUE(loading.started());
  std::atomic<bool> first_done{false};
  std::u16string first;
  std::thread reader([&] {
    first = JupiterLongitude(*object.get());
    first_done.store(true);
  });
  // The first reading either waits for the loader or is done in microseconds.
  for (int waited = 0; waited < 500 && !first_done.load(); ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::_exit(JupiterLongitude(*object.get()) == expected_.jupiter ? kChildOk : kChildWrongResult);
  }
  EXPECT_GE(child, 0) << "fork failed";
  if (child > 0) {
    const int status = WaitWithDeadline(child);
    EXPECT_NE(status, -1) << "the child did not end within " << kChildDeadline.count() << " s";
    EXPECT_EQ(status, kChildOk);
  }
  loading.LetGo();
  reader.join();
  EXPECT_EQ(first, expected_.jupiter);
}

}  // namespace
