#include "almanac/src/event_finder.h"

#include <algorithm>
#include <cmath>

#include "almanac/src/time_scale.h"

namespace nuvari::almanac::detail {
namespace {

constexpr double kOmega = kSiderealRadiansPerSecond;
constexpr double kTwoPi = 2 * std::numbers::pi;
// A crossing or transit is final once the next step would move it by less than this, seconds.
constexpr double kTolerance = 0.02;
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

}  // namespace

struct EventFinder::Sample {
  double t;
  Equatorial eq;
  double H;         // hour angle, -pi..pi
  double altitude;  // of the centre, geometric (topocentric for a body with a parallax)
  double azimuth;
};

struct EventFinder::GuidePoint {
  double H, H_rate;                // unwrapped hour angle and its rate
  double sin_h, sin_h_rate;        // geocentric
  double altitude, altitude_rate;  // topocentric
  double semidiameter;
};

struct EventFinder::Guide {
  const Site* site;
  double start, h, theta0;
  Cubic alpha[2], delta[2], parallax[2], semidiameter[2];

  GuidePoint At(double t) const noexcept {
    const int seg = t < start + h ? 0 : 1;
    const double u = (t - (start + seg * h)) / h;
    const double a = alpha[seg].At(u);
    const double a_rate = alpha[seg].Rate(u) / h;
    const double d = delta[seg].At(u);
    const double d_rate = delta[seg].Rate(u) / h;
    const double p = std::sin(parallax[seg].At(u));
    GuidePoint g{};
    g.semidiameter = semidiameter[seg].At(u);
    g.H = theta0 + kOmega * (t - start) + site->east_longitude - a;
    g.H_rate = kOmega - a_rate;
    const double sin_d = std::sin(d), cos_d = std::cos(d);
    const double sin_H = std::sin(g.H), cos_H = std::cos(g.H);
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
  s.H = SignedAngle(SiderealRadians(t) + site_.east_longitude - eq.alpha);
  const AltAz aa = HorizontalOfHourAngle(site_, s.H, eq.delta);
  s.altitude = TopocentricAltitude(aa.altitude, eq.parallax);
  s.azimuth = aa.azimuth;
  return s;
}

EventFinder::Sample EventFinder::Exact(double t) const { return Exact(t, source_.At(t)); }

namespace {

// The offset of a sample's altitude from a horizon (positive above it).
double Offset(double altitude, double semidiameter, const Horizon& horizon) noexcept {
  return altitude - (horizon.upper_limb ? horizon.altitude - semidiameter : horizon.altitude);
}

}  // namespace

DayFound EventFinder::Day(double start, double end, std::vector<Event>& events) {
  const std::size_t first_event = events.size();
  const double h = (end - start) / 2;
  const double times[5] = {start - h, start, start + h, end, end + h};
  Equatorial nodes[5];
  for (int k = 0; k < 5; ++k) nodes[k] = Node(times[k]);

  // The guide: the right ascension unwrapped over the nodes.
  double a[5], d[5], p[5], s[5];
  for (int k = 0; k < 5; ++k) {
    a[k] = k == 0 ? nodes[0].alpha : a[k - 1] + SignedAngle(nodes[k].alpha - nodes[k - 1].alpha);
    d[k] = nodes[k].delta;
    p[k] = nodes[k].parallax;
    s[k] = nodes[k].semidiameter;
  }
  Guide guide{};
  guide.site = &site_;
  guide.start = start;
  guide.h = h;
  guide.theta0 = SiderealRadians(start);
  for (int seg = 0; seg < 2; ++seg) {
    guide.alpha[seg] = Through(a[seg], a[seg + 1], a[seg + 2], a[seg + 3]);
    guide.delta[seg] = Through(d[seg], d[seg + 1], d[seg + 2], d[seg + 3]);
    guide.parallax[seg] = Through(p[seg], p[seg + 1], p[seg + 2], p[seg + 3]);
    guide.semidiameter[seg] = Through(s[seg], s[seg + 1], s[seg + 2], s[seg + 3]);
  }

  // The breakpoints: a second before the day (whose crossings round into it), the day's start,
  // the culminations, the day's end.
  std::array<Sample, kMaxBreakpoints> breaks{};
  std::size_t count = 0;
  breaks[count++] = Exact(start - 1);
  breaks[count++] = Exact(start, nodes[1]);
  const Sample middle = Exact(start + h, nodes[2]);
  {
    const int steps = static_cast<int>(std::ceil((end - start) / kScanStep));
    double t_prev = start;
    double g_prev = guide.At(start).sin_h_rate;
    for (int k = 1; k <= steps && count + 1 < kMaxBreakpoints; ++k) {
      const double t = k == steps ? end : start + (end - start) * k / steps;
      const double g = guide.At(t).sin_h_rate;
      if (Up(g) != Up(g_prev)) {
        // Regula falsi with the Illinois step on the guide's rate, to a second.
        double lo = t_prev, hi = t, f_lo = g_prev, f_hi = g;
        int side = 0;
        for (int i = 0; i < 60 && hi - lo > 1; ++i) {
          double m = (lo * f_hi - hi * f_lo) / (f_hi - f_lo);
          if (!(m > lo && m < hi)) m = 0.5 * (lo + hi);
          const double f = guide.At(m).sin_h_rate;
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
        if (culmination > start && culmination < end) breaks[count++] = Exact(culmination);
      }
      t_prev = t;
      g_prev = g;
    }
  }
  breaks[count++] = Exact(end, nodes[3]);

  DayFound found{};
  for (std::size_t j = 0; j < horizons_.size(); ++j) {
    const Horizon& horizon = horizons_[j];
    int kept = 0;
    for (std::size_t i = 0; i + 1 < count; ++i) {
      const Sample& lo_sample = breaks[i];
      const Sample& hi_sample = breaks[i + 1];
      const double f_lo = Offset(lo_sample.altitude, lo_sample.eq.semidiameter, horizon);
      const double f_hi = Offset(hi_sample.altitude, hi_sample.eq.semidiameter, horizon);
      const bool up_lo = Up(f_lo);
      if (up_lo == Up(f_hi)) continue;
      double lo = lo_sample.t, hi = hi_sample.t;
      // The guide's crossing first, from the straight line between the ends.
      double t = lo + (hi - lo) * (f_lo / (f_lo - f_hi));
      {
        double g_lo = lo, g_hi = hi;
        for (int i2 = 0; i2 < 12; ++i2) {
          const GuidePoint g = guide.At(t);
          const double f = Offset(g.altitude, g.semidiameter, horizon);
          if (Up(f) == up_lo) {
            g_lo = t;
          } else {
            g_hi = t;
          }
          double next = t - f / g.altitude_rate;
          if (!(next > g_lo && next < g_hi)) next = 0.5 * (g_lo + g_hi);
          const bool done = std::fabs(next - t) < kTolerance;
          t = next;
          if (done) break;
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
        double next = t - f / guide.At(t).altitude_rate;
        if (!(next > lo && next < hi) || !std::isfinite(next)) next = 0.5 * (lo + hi);
        const bool done = std::fabs(next - t) < kTolerance || hi - lo < kTolerance;
        t = next;
        if (done) break;
      }
      const double rounded = std::nearbyint(t);
      if (rounded < start || rounded >= end) continue;
      events.push_back({Up(f_hi) ? horizon.rising : horizon.setting,
                        Seconds{std::chrono::seconds{static_cast<long long>(rounded)}},
                        RadiansToDegrees(last.altitude), RadiansToDegrees(last.azimuth)});
      ++kept;
    }
    if (kept > 0) {
      found.presence[j] = Presence::kRisesOrSets;
    } else {
      found.presence[j] = Up(Offset(middle.altitude, middle.eq.semidiameter, horizon))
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
    for (int i = 0; i < 12; ++i) {
      const GuidePoint g = guide.At(t);
      const double step = -(g.H - target) / g.H_rate;
      t = t + step;
      if (std::fabs(step) < kTolerance) break;
    }
    Sample last{};
    for (int i = 0; i < kMaxExactSteps; ++i) {
      last = Exact(t);
      const double step = -last.H / guide.At(t).H_rate;
      t = t + step;
      if (std::fabs(step) < kTolerance) break;
    }
    const double rounded = std::nearbyint(t);
    if (rounded < start || rounded >= end) continue;
    // On the meridian: south of the zenith or north of it.
    const double azimuth = std::sin(last.eq.delta - site_.phi) < 0 ? 180.0 : 0.0;
    events.push_back({EventKind::kTransit,
                      Seconds{std::chrono::seconds{static_cast<long long>(rounded)}},
                      RadiansToDegrees(last.altitude), azimuth});
  }

  std::sort(events.begin() + static_cast<std::ptrdiff_t>(first_event), events.end(),
            [](const Event& x, const Event& y) {
              return x.time != y.time ? x.time < y.time : x.kind < y.kind;
            });
  return found;
}

}  // namespace nuvari::almanac::detail
