// The solar ephemeris in a loop, with a count of the heap allocations it makes per call.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "library/core/calendar.h"
#include "library/core/result_texts.h"
#include "library/ephemeris/solar_position.h"
#include "library/face/method_calls.h"
#include "platform/component/text.h"

// Every operator new of the program is counted; the result texts themselves are allocated by
// the component layer's TextAlloc, which does not go through it. The pair below allocates with
// malloc and frees with free; g++ cannot see that they belong together once it inlines them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr double kPi = 3.141592653589793;

struct SunOutputs {
  double TrueDistance = 0;
  std::array<component::Text, 13> texts;
};

void CallSun(std::u16string_view Pdate, SunOutputs& out) {
  auto& t = out.texts;
  nuvari::CalcSunCall(kPi, Pdate, u"12:15", 89.03, 6, 42.41, u"W", u"N", u"S", *t[0].address(),
                      out.TrueDistance, *t[1].address(), *t[2].address(), *t[3].address(),
                      *t[4].address(), *t[5].address(), *t[6].address(), *t[7].address(),
                      *t[8].address(), *t[9].address(), *t[10].address(), *t[11].address(),
                      *t[12].address(), nuvari::kFalse);
}

// The demonstration call; "allocations_per_call" must stay 0.
void BM_CalcSun(benchmark::State& state) {
  SunOutputs out;
  const long before = allocations.load();
  for (auto _ : state) {
    CallSun(u"12/23/1997", out);
    benchmark::DoNotOptimize(out.TrueDistance);
  }
  state.counters["allocations_per_call"] = benchmark::Counter(
      static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CalcSun);

// A year of daily calls, one date per iteration.
void BM_CalcSunYear(benchmark::State& state) {
  std::array<std::u16string, 366> dates;
  const double first = nuvari::DayNumber(1, 12, 1997);
  for (std::size_t k = 0; k < dates.size(); ++k) {
    std::int16_t y = 0, m = 0;
    double d = 0;
    nuvari::CalcCalendarDate(first + static_cast<double>(k), y, m, d);
    const int day = static_cast<int>(d);
    dates[k] = {static_cast<char16_t>(u'0' + m / 10),
                static_cast<char16_t>(u'0' + m % 10),
                u'/',
                static_cast<char16_t>(u'0' + day / 10),
                static_cast<char16_t>(u'0' + day % 10),
                u'/',
                u'1',
                u'9',
                static_cast<char16_t>(u'0' + (y % 100) / 10),
                static_cast<char16_t>(u'0' + y % 10)};
  }
  SunOutputs out;
  std::size_t k = 0;
  const long before = allocations.load();
  for (auto _ : state) {
    CallSun(dates[k], out);
    k = k + 1 == dates.size() ? 0 : k + 1;
  }
  state.counters["allocations_per_call"] = benchmark::Counter(
      static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CalcSunYear);

void BM_SolarPosition(benchmark::State& state) {
  double D = 35786.2604167;
  for (auto _ : state) {
    benchmark::DoNotOptimize(nuvari::SolarPosition(D));
    D = D + 0.001;
  }
}
BENCHMARK(BM_SolarPosition);

void BM_ResultTexts(benchmark::State& state) {
  for (auto _ : state) {
    nuvari::ResultText t;
    t.TwoDigit(-23).Append(u' ').TwoDigit(25).Append(u' ').TwoDigit(21.4).Masked(32.5727961, 4);
    benchmark::DoNotOptimize(t.view().data());
  }
}
BENCHMARK(BM_ResultTexts);

}  // namespace
