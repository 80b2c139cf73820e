#include "library/planets/perturbations.h"
// Reference: J. Meeus, Astronomical Formulae for Calculators, the planets: the periodic
// perturbations of Mercury, Venus and Mars in the mean anomalies, and those of Jupiter to
// Neptune in the arguments v, P, Q, S, V, W, zeta and G, H.

#include <array>
#include <cmath>
#include <cstdint>
#include <span>

#include "library/core/constants.h"
#include "library/core/numeric.h"
#include "library/planets/perturbation_tables.h"

namespace nuvari {
namespace {

namespace tables = perturbation;
using perturbation::Body;
using perturbation::Coefficient;
using perturbation::CosineTerm;
using perturbation::SeriesTerm;
using perturbation::Sign;
using perturbation::Trig;
using perturbation::WaveGroup;
using perturbation::WaveTerm;

static_assert(static_cast<int>(Body::Pluto) == kPlanetCount, "the planets index MeanAnomalies");

// An angle of the outer planets' theory, radians, reduced into 0..2 pi with the floor, so that
// dates before 1900 land in the same range.
double ReduceAngle(double x) noexcept { return RemoveWholeTurns(x, kFullTurn); }

// The mean anomalies that the inner planets' arguments name: the planets' of the pass and the
// Earth's.
class BodyAnomalies {
 public:
  BodyAnomalies(const MeanAnomalies& planets, double earth) noexcept
      : planets_(planets), earth_(earth) {}
  double operator[](Body body) const noexcept {
    return body == Body::Earth ? earth_ : planets_[static_cast<std::size_t>(body)];
  }

 private:
  const MeanAnomalies& planets_;
  double earth_;
};

// The planets whose mean anomalies the terms name, with any multiple (a multiple of zero still
// takes the anomaly into its sum); the Earth is not one of them.
constexpr PlanetSet AnomaliesNamedIn(std::span<const CosineTerm> terms, PlanetSet planets) {
  for (const CosineTerm& t : terms) {
    for (Body body : {t.a, t.b}) {
      if (body != Body::Earth) planets.bits |= OnlyPlanet(static_cast<std::size_t>(body)).bits;
    }
  }
  return planets;
}

constexpr PlanetSet kTakenByMercury = AnomaliesNamedIn(
    tables::kMercuryRadius, AnomaliesNamedIn(tables::kMercuryLongitude, OnlyPlanet(1)));
constexpr PlanetSet kTakenByVenus = AnomaliesNamedIn(
    tables::kVenusRadius, AnomaliesNamedIn(tables::kVenusLongitude, OnlyPlanet(2)));
// Mars's argument A names Jupiter's and its own.
constexpr PlanetSet kTakenByMars = AnomaliesNamedIn(
    tables::kMarsRadius,
    AnomaliesNamedIn(tables::kMarsLongitude, PlanetSet{OnlyPlanet(3).bits | OnlyPlanet(4).bits}));

// Sum of coefficient * cos(argument) in table order.
double SumCosines(std::span<const CosineTerm> terms, const BodyAnomalies& m) noexcept {
  double sum = 0;
  for (const CosineTerm& t : terms) {
    const double argument = (t.ka * m[t.a] + t.kb * m[t.b]) + t.phase;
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

// The angles whose sines and cosines one planet's series take, radians; each planet sets those
// that its Trig values name.
struct Angles {
  double Q = 0, V = 0, W = 0, zeta = 0, chi = 0;   // Jupiter and Saturn
  double H = 0, S = 0, G = 0, eta = 0, theta = 0;  // Uranus and Neptune (W and zeta too)
};

// The sine and the cosine of k1 a1 + k2 a2 (the second part only where k2 is not zero); a
// value that no sine or cosine takes is None. A sine and a cosine of one argument go together
// (the compiler makes them one call).
struct TrigArgument {
  Trig sine;
  Trig cosine;
  double k1;  // 1 gives the angle itself: the product is exact
  double Angles::*a1;
  double k2 = 0;
  double Angles::*a2 = nullptr;
};
constexpr TrigArgument kTrigArguments[] = {
    {Trig::SinQ, Trig::CosQ, 1, &Angles::Q},
    {Trig::Sin2Q, Trig::Cos2Q, 2, &Angles::Q},
    {Trig::Sin3Q, Trig::Cos3Q, 3, &Angles::Q},
    {Trig::Sin4Q, Trig::Cos4Q, 4, &Angles::Q},
    {Trig::SinV, Trig::CosV, 1, &Angles::V},
    {Trig::Sin2V, Trig::Cos2V, 2, &Angles::V},
    {Trig::SinW, Trig::None, 1, &Angles::W},
    {Trig::SinZeta, Trig::CosZeta, 1, &Angles::zeta},
    {Trig::Sin2Zeta, Trig::Cos2Zeta, 2, &Angles::zeta},
    {Trig::Sin3Zeta, Trig::Cos3Zeta, 3, &Angles::zeta},
    {Trig::Sin4Zeta, Trig::Cos4Zeta, 4, &Angles::zeta},
    {Trig::Sin5Zeta, Trig::Cos5Zeta, 5, &Angles::zeta},
    {Trig::Sin2Chi, Trig::Cos2Chi, 2, &Angles::chi},
    {Trig::Sin3Chi, Trig::Cos3Chi, 3, &Angles::chi},
    {Trig::SinH, Trig::CosH, 1, &Angles::H},
    {Trig::Sin2H, Trig::Cos2H, 2, &Angles::H},
    {Trig::SinEta, Trig::CosEta, 1, &Angles::eta},
    {Trig::Sin4Eta, Trig::None, 4, &Angles::eta},
    {Trig::SinTheta, Trig::CosTheta, 1, &Angles::theta},
    {Trig::Sin2Theta, Trig::Cos2Theta, 2, &Angles::theta},
    {Trig::Sin3Theta, Trig::Cos3Theta, 3, &Angles::theta},
    {Trig::None, Trig::Cos4Theta, 4, &Angles::theta},
    {Trig::SinS, Trig::CosS, 1, &Angles::S},
    {Trig::Sin2S, Trig::Cos2S, 2, &Angles::S},
    {Trig::SinG, Trig::CosG, 1, &Angles::G},
    {Trig::SinSPlusEta, Trig::CosSPlusEta, 1, &Angles::S, 1, &Angles::eta},
    {Trig::None, Trig::Cos2SPlusEta, 2, &Angles::S, 1, &Angles::eta},
    {Trig::Sin3ThetaPlusS, Trig::None, 3, &Angles::theta, 1, &Angles::S},
};

// The values that a planet's series use, taken from its tables, so that no sine or cosine is
// computed that none of its terms multiplies.
using TrigSet = std::uint64_t;
static_assert(static_cast<unsigned>(Trig::Count) <= 64);
static_assert(std::size(kTrigArguments) <= 32, "the loop over them is unrolled whole");

// None, a factor left out, is no value: it has no bit.
constexpr TrigSet Bit(Trig which) noexcept {
  return which == Trig::None ? 0 : TrigSet{1} << static_cast<unsigned>(which);
}
constexpr bool Needs(TrigSet set, Trig which) noexcept { return (set & Bit(which)) != 0; }

constexpr TrigSet Uses(std::span<const SeriesTerm> terms) noexcept {
  TrigSet used = 0;
  for (const SeriesTerm& term : terms) used |= Bit(term.a) | Bit(term.b);
  return used;
}
constexpr TrigSet Uses(std::span<const WaveTerm> terms) noexcept {
  TrigSet used = 0;
  for (const WaveTerm& term : terms) used |= Bit(term.a) | Bit(term.b);
  return used;
}
constexpr TrigSet Uses(std::span<const WaveGroup> groups) noexcept {
  TrigSet used = 0;
  for (const WaveGroup& group : groups) used |= Uses(group.inner) | Bit(group.w);
  return used;
}

constexpr TrigSet kJupiterTrig = Uses(tables::kJupiterJ1) | Uses(tables::kJupiterJ2) |
                                 Uses(tables::kJupiterJ3) | Uses(tables::kJupiterJ4);
constexpr TrigSet kSaturnTrig = Uses(tables::kSaturnS1) | Uses(tables::kSaturnS2) |
                                Uses(tables::kSaturnS3) | Uses(tables::kSaturnS4) |
                                Uses(tables::kSaturnS5);
constexpr TrigSet kUranusTrig = Uses(tables::kUranusMeanLongitude) | Uses(tables::kUranusAnomaly) |
                                Uses(tables::kUranusEccentricity) |
                                Uses(tables::kUranusSemiMajorAxis) |
                                Uses(tables::kUranusLongitude) | Uses(tables::kUranusLatitude) |
                                Uses(tables::kUranusRadius) | Uses(tables::kUranusRadiusBrackets);
constexpr TrigSet kNeptuneTrig =
    Uses(tables::kNeptuneMeanLongitude) | Uses(tables::kNeptuneAnomaly) |
    Uses(tables::kNeptuneEccentricity) | Uses(tables::kNeptuneSemiMajorAxis) |
    Uses(tables::kNeptuneLongitude) | Uses(tables::kNeptuneLatitude) | Uses(tables::kNeptuneRadius);

// Every value that a planet's series name has an argument here.
constexpr bool EveryValueHasAnArgument(TrigSet used) noexcept {
  TrigSet defined = Bit(Trig::One);
  for (const TrigArgument& t : kTrigArguments) defined |= Bit(t.sine) | Bit(t.cosine);
  return (used & ~defined) == 0;
}
static_assert(EveryValueHasAnArgument(kJupiterTrig | kSaturnTrig | kUranusTrig | kNeptuneTrig));

// The sines and cosines of one call by their Trig; One is 1.
class TrigValues {
 public:
  // The values in `needed` (with the partner of a sine or cosine); the others stay zero, and no
  // term reads them. `needed` is each planet's constant and the loop is unrolled, so that the
  // rows a planet skips drop out at compile time (measured: a loop testing each row at run time
  // made Jupiter's and Saturn's corrections 6 to 8 per cent slower; unrolled, each outer
  // planet's are 3 to 12 per cent faster than they were with a table per pair of planets).
  template <TrigSet needed>
  static TrigValues Of(const Angles& angles) noexcept {
    TrigValues values;
    values.At(Trig::One) = 1;
#pragma GCC unroll 32
    for (const TrigArgument& t : kTrigArguments) {
      if (!Needs(needed, t.sine) && !Needs(needed, t.cosine)) continue;
      double x = t.k1 * (angles.*t.a1);
      if (t.k2 != 0) x = x + t.k2 * (angles.*t.a2);
      // Both at once (one call); a partner that no series takes lands in None's place, which
      // nothing reads.
      values.At(t.sine) = std::sin(x);
      values.At(t.cosine) = std::cos(x);
    }
    return values;
  }

  double operator[](Trig which) const noexcept { return values_[static_cast<std::size_t>(which)]; }

 private:
  double& At(Trig which) noexcept { return values_[static_cast<std::size_t>(which)]; }

  std::array<double, static_cast<std::size_t>(Trig::Count)> values_{};
};

// Sum of coefficient * (a * b) in table order, the coefficient a polynomial in v.
double SumSeries(std::span<const SeriesTerm> terms, const TrigValues& t, double v) noexcept {
  const double v2 = v * v;
  double sum = 0;
  for (const SeriesTerm& term : terms) {
    const double coefficient = (term.c0 + term.c1 * v) + term.c2 * v2;
    sum += coefficient * (t[term.a] * t[term.b]);
  }
  return sum;
}

// One WaveTerm with exactly the operations of its kind, none added.
double TermValue(const WaveTerm& term, const TrigValues& t, double v, double v2) noexcept {
  double x = 0;
  switch (term.kind) {
    case Coefficient::None:
      x = t[term.a];
      break;
    case Coefficient::Minus:
      return -t[term.a];
    case Coefficient::Constant:
      x = term.c0;
      break;
    case Coefficient::Linear:
      x = term.c0 + term.c1 * v;
      break;
    case Coefficient::Quadratic:
      x = (term.c0 + term.c1 * v) + term.c2 * v2;
      break;
  }
  if (term.kind != Coefficient::None && term.a != Trig::None) x = x * t[term.a];
  if (term.b != Trig::None) x = x * t[term.b];
  return x;
}

// Sum of the terms in table order. It starts from -0, which adding leaves every first term as it
// is, -0 included.
double SumWaveTerms(std::span<const WaveTerm> terms, const TrigValues& t, double v) noexcept {
  const double v2 = v * v;
  double sum = -0.0;
  for (const WaveTerm& term : terms) sum += TermValue(term, t, v, v2);
  return sum;
}

// `sum` followed by the brackets in table order.
double SumWaveGroups(std::span<const WaveGroup> groups, const TrigValues& t, double v,
                     double sum) noexcept {
  for (const WaveGroup& g : groups) {
    const double inner = SumWaveTerms(g.inner, t, v);
    const double value = g.w != Trig::None ? inner * t[g.w] : inner * g.c;
    sum = g.sign == Sign::Minus ? sum - value : sum + value;
  }
  return sum;
}

void MercuryCorrections(const BodyAnomalies& m, Perturbations& p) noexcept {
  p.dlambda = SumCosines(tables::kMercuryLongitude, m);
  p.dr = SumCosines(tables::kMercuryRadius, m);
}

void VenusCorrections(double T, const BodyAnomalies& m, Perturbations& p) noexcept {
  p.dL = CalcRadians(0.00077 * std::sin(2.6227 * T + 4.1406));
  p.dM = p.dL;
  p.dlambda = SumCosines(tables::kVenusLongitude, m);
  p.dr = SumCosines(tables::kVenusRadius, m);
}

void MarsCorrections(const BodyAnomalies& m, Perturbations& p) noexcept {
  using enum Body;
  const double A = 3 * m[Jupiter] - 8 * m[Mars] + 4 * m[Earth];
  p.dL = CalcRadians(-(0.01133 * std::sin(A) + 0.00933 * std::cos(A)));
  p.dM = p.dL;
  p.dlambda = SumCosines(tables::kMarsLongitude, m);
  p.dr = SumCosines(tables::kMarsRadius, m);
}

// Jupiter's and Saturn's angles: Q, V, W, zeta = Q - P and chi = S - Q.
Angles JupiterSaturnAngles(const OuterArguments& o) noexcept {
  Angles a;
  a.Q = o.Q;
  a.V = o.V;
  a.W = o.W;
  a.zeta = o.Q - o.P;
  a.chi = o.S - o.Q;
  return a;
}

void JupiterCorrections(const OuterArguments& o, double e, Perturbations& p) noexcept {
  const TrigValues t = TrigValues::Of<kJupiterTrig>(JupiterSaturnAngles(o));
  p.dL = CalcRadians(SumSeries(tables::kJupiterJ1, t, o.v));
  p.de = 1e-7 * SumSeries(tables::kJupiterJ2, t, o.v);
  const double q = CalcRadians(SumSeries(tables::kJupiterJ3, t, o.v));
  p.dM = p.dL - q / e;
  p.da = 1e-6 * SumSeries(tables::kJupiterJ4, t, o.v);
}

void SaturnCorrections(const OuterArguments& o, double e, Perturbations& p) noexcept {
  const TrigValues t = TrigValues::Of<kSaturnTrig>(JupiterSaturnAngles(o));
  p.dL = CalcRadians(SumSeries(tables::kSaturnS1, t, o.v));
  p.de = 1e-7 * SumSeries(tables::kSaturnS2, t, o.v);
  const double q = CalcRadians(SumSeries(tables::kSaturnS3, t, o.v));
  p.dM = p.dL - q / e;
  p.da = 1e-6 * SumSeries(tables::kSaturnS4, t, o.v);
  p.dbeta = CalcRadians(SumSeries(tables::kSaturnS5, t, o.v));
}

// Uranus and Neptune share G, H = 2 G - S, W and S; zeta, eta and theta are each planet's own.
Angles UranusNeptuneAngles(double T, const OuterArguments& o) noexcept {
  Angles a;
  a.G = ReduceAngle(3.81337 * T + 1.46205);
  a.S = o.S;
  a.H = 2 * a.G - a.S;
  a.W = o.W;
  return a;
}

void UranusCorrections(double T, const OuterArguments& o, double e, Perturbations& p) noexcept {
  Angles a = UranusNeptuneAngles(T, o);
  a.zeta = a.S - o.P;
  a.eta = a.S - o.Q;
  a.theta = a.G - a.S;
  const TrigValues t = TrigValues::Of<kUranusTrig>(a);
  const double v = o.v;
  p.dL = CalcRadians(SumWaveTerms(tables::kUranusMeanLongitude, t, v));
  const double q = CalcRadians(SumWaveTerms(tables::kUranusAnomaly, t, v));
  p.dM = p.dL - q / e;
  p.de = 1e-7 * SumWaveTerms(tables::kUranusEccentricity, t, v);
  p.da = SumWaveTerms(tables::kUranusSemiMajorAxis, t, v);
  p.dlambda = SumWaveTerms(tables::kUranusLongitude, t, v);
  p.dbeta = CalcRadians(SumWaveGroups(tables::kUranusLatitude, t, v, -0.0));
  p.dr = 1e-6 * SumWaveGroups(tables::kUranusRadiusBrackets, t, v,
                              SumWaveTerms(tables::kUranusRadius, t, v));
}

void NeptuneCorrections(double T, const OuterArguments& o, double e, Perturbations& p) noexcept {
  Angles a = UranusNeptuneAngles(T, o);
  a.zeta = a.G - o.P;
  a.eta = a.G - o.Q;
  a.theta = a.G - a.S;
  const TrigValues t = TrigValues::Of<kNeptuneTrig>(a);
  const double v = o.v;
  p.dL = CalcRadians(SumWaveTerms(tables::kNeptuneMeanLongitude, t, v));
  const double q = CalcRadians(SumWaveTerms(tables::kNeptuneAnomaly, t, v));
  p.dM = p.dL - q / e;
  p.de = 1e-7 * SumWaveTerms(tables::kNeptuneEccentricity, t, v);
  p.da = 1e-6 * SumWaveTerms(tables::kNeptuneSemiMajorAxis, t, v);
  p.dlambda = SumWaveTerms(tables::kNeptuneLongitude, t, v);
  p.dbeta = CalcRadians(SumWaveTerms(tables::kNeptuneLatitude, t, v));
  p.dr = 1e-6 * SumWaveTerms(tables::kNeptuneRadius, t, v);
}

}  // namespace

PlanetSet ElementsTakenBy(Planet planet) noexcept {
  switch (planet) {
    case Planet::kMercury:
      return kTakenByMercury;
    case Planet::kVenus:
      return kTakenByVenus;
    case Planet::kMars:
      return kTakenByMars;
    default:
      return OnlyPlanet(static_cast<std::size_t>(NumberOf(planet)));
  }
}

Perturbations ComputePerturbations(Planet planet, double T, const MeanAnomalies& m, double ME,
                                   double e) noexcept {
  Perturbations p;
  const BodyAnomalies anomalies(m, ME);
  switch (planet) {
    case Planet::kMercury:
      MercuryCorrections(anomalies, p);
      break;
    case Planet::kVenus:
      VenusCorrections(T, anomalies, p);
      break;
    case Planet::kMars:
      MarsCorrections(anomalies, p);
      break;
    case Planet::kJupiter:
      JupiterCorrections(ComputeOuterArguments(T), e, p);
      break;
    case Planet::kSaturn:
      SaturnCorrections(ComputeOuterArguments(T), e, p);
      break;
    case Planet::kUranus:
      UranusCorrections(T, ComputeOuterArguments(T), e, p);
      break;
    case Planet::kNeptune:
      NeptuneCorrections(T, ComputeOuterArguments(T), e, p);
      break;
    case Planet::kPluto:
      break;  // Pluto has no corrections
  }
  return p;
}

}  // namespace nuvari
