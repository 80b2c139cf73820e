// The almanac's searches: one local day's Sun events (rise, set, transit and the six twilights)
// and the Moon's day at places of every latitude band, a year of dates running through; and a
// year of the Sun's days for 1,000 places, split over 1, 4, 8 and all cores' threads, one almanac
// shared by them all (items_per_second = days a second over all threads). bench/README.md has
// the figures beside PyEphem's (bench/almanac_pyephem.py).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <ctime>
#include <thread>
#include <vector>

#include "bench/threads.h"
#include "nuvari/almanac.h"

namespace {

using namespace std::chrono;
namespace almanac = nuvari::almanac;

const almanac::Almanac& Shared() {
  static const almanac::Almanac a(NUVARI_ELEMENT_FILE);
  return a;
}

// Chicago, London, Tokyo, Sydney, Reykjavik, Quito: the places the PyEphem script takes too.
std::vector<almanac::Place> SomePlaces() {
  return {
      {41.88, -87.63, almanac::Zone::Named("America/Chicago")},
      {51.51, -0.13, almanac::Zone::Named("Europe/London")},
      {35.68, 139.69, almanac::Zone::Named("Asia/Tokyo")},
      {-33.87, 151.21, almanac::Zone::Named("Australia/Sydney")},
      {64.15, -21.94, almanac::Zone::Named("Atlantic/Reykjavik")},
      {-0.18, -78.47, almanac::Zone::Named("America/Guayaquil")},
  };
}

// 1,000 places on a grid of latitudes -60..60 and longitudes all round, each in the fixed zone
// of its longitude.
std::vector<almanac::Place> ThousandPlaces() {
  std::vector<almanac::Place> places;
  for (int i = 0; i < 1000; ++i) {
    const double latitude = -60.0 + 120.0 * (i % 40) / 39.0;
    const double longitude = -180.0 + 360.0 * (i / 40) / 25.0 + 0.37;
    const auto zone_hours = static_cast<int>(longitude / 15.0);
    places.push_back({latitude, longitude, almanac::Zone::Fixed(hours{zone_hours})});
  }
  return places;
}

void DayOfBody(benchmark::State& state, almanac::Body body) {
  const std::vector<almanac::Place> places = SomePlaces();
  const sys_days first{year{2027} / 1 / 1};
  std::size_t i = 0;
  std::size_t events = 0;
  for (auto _ : state) {
    const almanac::Place& place = places[i % places.size()];
    const year_month_day date{first + days{static_cast<int>(i % 365)}};
    const almanac::Day day = Shared().DayOf(body, place, date);
    events += day.events.size();
    benchmark::DoNotOptimize(day.events.data());
    ++i;
  }
  state.counters["events_per_day"] =
      static_cast<double>(events) / static_cast<double>(state.iterations());
}

void BM_Almanac_SunDay(benchmark::State& state) { DayOfBody(state, almanac::Body::kSun); }
BENCHMARK(BM_Almanac_SunDay);

void BM_Almanac_MoonDay(benchmark::State& state) { DayOfBody(state, almanac::Body::kMoon); }
BENCHMARK(BM_Almanac_MoonDay);

// The CPU time the calling thread has used, seconds.
double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// A year of the Sun's days for 1,000 places, the places dealt to `threads` threads in turn (each
// does 1/N of them, every latitude band among them), timed by the wall clock. Besides the days a
// second: `cpu_s`, the CPU seconds all threads used (the same as one thread's when they share no
// cost); `cores_got`, that over the wall time (N when no other work takes the cores); and
// `slowest`, the busiest thread's CPU time over the mean (1 for an even deal).
void BM_Almanac_SunYearThousandPlaces(benchmark::State& state) {
  const auto threads = static_cast<std::size_t>(state.range(0));
  const std::vector<almanac::Place> places = ThousandPlaces();
  const almanac::Almanac& shared = Shared();  // read Planet.dat before the clock runs
  const year_month_day first = year{2027} / 1 / 1;
  constexpr int kDays = 365;
  std::vector<double> cpu(threads);
  double cpu_total = 0, wall_total = 0, slowest = 0;
  for (auto _ : state) {
    const auto start = steady_clock::now();
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < threads; ++t) {
      workers.emplace_back([&, t] {
        for (std::size_t p = t; p < places.size(); p += threads) {
          const std::vector<almanac::Day> days =
              shared.Days(almanac::Body::kSun, places[p], first, kDays);
          benchmark::DoNotOptimize(days.data());
        }
        cpu[t] = ThreadCpuSeconds();
      });
    }
    for (std::thread& w : workers) w.join();
    wall_total += duration<double>(steady_clock::now() - start).count();
    double sum = 0, most = 0;
    for (const double c : cpu) {
      sum += c;
      most = std::max(most, c);
    }
    cpu_total += sum;
    slowest = std::max(slowest, most * static_cast<double>(threads) / sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(places.size()) * kDays);
  state.counters["cpu_s"] = cpu_total / static_cast<double>(state.iterations());
  state.counters["cores_got"] = cpu_total / wall_total;
  state.counters["slowest"] = slowest;
}
BENCHMARK(BM_Almanac_SunYearThousandPlaces)
    ->Apply([](benchmark::internal::Benchmark* b) {
      b->Arg(1);
      for (const int threads : {4, 8}) {
        if (threads < bench::Cores()) b->Arg(threads);
      }
      b->Arg(bench::Cores());
    })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
