// The floor of each ephemeris: per iteration, as many sines, cosines, sines and cosines taken
// together (sincos), tangents, arc tangents
// (also those of two arguments and the arc sines and cosines, if any) and square roots as one call
// makes on average over the same inputs (counted by bench_count_math, bench/count), on arguments
// that change from call to call, and as many result texts formatted with the library's own text
// forms and written as texts; for the planets also the element file opened, read and closed once.
// The Moon's floor takes the arguments its call took (a sample written by bench_count_math).
// BM_Table_CalcSun and the others divided by these give each method's ratio to its floor.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>

#include "bench/math_counts.h"
#include "bench/threads.h"
#include "library/core/result_texts.h"
#include "library/ephemeris/sine_cosine.h"
#include "platform/component/text.h"

namespace {

// The number of calls of a function with mean `mean` per iteration at iteration k: over many
// iterations they add up to the mean exactly.
long Share(double mean, std::size_t k) {
  return static_cast<long>(std::floor(mean * static_cast<double>(k + 1))) -
         static_cast<long>(std::floor(mean * static_cast<double>(k)));
}

// Arguments for one function: from its pool of the method's own arguments in turn, when there
// is one, else the shared small ones.
struct ArgumentSource {
  const bench::ArgumentPool* pool = nullptr;
  unsigned long next = 0;
};

void Floor(benchmark::State& state, const bench::MathCounts& c, bool element_file,
           const bench::MathArguments* own_arguments = nullptr) {
  component::Text texts[16];
  std::size_t k = 0;
  double x = 0.1;
  char buffer[8192];
  ArgumentSource sin_source, cos_source, sincos_source, tan_source, atan_source, atan2_source,
      asin_source, acos_source, sqrt_source;
  if (own_arguments != nullptr) {
    sin_source.pool = &own_arguments->sin;
    cos_source.pool = &own_arguments->cos;
    sincos_source.pool = &own_arguments->sincos;
    tan_source.pool = &own_arguments->tan;
    atan_source.pool = &own_arguments->atan;
    atan2_source.pool = &own_arguments->atan2;
    asin_source.pool = &own_arguments->asin;
    acos_source.pool = &own_arguments->acos;
    sqrt_source.pool = &own_arguments->sqrt;
  }
  for (auto _ : state) {
    double sink = 0;
    const auto repeat = [&](double mean, ArgumentSource& source, auto f) {
      const bench::ArgumentPool* pool = source.pool;
      for (long i = Share(mean, k); i > 0; --i) {
        x = x + 0.000123;
        double v = x;
        if (pool != nullptr && pool->size > 0) {
          v = pool->values[source.next];
          source.next = source.next + 1 == pool->size ? 0 : source.next + 1;
        }
        sink += f(v);
      }
    };
    if (element_file) {
      const int fd = ::open(NUVARI_ELEMENT_FILE, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      if (fd >= 0) {
        benchmark::DoNotOptimize(::read(fd, buffer, sizeof buffer));
        ::close(fd);
      }
    }
    const bool own = own_arguments != nullptr;
    repeat(c.sin, sin_source, [](double v) { return std::sin(v); });
    repeat(c.cos, cos_source, [](double v) { return std::cos(v); });
    repeat(c.sincos, sincos_source, [](double v) {
      double s, co;
      nuvari::SineCosine(v, s, co);
      return s + co;
    });
    repeat(c.tan, tan_source, [](double v) { return std::tan(v); });
    repeat(c.atan, atan_source, [](double v) { return std::atan(v); });
    repeat(c.atan2, atan2_source, [](double v) { return std::atan2(v, 0.7); });
    repeat(c.asin, asin_source, [own](double v) { return std::asin(own ? v : v * 0.1); });
    repeat(c.acos, acos_source, [own](double v) { return std::acos(own ? v : v * 0.1); });
    repeat(c.sqrt, sqrt_source, [](double v) { return std::sqrt(v); });
    for (int t = 0; t < c.texts; ++t) {
      nuvari::ResultText text;
      const double v = sink + t * 17.3;
      text.TwoDigit(v).Append(u' ').TwoDigit(std::fmod(v, 60)).Append(u' ').Masked(v / 7, 2);
      texts[t] = component::Text(text.view());
    }
    benchmark::DoNotOptimize(sink);
    if (x > 1.4) x = 0.1;
    ++k;
  }
  state.counters["calls_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Floor_CalcSun(benchmark::State& s) { Floor(s, bench::kCalcSunCounts, false); }
// The lunar theory takes its sines and cosines of arguments of up to about 64 radians, most of
// them beyond the range that needs no reduction; its floor takes the same arguments.
void BM_Floor_CalcMoon(benchmark::State& s) {
  Floor(s, bench::kCalcMoonCounts, false, &bench::kCalcMoonArguments);
}
// The former floor of the Moon, on the small arguments the others take, for comparison.
void BM_Floor_CalcMoonSmallArguments(benchmark::State& s) {
  Floor(s, bench::kCalcMoonCounts, false);
}
void BM_Floor_CalcPlanets(benchmark::State& s) { Floor(s, bench::kCalcPlanetsCounts, true); }
BENCHMARK(BM_Floor_CalcSun);
BENCHMARK(BM_Floor_CalcMoon);
BENCHMARK(BM_Floor_CalcMoonSmallArguments);
BENCHMARK(BM_Floor_CalcPlanets);
// The planets' floor on one thread per core: the element file that every call opens and closes
// takes the process's table of descriptors each time, which the threads share; this shows how
// far the floor itself scales.
BENCHMARK(BM_Floor_CalcPlanets)
    ->Name("BM_Threads_FloorCalcPlanets")
    ->UseRealTime()
    ->Threads(1)
    ->Apply(bench::ThreadCounts);

}  // namespace
