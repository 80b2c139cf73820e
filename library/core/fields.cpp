/*
 * Turns fields cut from UTF-16 date and time texts into numbers, and supplies the clock reading
 * used as a date. The strict and lenient readers share one scanner, which measures the number at
 * the start of a field, and one parser, which relies on that measurement and checks nothing
 * itself. Both int16 readers then pass through the same rounding and range check. Strict failures
 * are described with the caller's label and a printable copy of the field. The replaceable clock
 * source is the only state kept between calls.
 */
#include "library/core/fields.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "library/core/runtime_error.h"

namespace nuvari {
namespace {

// Accepts only the ASCII digits, so digits of other scripts end a number and ParseNumber can
// narrow each character to char without loss.
bool IsDigit(char16_t c) noexcept { return c >= u'0' && c <= u'9'; }

// Length of the number (sign, digits, one point, at least one digit) at the start of `text`;
// 0 when there is none.
std::size_t LeadingNumberLength(std::u16string_view text) noexcept {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) {
    ++i;
    ++digits;
  }
  if (i < text.size() && text[i] == u'.') {
    std::size_t j = i + 1;
    std::size_t fraction = 0;
    while (j < text.size() && IsDigit(text[j])) {
      ++j;
      ++fraction;
    }
    // The point is taken only with a digit on at least one side: "5." has length 2 and ".5" has
    // length 2, while "." alone gives 0.
    if (digits + fraction > 0) {
      i = j;
      digits += fraction;
    }
  }
  return digits > 0 ? i : 0;
}

// Converts a number text that LeadingNumberLength accepted; correctly rounded.
double ParseNumber(std::u16string_view number) noexcept {
  bool negative = false;
  std::size_t i = 0;
  if (number[0] == u'+' || number[0] == u'-') {
    negative = number[0] == u'-';
    i = 1;
  }
  // Up to 15 digits without a point are a whole number that a double holds exactly, as
  // from_chars would give it: the usual date and time fields.
  constexpr std::size_t kExactDigits = 15;
  if (number.size() - i <= kExactDigits) {
    std::uint64_t whole = 0;
    std::size_t k = i;
    for (; k < number.size() && IsDigit(number[k]); ++k) whole = whole * 10 + (number[k] - u'0');
    // A point stops the digit loop early, so "12.5" leaves k at 2 of 4 and goes on to from_chars,
    // while "0012" is finished here as 12.
    if (k == number.size()) {
      const double value = static_cast<double>(whole);
      return negative ? -value : value;
    }
  }
  // Digits and the point are ASCII; from_chars rounds correctly however many digits there are.
  // Ordinary fields fit the buffer on the stack; only absurdly long ones take the heap.
  char small[64];
  std::string large;
  char* ascii = small;
  const std::size_t length = number.size() - i + 1;
  if (length > sizeof small) {
    large.resize(length);
    ascii = large.data();
  }
  std::size_t n = 0;
  ascii[n++] = '0';  // a leading zero makes ".5" readable and changes nothing else
  for (; i < number.size(); ++i) ascii[n++] = static_cast<char>(number[i]);
  double value = 0.0;
  const auto result = std::from_chars(ascii, ascii + n, value);
  // On this error from_chars leaves value unset by the text, so the digits decide: a nonzero digit
  // before the point means infinity, and reaching the point first means zero.
  if (result.ec == std::errc::result_out_of_range) {
    // No exponent is accepted, so only a huge whole part or a tiny fraction comes here.
    value = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
      if (ascii[k] >= '1' && ascii[k] <= '9') {
        value = HUGE_VAL;
        break;
      }
      if (ascii[k] == '.') break;
    }
  }
  return negative ? -value : value;
}

ClockReading SystemClock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return ClockReading{
      static_cast<std::int16_t>(local.tm_mon + 1), static_cast<std::int16_t>(local.tm_mday),
      static_cast<std::int16_t>(local.tm_year + 1900), static_cast<std::int16_t>(local.tm_hour),
      static_cast<std::int16_t>(local.tm_min)};
}

// Set by tests while objects may be calling on other threads, so it is read and written whole.
std::atomic<ClockSource>& ClockSeam() noexcept {
  static std::atomic<ClockSource> source{nullptr};
  return source;
}

}  // namespace

std::u16string_view Chars1To2(std::u16string_view text) noexcept { return text.substr(0, 2); }

// For "01/05/1997" this gives "05". The size check must come first, because substr throws when its
// start lies past the end and this function is noexcept.
std::u16string_view Chars4To5(std::u16string_view text) noexcept {
  if (text.size() < 4) return {};
  return text.substr(3, 2);
}

std::u16string_view LastFour(std::u16string_view text) noexcept {
  if (text.size() <= 4) return text;
  return text.substr(text.size() - 4);
}

std::string PrintableText(std::u16string_view text) {
  constexpr std::size_t kShown = 40;
  std::string shown;
  std::size_t count = 0;
  // i counts UTF-16 units and count counts characters, so a surrogate pair uses up one of the 40
  // places, not two.
  for (std::size_t i = 0; i < text.size(); ++i, ++count) {
    if (count == kShown) {
      shown += "...";
      break;
    }
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair into one code point: D83D DE00 gives 10000 + F400 + 200 = 1F600
      // (hex). The extra step of i skips the low half.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = u'?';
    }
    if (c < 0x20 || c == 0x7F) c = u'?';
    if (c < 0x80) {
      shown.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      // Two-byte UTF-8: E9 (hex) becomes C3 A9, the top bits in the first byte and the low six in
      // the second. The branches below add one more six-bit byte each.
      shown.push_back(static_cast<char>(0xC0 | (c >> 6)));
      shown.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      shown.push_back(static_cast<char>(0xE0 | (c >> 12)));
      shown.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      shown.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      shown.push_back(static_cast<char>(0xF0 | (c >> 18)));
      shown.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      shown.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      shown.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return shown;
}

double StrictNumber(std::u16string_view field, const FieldLabel& label) {
  std::size_t begin = 0;
  while (begin < field.size() && field[begin] == u' ') ++begin;
  std::size_t end = field.size();
  while (end > begin && field[end - 1] == u' ') --end;
  const std::u16string_view body = field.substr(begin, end - begin);
  // The number must fill the whole trimmed body: in "1e5" only 1 of 3 characters counts, so it
  // fails. The empty test also protects ParseNumber, which reads the first character unchecked.
  if (body.empty() || LeadingNumberLength(body) != body.size()) {
    std::string description = std::string(label.form) + ": the " + label.field;
    if (field.empty()) {
      description += std::string(" of ") + label.text + " is empty";
    } else {
      description += " '" + PrintableText(field) + "' of " + label.text +
                     (body.empty() ? " holds only blanks" : " does not read as a number");
    }
    ThrowTypeMismatch(std::move(description));
  }
  return ParseNumber(body);
}

std::int16_t StrictInt16(std::u16string_view field, const FieldLabel& label) {
  const double value = StrictNumber(field, label);
  const std::string what = std::string("the ") + label.field + " of " + label.text;
  // The form of the text serves as the closing advice of an overflow message.
  return RoundToInt16(value, what.c_str(), label.form);
}

double LenientNumber(std::u16string_view field) noexcept {
  std::size_t begin = 0;
  while (begin < field.size() && field[begin] == u' ') ++begin;
  const std::u16string_view rest = field.substr(begin);
  const std::size_t length = LeadingNumberLength(rest);
  // Whatever follows the number is ignored: " 12abc" gives 12, and "abc" gives 0.
  return length == 0 ? 0.0 : ParseNumber(rest.substr(0, length));
}

std::int16_t LenientInt16(std::u16string_view field, const char* what, const char* fix) {
  return RoundToInt16(LenientNumber(field), what, fix);
}

std::int16_t RoundToInt16(double value, const char* what, const char* fix) {
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  const double rounded = std::nearbyint(value);
  // The rounded value is tested, so 32767.4 passes as 32767 but 32767.5 rounds to 32768 and fails,
  // while -32768.5 rounds to -32768 and passes. The negated form also catches not-a-number, for
  // which both comparisons are false; the cast below is defined only within this range.
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) {
    std::string description = std::string(what) + " must lie within -32768 to 32767 once rounded";
    if (std::isnan(value)) {
      description += ", but is not a number";
    } else {
      char shown[32];
      std::snprintf(shown, sizeof shown, "%.9g", value);
      description += std::string(", but is ") + shown;
    }
    if (fix != nullptr) description += std::string("; ") + fix;
    ThrowOverflow(std::move(description));
  }
  return static_cast<std::int16_t>(rounded);
}

ClockReading ReadClock() {
  // Loaded once into a local, so a source reset to null by another thread cannot slip in between
  // the test and the call.
  const ClockSource source = ClockSeam().load(std::memory_order_acquire);
  return source != nullptr ? source() : SystemClock();
}

void SetClockSource(ClockSource source) noexcept { ClockSeam().store(source); }

std::u16string_view SystemDateText(const ClockReading& clock, char16_t (&buffer)[16]) noexcept {
  auto two = [&](int at, int value) {
    buffer[at] = static_cast<char16_t>(u'0' + (value / 10) % 10);
    buffer[at + 1] = static_cast<char16_t>(u'0' + value % 10);
  };
  two(0, clock.month);
  buffer[2] = u'-';
  two(3, clock.day);
  buffer[5] = u'-';
  // The year is written as two pairs: 1997 gives 19 and 97.
  two(6, clock.year / 100);
  two(8, clock.year % 100);
  // The view points into the caller's buffer, with no terminating null, and is valid only as long
  // as that buffer.
  return {buffer, 10};
}

}  // namespace nuvari
