#include "library/planets/element_records.h"

#include <charconv>
#include <cstddef>
#include <string>
#include <system_error>

#include "library/core/runtime_error.h"

namespace nuvari {
namespace {

constexpr int kFieldsPerRecord = 24;  // the name and 23 numbers
// The 23 numbers of a record in file order (after the name): each field's name, for the error
// descriptions, and where it goes.
struct NumberField {
  const char* name;
  double& (*slot)(ElementRecord& record);
};

constexpr NumberField kNumberFields[kFieldsPerRecord - 1] = {
    {"L0", [](ElementRecord& r) -> double& { return r.mean_longitude.t0; }},
    {"L1", [](ElementRecord& r) -> double& { return r.mean_longitude.t1; }},
    {"L2", [](ElementRecord& r) -> double& { return r.mean_longitude.t2; }},
    {"L3", [](ElementRecord& r) -> double& { return r.mean_longitude.t3; }},
    {"P0", [](ElementRecord& r) -> double& { return r.perihelion.t0; }},
    {"P1", [](ElementRecord& r) -> double& { return r.perihelion.t1; }},
    {"P2", [](ElementRecord& r) -> double& { return r.perihelion.t2; }},
    {"P3", [](ElementRecord& r) -> double& { return r.perihelion.t3; }},
    {"E0", [](ElementRecord& r) -> double& { return r.eccentricity.t0; }},
    {"E1", [](ElementRecord& r) -> double& { return r.eccentricity.t1; }},
    {"E2", [](ElementRecord& r) -> double& { return r.eccentricity.t2; }},
    {"E3", [](ElementRecord& r) -> double& { return r.eccentricity.t3; }},
    {"I0", [](ElementRecord& r) -> double& { return r.inclination.t0; }},
    {"I1", [](ElementRecord& r) -> double& { return r.inclination.t1; }},
    {"I2", [](ElementRecord& r) -> double& { return r.inclination.t2; }},
    {"I3", [](ElementRecord& r) -> double& { return r.inclination.t3; }},
    {"N0", [](ElementRecord& r) -> double& { return r.node.t0; }},
    {"N1", [](ElementRecord& r) -> double& { return r.node.t1; }},
    {"N2", [](ElementRecord& r) -> double& { return r.node.t2; }},
    {"N3", [](ElementRecord& r) -> double& { return r.node.t3; }},
    {"a", [](ElementRecord& r) -> double& { return r.semi_major_axis; }},
    {"theta0", [](ElementRecord& r) -> double& { return r.theta0; }},
    {"V0", [](ElementRecord& r) -> double& { return r.v0; }},
};

const char* FieldName(int field) noexcept {
  return field == 0 ? "name" : kNumberFields[field - 1].name;
}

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
         "), field " + std::to_string(field + 1) + " (" + FieldName(field) + ")";
}

// The form the failures name.
constexpr char kFileForm[] =
    "the element file must hold 8 records (Mercury to Pluto) of a name and 23 decimal numbers, "
    "separated by commas";

[[noreturn]] void ThrowEndOfFile(std::string_view file_name, int planet, int field) {
  throw RuntimeError(ErrorKind::kInputPastEnd,
                     std::string(kFileForm) + ": " + std::string(file_name) +
                         " ends before the eighth record is complete; " +
                         RecordText(file_name, planet, field) + " is missing; " + kElementFileFix);
}

void ReadRecord(FieldReader& reader, std::string_view file_name, int planet,
                ElementRecord& record) {
  std::string_view field;
  for (int f = 0; f < kFieldsPerRecord; ++f) {
    if (!reader.Next(field)) ThrowEndOfFile(file_name, planet, f);
    if (f == 0) continue;  // the planet's name is read and not used
    double& value = kNumberFields[f - 1].slot(record);
    switch (ParseNumber(field, value)) {
      case NumberStatus::kOk:
        break;
      case NumberStatus::kNotANumber:
        ThrowTypeMismatch(std::string(kFileForm) + ": " + RecordText(file_name, planet, f) + " \"" +
                          Printable(field) + "\" is not a number; " + kElementFileFix);
      case NumberStatus::kOutOfRange:
        ThrowOverflow(std::string(kFileForm) + ": " + RecordText(file_name, planet, f) + " \"" +
                      Printable(field) + "\" lies beyond the range of a number (about 1.8e308); " +
                      kElementFileFix);
    }
  }
}

}  // namespace

const char* PlanetName(int planet) noexcept {
  static constexpr const char* kNames[kPlanetCount + 1] = {
      "planet", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"};
  return planet >= 1 && planet <= kPlanetCount ? kNames[planet] : kNames[0];
}

void ParseRecords(std::string_view text, std::string_view file_name, ElementRecords& records) {
  FieldReader reader(text);
  for (int k = 1; k <= kPlanetCount; ++k) {
    ReadRecord(reader, file_name, k, records[static_cast<std::size_t>(k - 1)]);
  }
}

}  // namespace nuvari
