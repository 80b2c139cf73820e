#include "library/core/result_texts.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "library/core/numeric.h"
#include "library/core/runtime_error.h"

namespace nuvari {
namespace {

// From here on a double is a whole number many times over (2^56 < 1e17), so a mask has nothing
// to round; its text then is the plain one.
constexpr double kLargestMaskedValue = 1e17;
constexpr int kMaxDecimals = 9;
// A two-digit text of a number of more than 15 digits shows its plain text instead.
constexpr int kTwoDigitMaxDigits = 15;

// Increments the decimal text `text` (digits and at most one point) by one unit in its last
// place; `text` has room for one more character. Returns the new length.
std::size_t IncrementLastPlace(char* text, std::size_t length) noexcept {
  for (std::size_t i = length; i-- > 0;) {
    if (text[i] == '.') continue;
    if (text[i] != '9') {
      ++text[i];
      return length;
    }
    text[i] = '0';
  }
  for (std::size_t i = length; i > 0; --i) text[i] = text[i - 1];
  text[0] = '1';
  return length + 1;
}

// The fixed text of `magnitude` (finite, 0 <= magnitude < kLargestMaskedValue) rounded to
// `decimals` decimals, halves away from zero, judged on the exact binary value: "32.57280",
// "0.10000". A tie is a value whose doubling at the last kept place is an odd whole number;
// its exact text has one more decimal, a 5, which is dropped and carried upward. Every other
// value is rounded correctly by the conversion itself. `out` holds at least 64 characters.
std::size_t RoundedMagnitudeText(double magnitude, int decimals, char* out) noexcept {
  const double doubled = std::ldexp(magnitude, decimals + 1);
  const bool tie = doubled == std::floor(doubled) && std::fmod(doubled, 2.0) == 1.0;
  if (!tie) {
    const auto r = std::to_chars(out, out + 62, magnitude, std::chars_format::fixed, decimals);
    return static_cast<std::size_t>(r.ptr - out);
  }
  const auto r = std::to_chars(out, out + 62, magnitude, std::chars_format::fixed, decimals + 1);
  std::size_t length = static_cast<std::size_t>(r.ptr - out) - 1;  // drop the final 5
  if (decimals == 0) --length;                                     // and the point before it
  return IncrementLastPlace(out, length);
}

// The exact product a * b as hi + lo: Dekker's product over Veltkamp's halves, exact when the
// product neither overflows nor underflows (the build fuses no multiply and add).
struct ExactProduct {
  double hi;
  double lo;
};
ExactProduct MultiplyExactly(double a, double b) noexcept {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double ca = kSplitter * a;
  const double a_high = ca - (ca - a);
  const double a_low = a - a_high;
  const double cb = kSplitter * b;
  const double b_high = cb - (cb - b);
  const double b_low = b - b_high;
  const double hi = a * b;
  const double lo = ((a_high * b_high - hi) + a_high * b_low + a_low * b_high) + a_low * b_low;
  return {hi, lo};
}

// Powers of ten that a double holds exactly, for the decimals of a mask.
constexpr double kPowersOfTen[kMaxDecimals + 1] = {1e0, 1e1, 1e2, 1e3, 1e4,
                                                   1e5, 1e6, 1e7, 1e8, 1e9};

// Below this, magnitude * 10^decimals has whole numbers for neighbours that a double holds and
// steps of at most a half, so the rounding below is exact.
constexpr double kArithmeticLimit = 4503599627370496.0;  // 2^52

// The value of RoundedMagnitudeText(magnitude, decimals) as a number, reached by arithmetic:
// N = magnitude * 10^decimals rounded halves away from zero on the exact product, and then
// N / 10^decimals, the nearest double to that decimal, which is the double its text reads as.
// False when the product is too large for this (the text's way is taken then).
bool RoundedMagnitudeByArithmetic(double magnitude, int decimals, double& rounded) noexcept {
  const double scale = kPowersOfTen[decimals];
  const double estimate = magnitude * scale;
  if (estimate < 0.25) {  // the exact product lies below a half: it rounds to 0
    rounded = 0;
    return true;
  }
  if (!(estimate < kArithmeticLimit)) return false;
  const ExactProduct product = MultiplyExactly(magnitude, scale);
  const double whole = std::floor(product.hi);
  // hi - whole is exact, a multiple of hi's last place (at most a half), and |lo| is at most
  // half of that place: the exact fraction hi - whole + lo reaches a half only from a fraction
  // of hi above a half, or of exactly a half with lo not negative. A fraction of hi of 0 with a
  // negative lo lies just below the whole number, which is still the nearest.
  const double fraction = product.hi - whole;
  const bool up = fraction > 0.5 || (fraction == 0.5 && product.lo >= 0);
  rounded = (up ? whole + 1 : whole) / scale;
  return true;
}

bool IsZeroText(const char* text, std::size_t length) noexcept {
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] != '0' && text[i] != '.') return false;
  }
  return true;
}

int ClampDecimals(int decimals) noexcept {
  return decimals < 1 ? 1 : (decimals > kMaxDecimals ? kMaxDecimals : decimals);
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
  const std::size_t start = size_;
  Append(u' ');
  Plain(v);
  // A negative number shows its "-" where the blank stood.
  if (size_ > start + 1 && buffer_[start + 1] == u'-') {
    for (std::size_t i = start; i + 1 < size_; ++i) buffer_[i] = buffer_[i + 1];
    --size_;
  }
  return *this;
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
  if (!std::isfinite(v) || std::fabs(v) >= kLargestMaskedValue) return Plain(v);
  char text[64];
  std::size_t length = RoundedMagnitudeText(std::fabs(v), ClampDecimals(decimals), text);
  while (length > 0 && text[length - 1] == '0') --length;  // trailing zeros go, the point stays
  const bool zero = IsZeroText(text, length);
  if (v < 0 && !zero) Append(u'-');
  std::size_t from = text[0] == '0' ? 1 : 0;  // no leading zero before the point
  for (; from < length; ++from) Append(static_cast<char16_t>(text[from]));
  return *this;
}

ResultText& ResultText::Append(std::u16string_view s) {
  // A text longer than the buffer is cut short; no result text comes near it.
  for (char16_t c : s) Append(c);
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

double RoundToDecimals(double v, int decimals) {
  if (!std::isfinite(v) || std::fabs(v) >= kLargestMaskedValue) return v;
  const int kept = ClampDecimals(decimals);
  double magnitude = 0;
  if (RoundedMagnitudeByArithmetic(std::fabs(v), kept, magnitude)) {
    if (magnitude == 0) return 0.0;
    return v < 0 ? -magnitude : magnitude;
  }
  char text[64];
  const std::size_t length = RoundedMagnitudeText(std::fabs(v), kept, text);
  std::from_chars(text, text + length, magnitude);
  if (magnitude == 0) return 0.0;  // a value that rounds to zero reads back as 0, not -0
  return v < 0 ? -magnitude : magnitude;
}

double WholeSeconds(double s) {
  if (!std::isfinite(s)) {
    ThrowOverflow(
        "a result's seconds are not a finite number and cannot be rounded to whole seconds; an "
        "input such as a time zone, longitude or angle is too large or not a number: give time "
        "zones in hours and angles in degrees of ordinary size");
  }
  return std::nearbyint(s);  // halves to the even neighbour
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

void AppendBlankLedAngle(ResultText& text, double degrees) {
  const Sexagesimal parts = SplitRoundedSexagesimal(degrees);
  text.BlankLed(parts.whole).Append(kDegreeSign).BlankLed(parts.minutes).Append(u'\'');
  text.BlankLed(parts.seconds).Append(u'"');
}

void AppendTwoDigitHours(ResultText& text, double hours) {
  const Sexagesimal parts = SplitRoundedSexagesimal(hours);
  text.TwoDigit(parts.whole).Append(u'h').TwoDigit(parts.minutes).Append(u'm');
  text.TwoDigit(parts.seconds).Append(u's');
}

void AppendTwoDigitDeclination(ResultText& text, double degrees) {
  const Sexagesimal parts = SplitRoundedSexagesimal(degrees);
  text.TwoDigit(parts.whole).Append(kDegreeSign).TwoDigit(parts.minutes).Append(u'\'');
  text.TwoDigit(parts.seconds).Append(u'"');
  if (!std::signbit(parts.whole)) text.Prepend(u'+');
}

ResultText ClockText(double hour, double minute) {
  ResultText text;
  constexpr int kDayHours = 24;
  text.TwoDigit(hour, ResultText::Style::kClock, kDayHours)
      .Append(u':')
      .TwoDigit(minute, ResultText::Style::kClock);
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

namespace {

// " D° M'": the whole degrees and minutes of a split, each blank-led.
ResultText DegreesMinutesOf(const Sexagesimal& parts) {
  ResultText text;
  text.BlankLed(parts.whole).Append(kDegreeSign).BlankLed(parts.minutes).Append(u'\'');
  return text;
}

}  // namespace

ResultText DegreesMinutesText(double degrees) {
  return DegreesMinutesOf(SplitRoundedSexagesimal(degrees));
}

ResultText HoursMinutesText(double hours) {
  ResultText text;
  text.BlankLed(Int(hours)).Append(u'h').BlankLed(Int((hours - Int(hours)) * 60)).Append(u'm');
  return text;
}

ResultText MoonAngleText(double degrees) {
  ResultText text;
  AppendBlankLedAngle(text, degrees);
  return text;
}

ResultText MoonHourText(double hours) {
  ResultText text;
  AppendTwoDigitHours(text, hours);
  return text;
}

ResultText MoonDeclinationText(double degrees) {
  ResultText text;
  AppendTwoDigitDeclination(text, degrees);
  return text;
}

ResultText MoonTimeText(double hours, double minutes) {
  hours = ReduceOnce(hours, 24);
  if (CarrySixty(minutes)) hours = hours + 1;
  if (hours >= 24) hours = hours - 24;
  ResultText text;
  text.BlankLed(hours).Append(u'h').BlankLed(minutes).Append(u'm');
  return text;
}

ResultText MoonAzimuthText(double degrees) { return DegreesMinutesOf(SplitSexagesimal(degrees)); }

void AppendAngleText(ResultText& text, double radians) {
  AppendBlankLedAngle(text, CalcDegrees(radians));
}

void AppendRightAscensionText(ResultText& text, double alpha) {
  AppendTwoDigitHours(text, CalcDegrees(alpha / 15));
}

void AppendDeclinationText(ResultText& text, double delta) {
  AppendTwoDigitDeclination(text, CalcDegrees(delta));
}

}  // namespace nuvari
