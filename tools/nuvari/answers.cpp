#include "tools/nuvari/answers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace nuvari_cli {

namespace {

using date::local_days;
using date::local_seconds;
using date::sys_days;
using date::sys_seconds;
using std::chrono::minutes;
using std::chrono::seconds;
using Json = nlohmann::ordered_json;

// --- instants ----------------------------------------------------------------------------------

GreenwichMinute MinuteOf(sys_seconds t) {
  const auto m = date::floor<minutes>(t);
  const auto day = date::floor<date::days>(m);
  const date::year_month_day ymd{day};
  const date::hh_mm_ss<minutes> hm{m - day};
  return GreenwichMinute{static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
                         static_cast<int>(unsigned(ymd.day())),
                         static_cast<int>(hm.hours().count()),
                         static_cast<int>(hm.minutes().count())};
}

GreenwichMinute NoonOf(sys_days day) {
  GreenwichMinute g = MinuteOf(sys_seconds{day});
  g.hour = 12;
  return g;
}

sys_seconds AtHours(sys_days day, double hours) {
  return sys_seconds{day} + seconds{std::llround(hours * 3600)};
}

double Wrap(double x, double turn) {
  double r = std::fmod(x, turn);
  if (r < 0) r += turn;
  return r;
}

double Round(double x, int decimals) {
  const double f = std::pow(10.0, decimals);
  return std::round(x * f) / f;
}

// --- texts -------------------------------------------------------------------------------------

std::string SecondsText(double s) {
  return s == std::floor(s) ? fmt::format("{:02.0f}", s) : fmt::format("{:04.1f}", s);
}

std::string HoursText(const Parts& p) {
  return fmt::format("{:02.0f}h {:02.0f}m {}s", p.a, p.b, SecondsText(p.c));
}

std::string DegreesText(const Parts& p) {
  return fmt::format("{}{:02.0f}\u00b0 {:02.0f}' {}\"", p.negative ? "-" : "+", p.a, p.b,
                     SecondsText(p.c));
}

// Dates and clock times written with fmt: a run writes thousands, and date::format goes
// through a string stream each time.
std::string DateText(local_days d) {
  const date::year_month_day ymd{d};
  return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
}

std::string ClockText(seconds since_midnight, bool with_seconds) {
  const long long s = since_midnight.count();
  return with_seconds ? fmt::format("{:02}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60)
                      : fmt::format("{:02}:{:02}", s / 3600, s / 60 % 60);
}

std::string LocalText(local_seconds l, bool with_seconds, char between) {
  const local_days d = date::floor<date::days>(l);
  return DateText(d) + between + ClockText(l - d, with_seconds);
}

struct Clock {
  const Zone& zone;
  std::string Time(sys_seconds t, bool with_seconds) const {
    const local_seconds l = zone.ToLocal(t);
    return ClockText(l - date::floor<date::days>(l), with_seconds);
  }
  std::string Iso(sys_seconds t) const {
    const seconds offset = zone.OffsetAt(t);
    const long long total = offset.count() / 60;
    const long long magnitude = total < 0 ? -total : total;
    return LocalText(zone.ToLocal(t), true, 'T') +
           fmt::format("{}{:02}:{:02}", total < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  }
};

Field Text(std::string key, std::string label, std::string shown, std::string unit = {},
           std::string column = {}) {
  Json data = shown;
  return Field{std::move(key),  std::move(label), std::move(shown),
               std::move(unit), std::move(data),  std::move(column)};
}

Field Number(std::string key, std::string label, double value, int decimals, std::string unit,
             std::string column = {}) {
  // At a pole the azimuth is not a number.
  if (!std::isfinite(value)) {
    return Field{std::move(key), std::move(label), "-", "undefined", nullptr, std::move(column)};
  }
  return Field{std::move(key),  std::move(label),       fmt::format("{:.{}f}", value, decimals),
               std::move(unit), Round(value, decimals), std::move(column)};
}

Field None(std::string key, std::string label, std::string why, std::string column = {}) {
  return Field{std::move(key), std::move(label), std::move(why), {}, nullptr, std::move(column)};
}

Field Event(const Clock& clock, std::string key, std::string label,
            const std::optional<sys_seconds>& t, bool with_seconds, std::string column,
            const std::string& absent) {
  if (!t) return None(std::move(key), std::move(label), absent, std::move(column));
  const std::string abbreviation = clock.zone.Abbreviation(*t);
  return Field{std::move(key), std::move(label), clock.Time(*t, with_seconds),
               abbreviation,   clock.Iso(*t),    std::move(column)};
}

Field RightAscension(const Parts& p, std::string column = {}) {
  return Field{"ra_hours", "right ascension",   HoursText(p),
               "",         Round(p.Value(), 6), std::move(column)};
}

Field Declination(const Parts& p, std::string column = {}) {
  return Field{"dec_degrees",       "declination",    DegreesText(p), "",
               Round(p.Value(), 6), std::move(column)};
}

// --- the local day's events from those of the Greenwich dates around it -------------------------

// The first of the candidates whose local date is `day`.
std::optional<sys_seconds> OnLocalDay(const std::vector<sys_seconds>& candidates, local_days day,
                                      const Zone& zone) {
  for (const sys_seconds& c : candidates) {
    if (date::floor<date::days>(zone.ToLocal(c)) == day) return c;
  }
  return std::nullopt;
}

// The Greenwich dates whose events can fall on a local date: the day before, the day, the day
// after (zones reach 14 hours either side).
// Only dates of the years 1583 to 9999 are asked for: the date texts hold four digits of year.
std::vector<sys_days> GreenwichDatesAround(local_days day) {
  const sys_days d{day.time_since_epoch()};
  std::vector<sys_days> dates;
  for (const sys_days g : {d - date::days{1}, d, d + date::days{1}}) {
    const int year = static_cast<int>(date::year_month_day{g}.year());
    if (year >= 1583 && year <= 9999) dates.push_back(g);
  }
  return dates;
}

// The method turns an event's sidereal time into Greenwich time with the sidereal time at 0h
// of the date, taken once into [0, 24) sidereal hours: only events from 0h to 23h 56m 04s of
// the date can be answered. One in the last 3m 56s comes back just after 0h, and the second
// pass, which takes the position at that provisional time, then errs by the Sun's daily motion:
// a time up to 6 minutes wrong, on the wrong side of midnight, or lost. Over 26 cities
// (to 65 degrees of latitude) in 2020 to 2029 and a grid of 24 longitudes and latitudes to
// 60 degrees in 2027 and 2028, the wrong times all fell within 3m 12s of the two ends, and every
// time more than 10 minutes from them agreed with a modern ephemeris to 0.33 minutes. A time
// of day from the method within 10 minutes of either end is therefore not used.
constexpr double kWindowEnd = 23 + 56.0 / 60 + 4.0 / 3600;  // hours: one sidereal day
constexpr double kGuardHours = 10.0 / 60;

bool Trusted(double ut_hours) {
  return ut_hours >= kGuardHours && ut_hours <= kWindowEnd - kGuardHours;
}

// An event of a local day with what goes with it: the azimuth, and the twilight before a rise
// or after a set.
struct SunEvent {
  std::optional<sys_seconds> time;
  double azimuth = 0;
  std::optional<sys_seconds> twilight;
  bool twilight_unknown = false;
  bool interpolated = false;
  bool approximate = false;  // the method's own time in the guard band, nothing to interpolate
  bool unknown = false;      // "n/a": no time can be given
};

// The longest run of dates interpolated over. Chicago's March sunsets take 21 days to cross
// the guard band, and are found to a third of a minute; over a run of 30 days about the June
// solstice (Reykjavik's sunsets) the polynomial misses by over a minute.
constexpr int kLongestGap = 24;

// Lagrange's polynomial through (x[i], y[i]) at `at`.
double Lagrange(const std::vector<double>& x, const std::vector<double>& y, double at) {
  double sum = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    double term = y[i];
    for (std::size_t j = 0; j < x.size(); ++j) {
      if (j != i) term *= (at - x[j]) / (x[i] - x[j]);
    }
    sum += term;
  }
  return sum;
}

local_days FirstDay(const Options& o) {
  return local_days{date::sys_days{o.when.date}.time_since_epoch()};
}

// The instant of a local day at the clock time asked for (or `default_time`): the instant
// given, on the first day, when it was given as one.
sys_seconds InstantOn(const Options& o, local_days day, minutes default_time) {
  if (o.instant && day == FirstDay(o)) return *o.instant;
  return o.zone.ToGreenwich(local_seconds{day} + o.when.time.value_or(default_time));
}

// What standard error says of the run's clock time on the days the zone skips it or has it
// twice: the first such day of each kind, and how many more.
std::vector<std::string> ClockWarnings(const Options& o, minutes default_time) {
  std::optional<local_seconds> skipped, twice;
  int more_skipped = 0, more_twice = 0;
  const minutes time = o.when.time.value_or(default_time);
  for (int i = 0; i < o.days; ++i) {
    const local_days day = FirstDay(o) + date::days{i};
    if (i == 0 && o.instant) continue;
    const local_seconds local{day + time};
    switch (o.zone.Read(local).occurs) {
      case Zone::Occurs::kOnce:
        break;
      case Zone::Occurs::kSkipped:
        skipped ? void(++more_skipped) : void(skipped = local);
        break;
      case Zone::Occurs::kTwice:
        twice ? void(++more_twice) : void(twice = local);
        break;
    }
  }
  std::vector<std::string> lines;
  if (skipped) lines.push_back(ClockNote(o.zone, *skipped, more_skipped));
  if (twice) lines.push_back(ClockNote(o.zone, *twice, more_twice));
  return lines;
}

class Observer {
 public:
  Observer(const Options& o, Nuvari1& object) : o_(o), object_(object), clock_{o.zone} {}

  const Options& options() const { return o_; }
  Nuvari1& object() { return object_; }
  const Clock& clock() const { return clock_; }

  sys_seconds InstantOn(local_days day, minutes default_time) const {
    return nuvari_cli::InstantOn(o_, day, default_time);
  }

  const SunAnswer& SunOn(sys_days g) {
    const auto key = g.time_since_epoch().count();
    auto it = sun_.find(key);
    if (it == sun_.end()) {
      it = sun_.emplace(key, object_.Sun(NoonOf(g), o_.longitude, o_.latitude)).first;
    }
    return it->second;
  }

  const MoonAnswer& MoonOn(sys_days g) {
    const auto key = g.time_since_epoch().count();
    auto it = moon_.find(key);
    if (it == moon_.end()) {
      it = moon_.emplace(key, object_.Moon(NoonOf(g), o_.longitude, o_.latitude)).first;
    }
    return it->second;
  }

  // The sunrise (rising) or sunset of a local day, interpolated over the neighbouring days
  // when the method's answer cannot be trusted.
  const SunEvent& SunEventOn(local_days day, bool rising);

 private:
  const Options& o_;
  Nuvari1& object_;
  Clock clock_;
  std::map<long long, SunAnswer> sun_;
  std::map<std::pair<long long, bool>, SunEvent> local_;
  std::map<long long, MoonAnswer> moon_;
};

// --- the Sun -----------------------------------------------------------------------------------

const SunEvent& Observer::SunEventOn(local_days day, bool rising) {
  const auto key = std::make_pair(static_cast<long long>(day.time_since_epoch().count()), rising);
  auto it = local_.find(key);
  if (it != local_.end()) return it->second;
  const auto twilight_of = [rising](const SunAnswer& a) -> std::optional<double> {
    if (!a.twilight) return std::nullopt;
    return rising ? -Wrap(a.rise_ut - a.dawn_ut, 24) * 3600 : Wrap(a.dusk_ut - a.set_ut, 24) * 3600;
  };
  // The first trusted event of the Greenwich dates around the day whose local date is the day.
  SunEvent e;
  bool doubtful = false;
  // The method's own time in the guard band, given (marked) when there is nothing to interpolate
  // from: up to some minutes off, but nearer the truth than no answer.
  std::optional<SunEvent> own;
  for (const sys_days g : GreenwichDatesAround(day)) {
    const SunAnswer& a = SunOn(g);
    if (!a.rises) continue;
    const double ut = rising ? a.rise_ut : a.set_ut;
    const sys_seconds t = AtHours(g, ut);
    if (!Trusted(ut)) {
      doubtful = true;
      if (!own && date::floor<date::days>(o_.zone.ToLocal(t)) == day) {
        own = SunEvent{};
        own->time = t;
        own->azimuth = rising ? a.rise_azimuth : a.set_azimuth;
        if (const std::optional<double> tw = twilight_of(a))
          own->twilight = t + seconds{std::llround(*tw)};
        own->approximate = true;
      }
      continue;
    }
    if (date::floor<date::days>(o_.zone.ToLocal(t)) != day) continue;
    e.time = t;
    e.azimuth = rising ? a.rise_azimuth : a.set_azimuth;
    if (const std::optional<double> tw = twilight_of(a))
      e.twilight = t + seconds{std::llround(*tw)};
    break;
  }
  if (e.time || !doubtful) return local_.emplace(key, e).first->second;

  // Through the two nearest trusted Greenwich dates either side, in Greenwich time (the local
  // clock may change between them), when those nearest are at most kLongestGap days apart.
  // Each date's event is a point (the date, its hours from 0h); a time from before midnight and
  // one from after it are moved to the same count of days, so that the points lie on one curve.
  e.unknown = true;
  const sys_days middle{day.time_since_epoch()};
  std::vector<double> x, hours, azimuth, twilight;
  bool enough = true;
  for (const int side : {-1, 1}) {
    int found = 0;
    for (int k = 1; k <= kLongestGap && found < 2; ++k) {
      const sys_days n = middle + date::days{side * k};
      const int year = static_cast<int>(date::year_month_day{n}.year());
      if (year < 1583 || year > 9999) break;
      const SunAnswer& b = SunOn(n);
      if (!b.rises) break;  // the Sun stays up or down nearby
      double h = rising ? b.rise_ut : b.set_ut;
      if (!Trusted(h)) continue;
      double at = side * k;
      if (!hours.empty() && h - hours.front() > 12) {
        h -= 24;
        at += 1;
      } else if (!hours.empty() && hours.front() - h > 12) {
        h += 24;
        at -= 1;
      }
      ++found;
      x.push_back(at);
      hours.push_back(h);
      azimuth.push_back(rising ? b.rise_azimuth : b.set_azimuth);
      if (const std::optional<double> tw = twilight_of(b)) twilight.push_back(*tw);
    }
    enough = enough && found == 2;
  }
  // x holds the dates before (nearest first), then those after.
  // (Moved by a day, two dates may meet: no curve then.)
  if (!enough || x[2] - x[0] > kLongestGap ||
      std::set<double>(x.begin(), x.end()).size() != x.size()) {
    return local_.emplace(key, own ? *own : e).first->second;
  }
  e.unknown = false;
  for (int k = -2; k <= 2; ++k) {
    const double h = Lagrange(x, hours, k);
    const sys_seconds t = sys_seconds{middle + date::days{k}} + seconds{std::llround(h * 3600)};
    if (date::floor<date::days>(o_.zone.ToLocal(t)) != day) continue;
    e.time = t;
    e.interpolated = true;
    e.azimuth = Lagrange(x, azimuth, k);
    if (twilight.size() == x.size()) {
      e.twilight = t + seconds{std::llround(Lagrange(x, twilight, k))};
    } else if (!twilight.empty()) {
      e.twilight_unknown = true;
    }
    break;
  }
  return local_.emplace(key, e).first->second;
}

constexpr const char* kNotAvailable = "n/a";

// The keys of the values interpolated over the neighbouring days, and of the method's own
// times in the guard band, for JSON and CSV.
struct Marks {
  std::string interpolated, approximate;
};

// An interpolated value's table text carries a star; the method's own time in the guard band a
// tilde.
void Mark(Record& r, bool interpolated, bool approximate, Marks& marks) {
  if (!interpolated && !approximate) return;
  Field& f = r.fields.back();
  f.shown += interpolated ? "*" : "~";
  std::string& list = interpolated ? marks.interpolated : marks.approximate;
  list += (list.empty() ? "" : " ") + f.key;
}

void Mark(Record& r, const SunEvent& e, Marks& marks) {
  Mark(r, e.interpolated, e.approximate, marks);
}

// The local day and the instant of the position: the first fields of a day's record.
void AddDayAndInstant(Record& r, const Clock& clock, const Zone& zone, local_days day,
                      sys_seconds instant) {
  r.Add(Text("date", "date", DateText(day), "", "date"));
  r.Add(
      Text("position_time", "position at", clock.Time(instant, false), zone.Abbreviation(instant)));
  r.fields.back().data = clock.Iso(instant);
}

Record SunDay(Observer& w, local_days day) {
  const Options& o = w.options();
  const Clock& clock = w.clock();
  const sys_seconds instant = w.InstantOn(day, std::chrono::hours{12});
  const SunAnswer at = w.object().Sun(MinuteOf(instant), o.longitude, o.latitude);

  const SunEvent& rise_e = w.SunEventOn(day, true);
  const SunEvent& set_e = w.SunEventOn(day, false);
  const std::optional<sys_seconds>& rise = rise_e.time;
  const std::optional<sys_seconds>& set = set_e.time;
  Marks marks;

  Record r;
  AddDayAndInstant(r, clock, o.zone, day, instant);
  r.Add(RightAscension(at.apparent_ra));
  r.fields.back().unit = "apparent, equinox of date";
  r.Add(Declination(at.apparent_dec));
  r.fields.back().unit = "apparent";
  r.Add(Number("ecliptic_longitude", "ecliptic longitude", at.apparent_longitude.Value(), 4,
               "degrees, apparent"));
  r.Add(Number("distance_au", "distance", at.distance_au, 5, "au"));
  r.Add(Number("diameter_arcmin", "diameter", at.diameter_arcmin, 2, "arc minutes"));
  const std::string absent = "none";
  const auto absent_of = [&](const SunEvent& e) { return e.unknown ? kNotAvailable : absent; };
  r.Add(Event(clock, "rise_time", "sunrise", rise, true, "sunrise", absent_of(rise_e)));
  Mark(r, rise_e, marks);
  r.Add(Event(clock, "set_time", "sunset", set, true, "sunset", absent_of(set_e)));
  Mark(r, set_e, marks);
  if (rise) {
    r.Add(Number("rise_azimuth", "azimuth of rising", rise_e.azimuth, 1, "degrees", "az rise"));
    Mark(r, rise_e, marks);
  } else {
    r.Add(None("rise_azimuth", "azimuth of rising", absent_of(rise_e), "az rise"));
  }
  if (set) {
    r.Add(Number("set_azimuth", "azimuth of setting", set_e.azimuth, 1, "degrees", "az set"));
    Mark(r, set_e, marks);
  } else {
    r.Add(None("set_azimuth", "azimuth of setting", absent_of(set_e), "az set"));
  }
  const auto twilight_absent = [&](const SunEvent& e) {
    return e.unknown || e.twilight_unknown ? kNotAvailable : absent;
  };
  r.Add(Event(clock, "dawn_time", "twilight begins", rise_e.twilight, false, "dawn",
              twilight_absent(rise_e)));
  if (rise_e.twilight) {
    r.fields.back().unit += ", Sun 18\u00b0 below";
    Mark(r, rise_e, marks);
  }
  r.Add(Event(clock, "dusk_time", "twilight ends", set_e.twilight, false, "dusk",
              twilight_absent(set_e)));
  if (set_e.twilight) {
    r.fields.back().unit += ", Sun 18\u00b0 below";
    Mark(r, set_e, marks);
  }
  // The day's length runs from its sunrise to the next sunset, which may fall after midnight
  // (Reykjavik in June).
  std::optional<sys_seconds> next_set;
  bool next_interpolated = false, next_approximate = false, next_unknown = false;
  if (rise) {
    const auto consider = [&](sys_seconds t, bool by_interpolation, bool approximate) {
      if (t > *rise && t - *rise < date::days{1} && (!next_set || t < *next_set)) {
        next_set = t;
        next_interpolated = by_interpolation;
        next_approximate = approximate;
      }
    };
    std::vector<sys_days> dates = GreenwichDatesAround(day);
    const sys_days after = sys_days{day.time_since_epoch()} + date::days{2};
    if (static_cast<int>(date::year_month_day{after}.year()) <= 9999) dates.push_back(after);
    for (const sys_days g : dates) {
      const SunAnswer& a = w.SunOn(g);
      if (a.rises && Trusted(a.set_ut)) consider(AtHours(g, a.set_ut), false, false);
    }
    for (const local_days d : {day, day + date::days{1}}) {
      const SunEvent& e = w.SunEventOn(d, false);
      if (e.time) consider(*e.time, e.interpolated, e.approximate);
      next_unknown = next_unknown || e.unknown;
    }
  }
  if (next_set) {
    const auto length = date::floor<seconds>(*next_set - *rise);
    r.Add(Field{"day_length_hours", "day length", ClockText(length, true), "h:m:s",
                Round(static_cast<double>(length.count()) / 3600, 4), "day length"});
    const bool approximate = rise_e.approximate || next_approximate;
    Mark(r, !approximate && (rise_e.interpolated || next_interpolated), approximate, marks);
  } else if (rise_e.unknown || (rise && next_unknown)) {
    r.Add(None("day_length_hours", "day length", kNotAvailable, "day length"));
  } else if (!rise && !set && !set_e.unknown && !w.SunOn(sys_days{day.time_since_epoch()}).rises) {
    // No rising or setting that day: the Sun's altitude at local noon tells which.
    const sys_seconds noon = o.zone.ToGreenwich(local_seconds{day} + std::chrono::hours{12});
    const GreenwichMinute m = MinuteOf(noon);
    const SunAnswer n = w.object().Sun(m, o.longitude, o.latitude);
    const bool up =
        w.object().AltAzimuth(m, o.longitude, o.latitude, n.apparent_ra, n.apparent_dec).altitude >
        0;
    for (Field& f : r.fields) {
      if (f.key == "rise_time" || f.key == "set_time") f.shown = up ? "up all day" : "down all day";
    }
    r.Add(Field{"day_length_hours", "day length", up ? "24:00:00" : "00:00:00", "h:m:s",
                up ? 24.0 : 0.0, "day length"});
  } else {
    r.Add(None("day_length_hours", "day length", absent, "day length"));
  }
  r.Add(Field{"interpolated", "", "", "", marks.interpolated, ""});
  r.Add(Field{"approximate", "", "", "", marks.approximate, ""});
  return r;
}

// --- the Moon ----------------------------------------------------------------------------------

Record MoonDay(Observer& w, local_days day) {
  const Options& o = w.options();
  const Clock& clock = w.clock();
  const sys_seconds instant = w.InstantOn(day, std::chrono::hours{12});
  const GreenwichMinute at_minute = MinuteOf(instant);
  const MoonAnswer at = w.object().Moon(at_minute, o.longitude, o.latitude);
  const SunAnswer sun = w.object().Sun(at_minute, o.longitude, o.latitude);
  // Elongation east of the Sun along the ecliptic: under 180 degrees the Moon is waxing.
  const double elongation = Wrap(at.longitude.Value() - sun.apparent_longitude.Value(), 360);
  const bool waxing = elongation < 180;

  std::vector<sys_seconds> rises, sets;
  std::vector<double> rise_az, set_az;
  for (const sys_days g : GreenwichDatesAround(day)) {
    const MoonAnswer& a = w.MoonOn(g);
    if (a.rise.found) {
      rises.push_back(AtHours(g, a.rise.ut));
      rise_az.push_back(a.rise.azimuth);
    }
    if (a.set.found) {
      sets.push_back(AtHours(g, a.set.ut));
      set_az.push_back(a.set.azimuth);
    }
  }
  const std::optional<sys_seconds> rise = OnLocalDay(rises, day, o.zone);
  const std::optional<sys_seconds> set = OnLocalDay(sets, day, o.zone);
  const auto azimuth_of = [](const std::vector<sys_seconds>& ts, const std::vector<double>& az,
                             const std::optional<sys_seconds>& t) -> std::optional<double> {
    if (!t) return std::nullopt;
    for (std::size_t i = 0; i < ts.size(); ++i) {
      if (ts[i] == *t) return az[i];
    }
    return std::nullopt;
  };

  Record r;
  AddDayAndInstant(r, clock, o.zone, day, instant);
  r.Add(RightAscension(at.ra));
  r.fields.back().unit = "geocentric, equinox of date";
  r.Add(Declination(at.dec));
  r.fields.back().unit = "geocentric";
  r.Add(Number("ecliptic_longitude", "ecliptic longitude", at.longitude.Value(), 4, "degrees"));
  r.Add(Number("ecliptic_latitude", "ecliptic latitude", at.latitude.Value(), 4, "degrees"));
  r.Add(Number("distance_km", "distance", at.distance_km, 0, "km"));
  r.Add(Number("diameter_arcmin", "diameter", at.diameter.Value() * 60, 2, "arc minutes"));
  r.Add(
      Number("illuminated_percent", "illuminated", at.illuminated_percent, 1, "per cent", "lit %"));
  r.Add(Text("trend", "waxing or waning", waxing ? "waxing" : "waning"));
  r.Add(Text("phase", "phase", PhaseName(at.illuminated_percent, waxing), "", "phase"));
  r.Add(Number("elongation", "elongation", elongation, 1, "degrees east of the Sun"));
  // The method gives no time for an event within an hour of Greenwich midnight: such a day
  // says "n/a" rather than "none".
  const auto absent_text = [&](bool MoonEvent::*flag_of, const MoonEvent MoonAnswer::*event) {
    for (const sys_days g : GreenwichDatesAround(day)) {
      if (!(w.MoonOn(g).*event.*flag_of)) continue;
      for (const sys_seconds midnight : {sys_seconds{g}, sys_seconds{g + date::days{1}}}) {
        for (const seconds shift : {seconds{-3600}, seconds{0}, seconds{3600}}) {
          if (date::floor<date::days>(o.zone.ToLocal(midnight + shift)) == day) return "n/a";
        }
      }
    }
    return "none";
  };
  const std::string rise_absent = absent_text(&MoonEvent::flagged, &MoonAnswer::rise);
  const std::string set_absent = absent_text(&MoonEvent::flagged, &MoonAnswer::set);
  r.Add(Event(clock, "rise_time", "moonrise", rise, false, "moonrise", rise_absent));
  r.Add(Event(clock, "set_time", "moonset", set, false, "moonset", set_absent));
  const std::optional<double> ra = azimuth_of(rises, rise_az, rise);
  const std::optional<double> sa = azimuth_of(sets, set_az, set);
  r.Add(ra ? Number("rise_azimuth", "azimuth of rising", *ra, 1, "degrees", "az rise")
           : None("rise_azimuth", "azimuth of rising", rise_absent, "az rise"));
  r.Add(sa ? Number("set_azimuth", "azimuth of setting", *sa, 1, "degrees", "az set")
           : None("set_azimuth", "azimuth of setting", set_absent, "az set"));
  return r;
}

// --- planets, the sky ----------------------------------------------------------------------------

Record PlanetAt(Observer& w, local_days day, int number, bool with_date) {
  const Options& o = w.options();
  const Clock& clock = w.clock();
  const sys_seconds instant = w.InstantOn(day, minutes{0});
  const GreenwichMinute at = MinuteOf(instant);
  const PlanetAnswer p = w.object().Planet(at, number);
  const Horizon h = w.object().AltAzimuth(at, o.longitude, o.latitude, p.ra, p.dec);
  Record r;
  if (with_date) {
    r.Add(Text("date", "date", DateText(day), "", "date"));
  }
  r.Add(Text("planet", "planet", kPlanetNames[number - 1], "", "planet"));
  r.Add(Text("time", "at", clock.Time(instant, false), o.zone.Abbreviation(instant)));
  r.fields.back().data = clock.Iso(instant);
  r.Add(RightAscension(p.ra, "ra"));
  r.fields.back().unit = "apparent, equinox of date";
  r.Add(Declination(p.dec, "dec"));
  r.fields.back().unit = "apparent";
  r.Add(Number("distance_au", "distance", p.distance_au, 5, "au from the Earth", "au"));
  r.Add(Number("sun_distance_au", "distance from the Sun", p.radius_au, 5, "au"));
  r.Add(Number("magnitude", "magnitude", p.magnitude, 2, "", "mag"));
  r.Add(Number("phase_percent", "illuminated", p.phase_percent, 1, "per cent", "lit %"));
  r.Add(Number("elongation", "elongation", p.elongation, 1, "degrees from the Sun", "elong"));
  r.Add(Number("diameter_arcsec", "diameter", p.size_arcsec, 1, "arc seconds"));
  r.Add(Number("altitude", "altitude", h.altitude, 1, "degrees, geometric", "alt"));
  r.Add(Number("azimuth", "azimuth", h.azimuth, 1, "degrees from north through east", "az"));
  return r;
}

Record SkyObject(const std::string& name, const Parts& ra, const Parts& dec, const Horizon& h,
                 const std::string& brightness) {
  Record r;
  r.Add(Text("object", "object", name, "", "object"));
  r.Add(Number("altitude", "altitude", h.altitude, 1, "degrees", "alt"));
  r.Add(Number("azimuth", "azimuth", h.azimuth, 1, "degrees", "az"));
  r.Add(RightAscension(ra, "ra"));
  r.Add(Declination(dec, "dec"));
  r.Add(Text("brightness", "brightness", brightness, "", "brightness"));
  return r;
}

// --- stars -------------------------------------------------------------------------------------

Parts PartsOf(double value) {
  Parts p;
  p.negative = value < 0;
  double v = std::fabs(value);
  // Whole minutes and seconds to tenths, so that 7.407 reads as 7 24 25.2.
  const double tenths = std::round(v * 36000);
  p.a = std::floor(tenths / 36000);
  p.b = std::floor((tenths - p.a * 36000) / 600);
  p.c = (tenths - p.a * 36000 - p.b * 600) / 10;
  return p;
}

Record StarDay(Observer& w, local_days day) {
  const Options& o = w.options();
  Parts ra = PartsOf(o.ra_hours);
  if (ra.a >= 24) ra.a -= 24;
  Parts dec = PartsOf(o.dec_degrees);
  if (o.epoch) {  // to the equinox of the local date
    const date::year_month_day ymd{day};
    w.object().Precess(static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
                       static_cast<int>(unsigned(ymd.day())), *o.epoch, &ra, &dec);
  }
  std::vector<sys_seconds> rises, sets;
  int status = 0;
  // Two dates either side of the day: a rising the method cannot place (one sidereal day after
  // the last, in the 3m 56s before Greenwich midnight) is halfway between its neighbours.
  const sys_days d{day.time_since_epoch()};
  for (int k = -2; k <= 2; ++k) {
    const sys_days g = d + date::days{k};
    const int year = static_cast<int>(date::year_month_day{g}.year());
    if (year < 1583 || year > 9999) continue;
    const date::year_month_day ymd{g};
    const StarEvents e =
        w.object().Star(static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
                        static_cast<int>(unsigned(ymd.day())), o.longitude, o.latitude, ra, dec);
    if (e.status != 0) {
      status = e.status;
      continue;
    }
    rises.push_back(AtHours(g, e.rise_ut));
    sets.push_back(AtHours(g, e.set_ut));
  }
  const std::string absent = status == 1    ? "never rises"
                             : status == -1 ? "never sets"
                             : status == 2  ? "at a pole"
                                            : "none";
  Record r;
  r.Add(Text("date", "date", DateText(day), "", "date"));
  r.Add(RightAscension(ra));
  r.fields.back().unit =
      o.epoch ? fmt::format("equinox of date, precessed from {:g}", *o.epoch) : "equinox of date";
  r.Add(Declination(dec));
  Marks marks;
  const auto add = [&](std::vector<sys_seconds> times, const char* key, const char* label) {
    std::optional<sys_seconds> t = OnLocalDay(times, day, o.zone);
    bool between = false;
    if (!t && status == 0) {
      std::sort(times.begin(), times.end());
      constexpr auto kTwoSiderealDays = std::chrono::milliseconds{172328182};
      for (std::size_t i = 0; i + 1 < times.size() && !t; ++i) {
        const auto gap = times[i + 1] - times[i];
        if (date::abs(gap - kTwoSiderealDays) > minutes{3}) continue;
        const sys_seconds m = date::floor<minutes>(times[i] + (times[i + 1] - times[i]) / 2);
        if (date::floor<date::days>(o.zone.ToLocal(m)) == day) {
          t = m;
          between = true;
        }
      }
    }
    r.Add(Event(w.clock(), key, label, t, false, label, absent));
    Mark(r, between, false, marks);
  };
  add(rises, "rise_time", "rises");
  add(sets, "set_time", "sets");
  r.Add(Field{"interpolated", "", "", "", marks.interpolated, ""});
  return r;
}

// --- the report's frame --------------------------------------------------------------------------

std::string Where(const Options& o) {
  const std::string position =
      fmt::format("{:.2f}\u00b0 {}, {:.2f}\u00b0 {}", std::fabs(o.latitude),
                  o.latitude < 0 ? 'S' : 'N', std::fabs(o.longitude), o.longitude < 0 ? 'W' : 'E');
  return o.place.empty() ? position : fmt::format("{} ({})", o.place, position);
}

Json Query(const Options& o) {
  Json q = Json::object();
  if (!o.place.empty()) q["place"] = o.place;
  if (o.located) {
    q["latitude"] = o.latitude;
    q["longitude"] = o.longitude;
  }
  q["zone"] = o.zone.name();
  q["date"] = DateText(local_days{date::sys_days{o.when.date}.time_since_epoch()});
  if (o.when.time) q["time"] = ClockText(*o.when.time, false);
  if (o.days > 1) q["days"] = o.days;
  return q;
}

void Title(Report& report, const Options& o, const std::string& what) {
  const local_days first = FirstDay(o);
  std::string when = DateText(first);
  if (o.days > 1) when += " to " + DateText(first + date::days{o.days - 1});
  report.heading.push_back(fmt::format("{} at {}, {}", what, Where(o), when));
  report.heading.push_back(fmt::format("Times are local clock times in {}.", o.zone.name()));
}

Report ConvertAnswer(const Options& o, Nuvari1& object) {
  Report report;
  report.command = "convert";
  report.query = Query(o);
  Record r;
  const Clock clock{o.zone};
  const auto degrees_of = [](double hours) { return PartsOf(hours); };
  if (o.day_number) {
    int year = 0, month = 0;
    double day = 0;
    object.CalendarDate(*o.day_number, &year, &month, &day);
    const double whole = std::floor(day);
    const double hours = (day - whole) * 24;
    r.Add(Number("day_number", "day number", *o.day_number, 5, "days from 1900 January 0.5"));
    r.Add(Text("greenwich_date", "Greenwich date",
               fmt::format("{:04}-{:02}-{:02}", year, month, static_cast<int>(whole))));
    r.Add(Text("greenwich_time", "Greenwich time", HoursText(degrees_of(hours)), "UT"));
    r.fields.back().data = Round(hours, 6);
    report.heading.push_back(fmt::format("Day number {}", *o.day_number));
    if (year >= 1583 && year <= 9999 && month >= 1 && month <= 12) {
      const date::year_month_day ymd{date::year{year}, date::month{static_cast<unsigned>(month)},
                                     date::day{static_cast<unsigned>(whole)}};
      if (ymd.ok()) {
        const sys_seconds t = sys_seconds{sys_days{ymd}} + seconds{std::llround(hours * 3600)};
        r.Add(Field{"local_time",
                    "local time",
                    LocalText(o.zone.ToLocal(t), true, ' '),
                    o.zone.Abbreviation(t),
                    clock.Iso(t),
                    {}});
      }
    }
    report.records.push_back(std::move(r));
    return report;
  }
  const local_days day = FirstDay(o);
  const minutes asked = o.when.time.value_or(minutes{0});
  const sys_seconds instant = InstantOn(o, day, minutes{0});
  report.warnings = ClockWarnings(o, minutes{0});
  // The clock as it reads at that instant: a time the clocks skip is shown as the time it
  // becomes (02:30 CST as 03:30 CDT), and the method is given that with its offset.
  const local_seconds local = date::floor<minutes>(o.zone.ToLocal(instant));
  const local_days local_day = date::floor<date::days>(local);
  const double offset_hours = static_cast<double>(o.zone.OffsetAt(instant).count()) / 3600;
  const date::year_month_day ymd{local_day};
  const date::hh_mm_ss<minutes> hm{date::floor<minutes>(local - local_day)};
  const GreenwichTime g = object.ToGreenwich(
      static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
      static_cast<int>(unsigned(ymd.day())), static_cast<int>(hm.hours().count()),
      static_cast<int>(hm.minutes().count()), offset_hours);
  const double ut = g.hour + g.minute / 60;
  const double whole_day = std::floor(g.day);
  const int gy = static_cast<int>(g.year), gm = static_cast<int>(g.month),
            gd = static_cast<int>(whole_day);
  const double day_number = object.DayNumber(g.day, gm, gy);
  const double gst = object.SiderealFromUniversal(ut, gy, gm, gd);

  report.heading.push_back(
      fmt::format("{} {} in {}", DateText(day), ClockText(asked, false), o.zone.name()));
  r.Add(
      Text("local_time", "local time", LocalText(local, false, ' '), o.zone.Abbreviation(instant)));
  r.fields.back().data = clock.Iso(instant);
  r.Add(Number("offset_hours", "zone offset", offset_hours, 2, "hours east of Greenwich"));
  r.Add(Text("greenwich_date", "Greenwich date", fmt::format("{:04}-{:02}-{:02}", gy, gm, gd),
             g.next_day       ? "the day after the local date"
             : g.previous_day ? "the day before the local date"
                              : ""));
  r.Add(Text("greenwich_time", "Greenwich time", HoursText(degrees_of(ut)), "UT"));
  r.fields.back().data = Round(ut, 6);
  r.Add(Number("day_number", "day number", day_number, 5, "days from 1900 January 0.5"));
  r.Add(Number("julian_date", "Julian date", day_number + 2415020, 5, "days"));
  r.Add(Text("greenwich_sidereal_time", "Greenwich sidereal", HoursText(degrees_of(gst)), "mean"));
  r.fields.back().data = Round(gst, 6);
  if (o.located || o.longitude != 0) {
    const double lst = Wrap(gst + o.longitude / 15, 24);
    r.Add(Text("local_sidereal_time", "local sidereal", HoursText(degrees_of(lst)),
               fmt::format("at longitude {:.2f}", o.longitude)));
    r.fields.back().data = Round(lst, 6);
  }
  if (o.sidereal_hours) {
    const Parts u = object.UniversalFromSidereal(*o.sidereal_hours, gy, gm, gd);
    r.Add(Text("sidereal_given", "sidereal time given", HoursText(degrees_of(*o.sidereal_hours)),
               "Greenwich"));
    r.fields.back().data = Round(*o.sidereal_hours, 6);
    r.Add(Text("universal_of_sidereal", "its Greenwich time", HoursText(u), "UT on the date"));
    r.fields.back().data = Round(u.Value(), 6);
  }
  report.records.push_back(std::move(r));
  return report;
}

void SunNotes(Report& report) {
  bool starred = false, approximate = false, unknown = false;
  for (const Record& r : report.records) {
    for (const Field& f : r.fields) {
      if (f.key == "interpolated" && !f.data.get<std::string>().empty()) starred = true;
      if (f.key == "approximate" && !f.data.get<std::string>().empty()) approximate = true;
      if (f.shown == kNotAvailable) unknown = true;
    }
  }
  if (starred) {
    report.notes.push_back(
        "*: interpolated from the neighbouring days: the method cannot place an event within "
        "minutes of Greenwich midnight.");
  }
  if (approximate) {
    report.notes.push_back(
        "~: the method's own time, which may be up to 5 minutes off: the event falls within "
        "minutes of Greenwich midnight, with no days near enough on both sides to interpolate "
        "from.");
  }
  if (unknown) {
    report.notes.push_back(
        "n/a: the event falls within minutes of Greenwich midnight, where the method cannot "
        "place it, and no days near enough on both sides to interpolate from.");
  }
}

}  // namespace

std::string PhaseName(double illuminated_percent, bool waxing) {
  if (illuminated_percent < 3) return "new moon";
  if (illuminated_percent > 97) return "full moon";
  if (illuminated_percent >= 47 && illuminated_percent <= 53) {
    return waxing ? "first quarter" : "last quarter";
  }
  if (illuminated_percent < 50) return waxing ? "waxing crescent" : "waning crescent";
  return waxing ? "waxing gibbous" : "waning gibbous";
}

Report PlaceList() {
  Report report;
  report.command = "place list";
  report.query = Json::object();
  report.as_rows = true;
  report.heading.push_back(
      "The built-in places: latitude north and longitude east in degrees, and the zone.");
  for (const Place& p : Places()) {
    Record r;
    r.Add(Text("place", "place", std::string(p.name), "", "place"));
    r.Add(Number("latitude", "latitude", p.latitude, 2, "degrees", "latitude"));
    r.Add(Number("longitude", "longitude", p.longitude, 2, "degrees", "longitude"));
    r.Add(Text("zone", "zone", std::string(p.zone), "", "zone"));
    report.records.push_back(std::move(r));
  }
  return report;
}

Report Answer(const Options& o, Nuvari1& object) {
  if (o.command == Command::kPlaces) return PlaceList();
  if (o.command == Command::kConvert) return ConvertAnswer(o, object);
  Report report;
  report.query = Query(o);
  if (o.command == Command::kChart) {
    report.command = "chart";
    Parts ra = PartsOf(o.ra_hours);
    if (ra.a >= 24) ra.a -= 24;  // 23h 59m 59.99s rounds to 24h
    const Parts dec = PartsOf(o.dec_degrees);
    const double sign = dec.negative ? -1 : 1;
    int atlas26 = 0, atlas473 = 0;
    object.Charts(ra.a, ra.b + ra.c / 60, sign * dec.a, sign * (dec.b + dec.c / 60), &atlas26,
                  &atlas473);
    Record r;
    r.Add(RightAscension(ra));
    r.Add(Declination(dec));
    r.Add(Field{"chart_of_26", "26-chart atlas", std::to_string(atlas26), "chart", atlas26, {}});
    r.Add(
        Field{"chart_of_473", "473-chart atlas", std::to_string(atlas473), "chart", atlas473, {}});
    report.heading.push_back("Star-atlas charts");
    report.records.push_back(std::move(r));
    return report;
  }
  Observer w(o, object);
  const local_days first = FirstDay(o);
  switch (o.command) {
    case Command::kSun:
      report.command = "sun";
      report.warnings = ClockWarnings(o, std::chrono::hours{12});
      Title(report, o, "The Sun");
      for (int i = 0; i < o.days; ++i) report.records.push_back(SunDay(w, first + date::days{i}));
      SunNotes(report);
      break;
    case Command::kMoon:
      report.command = "moon";
      report.warnings = ClockWarnings(o, std::chrono::hours{12});
      Title(report, o, "The Moon");
      for (int i = 0; i < o.days; ++i) report.records.push_back(MoonDay(w, first + date::days{i}));
      for (const Record& r : report.records) {
        for (const Field& f : r.fields) {
          if (f.shown == "n/a" && report.notes.empty()) {
            report.notes.push_back(
                "n/a: no time for a moonrise or moonset within an hour of Greenwich midnight.");
          }
        }
      }
      break;
    case Command::kStar:
      report.command = "star";
      Title(report, o, "The star");
      for (int i = 0; i < o.days; ++i) report.records.push_back(StarDay(w, first + date::days{i}));
      SunNotes(report);
      break;
    case Command::kPlanet: {
      report.command = "planet";
      report.warnings = ClockWarnings(o, minutes{0});
      Title(report, o, o.planet == 0 ? "The planets" : kPlanetNames[o.planet - 1]);
      const bool all = o.planet == 0;
      report.as_rows = all;
      for (int i = 0; i < o.days; ++i) {
        for (int n = all ? 1 : o.planet; n <= (all ? 8 : o.planet); ++n) {
          Record r = PlanetAt(w, first + date::days{i}, n, o.days > 1);
          if (!all) {
            for (Field& f : r.fields) {
              if (f.key == "planet") f.column.clear();
            }
          }
          if (all && o.days > 1) {  // date and planet take the place of the position
            for (Field& f : r.fields) {
              if (f.key == "ra_hours" || f.key == "dec_degrees") f.column.clear();
            }
          }
          report.records.push_back(std::move(r));
        }
      }
      if (o.days > 1 || all) {
        report.notes.push_back(
            "Distances in au from the Earth; altitudes geometric, azimuths from north.");
      }
      break;
    }
    case Command::kSky: {
      report.command = "sky";
      report.warnings = ClockWarnings(o, minutes{0});
      report.as_rows = true;
      const sys_seconds instant = w.InstantOn(first, minutes{0});
      const GreenwichMinute at = MinuteOf(instant);
      report.heading.push_back(fmt::format("Above the horizon at {}, {} {} {}", Where(o),
                                           DateText(first), w.clock().Time(instant, false),
                                           o.zone.Abbreviation(instant)));
      std::vector<std::string> below;
      const auto add = [&](Record r, const std::string& name, double altitude) {
        if (altitude > 0) {
          report.records.push_back(std::move(r));
        } else {
          below.push_back(name);
        }
      };
      const SunAnswer sun = object.Sun(at, o.longitude, o.latitude);
      const Horizon hs =
          object.AltAzimuth(at, o.longitude, o.latitude, sun.apparent_ra, sun.apparent_dec);
      add(SkyObject("Sun", sun.apparent_ra, sun.apparent_dec, hs, ""), "Sun", hs.altitude);
      const MoonAnswer moon = object.Moon(at, o.longitude, o.latitude);
      const Horizon hm = object.AltAzimuth(at, o.longitude, o.latitude, moon.ra, moon.dec);
      add(SkyObject("Moon", moon.ra, moon.dec, hm,
                    fmt::format("{:.0f}% lit", moon.illuminated_percent)),
          "Moon", hm.altitude);
      for (int n = 1; n <= 8; ++n) {
        const PlanetAnswer p = object.Planet(at, n);
        const Horizon h = object.AltAzimuth(at, o.longitude, o.latitude, p.ra, p.dec);
        add(SkyObject(kPlanetNames[n - 1], p.ra, p.dec, h, fmt::format("mag {:.1f}", p.magnitude)),
            kPlanetNames[n - 1], h.altitude);
      }
      if (report.records.empty()) report.notes.push_back("Nothing is above the horizon.");
      if (!below.empty()) {
        std::string list;
        for (const std::string& b : below) list += (list.empty() ? "" : ", ") + b;
        report.notes.push_back("Below the horizon: " + list + ".");
      }
      report.notes.push_back(
          "Altitudes are geometric (no refraction), from the geocentric places.");
      break;
    }
    default:
      break;
  }
  return report;
}

}  // namespace nuvari_cli
