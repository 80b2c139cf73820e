// Counts the mathematical functions that one call of each ephemeris makes, over the inputs of
// the benchmarks (bench/inputs.h), and writes the mean counts per call as a header:
//   bench_count_math PLANET.DAT OUTPUT.h
// The library's sources are compiled into this program with -fno-builtin, so that every sine,
// cosine, tangent, arc tangent and square root is a call; the definitions below take those calls,
// count them and pass them on to the C library's own functions. A call the optimiser would fold
// at compile time (a function of a constant) is counted here all the same. The arguments taken in
// a sample of the calls are written too, so that a floor can take its functions of the same
// arguments.
#include <dlfcn.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/inputs.h"
#include "library/core/fields.h"
#include "library/face/method_calls.h"
#include "library/planets/element_file.h"
#include "platform/component/text.h"

namespace {

enum Function { kSin, kCos, kSincos, kTan, kAtan, kAtan2, kAsin, kAcos, kSqrt, kFunctionCount };
constexpr const char* kNames[kFunctionCount] = {"sin",   "cos",  "sincos", "tan", "atan",
                                                "atan2", "asin", "acos",   "sqrt"};
std::array<long, kFunctionCount> counts{};
// The arguments of every call while `recording` (the first argument of atan2).
bool recording = false;
std::array<std::vector<double>, kFunctionCount> arguments;

void Take(Function f, double x) {
  ++counts[f];
  if (recording && x - x == 0) arguments[f].push_back(x);  // finite ones only
}

template <class F>
F Real(const char* name) {
  void* address = ::dlsym(RTLD_NEXT, name);
  if (address == nullptr) std::abort();
  return reinterpret_cast<F>(address);
}

using Unary = double (*)(double);
using Binary = double (*)(double, double);
using Both = void (*)(double, double*, double*);

}  // namespace

extern "C" {
double sin(double x) {
  static const Unary f = Real<Unary>("sin");
  Take(kSin, x);
  return f(x);
}
double cos(double x) {
  static const Unary f = Real<Unary>("cos");
  Take(kCos, x);
  return f(x);
}
void sincos(double x, double* s, double* c) {
  static const Both f = Real<Both>("sincos");
  Take(kSincos, x);
  f(x, s, c);
}
double tan(double x) {
  static const Unary f = Real<Unary>("tan");
  Take(kTan, x);
  return f(x);
}
double atan(double x) {
  static const Unary f = Real<Unary>("atan");
  Take(kAtan, x);
  return f(x);
}
double atan2(double y, double x) {
  static const Binary f = Real<Binary>("atan2");
  Take(kAtan2, y);
  return f(y, x);
}
double asin(double x) {
  static const Unary f = Real<Unary>("asin");
  Take(kAsin, x);
  return f(x);
}
double acos(double x) {
  static const Unary f = Real<Unary>("acos");
  Take(kAcos, x);
  return f(x);
}
double sqrt(double x) {
  static const Unary f = Real<Unary>("sqrt");
  Take(kSqrt, x);
  return f(x);
}
}

namespace {

constexpr double kPi = 3.141592653589793;
constexpr std::size_t kCalls = bench::kDays * 8;  // every date, hour and planet several times

// The arguments are kept from every 367th call: eight calls on eight dates at eight hours.
constexpr std::size_t kSampleStride = 367;

struct Mean {
  const char* name;
  int texts;
  std::array<double, kFunctionCount> per_call{};
  std::array<std::vector<double>, kFunctionCount> arguments;
};

template <class Call>
Mean Count(const char* name, int texts, Call call) {
  counts = {};
  arguments = {};
  for (std::size_t k = 0; k < kCalls; ++k) {
    recording = k % kSampleStride == 0;
    call(k);
  }
  recording = false;
  Mean m{name, texts, {}, arguments};
  for (std::size_t f = 0; f < kFunctionCount; ++f) {
    m.per_call[f] = static_cast<double>(counts[f]) / static_cast<double>(kCalls);
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_count_math PLANET.DAT OUTPUT.h\n");
    return 2;
  }
  nuvari::SetElementFileForTesting(argv[1]);
  const auto& dates = bench::Dates();
  const auto& times = bench::Times();
  std::array<component::Text, 13> t;
  double n[6] = {};
  const Mean sun = Count("CalcSun", 13, [&](std::size_t k) {
    nuvari::CalcSunCall(kPi, dates[k % bench::kDays], times[k % bench::kHours], bench::Longitude(k),
                        6, bench::Latitude(k), u"W", u"N", u"S", *t[0].address(), n[0],
                        *t[1].address(), *t[2].address(), *t[3].address(), *t[4].address(),
                        *t[5].address(), *t[6].address(), *t[7].address(), *t[8].address(),
                        *t[9].address(), *t[10].address(), *t[11].address(), *t[12].address(),
                        nuvari::kFalse);
  });
  const Mean moon = Count("CalcMoon", 10, [&](std::size_t k) {
    double lng = bench::Longitude(k);
    nuvari::CalcMoonCall(kPi, dates[k % bench::kDays], times[k % bench::kHours], lng, 6,
                         bench::Latitude(k), u"W", *t[0].address(), *t[1].address(),
                         *t[2].address(), *t[3].address(), n[0], *t[4].address(), n[1],
                         *t[5].address(), *t[6].address(), *t[7].address(), *t[8].address(),
                         *t[9].address(), nuvari::kFalse);
  });
  const Mean planets = Count("CalcPlanets", 6, [&](std::size_t k) {
    nuvari::CalcPlanetsCall(kPi, dates[k % bench::kDays], times[k % bench::kHours], 6,
                            bench::Planet(k), *t[0].address(), *t[1].address(), n[0],
                            *t[2].address(), *t[3].address(), n[1], *t[4].address(),
                            *t[5].address(), n[2], n[3], n[4], n[5], nuvari::kFalse);
  });

  std::FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) return 1;
  std::fprintf(out,
               "#pragma once\n// Written by bench_count_math: the mean number of calls of each "
               "function per ephemeris\n// call over the benchmarks' inputs, and the result "
               "texts of one call.\nnamespace bench {\nstruct MathCounts {\n  const char* "
               "method;\n  int texts;\n");
  for (const char* f : kNames) std::fprintf(out, "  double %s;\n", f);
  std::fprintf(out,
               "};\n// The arguments each function took in a sample of the calls, in the order "
               "taken.\nstruct ArgumentPool {\n  const double* values;\n  unsigned long "
               "size;\n};\nstruct MathArguments {\n");
  for (const char* f : kNames) std::fprintf(out, "  ArgumentPool %s;\n", f);
  std::fprintf(out, "};\n");
  for (const Mean& m : {sun, moon, planets}) {
    std::fprintf(out, "inline constexpr MathCounts k%sCounts{\"%s\", %d", m.name, m.name, m.texts);
    for (double c : m.per_call) std::fprintf(out, ", %.3f", c);
    std::fprintf(out, "};\n");
    for (std::size_t f = 0; f < kFunctionCount; ++f) {
      if (m.arguments[f].empty()) continue;
      std::fprintf(out, "inline constexpr double k%sArguments_%s[] = {", m.name, kNames[f]);
      for (std::size_t i = 0; i < m.arguments[f].size(); ++i) {
        std::fprintf(out, "%s%a", i % 8 == 0 ? "\n  " : " ", m.arguments[f][i]);
        if (i + 1 < m.arguments[f].size()) std::fprintf(out, ",");
      }
      std::fprintf(out, "};\n");
    }
    std::fprintf(out, "inline constexpr MathArguments k%sArguments{", m.name);
    for (std::size_t f = 0; f < kFunctionCount; ++f) {
      if (m.arguments[f].empty()) {
        std::fprintf(out, "%s{nullptr, 0}", f == 0 ? "" : ", ");
      } else {
        std::fprintf(out, "%s{k%sArguments_%s, %zu}", f == 0 ? "" : ", ", m.name, kNames[f],
                     m.arguments[f].size());
      }
    }
    std::fprintf(out, "};\n");
    std::printf("%s:", m.name);
    for (std::size_t f = 0; f < kFunctionCount; ++f)
      std::printf(" %s %.3f", kNames[f], m.per_call[f]);
    std::printf(" texts %d\n", m.texts);
  }
  std::fprintf(out, "}  // namespace bench\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
