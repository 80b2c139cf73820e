#pragma once
// The platform's number-to-text conversion, for hosts, tools and the library's result texts.
#include <cstddef>
#include <string>

namespace component {

// Shortest decimal text of `value` rounded to `significant_digits` (15 for a double, 7 for a
// float): "-" before negatives, no leading blank, a leading zero before a fraction ("0.4"), a
// point only when there are decimals ("30921.5", "12.5833333333333", "3"). A negative zero
// reads "0". Not-a-number and infinities read "NaN", "Infinity", "-Infinity". Decimal exponents
// below -4 or from `significant_digits` up are written with an exponent: "1E+15", "1.5E-07".
// `significant_digits` is taken within 1..17.
// Writes into `out` (at least 32 characters) and returns the length.
std::size_t FormatNumber(double value, int significant_digits, char16_t* out) noexcept;

std::u16string NumberText(double value);          // 15 significant digits
std::u16string NumberText(float value);           // 7 significant digits
std::u16string BlankLedNumberText(double value);  // one blank before a value not negative

}  // namespace component
