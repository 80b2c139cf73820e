#pragma once
// The shared inputs of the methods: fields of date and time texts, their strict and lenient
// conversions to numbers, the int16 rounding, and the system clock.
#include <cstdint>
#include <string>
#include <string_view>

namespace nuvari {

// Field positions of a date or time text.
//   Chars1To2: the first two characters (the whole text when shorter).
//   Chars4To5: the two characters from the fourth (fewer when shorter, none below four).
//   LastFour:  the last four characters (the whole text when shorter).
std::u16string_view Chars1To2(std::u16string_view text) noexcept;
std::u16string_view Chars4To5(std::u16string_view text) noexcept;
std::u16string_view LastFour(std::u16string_view text) noexcept;

// What a failure says of a field: its name, the caller's text it comes from, and the form that
// text must have, for example {"month field", "Pdate", "dates are MM/DD/YYYY such as
// 01/05/1997"}. The description reads "<form>: the <field> '<its characters>' of <text> does not
// read as a number".
struct FieldLabel {
  const char* field;
  const char* text;
  const char* form;
};

// Strict number: optional blanks, an optional sign, digits with an optional point (or a point
// with digits), optional blanks; anything else (empty, an exponent, a tab, a letter) throws a
// type mismatch described by `label`.
double StrictNumber(std::u16string_view field, const FieldLabel& label);
// Strict number rounded to int16, halves to even; outside -32768..32767 throws an overflow.
std::int16_t StrictInt16(std::u16string_view field, const FieldLabel& label);
// Lenient number: the longest leading number after leading blanks (sign, digits, one point);
// 0 when the field does not begin with one. Never fails.
double LenientNumber(std::u16string_view field) noexcept;
// Lenient number rounded to int16 (the overflow applies).
std::int16_t LenientInt16(std::u16string_view field, const char* what, const char* fix = nullptr);
// A double rounded to int16, halves to even; not-a-number and values outside -32768..32767
// throw an overflow: "<what> must lie within -32768 to 32767 once rounded, but is <value>",
// followed by "; <fix>" when a fix is given. `what` names the value and, where there is one, the
// parameter it comes from ("the epoch year EPOCH").
std::int16_t RoundToInt16(double value, const char* what, const char* fix = nullptr);

// A caller's text as it can stand quoted in a description: at most 40 characters, control
// characters and lone surrogates shown as '?', the rest in UTF-8.
std::string PrintableText(std::u16string_view text);

// The current local date and time of the system clock (seconds ignored).
struct ClockReading {
  std::int16_t month;   // 1..12
  std::int16_t day;     // 1..31
  std::int16_t year;    // four digits
  std::int16_t hour;    // 0..23
  std::int16_t minute;  // 0..59
};
ClockReading ReadClock();

// Tests replace the system clock through this seam; nullptr restores it.
using ClockSource = ClockReading (*)();
void SetClockSource(ClockSource source) noexcept;

// The system date as the text "MM-DD-YYYY", whose fields the date readers take
// (characters 1-2 month, 4-5 day, last four year). `buffer` holds at least 10 characters.
std::u16string_view SystemDateText(const ClockReading& clock, char16_t (&buffer)[16]) noexcept;

}  // namespace nuvari
