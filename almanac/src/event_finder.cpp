#include "almanac/src/event_finder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "almanac/src/time_scale.h"
#include "library/ephemeris/sine_cosine.h"

namespace nuvari::almanac::detail {
namespace {

constexpr double kOmega = kSiderealRadiansPerSecond;
constexpr double kTwoPi = 2 * std::numbers::pi;
// A crossing or transit is final once a step on the theory moves it by less than this, seconds:
// Newton's steps converge quadratically, so the step after it would be far below a hundredth.
constexpr double kFinalStep = 1.0;
// The guide's own crossings and culminations, seconds.
constexpr double kGuideTolerance = 0.01;
constexpr double kCulminationTolerance = 10;
// The guide's altitude rate is looked at this often for the culminations, seconds: two
// culminations of one rotation lie some twelve hours apart.
constexpr double kScanStep = 7200;
constexpr int kMaxExactSteps = 16;
// Breakpoints of a day: the instant before it, its start, its culminations, its end.
constexpr std::size_t kMaxBreakpoints = 16;

// A cubic through the values at u = -1, 0, 1, 2, in powers of u.
struct Cubic {
  double c0, c1, c2, c3;
  double At(double u) const noexcept { return ((c3 * u + c2) * u + c1) * u + c0; }
  double Rate(double u) const noexcept { return (3 * c3 * u + 2 * c2) * u + c1; }
};
Cubic Through(double ym1, double y0, double y1, double y2) noexcept {
  return {y0, -ym1 / 3 - y0 / 2 + y1 - y2 / 6, (ym1 + y1) / 2 - y0, (y2 - ym1) / 6 + (y0 - y1) / 2};
}

bool Up(double offset) noexcept { return offset >= 0; }

double RadiansToDegrees(double r) noexcept { return r / kRadiansPerDegree; }

// The whole second nearest to an instant of the day [start, end), but never the next day's first:
// an event half a second before midnight stays on the day it happens on, at its last second.
Seconds WholeSecondOfDay(double t, double end) {
  const double nearest = std::nearbyint(t);
  return Seconds{std::chrono::seconds{static_cast<long long>(nearest < end ? nearest : end - 1)}};
}

}  // namespace

struct EventFinder::Sample {
  double t;
  Equatorial eq;
  double H;         // hour angle, -pi..pi
  double altitude;  // of the centre, geometric (topocentric for a body with a parallax)
  double azimuth;
};

struct EventFinder::GuidePoint {
  double delta, parallax;          // radians
  double H, H_rate;                // unwrapped hour angle and its rate
  double sin_h, sin_h_rate;        // geocentric
  double altitude, altitude_rate;  // topocentric
  double semidiameter;
};

// A breakpoint: an instant with the body's altitude and semidiameter there.
struct EventFinder::Point {
  double t, altitude, semidiameter;
};

struct EventFinder::Guide {
  const Site* site;
  double start, length, theta0;
  Cubic alpha, delta, parallax, semidiameter;

  double HourAngle(double t, double alpha_now) const noexcept {
    return theta0 + kOmega * (t - start) + site->east_longitude - alpha_now;
  }

  // The rate of the sine of the geocentric altitude alone, for the scan of the culminations.
  double SinAltitudeRate(double t) const noexcept {
    const double u = (t - start) / length;
    const double d = delta.At(u);
    const double d_rate = delta.Rate(u) / length;
    const double H = HourAngle(t, alpha.At(u));
    const double H_rate = kOmega - alpha.Rate(u) / length;
    double sin_d, cos_d, sin_H, cos_H;
    SinCos(d, sin_d, cos_d);
    SinCos(H, sin_H, cos_H);
    return d_rate * (site->sin_phi * cos_d - site->cos_phi * sin_d * cos_H) -
           site->cos_phi * cos_d * sin_H * H_rate;
  }

  GuidePoint At(double t) const noexcept {
    const double u = (t - start) / length;
    const double a = alpha.At(u);
    const double d = delta.At(u);
    const double d_rate = delta.Rate(u) / length;
    GuidePoint g{};
    g.delta = d;
    g.parallax = parallax.At(u);
    const double p = std::sin(g.parallax);
    g.semidiameter = semidiameter.At(u);
    g.H = HourAngle(t, a);
    g.H_rate = kOmega - alpha.Rate(u) / length;
    double sin_d, cos_d, sin_H, cos_H;
    SinCos(d, sin_d, cos_d);
    SinCos(g.H, sin_H, cos_H);
    double sin_h = site->sin_phi * sin_d + site->cos_phi * cos_d * cos_H;
    sin_h = std::clamp(sin_h, -1.0, 1.0);
    g.sin_h = sin_h;
    g.sin_h_rate = d_rate * (site->sin_phi * cos_d - site->cos_phi * sin_d * cos_H) -
                   site->cos_phi * cos_d * sin_H * g.H_rate;
    const double cos_h = std::sqrt(std::fmax(1e-24, 1 - sin_h * sin_h));
    g.altitude = p == 0 ? std::asin(sin_h) : std::atan2(sin_h - p, cos_h);
    g.altitude_rate = (1 - p * sin_h) / (1 - 2 * p * sin_h + p * p) * g.sin_h_rate / cos_h;
    return g;
  }

  // Where a body of fixed declination (the guide's at the middle of [lo, hi]) would cross the
  // horizon, rising or setting: its hour angle from cos H = (sin h - sin phi sin delta) /
  // (cos phi cos delta), the parallax taken as lifting the geocentric altitude by its amount.
  // Not-a-number when the body would not cross.
  double CrossingGuess(double lo, double hi, const Horizon& horizon, bool rising) const noexcept {
    const GuidePoint m = At(0.5 * (lo + hi));
    const double h = horizon.altitude - (horizon.upper_limb ? m.semidiameter : 0) + m.parallax;
    const double c =
        (std::sin(h) - site->sin_phi * std::sin(m.delta)) / (site->cos_phi * std::cos(m.delta));
    if (!(c >= -1 && c <= 1)) return std::numeric_limits<double>::quiet_NaN();
    const double H0 = std::acos(c);
    const GuidePoint g = At(lo);
    double to_go = std::fmod((rising ? -H0 : H0) - g.H, kTwoPi);
    if (to_go < 0) to_go = to_go + kTwoPi;
    return lo + to_go / g.H_rate;
  }

  static void SinCos(double x, double& s, double& c) noexcept { SineCosine(x, s, c); }
};

EventFinder::EventFinder(const Source& source, const Site& site, std::span<const Horizon> horizons)
    : source_(source), site_(site), horizons_(horizons) {}

Equatorial EventFinder::Node(double t) {
  for (std::size_t i = 0; i < cached_; ++i) {
    if (cache_[i].t == t) return cache_[i].eq;
  }
  const Equatorial eq = source_.At(t);
  cache_[next_slot_] = {t, eq};
  next_slot_ = (next_slot_ + 1) % cache_.size();
  if (cached_ < cache_.size()) ++cached_;
  return eq;
}

EventFinder::Sample EventFinder::Exact(double t, const Equatorial& eq) const {
  Sample s{};
  s.t = t;
  s.eq = eq;
  s.H = SignedAngle(SiderealRadians(t) + equinox_ + site_.east_longitude - eq.alpha);
  const AltAz aa = HorizontalOfHourAngle(site_, s.H, eq.delta);
  s.altitude = TopocentricAltitude(aa.altitude, eq.parallax);
  s.azimuth = aa.azimuth;
  return s;
}

EventFinder::Sample EventFinder::Exact(double t) const { return Exact(t, source_.At(t)); }

namespace {

// The offset of an altitude from a horizon (positive above it).
double Offset(double altitude, double semidiameter, const Horizon& horizon) noexcept {
  return altitude - (horizon.upper_limb ? horizon.altitude - semidiameter : horizon.altitude);
}

}  // namespace

DayFound EventFinder::Day(double start, double end, std::vector<Event>& events) {
  const std::size_t first_event = events.size();
  const double length = end - start;
  equinox_ = source_.OfTrueEquinox() ? EquationOfEquinoxesRadians(start + length / 2) : 0;
  const double times[4] = {start - length, start, end, end + length};
  Equatorial nodes[4];
  for (int k = 0; k < 4; ++k) nodes[k] = Node(times[k]);

  // The guide, the right ascension unwrapped over the nodes.
  double a[4];
  for (int k = 0; k < 4; ++k) {
    a[k] = k == 0 ? nodes[0].alpha : a[k - 1] + SignedAngle(nodes[k].alpha - nodes[k - 1].alpha);
  }
  Guide guide{};
  guide.site = &site_;
  guide.start = start;
  guide.length = length;
  guide.theta0 = SiderealRadians(start) + equinox_;
  guide.alpha = Through(a[0], a[1], a[2], a[3]);
  guide.delta = Through(nodes[0].delta, nodes[1].delta, nodes[2].delta, nodes[3].delta);
  guide.parallax =
      Through(nodes[0].parallax, nodes[1].parallax, nodes[2].parallax, nodes[3].parallax);
  guide.semidiameter = Through(nodes[0].semidiameter, nodes[1].semidiameter, nodes[2].semidiameter,
                               nodes[3].semidiameter);
  const auto guide_point = [&guide](double t) {
    const GuidePoint g = guide.At(t);
    return Point{t, g.altitude, g.semidiameter};
  };
  const auto exact_point = [](const Sample& s) {
    return Point{s.t, s.altitude, s.eq.semidiameter};
  };

  // The breakpoints: a second before the day, the day's start, the culminations, the day's end;
  // the theory's own altitude at the midnights, the guide's elsewhere. A crossing bracketed
  // before the start belongs to the day before.
  std::array<Point, kMaxBreakpoints> breaks{};
  std::size_t count = 0;
  breaks[count++] = guide_point(start - 1);
  breaks[count++] = exact_point(Exact(start, nodes[1]));
  {
    const int steps = static_cast<int>(std::ceil(length / kScanStep));
    double t_prev = start;
    double g_prev = guide.SinAltitudeRate(start);
    for (int k = 1; k <= steps && count + 1 < kMaxBreakpoints; ++k) {
      const double t = k == steps ? end : start + length * k / steps;
      const double g = guide.SinAltitudeRate(t);
      if (Up(g) != Up(g_prev)) {
        // Regula falsi with the Illinois step on the guide's rate.
        double lo = t_prev, hi = t, f_lo = g_prev, f_hi = g;
        int side = 0;
        for (int i = 0; i < 60 && hi - lo > kCulminationTolerance; ++i) {
          double m = (lo * f_hi - hi * f_lo) / (f_hi - f_lo);
          if (!(m > lo && m < hi)) m = 0.5 * (lo + hi);
          const double f = guide.SinAltitudeRate(m);
          if (Up(f) == Up(f_hi)) {
            hi = m;
            f_hi = f;
            if (side == -1) f_lo /= 2;
            side = -1;
          } else {
            lo = m;
            f_lo = f;
            if (side == 1) f_hi /= 2;
            side = 1;
          }
        }
        const double culmination = 0.5 * (lo + hi);
        if (culmination > start && culmination < end) breaks[count++] = guide_point(culmination);
      }
      t_prev = t;
      g_prev = g;
    }
  }
  breaks[count++] = exact_point(Exact(end, nodes[2]));

  DayFound found{};
  for (std::size_t j = 0; j < horizons_.size(); ++j) {
    const Horizon& horizon = horizons_[j];
    int kept = 0;
    for (std::size_t i = 0; i + 1 < count; ++i) {
      const double f_lo = Offset(breaks[i].altitude, breaks[i].semidiameter, horizon);
      const double f_hi = Offset(breaks[i + 1].altitude, breaks[i + 1].semidiameter, horizon);
      const bool up_lo = Up(f_lo);
      if (up_lo == Up(f_hi)) continue;
      double lo = breaks[i].t, hi = breaks[i + 1].t;
      // The guide's crossing first, from the hour angle at which a body of the guide's
      // declination at the middle of the bracket would cross.
      double t = guide.CrossingGuess(lo, hi, horizon, !up_lo);
      if (!(t > lo && t < hi)) t = lo + (hi - lo) * (f_lo / (f_lo - f_hi));
      // The guide's rate at its crossing serves each of the theory's steps: over the second or
      // so that they move, it changes by a part in some ten thousand.
      double rate = 0;
      {
        double g_lo = lo, g_hi = hi;
        for (int i2 = 0; i2 < 20; ++i2) {
          const GuidePoint g = guide.At(t);
          rate = g.altitude_rate;
          const double f = Offset(g.altitude, g.semidiameter, horizon);
          if (Up(f) == up_lo) {
            g_lo = t;
          } else {
            g_hi = t;
          }
          // A step below the tolerance is taken as it is: at the instants' magnitude (some 1e9
          // seconds) it may not even move t, which the bracket's test would take for a step
          // outside it.
          const double step = -f / g.altitude_rate;
          if (std::fabs(step) < kGuideTolerance) {
            t = t + step;
            break;
          }
          double next = t + step;
          if (!(next > g_lo && next < g_hi)) next = 0.5 * (g_lo + g_hi);
          t = next;
        }
      }
      // Then the theory's, inside the bracket.
      Sample last{};
      for (int i2 = 0; i2 < kMaxExactSteps; ++i2) {
        last = Exact(t);
        const double f = Offset(last.altitude, last.eq.semidiameter, horizon);
        if (f == 0) break;
        if (Up(f) == up_lo) {
          lo = t;
        } else {
          hi = t;
        }
        if (i2 > 0) rate = guide.At(t).altitude_rate;
        const double step = -f / rate;
        if (std::fabs(step) < kFinalStep) {
          t = t + step;
          break;
        }
        double next = t + step;
        if (!(next > lo && next < hi) || !std::isfinite(next)) next = 0.5 * (lo + hi);
        t = next;
        if (hi - lo < kGuideTolerance) break;
      }
      if (t < start || t >= end) continue;
      events.push_back({Up(f_hi) ? horizon.rising : horizon.setting, WholeSecondOfDay(t, end),
                        RadiansToDegrees(last.altitude), RadiansToDegrees(last.azimuth)});
      ++kept;
    }
    if (kept > 0) {
      found.presence[j] = Presence::kRisesOrSets;
    } else {
      const GuidePoint middle = guide.At(start + length / 2);
      found.presence[j] = Up(Offset(middle.altitude, middle.semidiameter, horizon))
                              ? Presence::kUpAllDay
                              : Presence::kDownAllDay;
    }
  }

  // Upper transits: the guide's hour angle passes whole turns, each refined on the theory's.
  const double t_first = start - 1;
  const double H_first = guide.At(t_first).H;
  const double H_end = guide.At(end).H;
  for (double n = std::ceil(H_first / kTwoPi); n * kTwoPi <= H_end; n = n + 1) {
    const double target = n * kTwoPi;
    double t = t_first + (target - H_first) / kOmega;
    for (int i = 0; i < 20; ++i) {
      const GuidePoint g = guide.At(t);
      const double step = -(g.H - target) / g.H_rate;
      t = t + step;
      if (std::fabs(step) < kGuideTolerance) break;
    }
    Sample last{};
    for (int i = 0; i < kMaxExactSteps; ++i) {
      last = Exact(t);
      const double step = -last.H / guide.At(t).H_rate;
      t = t + step;
      if (std::fabs(step) < kFinalStep) break;
    }
    if (t < start || t >= end) continue;
    // On the meridian: south of the zenith or north of it.
    const double azimuth = std::sin(last.eq.delta - site_.phi) < 0 ? 180.0 : 0.0;
    events.push_back(
        {EventKind::kTransit, WholeSecondOfDay(t, end), RadiansToDegrees(last.altitude), azimuth});
  }

  std::sort(events.begin() + static_cast<std::ptrdiff_t>(first_event), events.end(),
            [](const Event& x, const Event& y) {
              return x.time != y.time ? x.time < y.time : x.kind < y.kind;
            });
  return found;
}

}  // namespace nuvari::almanac::detail
