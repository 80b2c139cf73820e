#include "library/planets/element_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "library/core/constants.h"
#include "library/core/held_folder.h"
#include "library/core/module_path.h"
#include "library/core/numeric.h"
#include "library/core/runtime_error.h"

namespace nuvari {
namespace {

constexpr int kFieldsPerRecord = 24;  // the name and 23 numbers
// Files up to this size are read into a buffer on the stack; the delivered file is about 2 KB.
constexpr std::size_t kStackBufferSize = 8192;
// A larger file is read up to this many bytes: the eight records lie at its start.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

constexpr const char* kFieldNames[kFieldsPerRecord] = {
    "name", "L0", "L1", "L2", "L3", "P0", "P1", "P2", "P3", "E0", "E1",     "E2",
    "E3",   "I0", "I1", "I2", "I3", "N0", "N1", "N2", "N3", "a",  "theta0", "V0"};

std::atomic<const char*> testing_path{nullptr};

bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) noexcept { return c == '\r' || c == '\n'; }

// Sequential reading of comma- and line-separated fields; a field in double quotes may hold
// commas. Line ends before a field are skipped, so blank lines and the layout of the records
// over the lines do not matter.
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) noexcept : text_(text) {}

  // The next field, or false when the text holds no further field.
  bool Next(std::string_view& field) noexcept {
    while (pos_ < text_.size() && (IsBlank(text_[pos_]) || IsLineEnd(text_[pos_]))) ++pos_;
    if (pos_ >= text_.size()) return false;
    if (text_[pos_] == '"') {
      const std::size_t start = pos_ + 1;
      const std::size_t close = text_.find('"', start);
      if (close == std::string_view::npos) {
        field = text_.substr(start);
        pos_ = text_.size();
        return true;
      }
      field = text_.substr(start, close - start);
      pos_ = close + 1;
      // Whatever stands between the closing quote and the separator is not part of the field.
      while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
    } else {
      const std::size_t start = pos_;
      while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
      std::size_t end = pos_;
      while (end > start && IsBlank(text_[end - 1])) --end;
      field = text_.substr(start, end - start);
    }
    if (pos_ < text_.size()) ++pos_;  // the comma or the line end that closed the field
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

enum class NumberStatus { kOk, kNotANumber, kOutOfRange };

// A decimal number: optional sign, digits with an optional point (at least one digit), an
// optional exponent. Words such as "inf" or "nan" are not numbers here.
NumberStatus ParseNumber(std::string_view field, double& value) noexcept {
  std::size_t i = 0;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
  std::size_t digits = 0;
  const auto digit_at = [&field](std::size_t k) {
    return k < field.size() && field[k] >= '0' && field[k] <= '9';
  };
  for (; digit_at(i); ++i) ++digits;
  if (i < field.size() && field[i] == '.') {
    for (++i; digit_at(i); ++i) ++digits;
  }
  if (digits == 0) return NumberStatus::kNotANumber;
  if (i < field.size() && (field[i] == 'e' || field[i] == 'E')) {
    ++i;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    for (; digit_at(i); ++i) ++exponent_digits;
    if (exponent_digits == 0) return NumberStatus::kNotANumber;
  }
  if (i != field.size()) return NumberStatus::kNotANumber;
  // from_chars takes no leading plus.
  const std::size_t first = field[0] == '+' ? 1 : 0;
  const auto [end, error] =
      std::from_chars(field.data() + first, field.data() + field.size(), value);
  if (error == std::errc::result_out_of_range) return NumberStatus::kOutOfRange;
  if (error != std::errc() || end != field.data() + field.size()) {
    return NumberStatus::kNotANumber;
  }
  return NumberStatus::kOk;
}

// The field as it can stand in a description: at most 40 characters, control characters
// shown as '?'.
std::string Printable(std::string_view field) {
  std::string shown;
  for (char c : field.substr(0, 40)) {
    const auto u = static_cast<unsigned char>(c);
    shown.push_back(u < 0x20 || u == 0x7f ? '?' : c);
  }
  if (field.size() > 40) shown += "...";
  return shown;
}

std::string RecordText(std::string_view file_name, int planet, int field) {
  return std::string(file_name) + ", record " + std::to_string(planet) + " (" + PlanetName(planet) +
         "), field " + std::to_string(field + 1) + " (" + kFieldNames[field] + ")";
}

// The form the failures name, and the fix for a damaged or missing file.
constexpr char kFileForm[] =
    "the element file must hold 8 records (Mercury to Pluto) of a name and 23 decimal numbers, "
    "separated by commas";
constexpr char kFileFix[] = "restore Planet.dat from the library's installation";

[[noreturn]] void ThrowEndOfFile(std::string_view file_name, int planet, int field) {
  throw RuntimeError(ErrorKind::kInputPastEnd,
                     std::string(kFileForm) + ": " + std::string(file_name) +
                         " ends before the eighth record is complete; " +
                         RecordText(file_name, planet, field) + " is missing; " + kFileFix);
}

[[noreturn]] void ThrowFileNotFound(const char* path, const char* reason) {
  throw RuntimeError(ErrorKind::kFileNotFound,
                     std::string("the planets' element file ") + path + " cannot be read (" +
                         reason +
                         "); it must be a readable file named Planet.dat in the folder "
                         "of libnuvari.so: " +
                         kFileFix);
}

// The 23 numbers of one record, in file order.
struct RecordNumbers {
  double value[kFieldsPerRecord - 1];
};

void ReadRecord(FieldReader& reader, std::string_view file_name, int planet,
                RecordNumbers& numbers) {
  std::string_view field;
  for (int f = 0; f < kFieldsPerRecord; ++f) {
    if (!reader.Next(field)) ThrowEndOfFile(file_name, planet, f);
    if (f == 0) continue;  // the planet's name is read and not used
    double& value = numbers.value[f - 1];
    switch (ParseNumber(field, value)) {
      case NumberStatus::kOk:
        break;
      case NumberStatus::kNotANumber:
        ThrowTypeMismatch(std::string(kFileForm) + ": " + RecordText(file_name, planet, f) + " \"" +
                          Printable(field) + "\" is not a number; " + kFileFix);
      case NumberStatus::kOutOfRange:
        ThrowOverflow(std::string(kFileForm) + ": " + RecordText(file_name, planet, f) + " \"" +
                      Printable(field) + "\" lies beyond the range of a number (about 1.8e308); " +
                      kFileFix);
    }
  }
}

// c0 + c1 T + c2 T^2 + c3 T^3 in Horner's order, starting from the cubic term.
double Cubic(const double* c, double T) noexcept {
  return ((c[3] * T + c[2]) * T + c[1]) * T + c[0];
}

PlanetElements EvaluateRecord(const RecordNumbers& numbers, double T) noexcept {
  const double* c = numbers.value;
  PlanetElements p;
  // The whole revolutions of L1 T drop out; the fraction left (0..1, also before 1900) places
  // the planet on its orbit.
  const double revolutions = c[1] * T;
  const double fraction = FractionOfTurns(revolutions);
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

// The numbers of the eight records, as the file gives them.
using ElementRecords = std::array<RecordNumbers, kPlanetCount>;

void ParseRecords(std::string_view text, std::string_view file_name, ElementRecords& records) {
  FieldReader reader(text);
  for (int k = 1; k <= kPlanetCount; ++k) {
    ReadRecord(reader, file_name, k, records[static_cast<std::size_t>(k - 1)]);
  }
}

ElementTable Evaluate(const ElementRecords& records, double T) noexcept {
  ElementTable table;
  for (std::size_t k = 1; k <= kPlanetCount; ++k)
    table.planet[k] = EvaluateRecord(records[k - 1], T);
  return table;
}

// The last element file this thread parsed, byte for byte, with its numbers: the same bytes give
// the same numbers, so a call that reads them again skips the parse. Only a file that fits the
// stack buffer and parsed without a fault is kept.
// Plain data without initialisers, so that each thread's copy starts zeroed without a
// constructor: no initialisation check on the way to it.
struct LastElementFile {
  std::size_t size;  // 0: none kept
  char bytes[kStackBufferSize];
  ElementRecords records;
};

thread_local constinit LastElementFile last_file{};

constexpr char kElementFileName[] = "Planet.dat";
// Opened non-blocking, so that a pipe or device under the file's name cannot stall the call.
constexpr int kElementFileFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

// The element file beside the library. The module's path does not change while it is loaded, and
// is taken as the library is loaded: a first use under a lock could be under way on another
// thread at a fork, and the child would wait for it for ever. The library's folder is also held
// (HeldFolder), so that each call opens the file by its name in that folder instead of walking the
// whole path again; the path stays the way when the handle is of no use, and the name in every
// description. The handle is checked whenever a file with new bytes is to be parsed.
class ElementFileBesideLibrary {
 public:
  ElementFileBesideLibrary() noexcept : length_(ElementFilePath(path_, sizeof(path_))) {}
  ElementFileBesideLibrary(const ElementFileBesideLibrary&) = delete;
  ElementFileBesideLibrary& operator=(const ElementFileBesideLibrary&) = delete;

  // The path, or nullptr when it does not fit.
  const char* path() const noexcept { return length_ != 0 ? path_ : nullptr; }

  // Opens the file through the folder's handle; sets `through_folder` when that opened it.
  // Any failure there is left to the path, which gives the failure its reason.
  int Open(bool& through_folder) noexcept {
    const int folder =
        folder_.Get(std::string_view(path_, length_ - (sizeof(kElementFileName) - 1)));
    if (folder >= 0) {
      const int fd = ::openat(folder, kElementFileName, kElementFileFlags);
      through_folder = fd >= 0;
      if (fd >= 0) return fd;
    }
    through_folder = false;
    return ::open(path_, kElementFileFlags);
  }

  // True while the handle still names the library's folder; once it does not, it is never
  // used again.
  bool IsTheFolder() noexcept { return folder_.StillHeld(); }

 private:
  char path_[PATH_MAX + 1];
  std::size_t length_;  // 0: the path does not fit
  HeldFolder folder_;
};

ElementFileBesideLibrary beside_library;

// Closes the descriptor on every way out of the reading step.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }
  int get() const noexcept { return fd_; }
  void Close() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

}  // namespace

const char* PlanetName(int planet) noexcept {
  static constexpr const char* kNames[kPlanetCount + 1] = {
      "planet", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"};
  return planet >= 1 && planet <= kPlanetCount ? kNames[planet] : kNames[0];
}

double ReduceMeanLongitude(double L) noexcept { return ReduceIntoTurnLoweringFirst(L, 360); }

ElementTable ParseElements(std::string_view text, double T, std::string_view file_name) {
  ElementRecords records;
  ParseRecords(text, file_name, records);
  return Evaluate(records, T);
}

std::size_t ElementFilePath(char* buffer, std::size_t capacity) noexcept {
  const char* module = LoadedModuleName();
  // The folder as the loader names the module; Linux separates with "/".
  std::size_t folder = 0;
  if (module != nullptr) {
    const char* slash = std::strrchr(module, '/');
    if (slash != nullptr) folder = static_cast<std::size_t>(slash - module) + 1;
  }
  const char* prefix = folder > 0 ? module : "./";
  if (folder == 0) folder = 2;
  const std::size_t length = folder + sizeof(kElementFileName) - 1;
  if (length + 1 > capacity) return 0;
  std::memcpy(buffer, prefix, folder);
  std::memcpy(buffer + folder, kElementFileName, sizeof(kElementFileName));
  return length;
}

void SetElementFileForTesting(const char* path) noexcept { testing_path.store(path); }

namespace {

// Reads the open file as a regular file of the size that fstat gives (at most kMaxFileBytes)
// from its start, into `stack_buffer` or, when it is larger, into `heap_buffer`; closes it and
// gives the text.
std::string_view ReadMeasured(FileDescriptor& file, const char* path,
                              char (&stack_buffer)[kStackBufferSize],
                              std::unique_ptr<char[]>& heap_buffer) {
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) ThrowFileNotFound(path, std::strerror(errno));
  if (!S_ISREG(status.st_mode)) ThrowFileNotFound(path, "not a regular file");

  const auto file_size = static_cast<std::size_t>(status.st_size);
  const std::size_t wanted = file_size < kMaxFileBytes ? file_size : kMaxFileBytes;
  char* buffer = stack_buffer;
  if (wanted > sizeof(stack_buffer)) {
    heap_buffer = std::make_unique<char[]>(wanted);
    buffer = heap_buffer.get();
  }
  // A regular file gives all it has to one read; the loop covers a file that is being written.
  std::size_t got = 0;
  while (got < wanted) {
    const ssize_t n = ::pread(file.get(), buffer + got, wanted - got, static_cast<off_t>(got));
    if (n == 0) break;  // the file shrank since it was measured
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileNotFound(path, std::strerror(errno));
    }
    got += static_cast<std::size_t>(n);
  }
  file.Close();  // closed before any value is parsed or computed
  return std::string_view(buffer, got);
}

}  // namespace

ElementTable ReadElementTable(double T) {
  const char* path = testing_path.load(std::memory_order_acquire);
  ElementFileBesideLibrary* beside = nullptr;
  if (path == nullptr) {
    beside = &beside_library;
    path = beside->path();
    if (path == nullptr) {
      ThrowFileNotFound("Planet.dat",
                        "the folder of the library has too long a path; install it "
                        "in a shorter one");
    }
  }

  bool through_folder = false;
  FileDescriptor file(beside != nullptr ? beside->Open(through_folder)
                                        : ::open(path, kElementFileFlags));
  if (file.get() < 0) ThrowFileNotFound(path, std::strerror(errno));

  // The usual case without measuring the file first: one read from its start into the stack
  // buffer, which a regular file answers with all it has when that is less than the buffer.
  // Reading at an offset fails at once for a pipe or a terminal, and a folder refuses it; a
  // device that gives nothing or fills the buffer, a file that does not fit, and every failure
  // take the measured way, which tells them apart as it always has.
  char stack_buffer[kStackBufferSize];
  ssize_t n;
  do {
    n = ::pread(file.get(), stack_buffer, sizeof(stack_buffer), 0);
  } while (n < 0 && errno == EINTR);
  const bool short_read = n > 0 && static_cast<std::size_t>(n) < sizeof(stack_buffer);
  const std::size_t got = short_read ? static_cast<std::size_t>(n) : 0;

  LastElementFile& last = last_file;
  const bool same_as_last =
      short_read && last.size == got && std::memcmp(last.bytes, stack_buffer, got) == 0;
  if (same_as_last) {
    // The bytes of the last file that this thread measured and parsed: the numbers are kept.
    file.Close();
    return Evaluate(last.records, T);
  }
  // New bytes from the folder's handle are taken only while it still is the library's folder;
  // otherwise the file is read again by its path.
  if (through_folder && !beside->IsTheFolder()) {
    file.Close();
    return ReadElementTable(T);
  }

  // New bytes are parsed only from a file that is what it seems: a regular file of the size that
  // was read. Anything else is read again the measured way.
  std::unique_ptr<char[]> heap_buffer;
  std::string_view text;
  struct stat status {};
  if (short_read && ::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) &&
      static_cast<std::size_t>(status.st_size) == got) {
    file.Close();  // closed before any value is parsed or computed
    text = std::string_view(stack_buffer, got);
  } else {
    text = ReadMeasured(file, path, stack_buffer, heap_buffer);
  }

  if (text.data() != stack_buffer || text.empty()) return ParseElements(text, T, path);
  if (last.size != text.size() || std::memcmp(last.bytes, text.data(), text.size()) != 0) {
    last.size = 0;  // kept again only once the new bytes have parsed
    ParseRecords(text, path, last.records);
    std::memcpy(last.bytes, text.data(), text.size());
    last.size = text.size();
  }
  return Evaluate(last.records, T);
}

void ComputeMeanAnomalies(const ElementTable& table, double tau, MeanAnomalies& m) noexcept {
  m[0] = 0.0;
  for (std::size_t k = 1; k <= kPlanetCount; ++k) {
    const PlanetElements& p = table.planet[k];
    m[k] = CalcRadians((p.L - p.perihelion) - tau * p.n);
  }
}

}  // namespace nuvari
