// One almanac shared by many threads gives each the answers it gives one thread alone.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "nuvari/almanac.h"

namespace {

using namespace std::chrono;
namespace almanac = nuvari::almanac;

// Runs one fixed piece of work per index, first in turn on the test's thread and then with a
// thread for each index, all on the same const almanac, and compares the collected answers field
// by field. A further test compares a copied almanac with its source.
struct Answers {
  std::vector<almanac::Day> days;
  std::vector<almanac::Position> positions;
  std::vector<almanac::MoonPhase> phases;
};

// The index alone decides the place, zone and dates, so a repeated call must give the same
// answers. Index 7 gives latitude 17, longitude -9 and offset 0, as 7 % 7 is 0.
Answers Work(const almanac::Almanac& a, int k) {
  const almanac::Place place{-60.0 + 11 * k, -170.0 + 23 * k,
                             almanac::Zone::Fixed(minutes{(k % 7) * 60})};
  Answers answers;
  for (const almanac::Body body : almanac::kBodies) {
    const std::vector<almanac::Day> days = a.Days(body, place, year{2027} / 1 / (1 + k), 5);
    answers.days.insert(answers.days.end(), days.begin(), days.end());
    answers.positions.push_back(a.PositionOf(body, sys_days{year{2027} / 6 / (1 + k)}));
  }
  answers.phases = a.MoonPhases(sys_days{year{2027} / 1 / 1}, sys_days{year{2027} / 4 / 1});
  return answers;
}

// Doubles are compared exactly, since the same computation is repeated. The size checks guard the
// indexing below them.
void ExpectSame(const Answers& x, const Answers& y) {
  ASSERT_EQ(x.days.size(), y.days.size());
  for (std::size_t i = 0; i < x.days.size(); ++i) {
    ASSERT_EQ(x.days[i].events.size(), y.days[i].events.size());
    for (std::size_t j = 0; j < x.days[i].events.size(); ++j) {
      EXPECT_EQ(x.days[i].events[j].time, y.days[i].events[j].time);
      EXPECT_EQ(x.days[i].events[j].azimuth_deg, y.days[i].events[j].azimuth_deg);
    }
  }
  ASSERT_EQ(x.positions.size(), y.positions.size());
  for (std::size_t i = 0; i < x.positions.size(); ++i) {
    EXPECT_EQ(x.positions[i].ra_hours, y.positions[i].ra_hours);
    EXPECT_EQ(x.positions[i].dec_deg, y.positions[i].dec_deg);
  }
  ASSERT_EQ(x.phases.size(), y.phases.size());
  for (std::size_t i = 0; i < x.phases.size(); ++i) EXPECT_EQ(x.phases[i].time, y.phases[i].time);
}

TEST(AlmanacThreads, SharedAlmanacGivesEachThreadItsOwnAnswers) {
  const almanac::Almanac a;
  constexpr int kThreads = 8;
  std::vector<Answers> alone;
  for (int k = 0; k < kThreads; ++k) alone.push_back(Work(a, k));
  // Sized before any thread starts: each thread writes only its own element, and the vector never
  // reallocates under them.
  std::vector<Answers> together(kThreads);
  std::vector<std::thread> threads;
  for (int k = 0; k < kThreads; ++k) {
    threads.emplace_back(
        [&a, &together, k] { together[static_cast<std::size_t>(k)] = Work(a, k); });
  }
  // Joining makes the threads' writes visible to the comparison; destroying a thread still
  // joinable would end the program.
  for (std::thread& t : threads) t.join();
  for (int k = 0; k < kThreads; ++k)
    ExpectSame(alone[static_cast<std::size_t>(k)], together[static_cast<std::size_t>(k)]);
}

// A copy shares the element file and answers alike.
TEST(AlmanacThreads, CopiesAnswerAlike) {
  const almanac::Almanac a;
  const almanac::Almanac b = a;
  EXPECT_EQ(a.element_file(), b.element_file());
  const almanac::Instant t{sys_days{year{2027} / 5 / 5}};
  EXPECT_EQ(a.PositionOf(almanac::Body::kSaturn, t).ra_hours,
            b.PositionOf(almanac::Body::kSaturn, t).ra_hours);
}

}  // namespace
