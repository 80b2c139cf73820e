// The date and time field readers on arbitrary texts: the fixed-position fields, the strict and
// lenient number readers, the int16 rounding, the Greenwich time of a local date and clock time
// (also of a clock that reads anything) and the target date of a precession.
//
// Input layout (every part optional; what is missing reads as zero or empty):
//   byte 0        flags: bit 0 edate true, bit 1 userealtime exactly "Y", bit 2 the texts are
//                 UTF-16LE pairs (else one character per byte), bit 3 a clock from bytes 9-18
//   bytes 1-8     Ptz, the bits of a double (so not-a-number and infinities come too)
//   bytes 9-18    the clock: month, day, year, hour, minute, each a little-endian int16
//   the rest      texts separated by '|': Pdate, Ptime, userealtime, then further fields
//
// Besides "no crash, no hang, no sanitizer report", each input checks what the readers promise:
// the fields lie inside their text and are no longer than stated; every failure is a type
// mismatch or an overflow with a description; a strict number reads as the same double as the
// lenient reader and the C library's correctly rounded strtod; the int16 readers round what the
// number readers read; GreenwichInstantOf agrees with ConvertToGMT.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "library/core/fields.h"
#include "library/core/runtime_error.h"
#include "library/face/call_inputs.h"
#include "library/face/method_calls.h"
#include "library/timecoord/greenwich_time.h"
#include "library/timecoord/precession.h"

namespace {

using nuvari::ErrorKind;
using nuvari::RuntimeError;

constexpr nuvari::FieldLabel kField{"field", "the input", "fields are numbers"};

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz_fields: %s\n", what);
  std::abort();
}

bool SameDouble(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A failure of the readers: a type mismatch or an overflow, with a description.
void RequireReaderError(const RuntimeError& e) {
  Require(e.kind() == ErrorKind::kTypeMismatch || e.kind() == ErrorKind::kOverflow,
          "a reader failed with another kind than type mismatch or overflow");
  Require(std::string(e.what()).size() > 0, "a reader failed without a description");
}

bool InsideOf(std::u16string_view part, std::u16string_view whole) {
  if (part.empty()) return true;
  return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

nuvari::ClockReading fuzzed_clock{};
nuvari::ClockReading FuzzedClock() { return fuzzed_clock; }

// The strict reader's promise, checked against the lenient reader and against strtod.
void CheckNumberReaders(std::u16string_view field) {
  double strict = 0.0;
  bool strict_ok = false;
  try {
    strict = nuvari::StrictNumber(field, kField);
    strict_ok = true;
  } catch (const RuntimeError& e) {
    Require(e.kind() == ErrorKind::kTypeMismatch, "StrictNumber failed with another kind");
  }
  const double lenient = nuvari::LenientNumber(field);
  if (strict_ok) {
    Require(!std::isnan(strict), "StrictNumber read not-a-number");
    Require(SameDouble(strict, lenient), "StrictNumber and LenientNumber disagree");
    // A strict field holds only blanks, a sign, digits and a point: plain ASCII for strtod.
    std::string ascii;
    for (const char16_t c : field) ascii.push_back(static_cast<char>(c));
    const double expected = std::strtod(ascii.c_str(), nullptr);
    Require(SameDouble(strict, expected), "StrictNumber is not the correctly rounded value");
  }

  // StrictInt16 is StrictNumber rounded: asked only where StrictNumber reads (failures are
  // costly under the sanitizers, and the refusals are those checked above).
  if (strict_ok) {
    try {
      const std::int16_t strict16 = nuvari::StrictInt16(field, kField);
      Require(nuvari::RoundToInt16(strict, "field") == strict16, "StrictInt16 is not the rounding");
    } catch (const RuntimeError& e) {
      Require(e.kind() == ErrorKind::kOverflow, "StrictInt16 failed with another kind");
      Require(!(std::nearbyint(strict) >= -32768.0 && std::nearbyint(strict) <= 32767.0),
              "StrictInt16 refused a number that fits an int16");
    }
  }
  try {
    const std::int16_t lenient16 = nuvari::LenientInt16(field, "field");
    Require(nuvari::RoundToInt16(lenient, "field") == lenient16,
            "LenientInt16 is not the rounding");
  } catch (const RuntimeError& e) {
    Require(e.kind() == ErrorKind::kOverflow, "LenientInt16 failed with another kind");
    Require(!(std::nearbyint(lenient) >= -32768.0 && std::nearbyint(lenient) <= 32767.0),
            "LenientInt16 refused a number that fits an int16");
  }
}

void CheckFields(std::u16string_view text) {
  const std::u16string_view first = nuvari::Chars1To2(text);
  const std::u16string_view second = nuvari::Chars4To5(text);
  const std::u16string_view last = nuvari::LastFour(text);
  Require(InsideOf(first, text) && first.size() <= 2, "Chars1To2 left its text");
  Require(InsideOf(second, text) && second.size() <= 2, "Chars4To5 left its text");
  Require(InsideOf(last, text) && last.size() <= 4, "LastFour left its text");
  Require(text.size() < 4 || second.data() == text.data() + 3, "Chars4To5 does not start at 4");
  CheckNumberReaders(text);
  CheckNumberReaders(first);
  CheckNumberReaders(second);
  CheckNumberReaders(last);
}

void CheckGreenwichTime(std::u16string_view userealtime, std::u16string_view Pdate,
                        std::u16string_view Ptime, double Ptz, nuvari::Bool16 edate) {
  double hour = -1, minute = -1, month = -1, day = -1, year = -1;
  nuvari::Bool16 nd = 1, pd = 1;
  bool converted = false;
  try {
    nuvari::ConvertToGMTCall(userealtime, Pdate, Ptime, Ptz, edate, hour, minute, month, day, year,
                             nd, pd);
    converted = true;
    Require(nd == nuvari::kFalse || pd == nuvari::kFalse, "both nd and pd are set");
  } catch (const RuntimeError& e) {
    RequireReaderError(e);
  }
  try {
    nuvari::LocalInstant local{};
    if (nuvari::UsesClock(userealtime)) {
      local = nuvari::InstantOfClock(nuvari::ReadClock());
    } else {
      nuvari::ReadStrictInstant(Pdate, Ptime, edate, local);
    }
    const nuvari::GreenwichInstant instant = nuvari::GreenwichInstantOf(local, Ptz);
    Require(converted, "GreenwichInstantOf succeeded where ConvertToGMT failed");
    Require(SameDouble(instant.day, day), "GreenwichInstantOf has another day");
    Require(instant.month == nuvari::RoundToInt16(month, "month"), "another Greenwich month");
    Require(instant.year == nuvari::RoundToInt16(year, "year"), "another Greenwich year");
  } catch (const RuntimeError& e) {
    RequireReaderError(e);
  }
}

void CheckPrecession(std::u16string_view year, std::u16string_view month, std::u16string_view day,
                     double epoch) {
  double values[6] = {12, 30, 15, 45, 20, 10};
  try {
    nuvari::PrecessionCall(year, month, day, values[0], values[1], values[2], values[3], values[4],
                           values[5], epoch);
  } catch (const RuntimeError& e) {
    Require(e.kind() == ErrorKind::kOverflow, "Precession failed with another kind");
  }
}

std::int16_t Int16At(const std::uint8_t* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t header[19] = {};
  const std::size_t header_size = size < sizeof header ? size : sizeof header;
  if (header_size > 0) std::memcpy(header, data, header_size);
  const std::uint8_t flags = header[0];
  double Ptz = 0.0;
  std::memcpy(&Ptz, header + 1, sizeof Ptz);
  const bool wide = (flags & 4) != 0;
  const bool with_clock = (flags & 8) != 0;
  fuzzed_clock =
      nuvari::ClockReading{Int16At(header + 9), Int16At(header + 11), Int16At(header + 13),
                           Int16At(header + 15), Int16At(header + 17)};
  nuvari::SetClockSource(with_clock ? &FuzzedClock : nullptr);

  // The texts.
  std::u16string body;
  const std::uint8_t* rest = data + header_size;
  const std::size_t rest_size = size - header_size;
  if (wide) {
    for (std::size_t i = 0; i + 1 < rest_size; i += 2) {
      body.push_back(static_cast<char16_t>(rest[i] | (rest[i + 1] << 8)));
    }
  } else {
    for (std::size_t i = 0; i < rest_size; ++i) body.push_back(static_cast<char16_t>(rest[i]));
  }
  std::vector<std::u16string_view> texts;
  const std::u16string_view all(body);
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = all.find(u'|', start);
    texts.push_back(all.substr(start, bar == std::u16string_view::npos ? bar : bar - start));
    if (bar == std::u16string_view::npos) break;
    start = bar + 1;
  }
  while (texts.size() < 3) texts.push_back({});

  for (const std::u16string_view text : texts) CheckFields(text);

  const std::u16string_view userealtime = (flags & 2) != 0 ? u"Y" : texts[2];
  const nuvari::Bool16 edate = (flags & 1) != 0 ? nuvari::kTrue : nuvari::kFalse;
  CheckGreenwichTime(userealtime, texts[0], texts[1], Ptz, edate);
  // The same instant with the other date order.
  CheckGreenwichTime(userealtime, texts[0], texts[1], Ptz,
                     edate == nuvari::kTrue ? nuvari::kFalse : nuvari::kTrue);

  // The system date text of the (fuzzed) clock, read back as the solar ephemeris reads it.
  char16_t buffer[16];
  const std::u16string_view date = nuvari::SystemDateText(nuvari::ReadClock(), buffer);
  Require(date.size() == 10, "the system date text is not ten characters");
  CheckFields(date);

  CheckPrecession(texts[0], texts[1], texts[2], Ptz);
  nuvari::SetClockSource(nullptr);
  return 0;
}
