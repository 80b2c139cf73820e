#pragma once
// Instants and dates from Python's objects: an aware datetime.datetime as microseconds of UT since
// 1970-01-01, and those microseconds as the almanac's instant. A naive datetime is refused: its
// clock time names no instant until a zone is attached.
#include <Python.h>

#include <cstdint>

#include "nuvari/almanac.h"

namespace nuvari_python {

// Not-a-time: NumPy's NaT in an array of datetime64[us] viewed as int64.
inline constexpr std::int64_t kNotATime = INT64_MIN;

// Makes the datetime C API ready; once, when the module is loaded (false with an error set).
bool InitInstants();

// True for an instance of datetime.datetime (or a subclass).
bool IsDateTime(PyObject* object);

// Microseconds of UT since 1970-01-01 00:00 of an aware datetime (its clock time less its
// utcoffset()). Throws pybind11's value_error for a naive one, type_error for anything that is
// not a datetime.
std::int64_t MicrosecondsOf(PyObject* when);

// The almanac's instant of those microseconds: their count divided by 10^6, in seconds.
inline nuvari::almanac::Instant InstantOf(std::int64_t microseconds) {
  return nuvari::almanac::Instant{std::chrono::microseconds{microseconds}};
}

}  // namespace nuvari_python
