#include "library/timecoord/charts.h"

#include <cmath>
#include <iterator>
#include <limits>

#include "library/core/fields.h"
#include "library/core/numeric.h"
#include "library/core/runtime_error.h"

namespace nuvari {
namespace {

// How a band turns the right ascension H into steps: H * factor or H / factor.
enum class Step : std::uint8_t { Times, Over };

// What the south side of a band does with the northern chart number.
enum class South : std::uint8_t { Add, Mirror };  // Mirror: chart = south - chart

// One declination band: charts Int(H step factor + offset) + first; a chart equal to
// `replaced` becomes `replacement` (the first chart of the band after a full turn of H).
struct Band {
  double below;  // upper edge of abs(D); the edge belongs to the next band
  Step step;
  double factor;
  double offset;
  double first;
  double replaced;  // not-a-number: no replacement
  double replacement;
  South south_rule;
  std::int16_t south;
};

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();  // equals no chart
constexpr double kPole = std::numeric_limits<double>::infinity();

// 26-chart atlas: charts 10 to 17 straddle the equator and serve both hemispheres.
// clang-format off
inline constexpr Band k26ChartBands[] = {
  // below   step         factor  offset     first  replaced  replacement  south rule    south
  {  18.5,   Step::Over,  3,      1 / 1.2,   9,     9,        17,          South::Add,   0  },
  {  52,     Step::Over,  4,      0,         4,     kNone,    0,           South::Add,   14 },
  {  kPole,   Step::Over,  8,      0,         1,     kNone,    0,           South::Add,   23 },
};
// clang-format on
static_assert(std::size(k26ChartBands) == 3);

// 473-chart atlas: charts 215 to 259 on the equator serve both hemispheres; the polar caps are
// numbered from the north pole down and mirrored from the south pole up.
// clang-format off
inline constexpr Band k473ChartBands[] = {
  // below    step          factor  offset     first  replaced  replacement  south rule      south
  {  5.5,     Step::Times,  1.875,  0.5,       215,   260,      215,         South::Add,     0   },
  {  17,      Step::Times,  1.875,  0.5,       170,   215,      170,         South::Add,     90  },
  {  28,      Step::Times,  1.875,  0.5,       125,   170,      125,         South::Add,     180 },
  {  39,      Step::Times,  1.5,    0.5,       89,    125,      89,          South::Add,     261 },
  {  50,      Step::Over,   0.8,    0.5,       59,    89,       59,          South::Add,     327 },
  {  61,      Step::Times,  1,      0.5,       35,    59,       35,          South::Add,     381 },
  {  72.5,    Step::Over,   1.2,    0.5,       15,    35,       15,          South::Add,     425 },
  {  84.5,    Step::Over,   2,      1 / 2.4,   3,     15,       3,           South::Add,     457 },
  {  kPole,   Step::Over,   12,     0,         1,     kNone,    0,           South::Mirror,  474 },
};
// clang-format on
static_assert(std::size(k473ChartBands) == 9);

// The band of abs(D); a declination that is not a number falls into the last one.
template <std::size_t N>
const Band& BandOf(const Band (&bands)[N], double abs_d) noexcept {
  for (std::size_t i = 0; i + 1 < N; ++i) {
    if (abs_d < bands[i].below) return bands[i];
  }
  return bands[N - 1];
}

// The northern chart number of the band, as a double.
double NorthernChart(const Band& band, double H) noexcept {
  const double steps = band.step == Step::Times ? H * band.factor : H / band.factor;
  double chart = Int(steps + band.offset) + band.first;
  if (chart == band.replaced) chart = band.replacement;
  return chart;
}

// What a chart number out of range asks for: a position in the sky, which gives charts of the
// atlases' ranges.
constexpr char kChartFix[] =
    "give a right ascension h + MR/60 of 0 to 24 hours and a declination d + MD/60 of -90 to 90 "
    "degrees";

// int16 arithmetic of the south rule; a result outside the int16 range overflows.
std::int16_t SouthernChart(const Band& band, std::int16_t north, const char* what) {
  const int south = band.south_rule == South::Add ? north + band.south : band.south - north;
  return RoundToInt16(south, what, kChartFix);
}

// Writes the chart of one atlas: the northern number first, then the south rule when D < 0.
void WriteChart(const Band& band, double H, double D, std::int16_t& chart, const char* what) {
  chart = RoundToInt16(NorthernChart(band, H), what, kChartFix);
  if (D < 0) chart = SouthernChart(band, chart, what);
}

}  // namespace

void Chart(double& h, double MR, double& d, double MD, std::int16_t& s, std::int16_t& U) {
  const double H = MR / 60 + h;
  const double D = MD / 60 + d;
  h = H;
  d = D;
  const double abs_d = std::fabs(D);
  WriteChart(BandOf(k26ChartBands, abs_d), H, D, s, "the chart number s");
  WriteChart(BandOf(k473ChartBands, abs_d), H, D, U, "the chart number U");
}

}  // namespace nuvari
