/*
 * Turns an aware Python datetime into an instant, counted in microseconds since 1970-01-01 00:00
 * UTC. The conversion reads the datetime's own clock fields as a count, asks its zone for the
 * offset at that moment and subtracts it. Integer arithmetic throughout keeps every microsecond.
 * InitInstants has to succeed first, since the datetime macros used by the other functions go
 * through the API pointer it loads.
 */
#include "python/src/instants.h"

#include <datetime.h>
#include <pybind11/pybind11.h>

#include <chrono>
#include <string>

namespace nuvari_python {
namespace py = pybind11;

bool InitInstants() {
  PyDateTime_IMPORT;
  // On failure the pointer stays null and the import's Python exception is left set for the
  // caller.
  return PyDateTimeAPI != nullptr;
}

namespace {

// The datetime API reads its fields through C casts in its macros, kept to these functions.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
bool IsDateTimeObject(PyObject* object) { return PyDateTime_Check(object); }
bool IsDelta(PyObject* object) { return PyDelta_Check(object); }
bool IsNaive(PyObject* when) { return PyDateTime_DATE_GET_TZINFO(when) == Py_None; }

std::int64_t MicrosecondsOfDelta(PyObject* delta) {
  // A negative timedelta has negative days but non-negative seconds: -5 h is -1 day and 68400 s,
  // so -86400 + 68400 = -18000 s. Widening before the multiplication keeps large day counts from
  // overflowing int.
  return (static_cast<std::int64_t>(PyDateTime_DELTA_GET_DAYS(delta)) * 86400 +
          PyDateTime_DELTA_GET_SECONDS(delta)) *
             1000000 +
         PyDateTime_DELTA_GET_MICROSECONDS(delta);
}

// The clock reading of a datetime, as microseconds since 1970-01-01 00:00 of that clock.
std::int64_t ClockMicroseconds(PyObject* when) {
  using namespace std::chrono;
  const sys_days date{year{PyDateTime_GET_YEAR(when)} /
                      month{static_cast<unsigned>(PyDateTime_GET_MONTH(when))} /
                      std::chrono::day{static_cast<unsigned>(PyDateTime_GET_DAY(when))}};
  return (static_cast<std::int64_t>(date.time_since_epoch().count()) * 86400 +
          PyDateTime_DATE_GET_HOUR(when) * 3600 + PyDateTime_DATE_GET_MINUTE(when) * 60 +
          PyDateTime_DATE_GET_SECOND(when)) *
             1000000 +
         PyDateTime_DATE_GET_MICROSECOND(when);
}
#pragma GCC diagnostic pop

std::string Text(PyObject* object) { return std::string(py::str(py::handle(object))); }

[[noreturn]] void RefuseNaive(PyObject* when) {
  throw py::value_error(
      "the naive datetime " + Text(when) +
      " names no instant: attach a zone, as in datetime(2027, 1, 1, 20, 0, "
      "tzinfo=zoneinfo.ZoneInfo(\"Europe/Berlin\")) or .replace(tzinfo=datetime.timezone.utc)");
}

}  // namespace

bool IsDateTime(PyObject* object) { return IsDateTimeObject(object); }

std::int64_t MicrosecondsOf(PyObject* when) {
  if (!IsDateTimeObject(when)) {
    throw py::type_error("an instant must be an aware datetime.datetime, not " +
                         std::string(Py_TYPE(when)->tp_name));
  }
  if (IsNaive(when)) RefuseNaive(when);
  py::object offset =
      py::reinterpret_steal<py::object>(PyObject_CallMethod(when, "utcoffset", nullptr));
  if (!offset) throw py::error_already_set();
  // A datetime can carry a tzinfo whose utcoffset() is None; Python counts it as naive too.
  if (offset.is_none()) RefuseNaive(when);
  if (!IsDelta(offset.ptr())) {
    throw py::type_error("the zone of " + Text(when) + " gives no timedelta as its utcoffset()");
  }
  // 20:00 at +01:00 gives 72000 s - 3600 s, which is 19:00 UTC.
  return ClockMicroseconds(when) - MicrosecondsOfDelta(offset.ptr());
}

}  // namespace nuvari_python
