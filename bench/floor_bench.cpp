// The floor of each ephemeris: per iteration, only what one call must do, each at its measured
// cost. bench_count_math counts, over the benchmarks' inputs, the calls into the C library that
// one call makes: the sines, cosines, sines and cosines of one argument (sincos), tangents, arc
// tangents (also those of two arguments and the arc sines and cosines, if any) as the built
// library makes them (bench::built: functions of constants folded, a sine and a cosine of one
// argument merged), and the square roots (bench: the built library's are instructions, not
// calls). The floor makes as many, of the arguments the method's calls took (a sample written by
// bench_count_math), forms as many numbers as its texts hold (a whole one from its integer, one
// with a fraction by the shortest conversion that reads back), writes as many result texts of the
// method's mean length (the allocation and the copy of each), and for the planets makes the one
// status call on the element file's name in a handle of its folder that proves the kept numbers.
// Around each call, the arithmetic that no term of a series goes without: its argument a
// multiple of an element plus the rest, its value times a coefficient into a sum (two products
// and two sums, with values the optimiser cannot know). Nothing else is counted: not the
// arithmetic beyond that (the further multiples of an argument, the polynomials), nor the
// reading of the input texts, nor the call through the function table.
// BM_Table_CalcSun and the others divided by these give each method's ratio to its floor.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>

#include "bench/math_calls_built.h"
#include "bench/math_counts.h"
#include "bench/threads.h"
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

// A handle of the folder of the element file beside libnuvari.so, as the library holds one.
int ElementFolder() {
  static const int folder = [] {
    std::string path = NUVARI_ELEMENT_FILE;
    path.resize(path.rfind('/'));
    return ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }();
  return folder;
}

// What the floor of one method makes: the built library's calls (`built`), the square roots
// (`all`: counted as calls), on the method's own arguments (`arguments`, a sincos falling back
// on the cosines' arguments when the method has none of its own), its texts, and the element
// file's status call when `element_file`.
void Floor(benchmark::State& state, const bench::built::MathCounts& built,
           const bench::MathCounts& all, const bench::MathArguments& arguments, bool element_file,
           bool small_arguments = false, bool arithmetic = true) {
  component::Text texts[16];
  char16_t units[64];
  for (char16_t& u : units) u = u'7';
  std::size_t k = 0;
  double x = 0.1;
  ArgumentSource sin_source, cos_source, sincos_source, tan_source, atan_source, atan2_source,
      asin_source, acos_source, sqrt_source;
  if (!small_arguments) {
    sin_source.pool = &arguments.sin;
    cos_source.pool = &arguments.cos;
    sincos_source.pool = arguments.sincos.size > 0 ? &arguments.sincos : &arguments.cos;
    tan_source.pool = &arguments.tan;
    atan_source.pool = &arguments.atan;
    atan2_source.pool = &arguments.atan2;
    asin_source.pool = &arguments.asin;
    acos_source.pool = &arguments.acos;
    sqrt_source.pool = &arguments.sqrt;
  }
  const int folder = element_file ? ElementFolder() : -1;
  // The multiple of an element, the rest of an argument and a term's coefficient: values the
  // optimiser cannot know, so that their products and sums are made at each call.
  double multiple = 1.0;
  double rest = 0.0;
  double coefficient = 1.0;
  benchmark::DoNotOptimize(multiple);
  benchmark::DoNotOptimize(rest);
  benchmark::DoNotOptimize(coefficient);
  for (auto _ : state) {
    double sink = 0;
    // Each call with the arithmetic around it that no term goes without: its argument a multiple
    // of an element plus the rest (one product, one sum; the argument stays the method's own),
    // its value times a coefficient into a sum (one product, one sum).
    const auto repeat = [&](double mean, ArgumentSource& source, auto f) {
      const bench::ArgumentPool* pool = source.pool;
      for (long i = Share(mean, k); i > 0; --i) {
        x = x + 0.000123;
        double v = x;
        if (pool != nullptr && pool->size > 0) {
          v = pool->values[source.next];
          source.next = source.next + 1 == pool->size ? 0 : source.next + 1;
        }
        if (arithmetic) {
          sink = sink + coefficient * f(multiple * v + rest);
        } else {
          sink += f(v);
        }
      }
    };
    if (element_file) {
      struct stat status {};
      benchmark::DoNotOptimize(::fstatat(folder, "Planet.dat", &status, 0));
      sink += static_cast<double>(status.st_size);
    }
    const bool own = !small_arguments;
    repeat(built.sin, sin_source, [](double v) { return std::sin(v); });
    repeat(built.cos, cos_source, [](double v) { return std::cos(v); });
    repeat(built.sincos, sincos_source, [](double v) {
      double s, co;
      nuvari::SineCosine(v, s, co);
      return s + co;
    });
    repeat(built.tan, tan_source, [](double v) { return std::tan(v); });
    repeat(built.atan, atan_source, [](double v) { return std::atan(v); });
    repeat(built.atan2, atan2_source, [](double v) { return std::atan2(v, 0.7); });
    repeat(built.asin, asin_source, [own](double v) { return std::asin(own ? v : v * 0.1); });
    repeat(built.acos, acos_source, [own](double v) { return std::acos(own ? v : v * 0.1); });
    repeat(all.sqrt, sqrt_source, [](double v) { return std::sqrt(v); });
    // The numbers of the texts formed: the whole ones from their integers, those with a fraction
    // by the shortest conversion that reads back as the value. Then the texts, of the units
    // spread so that they add up to the method's mean over the iterations.
    char digits[32];
    for (long i = Share(all.whole_fields, k); i > 0; --i) {
      const auto whole = static_cast<unsigned>(sink * 7 + static_cast<double>(i)) % 360;
      sink += static_cast<double>(std::to_chars(digits, digits + sizeof digits, whole).ptr[-1]);
    }
    for (long i = Share(all.fractional_fields, k); i > 0; --i) {
      const double fraction = sink * 0.001 + static_cast<double>(i) * 0.1;
      sink += static_cast<double>(std::to_chars(digits, digits + sizeof digits, fraction).ptr[-1]);
    }
    const long total = Share(all.texts * all.text_units, k);
    for (int t = 0; t < all.texts; ++t) {
      const long length = total / all.texts + (t < total % all.texts ? 1 : 0);
      units[0] = static_cast<char16_t>(u'0' + static_cast<int>(sink) % 10);
      texts[t] = component::Text(std::u16string_view(units, static_cast<std::size_t>(length)));
    }
    benchmark::DoNotOptimize(sink);
    benchmark::DoNotOptimize(texts);
    if (x > 1.4) x = 0.1;
    ++k;
  }
  state.counters["calls_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Floor_CalcSun(benchmark::State& s) {
  Floor(s, bench::built::kCalcSunCounts, bench::kCalcSunCounts, bench::kCalcSunArguments, false);
}
void BM_Floor_CalcMoon(benchmark::State& s) {
  Floor(s, bench::built::kCalcMoonCounts, bench::kCalcMoonCounts, bench::kCalcMoonArguments, false);
}
// The Moon's floor on small arguments (0.1 to 1.4 radians, which need no reduction), for
// comparison: the lunar series take most of theirs beyond 2.4 radians.
void BM_Floor_CalcMoonSmallArguments(benchmark::State& s) {
  Floor(s, bench::built::kCalcMoonCounts, bench::kCalcMoonCounts, bench::kCalcMoonArguments, false,
        true);
}
// The Moon's floor without the products and sums around its calls, for comparison: what they
// add beside the calls.
void BM_Floor_CalcMoonCallsAlone(benchmark::State& s) {
  Floor(s, bench::built::kCalcMoonCounts, bench::kCalcMoonCounts, bench::kCalcMoonArguments, false,
        false, false);
}
void BM_Floor_CalcPlanets(benchmark::State& s) {
  Floor(s, bench::built::kCalcPlanetsCounts, bench::kCalcPlanetsCounts,
        bench::kCalcPlanetsArguments, true);
}
BENCHMARK(BM_Floor_CalcSun);
BENCHMARK(BM_Floor_CalcMoon);
BENCHMARK(BM_Floor_CalcMoonSmallArguments);
BENCHMARK(BM_Floor_CalcMoonCallsAlone);
BENCHMARK(BM_Floor_CalcPlanets);
// The planets' floor on one thread per core: the status call of every thread looks the name up
// in the one folder handle; this shows how far the floor itself scales.
BENCHMARK(BM_Floor_CalcPlanets)
    ->Name("BM_Threads_FloorCalcPlanets")
    ->UseRealTime()
    ->Threads(1)
    ->Apply(bench::ThreadCounts);

}  // namespace
