// The lunar ephemeris in a loop, and its lunar theory alone. (That CalcMoon allocates nothing on
// the heap beyond its result texts is checked by the Moon's tests.)
#include <benchmark/benchmark.h>

#include <array>

#include "library/core/fields.h"
#include "library/face/method_calls.h"
#include "library/moon/lunar_position.h"
#include "platform/component/text.h"

namespace {

constexpr double kPi = 3.141592653589793;

struct MoonOutputs {
  double Distancetomoon = 0;
  double Phase = 0;
  std::array<component::Text, 10> texts;
};

void CallMoon(std::u16string_view Pdate, std::u16string_view Ptime, MoonOutputs& out) {
  auto& t = out.texts;
  double Lng = 89.03;
  nuvari::CalcMoonCall(kPi, Pdate, Ptime, Lng, 6, 42.41, u"W", *t[0].address(), *t[1].address(),
                       *t[2].address(), *t[3].address(), out.Distancetomoon, *t[4].address(),
                       out.Phase, *t[5].address(), *t[6].address(), *t[7].address(),
                       *t[8].address(), *t[9].address(), nuvari::kFalse);
}

// The demonstration call.
void BM_CalcMoon(benchmark::State& state) {
  MoonOutputs out;
  for (auto _ : state) {
    CallMoon(u"12/23/1997", u"12:15", out);
    benchmark::DoNotOptimize(out.Phase);
  }
}
BENCHMARK(BM_CalcMoon);

// Every hour of one day in turn.
void BM_CalcMoonDay(benchmark::State& state) {
  std::array<std::array<char16_t, 5>, 24> times{};
  for (std::size_t h = 0; h < times.size(); ++h) {
    times[h] = {static_cast<char16_t>(u'0' + h / 10), static_cast<char16_t>(u'0' + h % 10), u':',
                u'3', u'0'};
  }
  MoonOutputs out;
  std::size_t h = 0;
  for (auto _ : state) {
    CallMoon(u"12/23/1997", std::u16string_view(times[h].data(), times[h].size()), out);
    benchmark::DoNotOptimize(out.Phase);
    h = h + 1 == times.size() ? 0 : h + 1;
  }
}
BENCHMARK(BM_CalcMoonDay);

void BM_MoonPosition(benchmark::State& state) {
  double d = 35786.2604167;
  for (auto _ : state) {
    benchmark::DoNotOptimize(nuvari::MoonPosition(d));
    d = d + 0.001;
  }
}
BENCHMARK(BM_MoonPosition);

}  // namespace
