// nuvari._almanac: the almanac for the package nuvari. The Python layer (nuvari/__init__.py)
// gives the conventions; this module computes, with instants as microseconds of UT since 1970
// (or aware datetimes), dates as year, month and day, and events as seconds of UT since 1970.
#include <Python.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "nuvari/almanac.h"
#include "python/src/instants.h"
#include "python/src/records.h"

namespace nuvari_python {
namespace {

namespace py = pybind11;
namespace na = nuvari::almanac;
using namespace std::chrono;

// Stands for a number that does not apply: altitude and azimuth when no place is given, and every
// column of a row whose instant is not a time.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// --- The almanac of the module -------------------------------------------------------------

// The almanac that every call uses: made at the first call from the element file installed with
// the almanac (or the one named with use_element_file), and kept. Only touched with the
// interpreter's lock held; a computation holds its own reference.
std::shared_ptr<const na::Almanac>& AlmanacSlot() {
  // The holder is allocated and never deleted, so no destructor runs for it while the process
  // exits.
  static auto* slot = new std::shared_ptr<const na::Almanac>();
  return *slot;
}

// Returns a copy of the pointer, so a caller that keeps it goes on with the same almanac even if
// UseElementFile replaces the slot meanwhile. If construction throws, the slot stays empty and the
// next call tries again.
std::shared_ptr<const na::Almanac> TheAlmanac() {
  std::shared_ptr<const na::Almanac>& slot = AlmanacSlot();
  if (!slot) slot = std::make_shared<const na::Almanac>();
  return slot;
}

// The new almanac is built before the slot is assigned, so a file that cannot be loaded raises an
// error and leaves the previous almanac in use. None goes back to the default element file.
void UseElementFile(std::optional<std::string> path) {
  if (!path) {
    AlmanacSlot() = std::make_shared<const na::Almanac>();
  } else {
    AlmanacSlot() = std::make_shared<const na::Almanac>(std::filesystem::path(*path));
  }
}

// Makes the almanac if there is none yet, so asking for the file's name can raise the same errors
// as a first computation.
std::string ElementFile() { return TheAlmanac()->element_file().string(); }

// --- Places and bodies ---------------------------------------------------------------------

// A place as the almanac takes it, checked when made.
class PlaceCore {
 public:
  // A zone name, when given, wins and offset_minutes is ignored. Without one the clock is fixed:
  // 330 gives an offset of five and a half hours. A bad place throws here, so no PlaceCore exists
  // that the almanac has refused.
  PlaceCore(double latitude, double longitude, std::optional<std::string> zone_name,
            int offset_minutes) {
    place_.latitude_deg = latitude;
    place_.east_longitude_deg = longitude;
    place_.zone =
        zone_name ? na::Zone::Named(*zone_name) : na::Zone::Fixed(minutes{offset_minutes});
    // The almanac checks a place where it uses one: a horizon at one instant checks it now.
    TheAlmanac()->HorizontalOf(na::Body::kSun, place_, na::Instant{});
  }
  const na::Place& place() const { return place_; }
  const std::string& zone_name() const { return place_.zone.name(); }
  // The clock's offset from UT at an instant, seconds east.
  std::int64_t OffsetAt(std::int64_t seconds) const {
    return place_.zone.OffsetAt(na::Seconds{std::chrono::seconds{seconds}}).count();
  }

 private:
  na::Place place_;
};

// A plain handle that counts no reference of its own; RegisterRecords takes the reference that
// keeps the class alive. Until then it is empty, and TargetOf accepts names alone.
py::handle& StarType() {
  static py::handle type;
  return type;
}

// A body by its name (any letter case) or a star (an instance of nuvari.Star).
struct Target {
  // Chooses which of the two members below counts: `star` when true, `body` when false. The other
  // one keeps its default and must not be read.
  bool is_star = false;
  na::Body body = na::Body::kSun;
  na::Star star;
};

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds ASCII letters only and independently of the locale: 'M' is 77 and becomes 109, 'm'.
    // Other bytes, those of multibyte UTF-8 characters included, must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string BodyNames() {
  std::string names;
  for (const na::Body b : na::kBodies)
    names += std::string(names.empty() ? "" : ", ") + na::NameOf(b);
  return names;
}

double AttributeNumber(py::handle object, const char* name) {
  py::object value = object.attr(name);
  const double number = PyFloat_AsDouble(value.ptr());
  // PyFloat_AsDouble returns -1.0 both for a failure and for the number itself, so the error flag
  // decides; a declination of -1.0 passes.
  if (number == -1.0 && PyErr_Occurred()) throw py::error_already_set();
  return number;
}

// Needs the interpreter's lock. The Target it returns holds copied values and no Python object, so
// the computations can use it after the lock is released.
Target TargetOf(py::handle object) {
  Target t;
  if (PyUnicode_Check(object.ptr())) {
    Py_ssize_t size = 0;
    // The buffer belongs to the string object, so `name` is valid only as long as the caller holds
    // that object.
    const char* text = PyUnicode_AsUTF8AndSize(object.ptr(), &size);
    // Null means that the string has no UTF-8 form, as with a lone surrogate; Python has already
    // set the error.
    if (text == nullptr) throw py::error_already_set();
    const std::string_view name(text, static_cast<std::size_t>(size));
    for (const na::Body b : na::kBodies) {
      if (SameLetters(name, na::NameOf(b))) {
        t.body = b;
        return t;
      }
    }
    throw py::value_error("no body named '" + std::string(name) + "': the bodies are " +
                          BodyNames() + ", and a star is a nuvari.Star");
  }
  // An instance of a subclass counts as a star too.
  if (StarType() && PyObject_IsInstance(object.ptr(), StarType().ptr()) == 1) {
    t.is_star = true;
    t.star = {AttributeNumber(object, "ra_hours"), AttributeNumber(object, "dec_deg"),
              AttributeNumber(object, "epoch_year")};
    return t;
  }
  throw py::type_error("a body is a name (" + BodyNames() + ") or a nuvari.Star, not " +
                       std::string(Py_TYPE(object.ptr())->tp_name));
}

// None means no place and gives null. Otherwise the pointer is borrowed from the Python object,
// which the caller's argument keeps alive; an object of another type makes the cast throw.
const PlaceCore* PlaceOf(py::handle object) {
  if (object.is_none()) return nullptr;
  return object.cast<const PlaceCore*>();
}

na::Position PositionOf(const na::Almanac& almanac, const Target& t, na::Instant instant) {
  return t.is_star ? almanac.PositionOf(t.star, instant) : almanac.PositionOf(t.body, instant);
}

na::Horizontal HorizontalOf(const na::Almanac& almanac, const Target& t, const na::Place& place,
                            na::Instant instant, na::Refraction refraction) {
  return t.is_star ? almanac.HorizontalOf(t.star, place, instant, refraction)
                   : almanac.HorizontalOf(t.body, place, instant, refraction);
}

// Computes one position and discards it: the almanac's own check of the star is the purpose, and
// its exception is the answer.
void CheckStar(double ra_hours, double dec_deg, double epoch_year) {
  TheAlmanac()->PositionOf(na::Star{ra_hours, dec_deg, epoch_year}, na::Instant{});
}

// --- Positions -----------------------------------------------------------------------------

// The numbers of a position in the order of the record's fields after `body` and `time`.
constexpr std::size_t kPositionNumbers = 17;
using PositionNumbers = std::array<double, kPositionNumbers>;

// The order here must match the names in RegisterRecords after `body` and `time`: fifteen numbers
// from the position, then altitude and azimuth, 17 in all. A std::array given too few values fills
// the rest with zeros without a warning, so a new field needs the count, this list and the names
// changed together.
PositionNumbers NumbersOf(const na::Position& p, const na::Horizontal* h) {
  return {p.ra_hours,
          p.dec_deg,
          p.ecliptic_longitude_deg,
          p.ecliptic_latitude_deg,
          p.distance_au,
          p.distance_km,
          p.angular_diameter_deg,
          p.horizontal_parallax_deg,
          p.illuminated_fraction,
          p.elongation_deg,
          p.phase_angle_deg,
          p.magnitude,
          p.heliocentric_longitude_deg,
          p.heliocentric_latitude_deg,
          p.radius_vector_au,
          h != nullptr ? h->altitude_deg : kNaN,
          h != nullptr ? h->azimuth_deg : kNaN};
}

// One record type for the module: RegisterRecords binds it to the Python class, and Position makes
// its results from it.
RecordType& PositionRecord() {
  static RecordType record;
  return record;
}

// A star comes back as the very object the caller passed. A body comes back under the almanac's
// spelling, whatever letter case was given.
py::object BodyName(const Target& t, py::handle given) {
  if (t.is_star) return py::reinterpret_borrow<py::object>(given);
  // Made once and never freed, so that no Python reference is dropped after the interpreter has
  // ended.
  static std::array<py::object, na::kBodies.size()>* names = [] {
    auto* made = new std::array<py::object, na::kBodies.size()>();
    for (std::size_t i = 0; i < na::kBodies.size(); ++i) {
      (*made)[i] =
          py::reinterpret_steal<py::object>(PyUnicode_InternFromString(na::NameOf(na::kBodies[i])));
    }
    return made;
  }();
  // The enumerator's value serves as the index, which requires kBodies to list the bodies in the
  // order of their values, starting at 0.
  return (*names)[static_cast<std::size_t>(t.body)];
}

// Works with the lock held throughout. The arguments are converted before the almanac is fetched,
// so a wrong name, place or time is refused before an element file is read.
py::object Position(py::handle body, py::handle when, py::handle place, bool refraction) {
  const Target t = TargetOf(body);
  const PlaceCore* at = PlaceOf(place);
  const na::Instant instant = InstantOf(MicrosecondsOf(when.ptr()));
  const std::shared_ptr<const na::Almanac> almanac = TheAlmanac();
  const na::Position p = PositionOf(*almanac, t, instant);
  // Stays empty when no place is given, and NumbersOf then puts NaN for altitude and azimuth.
  std::optional<na::Horizontal> h;
  if (at != nullptr) {
    h = HorizontalOf(*almanac, t, at->place(), instant,
                     refraction ? na::Refraction::kStandard : na::Refraction::kNone);
  }
  const PositionNumbers numbers = NumbersOf(p, h ? &*h : nullptr);
  std::array<PyObject*, 2 + kPositionNumbers> values;
  // Each slot gets a reference of its own: release() gives up the wrapper without lowering the
  // count, and PyFloat_FromDouble returns a new object.
  values[0] = BodyName(t, body).release().ptr();
  // The caller's own time object goes into the record, not one rebuilt from the microseconds.
  values[1] = py::reinterpret_borrow<py::object>(when).release().ptr();
  for (std::size_t i = 0; i < kPositionNumbers; ++i) values[2 + i] = PyFloat_FromDouble(numbers[i]);
  return PositionRecord().Make(values.data(), values.size());
}

// The first failure among the instants of an array, by its index.
struct Failure {
  // The largest value marks that nothing failed, but Positions goes by `error`, which is null in
  // that case.
  std::size_t index = std::numeric_limits<std::size_t>::max();
  std::exception_ptr error;
};

// Fills rows `first` up to but not including `last`, one column per number. It runs without the
// interpreter's lock, possibly on several threads at once, so it must touch no Python object; the
// threads need no mutex because their spans do not overlap.
void PositionsOfSpan(const na::Almanac& almanac, const Target& t, const na::Place* place,
                     na::Refraction refraction, const std::int64_t* micros, std::size_t first,
                     std::size_t last, const std::array<double*, kPositionNumbers>& out,
                     Failure* failure) {
  for (std::size_t i = first; i < last; ++i) {
    PositionNumbers numbers;
    // A missing time is not a failure: its row becomes NaN in every column and the span goes on.
    if (micros[i] == kNotATime) {
      numbers.fill(kNaN);
    } else {
      // An exception that left a std::thread would end the process, so it is stored here and
      // thrown again by Positions on the calling thread.
      try {
        const na::Instant instant = InstantOf(micros[i]);
        const na::Position p = PositionOf(almanac, t, instant);
        if (place != nullptr) {
          const na::Horizontal h = HorizontalOf(almanac, t, *place, instant, refraction);
          numbers = NumbersOf(p, &h);
        } else {
          numbers = NumbersOf(p, nullptr);
        }
      } catch (...) {
        *failure = {i, std::current_exception()};
        // The rest of the span is left unfilled, which does no harm because Positions then throws
        // and returns no arrays.
        return;
      }
    }
    for (std::size_t k = 0; k < kPositionNumbers; ++k) out[k][i] = numbers[k];
  }
}

// How many threads share `count` instants: `requested` when given (at most kMostThreads, and no
// more than there are instants), else one per core, each with at least kPerThread instants.
constexpr int kMostThreads = 256;

unsigned ThreadsFor(std::size_t count, std::optional<int> requested) {
  constexpr std::size_t kPerThread = 8192;
  if (requested) {
    if (*requested < 1)
      throw py::value_error("threads must be 1 or more, not " + std::to_string(*requested));
    // With 3 instants a request for 4 gives 3 threads; a request for 1000 with 100000 instants
    // gives 256. An empty array still gives 1, so the caller never divides its work among zero
    // workers.
    return static_cast<unsigned>(
        std::min<std::size_t>(static_cast<std::size_t>(std::min(*requested, kMostThreads)),
                              std::max<std::size_t>(count, 1)));
  }
  // hardware_concurrency may return 0 when the number is unknown; at least 1 keeps the bounds of
  // the clamp in order.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  // On 8 cores 20000 instants give 20000 / 8192 = 2 threads, while 5000 give 0, which is raised to
  // 1.
  return static_cast<unsigned>(std::clamp<std::size_t>(count / kPerThread, 1, cores));
}

// Returns one array per number in the order of NumbersOf. The arguments are read and the arrays
// are made under the lock; only the computation between runs without it.
py::tuple Positions(py::handle body, py::array_t<std::int64_t, py::array::c_style> micros,
                    py::handle place, bool refraction, std::optional<int> threads) {
  const Target t = TargetOf(body);
  const PlaceCore* at = PlaceOf(place);
  if (micros.ndim() != 1) throw py::value_error("the instants must be a flat array");
  const auto count = static_cast<std::size_t>(micros.shape(0));
  const unsigned workers = ThreadsFor(count, threads);
  std::array<py::array_t<double>, kPositionNumbers> arrays;
  std::array<double*, kPositionNumbers> out{};
  for (std::size_t k = 0; k < kPositionNumbers; ++k) {
    arrays[k] = py::array_t<double>(static_cast<py::ssize_t>(count));
    // The workers write through these raw pointers, since creating or inspecting an array needs
    // the lock that they do not hold.
    out[k] = arrays[k].mutable_data();
  }
  const std::int64_t* in = micros.data();
  // This local reference keeps the almanac alive for the threads, which get only a plain reference
  // to it.
  const std::shared_ptr<const na::Almanac> almanac = TheAlmanac();
  const na::Place* where = at != nullptr ? &at->place() : nullptr;
  const na::Refraction how = refraction ? na::Refraction::kStandard : na::Refraction::kNone;
  std::vector<Failure> failures(workers);
  {
    py::gil_scoped_release unlocked;
    // Rounds up so that the spans cover every instant: 10 instants on 4 workers give a share of 3
    // and spans of 3, 3, 3 and 1.
    const std::size_t share = (count + workers - 1) / std::max(1u, workers);
    const auto span = [&](unsigned w) {
      // Both ends are cut to the count because rounding up can run past it: 5 instants on 4
      // workers give a share of 2, and the last span would start at 6 but becomes empty at 5.
      const std::size_t first = std::min(count, w * share);
      return std::pair{first, std::min(count, first + share)};
    };
    std::vector<std::thread> pool;
    pool.reserve(workers);
    // Span 0 is kept for the calling thread, so one worker means that no thread is started.
    unsigned started = 1;
    for (; started < workers; ++started) {
      const auto [first, last] = span(started);
      try {
        pool.emplace_back(PositionsOfSpan, std::cref(*almanac), std::cref(t), where, how, in, first,
                          last, std::cref(out), &failures[started]);
      } catch (const std::system_error&) {
        break;  // the system gives no more threads: this one computes the rest
      }
    }
    // Takes over the spans that got no thread. If starting fails at span 3 of 8, spans 3 to 7 are
    // computed here, and the results are the same, only later.
    for (unsigned w = started; w < workers; ++w) {
      const auto [first, last] = span(w);
      PositionsOfSpan(*almanac, t, where, how, in, first, last, out, &failures[w]);
    }
    PositionsOfSpan(*almanac, t, where, how, in, 0, span(0).second, out, &failures[0]);
    // The threads use locals of this function, so all must end before the block does; leaving it
    // then takes the lock back.
    for (std::thread& worker : pool) worker.join();
  }
  // Spans follow the order of the array and each stops at its first failure, so the first error
  // met here has the lowest index of all.
  for (const Failure& f : failures) {
    if (!f.error) continue;
    try {
      std::rethrow_exception(f.error);
    } catch (const na::Error& e) {
      // The index counts from the start of the whole array, not of the span. Exceptions of other
      // types pass through unchanged.
      throw py::value_error("instant " + std::to_string(f.index) + " of the array: " + e.what());
    }
  }
  py::tuple result(kPositionNumbers);
  for (std::size_t k = 0; k < kPositionNumbers; ++k) result[k] = std::move(arrays[k]);
  return result;
}

// --- Days ----------------------------------------------------------------------------------

py::object PresenceName(const std::optional<na::Presence>& p) {
  // An empty optional becomes None.
  if (!p) return py::none();
  switch (*p) {
    case na::Presence::kRisesOrSets:
      return py::str("rises or sets");
    case na::Presence::kUpAllDay:
      return py::str("up all day");
    case na::Presence::kDownAllDay:
      return py::str("down all day");
  }
  return py::none();
}

std::int64_t SecondsOf(na::Seconds t) { return t.time_since_epoch().count(); }

// (year, month, day, start, end, presence, civil, nautical, astronomical,
//  [(kind, time, altitude, azimuth), ...]) with times in seconds of UT since 1970.
py::tuple DayTuple(const na::Day& d) {
  py::list events;
  for (const na::Event& e : d.events) {
    events.append(
        py::make_tuple(na::NameOf(e.kind), SecondsOf(e.time), e.altitude_deg, e.azimuth_deg));
  }
  // The parts of a chrono date convert to numbers only explicitly, hence the casts.
  return py::make_tuple(static_cast<int>(d.date.year()), static_cast<unsigned>(d.date.month()),
                        static_cast<unsigned>(d.date.day()), SecondsOf(d.start), SecondsOf(d.end),
                        PresenceName(d.presence), PresenceName(d.civil), PresenceName(d.nautical),
                        PresenceName(d.astronomical), events);
}

// 36600 days. Days applies it to stars; for the other bodies the count goes to the almanac as
// given.
constexpr int kMostDays = 366 * 100;

// A date from its numbers; one that does not exist stays one that does not exist (month or day
// 0), for the almanac's check to refuse with its message.
year_month_day DateOf(int y, int m, int d) {
  // These are the limits of chrono's year; a number outside them would be stored as an unspecified
  // value.
  if (y < -32767 || y > 32767)
    throw py::value_error("the year " + std::to_string(y) + " is out of range");
  // A chrono month keeps reliably only small numbers, so a raw 257 could end up as a real month.
  // 13 becomes 0 here, while a day such as 31 in a shorter month passes and leaves a date whose
  // ok() is false.
  const unsigned mm = m >= 1 && m <= 12 ? static_cast<unsigned>(m) : 0;
  const unsigned dd = d >= 1 && d <= 31 ? static_cast<unsigned>(d) : 0;
  return year{y} / month{mm} / day{dd};
}

py::list Days(py::handle body, const PlaceCore& place, int y, int m, int d, int count) {
  const Target t = TargetOf(body);
  const std::shared_ptr<const na::Almanac> almanac = TheAlmanac();
  const year_month_day first = DateOf(y, m, d);
  std::vector<na::Day> days;
  // The loop for a star would take a negative count as an empty run and has no upper limit of its
  // own, so the range is checked first.
  if (t.is_star && (count < 0 || count > kMostDays)) {
    throw py::value_error("a run of days holds 0 to " + std::to_string(kMostDays) + " days, not " +
                          std::to_string(count));
  }
  {
    // Only C++ values are handled while the lock is released; the tuples are made after the block,
    // when it is held again.
    py::gil_scoped_release unlocked;
    if (t.is_star) {
      // The almanac has runs of days for its bodies; a star's are its days one by one.
      for (int i = 0; i < count; ++i) {
        days.push_back(
            almanac->DayOf(t.star, place.place(), sys_days{first} + std::chrono::days{i}));
      }
    } else {
      days = almanac->Days(t.body, place.place(), first, count);
    }
  }
  py::list result;
  for (const na::Day& day : days) result.append(DayTuple(day));
  return result;
}

// --- Searches ------------------------------------------------------------------------------

na::Instant InstantOfArgument(std::int64_t microseconds) { return InstantOf(microseconds); }

py::list MoonPhases(std::int64_t from, std::int64_t to) {
  std::vector<na::MoonPhase> found;
  {
    py::gil_scoped_release unlocked;
    found = TheAlmanac()->MoonPhases(InstantOfArgument(from), InstantOfArgument(to));
  }
  // The lock is back from here on, as making Python objects requires; the search itself left only
  // C++ records.
  py::list result;
  for (const na::MoonPhase& p : found)
    result.append(py::make_tuple(na::NameOf(p.kind), SecondsOf(p.time)));
  return result;
}

py::list Seasons(std::int64_t from, std::int64_t to) {
  std::vector<na::Season> found;
  {
    py::gil_scoped_release unlocked;
    found = TheAlmanac()->Seasons(InstantOfArgument(from), InstantOfArgument(to));
  }
  // Built like the result of MoonPhases: pairs of a kind's name and its time in seconds.
  py::list result;
  for (const na::Season& s : found)
    result.append(py::make_tuple(na::NameOf(s.kind), SecondsOf(s.time)));
  return result;
}

py::list Phenomena(std::int64_t from, std::int64_t to, py::handle body) {
  std::optional<Target> planet;
  // Reads a Python object, so it has to come before the lock is released.
  if (!body.is_none()) planet = TargetOf(body);
  if (planet && planet->is_star)
    throw py::value_error("a star has no phenomena: name a planet, Mercury to Pluto");
  std::vector<na::Phenomenon> found;
  {
    py::gil_scoped_release unlocked;
    const std::shared_ptr<const na::Almanac> almanac = TheAlmanac();
    found = planet
                ? almanac->Phenomena(planet->body, InstantOfArgument(from), InstantOfArgument(to))
                : almanac->Phenomena(InstantOfArgument(from), InstantOfArgument(to));
  }
  py::list result;
  for (const na::Phenomenon& p : found) {
    // The body's name comes first because a search without a body can mix the phenomena of
    // several.
    result.append(py::make_tuple(na::NameOf(p.body), na::NameOf(p.kind), SecondsOf(p.time),
                                 p.elongation_deg));
  }
  return result;
}

// Has to run before a star is passed to TargetOf, which otherwise refuses it with a type error.
void RegisterRecords(py::handle position, py::handle star) {
  PositionRecord().Bind(
      position, {"body", "time", "ra_hours", "dec_deg", "ecliptic_longitude_deg",
                 "ecliptic_latitude_deg", "distance_au", "distance_km", "angular_diameter_deg",
                 "horizontal_parallax_deg", "illuminated_fraction", "elongation_deg",
                 "phase_angle_deg", "magnitude", "heliocentric_longitude_deg",
                 "heliocentric_latitude_deg", "radius_vector_au", "altitude_deg", "azimuth_deg"});
  // The handle counts no reference, so this one keeps the class alive; it is never given back.
  star.inc_ref();
  StarType() = star;
}

}  // namespace
}  // namespace nuvari_python

PYBIND11_MODULE(_almanac, m) {
  namespace py = pybind11;
  namespace np = nuvari_python;
  m.doc() = "The almanac's computations for the package nuvari; use nuvari's functions instead.";
  // A false result means that a Python error is already set; throwing it makes the import fail
  // with that error.
  if (!np::InitInstants()) throw py::error_already_set();

  py::class_<np::PlaceCore>(m, "Place")
      .def(py::init<double, double, std::optional<std::string>, int>(), py::arg("latitude"),
           py::arg("longitude"), py::arg("zone_name"), py::arg("offset_minutes"))
      .def_property_readonly("zone_name", &np::PlaceCore::zone_name)
      .def("offset_at", &np::PlaceCore::OffsetAt, py::arg("seconds"));

  // The arguments have names but no defaults, so a caller has to pass each one, with None where a
  // place, zone name or thread count is left open.
  m.def("register_records", &np::RegisterRecords, py::arg("position"), py::arg("star"));
  m.def("use_element_file", &np::UseElementFile, py::arg("path"));
  m.def("element_file", &np::ElementFile);
  // Registered without argument names, so its arguments can be given by position only.
  m.def("check_star", &np::CheckStar);
  m.def("position", &np::Position, py::arg("body"), py::arg("when"), py::arg("place"),
        py::arg("refraction"));
  m.def("positions", &np::Positions, py::arg("body"), py::arg("micros"), py::arg("place"),
        py::arg("refraction"), py::arg("threads"));
  m.def("days", &np::Days, py::arg("body"), py::arg("place"), py::arg("year"), py::arg("month"),
        py::arg("day"), py::arg("count"));
  m.def("moon_phases", &np::MoonPhases);
  m.def("seasons", &np::Seasons);
  m.def("phenomena", &np::Phenomena);
  // Gives Python the same conversion that `position` applies to its time.
  m.def("microseconds", [](py::handle when) { return np::MicrosecondsOf(when.ptr()); });
  // This and the two functions after it call the library directly and not through TheAlmanac(), so
  // they do not create the module's almanac.
  m.def("delta_t", [](std::int64_t us) { return nuvari::almanac::DeltaT(np::InstantOf(us)); });
  m.def("day_number",
        [](std::int64_t us) { return nuvari::almanac::DayNumber(np::InstantOf(us)); });
  m.def("sidereal_hours", [](std::int64_t us, double east_longitude) {
    return nuvari::almanac::LocalSiderealHours(np::InstantOf(us), east_longitude);
  });
}
