// Writes tests/planets/reference_positions.h: apparent places of the eight planets at ten dates
// between 1900 and 2100 from a modern method independent of the library's theory.
//
//   cmake --build --preset dev --target planets_reference_positions
//
// (the build's target reference_ephemeris, run with its output into the header; the test
// planets_reference_positions checks that the committed header is still what it writes).
//
// Method (all in double precision, time in TT):
// - Mercury, Venus, the Earth-Moon barycentre, Mars and Pluto: the published approximate
//   Keplerian elements of the J2000 ecliptic and equinox with their linear rates, fitted to a
//   numerical ephemeris over 1800-2050 (stated errors 15" to 40" in longitude).
// - Jupiter, Saturn, Uranus and Neptune: a numerical integration of the Sun and these four planets
//   (the inner planets' masses added to the Sun's), whose 24 initial values at J2000 are fitted by
//   least squares to the same elements over 1800-2050. The elements are linear fits, so what they
//   miss (the great inequality and the Uranus-Neptune term) is orthogonal to them and the fitted
//   integration recovers the mutual perturbations that mean elements cannot hold.
// - Light-time by iteration, annual aberration from the Earth's velocity, IAU 1976 precession,
//   nutation from its four largest terms, and Delta T from the usual polynomial fits.
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Angles are radians inside the computation, distances are AU and times are days. kGauss squared
// is the Sun's gravitational parameter in AU cubed per day squared, so changing one unit means
// changing all of these.
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;
constexpr double kArcsec = kDeg / 3600;
constexpr double kJ2000 = 2451545.0;
constexpr double kLightAuPerDay = 173.1446327;
constexpr double kGauss = 0.01720209895;

struct V3 {
  double x, y, z;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(double k, V3 a) { return {k * a.x, k * a.y, k * a.z}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Norm(V3 a) { return std::sqrt(Dot(a, a)); }

struct M3 {
  double m[3][3];
};
V3 operator*(const M3& r, V3 v) {
  return {r.m[0][0] * v.x + r.m[0][1] * v.y + r.m[0][2] * v.z,
          r.m[1][0] * v.x + r.m[1][1] * v.y + r.m[1][2] * v.z,
          r.m[2][0] * v.x + r.m[2][1] * v.y + r.m[2][2] * v.z};
}
M3 operator*(const M3& a, const M3& b) {
  // Zeroed because the loops below only add to the elements.
  M3 c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c.m[i][j] += a.m[i][k] * b.m[k][j];
  return c;
}
// R1, R2 and R3 turn the coordinate axes by a, not the vector. R3 of 90 degrees therefore takes
// (1, 0, 0) to (0, -1, 0), and the signs of all angles passed in below depend on this.
M3 R1(double a) {
  return {{{1, 0, 0}, {0, std::cos(a), std::sin(a)}, {0, -std::sin(a), std::cos(a)}}};
}
M3 R2(double a) {
  return {{{std::cos(a), 0, -std::sin(a)}, {0, 1, 0}, {std::sin(a), 0, std::cos(a)}}};
}
M3 R3(double a) {
  return {{{std::cos(a), std::sin(a), 0}, {-std::sin(a), std::cos(a), 0}, {0, 0, 1}}};
}

// Approximate Keplerian elements, J2000 ecliptic and equinox: value and rate per century.
struct Elements {
  // a is in AU, e is a pure number and the angles are degrees. The rates on the next row use the
  // same units per 36525 days.
  double a, e, I, L, varpi, node;
  double da, de, dI, dL, dvarpi, dnode;
};
// clang-format off
const Elements kElements[] = {
  // Mercury, Venus, Earth-Moon barycentre, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto
  { 0.38709927, 0.20563593,  7.00497902, 252.25032350,  77.45779628,  48.33076593,
    0.00000037, 0.00001906, -0.00594749, 149472.67411175, 0.16047689, -0.12534081 },
  { 0.72333566, 0.00677672,  3.39467605, 181.97909950, 131.60246718,  76.67984255,
    0.00000390, -0.00004107, -0.00078890, 58517.81538729, 0.00268329, -0.27769418 },
  { 1.00000261, 0.01671123, -0.00001531, 100.46457166, 102.93768193,   0.0,
    0.00000562, -0.00004392, -0.01294668, 35999.37244981, 0.32327364, 0.0 },
  { 1.52371034, 0.09339410,  1.84969142,  -4.55343205, -23.94362959,  49.55953891,
    0.00001847, 0.00007882, -0.00813131, 19140.30268499, 0.44441088, -0.29257343 },
  { 5.20288700, 0.04838624,  1.30439695,  34.39644051,  14.72847983, 100.47390909,
   -0.00011607, -0.00013253, -0.00183714, 3034.74612775, 0.21252668, 0.20469106 },
  { 9.53667594, 0.05386179,  2.48599187,  49.95424423,  92.59887831, 113.66242448,
   -0.00125060, -0.00050991, 0.00193609, 1222.49362201, -0.41897216, -0.28867794 },
  { 19.18916464, 0.04725744, 0.77263783, 313.23810451, 170.95427630,  74.01692503,
   -0.00196176, -0.00004397, -0.00242939, 428.48202785, 0.40805281, 0.04240589 },
  { 30.06992276, 0.00859048, 1.77004347, -55.12002969,  44.96476227, 131.78422574,
    0.00026291, 0.00005105, 0.00035372, 218.45945325, -0.32241464, -0.00508664 },
  { 39.48211675, 0.24882730, 17.14001206, 238.92903833, 224.06891629, 110.30393684,
   -0.00031596, 0.00005170, 0.00004818, 145.20780515, -0.04062942, -0.01183482 },
};
// clang-format on
enum Index { kMercury, kVenus, kEarthMoon, kMars, kJupiter, kSaturn, kUranus, kNeptune, kPluto };

// Gives the heliocentric position in AU in the J2000 ecliptic frame: elements moved linearly to
// the date, Kepler's equation solved, then the orbital plane rotated into the ecliptic.
V3 ElementPosition(int body, double jd) {
  const Elements& el = kElements[body];
  const double T = (jd - kJ2000) / 36525;
  const double a = el.a + el.da * T;
  const double e = el.e + el.de * T;
  const double I = (el.I + el.dI * T) * kDeg;
  const double L = el.L + el.dL * T;
  const double varpi = el.varpi + el.dvarpi * T;
  const double node = (el.node + el.dnode * T) * kDeg;
  const double omega = varpi * kDeg - node;
  // L grows by many turns, so whole turns are removed before solving. For Mercury at T = 1 the
  // difference is about 149647 degrees, more than 415 turns. fmod keeps the sign, so M may be
  // negative, which the sines and cosines below accept.
  double M = std::fmod((L - varpi) * kDeg, 2 * kPi);
  double E = M + e * std::sin(M);
  // Newton's method on E - e sin E = M. The divisor is at least 1 - e, so it stays positive for
  // these ellipses, and the cap of 50 ends the loop if rounding keeps the correction above the
  // limit.
  for (int k = 0; k < 50; ++k) {
    const double d = (E - e * std::sin(E) - M) / (1 - e * std::cos(E));
    E -= d;
    if (std::fabs(d) < 1e-15) break;
  }
  // xp points to perihelion. At E = 0 it is a(1 - e), about 0.98329 AU for the Earth-Moon
  // barycentre at J2000.
  const double xp = a * (std::cos(E) - e);
  const double yp = a * std::sqrt(1 - e * e) * std::sin(E);
  const double co = std::cos(omega), so = std::sin(omega), cn = std::cos(node), sn = std::sin(node),
               ci = std::cos(I), si = std::sin(I);
  return {(co * cn - so * sn * ci) * xp + (-so * cn - co * sn * ci) * yp,
          (co * sn + so * cn * ci) * xp + (-so * sn + co * cn * ci) * yp,
          (so * si) * xp + (co * si) * yp};
}

V3 ElementVelocity(int body, double jd) {
  // A central difference, in AU per day. A longer h lets the curvature of the orbit in, and a much
  // shorter one loses digits in subtracting nearly equal positions.
  const double h = 0.01;
  return (1 / (2 * h)) * (ElementPosition(body, jd + h) - ElementPosition(body, jd - h));
}

// ---- The four giant planets by numerical integration ----
constexpr int kGiants = 4;
using State = std::array<double, 6 * kGiants>;  // positions then velocities, AU and AU/day

// In the order Jupiter, Saturn, Uranus, Neptune, so that giant g here is body kJupiter + g in
// kElements. The divisors are the Sun's mass in units of each planet's mass.
const double kGiantMu[kGiants] = {kGauss * kGauss / 1047.3486, kGauss* kGauss / 3497.898,
                                  kGauss* kGauss / 22902.98, kGauss* kGauss / 19412.24};
const double kSunMu =
    kGauss * kGauss * (1 + 1 / 6023600.0 + 1 / 408523.71 + 1 / 328900.56 + 1 / 3098708.0);

// Equations of motion with the Sun at the origin. The first twelve results are the velocities
// copied from the state, the last twelve the accelerations. Time does not enter, so a step needs
// nothing but the state.
State Derivative(const State& s) {
  State d{};
  V3 r[kGiants];
  for (int i = 0; i < kGiants; ++i) r[i] = {s[3 * i], s[3 * i + 1], s[3 * i + 2]};
  for (int i = 0; i < kGiants; ++i) {
    const double ri = Norm(r[i]);
    // The planet's own mass is added to the Sun's because the motion is relative to a Sun that the
    // planet also pulls.
    V3 acc = (-(kSunMu + kGiantMu[i]) / (ri * ri * ri)) * r[i];
    for (int j = 0; j < kGiants; ++j) {
      if (j == i) continue;
      const V3 dij = r[j] - r[i];
      const double nij = Norm(dij);
      const double rj = Norm(r[j]);
      // The first term is the pull of giant j on giant i, the second its pull on the Sun. The
      // second must be subtracted because the origin moves with the Sun.
      acc = acc + kGiantMu[j] * ((1 / (nij * nij * nij)) * dij - (1 / (rj * rj * rj)) * r[j]);
    }
    d[3 * i] = s[3 * kGiants + 3 * i];
    d[3 * i + 1] = s[3 * kGiants + 3 * i + 1];
    d[3 * i + 2] = s[3 * kGiants + 3 * i + 2];
    d[3 * kGiants + 3 * i] = acc.x;
    d[3 * kGiants + 3 * i + 1] = acc.y;
    d[3 * kGiants + 3 * i + 2] = acc.z;
  }
  return d;
}

// One classical fourth-order Runge-Kutta step. h may be negative or a fraction of kStep; Integrate
// relies on the first and GiantPosition on both.
State Step(const State& s, double h) {
  auto add = [](const State& a, const State& b, double k) {
    State c;
    for (std::size_t i = 0; i < a.size(); ++i) c[i] = a[i] + k * b[i];
    return c;
  };
  const State k1 = Derivative(s);
  const State k2 = Derivative(add(s, k1, h / 2));
  const State k3 = Derivative(add(s, k2, h / 2));
  const State k4 = Derivative(add(s, k3, h));
  State out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    out[i] = s[i] + h / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
  }
  return out;
}

constexpr double kStep = 10.0;                   // days
// This comes to 14620 steps, or 146200 days, and the forward count to 3662 steps, or 36620 days.
// The fit epochs and every date in kInstants must stay inside these limits, because Trajectory::At
// does not check its index.
constexpr int kBackSteps = 73050 / 10 * 2 + 10;  // J2000 back to before 1800
constexpr int kForwardSteps = 36525 / 10 + 10;   // J2000 on to after 2100

// States on the grid J2000 + k * kStep, k = -kBackSteps..kForwardSteps.
struct Trajectory {
  // Both vectors begin with the J2000 state, and back[k] holds the state k steps before it.
  std::vector<State> back, forward;
  const State& At(int k) const { return k >= 0 ? forward[k] : back[-k]; }
};

Trajectory Integrate(const State& initial) {
  Trajectory t;
  t.forward.push_back(initial);
  t.back.push_back(initial);
  for (int k = 0; k < kForwardSteps; ++k) t.forward.push_back(Step(t.forward.back(), kStep));
  for (int k = 0; k < kBackSteps; ++k) t.back.push_back(Step(t.back.back(), -kStep));
  return t;
}

// Starts from the nearest grid state and takes one short step of at most about 5 days either way.
// For 27 days after J2000, steps is 2.7, k is 3 and rest is -3 days.
V3 GiantPosition(const Trajectory& t, int giant, double jd) {
  const double steps = (jd - kJ2000) / kStep;
  const int k = static_cast<int>(std::lround(steps));
  State s = t.At(k);
  const double rest = (jd - kJ2000) - k * kStep;
  if (rest != 0) s = Step(s, rest);
  return {s[3 * giant], s[3 * giant + 1], s[3 * giant + 2]};
}

// Fit epochs: every 18 grid steps (180 days) from 1800 to 2050.
std::vector<int> FitEpochs() {
  std::vector<int> k;
  for (int i = -405; i <= 101; ++i) k.push_back(i * 18);
  return k;
}

// The order is epoch, then giant, then x, y, z, giving 6084 values. FitGiants depends on it when
// it sorts the residuals by planet.
std::vector<double> Residuals(const Trajectory& t) {
  std::vector<double> res;
  for (int k : FitEpochs()) {
    const double jd = kJ2000 + k * kStep;
    const State& s = t.At(k);
    for (int g = 0; g < kGiants; ++g) {
      const V3 model = {s[3 * g], s[3 * g + 1], s[3 * g + 2]};
      const V3 target = ElementPosition(kJupiter + g, jd);
      // Dividing by the distance turns AU into an angle, so that a given error in AU does not
      // weigh as much for distant Neptune as for Jupiter.
      const V3 d = (1 / Norm(target)) * (model - target);  // radians
      res.push_back(d.x);
      res.push_back(d.y);
      res.push_back(d.z);
    }
  }
  return res;
}

// Gauss-Newton on the 24 initial values, Jacobian by differences.
Trajectory FitGiants() {
  // The elements at J2000 supply a start close enough for the linearised corrections below.
  State s{};
  for (int g = 0; g < kGiants; ++g) {
    const V3 r = ElementPosition(kJupiter + g, kJ2000);
    const V3 v = ElementVelocity(kJupiter + g, kJ2000);
    s[3 * g] = r.x, s[3 * g + 1] = r.y, s[3 * g + 2] = r.z;
    s[3 * kGiants + 3 * g] = v.x, s[3 * kGiants + 3 * g + 1] = v.y;
    s[3 * kGiants + 3 * g + 2] = v.z;
  }
  constexpr int n = 6 * kGiants;
  // The number of rounds is fixed and nothing tests for convergence; the figures printed in each
  // round show it. Each round integrates 25 times, once for the current state and once for each of
  // the 24 values.
  for (int iteration = 0; iteration < 6; ++iteration) {
    const std::vector<double> r0 = Residuals(Integrate(s));
    std::vector<std::vector<double>> columns(n);
    for (int p = 0; p < n; ++p) {
      State sp = s;
      // The increment is relative, with a floor for values near zero. A coordinate of 5 AU moves
      // by 5e-7, and a velocity of 0.0005 by 1e-10.
      const double h = std::max(std::fabs(s[p]), 1e-3) * 1e-7;
      sp[p] += h;
      const std::vector<double> rp = Residuals(Integrate(sp));
      columns[p].resize(r0.size());
      for (std::size_t i = 0; i < r0.size(); ++i) columns[p][i] = (rp[i] - r0[i]) / h;
    }
    // The normal equations, with the matrix in the first n columns and the negated right-hand side
    // in the last, so the solution is the correction to add to s.
    double A[n][n + 1] = {};
    for (int p = 0; p < n; ++p) {
      for (int q = 0; q < n; ++q) {
        for (std::size_t i = 0; i < r0.size(); ++i) A[p][q] += columns[p][i] * columns[q][i];
      }
      for (std::size_t i = 0; i < r0.size(); ++i) A[p][n] -= columns[p][i] * r0[i];
    }
    for (int c = 0; c < n; ++c) {  // Gaussian elimination with partial pivoting
      int pivot = c;
      for (int row = c + 1; row < n; ++row) {
        if (std::fabs(A[row][c]) > std::fabs(A[pivot][c])) pivot = row;
      }
      for (int col = 0; col <= n; ++col) std::swap(A[c][col], A[pivot][col]);
      // Rows above the pivot are cleared as well as those below. This leaves a diagonal matrix, so
      // each correction is a single division with no back substitution.
      for (int row = 0; row < n; ++row) {
        if (row == c) continue;
        const double f = A[row][c] / A[c][c];
        for (int col = c; col <= n; ++col) A[row][col] -= f * A[c][col];
      }
    }
    for (int p = 0; p < n; ++p) s[p] += A[p][n] / A[p][p];
    double rms[kGiants] = {};
    // Undoes the order of Residuals. Index 13 gives 13 / 3 = 4 and 4 % 4 = 0, Jupiter at the
    // second epoch.
    for (std::size_t i = 0; i < r0.size(); ++i) rms[(i / 3) % kGiants] += r0[i] * r0[i];
    // Counts coordinates, not epochs: 6084 / 4 = 1521. The printed figure is thus the error per
    // coordinate, taken before this round's correction.
    const double per_giant = static_cast<double>(r0.size() / 4);
    // Progress goes to stderr because stdout carries the generated header.
    std::fprintf(stderr, "fit %d: rms vs elements (arcsec) J %.1f S %.1f U %.1f N %.1f\n",
                 iteration, std::sqrt(rms[0] / per_giant) / kArcsec,
                 std::sqrt(rms[1] / per_giant) / kArcsec, std::sqrt(rms[2] / per_giant) / kArcsec,
                 std::sqrt(rms[3] / per_giant) / kArcsec);
  }
  // Integrated once more because s changed after the last trajectory was made.
  return Integrate(s);
}

// ---- Time and frames ----
double JulianDate(int year, int month, double day) {  // Gregorian calendar
  // January and February count as months 13 and 14 of the year before, so that a leap day falls at
  // the end of the counted year.
  if (month <= 2) {
    year -= 1;
    month += 12;
  }
  const int a = year / 100;
  const int b = 2 - a + a / 4;
  return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b - 1524.5;
}

double DeltaTSeconds(double y) {
  if (y < 1920) {
    const double t = y - 1900;
    return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t -
           0.000197 * t * t * t * t;
  }
  if (y < 1941) {
    const double t = y - 1920;
    return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
  }
  if (y < 1961) {
    const double t = y - 1950;
    return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
  }
  if (y < 1986) {
    const double t = y - 1975;
    return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
  }
  if (y < 2005) {
    const double t = y - 2000;
    return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t +
           0.000651814 * t * t * t * t + 0.00002373599 * t * t * t * t * t;
  }
  if (y < 2050) {
    const double t = y - 2000;
    return 62.92 + 0.32217 * t + 0.005589 * t * t;
  }
  const double u = (y - 1820) / 100;
  return -20 + 32 * u * u - 0.5628 * (2150 - y);
}

// T is in Julian centuries from J2000 and the result in radians. At T = 0 it equals the angle in
// kEclipticToEquator, and the two constants have to stay the same.
double MeanObliquity(double T) {
  return (84381.448 - 46.8150 * T - 0.00059 * T * T + 0.001813 * T * T * T) * kArcsec;
}

// J2000 mean equator to the true equator and equinox of date.
M3 PrecessionNutation(double T, double& eps) {
  const double zeta = (2306.2181 * T + 0.30188 * T * T + 0.017998 * T * T * T) * kArcsec;
  const double z = (2306.2181 * T + 1.09468 * T * T + 0.018203 * T * T * T) * kArcsec;
  const double theta = (2004.3109 * T - 0.42665 * T * T - 0.041833 * T * T * T) * kArcsec;
  const M3 P = R3(-z) * R2(theta) * R3(-zeta);
  const double node = (125.04452 - 1934.136261 * T) * kDeg;
  const double Ls = (280.4665 + 36000.7698 * T) * kDeg;
  const double Lm = (218.3165 + 481267.8813 * T) * kDeg;
  const double dpsi = (-17.20 * std::sin(node) - 1.32 * std::sin(2 * Ls) - 0.23 * std::sin(2 * Lm) +
                       0.21 * std::sin(2 * node)) *
                      kArcsec;
  const double deps = (9.20 * std::cos(node) + 0.57 * std::cos(2 * Ls) + 0.10 * std::cos(2 * Lm) -
                       0.09 * std::cos(2 * node)) *
                      kArcsec;
  eps = MeanObliquity(T);
  // Read from right to left: turn to the mean ecliptic, shift the equinox by dpsi, and turn back
  // to the equator with the true obliquity. The precession must already have been applied, hence N
  // * P.
  const M3 N = R1(-(eps + deps)) * R3(-dpsi) * R1(eps);
  return N * P;
}

// Precession without nutation, for the heliocentric longitude and latitude. The angles repeat
// those in PrecessionNutation and must be changed in both places.
M3 Precession(double T) {
  const double zeta = (2306.2181 * T + 0.30188 * T * T + 0.017998 * T * T * T) * kArcsec;
  const double z = (2306.2181 * T + 1.09468 * T * T + 0.018203 * T * T * T) * kArcsec;
  const double theta = (2004.3109 * T - 0.42665 * T * T - 0.041833 * T * T * T) * kArcsec;
  return R3(-z) * R2(theta) * R3(-zeta);
}

// The angle is negative because R1 turns the axes. The ecliptic pole (0, 0, 1) becomes (0, -sin,
// cos) of the obliquity in the equatorial frame.
const M3 kEclipticToEquator = R1(-84381.448 * kArcsec);

struct Place {
  double ra_hours, dec_degrees, r, delta, hlon_degrees, hlat_degrees;
};

// The numbering leaves out the Earth: 1 to 3 are Mercury, Venus and Mars, 4 to 7 the giants and 8
// Pluto. The default case subtracts 4 to reach the giant's index, so 5 gives 1, Saturn. It does
// not check for other numbers.
V3 Heliocentric(int planet, double jd, const Trajectory& giants) {
  switch (planet) {
    case 1:
      return ElementPosition(kMercury, jd);
    case 2:
      return ElementPosition(kVenus, jd);
    case 3:
      return ElementPosition(kMars, jd);
    case 8:
      return ElementPosition(kPluto, jd);
    default:
      return GiantPosition(giants, planet - 4, jd);
  }
}

Place ApparentPlace(int planet, double jd_tt, const Trajectory& giants) {
  // The barycentre of Earth and Moon stands in for the Earth's centre, for both position and
  // velocity.
  const V3 earth = ElementPosition(kEarthMoon, jd_tt);
  const V3 earth_velocity = ElementVelocity(kEarthMoon, jd_tt);
  const V3 now = Heliocentric(planet, jd_tt, giants);
  double tau = 0;
  V3 rho{};
  // The first round uses no delay, and each later one puts the planet back by the light-time just
  // found while the Earth stays at the observation time. A distance of 5 AU gives about 0.029
  // days. Planets move so slowly compared with light that five rounds are ample.
  for (int k = 0; k < 5; ++k) {
    rho = Heliocentric(planet, jd_tt - tau, giants) - earth;
    tau = Norm(rho) / kLightAuPerDay;
  }
  // Annual aberration, to first order in v/c, in the J2000 ecliptic frame.
  const V3 u = (1 / Norm(rho)) * rho;
  const V3 beta = (1 / kLightAuPerDay) * earth_velocity;
  // Subtracting the part of beta along u leaves only the sideways shift, which is what changes the
  // direction.
  const V3 apparent = u + beta - Dot(u, beta) * u;
  const double T = (jd_tt - kJ2000) / 36525;
  double eps = 0;
  const V3 q = PrecessionNutation(T, eps) * (kEclipticToEquator * apparent);
  Place p{};
  // atan2 gives -12 to 12 hours, so negative values are moved up by 24 to reach the usual range.
  p.ra_hours = std::atan2(q.y, q.x) / kDeg / 15;
  if (p.ra_hours < 0) p.ra_hours += 24;
  // q is not exactly of unit length after the aberration shift, so it is divided by its norm
  // before the arcsine.
  p.dec_degrees = std::asin(q.z / Norm(q)) / kDeg;
  // Both distances are geometric at the instant itself, from now and not from the light-time
  // position behind the right ascension and declination.
  p.r = Norm(now);
  p.delta = Norm(now - earth);
  // Goes through the mean equator of date and then tilts by the mean obliquity. Using
  // PrecessionNutation here would refer the longitude to the true equinox instead.
  const V3 h = R1(eps) * (Precession(T) * (kEclipticToEquator * now));
  p.hlon_degrees = std::atan2(h.y, h.x) / kDeg;
  if (p.hlon_degrees < 0) p.hlon_degrees += 360;
  p.hlat_degrees = std::asin(h.z / Norm(h)) / kDeg;
  return p;
}

struct Instant {
  const char* name;
  int year, month, day, hour, minute;
};
// The dates between them reach every branch of DeltaTSeconds. November 1941, for example, gives
// 1941.875 and falls in the branch below 1961.
const Instant kInstants[] = {
    {"Y1900", 1900, 3, 15, 0, 0}, {"Y1923", 1923, 7, 4, 0, 0},   {"Y1941", 1941, 11, 20, 0, 0},
    {"Y1960", 1960, 2, 29, 0, 0}, {"Y1977", 1977, 8, 12, 0, 0},  {"Y1997", 1997, 12, 23, 18, 15},
    {"Y2012", 2012, 6, 6, 0, 0},  {"Y2033", 2033, 10, 10, 0, 0}, {"Y2061", 2061, 1, 31, 0, 0},
    {"Y2099", 2099, 9, 30, 0, 0},
};

}  // namespace

int main() {
  // The fit is the slow part and depends on neither planet nor date, so one trajectory serves all
  // eighty rows.
  const Trajectory giants = FitGiants();
  std::printf(
      "#pragma once\n"
      "// Generated by tests/planets/reference/reference_ephemeris.cpp; see there for the method.\n"
      "// Apparent right ascension and declination (true equator and equinox of date), distances\n"
      "// from the Sun and the Earth, heliocentric longitude and latitude (mean ecliptic and\n"
      "// equinox of date) at Greenwich instants given as universal time.\n\n"
      "namespace nuvari::testing_planets {\n\n"
      "struct ReferencePlace {\n"
      "  const char* name;\n"
      "  int planet;\n"
      "  const char* date;  // MM/DD/YYYY\n"
      "  const char* time;  // HH:MM, universal time\n"
      "  double ra_hours, dec_degrees, r, delta, hlon_degrees, hlat_degrees;\n"
      "};\n\n"
      "// clang-format off\n"
      "inline constexpr ReferencePlace kReferencePlaces[] = {\n");
  // The empty first entry lets the planet number index the array directly. The name joined to the
  // instant's gives labels such as JupiterY1997.
  const char* names[] = {"",       "Mercury", "Venus",   "Mars", "Jupiter",
                         "Saturn", "Uranus",  "Neptune", "Pluto"};
  for (int planet = 1; planet <= 8; ++planet) {
    for (const Instant& t : kInstants) {
      // The time becomes a fraction of the day: 18:15 on the 23rd is passed as 23.760417.
      const double jd_ut = JulianDate(t.year, t.month, t.day + (t.hour + t.minute / 60.0) / 24);
      // The middle of the month is exact enough for Delta T, which changes slowly. Dividing by
      // 86400 turns its seconds into days.
      const double jd_tt = jd_ut + DeltaTSeconds(t.year + (t.month - 0.5) / 12) / 86400;
      const Place p = ApparentPlace(planet, jd_tt, giants);
      // Fixed decimals keep the rows stable for the comparison with the committed header. The last
      // digit is about 0.005 arcseconds in right ascension and 0.004 in declination.
      std::printf(
          "  {\"%s%s\", %d, \"%02d/%02d/%04d\", \"%02d:%02d\", %.7f, %.6f, %.6f, %.6f, %.6f, "
          "%.6f},\n",
          names[planet], t.name, planet, t.month, t.day, t.year, t.hour, t.minute, p.ra_hours,
          p.dec_degrees, p.r, p.delta, p.hlon_degrees, p.hlat_degrees);
    }
  }
  std::printf("};\n// clang-format on\n\n}  // namespace nuvari::testing_planets\n");
  return 0;
}
