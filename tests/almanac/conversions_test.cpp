// The conversions: day numbers, sidereal time, the atlases' charts and Delta T.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "library/core/calendar.h"
#include "library/timecoord/charts.h"
#include "library/timecoord/sidereal_time.h"
#include "nuvari/almanac.h"

namespace {

using namespace std::chrono;
namespace almanac = nuvari::almanac;

almanac::Instant At(sys_days day, double seconds) {
  return almanac::Instant{day} + duration<double>{seconds};
}

TEST(DayNumbers, CountFromNineteenHundredJanuaryHalf) {
  EXPECT_EQ(almanac::DayNumber(year{1900} / 1 / 1), 0.5);
  EXPECT_EQ(almanac::DayNumber(year{2000} / 1 / 1), 36524.5);
  EXPECT_EQ(almanac::DayNumber(At(sys_days{year{2000} / 1 / 1}, 12 * 3600)), 36525.0);
  EXPECT_EQ(almanac::DayNumber(year{1583} / 1 / 1), nuvari::DayNumber(1, 1, 1583));
  EXPECT_EQ(almanac::DateOfDayNumber(36525.0), year{2000} / 1 / 1);
  EXPECT_EQ(almanac::DateOfDayNumber(36524.49), year{1999} / 12 / 31);
  const almanac::Instant noon = almanac::InstantOfDayNumber(36525.25);
  EXPECT_NEAR(noon.time_since_epoch().count(), 946728000.0 + 6 * 3600, 1e-3);
}

// A date, to its day number and back, over the calendar's years.
TEST(DayNumbers, RoundTripEveryFirstOfTheMonth) {
  for (int y = almanac::kFirstCalendarYear; y <= almanac::kLastCalendarYear; y += 7) {
    for (unsigned m = 1; m <= 12; ++m) {
      const year_month_day date = year{y} / month{m} / 1;
      EXPECT_EQ(almanac::DateOfDayNumber(almanac::DayNumber(date)), date) << y << "-" << m;
    }
  }
}

TEST(SiderealTime, IsTheFloorsAndInverts) {
  // 2027-03-20 06:30 UT: the floors' Greenwich sidereal time of that hour.
  const almanac::Instant t = At(sys_days{year{2027} / 3 / 20}, 6.5 * 3600);
  const double gst = almanac::GreenwichSiderealHours(t);
  EXPECT_DOUBLE_EQ(gst, std::fmod(nuvari::SiderealTimeOfUniversal(6.5, 2027, 3, 20), 24.0));
  EXPECT_NEAR(almanac::LocalSiderealHours(t, -87.63), std::fmod(gst - 87.63 / 15 + 24, 24), 1e-12);
  const almanac::Instant back = almanac::UniversalOfSidereal(year{2027} / 3 / 20, gst);
  EXPECT_NEAR(back.time_since_epoch().count(), t.time_since_epoch().count(), 0.01);
  // At J2000.0 the mean sidereal time is 18h 41m 50.55s.
  EXPECT_NEAR(almanac::GreenwichSiderealHours(At(sys_days{year{2000} / 1 / 1}, 43200)),
              18 + 41 / 60.0 + 50.55 / 3600, 0.5 / 3600);
}

TEST(Charts, AreTheFloorsChartNumbers) {
  for (const double ra : {0.0, 1.25, 6.5, 12.0, 18.75, 23.99}) {
    for (const double dec : {-90.0, -60.0, -20.0, -5.0, 0.0, 5.0, 17.5, 45.0, 80.0, 90.0}) {
      double h = ra, d = dec;
      std::int16_t s = 0, u = 0;
      nuvari::Chart(h, 0, d, 0, s, u);
      const almanac::Charts c = almanac::ChartsOf(ra, dec);
      EXPECT_EQ(c.atlas26, s) << ra << " " << dec;
      EXPECT_EQ(c.atlas473, u) << ra << " " << dec;
      EXPECT_GE(c.atlas26, 1);
      EXPECT_LE(c.atlas26, 26);
      EXPECT_GE(c.atlas473, 1);
      EXPECT_LE(c.atlas473, 473);
    }
  }
}

// Delta T from the polynomials of Espenak and Meeus: their values where a span starts, and no
// step of more than a second where one span gives way to the next.
TEST(DeltaT, EspenakMeeusPolynomials) {
  const auto at_year = [](double y) {
    const double seconds = (y - 2000) * 31556952.0 + 946684800.0;
    return almanac::DeltaT(almanac::Instant{duration<double>{seconds}});
  };
  EXPECT_NEAR(at_year(1600), 120, 1e-9);
  EXPECT_NEAR(at_year(1900), -2.79, 1e-9);
  EXPECT_NEAR(at_year(1950), 29.07, 1e-9);
  EXPECT_NEAR(at_year(2000), 63.86, 1e-9);
  EXPECT_NEAR(at_year(2005), 62.92 + 0.32217 * 5 + 0.005589 * 25, 1e-9);
  EXPECT_NEAR(at_year(2200), -20 + 32 * 3.8 * 3.8, 1e-9);
  for (const double edge :
       {1700.0, 1800.0, 1860.0, 1900.0, 1920.0, 1941.0, 1961.0, 1986.0, 2005.0, 2050.0, 2150.0}) {
    EXPECT_NEAR(at_year(edge - 1e-6), at_year(edge), 1.0) << edge;
  }
}

}  // namespace
