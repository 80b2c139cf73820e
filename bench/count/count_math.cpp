// Counts the mathematical functions that one call of each ephemeris makes, over the inputs of
// the benchmarks (bench/inputs.h), and writes the mean counts per call as a header:
//   bench_count_math PLANET.DAT OUTPUT.h
// The library's sources are compiled into this program with -fno-builtin, so that every sine,
// cosine, tangent, arc tangent and square root is a call; the definitions below take those calls,
// count them and pass them on to the C library's own functions. A call the optimiser would fold
// at compile time (a function of a constant) is counted here all the same. The arguments taken in
// a sample of the calls are written too, so that a floor can take its functions of the same
// arguments, and the mean length of the result texts.
//
// Built with NUVARI_COUNT_AS_BUILT (bench_count_math_built), the sources are compiled as the
// library is, built-in functions allowed: the counts are then of the calls the built library
// makes into the C library, after the optimiser has folded the functions of constants and merged
// a sine and a cosine of one argument into one sincos (and turned square roots into
// instructions, which the call counts then miss). The header goes to namespace bench::built.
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
  double text_units = 0;         // UTF-16 units per result text, mean over the calls
  double whole_fields = 0;       // numbers without a decimal point in the texts, per call
  double fractional_fields = 0;  // numbers with one, per call
  std::array<double, kFunctionCount> per_call{};
  std::array<std::vector<double>, kFunctionCount> arguments;
};

// What the result texts of calls hold: their UTF-16 units and their numbers (runs of digits with
// at most one decimal point), whole or with a fraction.
struct TextShape {
  std::size_t units = 0;
  std::size_t whole = 0;
  std::size_t fractional = 0;
  TextShape& operator+=(const TextShape& other) {
    units += other.units;
    whole += other.whole;
    fractional += other.fractional;
    return *this;
  }
};

template <class Call>
Mean Count(const char* name, int texts, Call call) {
  counts = {};
  arguments = {};
  TextShape shape;
  for (std::size_t k = 0; k < kCalls; ++k) {
    recording = k % kSampleStride == 0;
    shape += call(k);
  }
  recording = false;
  const auto calls = static_cast<double>(kCalls);
  Mean m{name,
         texts,
         static_cast<double>(shape.units) / calls / texts,
         static_cast<double>(shape.whole) / calls,
         static_cast<double>(shape.fractional) / calls,
         {},
         arguments};
  for (std::size_t f = 0; f < kFunctionCount; ++f) {
    m.per_call[f] = static_cast<double>(counts[f]) / static_cast<double>(kCalls);
  }
  return m;
}

// The shape of the first `count` result texts.
TextShape ShapeOf(const std::array<component::Text, 13>& t, std::size_t count) {
  TextShape shape;
  for (std::size_t i = 0; i < count; ++i) {
    const std::u16string_view text = t[i].view();
    shape.units += text.size();
    bool in_number = false;
    bool point = false;
    for (std::size_t j = 0; j <= text.size(); ++j) {
      const char16_t c = j < text.size() ? text[j] : u' ';
      const bool digit = c >= u'0' && c <= u'9';
      if (digit || (in_number && c == u'.' && !point)) {
        point = point || c == u'.';
        in_number = true;
      } else if (in_number) {
        ++(point ? shape.fractional : shape.whole);
        in_number = false;
        point = false;
      }
    }
  }
  return shape;
}

#ifdef NUVARI_COUNT_AS_BUILT
constexpr const char* kNamespace = "bench::built";
#else
constexpr const char* kNamespace = "bench";
#endif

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
    return ShapeOf(t, 13);
  });
  const Mean moon = Count("CalcMoon", 10, [&](std::size_t k) {
    double lng = bench::Longitude(k);
    nuvari::CalcMoonCall(kPi, dates[k % bench::kDays], times[k % bench::kHours], lng, 6,
                         bench::Latitude(k), u"W", *t[0].address(), *t[1].address(),
                         *t[2].address(), *t[3].address(), n[0], *t[4].address(), n[1],
                         *t[5].address(), *t[6].address(), *t[7].address(), *t[8].address(),
                         *t[9].address(), nuvari::kFalse);
    return ShapeOf(t, 10);
  });
  const Mean planets = Count("CalcPlanets", 6, [&](std::size_t k) {
    nuvari::CalcPlanetsCall(kPi, dates[k % bench::kDays], times[k % bench::kHours], 6,
                            bench::Planet(k), *t[0].address(), *t[1].address(), n[0],
                            *t[2].address(), *t[3].address(), n[1], *t[4].address(),
                            *t[5].address(), n[2], n[3], n[4], n[5], nuvari::kFalse);
    return ShapeOf(t, 6);
  });

  std::FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) return 1;
  std::fprintf(out,
               "#pragma once\n// Written by bench_count_math: the mean number of calls of each "
               "function per ephemeris\n// call over the benchmarks' inputs, and the result "
               "texts of one call.\nnamespace %s {\nstruct MathCounts {\n  const char* "
               "method;\n  int texts;\n  double text_units;\n  double whole_fields;\n  double "
               "fractional_fields;\n",
               kNamespace);
  for (const char* f : kNames) std::fprintf(out, "  double %s;\n", f);
  std::fprintf(out,
               "};\n// The arguments each function took in a sample of the calls, in the order "
               "taken.\nstruct ArgumentPool {\n  const double* values;\n  unsigned long "
               "size;\n};\nstruct MathArguments {\n");
  for (const char* f : kNames) std::fprintf(out, "  ArgumentPool %s;\n", f);
  std::fprintf(out, "};\n");
  for (const Mean& m : {sun, moon, planets}) {
    std::fprintf(out, "inline constexpr MathCounts k%sCounts{\"%s\", %d, %.3f, %.3f, %.3f", m.name,
                 m.name, m.texts, m.text_units, m.whole_fields, m.fractional_fields);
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
    std::printf(" texts %d of %.2f units, %.2f whole and %.2f fractional numbers\n", m.texts,
                m.text_units, m.whole_fields, m.fractional_fields);
  }
  std::fprintf(out, "}  // namespace %s\n", kNamespace);
  return std::fclose(out) == 0 ? 0 : 1;
}
