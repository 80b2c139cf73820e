#include "platform/component/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace component {
namespace {

constexpr int kMaxSignificantDigits = 17;  // enough to tell every double apart

std::size_t Copy(const char* text, std::size_t length, char16_t* out) noexcept {
  for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<char16_t>(text[i]);
  return length;
}

}  // namespace

std::size_t FormatNumber(double value, int significant_digits, char16_t* out) noexcept {
  if (std::isnan(value)) return Copy("NaN", 3, out);
  if (std::isinf(value)) return value > 0 ? Copy("Infinity", 8, out) : Copy("-Infinity", 9, out);
  if (value == 0) return Copy("0", 1, out);  // a negative zero too
  if (significant_digits < 1) significant_digits = 1;
  if (significant_digits > kMaxSignificantDigits) significant_digits = kMaxSignificantDigits;
  // The general form: fixed notation for decimal exponents from -5 up to the digit count, an
  // exponent ("1.5E-07", "1E+15") outside it; trailing zeros and a bare point dropped.
  char text[40];
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, value,
                                                    std::chars_format::general, significant_digits);
  const auto length = static_cast<std::size_t>(result.ptr - text);
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] == 'e') text[i] = 'E';
  }
  return Copy(text, length, out);
}

std::u16string NumberText(double value) {
  char16_t text[32];
  return std::u16string(text, FormatNumber(value, 15, text));
}

std::u16string NumberText(float value) {
  char16_t text[32];
  return std::u16string(text, FormatNumber(static_cast<double>(value), 7, text));
}

std::u16string BlankLedNumberText(double value) {
  char16_t text[33];
  text[0] = u' ';
  const std::size_t length = FormatNumber(value, 15, text + 1);
  if (text[1] == u'-') return std::u16string(text + 1, length);
  return std::u16string(text, length + 1);
}

}  // namespace component
