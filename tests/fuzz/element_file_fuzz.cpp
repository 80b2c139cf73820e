// The element-file reader on arbitrary bytes as the contents of Planet.dat: the parser on the
// bytes in memory, the reader on the same bytes as a file, and, when they parse, CalcPlanets of
// every planet on that file (the whole method: instant, file, orbit, appearance, result texts).
//
// Besides "no crash, no hang, no leak, no sanitizer report", each input checks that the parser
// fails only as input past end, type mismatch or overflow, with a description; that reading the
// file gives exactly what parsing its bytes gives; and that CalcPlanets on a file that parses
// fails, if at all, only as an invalid call (an orbit it cannot solve) and has then written
// nothing.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "library/core/runtime_error.h"
#include "library/face/method_calls.h"
#include "library/face/text_io.h"
#include "library/planets/element_file.h"
#include "platform/component/text.h"

namespace {

using nuvari::ErrorKind;
using nuvari::RuntimeError;

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz_element_file: %s\n", what);
  std::abort();
}

bool SameDouble(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameTable(const nuvari::ElementTable& x, const nuvari::ElementTable& y) {
  for (std::size_t k = 0; k <= nuvari::kPlanetCount; ++k) {
    const nuvari::PlanetElements& a = x.planet[k];
    const nuvari::PlanetElements& b = y.planet[k];
    if (!SameDouble(a.L, b.L) || !SameDouble(a.n, b.n) || !SameDouble(a.perihelion, b.perihelion) ||
        !SameDouble(a.e, b.e) || !SameDouble(a.inclination, b.inclination) ||
        !SameDouble(a.node, b.node) || !SameDouble(a.a, b.a) || !SameDouble(a.theta0, b.theta0) ||
        !SameDouble(a.v0, b.v0)) {
      return false;
    }
  }
  return true;
}

bool IsParseError(const RuntimeError& e) {
  return e.kind() == ErrorKind::kInputPastEnd || e.kind() == ErrorKind::kTypeMismatch ||
         e.kind() == ErrorKind::kOverflow;
}

// The file the reader reads: a file in memory, rewritten for each input.
int file = -1;
std::string file_path;

void WriteFile(const std::uint8_t* data, std::size_t size) {
  Require(::ftruncate(file, 0) == 0, "cannot empty the element file");
  std::size_t written = 0;
  while (written < size) {
    const ssize_t n = ::pwrite(file, data + written, size - written, static_cast<off_t>(written));
    Require(n > 0, "cannot write the element file");
    written += static_cast<std::size_t>(n);
  }
}

// Julian centuries of 1997 December 23, the date of the calls below.
constexpr double kT = 35786.26041666666 / 36525;

std::uint32_t checksum = 0;

void CallPlanet(std::int16_t planet) {
  component::Text texts[6];
  for (component::Text& t : texts) t = component::Text(u"kept");
  double numbers[6] = {-1, -1, -1, -1, -1, -1};
  try {
    nuvari::CallScope scope;
    nuvari::CalcPlanetsCall(3.141592653589793, u"12/23/1997", u"12:15", 6, planet,
                            *texts[0].address(), *texts[1].address(), numbers[0],
                            *texts[2].address(), *texts[3].address(), numbers[1],
                            *texts[4].address(), *texts[5].address(), numbers[2], numbers[3],
                            numbers[4], numbers[5], nuvari::kFalse);
  } catch (const RuntimeError& e) {
    Require(e.kind() == ErrorKind::kInvalidCall, "CalcPlanets failed with another kind");
    Require(std::string(e.what()).size() > 0, "CalcPlanets failed without a description");
    for (const component::Text& t : texts) Require(t.view() == u"kept", "a text was written");
    for (const double v : numbers) Require(v == -1, "a number was written");
    return;
  }
  // The texts written must be sound (the sanitizer checks the reads).
  std::uint32_t sum = 0;
  for (const component::Text& t : texts) {
    for (const char16_t c : t.view()) sum += c;
  }
  checksum += sum;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  file = ::memfd_create("Planet.dat", MFD_CLOEXEC);
  Require(file >= 0, "cannot make the element file");
  file_path = "/proc/self/fd/" + std::to_string(file);
  nuvari::SetElementFileForTesting(file_path.c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  nuvari::ElementTable parsed;
  bool parses = false;
  std::string error;
  try {
    parsed = nuvari::ParseElements(text, kT, "Planet.dat");
    parses = true;
  } catch (const RuntimeError& e) {
    Require(IsParseError(e), "the parser failed with another kind");
    Require(std::string(e.what()).find("Planet.dat") != std::string::npos,
            "the parser's description does not name the file");
    error = std::string(e.what());
  }

  WriteFile(data, size);
  try {
    const nuvari::ElementTable read = nuvari::ReadElementTable(kT);
    Require(parses, "the reader read a file that does not parse");
    Require(SameTable(read, parsed), "the reader read another table than the parser");
  } catch (const RuntimeError& e) {
    Require(!parses, "the reader failed on a file that parses");
    Require(IsParseError(e), "the reader failed with another kind");
    Require(std::string(e.what()).find(file_path) != std::string::npos,
            "the reader's description does not name the file");
  }

  if (parses) {
    for (std::int16_t planet = 1; planet <= nuvari::kPlanetCount; ++planet) CallPlanet(planet);
  }
  return 0;
}
