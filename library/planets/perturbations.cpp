#include "library/planets/perturbations.h"
// Reference: J. Meeus, Astronomical Formulae for Calculators, the planets: the periodic
// perturbations of Mercury, Venus and Mars in the mean anomalies, and those of Jupiter to
// Neptune in the arguments v, P, Q, S, V, W, zeta and G, H.

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "library/core/constants.h"
#include "library/core/numeric.h"
#include "library/planets/perturbation_tables.h"

namespace nuvari {
namespace {

using perturbation::Body;
using perturbation::Coefficient;
using perturbation::CosineTerm;
using perturbation::SeriesTerm;
using perturbation::Sign;
using perturbation::Trig;
using perturbation::Wave;
using perturbation::WaveGroup;
using perturbation::WaveTerm;

// An angle of the outer planets' theory, radians, reduced into 0..2 pi with the floor, so that
// dates before 1900 land in the same range.
double ReduceAngle(double x) noexcept { return RemoveWholeTurns(x, kFullTurn); }

double AnomalyOf(Body body, const MeanAnomalies& m, double ME) noexcept {
  return body == Body::ME ? ME : m[static_cast<std::size_t>(body)];
}

// Sum of coefficient * cos(argument) in table order.
double SumCosines(std::span<const CosineTerm> terms, const MeanAnomalies& m, double ME) noexcept {
  double sum = 0;
  for (const CosineTerm& t : terms) {
    const double argument = (t.ka * AnomalyOf(t.a, m, ME) + t.kb * AnomalyOf(t.b, m, ME)) + t.phase;
    sum += t.coefficient * std::cos(argument);
  }
  return sum;
}

// The angles shared by Jupiter to Neptune, from T alone.
struct OuterArguments {
  double v, P, Q, S, V, W;
};

OuterArguments ComputeOuterArguments(double T) noexcept {
  OuterArguments o;
  o.v = T / 5 + 0.1;
  o.P = ReduceAngle(52.9691 * T + 4.14473);
  o.Q = ReduceAngle(21.32991 * T + 4.641118);
  o.S = ReduceAngle(7.478172 * T + 4.250177);
  o.V = 5 * o.Q - 2 * o.P;
  o.W = 2 * o.P - 6 * o.Q + 3 * o.S;
  return o;
}

using TrigValues = std::array<double, static_cast<std::size_t>(Trig::Count)>;

double& At(TrigValues& values, Trig which) noexcept {
  return values[static_cast<std::size_t>(which)];
}

// The values that a planet's series use, taken from its tables, so that no sine or cosine is
// computed that none of its terms multiplies.
using TrigSet = std::uint32_t;
static_assert(static_cast<unsigned>(Trig::Count) <= 32);

constexpr TrigSet Bit(Trig which) noexcept { return TrigSet{1} << static_cast<unsigned>(which); }
constexpr bool Needs(TrigSet set, Trig which) noexcept { return (set & Bit(which)) != 0; }
// A sine and a cosine of one argument go together (the compiler makes them one call).
constexpr bool NeedsEither(TrigSet set, Trig sine, Trig cosine) noexcept {
  return Needs(set, sine) || Needs(set, cosine);
}

constexpr TrigSet UsedBy(std::initializer_list<std::span<const SeriesTerm>> series) noexcept {
  TrigSet used = 0;
  for (const std::span<const SeriesTerm> terms : series) {
    for (const SeriesTerm& term : terms) used |= Bit(term.a) | Bit(term.b);
  }
  return used;
}

constexpr TrigSet kJupiterTrig = UsedBy({perturbation::kJupiterJ1, perturbation::kJupiterJ2,
                                         perturbation::kJupiterJ3, perturbation::kJupiterJ4});
constexpr TrigSet kSaturnTrig =
    UsedBy({perturbation::kSaturnS1, perturbation::kSaturnS2, perturbation::kSaturnS3,
            perturbation::kSaturnS4, perturbation::kSaturnS5});

// The arguments whose multiples the series take.
enum class Argument : unsigned char { kQ, kV, kZeta, kChi, kCount };

// A sine and a cosine of one multiple of an argument, in the series' own order.
struct MultipleTrig {
  Trig sine;
  Trig cosine;
  Argument argument;
  double multiple;  // 1 gives the argument itself: the product is exact
};
constexpr MultipleTrig kMultipleTrigs[] = {{Trig::SinQ, Trig::CosQ, Argument::kQ, 1},
                                           {Trig::Sin2Q, Trig::Cos2Q, Argument::kQ, 2},
                                           {Trig::Sin3Q, Trig::Cos3Q, Argument::kQ, 3},
                                           {Trig::Sin4Q, Trig::Cos4Q, Argument::kQ, 4},
                                           {Trig::SinV, Trig::CosV, Argument::kV, 1},
                                           {Trig::Sin2V, Trig::Cos2V, Argument::kV, 2},
                                           {Trig::SinZeta, Trig::CosZeta, Argument::kZeta, 1},
                                           {Trig::Sin2Zeta, Trig::Cos2Zeta, Argument::kZeta, 2},
                                           {Trig::Sin3Zeta, Trig::Cos3Zeta, Argument::kZeta, 3},
                                           {Trig::Sin4Zeta, Trig::Cos4Zeta, Argument::kZeta, 4},
                                           {Trig::Sin5Zeta, Trig::Cos5Zeta, Argument::kZeta, 5},
                                           {Trig::Sin2Chi, Trig::Cos2Chi, Argument::kChi, 2},
                                           {Trig::Sin3Chi, Trig::Cos3Chi, Argument::kChi, 3}};

// The values in `needed` (with the partner of a sine or cosine); the others stay zero, and no
// term reads them.
TrigValues ComputeTrigValues(const OuterArguments& o, TrigSet needed) noexcept {
  TrigValues t{};
  const double zeta = o.Q - o.P;
  const double chi = o.S - o.Q;
  const std::array<double, static_cast<std::size_t>(Argument::kCount)> arguments = {o.Q, o.V, zeta,
                                                                                    chi};
  At(t, Trig::One) = 1;
  for (const MultipleTrig& m : kMultipleTrigs) {
    if (!NeedsEither(needed, m.sine, m.cosine)) continue;
    const double x = m.multiple * arguments[static_cast<std::size_t>(m.argument)];
    At(t, m.sine) = std::sin(x);
    At(t, m.cosine) = std::cos(x);
  }
  if (Needs(needed, Trig::SinW)) At(t, Trig::SinW) = std::sin(o.W);
  return t;
}

// Sum of coefficient * (a * b) in table order, the coefficient a polynomial in v.
double SumSeries(std::span<const SeriesTerm> terms, TrigValues& t, double v) noexcept {
  const double v2 = v * v;
  double sum = 0;
  for (const SeriesTerm& term : terms) {
    const double coefficient = (term.c0 + term.c1 * v) + term.c2 * v2;
    sum += coefficient * (At(t, term.a) * At(t, term.b));
  }
  return sum;
}

void Mercury(const MeanAnomalies& m, double ME, Perturbations& p) noexcept {
  p.dlambda = SumCosines(perturbation::kMercuryLongitude, m, ME);
  p.dr = SumCosines(perturbation::kMercuryRadius, m, ME);
}

void Venus(double T, const MeanAnomalies& m, double ME, Perturbations& p) noexcept {
  p.dL = CalcRadians(0.00077 * std::sin(2.6227 * T + 4.1406));
  p.dM = p.dL;
  p.dlambda = SumCosines(perturbation::kVenusLongitude, m, ME);
  p.dr = SumCosines(perturbation::kVenusRadius, m, ME);
}

void Mars(const MeanAnomalies& m, double ME, Perturbations& p) noexcept {
  const double A = 3 * m[4] - 8 * m[3] + 4 * ME;
  p.dL = CalcRadians(-(0.01133 * std::sin(A) + 0.00933 * std::cos(A)));
  p.dM = p.dL;
  p.dlambda = SumCosines(perturbation::kMarsLongitude, m, ME);
  p.dr = SumCosines(perturbation::kMarsRadius, m, ME);
}

void Jupiter(const OuterArguments& o, double e, Perturbations& p) noexcept {
  TrigValues t = ComputeTrigValues(o, kJupiterTrig);
  p.dL = CalcRadians(SumSeries(perturbation::kJupiterJ1, t, o.v));
  p.de = 1e-7 * SumSeries(perturbation::kJupiterJ2, t, o.v);
  const double q = CalcRadians(SumSeries(perturbation::kJupiterJ3, t, o.v));
  p.dM = p.dL - q / e;
  p.da = 1e-6 * SumSeries(perturbation::kJupiterJ4, t, o.v);
}

void Saturn(const OuterArguments& o, double e, Perturbations& p) noexcept {
  TrigValues t = ComputeTrigValues(o, kSaturnTrig);
  p.dL = CalcRadians(SumSeries(perturbation::kSaturnS1, t, o.v));
  p.de = 1e-7 * SumSeries(perturbation::kSaturnS2, t, o.v);
  const double q = CalcRadians(SumSeries(perturbation::kSaturnS3, t, o.v));
  p.dM = p.dL - q / e;
  p.da = 1e-6 * SumSeries(perturbation::kSaturnS4, t, o.v);
  p.dbeta = CalcRadians(SumSeries(perturbation::kSaturnS5, t, o.v));
}

// The angles of Uranus's and Neptune's series: H = 2 G - S, and the planet's zeta, eta, theta.
struct WaveAngles {
  double H, W, S, G, zeta, eta, theta;
};

// The sines and cosines of one pass, each computed once, when a term first asks for it.
class Waves {
 public:
  explicit Waves(const WaveAngles& angles) noexcept : a_(angles) {}

  double operator()(Wave w) noexcept {
    const auto i = static_cast<std::size_t>(w);
    if (!known_[i]) {
      values_[i] = Compute(w);
      known_[i] = true;
    }
    return values_[i];
  }

 private:
  double Compute(Wave w) const noexcept {
    switch (w) {
      case Wave::SinH:
        return std::sin(a_.H);
      case Wave::CosH:
        return std::cos(a_.H);
      case Wave::Sin2H:
        return std::sin(2 * a_.H);
      case Wave::Cos2H:
        return std::cos(2 * a_.H);
      case Wave::SinW:
        return std::sin(a_.W);
      case Wave::SinZeta:
        return std::sin(a_.zeta);
      case Wave::CosZeta:
        return std::cos(a_.zeta);
      case Wave::SinEta:
        return std::sin(a_.eta);
      case Wave::CosEta:
        return std::cos(a_.eta);
      case Wave::Sin4Eta:
        return std::sin(4 * a_.eta);
      case Wave::SinTheta:
        return std::sin(a_.theta);
      case Wave::CosTheta:
        return std::cos(a_.theta);
      case Wave::Sin2Theta:
        return std::sin(2 * a_.theta);
      case Wave::Cos2Theta:
        return std::cos(2 * a_.theta);
      case Wave::Sin3Theta:
        return std::sin(3 * a_.theta);
      case Wave::Cos3Theta:
        return std::cos(3 * a_.theta);
      case Wave::Cos4Theta:
        return std::cos(4 * a_.theta);
      case Wave::SinS:
        return std::sin(a_.S);
      case Wave::CosS:
        return std::cos(a_.S);
      case Wave::Sin2S:
        return std::sin(2 * a_.S);
      case Wave::Cos2S:
        return std::cos(2 * a_.S);
      case Wave::SinG:
        return std::sin(a_.G);
      case Wave::CosG:
        return std::cos(a_.G);
      case Wave::SinSPlusEta:
        return std::sin(a_.S + a_.eta);
      case Wave::CosSPlusEta:
        return std::cos(a_.S + a_.eta);
      case Wave::Cos2SPlusEta:
        return std::cos(2 * a_.S + a_.eta);
      case Wave::Sin3ThetaPlusS:
        return std::sin(3 * a_.theta + a_.S);
      case Wave::None:
      case Wave::Count:
        break;
    }
    return 0;
  }

  WaveAngles a_;
  std::array<double, static_cast<std::size_t>(Wave::Count)> values_{};
  std::array<bool, static_cast<std::size_t>(Wave::Count)> known_{};
};

// One WaveTerm with exactly the operations of its kind, none added.
double TermValue(const WaveTerm& t, Waves& waves, double v, double v2) noexcept {
  double x = 0;
  switch (t.kind) {
    case Coefficient::None:
      x = waves(t.a);
      break;
    case Coefficient::Minus:
      return -waves(t.a);
    case Coefficient::Constant:
      x = t.c0;
      break;
    case Coefficient::Linear:
      x = t.c0 + t.c1 * v;
      break;
    case Coefficient::Quadratic:
      x = (t.c0 + t.c1 * v) + t.c2 * v2;
      break;
  }
  if (t.kind != Coefficient::None && t.a != Wave::None) x = x * waves(t.a);
  if (t.b != Wave::None) x = x * waves(t.b);
  return x;
}

// Sum of the terms in table order. It starts from -0, which adding leaves every first term as it
// is, -0 included.
double SumWaveTerms(std::span<const WaveTerm> terms, Waves& waves, double v) noexcept {
  const double v2 = v * v;
  double sum = -0.0;
  for (const WaveTerm& t : terms) sum += TermValue(t, waves, v, v2);
  return sum;
}

// `sum` followed by the brackets in table order.
double SumWaveGroups(std::span<const WaveGroup> groups, Waves& waves, double v,
                     double sum) noexcept {
  for (const WaveGroup& g : groups) {
    const double inner = SumWaveTerms(g.inner, waves, v);
    const double value = g.w != Wave::None ? inner * waves(g.w) : inner * g.c;
    sum = g.sign == Sign::Minus ? sum - value : sum + value;
  }
  return sum;
}

// Uranus and Neptune share G and H = 2 G - S.
double ComputeG(double T) noexcept { return ReduceAngle(3.81337 * T + 1.46205); }

void Uranus(double T, const OuterArguments& o, double e, Perturbations& p) noexcept {
  const double G = ComputeG(T);
  const double S = o.S;
  Waves waves({2 * G - S, o.W, S, G, S - o.P, S - o.Q, G - S});
  const double v = o.v;
  p.dL = CalcRadians(SumWaveTerms(perturbation::kUranusMeanLongitude, waves, v));
  const double q = CalcRadians(SumWaveTerms(perturbation::kUranusAnomaly, waves, v));
  p.dM = p.dL - q / e;
  p.de = 1e-7 * SumWaveTerms(perturbation::kUranusEccentricity, waves, v);
  p.da = SumWaveTerms(perturbation::kUranusSemiMajorAxis, waves, v);
  p.dlambda = SumWaveTerms(perturbation::kUranusLongitude, waves, v);
  p.dbeta = CalcRadians(SumWaveGroups(perturbation::kUranusLatitude, waves, v, -0.0));
  p.dr = 1e-6 * SumWaveGroups(perturbation::kUranusRadiusBrackets, waves, v,
                              SumWaveTerms(perturbation::kUranusRadius, waves, v));
}

void Neptune(double T, const OuterArguments& o, double e, Perturbations& p) noexcept {
  const double G = ComputeG(T);
  Waves waves({2 * G - o.S, o.W, o.S, G, G - o.P, G - o.Q, G - o.S});
  const double v = o.v;
  p.dL = CalcRadians(SumWaveTerms(perturbation::kNeptuneMeanLongitude, waves, v));
  const double q = CalcRadians(SumWaveTerms(perturbation::kNeptuneAnomaly, waves, v));
  p.dM = p.dL - q / e;
  p.de = 1e-7 * SumWaveTerms(perturbation::kNeptuneEccentricity, waves, v);
  p.da = 1e-6 * SumWaveTerms(perturbation::kNeptuneSemiMajorAxis, waves, v);
  p.dlambda = SumWaveTerms(perturbation::kNeptuneLongitude, waves, v);
  p.dbeta = CalcRadians(SumWaveTerms(perturbation::kNeptuneLatitude, waves, v));
  p.dr = 1e-6 * SumWaveTerms(perturbation::kNeptuneRadius, waves, v);
}

}  // namespace

Perturbations ComputePerturbations(Planet planet, double T, const MeanAnomalies& m, double ME,
                                   double e) noexcept {
  Perturbations p;
  switch (planet) {
    case Planet::kMercury:
      Mercury(m, ME, p);
      break;
    case Planet::kVenus:
      Venus(T, m, ME, p);
      break;
    case Planet::kMars:
      Mars(m, ME, p);
      break;
    case Planet::kJupiter:
      Jupiter(ComputeOuterArguments(T), e, p);
      break;
    case Planet::kSaturn:
      Saturn(ComputeOuterArguments(T), e, p);
      break;
    case Planet::kUranus:
      Uranus(T, ComputeOuterArguments(T), e, p);
      break;
    case Planet::kNeptune:
      Neptune(T, ComputeOuterArguments(T), e, p);
      break;
    case Planet::kPluto:
      break;  // Pluto has no corrections
  }
  return p;
}

}  // namespace nuvari
