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

// v formatted with the mask of `decimals` decimals and read back: the exact binary value rounded
// halves away from zero, then the nearest double of that decimal; a value that rounds to zero
// gives 0 (not -0). Infinities, not-a-number and magnitudes of 1e17 or more come back as given.
double RoundToDecimals(double v, int decimals);

// Seconds rounded to a whole number, halves to the even neighbour. Seconds that are not a number
// (from a value that is not-a-number or infinite) throw an overflow: they cannot become a whole
// number, as no such value converts to an integer.
double WholeSeconds(double s);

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

// The sexagesimal forms of the lunar and planetary results, the seconds rounded with carry:
// " D° M' S"" each field blank-led (" 123° 27' 22"");
void AppendBlankLedAngle(ResultText& text, double degrees);
// "HHhMMmSSs" two-digit fields, the hours not wrapped ("05h07m09s", "24h00m00s");
void AppendTwoDigitHours(ResultText& text, double hours);
// "+DD°MM'SS"" two-digit fields, "+" unless the whole degrees carry a minus (a declination
// between -1° and 0° keeps it: "-00°30'00"").
void AppendTwoDigitDeclination(ResultText& text, double degrees);

// The lunar forms, the angles and times split into whole units carrying the sign, minutes and
// seconds; a value between -1 and 0 keeps its sign on the zero whole units ("-0", "-00"):
// Blank-led degrees, the degree sign, blank-led minutes, "'", blank-led seconds, '"'; the
// seconds rounded with carry (" 123° 27' 22\"").
ResultText MoonAngleText(double degrees);
// Two-digit hours "h", minutes "m", seconds "s", the seconds rounded with carry; the hours are
// not wrapped ("05h07m09s", "24h00m00s").
ResultText MoonHourText(double hours);
// Two-digit degrees, the degree sign, minutes, "'", seconds, '"', the seconds rounded with
// carry; "+" in front when the whole degrees are not negative ("+12°00'00\"", "-05°03'02\"").
ResultText MoonDeclinationText(double degrees);
// Blank-led hours "h", blank-led minutes "m" of a time of rising or setting, with the hours
// brought into 0..23 and 60 minutes carried (" 9h 5m").
ResultText MoonTimeText(double hours, double minutes);
// Blank-led degrees, the degree sign, blank-led minutes, "'"; the seconds dropped (" 95° 26'").
ResultText MoonAzimuthText(double degrees);

// The planetary forms, of angles in radians:
// " D° M' S\"": whole degrees, minutes and seconds, each blank-led;
void AppendAngleText(ResultText& text, double radians);
// "HHhMMmSSs": right ascension as two-digit hours, minutes, seconds;
void AppendRightAscensionText(ResultText& text, double alpha);
// "+DD°MM'SS\"": declination, two-digit fields, "+" unless the degrees are negative (a
// declination between -1° and 0° keeps its minus sign: "-00°30'00\"").
void AppendDeclinationText(ResultText& text, double delta);

// The solar forms:
// "271 57 56": plain numbers separated by blanks;
ResultText PlainTripleText(const Sexagesimal& parts);
// "18 08 32": two-digit numbers separated by blanks;
ResultText TwoDigitTripleText(const Sexagesimal& parts);
// "+18 08 32": the same with "+" in front when the whole units are a number not below zero (a
// declination between -1 and 0 degrees keeps the minus of its zero degrees and gets no "+");
ResultText SignedTwoDigitTripleText(const Sexagesimal& parts);
// " 7h 23m 22s": blank-led hours, minutes and seconds of a clock time;
ResultText ClockTimeText(double h, double m, double s);
// " 121° 40'": blank-led degrees and minutes after the seconds are rounded into them (fails as
// SplitRoundedSexagesimal);
ResultText DegreesMinutesText(double degrees);
// " 5h 36m": blank-led whole hours and minutes of decimal hours, truncated.
ResultText HoursMinutesText(double hours);

// "07:05": two-digit hours and minutes of a clock, each rounded to whole (halves away from
// zero), an hour that rounds up to 24 reading "00" and no "-" on a field that rounds to zero;
// a field that two digits cannot show keeps its plain number text ("NaN", "1E+300").
ResultText ClockText(double hour, double minute);

}  // namespace nuvari
