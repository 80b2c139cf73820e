#include "library/planets/perturbations.h"
// Reference: J. Meeus, Astronomical Formulae for Calculators, the planets: the periodic
// perturbations of Mercury, Venus and Mars in the mean anomalies, and those of Jupiter to
// Neptune in the arguments v, P, Q, S, V, W, zeta and G, H.

#include <array>
#include <cmath>
#include <span>

#include "library/core/constants.h"
#include "library/core/numeric.h"
#include "library/planets/perturbation_tables.h"

namespace nuvari {
namespace {

using perturbation::Body;
using perturbation::CosineTerm;
using perturbation::SeriesTerm;
using perturbation::Trig;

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

TrigValues ComputeTrigValues(const OuterArguments& o) noexcept {
  TrigValues t{};
  const double zeta = o.Q - o.P;
  const double chi = o.S - o.Q;
  At(t, Trig::One) = 1;
  At(t, Trig::SinQ) = std::sin(o.Q);
  At(t, Trig::CosQ) = std::cos(o.Q);
  At(t, Trig::Sin2Q) = std::sin(2 * o.Q);
  At(t, Trig::Cos2Q) = std::cos(2 * o.Q);
  At(t, Trig::Sin3Q) = std::sin(3 * o.Q);
  At(t, Trig::Cos3Q) = std::cos(3 * o.Q);
  At(t, Trig::Sin4Q) = std::sin(4 * o.Q);
  At(t, Trig::Cos4Q) = std::cos(4 * o.Q);
  At(t, Trig::SinV) = std::sin(o.V);
  At(t, Trig::CosV) = std::cos(o.V);
  At(t, Trig::Sin2V) = std::sin(2 * o.V);
  At(t, Trig::Cos2V) = std::cos(2 * o.V);
  At(t, Trig::SinW) = std::sin(o.W);
  At(t, Trig::SinZeta) = std::sin(zeta);
  At(t, Trig::CosZeta) = std::cos(zeta);
  At(t, Trig::Sin2Zeta) = std::sin(2 * zeta);
  At(t, Trig::Cos2Zeta) = std::cos(2 * zeta);
  At(t, Trig::Sin3Zeta) = std::sin(3 * zeta);
  At(t, Trig::Cos3Zeta) = std::cos(3 * zeta);
  At(t, Trig::Sin4Zeta) = std::sin(4 * zeta);
  At(t, Trig::Cos4Zeta) = std::cos(4 * zeta);
  At(t, Trig::Sin5Zeta) = std::sin(5 * zeta);
  At(t, Trig::Cos5Zeta) = std::cos(5 * zeta);
  At(t, Trig::Sin2Chi) = std::sin(2 * chi);
  At(t, Trig::Cos2Chi) = std::cos(2 * chi);
  At(t, Trig::Sin3Chi) = std::sin(3 * chi);
  At(t, Trig::Cos3Chi) = std::cos(3 * chi);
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
  TrigValues t = ComputeTrigValues(o);
  p.dL = CalcRadians(SumSeries(perturbation::kJupiterJ1, t, o.v));
  p.de = 1e-7 * SumSeries(perturbation::kJupiterJ2, t, o.v);
  const double q = CalcRadians(SumSeries(perturbation::kJupiterJ3, t, o.v));
  p.dM = p.dL - q / e;
  p.da = 1e-6 * SumSeries(perturbation::kJupiterJ4, t, o.v);
}

void Saturn(const OuterArguments& o, double e, Perturbations& p) noexcept {
  TrigValues t = ComputeTrigValues(o);
  p.dL = CalcRadians(SumSeries(perturbation::kSaturnS1, t, o.v));
  p.de = 1e-7 * SumSeries(perturbation::kSaturnS2, t, o.v);
  const double q = CalcRadians(SumSeries(perturbation::kSaturnS3, t, o.v));
  p.dM = p.dL - q / e;
  p.da = 1e-6 * SumSeries(perturbation::kSaturnS4, t, o.v);
  p.dbeta = CalcRadians(SumSeries(perturbation::kSaturnS5, t, o.v));
}

// Uranus and Neptune share G and H = 2 G - S.
struct UranusNeptuneArguments {
  double G, H, sin_h, cos_h, sin_2h, cos_2h;
};

UranusNeptuneArguments ComputeUranusNeptuneArguments(double T, const OuterArguments& o) noexcept {
  UranusNeptuneArguments u;
  u.G = ReduceAngle(3.81337 * T + 1.46205);
  u.H = 2 * u.G - o.S;
  u.sin_h = std::sin(u.H);
  u.cos_h = std::cos(u.H);
  u.sin_2h = std::sin(2 * u.H);
  u.cos_2h = std::cos(2 * u.H);
  return u;
}

void Uranus(double T, const OuterArguments& o, double e, Perturbations& p) noexcept {
  const UranusNeptuneArguments u = ComputeUranusNeptuneArguments(T, o);
  const double v = o.v;
  const double v2 = v * v;
  const double S = o.S;
  const double zeta = S - o.P;
  const double eta = S - o.Q;
  const double theta = u.G - S;
  p.dL = CalcRadians((0.864319 - 0.001583 * v) * u.sin_h + (0.082222 - 0.006833 * v) * u.cos_h +
                     0.036017 * u.sin_2h - 0.003019 * u.cos_2h + 0.008122 * std::sin(o.W));
  const double q =
      CalcRadians(0.120303 * u.sin_h + 0.006197 * u.sin_2h + (0.019472 - 0.000947 * v) * u.cos_h);
  p.dM = p.dL - q / e;
  p.de = 1e-7 * ((163 * v - 3349) * u.sin_h + 20981 * u.cos_h + 1311 * u.cos_2h);
  p.da = -0.003825 * u.cos_h;
  p.dlambda = (0.010122 - 0.000988 * v) * std::sin(S + eta) +
              (-0.038581 + 0.002031 * v - 0.00191 * v2) * std::cos(S + eta) +
              (0.034964 - 0.001038 * v + 0.000868 * v2) * std::cos(2 * S + eta) +
              0.005594 * std::sin(3 * theta + S) - 0.014808 * std::sin(zeta) -
              0.005794 * std::sin(eta) + 0.002347 * std::cos(eta) + 0.009872 * std::sin(theta) +
              0.008803 * std::sin(2 * theta) - 0.004308 * std::sin(3 * theta);
  const double sin_eta = std::sin(eta);
  const double cos_eta = std::cos(eta);
  const double sin_s = std::sin(S);
  const double cos_s = std::cos(S);
  const double sin_2s = std::sin(2 * S);
  const double cos_2s = std::cos(2 * S);
  p.dbeta = CalcRadians(
      (0.000458 * sin_eta - 0.000642 * cos_eta - 0.000517 * std::cos(4 * theta)) * sin_s -
      (0.000347 * sin_eta + 0.000853 * cos_eta + 0.000517 * std::sin(4 * eta)) * cos_s +
      (std::cos(2 * theta) * sin_2s + std::sin(2 * theta) * cos_2s) * 0.000403);
  p.dr = 1e-6 * (4985 * std::cos(zeta) - 25948 - 1230 * cos_s + 3354 * cos_eta +
                 904 * std::cos(2 * theta) + (std::cos(theta) - std::cos(3 * theta)) * 894 +
                 (5795 * cos_s - 1165 * sin_s + 1388 * cos_2s) * sin_eta +
                 (1351 * cos_s + 5702 * sin_s + 1388 * sin_2s) * cos_eta);
}

void Neptune(double T, const OuterArguments& o, double e, Perturbations& p) noexcept {
  const UranusNeptuneArguments u = ComputeUranusNeptuneArguments(T, o);
  const double v = o.v;
  const double G = u.G;
  const double zeta = G - o.P;
  const double eta = G - o.Q;
  const double theta = G - o.S;
  p.dL = CalcRadians((0.001089 * v - 0.589833) * u.sin_h + (0.004658 * v - 0.056094) * u.cos_h -
                     0.024286 * u.sin_2h);
  const double q = CalcRadians(0.024039 * u.sin_h - 0.025303 * u.cos_h + 0.006206 * u.sin_2h -
                               0.005992 * u.cos_2h);
  p.dM = p.dL - q / e;
  p.de = 1e-7 * (4389 * u.sin_h + 1129 * u.sin_2h + 4262 * u.cos_h + 1089 * u.cos_2h);
  p.da = 1e-6 * (8189 * u.cos_h - 817 * u.sin_h + 781 * u.cos_2h);
  const double sin_2theta = std::sin(2 * theta);
  const double cos_2theta = std::cos(2 * theta);
  const double sin_g = std::sin(G);
  const double cos_g = std::cos(G);
  p.dlambda = -0.009556 * std::sin(zeta) - 0.005178 * std::sin(eta) + 0.002572 * sin_2theta -
              0.002972 * cos_2theta * sin_g - 0.002833 * sin_2theta * cos_g;
  p.dbeta = CalcRadians(0.000336 * cos_2theta * sin_g + 0.000364 * sin_2theta * cos_g);
  p.dr = 1e-6 * (4992 * std::cos(zeta) - 40596 + 2744 * std::cos(eta) + 2044 * std::cos(theta) +
                 1051 * cos_2theta);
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
