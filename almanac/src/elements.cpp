#include "almanac/src/elements.h"
// The floors parse the element file at every evaluation (8 records of 23 numbers, some 8 µs a
// time), since a method reads the file afresh at each call. An almanac reads it once: the
// numbers are read once more here, evaluated as the floors evaluate a record, and used only
// when they give ParseElements' own bits at a spread of instants; otherwise every evaluation
// goes through ParseElements.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

#include "library/core/constants.h"
#include "library/core/module_path.h"
#include "library/core/numeric.h"
#include "nuvari/almanac.h"

namespace nuvari::almanac::detail {
namespace {

constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;  // as the floors read it
constexpr char kFix[] =
    "give the path of a readable element file of 8 records (Mercury to Pluto) of a name and 23 "
    "numbers, such as the Planet.dat installed with the library";

[[noreturn]] void FailToRead(const std::filesystem::path& path, const char* reason) {
  throw Error("the planets' element file " + path.string() + " cannot be read (" + reason + "); " +
              kFix);
}

// The whole file, refused unless it is a regular file; opened without blocking, so that a pipe
// under the name cannot stall the constructor.
std::string ReadWhole(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) FailToRead(path, std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat status {};
  if (::fstat(fd, &status) != 0) FailToRead(path, std::strerror(errno));
  if (!S_ISREG(status.st_mode)) FailToRead(path, "not a regular file");
  const auto size = static_cast<std::size_t>(status.st_size);
  std::string text(size < kMaxFileBytes ? size : kMaxFileBytes, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::pread(fd, text.data() + got, text.size() - got, static_cast<off_t>(got));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      FailToRead(path, std::strerror(errno));
    }
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);
  return text;
}

// The floors' evaluation of one record for T.
double Cubic(const double* c, double T) noexcept {
  return ((c[3] * T + c[2]) * T + c[1]) * T + c[0];
}
PlanetElements EvaluateRecord(const std::array<double, 23>& numbers, double T) noexcept {
  const double* c = numbers.data();
  PlanetElements p;
  const double fraction = FractionOfTurns(c[1] * T);
  p.L = ReduceMeanLongitude((c[0] + 360 * fraction) + ((c[3] * T + c[2]) * T) * T);
  p.n = c[1] * 0.009856263 + (c[2] + c[3]) / kDaysPerCentury;
  p.perihelion = Cubic(c + 4, T);
  p.e = Cubic(c + 8, T);
  p.inclination = Cubic(c + 12, T);
  p.node = Cubic(c + 16, T);
  p.a = c[20];
  p.theta0 = c[21];
  p.v0 = c[22];
  return p;
}

bool SameBits(double a, double b) noexcept { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameTable(const ElementTable& a, const ElementTable& b) noexcept {
  for (std::size_t k = 0; k <= kPlanetCount; ++k) {
    const PlanetElements& x = a.planet[k];
    const PlanetElements& y = b.planet[k];
    if (!SameBits(x.L, y.L) || !SameBits(x.n, y.n) || !SameBits(x.perihelion, y.perihelion) ||
        !SameBits(x.e, y.e) || !SameBits(x.inclination, y.inclination) ||
        !SameBits(x.node, y.node) || !SameBits(x.a, y.a) || !SameBits(x.theta0, y.theta0) ||
        !SameBits(x.v0, y.v0)) {
      return false;
    }
  }
  return true;
}

}  // namespace

Elements::Elements(std::filesystem::path path) : path_(std::move(path)), text_(ReadWhole(path_)) {
  try {
    (void)ParseElements(text_, 0.0, path_.string());
  } catch (const std::exception& e) {
    throw Error(e.what());
  }
  if (!ReadRecords(records_)) return;
  // Centuries from 1900 across the almanac's years and beyond, at uneven fractions.
  constexpr double kChecks[] = {-3.0, -2.718281828, -1.0, -0.3183,      0.0,  0.27,
                                1.0,  1.2599210499, 2.5,  3.1415926535, 4.75, 6.0123};
  for (const double T : kChecks) {
    ElementTable mine;
    for (std::size_t k = 1; k <= kPlanetCount; ++k)
      mine.planet[k] = EvaluateRecord(records_[k - 1], T);
    if (!SameTable(mine, ParseElements(text_, T, path_.string()))) return;
  }
  evaluates_ = true;
}

ElementTable Elements::At(double T) const {
  if (!evaluates_) return ParseElements(text_, T, path_.string());
  ElementTable table;
  for (std::size_t k = 1; k <= kPlanetCount; ++k)
    table.planet[k] = EvaluateRecord(records_[k - 1], T);
  return table;
}

bool Elements::ReadRecords(Records& records) const {
  // The fields as the floors' reader separates them: by commas and line ends, blanks around a
  // field dropped, a field in double quotes taken to its closing quote.
  const std::string_view text = text_;
  std::size_t pos = 0;
  const auto next_field = [&](std::string_view& field) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const auto line_end = [](char c) { return c == '\r' || c == '\n'; };
    while (pos < text.size() && (blank(text[pos]) || line_end(text[pos]))) ++pos;
    if (pos >= text.size()) return false;
    if (text[pos] == '"') {
      const std::size_t close = text.find('"', pos + 1);
      if (close == std::string_view::npos) return false;
      field = text.substr(pos + 1, close - pos - 1);
      pos = close + 1;
      while (pos < text.size() && text[pos] != ',' && !line_end(text[pos])) ++pos;
    } else {
      const std::size_t start = pos;
      while (pos < text.size() && text[pos] != ',' && !line_end(text[pos])) ++pos;
      std::size_t end = pos;
      while (end > start && blank(text[end - 1])) --end;
      field = text.substr(start, end - start);
    }
    if (pos < text.size()) ++pos;
    return true;
  };
  for (auto& record : records) {
    std::string_view field;
    if (!next_field(field)) return false;  // the name
    for (double& value : record) {
      if (!next_field(field)) return false;
      if (!field.empty() && field.front() == '+') field.remove_prefix(1);
      const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
      if (error != std::errc() || end != field.data() + field.size()) return false;
    }
  }
  return true;
}

// Beside the almanac's library file (the build tree), else in the server's folder below it (the
// install tree: <libdir>/nuvari/Planet.dat).
std::filesystem::path DefaultElementFile() {
  std::filesystem::path folder = ".";
  if (const char* module = LoadedModuleName(); module != nullptr) {
    folder = std::filesystem::path(module).parent_path();
    if (folder.empty()) folder = ".";
  }
  std::filesystem::path beside = folder / "Planet.dat";
  std::error_code error;
  if (std::filesystem::exists(beside, error)) return beside;
  std::filesystem::path installed = folder / "nuvari" / "Planet.dat";
  if (std::filesystem::exists(installed, error)) return installed;
  return beside;  // its absence is reported by name
}

}  // namespace nuvari::almanac::detail
