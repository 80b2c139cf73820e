#pragma once
// Positions and sizes of the window layer are given in twips: 1440 to the inch, 20 to the point.
#include <cstdint>

namespace forms {

inline constexpr int kTwipsPerInch = 1440;

// A rectangle in twips: left and top edges inside the parent's client area, width and height.
struct TwipsRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// A rectangle in pixels, as the screen shows it.
struct PixelRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Twips to pixels at `dots_per_inch`, to the nearest pixel (halves away from zero). The product
// is taken in 64 bits, so no pair of int arguments overflows; a result beyond the int range is
// clamped to it.
constexpr int TwipsToPixels(int twips, int dots_per_inch) {
  const std::int64_t scaled = static_cast<std::int64_t>(twips) * dots_per_inch;
  const std::int64_t half = kTwipsPerInch / 2;
  const std::int64_t pixels =
      scaled >= 0 ? (scaled + half) / kTwipsPerInch : -((-scaled + half) / kTwipsPerInch);
  if (pixels > INT32_MAX) return INT32_MAX;
  if (pixels < INT32_MIN) return INT32_MIN;
  return static_cast<int>(pixels);
}

constexpr PixelRect TwipsToPixels(const TwipsRect& r, int dots_per_inch) {
  return {TwipsToPixels(r.left, dots_per_inch), TwipsToPixels(r.top, dots_per_inch),
          TwipsToPixels(r.width, dots_per_inch), TwipsToPixels(r.height, dots_per_inch)};
}

}  // namespace forms
