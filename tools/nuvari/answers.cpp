/*
 * Turns the parsed options into a Report of heading lines, records, notes, warnings and plot text.
 * Answer picks the command's function, which asks the almanac for days, positions or instants and
 * builds records from them. A field carries its shown text and its data value separately, so a
 * table can show a local clock time while the data holds a full ISO time. Several fields are added
 * first and then patched through the record's last field, so a patch must directly follow the Add
 * it belongs to. The commands for a place share one Asked, which refers to the options and the
 * almanac and must not outlive them.
 */
#include "tools/nuvari/answers.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace nuvari_cli {

namespace {

namespace almanac = nuvari::almanac;
using almanac::Body;
using almanac::EventKind;
using almanac::Presence;
using std::chrono::local_days;
using std::chrono::local_seconds;
using std::chrono::minutes;
using std::chrono::seconds;
using std::chrono::sys_days;
using std::chrono::sys_seconds;
using Json = nlohmann::ordered_json;

// --- numbers and texts -------------------------------------------------------------------------

double Wrap(double x, double turn) {
  // fmod keeps the sign of x, so a negative remainder is moved up by one turn: Wrap(-30, 360)
  // gives 330. For a tiny negative x the addition can round to the full turn itself, so the result
  // may equal `turn`.
  double r = std::fmod(x, turn);
  if (r < 0) r += turn;
  return r;
}

// Used for data values, so that they carry a fixed number of decimals as the text does:
// Round(12.34567, 4) gives 12.3457. Halves go away from zero.
double Round(double x, int decimals) {
  const double f = std::pow(10.0, decimals);
  return std::round(x * f) / f;
}

// A value as sign, whole units, minutes and seconds (whole, or to tenths).
struct Parts {
  // Kept apart from the whole units because a value such as -0.5 has zero of them, and a zero
  // could not show the minus sign.
  bool negative = false;
  double a = 0, b = 0, c = 0;
};

// Rounds once, to the smallest step shown, and only then splits, so that a carry runs through
// every part. 5.99999 is 21599.964 seconds, rounds to 21600 steps and comes out as 6, 0, 0 and not
// as 5, 59, 60. With tenths there are 36000 steps to a unit, 600 to a minute and 10 to a second.
// The parts are magnitudes; the sign is only in `negative`.
Parts PartsOf(double value, bool tenths) {
  Parts p;
  p.negative = value < 0;
  const double per_unit = tenths ? 36000 : 3600;
  const double steps = std::round(std::fabs(value) * per_unit);
  p.a = std::floor(steps / per_unit);
  p.b = std::floor((steps - p.a * per_unit) / (per_unit / 60));
  p.c = (steps - p.a * per_unit - p.b * (per_unit / 60)) / (per_unit / 3600);
  return p;
}

// A whole number of seconds is written with two digits and no decimal even when tenths were asked
// for: 7 gives "07", 7.3 gives "07.3".
std::string SecondsText(double s) {
  return s == std::floor(s) ? fmt::format("{:02.0f}", s) : fmt::format("{:04.1f}", s);
}

// Hours as 18h 12m 47s (a whole turn, which the rounding may reach, as 0h).
std::string HoursText(double hours, bool tenths = false) {
  // Wrapping comes before the rounding, so 23.99999 hours is still below a turn here, yet rounds
  // to 24 whole units. The next line brings that back to 0.
  Parts p = PartsOf(Wrap(hours, 24), tenths);
  if (p.a >= 24) p.a -= 24;
  return fmt::format("{:02.0f}h {:02.0f}m {}s", p.a, p.b, SecondsText(p.c));
}

std::string DegreesText(double degrees) {
  const Parts p = PartsOf(degrees, false);
  return fmt::format("{}{:02.0f}\u00b0 {:02.0f}' {}\"", p.negative ? "-" : "+", p.a, p.b,
                     SecondsText(p.c));
}

// Dates and clock times written with fmt: a run writes thousands, and a stream-based format goes
// through a string stream each time.
std::string DateText(local_days d) {
  const std::chrono::year_month_day ymd{d};
  return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
}

// Expects a count that is not negative. The hours are not wrapped at 24, so a duration can be
// written as well as a time of day. The short form drops the seconds without rounding: 06:41:59
// reads 06:41.
std::string ClockText(seconds since_midnight, bool with_seconds) {
  const long long s = since_midnight.count();
  return with_seconds ? fmt::format("{:02}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60)
                      : fmt::format("{:02}:{:02}", s / 3600, s / 60 % 60);
}

// The floor goes down to the earlier midnight for dates before 1970 as well, so the remainder
// given to ClockText is never negative. `between` is a space for readers and 'T' for ISO text.
std::string LocalText(local_seconds l, bool with_seconds, char between) {
  const local_days d = std::chrono::floor<std::chrono::days>(l);
  return DateText(d) + between + ClockText(l - d, with_seconds);
}

// Local clock times of the zone asked for.
struct Clock {
  // A reference to the zone inside the options, so a Clock is valid only as long as those options
  // are.
  const Zone& zone;
  local_days Day(sys_seconds t) const {
    return std::chrono::floor<std::chrono::days>(zone.ToLocal(t));
  }
  std::string Time(sys_seconds t, bool with_seconds) const {
    const local_seconds l = zone.ToLocal(t);
    return ClockText(l - std::chrono::floor<std::chrono::days>(l), with_seconds);
  }
  // The clock time, with the date before it when it is not `day`'s.
  std::string TimeOn(sys_seconds t, local_days day, bool with_seconds) const {
    // Compares local dates, not instants: an event that falls after local midnight belongs to
    // another date and is written with it, so it cannot be mistaken for a time on `day`.
    const local_seconds l = zone.ToLocal(t);
    if (std::chrono::floor<std::chrono::days>(l) == day) return Time(t, with_seconds);
    return LocalText(l, with_seconds, ' ');
  }
  // Local time with its offset, for data values. The sign is split from the magnitude before
  // dividing, so that hours and minutes both come out positive: -12600 seconds is -210 minutes and
  // is written -03:30.
  std::string Iso(sys_seconds t) const {
    const seconds offset = zone.OffsetAt(t);
    const long long total = offset.count() / 60;
    const long long magnitude = total < 0 ? -total : total;
    return LocalText(zone.ToLocal(t), true, 'T') +
           fmt::format("{}{:02}:{:02}", total < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  }
};

// The data starts as a copy of the shown text, and that copy has to be taken before `shown` is
// moved into the field. Callers that need another data value overwrite it on the record's last
// field afterwards.
Field Text(std::string key, std::string label, std::string shown, std::string unit = {},
           std::string column = {}) {
  Json data = shown;
  return Field{std::move(key),  std::move(label), std::move(shown),
               std::move(unit), std::move(data),  std::move(column)};
}

// Text and data are rounded to the same number of decimals, so the two agree. A value that is not
// finite becomes "-" with a null in the data, as JSON has no way to write it.
Field Number(std::string key, std::string label, double value, int decimals, std::string unit,
             std::string column = {}) {
  // At a pole the azimuth is not a number.
  if (!std::isfinite(value)) {
    return Field{std::move(key), std::move(label), "-", "undefined", nullptr, std::move(column)};
  }
  return Field{std::move(key),  std::move(label),       fmt::format("{:.{}f}", value, decimals),
               std::move(unit), Round(value, decimals), std::move(column)};
}

// Puts the reason in the value's own place, where NoEvent would put "none" there and the reason in
// the unit. The null data is what marks the field as having no value.
Field None(std::string key, std::string label, std::string why, std::string column = {}) {
  return Field{std::move(key), std::move(label), std::move(why), {}, nullptr, std::move(column)};
}

// No event of a kind: "none" in the value's place, so that a run's columns keep their width,
// and why beside it ("up all day"); the JSON and CSV say why in the day's presence fields.
Field NoEvent(std::string key, std::string label, const std::string& why, std::string column) {
  // When the reason is itself "none" the unit stays empty, so the word is not written twice.
  return Field{std::move(key), std::move(label), "none", why == "none" ? std::string{} : why,
               nullptr,        std::move(column)};
}

// A field for JSON and CSV only.
Field Hidden(std::string key, Json data) {
  return Field{std::move(key), {}, {}, {}, std::move(data), {}};
}

// The text goes to the minute with the zone's abbreviation as its unit; the data keeps the seconds
// and the offset. The abbreviation is looked up for this instant, so summer and winter times are
// each labelled with their own.
Field Instant(const Clock& clock, std::string key, std::string label, sys_seconds t,
              std::string column = {}) {
  return Field{std::move(key),
               std::move(label),
               LocalText(clock.zone.ToLocal(t), false, ' '),
               clock.zone.Abbreviation(t),
               clock.Iso(t),
               std::move(column)};
}

// The text is rounded to whole seconds, while the data keeps six decimals of an hour. The unit is
// left empty; callers that want to state the equinox set it on the record's last field right after
// adding this one.
Field RightAscension(double hours, std::string column = {}) {
  return Field{"ra_hours", "right ascension", HoursText(hours),
               "",         Round(hours, 6),   std::move(column)};
}

Field Declination(double degrees, std::string column = {}) {
  return Field{"dec_degrees",     "declination",    DegreesText(degrees), "",
               Round(degrees, 6), std::move(column)};
}

// --- dates of both libraries ---------------------------------------------------------------------

std::chrono::year_month_day CalendarDate(local_days d) {
  // Carries the bare count of days from one clock type to the other. No zone offset is applied, so
  // the calendar date stays the same; LocalDay does the reverse.
  return std::chrono::year_month_day{
      std::chrono::sys_days{std::chrono::days{d.time_since_epoch().count()}}};
}

local_days LocalDay(const std::chrono::year_month_day& d) {
  return local_days{std::chrono::days{std::chrono::sys_days{d}.time_since_epoch().count()}};
}

local_days FirstDay(const Options& o) {
  return local_days{std::chrono::sys_days{o.when.date}.time_since_epoch()};
}

// The run's number of days, to index its days with.
std::size_t DayCount(const Options& o) { return static_cast<std::size_t>(o.days); }

// The last instant the almanac answers for.
constexpr sys_seconds kLastInstant =
    sys_seconds{sys_days{std::chrono::year{kLastAstronomyYear + 1} / 1 / 1}} - seconds{1};

// `count` days, and one more when the almanac reaches it (a day's length runs into the next).
int WithTheNextDay(local_days first, int count) {
  // The last day the almanac covers, 31 December of its final year. A run of 3 days from 1 June
  // needs 4 June too, and first + count is that day; when it lies past `last`, only the days asked
  // for are requested and the final day has no successor.
  const local_days last{std::chrono::days{
      sys_days{std::chrono::year{kLastAstronomyYear} / 12 / 31}.time_since_epoch().count()}};
  return first + std::chrono::days{count} <= last ? count + 1 : count;
}

// --- instants of the question
// ----------------------------------------------------------------------

// The instant of a local day at the clock time asked for (or `default_time`): the instant
// given, on the first day, when it was given as one.
sys_seconds InstantOn(const Options& o, local_days day, minutes default_time) {
  // Only the first day can use the instant given. The later days of a run are worked out from the
  // clock time, so they keep the same local hour across a change of the clocks rather than being
  // 24 hours apart.
  if (o.instant && day == FirstDay(o)) return *o.instant;
  return o.zone.ToGreenwich(local_seconds{day} + o.when.time.value_or(default_time));
}

// What standard error says of the run's clock time on the days the zone skips it or has it
// twice: the first such day of each kind, and how many more.
std::vector<std::string> ClockWarnings(const Options& o, minutes default_time) {
  // Each optional holds the first day of its kind, and the counters hold only the days after it.
  // `default_time` must be the one the answer itself gives to InstantOn, noon for the Sun and the
  // Moon and midnight for the planets, the sky and conversions; otherwise the warnings would speak
  // of a time that the answer does not use.
  std::optional<local_seconds> skipped, twice;
  int more_skipped = 0, more_twice = 0;
  const minutes time = o.when.time.value_or(default_time);
  for (int i = 0; i < o.days; ++i) {
    const local_days day = FirstDay(o) + std::chrono::days{i};
    // An instant given outright settles the first day, so how the zone reads its clock time does
    // not matter there.
    if (i == 0 && o.instant) continue;
    const local_seconds local{day + time};
    switch (o.zone.Read(local).occurs) {
      case Zone::Occurs::kOnce:
        break;
      case Zone::Occurs::kSkipped:
        // Both arms are cast to void because a count and an assignment to the optional have
        // different types, which a conditional expression does not accept here.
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

// What every answer for a place shares.
struct Asked {
  // References, not copies: the options and the almanac must outlive this object. The clock also
  // refers to the zone within the same options.
  const Options& o;
  const almanac::Almanac& a;
  almanac::Place place;
  Clock clock;

  Asked(const Options& options, const almanac::Almanac& almanac)
      : o(options),
        a(almanac),
        place{options.latitude, options.longitude, options.zone.almanac()},
        clock{options.zone} {}
};

// --- the events of a day
// ---------------------------------------------------------------------------

std::vector<const almanac::Event*> OfKind(const almanac::Day& day, EventKind kind) {
  // The pointers lead into `day.events` and keep its order, so they are valid only while that day
  // exists unchanged. Callers take the front one as the first event of the kind, which relies on
  // the events being in order of time.
  std::vector<const almanac::Event*> found;
  for (const almanac::Event& e : day.events) {
    if (e.kind == kind) found.push_back(&e);
  }
  return found;
}

const char* PresenceName(Presence p) {
  switch (p) {
    case Presence::kRisesOrSets:
      return "rises or sets";
    case Presence::kUpAllDay:
      return "up all day";
    case Presence::kDownAllDay:
      return "down all day";
  }
  return "";
}

// Why a day has no event of a kind, as the table says it.
std::string AbsentText(Presence p, bool star) {
  // "none" is left for a body that does cross the horizon but has no such event on this date. The
  // Moon rises about 50 minutes later each day, so now and then a date passes without a moonrise.
  if (p == Presence::kUpAllDay) return star ? "never sets" : "up all day";
  if (p == Presence::kDownAllDay) return star ? "never rises" : "down all day";
  return "none";
}

// `below` is the depth in degrees that defines the twilight, such as 6 for civil. An unset
// presence equals neither value and gives "none".
std::string TwilightAbsentText(std::optional<Presence> p, int below) {
  if (p == Presence::kUpAllDay) {
    return fmt::format("the Sun's centre above -{}\u00b0 all day", below);
  }
  if (p == Presence::kDownAllDay) {
    return fmt::format("the Sun's centre below -{}\u00b0 all day", below);
  }
  return "none";
}

// The events of one kind: the first as the value (null without one), every one in the text.
Field EventField(const Clock& clock, const almanac::Day& day, EventKind kind, std::string key,
                 std::string label, std::string column, const std::string& absent,
                 bool with_seconds) {
  // A date can hold two events of a kind, for instance a star that rises just after midnight and
  // again just before the next. The text then lists both, while the data and the zone abbreviation
  // come from the first; SecondEvents keeps the others for the data.
  const std::vector<const almanac::Event*> events = OfKind(day, kind);
  if (events.empty()) return NoEvent(std::move(key), std::move(label), absent, std::move(column));
  const local_days date = LocalDay(day.date);
  std::string shown;
  for (const almanac::Event* e : events) {
    if (!shown.empty()) shown += ", ";
    shown += clock.TimeOn(e->time, date, with_seconds);
  }
  return Field{std::move(key),
               std::move(label),
               std::move(shown),
               clock.zone.Abbreviation(events.front()->time),
               clock.Iso(events.front()->time),
               std::move(column)};
}

// The azimuth (or, for a transit, the altitude) of the first event of a kind.
Field EventAngle(const almanac::Day& day, EventKind kind, bool altitude, std::string key,
                 std::string label, std::string unit, std::string column,
                 const std::string& absent) {
  // Reads the same first event whose time EventField puts in the data, so the time and the angle
  // of a record belong together.
  const std::vector<const almanac::Event*> events = OfKind(day, kind);
  if (events.empty()) return NoEvent(std::move(key), std::move(label), absent, std::move(column));
  const almanac::Event& e = *events.front();
  return Number(std::move(key), std::move(label), altitude ? e.altitude_deg : e.azimuth_deg, 1,
                std::move(unit), std::move(column));
}

// The second and later events of the kinds a record shows by their first: "set_time=ISO ...".
Field SecondEvents(const Clock& clock, const almanac::Day& day,
                   const std::vector<std::pair<EventKind, const char*>>& kinds) {
  std::string list;
  for (const auto& [kind, key] : kinds) {
    const std::vector<const almanac::Event*> events = OfKind(day, kind);
    // Starts at 1 because the first event already has a field of its own in the record.
    for (std::size_t i = 1; i < events.size(); ++i) {
      if (!list.empty()) list += ' ';
      list.append(key).append("=").append(clock.Iso(events[i]->time));
    }
  }
  // A day without further events gets an empty text here, not a null.
  return Hidden("second_events", list);
}

// The local day and the instant of the position: the first fields of a day's record.
void AddDayAndInstant(Record& r, const Clock& clock, local_days day, sys_seconds instant) {
  r.Add(Text("date", "date", DateText(day), "", "date"));
  r.Add(Text("position_time", "position at", clock.Time(instant, false),
             clock.zone.Abbreviation(instant)));
  // Replaces the short clock text that Text copied into the data by the full ISO time. It acts on
  // the last field, so nothing may be added between the two steps.
  r.fields.back().data = clock.Iso(instant);
}

// --- the Sun
// -----------------------------------------------------------------------------------------

// The Sun through the day: 0 night, 1 astronomical, 2 nautical, 3 civil twilight, 4 day. An event
// says what comes after it and what came before.
int SunStateAfter(EventKind kind) {
  // Gives -1 for a transit, which changes no state; callers have to leave transits out before they
  // use the result.
  switch (kind) {
    case EventKind::kAstronomicalDawn:
      return 1;
    case EventKind::kNauticalDawn:
      return 2;
    case EventKind::kCivilDawn:
      return 3;
    case EventKind::kRise:
      return 4;
    case EventKind::kSet:
      return 3;
    case EventKind::kCivilDusk:
      return 2;
    case EventKind::kNauticalDusk:
      return 1;
    case EventKind::kAstronomicalDusk:
      return 0;
    case EventKind::kTransit:
      break;
  }
  return -1;
}

// A dawn event raises the state by one and a dusk event lowers it by one, so the state before is
// found by undoing that step: a rise leads to 4 and came from 3, a set leads to 3 and came from 4.
// A transit would give 0, a valid-looking state, and must not be passed.
int SunStateBefore(EventKind kind) {
  const bool dawn = kind == EventKind::kAstronomicalDawn || kind == EventKind::kNauticalDawn ||
                    kind == EventKind::kCivilDawn || kind == EventKind::kRise;
  return SunStateAfter(kind) + (dawn ? -1 : 1);
}

// A day without a crossing of any of the four horizons is in one state from end to end.
int SunStateAllDay(const almanac::Day& day) {
  // The order of the tests matters. A Sun that stays above one horizon also stays above the lower
  // ones, so the highest must be tried first. With civil down all day and nautical up all day, the
  // Sun stays between 6 and 12 degrees below and the result is 2.
  if (day.presence == Presence::kUpAllDay) return 4;
  if (day.civil == Presence::kUpAllDay) return 3;
  if (day.nautical == Presence::kUpAllDay) return 2;
  if (day.astronomical == Presence::kUpAllDay) return 1;
  return 0;
}

// The day's stretches of night, twilight and daylight as lines "date,from,to,state" in local
// clock hours, for the plot.
std::string SunStretches(const Clock& clock, const almanac::Day& day) {
  // Cuts the day at each crossing of a horizon. With civil dawn at 05:30, sunrise at 06:00 and
  // sunset at 18:00 as the only crossings, the lines are 0 to 5.5 state 2, 5.5 to 6 state 3, 6 to
  // 18 state 4 and 18 to 24 state 3. Each stretch starts where the last one ended, so the lines
  // cover 0 to 24 without a gap.
  const local_days date = LocalDay(day.date);
  const auto hours = [&](sys_seconds t) {
    const local_seconds l = clock.zone.ToLocal(t);
    // Measures the clock reading from local midnight, not the time elapsed, so the axis stays 0 to
    // 24 on days when the clocks change. The clamp holds an event whose local date is not the
    // day's at the edge of the plot.
    return std::clamp(static_cast<double>((l - local_seconds{date}).count()) / 3600, 0.0, 24.0);
  };
  std::string out;
  double from = 0;
  int state = -1;
  for (const almanac::Event& e : day.events) {
    if (e.kind == EventKind::kTransit) continue;
    // What the state was since midnight is known only from the first crossing, so it is worked out
    // backwards from that event.
    if (state < 0) state = SunStateBefore(e.kind);
    const double at = hours(e.time);
    out += fmt::format("{},{:.4f},{:.4f},{}\n", DateText(date), from, at, state);
    from = at;
    state = SunStateAfter(e.kind);
  }
  // Still unset means that the day had no crossing at all, and the single line written next spans
  // it from 0 to 24.
  if (state < 0) state = SunStateAllDay(day);
  out += fmt::format("{},{:.4f},{:.4f},{}\n", DateText(date), from, 24.0, state);
  return out;
}

// The keys must match those that SunDay gives to its event fields, since second_events names the
// repeated events by them. The order here is the order in that text.
constexpr std::array<std::pair<EventKind, const char*>, 9> kSunKeys = {{
    {EventKind::kAstronomicalDawn, "astronomical_dawn_time"},
    {EventKind::kNauticalDawn, "nautical_dawn_time"},
    {EventKind::kCivilDawn, "civil_dawn_time"},
    {EventKind::kRise, "rise_time"},
    {EventKind::kTransit, "transit_time"},
    {EventKind::kSet, "set_time"},
    {EventKind::kCivilDusk, "civil_dusk_time"},
    {EventKind::kNauticalDusk, "nautical_dusk_time"},
    {EventKind::kAstronomicalDusk, "astronomical_dusk_time"},
}};

// The day's length: from its sunrise to the first sunset after it, which may fall after
// midnight (Reykjavik in June).
Field DayLength(const almanac::Day& day, const almanac::Day* next) {
  // Without a sunrise there are three outcomes: none when the Sun does cross the horizon but does
  // not rise on this date, 24 hours when it is up all day, and 0 when it is down all day. The last
  // two are real lengths and carry numbers in the data.
  const std::vector<const almanac::Event*> rises = OfKind(day, EventKind::kRise);
  if (rises.empty()) {
    if (day.presence == Presence::kRisesOrSets) {
      return None("day_length_hours", "day length", "none", "day length");
    }
    const bool up = day.presence == Presence::kUpAllDay;
    return Field{"day_length_hours", "day length", up ? "24:00:00" : "00:00:00", "h:m:s",
                 up ? 24.0 : 0.0,    "day length"};
  }
  const sys_seconds rise = rises.front()->time;
  std::optional<sys_seconds> set;
  // `next` is null when the almanac does not reach the following day; then only a sunset on the
  // day itself can be found.
  for (const almanac::Day* d : {&day, next}) {
    if (d == nullptr) continue;
    for (const almanac::Event* e : OfKind(*d, EventKind::kSet)) {
      // Takes the earliest sunset that follows the sunrise by less than a day. With sunrise at
      // 03:00 and sunsets at 00:05 that day and 00:04 the next, the first is passed over as
      // earlier than the sunrise and the second gives 21:04:00. The limit of a day keeps out a
      // sunset that belongs to a later sunrise.
      if (e->time > rise && e->time - rise < std::chrono::days{1} && (!set || e->time < *set)) {
        set = e->time;
      }
    }
  }
  if (!set) return None("day_length_hours", "day length", "none", "day length");
  const seconds length = *set - rise;
  return Field{"day_length_hours",
               "day length",
               ClockText(length, true),
               "h:m:s",
               Round(static_cast<double>(length.count()) / 3600, 4),
               "day length"};
}

// Builds one day's record: position and size at the instant asked for, then the events in the
// order of the day, then the day's length, the azimuths and the hidden fields. `next` serves only
// the day's length.
Record SunDay(const Asked& w, const almanac::Day& day, const almanac::Day* next) {
  const Clock& clock = w.clock;
  const local_days date = LocalDay(day.date);
  // Noon when no clock time was given, the same default that Answer passes to ClockWarnings for
  // this command; change both together.
  const sys_seconds instant = InstantOn(w.o, date, std::chrono::hours{12});
  const almanac::Position at = w.a.PositionOf(Body::kSun, instant);

  Record r;
  AddDayAndInstant(r, clock, date, instant);
  r.Add(RightAscension(at.ra_hours));
  r.fields.back().unit = "apparent, equinox of date";
  r.Add(Declination(at.dec_deg));
  r.fields.back().unit = "apparent";
  r.Add(Number("ecliptic_longitude", "ecliptic longitude", at.ecliptic_longitude_deg, 4,
               "degrees, apparent"));
  r.Add(Number("distance_au", "distance", at.distance_au, 5, "au"));
  r.Add(Number("diameter_arcmin", "diameter", at.angular_diameter_deg * 60, 2, "arc minutes"));

  const std::string absent = AbsentText(day.presence, false);
  const auto twilight = [&](EventKind kind, const char* key, const char* label, const char* column,
                            std::optional<Presence> presence, int below) {
    r.Add(EventField(clock, day, kind, key, label, column, TwilightAbsentText(presence, below),
                     false));
    // Null data shows that EventField found no event. The unit then holds the reason, if any, and
    // the depth of the Sun must not be added to it.
    if (!r.fields.back().data.is_null()) {
      r.fields.back().unit += fmt::format(", Sun's centre {}\u00b0 below", below);
    }
  };
  twilight(EventKind::kAstronomicalDawn, "astronomical_dawn_time", "astronomical dawn", "",
           day.astronomical, 18);
  twilight(EventKind::kNauticalDawn, "nautical_dawn_time", "nautical dawn", "", day.nautical, 12);
  twilight(EventKind::kCivilDawn, "civil_dawn_time", "civil dawn", "dawn", day.civil, 6);
  r.Add(EventField(clock, day, EventKind::kRise, "rise_time", "sunrise", "sunrise", absent, true));
  r.Add(EventField(clock, day, EventKind::kTransit, "transit_time", "noon", "noon", "none", false));
  r.Add(EventAngle(day, EventKind::kTransit, true, "transit_altitude", "altitude at noon",
                   "degrees", "", "none"));
  r.Add(EventField(clock, day, EventKind::kSet, "set_time", "sunset", "sunset", absent, true));
  twilight(EventKind::kCivilDusk, "civil_dusk_time", "civil dusk", "dusk", day.civil, 6);
  twilight(EventKind::kNauticalDusk, "nautical_dusk_time", "nautical dusk", "", day.nautical, 12);
  twilight(EventKind::kAstronomicalDusk, "astronomical_dusk_time", "astronomical dusk", "",
           day.astronomical, 18);
  r.Add(DayLength(day, next));
  r.Add(EventAngle(day, EventKind::kRise, false, "rise_azimuth", "azimuth of rising", "degrees",
                   "az rise", absent));
  r.Add(EventAngle(day, EventKind::kSet, false, "set_azimuth", "azimuth of setting", "degrees",
                   "az set", absent));
  r.Add(Hidden("presence", PresenceName(day.presence)));
  // The twilight presences are optional, and an unset one is written as "down all day". The
  // table's texts treat the unset case apart, as "none".
  r.Add(Hidden("civil_presence", PresenceName(day.civil.value_or(Presence::kDownAllDay))));
  r.Add(Hidden("nautical_presence", PresenceName(day.nautical.value_or(Presence::kDownAllDay))));
  r.Add(Hidden("astronomical_presence",
               PresenceName(day.astronomical.value_or(Presence::kDownAllDay))));
  r.Add(SecondEvents(clock, day, {kSunKeys.begin(), kSunKeys.end()}));
  return r;
}

void SunAnswer(const Asked& w, Report& report) {
  const local_days first = FirstDay(w.o);
  // Asks for one day more than the run where possible, so that the last day's length can find a
  // sunset after midnight. The loop stops at the run's own count, so the extra day gets no record.
  const std::vector<almanac::Day> days =
      w.a.Days(Body::kSun, w.place, CalendarDate(first), WithTheNextDay(first, w.o.days));
  for (std::size_t i = 0; i < DayCount(w.o); ++i) {
    const almanac::Day* next = i + 1 < days.size() ? &days[i + 1] : nullptr;
    report.records.push_back(SunDay(w, days[i], next));
    // The stretches are gathered only when a plot was asked for, one day after another into a
    // single text.
    if (!w.o.plot.empty()) report.plot_data += SunStretches(w.clock, days[i]);
  }
  if (w.o.days > 1) {
    report.notes.push_back(
        "dawn and dusk: civil twilight, the Sun's centre 6\u00b0 below the horizon; noon: its "
        "transit.");
  }
}

// --- the Moon
// ------------------------------------------------------------------------------------------

constexpr std::array<std::pair<EventKind, const char*>, 3> kBodyKeys = {{
    {EventKind::kRise, "rise_time"},
    {EventKind::kTransit, "transit_time"},
    {EventKind::kSet, "set_time"},
}};

// What the table calls a body's rising and setting.
struct RiseSetLabels {
  // These are only the labels of the two time fields. The column names are fixed in
  // AddRiseTransitSet, and callers that want others change them afterwards.
  const char* rises;
  const char* sets;
};

// Rising, transit and setting with their azimuths and the transit's altitude.
void AddRiseTransitSet(Record& r, const Clock& clock, const almanac::Day& day, bool star,
                       bool with_seconds, RiseSetLabels labels) {
  // One reason serves the rising, the setting and both azimuths, worded for a star or for another
  // body. The transit gets a plain "none" instead, because whether a body crosses the horizon does
  // not explain a missing transit.
  const std::string absent = AbsentText(day.presence, star);
  r.Add(EventField(clock, day, EventKind::kRise, "rise_time", labels.rises, "rises", absent,
                   with_seconds));
  r.Add(EventField(clock, day, EventKind::kTransit, "transit_time", "transit", "transit", "none",
                   with_seconds));
  r.Add(EventAngle(day, EventKind::kTransit, true, "transit_altitude", "altitude at transit",
                   "degrees", "", "none"));
  r.Add(EventField(clock, day, EventKind::kSet, "set_time", labels.sets, "sets", absent,
                   with_seconds));
  r.Add(EventAngle(day, EventKind::kRise, false, "rise_azimuth", "azimuth of rising", "degrees",
                   "az rise", absent));
  r.Add(EventAngle(day, EventKind::kSet, false, "set_azimuth", "azimuth of setting", "degrees",
                   "az set", absent));
  r.Add(Hidden("presence", PresenceName(day.presence)));
  r.Add(SecondEvents(clock, day, {kBodyKeys.begin(), kBodyKeys.end()}));
}

// The order of this table is the order of the four fields in the record, whichever phase comes
// first in time.
constexpr std::array<std::pair<almanac::MoonPhaseKind, const char*>, 4> kPhaseKeys = {{
    {almanac::MoonPhaseKind::kNewMoon, "next_new_moon"},
    {almanac::MoonPhaseKind::kFirstQuarter, "next_first_quarter"},
    {almanac::MoonPhaseKind::kFullMoon, "next_full_moon"},
    {almanac::MoonPhaseKind::kLastQuarter, "next_last_quarter"},
}};

// `phases` covers the whole run and is shared by its days; each day searches it from its own
// instant.
Record MoonDay(const Asked& w, const almanac::Day& day,
               const std::vector<almanac::MoonPhase>& phases) {
  const Clock& clock = w.clock;
  const local_days date = LocalDay(day.date);
  const sys_seconds instant = InstantOn(w.o, date, std::chrono::hours{12});
  const almanac::Position at = w.a.PositionOf(Body::kMoon, instant);
  const almanac::Position sun = w.a.PositionOf(Body::kSun, instant);
  // Elongation east of the Sun along the ecliptic: under 180 degrees the Moon is waxing.
  const double elongation = Wrap(at.ecliptic_longitude_deg - sun.ecliptic_longitude_deg, 360);
  const bool waxing = elongation < 180;
  const double lit = at.illuminated_fraction * 100;

  Record r;
  AddDayAndInstant(r, clock, date, instant);
  r.Add(RightAscension(at.ra_hours));
  r.fields.back().unit = "apparent, equinox of date";
  r.Add(Declination(at.dec_deg));
  r.fields.back().unit = "apparent, geocentric";
  r.Add(
      Number("ecliptic_longitude", "ecliptic longitude", at.ecliptic_longitude_deg, 4, "degrees"));
  r.Add(Number("ecliptic_latitude", "ecliptic latitude", at.ecliptic_latitude_deg, 4, "degrees"));
  r.Add(Number("distance_km", "distance", at.distance_km, 0, "km"));
  r.Add(Number("diameter_arcmin", "diameter", at.angular_diameter_deg * 60, 2, "arc minutes"));
  r.Add(Number("illuminated_percent", "illuminated", lit, 1, "per cent", "lit %"));
  r.Add(Text("trend", "waxing or waning", waxing ? "waxing" : "waning"));
  // The name is chosen from the unrounded percentage, so near a limit it can differ from what the
  // rounded figure beside it suggests: 2.97 is shown as 3.0 and still named a new moon.
  r.Add(Text("phase", "phase", PhaseName(lit, waxing), "", "phase"));
  r.Add(Number("elongation", "elongation", elongation, 1, "degrees east of the Sun"));
  AddRiseTransitSet(r, clock, day, false, false, {"moonrise", "moonset"});
  // AddRiseTransitSet gives these columns its general names, so they are renamed by key once the
  // fields exist.
  for (Field& f : r.fields) {
    if (f.key == "rise_time") f.column = "moonrise";
    if (f.key == "set_time") f.column = "moonset";
  }
  for (const auto& phase_key : kPhaseKeys) {
    const almanac::MoonPhaseKind kind = phase_key.first;
    const char* const key = phase_key.second;
    // The first match is the next phase only because the list is in order of time. A phase at
    // exactly this instant counts as next, not as past.
    const auto next = std::find_if(phases.begin(), phases.end(), [&](const almanac::MoonPhase& p) {
      return p.kind == kind && p.time >= instant;
    });
    const std::string label = std::string("next ") + almanac::NameOf(kind);
    // Happens when the span searched was cut short at the end of the almanac and no phase of this
    // kind is left in it.
    if (next == phases.end()) {
      r.Add(None(key, label, "none"));
    } else {
      r.Add(Instant(clock, key, label, next->time));
    }
  }
  return r;
}

void MoonAnswer(const Asked& w, Report& report) {
  const local_days first = FirstDay(w.o);
  const std::vector<almanac::Day> days =
      w.a.Days(Body::kMoon, w.place, CalendarDate(first), w.o.days);
  // The phases from the first instant asked to a month past the last.
  const sys_seconds from =
      std::min(InstantOn(w.o, first, std::chrono::hours{12}), kLastInstant - seconds{1});
  // Reaches 32 days past the end of the run. A lunation takes about 29.5 days, so each of the four
  // phases occurs at least once after the last day's instant unless the almanac ends first.
  const sys_seconds to = std::min(
      w.o.zone.ToGreenwich(local_seconds{first + std::chrono::days{w.o.days + 32}}), kLastInstant);
  const std::vector<almanac::MoonPhase> phases = w.a.MoonPhases(from, to);
  for (const almanac::Day& day : days) report.records.push_back(MoonDay(w, day, phases));
}

// --- planets and stars
// -----------------------------------------------------------------------------------

constexpr Body kPlanets[] = {Body::kMercury, Body::kVenus,  Body::kMars,    Body::kJupiter,
                             Body::kSaturn,  Body::kUranus, Body::kNeptune, Body::kPluto};

// `number` runs from 1 to 8 and picks both the body and its name, so kPlanets and kPlanetNames
// must list the planets in the same order. `with_date` is set for runs of several days, where the
// rows would otherwise not tell which day they belong to.
Record PlanetDay(const Asked& w, const almanac::Day& day, int number, bool with_date) {
  const Clock& clock = w.clock;
  const Body body = kPlanets[number - 1];
  const local_days date = LocalDay(day.date);
  // Midnight is the default here, unlike the noon of the Sun and the Moon, and has to agree with
  // the ClockWarnings call for this command.
  const sys_seconds instant = InstantOn(w.o, date, minutes{0});
  const almanac::Position p = w.a.PositionOf(body, instant);
  const almanac::Horizontal h = w.a.HorizontalOf(body, w.place, instant);
  Record r;
  if (with_date) r.Add(Text("date", "date", DateText(date), "", "date"));
  r.Add(Text("planet", "planet", kPlanetNames[number - 1], "", "planet"));
  r.Add(Text("time", "at", clock.Time(instant, false), clock.zone.Abbreviation(instant)));
  r.fields.back().data = clock.Iso(instant);
  r.Add(RightAscension(p.ra_hours, "ra"));
  r.fields.back().unit = "apparent, equinox of date";
  r.Add(Declination(p.dec_deg, "dec"));
  r.fields.back().unit = "apparent";
  r.Add(Number("distance_au", "distance", p.distance_au, 5, "au from the Earth"));
  r.Add(Number("sun_distance_au", "distance from the Sun", p.radius_vector_au, 5, "au"));
  r.Add(Number("magnitude", "magnitude", p.magnitude, 2, "", "mag"));
  r.Add(Number("phase_percent", "illuminated", p.illuminated_fraction * 100, 1, "per cent"));
  r.Add(Number("elongation", "elongation", p.elongation_deg, 1, "degrees from the Sun"));
  r.Add(Number("diameter_arcsec", "diameter", p.angular_diameter_deg * 3600, 1, "arc seconds"));
  r.Add(Number("altitude", "altitude", h.altitude_deg, 1, "degrees, geometric", "alt"));
  r.Add(Number("azimuth", "azimuth", h.azimuth_deg, 1, "degrees from north through east", "az"));
  AddRiseTransitSet(r, clock, day, false, false, {"rises", "sets"});
  // Only the column names are cleared; the azimuths stay in the record with their values.
  for (Field& f : r.fields) {
    if (f.key == "rise_azimuth" || f.key == "set_azimuth") f.column.clear();
  }
  return r;
}

void PlanetAnswer(const Asked& w, Report& report) {
  const Options& o = w.o;
  // A planet number of 0 asks for all eight, and the answer is then laid out as rows.
  const bool all = o.planet == 0;
  report.as_rows = all;
  const local_days first = FirstDay(o);
  std::vector<std::vector<almanac::Day>> days;
  // Runs from 1 to 8 for all planets and exactly once for a single one. The result is held by
  // planet and then by day.
  for (int n = all ? 1 : o.planet; n <= (all ? 8 : o.planet); ++n) {
    days.push_back(w.a.Days(kPlanets[n - 1], w.place, CalendarDate(first), o.days));
  }
  for (std::size_t i = 0; i < DayCount(o); ++i) {
    // The days are fetched planet by planet but written day by day, so all planets of one date
    // stand together. With all planets, place k in the list is planet k + 1; with one planet, k is
    // 0 and the number comes from the options.
    for (std::size_t k = 0; k < days.size(); ++k) {
      const int n = all ? static_cast<int>(k) + 1 : o.planet;
      Record r = PlanetDay(w, days[k][i], n, o.days > 1);
      for (Field& f : r.fields) {
        if (!all && f.key == "planet") f.column.clear();
        // Date and planet take the place of the position.
        if (all && o.days > 1 && (f.key == "ra_hours" || f.key == "dec_degrees")) f.column.clear();
      }
      report.records.push_back(std::move(r));
    }
  }
  if (o.days > 1 || all) {
    report.notes.push_back(
        "Altitudes geometric, azimuths from north; rises, transit and sets of the local day.");
  }
}

// The star of the options on a local day: its place of that date, or of the equinox given.
almanac::Star StarOf(const Options& o, local_days day) {
  // With an equinox given the coordinates refer to it on every day of the run. Without one they
  // are taken as being of the date, so the star differs slightly from day to day.
  if (o.epoch) return almanac::Star{o.ra_hours, o.dec_degrees, *o.epoch};
  // A place of the date: the equinox of the day's noon, as a year and its fraction.
  const std::chrono::year_month_day ymd{day};
  const local_days new_year{std::chrono::year_month_day{ymd.year() / 1 / 1}};
  // The half day moves the count from midnight to noon. 1 July 2024 is 182 days after new year, so
  // 182.5 / 365.25 gives an epoch of about 2024.4997.
  const double days_in = static_cast<double>((day - new_year).count()) + 0.5;
  return almanac::Star{o.ra_hours, o.dec_degrees,
                       static_cast<double>(static_cast<int>(ymd.year())) + days_in / 365.25};
}

Record StarDay(const Asked& w, const almanac::Star& star, const almanac::Day& day) {
  const local_days date = LocalDay(day.date);
  // The position is for local noon whatever clock time was asked for, which is why Answer gives no
  // clock warnings for a star.
  const almanac::Position p =
      w.a.PositionOf(star, w.o.zone.ToGreenwich(local_seconds{date} + std::chrono::hours{12}));
  Record r;
  r.Add(Text("date", "date", DateText(date), "", "date"));
  r.Add(RightAscension(p.ra_hours));
  // The {:g} form writes an epoch of 2000 without decimals and one of 1991.25 in full.
  r.fields.back().unit = w.o.epoch ? fmt::format("equinox of date, precessed from {:g}", *w.o.epoch)
                                   : "equinox of date";
  r.Add(Declination(p.dec_deg));
  AddRiseTransitSet(r, w.clock, day, true, false, {"rises", "sets"});
  return r;
}

void StarAnswer(const Asked& w, Report& report) {
  const local_days first = FirstDay(w.o);
  for (int i = 0; i < w.o.days; ++i) {
    const local_days d = first + std::chrono::days{i};
    // The star is made anew for each date, so its day is asked for one at a time and not as a run,
    // as it is for the planets.
    const almanac::Star star = StarOf(w.o, d);
    report.records.push_back(StarDay(w, star, w.a.DayOf(star, w.place, CalendarDate(d))));
  }
}

// The letters carry the sign, so the numbers are magnitudes: latitude -33.87 reads 33.87° S. Zero
// counts as north and as east. A named place keeps its coordinates in brackets after the name.
std::string Where(const Options& o) {
  const std::string position =
      fmt::format("{:.2f}\u00b0 {}, {:.2f}\u00b0 {}", std::fabs(o.latitude),
                  o.latitude < 0 ? 'S' : 'N', std::fabs(o.longitude), o.longitude < 0 ? 'W' : 'E');
  return o.place.empty() ? position : fmt::format("{} ({})", o.place, position);
}

// --- the sky
// -----------------------------------------------------------------------------------------------

void SkyAnswer(const Asked& w, Report& report) {
  report.as_rows = true;
  // One instant on the first day serves the whole answer; the number of days plays no part.
  const sys_seconds instant = InstantOn(w.o, FirstDay(w.o), minutes{0});
  report.heading.push_back(fmt::format("Above the horizon at {}, {} {}", Where(w.o),
                                       LocalText(w.o.zone.ToLocal(instant), false, ' '),
                                       w.o.zone.Abbreviation(instant)));
  std::vector<std::string> below;
  for (const Body body : almanac::kBodies) {
    const almanac::Horizontal h = w.a.HorizontalOf(body, w.place, instant);
    const std::string name = almanac::NameOf(body);
    // Written as a negation so that an altitude that is not a number also counts as below the
    // horizon, as does one of exactly 0. The position is worked out only after this test, for the
    // bodies that get a row.
    if (!(h.altitude_deg > 0)) {
      below.push_back(name);
      continue;
    }
    const almanac::Position p = w.a.PositionOf(body, instant);
    // The Sun gets no brightness, the Moon its lit share and every other body its magnitude.
    const std::string brightness = body == Body::kSun ? ""
                                   : body == Body::kMoon
                                       ? fmt::format("{:.0f}% lit", p.illuminated_fraction * 100)
                                       : fmt::format("mag {:.1f}", p.magnitude);
    Record r;
    r.Add(Text("object", "object", name, "", "object"));
    r.Add(Number("altitude", "altitude", h.altitude_deg, 1, "degrees", "alt"));
    r.Add(Number("azimuth", "azimuth", h.azimuth_deg, 1, "degrees", "az"));
    r.Add(RightAscension(p.ra_hours, "ra"));
    r.Add(Declination(p.dec_deg, "dec"));
    r.Add(Text("brightness", "brightness", brightness, "", "brightness"));
    report.records.push_back(std::move(r));
  }
  if (report.records.empty()) report.notes.push_back("Nothing is above the horizon.");
  if (!below.empty()) {
    std::string list;
    for (const std::string& b : below) list += (list.empty() ? "" : ", ") + b;
    report.notes.push_back("Below the horizon: " + list + ".");
  }
  report.notes.push_back(
      "Altitudes are geometric (no refraction), of the centres; the Moon's as seen from the "
      "place, the others' from the Earth's centre.");
}

// --- everything of a day, and the searches over a span
// -------------------------------------------------------

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// One row of the day's list, whatever its source. Altitude and azimuth start as not a number,
// which marks them as absent: phases, seasons and planetary phenomena leave both that way.
struct Happening {
  sys_seconds time;
  std::string body, what;
  double altitude = kNone, azimuth = kNone;
};

Record HappeningRecord(const Clock& clock, const Happening& h, bool with_date) {
  Record r;
  const local_days day = clock.Day(h.time);
  // Rows carry the local date of the happening itself, and only in a run of several days.
  if (with_date) r.Add(Text("date", "date", DateText(day), "", "date"));
  r.Add(Field{"time", "time", clock.Time(h.time, true) + " " + clock.zone.Abbreviation(h.time), "",
              clock.Iso(h.time), "time"});
  r.Add(Text("body", "body", h.body, "", "body"));
  r.Add(Text("event", "event", h.what, "", "event"));
  // Absent angles become empty fields, so every row has the same columns. The test comes before
  // Number, which would show "-" and "undefined" for them.
  r.Add(std::isnan(h.altitude) ? None("altitude", "altitude", "", "alt")
                               : Number("altitude", "altitude", h.altitude, 1, "degrees", "alt"));
  r.Add(std::isnan(h.azimuth) ? None("azimuth", "azimuth", "", "az")
                              : Number("azimuth", "azimuth", h.azimuth, 1, "degrees", "az"));
  return r;
}

// Gathers the days of every body over the whole run first, then for each date merges their events
// with the Moon's phases, the seasons and the planets' phenomena into one list ordered by time.
// Bodies that stay up or down all day have no rise or set to list and are named in the notes.
void EventsAnswer(const Asked& w, Report& report) {
  report.as_rows = true;
  const local_days first = FirstDay(w.o);
  std::vector<std::vector<almanac::Day>> days;
  for (const Body body : almanac::kBodies) {
    days.push_back(w.a.Days(body, w.place, CalendarDate(first), w.o.days));
  }
  for (std::size_t i = 0; i < DayCount(w.o); ++i) {
    // All bodies were asked for the same place and dates, so the bounds of the first one's day
    // serve for the searches below.
    const sys_seconds start = days[0][i].start, end = days[0][i].end;
    std::vector<Happening> list;
    std::vector<std::string> up, down;
    for (std::size_t k = 0; k < days.size(); ++k) {
      const almanac::Day& day = days[k][i];
      const std::string name = almanac::NameOf(almanac::kBodies[k]);
      for (const almanac::Event& e : day.events) {
        list.push_back({e.time, name, almanac::NameOf(e.kind), e.altitude_deg,
                        e.kind == EventKind::kTransit ? kNone : e.azimuth_deg});
      }
      if (day.presence == Presence::kUpAllDay) up.push_back(name);
      if (day.presence == Presence::kDownAllDay) down.push_back(name);
    }
    for (const almanac::MoonPhase& p : w.a.MoonPhases(start, end)) {
      list.push_back({p.time, "Moon", almanac::NameOf(p.kind)});
    }
    for (const almanac::Season& s : w.a.Seasons(start, end)) {
      list.push_back({s.time, "Sun", almanac::NameOf(s.kind)});
    }
    for (const almanac::Phenomenon& p : w.a.Phenomena(start, end)) {
      list.push_back({p.time, almanac::NameOf(p.body), almanac::NameOf(p.kind)});
    }
    // The sort is stable, so happenings at the same second keep the order in which they were
    // gathered: the bodies' events first, in the order of kBodies, then phases, seasons and
    // phenomena.
    std::stable_sort(list.begin(), list.end(),
                     [](const Happening& a, const Happening& b) { return a.time < b.time; });
    for (const Happening& h : list) {
      report.records.push_back(HappeningRecord(w.clock, h, w.o.days > 1));
    }
    // The notes of all days end up in one list, so in a longer run each one starts with its date.
    const std::string on =
        w.o.days > 1 ? DateText(first + std::chrono::days{static_cast<int>(i)}) + ": " : "";
    const auto join = [](const std::vector<std::string>& names) {
      std::string text;
      for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
      return text;
    };
    if (!up.empty()) report.notes.push_back(on + "up all day: " + join(up) + ".");
    if (!down.empty()) report.notes.push_back(on + "down all day: " + join(down) + ".");
  }
  if (report.records.empty()) report.notes.push_back("Nothing rises, sets or culminates.");
  report.notes.push_back(
      "Rise and set: the upper limb of the Sun and the Moon 34' below the horizon (the Moon as "
      "seen from the place), the centre of a planet at it; dawn and dusk: the Sun's centre 6, 12 "
      "and 18\u00b0 below. Altitudes geometric, of the centre.");
}

// The local instants of a span of local dates, first to last.
std::pair<sys_seconds, sys_seconds> Span(const Zone& zone, local_days first, local_days last) {
  // The end is the midnight that follows the last date, so that date is covered whole. Both ends
  // are held within the almanac: two hours east of Greenwich, local midnight on 1 January of its
  // first year is 22:00 on the day before, and is moved up to the start of that year.
  const sys_seconds from = zone.ToGreenwich(local_seconds{first});
  const sys_seconds to = zone.ToGreenwich(local_seconds{last + std::chrono::days{1}});
  return {std::max(from, sys_seconds{sys_days{std::chrono::year{kFirstAstronomyYear} / 1 / 1}}),
          std::min(to, kLastInstant)};
}

// The heading for answers over a span, which depend on a zone but not on a place; Title is the one
// that names the place.
void SpanTitle(Report& report, const Options& o, const std::string& what) {
  report.heading.push_back(what);
  report.heading.push_back(fmt::format("Times are local clock times in {}.", o.zone.name()));
}

void PhasesAnswer(const Options& o, const almanac::Almanac& a, Report& report) {
  report.as_rows = true;
  const Clock clock{o.zone};
  const local_days first = FirstDay(o);
  const local_days last{std::chrono::sys_days{o.last_date}.time_since_epoch()};
  SpanTitle(report, o, fmt::format("The Moon's phases, {} to {}", DateText(first), DateText(last)));
  // The bounds are local midnights, so a phase shortly after midnight in Greenwich may belong to
  // the date before in a western zone, and is kept or left out accordingly.
  const auto [from, to] = Span(o.zone, first, last);
  for (const almanac::MoonPhase& p : a.MoonPhases(from, to)) {
    Record r;
    r.Add(Text("phase", "phase", almanac::NameOf(p.kind), "", "phase"));
    r.Add(Instant(clock, "time", "time", p.time, "time"));
    // The zone has a column of its own, looked up for each row, as a span may run across a change
    // of the clocks.
    r.Add(Text("zone", "zone", clock.zone.Abbreviation(p.time), "", "zone"));
    report.records.push_back(std::move(r));
  }
  if (report.records.empty()) report.notes.push_back("No phase falls in these dates.");
}

// The year runs between local midnights of the zone, not of Greenwich, so an instant near new year
// is counted by its local date.
std::pair<sys_seconds, sys_seconds> YearSpan(const Zone& zone, int year) {
  const local_days first{std::chrono::year{year} / 1 / 1};
  const local_days last{std::chrono::year{year} / 12 / 31};
  return Span(zone, first, last);
}

void SeasonsAnswer(const Options& o, const almanac::Almanac& a, Report& report) {
  report.as_rows = true;
  const Clock clock{o.zone};
  SpanTitle(report, o, fmt::format("The equinoxes and solstices of {}", o.year));
  const auto [from, to] = YearSpan(o.zone, o.year);
  for (const almanac::Season& s : a.Seasons(from, to)) {
    Record r;
    r.Add(Text("season", "season", almanac::NameOf(s.kind), "", "season"));
    r.Add(Instant(clock, "time", "time", s.time, "time"));
    r.Add(Text("zone", "zone", clock.zone.Abbreviation(s.time), "", "zone"));
    report.records.push_back(std::move(r));
  }
}

void PhenomenaAnswer(const Options& o, const almanac::Almanac& a, Report& report) {
  report.as_rows = true;
  const Clock clock{o.zone};
  SpanTitle(report, o, fmt::format("The planets' phenomena of {}", o.year));
  const auto [from, to] = YearSpan(o.zone, o.year);
  for (const almanac::Phenomenon& p : a.Phenomena(from, to)) {
    Record r;
    r.Add(Instant(clock, "time", "time", p.time, "time"));
    r.Add(Text("zone", "zone", clock.zone.Abbreviation(p.time), "", "zone"));
    r.Add(Text("planet", "planet", almanac::NameOf(p.body), "", "planet"));
    r.Add(Text("phenomenon", "phenomenon", almanac::NameOf(p.kind), "", "phenomenon"));
    // Phenomena of every kind get an elongation, so the rows keep the same columns; one that is
    // not finite would be shown as "-" by Number.
    r.Add(Number("elongation", "elongation", p.elongation_deg, 1, "degrees", "elong"));
    report.records.push_back(std::move(r));
  }
  report.notes.push_back(
      "Conjunctions and oppositions in ecliptic longitude; elongations: the angle from the Sun.");
}

// --- the report's frame --------------------------------------------------------------------------

Json Query(const Options& o) {
  // Repeats the question for the data output. Commands about a year or a span of dates return
  // early, as a date, a time and a number of days do not apply to them.
  Json q = Json::object();
  if (!o.place.empty()) q["place"] = o.place;
  // The flag decides, not the values, because 0 degrees is a real latitude and a real longitude.
  if (o.located) {
    q["latitude"] = o.latitude;
    q["longitude"] = o.longitude;
  }
  q["zone"] = o.zone.name();
  switch (o.command) {
    case Command::kSeasons:
    case Command::kPhenomena:
      q["year"] = o.year;
      return q;
    case Command::kPhases:
      q["from"] = DateText(FirstDay(o));
      q["to"] = DateText(local_days{std::chrono::sys_days{o.last_date}.time_since_epoch()});
      return q;
    default:
      break;
  }
  q["date"] = DateText(FirstDay(o));
  // Written only when a clock time was given, so the reader of the data can tell a default from a
  // choice.
  if (o.when.time) q["time"] = ClockText(*o.when.time, false);
  if (o.days > 1) q["days"] = o.days;
  return q;
}

void Title(Report& report, const Options& o, const std::string& what) {
  const local_days first = FirstDay(o);
  std::string when = DateText(first);
  // Both ends are inclusive: 3 days from 1 June run to 3 June, hence the 1 taken off.
  if (o.days > 1) when += " to " + DateText(first + std::chrono::days{o.days - 1});
  report.heading.push_back(fmt::format("{} at {}, {}", what, Where(o), when));
  report.heading.push_back(fmt::format("Times are local clock times in {}.", o.zone.name()));
}

// Works in one of two directions. A day number given is turned into the Greenwich date and time
// and the local time, and the function returns there. Otherwise the local date and time are turned
// into an instant, and the Greenwich, day number, Julian and sidereal values all follow from that
// one instant. Neither direction needs the almanac object.
Report ConvertAnswer(const Options& o) {
  Report report;
  report.command = "convert";
  report.query = Query(o);
  Record r;
  const Clock clock{o.zone};
  if (o.day_number) {
    const almanac::Instant at = almanac::InstantOfDayNumber(*o.day_number);
    // The local time is taken from the nearest second. The Greenwich date and hours below come
    // from the unrounded instant, so that their tenths of a second are kept.
    const sys_seconds t = std::chrono::round<seconds>(at);
    const std::chrono::sys_days day = std::chrono::floor<std::chrono::days>(at);
    const double hours = std::chrono::duration<double>(at - day).count() / 3600;
    r.Add(Number("day_number", "day number", *o.day_number, 5, "days from 1900 January 0.5"));
    r.Add(Text("greenwich_date", "Greenwich date", DateText(local_days{day.time_since_epoch()})));
    r.Add(Text("greenwich_time", "Greenwich time", HoursText(hours, true), "UT"));
    // Text put the written time into the data; this replaces it by decimal hours.
    r.fields.back().data = Round(hours, 6);
    report.heading.push_back(fmt::format("Day number {}", *o.day_number));
    r.Add(Field{"local_time",
                "local time",
                LocalText(o.zone.ToLocal(t), true, ' '),
                o.zone.Abbreviation(t),
                clock.Iso(t),
                {}});
    report.records.push_back(std::move(r));
    return report;
  }
  const local_days day = FirstDay(o);
  // The time as it was asked for, used only in the heading. The record shows the time the clock
  // reads, so the two differ when the zone skips that time.
  const minutes asked = o.when.time.value_or(minutes{0});
  const sys_seconds instant = InstantOn(o, day, minutes{0});
  report.warnings = ClockWarnings(o, minutes{0});
  // The clock as it reads at that instant: a time the clocks skip is shown as the time it
  // becomes (02:30 CST as 03:30 CDT).
  const local_seconds local = std::chrono::floor<minutes>(o.zone.ToLocal(instant));
  const local_days local_day = std::chrono::floor<std::chrono::days>(local);
  const double offset_hours = static_cast<double>(o.zone.OffsetAt(instant).count()) / 3600;
  const std::chrono::sys_days greenwich_day = std::chrono::floor<std::chrono::days>(instant);
  const double ut = static_cast<double>((instant - greenwich_day).count()) / 3600;
  const double day_number = almanac::DayNumber(instant);
  const double gst = almanac::GreenwichSiderealHours(instant);

  report.heading.push_back(
      fmt::format("{} {} in {}", DateText(day), ClockText(asked, false), o.zone.name()));
  r.Add(
      Text("local_time", "local time", LocalText(local, false, ' '), o.zone.Abbreviation(instant)));
  r.fields.back().data = clock.Iso(instant);
  r.Add(Number("offset_hours", "zone offset", offset_hours, 2, "hours east of Greenwich"));
  const local_days greenwich_date{greenwich_day.time_since_epoch()};
  // Compares calendar dates, not instants. 22:00 on 1 June at five hours west of Greenwich is
  // 03:00 on 2 June there, which gives "the day after the local date".
  r.Add(Text("greenwich_date", "Greenwich date", DateText(greenwich_date),
             greenwich_date > local_day   ? "the day after the local date"
             : greenwich_date < local_day ? "the day before the local date"
                                          : ""));
  r.Add(Text("greenwich_time", "Greenwich time", HoursText(ut, true), "UT"));
  r.fields.back().data = Round(ut, 6);
  r.Add(Number("day_number", "day number", day_number, 5, "days from 1900 January 0.5"));
  // 2415020 is the Julian date of noon on 31 December 1899, the zero of the day number, so adding
  // it changes only the starting point of the count.
  r.Add(Number("julian_date", "Julian date", day_number + 2415020, 5, "days"));
  r.Add(Text("greenwich_sidereal_time", "Greenwich sidereal", HoursText(gst, true), "mean"));
  r.fields.back().data = Round(gst, 6);
  // A longitude may be given without a place. A longitude of 0 counts only when a place was
  // located, since otherwise it cannot be told from one that was not given.
  if (o.located || o.longitude != 0) {
    const double lst = almanac::LocalSiderealHours(instant, o.longitude);
    r.Add(Text("local_sidereal_time", "local sidereal", HoursText(lst, true),
               fmt::format("at longitude {:.2f}", o.longitude)));
    r.fields.back().data = Round(lst, 6);
  }
  if (o.sidereal_hours) {
    // The sidereal time is looked up on the Greenwich date of the instant, not on the local date.
    // The hours that follow are measured from midnight of that same date, so the two must be
    // changed together.
    const almanac::Instant u =
        almanac::UniversalOfSidereal(CalendarDate(greenwich_date), *o.sidereal_hours);
    const double u_hours = std::chrono::duration<double>(u - greenwich_day).count() / 3600;
    r.Add(Text("sidereal_given", "sidereal time given", HoursText(*o.sidereal_hours, true),
               "Greenwich"));
    r.fields.back().data = Round(*o.sidereal_hours, 6);
    r.Add(Text("universal_of_sidereal", "its Greenwich time", HoursText(u_hours, true),
               "UT on the date"));
    r.fields.back().data = Round(u_hours, 6);
  }
  report.records.push_back(std::move(r));
  return report;
}

// Looks up the two atlas charts from the star's coordinates alone. The chart numbers are text for
// the table and integers in the data.
Report ChartAnswer(const Options& o) {
  Report report;
  report.command = "chart";
  report.query = Query(o);
  const almanac::Charts charts = almanac::ChartsOf(o.ra_hours, o.dec_degrees);
  Record r;
  r.Add(RightAscension(o.ra_hours));
  r.Add(Declination(o.dec_degrees));
  r.Add(Field{"chart_of_26",
              "26-chart atlas",
              std::to_string(charts.atlas26),
              "chart",
              charts.atlas26,
              {}});
  r.Add(Field{"chart_of_473",
              "473-chart atlas",
              std::to_string(charts.atlas473),
              "chart",
              charts.atlas473,
              {}});
  report.heading.push_back("Star-atlas charts");
  report.records.push_back(std::move(r));
  return report;
}

}  // namespace

// The order of the tests decides. Below 3 and above 97 per cent the direction does not matter;
// then 47 to 53, both included, is a quarter, and only what is left is split at 50. So 48 and
// waxing is "first quarter", 46.9 and waxing is "waxing crescent", and 75 and waning is "waning
// gibbous".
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
  // Set to an empty object because there is no question to repeat, and Query is not called for
  // this command.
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

// Must name the same commands that Answer handles before it tests for a null almanac. A command
// that is missing here but needs none would only cost its caller an almanac; one listed here
// wrongly would make Answer throw.
bool NeedsAlmanac(Command command) {
  return command != Command::kConvert && command != Command::kChart && command != Command::kPlaces;
}

// `a` may be null only for the commands answered in the first three lines; for the others a null
// throws. The remaining commands come in two groups: those over a span of dates, which take no
// place, and those for a place, which share an Asked. A command in neither switch comes back with
// nothing but its query.
Report Answer(const Options& o, const almanac::Almanac* a) {
  if (o.command == Command::kPlaces) return PlaceList();
  if (o.command == Command::kConvert) return ConvertAnswer(o);
  if (o.command == Command::kChart) return ChartAnswer(o);
  if (a == nullptr) throw almanac::Error("the almanac is needed for this answer");
  Report report;
  report.query = Query(o);
  switch (o.command) {
    case Command::kPhases:
      report.command = "phases";
      PhasesAnswer(o, *a, report);
      return report;
    case Command::kSeasons:
      report.command = "seasons";
      SeasonsAnswer(o, *a, report);
      return report;
    case Command::kPhenomena:
      report.command = "phenomena";
      PhenomenaAnswer(o, *a, report);
      return report;
    default:
      break;
  }
  // Holds references to the options and the almanac; both belong to the caller and last for the
  // whole call.
  const Asked w(o, *a);
  switch (o.command) {
    case Command::kSun:
      report.command = "sun";
      report.warnings = ClockWarnings(o, std::chrono::hours{12});
      Title(report, o, "The Sun");
      SunAnswer(w, report);
      break;
    case Command::kMoon:
      report.command = "moon";
      report.warnings = ClockWarnings(o, std::chrono::hours{12});
      Title(report, o, "The Moon");
      MoonAnswer(w, report);
      break;
    case Command::kPlanet:
      report.command = "planet";
      report.warnings = ClockWarnings(o, minutes{0});
      // Number 0 stands for all planets and has no name, so it must be caught before the index is
      // reduced by 1.
      Title(report, o, o.planet == 0 ? "The planets" : kPlanetNames[o.planet - 1]);
      PlanetAnswer(w, report);
      break;
    case Command::kStar:
      report.command = "star";
      // No clock warnings here or for the events: these answers use whole local days and no clock
      // time of the question.
      Title(report, o, "The star");
      StarAnswer(w, report);
      break;
    case Command::kSky:
      report.command = "sky";
      report.warnings = ClockWarnings(o, minutes{0});
      // There is no call of Title, because SkyAnswer writes its own heading with the exact instant
      // in it.
      SkyAnswer(w, report);
      break;
    case Command::kEvents:
      report.command = "events";
      Title(report, o, "The day");
      EventsAnswer(w, report);
      break;
    default:
      break;
  }
  return report;
}

}  // namespace nuvari_cli
