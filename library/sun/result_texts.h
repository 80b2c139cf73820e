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
  ResultText& Plain(double v);
  // Plain, preceded by one blank when the number is not negative.
  ResultText& BlankLed(double v);
  // Rounded to a whole number (halves away from zero), at least two digits, "-" when negative
  // ("-00" for a negative zero).
  ResultText& TwoDigit(double v);
  // v formatted with a mask "###.#" ... "###.#####" (`decimals` 1..5): no leading zeros,
  // a point, up to `decimals` decimals without trailing zeros.
  ResultText& Masked(double v, int decimals);
  ResultText& Append(std::u16string_view s);
  ResultText& Append(char16_t c);
  // Puts a character in front of what is there (the "+" of a declination).
  ResultText& Prepend(char16_t c);

  std::u16string_view view() const noexcept { return {buffer_.data(), size_}; }

 private:
  std::array<char16_t, 128> buffer_{};
  std::size_t size_ = 0;
};

// v formatted with the mask of `decimals` decimals and read back: rounded halves away from zero.
double RoundToDecimals(double v, int decimals);

// Seconds rounded to whole (halves to even) with carries into the minutes and into the whole
// units, whose magnitude grows (d keeps its sign, a negative zero included); d is not wrapped.
void RoundSeconds(double& d, double& m, double& s);

}  // namespace nuvari
