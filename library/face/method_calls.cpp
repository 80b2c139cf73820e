/*
 * Turns the raw arguments of the public methods into plain values, runs the computation and puts
 * the results into the caller's variables. Flags and date texts are read first, into an Observer
 * and a LocalInstant. The Sun, Moon and planet computations then hand their results to a sink
 * object that holds references to the caller's variables and formats the texts at each hand-over,
 * while the other calls pass plain numbers or use a returned result. Nothing is rolled back: when
 * a step throws, what was already written stays written.
 */
#include "library/face/method_calls.h"

#include "library/core/calendar.h"
#include "library/core/observer.h"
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

// The caller's variables of CalcSun's results.
struct SunVariables {
  // These references are bound by position from the braced list in CalcSunCall. Neighbours share a
  // type, so a changed order here without the same change there still compiles and sends texts to
  // the wrong variables.
  component::TextPtr& TrueLongitude;
  double& TrueDistance;
  component::TextPtr& TrueRa;
  component::TextPtr& TrueDec;
  component::TextPtr& ApparentLongitude;
  component::TextPtr& ApparentRA;
  component::TextPtr& ApparentDeclination;
  component::TextPtr& AngDiameter;
  component::TextPtr& Sunrise;
  component::TextPtr& Sunset;
  component::TextPtr& AzimuthRising;
  component::TextPtr& AzimuthSetting;
  component::TextPtr& MorningTW;
  component::TextPtr& EveningTW;
};

// Writes the Sun's results into the caller's variables, each as it is handed over.
class SunTexts final : public SunResults {
 public:
  explicit SunTexts(const SunVariables& v) noexcept : v_(v) {}

  // The three true coordinates are split with rounding and the three apparent ones by the plain
  // split. The two can differ in the last place shown, so the helpers are not interchangeable.
  void Place(const SunPlace& p) override {
    WriteText(v_.TrueLongitude, PlainTripleText(SplitRoundedSexagesimal(p.true_longitude)).view());
    v_.TrueDistance = p.true_distance;
    WriteText(v_.TrueRa, PlainTripleText(SplitRoundedSexagesimal(p.true_ra)).view());
    WriteText(v_.TrueDec, PlainTripleText(SplitRoundedSexagesimal(p.true_dec)).view());
    WriteText(v_.ApparentLongitude, PlainTripleText(SplitSexagesimal(p.apparent_longitude)).view());
    WriteText(v_.ApparentRA, TwoDigitTripleText(SplitSexagesimal(p.apparent_ra)).view());
    WriteText(v_.ApparentDeclination,
              SignedTwoDigitTripleText(SplitSexagesimal(p.apparent_declination)).view());
    ResultText diameter;
    diameter.Masked(p.diameter, 4);
    WriteText(v_.AngDiameter, diameter.view());
  }
  // Both azimuths keep what the caller passed. The word stands here without the asterisks that the
  // twilight texts and the Moon's texts carry, and a host that compares the text sees the
  // difference.
  void NoRiseOrSet() override {
    WriteText(v_.Sunrise, u"ERROR");
    WriteText(v_.Sunset, u"ERROR");
  }
  // Times are written with their seconds, and the seconds of the azimuths are rounded into the
  // minutes, whereas the Moon's azimuths drop them.
  void Events(const SunEvents& e) override {
    WriteText(v_.Sunrise, ClockTimeText(e.rise.h, e.rise.m, e.rise.s).view());
    WriteText(v_.Sunset, ClockTimeText(e.set.h, e.set.m, e.set.s).view());
    WriteText(v_.AzimuthRising, DegreesMinutesText(e.rise_azimuth, Seconds::kRoundedIn).view());
    WriteText(v_.AzimuthSetting, DegreesMinutesText(e.set_azimuth, Seconds::kRoundedIn).view());
  }
  // Touches the twilight pair alone, so Sunrise and Sunset keep what an earlier hand-over wrote.
  void NoTwilight() override {
    WriteText(v_.MorningTW, u"* ERROR *");
    WriteText(v_.EveningTW, u"* ERROR *");
  }
  void Twilight(double morning, double evening) override {
    WriteText(v_.MorningTW, HoursMinutesText(morning).view());
    WriteText(v_.EveningTW, HoursMinutesText(evening).view());
  }

 private:
  // Copies the references, not the variables behind them. The braced temporary given to the
  // constructor may therefore vanish, but the caller's variables must outlive this object.
  SunVariables v_;
};

// The caller's variables of CalcMoon's results, the longitude among them.
struct MoonVariables {
  // Input and output at once: it carries the observer's longitude into the call and may come back
  // with another sign. The order of the fields must match the braced list in CalcMoonCall.
  double& Lng;
  component::TextPtr& Lmoon;
  component::TextPtr& Latmoon;
  component::TextPtr& RaMoon;
  component::TextPtr& DecMoon;
  double& Distancetomoon;
  component::TextPtr& AngDiam;
  double& Phase;
  component::TextPtr& Moonrise;
  component::TextPtr& Moonset;
  component::TextPtr& AzimuthofRise;
  component::TextPtr& AzimuthofSet;
  component::TextPtr& Parallax;
};

// Writes the Moon's results into the caller's variables, each as it is handed over: a text that
// cannot be formed leaves the earlier outputs written and the later ones as the caller passed
// them.
class MoonTexts final : public MoonResults {
 public:
  MoonTexts(const MoonVariables& v, const Observer& observer) noexcept
      : v_(v), observer_(observer) {}

  // The new longitude is computed from the observer's copy, not from the caller's variable, so
  // writing it does not feed back into the calculation and a second hand-over would not turn the
  // sign again.
  void Place(const MoonPlace& p) override {
    // The interface negates a western longitude in the caller's variable once the Greenwich
    // instant is formed, which the first hand-over proves.
    if (observer_.direction == Direction::kWest) v_.Lng = EastLongitude(observer_);
    WriteText(v_.Lmoon, BlankLedDegreesText(p.longitude).view());
    WriteText(v_.Latmoon, BlankLedDegreesText(p.latitude).view());
    WriteText(v_.RaMoon, TwoDigitHoursText(p.ra).view());
    WriteText(v_.DecMoon, SignedTwoDigitDegreesText(p.declination).view());
    WriteText(v_.Parallax, BlankLedDegreesText(p.parallax).view());
    v_.Distancetomoon = p.distance;
    WriteText(v_.AngDiam, BlankLedDegreesText(p.diameter).view());
    v_.Phase = p.phase;
  }
  // The azimuths keep what the caller passed.
  void NoRiseOrSet() override {
    WriteText(v_.Moonrise, u"* ERROR *");
    WriteText(v_.Moonset, u"* ERROR *");
  }
  // Both events are written as if they took place, then the missing ones are replaced. With
  // no_rise set and no_set clear, Moonrise ends as "No Moonrise" and its azimuth text is replaced
  // too, while Moonset and its azimuth keep their values. The two flags are tested independently,
  // so both may apply.
  void Events(const MoonEvents& e) override {
    WriteText(v_.Moonrise, HoursMinutesText(e.rise_hours, e.rise_minutes).view());
    WriteText(v_.Moonset, HoursMinutesText(e.set_hours, e.set_minutes).view());
    WriteText(v_.AzimuthofRise, DegreesMinutesText(e.rise_azimuth, Seconds::kDropped).view());
    WriteText(v_.AzimuthofSet, DegreesMinutesText(e.set_azimuth, Seconds::kDropped).view());
    // Must follow the four writes above, which would otherwise overwrite the notice with a clock
    // time.
    if (e.no_rise) {
      WriteText(v_.Moonrise, u"No Moonrise");
      WriteText(v_.AzimuthofRise, u"");
    }
    if (e.no_set) {
      WriteText(v_.Moonset, u"No Moonset");
      WriteText(v_.AzimuthofSet, u"");
    }
  }

 private:
  MoonVariables v_;
  // A copy taken before the results are written, so it keeps the longitude as the caller passed it
  // even after Place has changed the caller's variable.
  Observer observer_;
};

// The caller's variables of CalcPlanets' results.
struct PlanetVariables {
  // Bound by position from the list in CalcPlanetsCall. The last four are all double&, so the
  // compiler would not notice if two of them were exchanged.
  component::TextPtr& HLongitude;
  component::TextPtr& HLatitude;
  double& RadiusVector;
  component::TextPtr& GLongitude;
  component::TextPtr& GLatitude;
  double& DisEarth;
  component::TextPtr& Ra;
  component::TextPtr& Declination;
  double& AngularSize;
  double& Elongation;
  double& Phase;
  double& Magnitude;
};

// Writes a planet's results into the caller's variables in their order: a text that cannot be
// formed leaves the earlier outputs written and the later ones as the caller passed them.
class PlanetTexts final : public PlanetResults {
 public:
  explicit PlanetTexts(const PlanetVariables& v) noexcept : v_(v) {}

  void Place(const PlanetPlace& p) override {
    WriteText(v_.HLongitude, BlankLedDegreesText(p.heliocentric_longitude).view());
    WriteText(v_.HLatitude, BlankLedDegreesText(p.heliocentric_latitude).view());
    v_.RadiusVector = p.radius_vector;
    WriteText(v_.GLongitude, BlankLedDegreesText(p.geocentric_longitude).view());
    WriteText(v_.GLatitude, BlankLedDegreesText(p.geocentric_latitude).view());
    v_.DisEarth = p.earth_distance;
    WriteText(v_.Ra, TwoDigitHoursText(p.ra).view());
    WriteText(v_.Declination, SignedTwoDigitDegreesText(p.declination).view());
    // The last text is formed by now, and plain assignments of numbers cannot fail, so these four
    // outputs are written together or not at all.
    v_.Elongation = p.elongation;
    v_.AngularSize = p.angular_size;
    v_.Phase = p.phase;
    v_.Magnitude = p.magnitude;
  }

 private:
  PlanetVariables v_;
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
  // The braces take Platz before plonz, the reverse of the parameter order. Both are doubles, so
  // an exchange would compile and place the observer elsewhere.
  const Observer observer{Platz, plonz, DirectionOf(PWE), Ptz, ZoneTimeOf(PSTD)};
  // Two values are kept because the clock branch fills them by different routes: local is the
  // instant itself, date the day for which the events are sought.
  LocalInstant local{};
  LocalInstant date{};
  if (UsesClock(userealtime)) {
    // One reading of the clock; the local date of the events is read back from the clock's
    // date text, every field leniently.
    const ClockReading clock = ReadClock();
    local = InstantOfClock(clock);
    // Storage for the clock's date text, kept in scope until ReadDateText has finished with it.
    // The order is fixed as month first, since edate describes the caller's Pdate and has no say
    // over the clock's text.
    char16_t buffer[16];
    ReadDateText(
        SystemDateText(clock, buffer),
        {FieldRule::kLenient, FieldRule::kLenient, FieldRule::kLenient, DayOrder::kMonthFirst},
        date);
  } else {
    // Month and day strictly, swapped by edate; the year strictly as well (its lenient reading
    // agrees wherever the strict one succeeds).
    ReadStrictInstant(Pdate, Ptime, edate, local);
    // From texts there is a single reading, so the events use the same date as the position. If
    // the first two numbers of Pdate are 3 and 4, a true edate makes them day 3 of month 4, a
    // false one month 3, day 4.
    date = local;
  }
  SunTexts texts({TrueLongitude, TrueDistance, TrueRa, TrueDec, ApparentLongitude, ApparentRA,
                  ApparentDeclination, AngDiameter, Sunrise, Sunset, AzimuthRising, AzimuthSetting,
                  MorningTW, EveningTW});
  // The first step that can write a result: a date or time text refused above leaves all outputs
  // as the caller passed them.
  CalcSun(Pie, observer, local, date, texts);
}

void CalcJulianCall(double Jday, std::int16_t jmonth, std::int16_t jyear, double& DJD,
                    std::u16string_view ClearFlag) {
  // Returns before the date is looked at, so DJD keeps the caller's value and even an impossible
  // date raises no error.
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
    // This method has no edate, so the month comes first. The first and third fields must also
    // satisfy the 16-bit rule, unlike in ReadStrictInstant, which therefore cannot stand in here.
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
  // Works on the caller's own variable before the date is read, so its effect on Lng remains when
  // the date text is then refused. RiseSet below takes Lng as this step leaves it, which fixes the
  // order.
  RiseSetLongitudeHours(Lng);
  // The clock's date is read as its date text, strictly like Pdate.
  char16_t clock_text[16];
  // The clock is read only when the flag asks for it. The view may point into clock_text, which is
  // why that array is declared at function level and not inside a branch.
  const std::u16string_view date_text =
      UsesClock(userealtime) ? SystemDateText(ReadClock(), clock_text) : Pdate;
  LocalInstant date{};
  ReadDateText(
      date_text,
      {FieldRule::kStrictInt16, FieldRule::kStrict, FieldRule::kStrictInt16, DayOrder::kMonthFirst},
      date);
  const FixedRiseSet r = RiseSet(Lng, ZoneTimeOf(PSTD), date, Platz, Ptz, RAhours, RAminutes,
                                 RAseconds, DECdegrees, DECminutes, DECseconds);
  // Set for every status that RiseSet returns, before the test below, so the caller can tell the
  // outcomes apart.
  err1 = static_cast<float>(r.status);
  // Any other status leaves RiseTime and setTime as passed, possibly with texts from an earlier
  // call; a host has to look at err1 before it uses them.
  if (r.status != kRisesAndSets) return;
  WriteText(RiseTime, ClockText(r.rise_hour, r.rise_minute).view());
  WriteText(setTime, ClockText(r.set_hour, r.set_minute).view());
}

void PrecessionCall(std::u16string_view Pyear, std::u16string_view Pmonth, std::u16string_view Pday,
                    double& RAhours, double& RAminutes, double& RAseconds, double& DECdegrees,
                    double& DECminutes, double& DECseconds, double EPOCH) {
  // The three texts are read before any coordinate is touched, so a refused year or month leaves
  // the right ascension and declination unchanged.
  const std::int16_t y = LenientInt16(Pyear, "the year Pyear of the target date",
                                      "it is read as its leading number, such as 2000");
  const std::int16_t m = LenientInt16(Pmonth, "the month Pmonth of the target date",
                                      "it is read as its leading number, 1 to 12");
  const double d = LenientNumber(Pday);
  // The six coordinate variables are input and result in one. A second call with the same
  // variables starts from the already converted position, not from the original one.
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
  // Captures by reference, so it copies the state of time at the moment it is called, not at its
  // definition. That lets the failure path and the normal path share it.
  const auto write_back = [&] {
    GMTMONTH = time.at.month;
    GMTDay = time.at.day;
    GMTYEAR = time.at.year;
    GMTHour = time.at.hour;
    GMTMinute = time.at.minute;
    nd = time.next_day ? kTrue : kFalse;
    pd = time.previous_day ? kTrue : kFalse;
  };
  // time starts with the caller's own values, which makes the write-back harmless for fields not
  // yet reached. If Pdate is read and Ptime is refused before an hour is stored, the three date
  // outputs receive the local date while GMTHour and GMTMinute return unchanged.
  try {
    if (UsesClock(userealtime)) {
      time.at = InstantOfClock(ReadClock());
    } else {
      ReadStrictInstant(Pdate, Ptime, edate, time.at);
    }
    // Up to here time holds the local instant; the shift changes it in place. It must come after
    // the reading, which would overwrite its result.
    ShiftToGreenwich(Ptz, time);
  } catch (...) {
    write_back();
    // Passes on the same exception with its type intact, so the caller can still derive the
    // failure code from it.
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
  // Takes the longitude by value while Lng is still as passed; the sink below receives the
  // variable itself. This method has no PSTD parameter, hence the unmarked zone time.
  const Observer observer{Platz, Lng, DirectionOf(PWE), Ptz, ZoneTime::kUnmarked};
  MoonTexts texts({Lng, Lmoon, Latmoon, RaMoon, DecMoon, Distancetomoon, AngDiam, Phase, Moonrise,
                   Moonset, AzimuthofRise, AzimuthofSet, Parallax},
                  observer);
  CalcMoon(Pie, observer, local, texts);
}

void CalcPlanetsCall(double Pie, std::u16string_view Pdate, std::u16string_view Ptime, double Ptz,
                     std::int16_t IP, component::TextPtr& HLongitude, component::TextPtr& HLatitude,
                     double& RadiusVector, component::TextPtr& GLongitude,
                     component::TextPtr& GLatitude, double& DisEarth, component::TextPtr& Ra,
                     component::TextPtr& Declination, double& AngularSize, double& Elongation,
                     double& Phase, double& Magnitude, Bool16 edate) {
  LocalInstant local{};
  ReadStrictInstant(Pdate, Ptime, edate, local);
  // The places are geocentric: of the observer, the zone alone takes part.
  const Observer observer{0, 0, Direction::kUnmarked, Ptz, ZoneTime::kUnmarked};
  // Only binds references. The outputs stay untouched until CalcPlanets hands over a place, so an
  // error raised before that changes none of them.
  PlanetTexts texts({HLongitude, HLatitude, RadiusVector, GLongitude, GLatitude, DisEarth, Ra,
                     Declination, AngularSize, Elongation, Phase, Magnitude});
  CalcPlanets(Pie, observer, local, IP, texts);
}

}  // namespace nuvari
