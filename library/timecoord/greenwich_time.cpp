#include "library/timecoord/greenwich_time.h"

#include <cstdint>

#include "library/core/calendar.h"
#include "library/core/text_io.h"

namespace nuvari {
namespace {

// Moves the Greenwich date held in the outputs by `days` (+1 or -1) through the day number.
void MoveDate(double days, double& GMTMONTH, double& GMTDay, double& GMTYEAR, Bool16& flag) {
  const std::int16_t month = RoundToInt16(GMTMONTH, "month of the date");
  const std::int16_t year = RoundToInt16(GMTYEAR, "year of the date");
  double dj = 0;
  CalcJulian(GMTDay, month, year, dj, u"Y");
  dj = dj + days;
  flag = kTrue;
  std::int16_t yr = 0;
  std::int16_t mn = 0;
  double dy = 0;
  CalcCalendarDate(dj, yr, mn, dy);
  GMTYEAR = yr;
  GMTMONTH = mn;
  GMTDay = dy;
}

}  // namespace

void ConvertToGMT(std::u16string_view userealtime, std::u16string_view Pdate,
                  std::u16string_view Ptime, double Ptz, Bool16 edate, double& GMTHour,
                  double& GMTMinute, double& GMTMONTH, double& GMTDay, double& GMTYEAR, Bool16& nd,
                  Bool16& pd) {
  nd = kFalse;
  pd = kFalse;
  if (IsExactly(userealtime, u"Y")) {
    const ClockReading clock = ReadClock();
    GMTMONTH = clock.month;
    GMTDay = clock.day;
    GMTYEAR = clock.year;
    GMTHour = clock.hour;
    GMTMinute = clock.minute;
  } else {
    if (IsTrue(edate)) {
      GMTMONTH = StrictNumber(Chars4To5(Pdate), "month field of Pdate");
      GMTDay = StrictNumber(Chars1To2(Pdate), "day field of Pdate");
    } else {
      GMTMONTH = StrictNumber(Chars1To2(Pdate), "month field of Pdate");
      GMTDay = StrictNumber(Chars4To5(Pdate), "day field of Pdate");
    }
    GMTYEAR = StrictNumber(LastFour(Pdate), "year field of Pdate");
    GMTHour = StrictNumber(Chars1To2(Ptime), "hour field of Ptime");
    GMTMinute = StrictNumber(Chars4To5(Ptime), "minute field of Ptime");
  }
  // The hour wraps once, so the date moves by at most one day.
  if (Ptz > 0) {
    GMTHour = GMTHour + Ptz;
    if (GMTHour >= 24) {
      GMTHour = GMTHour - 24;
      MoveDate(1, GMTMONTH, GMTDay, GMTYEAR, nd);
    }
  }
  if (Ptz < 0) {
    GMTHour = GMTHour + Ptz;
    if (GMTHour < 0) {
      GMTHour = GMTHour + 24;
      MoveDate(-1, GMTMONTH, GMTDay, GMTYEAR, pd);
    }
  }
  GMTDay = GMTDay + (GMTMinute / 60 + GMTHour) / 24;
}

GreenwichInstant GreenwichInstantOf(std::u16string_view userealtime, std::u16string_view Pdate,
                                    std::u16string_view Ptime, double Ptz, Bool16 edate) {
  double hour = 0;
  double minute = 0;
  double month = 0;
  double day = 0;
  double year = 0;
  Bool16 next_day = kFalse;
  Bool16 previous_day = kFalse;
  ConvertToGMT(userealtime, Pdate, Ptime, Ptz, edate, hour, minute, month, day, year, next_day,
               previous_day);
  GreenwichInstant instant{};
  instant.month = RoundToInt16(month, "Greenwich month");
  instant.year = RoundToInt16(year, "Greenwich year");
  instant.day = day;
  instant.day_number = DayNumber(instant.day, instant.month, instant.year);
  return instant;
}

}  // namespace nuvari
