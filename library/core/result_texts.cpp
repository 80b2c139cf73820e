#include "library/core/result_texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "library/core/numeric.h"

namespace nuvari {
namespace {

// A two-digit text of a number of more than 15 digits shows its plain text instead.
constexpr int kTwoDigitMaxDigits = 15;

bool IsZeroText(const char* text, std::size_t length) noexcept {
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] != '0' && text[i] != '.') return false;
  }
  return true;
}

// Below this magnitude a whole number has at most 15 digits, all of which its 15-digit text
// shows: that text is just its digits, with "-" before a negative number.
constexpr double kWholeTextLimit = 1e15;

// The magnitude of v when v is a whole number below kWholeTextLimit in magnitude (not-a-number
// and the infinities are not); most fields of the sexagesimal texts are.
bool WholeMagnitude(double v, std::uint64_t& magnitude) noexcept {
  const double a = std::fabs(v);
  if (!(a < kWholeTextLimit)) return false;
  magnitude = static_cast<std::uint64_t>(a);
  return static_cast<double>(magnitude) == a;
}

// The decimal digits of n, the most significant first, at the end of `out` (20 characters);
// returns the index of the first digit.
std::size_t WholeDigits(std::uint64_t n, char16_t (&out)[20]) noexcept {
  std::size_t first = 20;
  do {
    out[--first] = static_cast<char16_t>(u'0' + n % 10);
    n /= 10;
  } while (n != 0);
  return first;
}

// The general form of a number to 15 significant digits: fixed notation for decimal exponents
// from -5 up to 14, an exponent ("1.5E-07", "1E+20") outside it, trailing zeros and a bare point
// dropped; "NaN", "Infinity", "-Infinity". The same text as the number text of the platform's
// conversions, which hosts show, written here so that the astronomy stands on the standard
// library alone. `out` holds at least 32 characters.
std::size_t GeneralText(double v, char16_t* out) noexcept {
  auto copy = [out](std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char16_t>(text[i]);
    return text.size();
  };
  if (std::isnan(v)) return copy("NaN");
  if (std::isinf(v)) return copy(v > 0 ? "Infinity" : "-Infinity");
  if (v == 0) return copy("0");
  char text[40];
  const std::to_chars_result result =
      std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15);
  const auto length = static_cast<std::size_t>(result.ptr - text);
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] == 'e') text[i] = 'E';
  }
  return copy(std::string_view(text, length));
}

}  // namespace

ResultText& ResultText::Plain(double v) {
  if (v == 0 && std::signbit(v)) return Append(u"-0");
  std::uint64_t magnitude = 0;
  if (WholeMagnitude(v, magnitude)) {
    if (v < 0) Append(u'-');
    char16_t digits[20];
    const std::size_t first = WholeDigits(magnitude, digits);
    return Append(std::u16string_view(digits + first, 20 - first));
  }
  char16_t text[32];
  return Append(std::u16string_view(text, GeneralText(v, text)));
}

ResultText& ResultText::BlankLed(double v) {
  // A negative number shows its "-" where the blank would stand: Plain writes one before every
  // number of the minus sign but not-a-number.
  if (!std::signbit(v) || std::isnan(v)) Append(u' ');
  return Plain(v);
}

ResultText& ResultText::TwoDigit(double v, Style style, int wrap_at) {
  std::uint64_t magnitude = 0;
  if (WholeMagnitude(v, magnitude)) {
    // Nothing to round: the number itself, as the digits of its 15-digit text give it.
    if (wrap_at != 0 && magnitude == static_cast<std::uint64_t>(wrap_at) && !std::signbit(v)) {
      magnitude = 0;
    }
    if (std::signbit(v) && (style == Style::kSigned || magnitude != 0)) Append(u'-');
    if (magnitude < 10) Append(u'0');
    char16_t digits[20];
    const std::size_t first = WholeDigits(magnitude, digits);
    return Append(std::u16string_view(digits + first, 20 - first));
  }
  if (!std::isfinite(v)) return Plain(v);
  // The number's 15-digit text, taken as digits d1..d15 and the exponent of d1.
  char text[40];
  auto r = std::to_chars(text, text + sizeof text, std::fabs(v), std::chars_format::scientific,
                         kTwoDigitMaxDigits - 1);
  if (style == Style::kClock) {
    double shown = 0;
    if (std::from_chars(text, r.ptr, shown).ec == std::errc::result_out_of_range) {
      v = 0;
      r = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific,
                        kTwoDigitMaxDigits - 1);
    }
  }
  const auto length = static_cast<std::size_t>(r.ptr - text);
  char digits[kTwoDigitMaxDigits];
  std::size_t count = 0;
  std::size_t i = 0;
  for (; i < length && text[i] != 'e'; ++i) {
    if (text[i] != '.' && count < kTwoDigitMaxDigits) digits[count++] = text[i];
  }
  int exponent = 0;
  std::from_chars(text + i + 1 + (text[i + 1] == '+' ? 1 : 0), text + length, exponent);
  const int whole_digits = v == 0 ? 0 : exponent + 1;
  if (whole_digits > kTwoDigitMaxDigits) return Plain(v);

  // Rounded to a whole number, halves away from zero.
  std::int64_t n = 0;
  for (int k = 0; k < whole_digits; ++k) n = n * 10 + (digits[k] - '0');
  if (whole_digits >= 0 && static_cast<std::size_t>(whole_digits) < count &&
      digits[whole_digits] >= '5') {
    ++n;
  }
  if (wrap_at != 0 && n == wrap_at && !std::signbit(v)) n = 0;
  if (std::signbit(v) && (style == Style::kSigned || n != 0)) Append(u'-');
  char whole[24];
  const auto w = std::to_chars(whole, whole + sizeof whole, n);
  if (w.ptr - whole < 2) Append(u'0');
  for (const char* p = whole; p < w.ptr; ++p) Append(static_cast<char16_t>(*p));
  return *this;
}

ResultText& ResultText::Masked(double v, int decimals) {
  if (!std::isfinite(v) || std::fabs(v) >= kNothingToRoundFrom) return Plain(v);
  char text[kRoundedTextSize];
  std::size_t length = RoundedDecimalText(std::fabs(v), decimals, text);
  while (length > 0 && text[length - 1] == '0') --length;  // trailing zeros go, the point stays
  const bool zero = IsZeroText(text, length);
  if (v < 0 && !zero) Append(u'-');
  std::size_t from = text[0] == '0' ? 1 : 0;  // no leading zero before the point
  for (; from < length; ++from) Append(static_cast<char16_t>(text[from]));
  return *this;
}

ResultText& ResultText::Append(std::u16string_view s) {
  // A text longer than the buffer is cut short; no result text comes near it.
  const std::size_t count = std::min(s.size(), buffer_.size() - size_);
  std::copy_n(s.data(), count, buffer_.data() + size_);
  size_ += count;
  return *this;
}

ResultText& ResultText::Append(char16_t c) {
  if (size_ < buffer_.size()) buffer_[size_++] = c;
  return *this;
}

ResultText& ResultText::Prepend(char16_t c) {
  if (size_ == buffer_.size()) --size_;
  for (std::size_t i = size_; i > 0; --i) buffer_[i] = buffer_[i - 1];
  buffer_[0] = c;
  ++size_;
  return *this;
}

void RoundSeconds(double& d, double& m, double& s) {
  s = WholeSeconds(s);
  if (CarrySixty(s)) m = m + 1;
  if (CarrySixty(m)) {
    // The magnitude grows: a negative zero (a value between -1 and 0) becomes -1.
    d = std::signbit(d) ? d - 1 : d + 1;
  }
}

Sexagesimal SplitSexagesimal(double value) noexcept {
  Sexagesimal parts{};
  ConvertFromDecimal(value, parts.seconds, parts.minutes, parts.whole);
  return parts;
}

Sexagesimal SplitRoundedSexagesimal(double value) {
  Sexagesimal parts = SplitSexagesimal(value);
  RoundSeconds(parts.whole, parts.minutes, parts.seconds);
  return parts;
}

ResultText BlankLedDegreesText(double degrees) {
  const Sexagesimal parts = SplitRoundedSexagesimal(degrees);
  ResultText text;
  text.BlankLed(parts.whole).Append(kDegreeSign).BlankLed(parts.minutes).Append(u'\'');
  text.BlankLed(parts.seconds).Append(u'"');
  return text;
}

ResultText TwoDigitHoursText(double hours) {
  const Sexagesimal parts = SplitRoundedSexagesimal(hours);
  ResultText text;
  text.TwoDigit(parts.whole).Append(u'h').TwoDigit(parts.minutes).Append(u'm');
  text.TwoDigit(parts.seconds).Append(u's');
  return text;
}

ResultText SignedTwoDigitDegreesText(double degrees) {
  const Sexagesimal parts = SplitRoundedSexagesimal(degrees);
  ResultText text;
  text.TwoDigit(parts.whole).Append(kDegreeSign).TwoDigit(parts.minutes).Append(u'\'');
  text.TwoDigit(parts.seconds).Append(u'"');
  if (!std::signbit(parts.whole)) text.Prepend(u'+');
  return text;
}

ResultText PlainTripleText(const Sexagesimal& parts) {
  ResultText text;
  text.Plain(parts.whole).Append(u' ').Plain(parts.minutes).Append(u' ').Plain(parts.seconds);
  return text;
}

ResultText TwoDigitTripleText(const Sexagesimal& parts) {
  ResultText text;
  text.TwoDigit(parts.whole)
      .Append(u' ')
      .TwoDigit(parts.minutes)
      .Append(u' ')
      .TwoDigit(parts.seconds);
  return text;
}

ResultText SignedTwoDigitTripleText(const Sexagesimal& parts) {
  ResultText text = TwoDigitTripleText(parts);
  if (parts.whole >= 0 && !std::signbit(parts.whole)) text.Prepend(u'+');
  return text;
}

ResultText ClockTimeText(double h, double m, double s) {
  ResultText text;
  text.BlankLed(h).Append(u'h').BlankLed(m).Append(u'm').BlankLed(s).Append(u's');
  return text;
}

ResultText DegreesMinutesText(double degrees, Seconds seconds) {
  const Sexagesimal parts =
      seconds == Seconds::kRoundedIn ? SplitRoundedSexagesimal(degrees) : SplitSexagesimal(degrees);
  ResultText text;
  text.BlankLed(parts.whole).Append(kDegreeSign).BlankLed(parts.minutes).Append(u'\'');
  return text;
}

ResultText HoursMinutesText(double hours) {
  ResultText text;
  text.BlankLed(Int(hours)).Append(u'h').BlankLed(Int((hours - Int(hours)) * 60)).Append(u'm');
  return text;
}

ResultText HoursMinutesText(double hours, double minutes) {
  hours = ReduceOnce(hours, 24);
  if (CarrySixty(minutes)) hours = hours + 1;
  if (hours >= 24) hours = hours - 24;
  ResultText text;
  text.BlankLed(hours).Append(u'h').BlankLed(minutes).Append(u'm');
  return text;
}

ResultText ClockText(double hour, double minute) {
  ResultText text;
  constexpr int kDayHours = 24;
  text.TwoDigit(hour, ResultText::Style::kClock, kDayHours)
      .Append(u':')
      .TwoDigit(minute, ResultText::Style::kClock);
  return text;
}

}  // namespace nuvari
