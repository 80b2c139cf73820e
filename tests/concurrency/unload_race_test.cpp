// Creating, using and releasing objects on some threads while others unload unused libraries.
// Each creating round ends its hold on the server in one of three ways (the last object's
// Release, the class object's Release, LockServer(FALSE)), so every way of dropping the last
// reference races with FreeUnusedLibraries.
//
// The bounded-time test runs for NUVARI_RACE_SECONDS (default 2) with NUVARI_RACE_CREATORS and
// NUVARI_RACE_UNLOADERS threads (defaults: the cores, at least 2, split two to one), so a person
// can run it longer by hand:
//   NUVARI_RACE_SECONDS=60 NUVARI_RACE_CREATORS=8 NUVARI_RACE_UNLOADERS=4
//     build/dev/bin/test_concurrency --gtest_filter='UnloadRace.ManyThreads*'
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "library/nuvari1.h"
#include "platform/component/activation.h"
#include "platform/component/error_info.h"
#include "platform/component/interfaces.h"
#include "tests/support/component_fixture.h"
#include "tests/support/paths.h"

namespace {

using component::HResult;
using Clock = std::chrono::steady_clock;

// What the creating threads did; `failures` counts calls that failed or gave a wrong result.
struct RaceFigures {
  long rounds = 0;
  long failures = 0;
  long calls = 0;    // FreeUnusedLibraries calls
  long unloads = 0;  // calls seen to unload the library (at least this many did)
  double seconds = 0;
};

// A creating thread stops after `rounds` rounds, or at `until` when rounds is 0.
struct RaceBudget {
  long rounds = 0;
  Clock::time_point until;
};

double Radians(nuvari::_nuvari1* object) {
  double degrees = 180.0, radians = 0.0;
  if (component::Failed(object->CalcRadians(&degrees, &radians))) return -1;
  return radians;
}

// One round: create an object, compute with it, and let go of the server in the way `round`
// picks. Returns false when something failed.
bool CreatingRound(long round, double expected) {
  nuvari::_nuvari1* object = nullptr;
  switch (round % 3) {
    case 0: {  // the object's Release is the last reference
      if (component::Failed(component::CreateInstance(nuvari::kNuvari1ClassId,
                                                      nuvari::_nuvari1::kIid,
                                                      reinterpret_cast<void**>(&object)))) {
        return false;
      }
      const bool right = Radians(object) == expected;
      object->Release();
      return right;
    }
    case 1: {  // the class object's Release is the last reference
      component::ClassFactory* factory = nullptr;
      if (component::Failed(component::GetClassObject(nuvari::kNuvari1ClassId,
                                                      component::ClassFactory::kIid,
                                                      reinterpret_cast<void**>(&factory)))) {
        return false;
      }
      bool right = component::Succeeded(factory->CreateInstance(nullptr, nuvari::_nuvari1::kIid,
                                                                reinterpret_cast<void**>(&object)));
      if (right) {
        right = Radians(object) == expected;
        object->Release();
      }
      factory->Release();
      return right;
    }
    default: {  // a server lock is the last hold: the class object, kept by the lock, unlocks
      component::ClassFactory* factory = nullptr;
      if (component::Failed(component::GetClassObject(nuvari::kNuvari1ClassId,
                                                      component::ClassFactory::kIid,
                                                      reinterpret_cast<void**>(&factory)))) {
        return false;
      }
      bool right = factory->LockServer(1) == component::kOk;
      factory->Release();
      if (!right) return false;
      right = component::Succeeded(component::CreateInstance(
          nuvari::kNuvari1ClassId, nuvari::_nuvari1::kIid, reinterpret_cast<void**>(&object)));
      if (right) {
        right = Radians(object) == expected;
        object->Release();
      }
      return factory->LockServer(0) == component::kOk && right;
    }
  }
}

RaceFigures RunUnloadRace(int creators, int unloaders, const RaceBudget& budget, double expected) {
  std::atomic<long> rounds{0}, failures{0}, calls{0}, unloads{0};
  std::atomic<int> creating{creators};
  std::vector<std::thread> threads;
  const Clock::time_point start = Clock::now();
  for (int t = 0; t < creators; ++t) {
    threads.emplace_back([&, t] {
      long done = 0, failed = 0;
      for (long i = t;; ++i) {
        if (budget.rounds != 0 ? done == budget.rounds : Clock::now() >= budget.until) break;
        if (!CreatingRound(i, expected)) {
          ++failed;
          component::ClearErrorInfo();
        }
        ++done;
      }
      rounds += done;
      failures += failed;
      creating.fetch_sub(1);
    });
  }
  for (int t = 0; t < unloaders; ++t) {
    threads.emplace_back([&] {
      long done = 0, unloaded = 0;
      while (creating.load() > 0) {
        const std::size_t before = component::LoadedLibraryCount();
        component::FreeUnusedLibraries();
        if (component::LoadedLibraryCount() < before) ++unloaded;  // nothing else unloads it
        ++done;
      }
      calls += done;
      unloads += unloaded;
    });
  }
  for (std::thread& thread : threads) thread.join();
  RaceFigures figures;
  figures.rounds = rounds.load();
  figures.failures = failures.load();
  figures.calls = calls.load();
  figures.unloads = unloads.load();
  figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return figures;
}

int Setting(const char* name, int otherwise) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return otherwise;
  const long value = std::strtol(text, nullptr, 10);
  return value > 0 && value < 100000 ? static_cast<int>(value) : otherwise;
}

class UnloadRace : public testing_support::Nuvari1Test {
 protected:
  void SetUp() override {
    Nuvari1Test::SetUp();
    // The right answer, from one object before any race.
    component::Ptr<nuvari::_nuvari1> object = NewObject();
    ASSERT_TRUE(object);
    expected_ = Radians(object.get());
    ASSERT_GT(expected_, 3.14);
  }
  void TearDown() override {
    component::FreeUnusedLibraries();
    EXPECT_EQ(component::LoadedLibraryCount(), 0u) << "something still holds the library";
    Nuvari1Test::TearDown();
  }
  static void Report(const char* what, const RaceFigures& f) {
    std::printf("%s: %ld rounds, %ld failures, %ld unloads in %ld calls, %.2f s\n", what, f.rounds,
                f.failures, f.unloads, f.calls, f.seconds);
  }

  double expected_ = 0;
};

// Two threads create, compute and release while two unload: before the layer kept a library
// loaded across its entry-point call, this died within a fraction of a second.
TEST_F(UnloadRace, TwoCreatorsTwoUnloaders) {
  const RaceFigures figures = RunUnloadRace(2, 2, RaceBudget{3000, {}}, expected_);
  Report("2 creating, 2 unloading", figures);
  EXPECT_EQ(figures.rounds, 6000);
  EXPECT_EQ(figures.failures, 0);
}

TEST_F(UnloadRace, ManyThreadsForABoundedTime) {
  const int cores = std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
  const int creators = Setting("NUVARI_RACE_CREATORS", std::max(1, cores * 2 / 3));
  const int unloaders = Setting("NUVARI_RACE_UNLOADERS", std::max(1, cores - creators));
  const int seconds = Setting("NUVARI_RACE_SECONDS", 2);
  const RaceFigures figures = RunUnloadRace(
      creators, unloaders, RaceBudget{0, Clock::now() + std::chrono::seconds(seconds)}, expected_);
  const std::string what =
      std::to_string(creators) + " creating, " + std::to_string(unloaders) + " unloading";
  Report(what.c_str(), figures);
  EXPECT_GT(figures.rounds, 0);
  EXPECT_EQ(figures.failures, 0);
}

}  // namespace
