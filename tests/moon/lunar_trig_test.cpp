// The sines and cosines of the lunar ephemeris: the sine and cosine taken together give the very
// bits of the two functions, and one call takes no sine or cosine twice of the same argument.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "library/ephemeris/sine_cosine.h"
#include "tests/moon/moon_call.h"
#include "tests/support/row_name.h"

// The sine, cosine and sincos of this test program: each passes the call on to the C library's
// own function and, while a thread records, notes the argument.
namespace {

enum Trig { kSine, kCosine };
thread_local bool recording = false;
thread_local std::vector<std::pair<Trig, double>>* taken = nullptr;

void Note(Trig trig, double x) {
  if (recording && taken != nullptr) taken->emplace_back(trig, x);
}

template <class F>
F Real(const char* name) {
  void* address = ::dlsym(RTLD_NEXT, name);
  if (address == nullptr) std::abort();
  return reinterpret_cast<F>(address);
}

}  // namespace

extern "C" {
double sin(double x) {
  static const auto f = Real<double (*)(double)>("sin");
  Note(kSine, x);
  return f(x);
}
double cos(double x) {
  static const auto f = Real<double (*)(double)>("cos");
  Note(kCosine, x);
  return f(x);
}
void sincos(double x, double* s, double* c) {
  static const auto f = Real<void (*)(double, double*, double*)>("sincos");
  Note(kSine, x);
  Note(kCosine, x);
  f(x, s, c);
}
}

namespace nuvari {
namespace {

using testing_moon::CallCalcMoon;
using testing_moon::MoonInputs;
using testing_moon::MoonVariables;

std::uint64_t Bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// The series take a sine and a cosine of one argument together; that is only right while the
// pair is bit for bit the two functions, on every kind of argument.
TEST(SineCosineTest, GivesTheBitsOfSinAndCos) {
  // Called through pointers, so that the compiler cannot merge the two calls into one.
  double (*volatile sine)(double) = &::sin;
  double (*volatile cosine)(double) = &::cos;
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> arguments = {0.0,
                                   -0.0,
                                   inf,
                                   -inf,
                                   std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::denorm_min(),
                                   std::numeric_limits<double>::min(),
                                   std::numeric_limits<double>::max(),
                                   -std::numeric_limits<double>::max(),
                                   0.855469,
                                   2.426265,
                                   105414350.0,
                                   3.141592653589793,
                                   1.5707963267948966,
                                   6.283185307179586};
  for (std::size_t i = 0, n = arguments.size(); i < n; ++i) {
    arguments.push_back(std::nextafter(arguments[i], inf));
    arguments.push_back(std::nextafter(arguments[i], -inf));
  }
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> unit(-1, 1);
  // Mostly the lunar and nutation series' range (tens of radians), then wider, then any bits.
  for (int i = 0; i < 700000; ++i) arguments.push_back(unit(random) * 64);
  for (int i = 0; i < 200000; ++i) arguments.push_back(unit(random) * 1e6);
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t b = random();
    double v;
    std::memcpy(&v, &b, sizeof v);
    arguments.push_back(v);
  }
  long differing = 0;
  for (double x : arguments) {
    double s, c;
    SineCosine(x, s, c);
    if (Bits(s) != Bits(sine(x)) || Bits(c) != Bits(cosine(x))) {
      if (++differing <= 5) ADD_FAILURE() << "sincos differs at " << std::hexfloat << x;
    }
  }
  EXPECT_EQ(differing, 0) << "of " << arguments.size() << " arguments";
}

struct RepeatCase {
  const char* name;
  MoonInputs inputs;
};
void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }

class CalcMoonTrigTest : public ::testing::TestWithParam<RepeatCase> {};

// The arguments of the lunar series, of the nutation and of the Sun's theory, mostly beyond a
// quarter turn, are formed once per instant: a position computed twice takes some ninety of
// them again, a nutation thirteen. A few repeats are not work done twice: the phase forms the
// Moon's mean anomaly as the nutation does, by other steps that may give the same bits, and an
// optimised build takes the cosine with the sine of Kepler's last anomaly, which the Sun's
// radius vector takes again. (The small angles, the latitudes of the Moon and of the observer,
// the declination and the parallax, go to several conversions and are not counted.)
constexpr double kQuarterTurn = 1.5707963267948966;
constexpr int kCoincidences = 3;

TEST_P(CalcMoonTrigTest, TakesNoSeriesArgumentTwice) {
  const MoonInputs& inputs = GetParam().inputs;
  MoonVariables v(inputs);
  std::vector<std::pair<Trig, double>> arguments;
  taken = &arguments;
  recording = true;
  CallCalcMoon(inputs, v);
  recording = false;
  taken = nullptr;
  ASSERT_GT(arguments.size(), 100u);

  std::map<std::pair<Trig, std::uint64_t>, int> times;
  for (const auto& [trig, x] : arguments) {
    if (!(std::fabs(x) <= kQuarterTurn)) ++times[{trig, Bits(x)}];
  }
  int repeated = 0;
  std::ostringstream list;
  list << std::hexfloat;
  for (const auto& [key, n] : times) {
    if (n < 2) continue;
    repeated += n - 1;
    if (repeated <= 8) {
      list << (key.first == kSine ? " sin " : " cos ");
      double x;
      std::memcpy(&x, &key.second, sizeof x);
      list << x << " x" << n;
    }
  }
  EXPECT_LE(repeated, kCoincidences) << "repeated:" << list.str();
}

MoonInputs With(double latitude, std::u16string time, std::u16string date = u"12/23/1997") {
  MoonInputs inputs;
  inputs.Platz = latitude;
  inputs.Ptime = std::move(time);
  inputs.Pdate = std::move(date);
  return inputs;
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CalcMoonTrigTest,
    ::testing::Values(RepeatCase{"Demonstration", MoonInputs{}},
                      RepeatCase{"SouthernEvening", With(-33.9, u"21:40", u"06/02/2024")},
                      RepeatCase{"NearMidnight", With(51.5, u"23:55", u"03/14/2031")},
                      RepeatCase{"FarNorthNoRising", With(80, u"12:00", u"06/20/2024")}),
    testing_support::RowName());

}  // namespace
}  // namespace nuvari
