#include "almanac/src/searches.h"
// Method. A phase or a season is the instant at which an apparent ecliptic longitude, or the
// difference of two, that grows steadily reaches a multiple of 90 degrees: each is predicted
// from the mean rate and reached by secant steps on the theory's own angle. A planet's
// longitude from the Sun and its elongation are followed a day at a time; a conjunction or an
// opposition is a change of sign of the longitude from the Sun (or of its difference from 180
// degrees), refined by regula falsi, and a greatest elongation a day whose elongation is above
// both neighbours', refined by golden sections of the three days around it.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "almanac/src/bodies.h"
#include "almanac/src/sky.h"
#include "almanac/src/time_scale.h"

namespace nuvari::almanac::detail {
namespace {

constexpr double kQuarter = std::numbers::pi / 2;
constexpr double kDay = kSecondsPerDay;
constexpr double kTolerance = 0.05;  // seconds

Seconds ToSeconds(double t) {
  return Seconds{std::chrono::seconds{static_cast<long long>(std::nearbyint(t))}};
}

bool InSpan(double t, double from, double to) {
  const double r = std::nearbyint(t);
  return r >= from && r < to;
}

// The instant near `guess` at which angle(t) reaches `target` (modulo a turn), the angle
// growing at about `rate` radians a second.
template <class Angle>
double ReachAngle(const Angle& angle, double target, double guess, double rate) {
  double t = guess;
  double e = SignedAngle(angle(t) - target);
  for (int i = 0; i < 30; ++i) {
    const double step = -e / rate;
    const double t_next = t + step;
    const double e_next = SignedAngle(angle(t_next) - target);
    if (std::fabs(step) < kTolerance) return t_next;
    if (e_next != e) {
      const double secant = (e_next - e) / (t_next - t);
      if (secant > rate / 4 && secant < rate * 4) rate = secant;
    }
    t = t_next;
    e = e_next;
  }
  return t;
}

// Every instant in [from, to) at which a steadily growing angle passes a multiple of 90
// degrees, with the quarter it passes (0 to 3).
template <class Angle, class Add>
void QuarterCrossings(const Angle& angle, double mean_rate, double from, double to,
                      const Add& add) {
  double t = from;
  const double e0 = angle(from);
  double quarter = std::floor(e0 / kQuarter);
  double e = e0;
  // At most one crossing per quarter of the angle's turn, with a few to spare.
  const double most = (to - from) * mean_rate / kQuarter * 2 + 8;
  for (double n = 0; n < most; n = n + 1) {
    const double target = quarter * kQuarter;
    double offset = target - e;
    const double guess = t + offset / mean_rate;
    const double found = ReachAngle(angle, std::fmod(target, 4 * kQuarter), guess, mean_rate);
    if (!std::isfinite(found) || std::nearbyint(found) >= to) break;
    if (InSpan(found, from, to)) add(found, static_cast<int>(std::fmod(quarter, 4)));
    t = found;
    e = target;
    quarter = quarter + 1;
  }
}

}  // namespace

std::vector<MoonPhase> FindMoonPhases(double from, double to) {
  std::vector<MoonPhase> phases;
  const auto elongation = [](double ut) {
    const MoonAndSunLongitudes l = MoonAndSunApparentLongitudes(TheoryDayNumber(ut));
    double e = std::fmod(l.moon - l.sun, 2 * std::numbers::pi);
    if (e < 0) e = e + 2 * std::numbers::pi;
    return e;
  };
  constexpr double kSynodicRate = 2 * std::numbers::pi / (29.530589 * kDay);
  QuarterCrossings(elongation, kSynodicRate, from, to, [&](double t, int quarter) {
    phases.push_back({static_cast<MoonPhaseKind>(quarter), ToSeconds(t)});
  });
  return phases;
}

std::vector<Season> FindSeasons(double from, double to) {
  std::vector<Season> seasons;
  const auto longitude = [](double ut) { return SunApparentLongitude(TheoryDayNumber(ut)); };
  constexpr double kTropicalRate = 2 * std::numbers::pi / (365.24219 * kDay);
  QuarterCrossings(longitude, kTropicalRate, from, to, [&](double t, int quarter) {
    seasons.push_back({static_cast<SeasonKind>(quarter), ToSeconds(t)});
  });
  return seasons;
}

namespace {

// The root of a sign change of f between lo and hi, by regula falsi with the Illinois step.
template <class F>
double SignChange(const F& f, double lo, double hi, double f_lo, double f_hi) {
  int side = 0;
  for (int i = 0; i < 100 && hi - lo > kTolerance; ++i) {
    double m = (lo * f_hi - hi * f_lo) / (f_hi - f_lo);
    if (!(m > lo && m < hi)) m = 0.5 * (lo + hi);
    const double fm = f(m);
    if ((fm >= 0) == (f_hi >= 0)) {
      hi = m;
      f_hi = fm;
      if (side == -1) f_lo /= 2;
      side = -1;
    } else {
      lo = m;
      f_lo = fm;
      if (side == 1) f_hi /= 2;
      side = 1;
    }
  }
  return 0.5 * (lo + hi);
}

// The maximum of f in [lo, hi] by golden sections, to a minute.
template <class F>
double Maximum(const F& f, double lo, double hi) {
  const double r = (std::sqrt(5.0) - 1) / 2;
  double x1 = hi - r * (hi - lo), x2 = lo + r * (hi - lo);
  double f1 = f(x1), f2 = f(x2);
  while (hi - lo > 60) {
    if (f1 < f2) {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + r * (hi - lo);
      f2 = f(x2);
    } else {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - r * (hi - lo);
      f1 = f(x1);
    }
  }
  return 0.5 * (lo + hi);
}

}  // namespace

std::vector<Phenomenon> FindPhenomena(const Elements& elements, Body planet, double from,
                                      double to) {
  std::vector<Phenomenon> found;
  const bool inner = planet == Body::kMercury || planet == Body::kVenus;
  const auto aspect = [&](double ut) {
    return PlanetAspectOf(elements, planet, TheoryDayNumber(ut));
  };
  const auto from_sun = [&](double ut) { return aspect(ut).longitude_from_sun; };
  const auto from_opposite = [&](double ut) {
    return SignedAngle(aspect(ut).longitude_from_sun - std::numbers::pi);
  };
  const auto elongation = [&](double ut) { return aspect(ut).elongation_deg; };
  const auto add = [&](PhenomenonKind kind, double t) {
    if (!InSpan(t, from, to)) return;
    found.push_back({planet, kind, ToSeconds(t), aspect(t).elongation_deg});
  };

  // A day either side of the span, so that an extreme on its first or last day is seen.
  double t_prev = from - kDay;
  PlanetAspect prev = aspect(t_prev);
  double t = from;
  PlanetAspect now = aspect(t);
  while (t_prev < to) {
    const double t_next = t + kDay;
    const PlanetAspect next = aspect(t_next);
    const double a = now.longitude_from_sun, b = next.longitude_from_sun;
    if ((a >= 0) != (b >= 0) && std::fabs(a) < kQuarter && std::fabs(b) < kQuarter) {
      const double root = SignChange(from_sun, t, t_next, a, b);
      PhenomenonKind kind = PhenomenonKind::kConjunction;
      if (inner) {
        kind = aspect(root).nearer_than_sun ? PhenomenonKind::kInferiorConjunction
                                            : PhenomenonKind::kSuperiorConjunction;
      }
      add(kind, root);
    }
    const double oa = SignedAngle(a - std::numbers::pi), ob = SignedAngle(b - std::numbers::pi);
    if (!inner && (oa >= 0) != (ob >= 0) && std::fabs(oa) < kQuarter && std::fabs(ob) < kQuarter) {
      add(PhenomenonKind::kOpposition, SignChange(from_opposite, t, t_next, oa, ob));
    }
    if (inner && now.elongation_deg > prev.elongation_deg &&
        now.elongation_deg >= next.elongation_deg) {
      const double peak = Maximum(elongation, t_prev, t_next);
      add(aspect(peak).longitude_from_sun > 0 ? PhenomenonKind::kGreatestElongationEast
                                              : PhenomenonKind::kGreatestElongationWest,
          peak);
    }
    t_prev = t;
    prev = now;
    t = t_next;
    now = next;
  }
  std::sort(found.begin(), found.end(),
            [](const Phenomenon& x, const Phenomenon& y) { return x.time < y.time; });
  return found;
}

}  // namespace nuvari::almanac::detail
