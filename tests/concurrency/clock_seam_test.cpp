// The clock seam is set by a test while other threads read the clock: each reading comes whole
// from the source in force, the system clock or the one set, and ThreadSanitizer finds no race.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "library/core/fields.h"

namespace nuvari {
namespace {

ClockReading FirstClock() { return ClockReading{12, 23, 1997, 12, 15}; }
ClockReading SecondClock() { return ClockReading{6, 21, 2024, 23, 59}; }

bool IsReadingOf(const ClockReading& r, ClockSource source) {
  const ClockReading e = source();
  return r.month == e.month && r.day == e.day && r.year == e.year && r.hour == e.hour &&
         r.minute == e.minute;
}

TEST(ClockSeam, ReadersSeeOneSourceOrTheOtherWhileItChanges) {
  constexpr int kReaders = 4;
  constexpr int kReadings = 20000;  // in all, while the source keeps changing
  SetClockSource(&FirstClock);
  std::atomic<bool> done{false};
  std::atomic<int> readings{0};
  std::atomic<int> foreign{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < kReaders; ++t) {
    readers.emplace_back([&] {
      while (!done.load()) {
        const ClockReading r = ReadClock();
        if (!IsReadingOf(r, &FirstClock) && !IsReadingOf(r, &SecondClock)) ++foreign;
        ++readings;
      }
    });
  }
  for (int i = 0; readings.load() < kReadings; ++i) {
    SetClockSource(i % 2 == 0 ? &SecondClock : &FirstClock);
  }
  done.store(true);
  for (std::thread& t : readers) t.join();
  SetClockSource(nullptr);
  EXPECT_EQ(foreign.load(), 0);
}

}  // namespace
}  // namespace nuvari
