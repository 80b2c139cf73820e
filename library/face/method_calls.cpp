#include "library/face/method_calls.h"

#include "library/core/calendar.h"
#include "library/core/numeric.h"
#include "library/core/result_texts.h"
#include "library/face/call_inputs.h"
#include "library/face/text_io.h"
#include "library/moon/lunar_ephemeris.h"
#include "library/planets/planet_ephemeris.h"
#include "library/sun/solar_ephemeris.h"
#include "library/timecoord/greenwich_time.h"
#include "library/timecoord/precession.h"
#include "library/timecoord/rise_set_geometry.h"
#include "library/timecoord/sidereal_time.h"

namespace nuvari {
namespace {

// Writes the Sun's results into the caller's variables, each as it is handed over.
class SunTexts final : public SunResults {
 public:
  SunTexts(component::TextPtr& TrueLongitude, double& TrueDistance, component::TextPtr& TrueRa,
           component::TextPtr& TrueDec, component::TextPtr& ApparentLongitude,
           component::TextPtr& ApparentRA, component::TextPtr& ApparentDeclination,
           component::TextPtr& AngDiameter, component::TextPtr& Sunrise, component::TextPtr& Sunset,
           component::TextPtr& AzimuthRising, component::TextPtr& AzimuthSetting,
           component::TextPtr& MorningTW, component::TextPtr& EveningTW) noexcept
      : TrueLongitude_(TrueLongitude),
        TrueDistance_(TrueDistance),
        TrueRa_(TrueRa),
        TrueDec_(TrueDec),
        ApparentLongitude_(ApparentLongitude),
        ApparentRA_(ApparentRA),
        ApparentDeclination_(ApparentDeclination),
        AngDiameter_(AngDiameter),
        Sunrise_(Sunrise),
        Sunset_(Sunset),
        AzimuthRising_(AzimuthRising),
        AzimuthSetting_(AzimuthSetting),
        MorningTW_(MorningTW),
        EveningTW_(EveningTW) {}

  void Place(const SunPlace& p) override {
    WriteText(TrueLongitude_, PlainTripleText(SplitRoundedSexagesimal(p.true_longitude)).view());
    TrueDistance_ = p.true_distance;
    WriteText(TrueRa_, PlainTripleText(SplitRoundedSexagesimal(p.true_ra)).view());
    WriteText(TrueDec_, PlainTripleText(SplitRoundedSexagesimal(p.true_dec)).view());
    WriteText(ApparentLongitude_, PlainTripleText(SplitSexagesimal(p.apparent_longitude)).view());
    WriteText(ApparentRA_, TwoDigitTripleText(SplitSexagesimal(p.apparent_ra)).view());
    WriteText(ApparentDeclination_,
              SignedTwoDigitTripleText(SplitSexagesimal(p.apparent_declination)).view());
    ResultText diameter;
    diameter.Masked(p.diameter, 4);
    WriteText(AngDiameter_, diameter.view());
  }
  void NoRiseOrSet() override {
    WriteText(Sunrise_, u"ERROR");
    WriteText(Sunset_, u"ERROR");
  }
  void Events(const SunEvents& e) override {
    WriteText(Sunrise_, ClockTimeText(e.rise.h, e.rise.m, e.rise.s).view());
    WriteText(Sunset_, ClockTimeText(e.set.h, e.set.m, e.set.s).view());
    WriteText(AzimuthRising_, DegreesMinutesText(e.rise_azimuth, Seconds::kRoundedIn).view());
    WriteText(AzimuthSetting_, DegreesMinutesText(e.set_azimuth, Seconds::kRoundedIn).view());
  }
  void NoTwilight() override {
    WriteText(MorningTW_, u"* ERROR *");
    WriteText(EveningTW_, u"* ERROR *");
  }
  void Twilight(double morning, double evening) override {
    WriteText(MorningTW_, HoursMinutesText(morning).view());
    WriteText(EveningTW_, HoursMinutesText(evening).view());
  }

 private:
  component::TextPtr& TrueLongitude_;
  double& TrueDistance_;
  component::TextPtr& TrueRa_;
  component::TextPtr& TrueDec_;
  component::TextPtr& ApparentLongitude_;
  component::TextPtr& ApparentRA_;
  component::TextPtr& ApparentDeclination_;
  component::TextPtr& AngDiameter_;
  component::TextPtr& Sunrise_;
  component::TextPtr& Sunset_;
  component::TextPtr& AzimuthRising_;
  component::TextPtr& AzimuthSetting_;
  component::TextPtr& MorningTW_;
  component::TextPtr& EveningTW_;
};

}  // namespace

void CalcSunCall(double Pie, std::u16string_view Pdate, std::u16string_view Ptime, double plonz,
                 double Ptz, double Platz, std::u16string_view PWE, std::u16string_view userealtime,
                 std::u16string_view PSTD, component::TextPtr& TrueLongitude, double& TrueDistance,
                 component::TextPtr& TrueRa, component::TextPtr& TrueDec,
                 component::TextPtr& ApparentLongitude, component::TextPtr& ApparentRA,
                 component::TextPtr& ApparentDeclination, component::TextPtr& AngDiameter,
                 component::TextPtr& Sunrise, component::TextPtr& Sunset,
                 component::TextPtr& AzimuthRising, component::TextPtr& AzimuthSetting,
                 component::TextPtr& MorningTW, component::TextPtr& EveningTW, Bool16 edate) {
  const Observer observer{Platz, plonz, DirectionOf(PWE), Ptz, ZoneTimeOf(PSTD)};
  LocalInstant local{};
  LocalInstant date{};
  if (UsesClock(userealtime)) {
    // One reading of the clock; the local date of the events is read back from the clock's
    // date text, every field leniently.
    const ClockReading clock = ReadClock();
    local = InstantOfClock(clock);
    char16_t buffer[16];
    ReadDateText(
        SystemDateText(clock, buffer),
        {FieldRule::kLenient, FieldRule::kLenient, FieldRule::kLenient, DayOrder::kMonthFirst},
        date);
  } else {
    // Month and day strictly, swapped by edate; the year strictly as well (its lenient reading
    // agrees wherever the strict one succeeds).
    ReadStrictInstant(Pdate, Ptime, edate, local);
    date = local;
  }
  SunTexts texts(TrueLongitude, TrueDistance, TrueRa, TrueDec, ApparentLongitude, ApparentRA,
                 ApparentDeclination, AngDiameter, Sunrise, Sunset, AzimuthRising, AzimuthSetting,
                 MorningTW, EveningTW);
  CalcSun(Pie, observer, local, date, texts);
}

void CalcJulianCall(double Jday, std::int16_t jmonth, std::int16_t jyear, double& DJD,
                    std::u16string_view ClearFlag) {
  if (IsExactly(ClearFlag, u"N")) return;
  DJD = DayNumber(Jday, jmonth, jyear);
}

void CalcHourAngleCall(std::u16string_view Pdate, std::u16string_view Ptime,
                       std::u16string_view PSTD, std::u16string_view PWE,
                       std::u16string_view userealtime, double Lng, double Ptz, double RAhours,
                       double RAminutes, double RAseconds, double& hah, double& ham, double& has) {
  LocalInstant local{};
  if (UsesClock(userealtime)) {
    local = InstantOfClock(ReadClock());
  } else {
    ReadDateText(Pdate,
                 {FieldRule::kStrictInt16, FieldRule::kStrict, FieldRule::kStrictInt16,
                  DayOrder::kMonthFirst},
                 local);
    ReadTimeText(Ptime, local);
  }
  CalcHourAngle(local, ZoneTimeOf(PSTD), DirectionOf(PWE), Lng, Ptz, RAhours, RAminutes, RAseconds,
                hah, ham, has);
}

void RiseSetCall(double& Lng, std::u16string_view PSTD, std::u16string_view Pdate, double Platz,
                 double Ptz, std::u16string_view userealtime, double RAhours, double RAminutes,
                 double RAseconds, double DECdegrees, double DECminutes, double DECseconds,
                 float& err1, component::TextPtr& RiseTime, component::TextPtr& setTime) {
  RiseSetLongitudeHours(Lng);
  // The clock's date is read as its date text, strictly like Pdate.
  char16_t clock_text[16];
  const std::u16string_view date_text =
      UsesClock(userealtime) ? SystemDateText(ReadClock(), clock_text) : Pdate;
  LocalInstant date{};
  ReadDateText(
      date_text,
      {FieldRule::kStrictInt16, FieldRule::kStrict, FieldRule::kStrictInt16, DayOrder::kMonthFirst},
      date);
  const FixedRiseSet r = RiseSet(Lng, ZoneTimeOf(PSTD), date, Platz, Ptz, RAhours, RAminutes,
                                 RAseconds, DECdegrees, DECminutes, DECseconds);
  err1 = static_cast<float>(r.status);
  if (r.status != kRisesAndSets) return;
  WriteText(RiseTime, ClockText(r.rise_hour, r.rise_minute).view());
  WriteText(setTime, ClockText(r.set_hour, r.set_minute).view());
}

void PrecessionCall(std::u16string_view Pyear, std::u16string_view Pmonth, std::u16string_view Pday,
                    double& RAhours, double& RAminutes, double& RAseconds, double& DECdegrees,
                    double& DECminutes, double& DECseconds, double EPOCH) {
  const std::int16_t y = LenientInt16(Pyear, "the year Pyear of the target date",
                                      "it is read as its leading number, such as 2000");
  const std::int16_t m = LenientInt16(Pmonth, "the month Pmonth of the target date",
                                      "it is read as its leading number, 1 to 12");
  const double d = LenientNumber(Pday);
  Precession(y, m, d, RAhours, RAminutes, RAseconds, DECdegrees, DECminutes, DECseconds, EPOCH);
}

void ConvertToGMTCall(std::u16string_view userealtime, std::u16string_view Pdate,
                      std::u16string_view Ptime, double Ptz, Bool16 edate, double& GMTHour,
                      double& GMTMinute, double& GMTMONTH, double& GMTDay, double& GMTYEAR,
                      Bool16& nd, Bool16& pd) {
  nd = kFalse;
  pd = kFalse;
  // The outputs follow the computation field by field: a failure leaves the fields set before
  // it and the rest as the caller passed them.
  GreenwichTime time{{GMTMONTH, GMTDay, GMTYEAR, GMTHour, GMTMinute}};
  const auto write_back = [&] {
    GMTMONTH = time.at.month;
    GMTDay = time.at.day;
    GMTYEAR = time.at.year;
    GMTHour = time.at.hour;
    GMTMinute = time.at.minute;
    nd = time.next_day ? kTrue : kFalse;
    pd = time.previous_day ? kTrue : kFalse;
  };
  try {
    if (UsesClock(userealtime)) {
      time.at = InstantOfClock(ReadClock());
    } else {
      ReadStrictInstant(Pdate, Ptime, edate, time.at);
    }
    ShiftToGreenwich(Ptz, time);
  } catch (...) {
    write_back();
    throw;
  }
  write_back();
}

void CalcMoonCall(double Pie, std::u16string_view Pdate, std::u16string_view Ptime, double& Lng,
                  double Ptz, double Platz, std::u16string_view PWE, component::TextPtr& Lmoon,
                  component::TextPtr& Latmoon, component::TextPtr& RaMoon,
                  component::TextPtr& DecMoon, double& Distancetomoon, component::TextPtr& AngDiam,
                  double& Phase, component::TextPtr& Moonrise, component::TextPtr& Moonset,
                  component::TextPtr& AzimuthofRise, component::TextPtr& AzimuthofSet,
                  component::TextPtr& Parallax, Bool16 edate) {
  LocalInstant local{};
  ReadStrictInstant(Pdate, Ptime, edate, local);
  const MoonEphemeris moon = CalcMoon(Pie, local, Lng, Ptz, Platz, DirectionOf(PWE));
  // Each text is written as soon as the one before it is, so a text that cannot be formed
  // leaves the earlier outputs written and the later ones as the caller passed them.
  WriteText(Lmoon, BlankLedDegreesText(moon.longitude).view());
  WriteText(Latmoon, BlankLedDegreesText(moon.latitude).view());
  WriteText(RaMoon, TwoDigitHoursText(moon.ra).view());
  WriteText(DecMoon, SignedTwoDigitDegreesText(moon.declination).view());
  WriteText(Parallax, BlankLedDegreesText(moon.parallax).view());
  Distancetomoon = moon.distance;
  WriteText(AngDiam, BlankLedDegreesText(moon.diameter).view());
  Phase = moon.phase;
  if (moon.status != kRisesAndSets) {
    // The Moon stays above or below the horizon, or the observer is at a pole: the azimuths
    // keep what the caller passed.
    WriteText(Moonrise, u"* ERROR *");
    WriteText(Moonset, u"* ERROR *");
    return;
  }
  WriteText(Moonrise, HoursMinutesText(moon.rise_hours, moon.rise_minutes).view());
  WriteText(Moonset, HoursMinutesText(moon.set_hours, moon.set_minutes).view());
  WriteText(AzimuthofRise, DegreesMinutesText(moon.rise_azimuth, Seconds::kDropped).view());
  WriteText(AzimuthofSet, DegreesMinutesText(moon.set_azimuth, Seconds::kDropped).view());
  if (moon.no_rise) {
    WriteText(Moonrise, u"No Moonrise");
    WriteText(AzimuthofRise, u"");
  }
  if (moon.no_set) {
    WriteText(Moonset, u"No Moonset");
    WriteText(AzimuthofSet, u"");
  }
}

void CalcPlanetsCall(double Pie, std::u16string_view Pdate, std::u16string_view Ptime, double Ptz,
                     std::int16_t IP, component::TextPtr& HLongitude, component::TextPtr& HLatitude,
                     double& RadiusVector, component::TextPtr& GLongitude,
                     component::TextPtr& GLatitude, double& DisEarth, component::TextPtr& Ra,
                     component::TextPtr& Declination, double& AngularSize, double& Elongation,
                     double& Phase, double& Magnitude, Bool16 edate) {
  LocalInstant local{};
  ReadStrictInstant(Pdate, Ptime, edate, local);
  const PlanetEphemeris p = CalcPlanets(Pie, local, Ptz, IP);
  WriteText(HLongitude, BlankLedDegreesText(CalcDegrees(p.heliocentric_longitude)).view());
  WriteText(HLatitude, BlankLedDegreesText(CalcDegrees(p.heliocentric_latitude)).view());
  RadiusVector = p.radius_vector;
  WriteText(GLongitude, BlankLedDegreesText(CalcDegrees(p.geocentric_longitude)).view());
  WriteText(GLatitude, BlankLedDegreesText(CalcDegrees(p.geocentric_latitude)).view());
  DisEarth = p.earth_distance;
  WriteText(Ra, TwoDigitHoursText(CalcDegrees(p.ra / 15)).view());
  WriteText(Declination, SignedTwoDigitDegreesText(CalcDegrees(p.declination)).view());
  Elongation = p.elongation;
  AngularSize = p.angular_size;
  Phase = p.phase;
  Magnitude = p.magnitude;
}

}  // namespace nuvari
