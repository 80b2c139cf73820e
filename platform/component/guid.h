#pragma once
// Identifiers of classes, interfaces and type libraries: 16 bytes with the text form
// {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace component {

struct Guid {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::array<std::uint8_t, 8> data4 = {};

  friend constexpr bool operator==(const Guid&, const Guid&) = default;
};

namespace guid_detail {
constexpr int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
constexpr bool ReadHex(std::string_view text, std::size_t& at, int digits, std::uint32_t& value) {
  value = 0;
  for (int i = 0; i < digits; ++i) {
    if (at >= text.size()) return false;
    const int d = HexDigit(text[at++]);
    if (d < 0) return false;
    value = (value << 4) | static_cast<std::uint32_t>(d);
  }
  return true;
}
constexpr bool Expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}
}  // namespace guid_detail

// Parses "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" (braces required, either letter case).
constexpr std::optional<Guid> ParseGuid(std::string_view text) {
  using namespace guid_detail;
  if (text.size() != 38) return std::nullopt;
  Guid g;
  std::size_t at = 0;
  std::uint32_t v = 0;
  if (!Expect(text, at, '{') || !ReadHex(text, at, 8, v)) return std::nullopt;
  g.data1 = v;
  if (!Expect(text, at, '-') || !ReadHex(text, at, 4, v)) return std::nullopt;
  g.data2 = static_cast<std::uint16_t>(v);
  if (!Expect(text, at, '-') || !ReadHex(text, at, 4, v)) return std::nullopt;
  g.data3 = static_cast<std::uint16_t>(v);
  if (!Expect(text, at, '-')) return std::nullopt;
  for (std::size_t i = 0; i < 8; ++i) {
    if (i == 2 && !Expect(text, at, '-')) return std::nullopt;
    if (!ReadHex(text, at, 2, v)) return std::nullopt;
    g.data4[i] = static_cast<std::uint8_t>(v);
  }
  if (!Expect(text, at, '}')) return std::nullopt;
  return g;
}

// A Guid from a literal known to be well formed; a malformed literal fails to compile when used
// in a constant expression.
consteval Guid GuidLiteral(std::string_view text) {
  const std::optional<Guid> g = ParseGuid(text);
  if (!g) throw "malformed identifier literal";
  return *g;
}

// The text form, upper-case hexadecimal, with braces.
std::string GuidText(const Guid& g);
std::u16string GuidText16(const Guid& g);

}  // namespace component
