#pragma once
// The text forms of ephemeris results, shared by the Sun, the planets and the Moon.
#include <array>
#include <cstddef>
#include <string_view>

namespace nuvari {

inline constexpr char16_t kDegreeSign = u'\u00B0';

// Builds one result text in a fixed buffer, without the heap.
class ResultText {
 public:
  // Shortest decimal text, up to 15 significant digits, "-" before negatives, leading zero kept
  // ("0.4"); a negative zero (the whole degrees of a value between -1 and 0) shows as "-0".
  // Exponents and not-a-number as the platform's number text writes them ("1E+20", "NaN").
  ResultText& Plain(double v);
  // Plain, preceded by one blank when the number is not negative.
  ResultText& BlankLed(double v);
  // The number's 15-digit text rounded to a whole number (halves away from zero), at least two
  // digits, "-" when negative. A number of more than 15 whole digits, an infinity or
  // not-a-number shows its plain text.
  //   style    kSigned: a negative number that rounds to zero keeps its "-" ("-00", the whole
  //            degrees of a value between -1 and 0). kClock: it reads "00", and so does a number
  //            whose 15-digit text lies beyond the largest double (the field is judged on the
  //            value of that text, and such a text has none)
  //   wrap_at  a positive number that rounds to exactly this reads "00" (24 for the hours of a
  //            clock); 0 wraps nothing
  enum class Style : unsigned char { kSigned, kClock };
  ResultText& TwoDigit(double v, Style style = Style::kSigned, int wrap_at = 0);
  // v formatted with a mask "###.#" ... "###.#####" (`decimals` 1..5, up to 9 taken): the exact
  // binary value rounded halves away from zero, the whole digits without leading zeros (0.5
  // gives ".5"), a point, up to `decimals` decimals without trailing zeros (32 gives "32.");
  // no "-" when the rounded value is zero. A magnitude of 1e17 or more (already whole), an
  // infinity or not-a-number shows its plain text.
  ResultText& Masked(double v, int decimals);
  // Characters past the buffer's 128 are dropped (no result text comes near that).
  ResultText& Append(std::u16string_view s);
  ResultText& Append(char16_t c);
  // Puts a character in front of what is there (the "+" of a declination).
  ResultText& Prepend(char16_t c);

  std::u16string_view view() const noexcept { return {buffer_.data(), size_}; }

 private:
  // Only the first size_ characters are ever read, so the rest is left as it is.
  std::array<char16_t, 128> buffer_;
  std::size_t size_ = 0;
};

// Seconds rounded to whole (halves to even) with carries into the minutes and into the whole
// units, whose magnitude grows (d keeps its sign, a negative zero included: -0 59 59.6 gives
// -1 0 0); d is not wrapped (23 59 59.6 gives 24 0 0). Seconds that are not a number (from an
// angle that is not-a-number or infinite) throw an overflow: they cannot become a whole number.
void RoundSeconds(double& d, double& m, double& s);

// A decimal value as ConvertFromDecimal splits it.
struct Sexagesimal {
  double whole;  // whole units (degrees or hours) carrying the sign, a negative zero included
  double minutes;
  double seconds;
};
Sexagesimal SplitSexagesimal(double value) noexcept;
// The same with the seconds rounded and carried by RoundSeconds (which can fail).
Sexagesimal SplitRoundedSexagesimal(double value);

// The result texts, by their shape. Those of one value split into whole units carrying the sign,
// minutes and seconds keep the sign of a value between -1 and 0 on the zero whole units ("-0",
// "-00"); a rounding of the seconds carries into the minutes and the whole units (RoundSeconds,
// which fails for seconds that are not a number).
//
// " 123° 27' 22"": blank-led degrees, the degree sign, blank-led minutes, "'", blank-led
// seconds, '"'; the seconds rounded ("-0° 30' 0"", " 360° 0' 0"");
ResultText BlankLedDegreesText(double degrees);
// "05h07m09s": two-digit hours "h", minutes "m", seconds "s"; the seconds rounded, the hours not
// wrapped ("24h00m00s");
ResultText TwoDigitHoursText(double hours);
// "+12°00'00"": two-digit degrees, the degree sign, minutes, "'", seconds, '"'; the seconds
// rounded; "+" in front unless the whole degrees carry a minus ("-05°03'02"", "-00°30'00"");
ResultText SignedTwoDigitDegreesText(double degrees);

// "271 57 56": plain numbers separated by blanks;
ResultText PlainTripleText(const Sexagesimal& parts);
// "18 08 32": two-digit numbers separated by blanks;
ResultText TwoDigitTripleText(const Sexagesimal& parts);
// "+18 08 32": the same with "+" in front when the whole units are a number not below zero (a
// declination between -1 and 0 degrees keeps the minus of its zero degrees and gets no "+");
ResultText SignedTwoDigitTripleText(const Sexagesimal& parts);

// " 7h 23m 22s": blank-led hours, minutes and seconds of a clock time, as given;
ResultText ClockTimeText(double h, double m, double s);

// " 121° 40'": blank-led degrees, the degree sign, blank-led minutes, "'"; the seconds rounded to
// whole and carried as RoundSeconds does (95° 59' 59.6" gives " 96° 0'"), or dropped (" 95° 59'").
enum class Seconds : unsigned char { kRoundedIn, kDropped };
ResultText DegreesMinutesText(double degrees, Seconds seconds);

// " 5h 36m": blank-led hours "h" and minutes "m": of decimal hours, both truncated;
ResultText HoursMinutesText(double hours);
// or of whole hours and minutes, the hours brought into 0..23 and 60 minutes carried (" 9h 5m",
// " 0h 0m" for 23 h 60 min).
ResultText HoursMinutesText(double hours, double minutes);

// "07:05": two-digit hours and minutes of a clock, each rounded to whole (halves away from
// zero), an hour that rounds up to 24 reading "00" and no "-" on a field that rounds to zero;
// a field that two digits cannot show keeps its plain number text ("NaN", "1E+300").
ResultText ClockText(double hour, double minute);

}  // namespace nuvari
