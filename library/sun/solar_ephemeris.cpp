#include "library/sun/solar_ephemeris.h"

#include <cmath>

#include "library/core/constants.h"
#include "library/core/numeric.h"
#include "library/core/result_texts.h"
#include "library/core/text_io.h"
#include "library/ephemeris/context.h"
#include "library/ephemeris/ecliptic_equatorial.h"
#include "library/ephemeris/solar_position.h"
#include "library/sun/sunrise.h"
#include "library/timecoord/greenwich_time.h"
#include "library/timecoord/rise_set_geometry.h"

namespace nuvari {
namespace {

constexpr double kSemiDiameterAtOneUnit = 961.15876;  // arc seconds

// "271 57 56": plain numbers separated by blanks.
void WritePlainTriple(component::TextPtr& variable, const Sexagesimal& parts) {
  ResultText text;
  text.Plain(parts.whole).Append(u' ').Plain(parts.minutes).Append(u' ').Plain(parts.seconds);
  WriteText(variable, text.view());
}

// "18 08 32": two-digit numbers separated by blanks.
ResultText TwoDigitTriple(const Sexagesimal& parts) {
  ResultText text;
  text.TwoDigit(parts.whole)
      .Append(u' ')
      .TwoDigit(parts.minutes)
      .Append(u' ')
      .TwoDigit(parts.seconds);
  return text;
}

// " 7h 23m 22s".
void WriteClockTime(component::TextPtr& variable, const ClockTime& t) {
  ResultText text;
  text.BlankLed(t.h).Append(u'h').BlankLed(t.m).Append(u'm').BlankLed(t.s).Append(u's');
  WriteText(variable, text.view());
}

// " 121° 40'": degrees and minutes after the seconds are rounded into them.
void WriteAzimuth(component::TextPtr& variable, double radians) {
  const Sexagesimal parts = SplitRoundedSexagesimal(CalcDegrees(radians));
  ResultText text;
  text.BlankLed(parts.whole).Append(kDegreeSign).BlankLed(parts.minutes).Append(u'\'');
  WriteText(variable, text.view());
}

// " 5h 36m": whole hours and minutes of decimal hours, truncated.
void WriteTwilight(component::TextPtr& variable, double v) {
  ResultText text;
  text.BlankLed(Int(v)).Append(u'h').BlankLed(Int((v - Int(v)) * 60)).Append(u'm');
  WriteText(variable, text.view());
}

// The local calendar date of the call: from Pdate (month and day strict, swapped by edate, the
// year lenient) or, for userealtime "Y", from the system date text, every field lenient.
void ReadLocalDate(std::u16string_view Pdate, std::u16string_view userealtime, Bool16 edate,
                   SunObserver& observer) {
  if (IsExactly(userealtime, u"Y")) {
    char16_t buffer[16];
    const std::u16string_view date = SystemDateText(ReadClock(), buffer);
    observer.month = LenientNumber(Chars1To2(date));
    observer.day = LenientNumber(Chars4To5(date));
    observer.year = LenientNumber(LastFour(date));
    return;
  }
  if (IsTrue(edate)) {
    observer.month = StrictNumber(Chars4To5(Pdate), "month field of Pdate");
    observer.day = StrictNumber(Chars1To2(Pdate), "day field of Pdate");
  } else {
    observer.month = StrictNumber(Chars1To2(Pdate), "month field of Pdate");
    observer.day = StrictNumber(Chars4To5(Pdate), "day field of Pdate");
  }
  observer.year = LenientNumber(LastFour(Pdate));
}

}  // namespace

void CalcSun(double Pie, std::u16string_view Pdate, std::u16string_view Ptime, double plonz,
             double Ptz, double Platz, std::u16string_view PWE, std::u16string_view userealtime,
             std::u16string_view PSTD, component::TextPtr& TrueLongitude, double& TrueDistance,
             component::TextPtr& TrueRa, component::TextPtr& TrueDec,
             component::TextPtr& ApparentLongitude, component::TextPtr& ApparentRA,
             component::TextPtr& ApparentDeclination, component::TextPtr& AngDiameter,
             component::TextPtr& Sunrise, component::TextPtr& Sunset,
             component::TextPtr& AzimuthRising, component::TextPtr& AzimuthSetting,
             component::TextPtr& MorningTW, component::TextPtr& EveningTW, Bool16 edate) {
  // The observer, east-positive.
  SunObserver observer{};
  observer.phi = CalcRadians(Platz);
  const double lon = IsExactly(PWE, u"W") ? -plonz : plonz;
  observer.lon_hours = lon / 15;
  ReadLocalDate(Pdate, userealtime, edate, observer);

  // The instant: Greenwich date with the day fraction, then its day number.
  const double D = GreenwichInstantOf(userealtime, Pdate, Ptime, Ptz, edate).day_number;
  EphemerisContext context{Pie, D};

  // True geometric position.
  const SolarPositionResult sun = SolarPosition(D);
  WritePlainTriple(TrueLongitude, SplitRoundedSexagesimal(CalcDegrees(sun.lambda)));
  TrueDistance = RoundToDecimals(sun.R, 5);
  const EquatorialPosition true_position = EclipticToEquatorial(context, sun.lambda, 0);
  WritePlainTriple(TrueRa, SplitRoundedSexagesimal(CalcDegrees(true_position.alpha / 15)));
  WritePlainTriple(TrueDec, SplitRoundedSexagesimal(CalcDegrees(true_position.delta)));

  // Apparent position: nutation in longitude and aberration; not reduced into 0..360.
  const double apparent_longitude =
      CalcDegrees(sun.lambda) + InstantNutation(context).dpsi - kAberration;
  WritePlainTriple(ApparentLongitude, SplitSexagesimal(apparent_longitude));
  const EquatorialPosition apparent =
      EclipticToEquatorial(context, CalcRadians(apparent_longitude), 0);
  WriteText(ApparentRA, TwoDigitTriple(SplitSexagesimal(CalcDegrees(apparent.alpha / 15))).view());
  const double apparent_declination = CalcDegrees(apparent.delta);
  const Sexagesimal declination = SplitSexagesimal(apparent_declination);
  ResultText declination_text = TwoDigitTriple(declination);
  // A declination between -1 and 0 degrees keeps the minus of its zero degrees and gets no "+".
  if (declination.whole >= 0 && !std::signbit(declination.whole)) declination_text.Prepend(u'+');
  WriteText(ApparentDeclination, declination_text.view());

  ResultText diameter;
  diameter.Masked(kSemiDiameterAtOneUnit / sun.R * 2 / 60, 4);
  WriteText(AngDiameter, diameter.view());

  // Rising and setting; a Sun that does not rise or set ends the call here.
  const SunRiseSetResult events = SunRiseSet(context, D, observer);
  if (events.status != kRisesAndSets) {
    WriteText(Sunrise, u"ERROR");
    WriteText(Sunset, u"ERROR");
    return;
  }
  const ClockTime rise = LocalClockTime(events.rise_ut, Ptz, PWE, PSTD);
  const ClockTime set = LocalClockTime(events.set_ut, Ptz, PWE, PSTD);
  WriteClockTime(Sunrise, rise);
  WriteClockTime(Sunset, set);
  WriteAzimuth(AzimuthRising, events.Ar);
  WriteAzimuth(AzimuthSetting, events.As);

  const TwilightTimes twilight = SunTwilight(rise, set, Platz, apparent_declination);
  if (!twilight.ok) {
    WriteText(MorningTW, u"* ERROR *");
    WriteText(EveningTW, u"* ERROR *");
    return;
  }
  WriteTwilight(MorningTW, twilight.morning);
  WriteTwilight(EveningTW, twilight.evening);
}

}  // namespace nuvari
