/*
 * Runs one fixed demonstration per button. RunHandler picks the function for a Handler value; that
 * function gets its object from NewObject, keeps inputs and outputs in local variables and sends
 * the method's result code through Check. A failed creation or call is thrown as CallFailed and
 * becomes a message in RunHandler alone, so the handlers themselves read as straight success
 * paths. No state is kept here between two runs.
 */
#include "sample/handlers.h"

#include <cstdint>
#include <string>
#include <utility>

#include "platform/component/error_info.h"
#include "platform/component/text.h"
#include "sample/messages.h"

namespace sample {
namespace {

using component::Dispatch;
using component::HResult;
using component::Ptr;
using component::Text;
using nuvari::_nuvari1;

// A call that failed; ends the handler and becomes its report.
struct CallFailed {
  // An owned copy, so the name stays valid while the exception travels up.
  std::u16string method;
  HResult code;
  // Empty when the thread held no error information; the report then leaves the description out.
  std::u16string description;
};

// Takes the thread's error information before throwing, because unwinding releases the handler's
// objects and that could disturb it. The description counts only if the record holds a code other
// than kOk.
[[noreturn]] void Fail(std::u16string_view method, HResult code) {
  component::ErrorInfo info = component::TakeErrorInfo();
  throw CallFailed{std::u16string(method), code,
                   info.code != component::kOk ? std::move(info.description) : std::u16string()};
}

// A fresh object, with the thread's error information cleared so that a failure of the one
// call it will make is reported with that call's own description.
Ptr<_nuvari1> NewObject(ObjectSource& objects) {
  Ptr<_nuvari1> object;
  const HResult hr = objects.Create(object);
  // The error information is not yet cleared at this point, so the description left by the object
  // source still reaches the report.
  if (component::Failed(hr)) Fail(u"CreateInstance(nuvari1)", hr);
  // Success without an object counts as a failure too, so callers can use the returned pointer
  // without testing it.
  if (!object) Fail(u"CreateInstance(nuvari1)", component::kNoInterface);
  component::ClearErrorInfo();
  return object;
}

// Returns only if the code is no failure. The handlers rely on this: the lines after a Check read
// the outputs without a further test.
void Check(std::u16string_view method, HResult hr) {
  if (component::Failed(hr)) Fail(method, hr);
}

// The empty object that the non-numeric methods return; released should one ever come back.
struct EmptyResult {
  // The handlers declare their EmptyResult after the object, so this reference is released before
  // the object itself.
  Ptr<Dispatch> object;
  Dispatch** out() { return object.Put(); }
};

// Start value of the int16 truth variables; TruthText reads 0 as false and anything else as true.
constexpr std::int16_t kFalse = 0;

void AltAzm(ObjectSource& objects, const Presenter& present) {
  Ptr<_nuvari1> object = NewObject(objects);
  // The method takes addresses, so even fixed inputs need named variables. Being local, they start
  // afresh on each press, whatever a call may write into them.
  double platz = 51.25, hah = 12, ham = 14, has = 22, decd = 33, decm = 0, dec_s = 0;
  double alt = 0, azm = 0;
  EmptyResult result;
  Check(u"CalcAltAzm", object->CalcAltAzm(&platz, &hah, &ham, &has, &decd, &decm, &dec_s, &alt,
                                          &azm, result.out()));
  present(AltAzmMessage(alt, azm));
}

void JulGreg(ObjectSource& objects, const Presenter& present) {
  Ptr<_nuvari1> object = NewObject(objects);
  // Counted in days from Jan 0.5, 1900, the scale named in CalcJulianMessage, 30921.5 is 29 August
  // 1984. That is the date CalcJulian starts from, so the two buttons show the same conversion in
  // opposite directions.
  double djd = 30921.5;
  std::int16_t yr = 0, mn = 0;
  double dy = 0;
  EmptyResult result;
  Check(u"CalcCalendarDate", object->CalcCalendarDate(&djd, &yr, &mn, &dy, result.out()));
  // The method fills year, month, day; the message takes month, day, year. Month and year have the
  // same type, so a swap would still compile.
  present(JulGregMessage(mn, dy, yr));
}

void HourAngle(ObjectSource& objects, const Presenter& present) {
  Ptr<_nuvari1> object = NewObject(objects);
  Text pdate(u"12/22/1997"), ptime(u"22:00"), pstd(u"D"), pwe(u"W"), userealtime(u"N");
  double lng = 89, ptz = 5, ra_hours = 12, ra_minutes = 15, ra_seconds = 0;
  double hah = 0, ham = 0, has = 0;
  EmptyResult result;
  Check(u"CalcHourAngle",
        object->CalcHourAngle(pdate.address(), ptime.address(), pstd.address(), pwe.address(),
                              userealtime.address(), &lng, &ptz, &ra_hours, &ra_minutes,
                              &ra_seconds, &hah, &ham, &has, result.out()));
  present(HourAngleMessage(hah, ham, has));
}

void Chart(ObjectSource& objects, const Presenter& present) {
  Ptr<_nuvari1> object = NewObject(objects);
  double h = 12, mr = 20, d = 33, md = 15;
  // Both outputs are int16, which selects the NumberText overload that prints plain digits.
  std::int16_t s = 0, u = 0;
  EmptyResult result;
  Check(u"Chart", object->Chart(&h, &mr, &d, &md, &s, &u, result.out()));
  present(ChartMessage(s, u));
}

void ToUt(ObjectSource& objects, const Presenter& present) {
  Ptr<_nuvari1> object = NewObject(objects);
  Text userealtime(u"N"), pdate(u"12/22/1997"), ptime(u"22:00");
  double ptz = 5;
  std::int16_t edate = kFalse;
  // The method's signature requires all five variables, but month and year are not passed on to
  // the message.
  double gmt_hour = 0, gmt_minute = 0, gmt_month = 0, gmt_day = 0, gmt_year = 0;
  std::int16_t nd = kFalse, pd = kFalse;
  EmptyResult result;
  Check(u"ConvertToGMT",
        object->ConvertToGMT(userealtime.address(), pdate.address(), ptime.address(), &ptz, &edate,
                             &gmt_hour, &gmt_minute, &gmt_month, &gmt_day, &gmt_year, &nd, &pd,
                             result.out()));
  present(ToUtMessage(gmt_hour, gmt_minute, gmt_day, nd, pd));
}

void RiseSet(ObjectSource& objects, const Presenter& present) {
  Ptr<_nuvari1> object = NewObject(objects);
  double lng = 89;
  Text pstd(u"D"), pdate(u"12/22/1997");
  double platz = 39.8, ptz = 5;
  Text userealtime(u"N");
  double ra_hours = 12, ra_minutes = 22, ra_seconds = 0;
  double dec_degrees = 14, dec_minutes = 14, dec_seconds = 0;
  // Kept as a float to match the method's parameter; this also selects the float overload of
  // NumberText, with 7 significant digits.
  float err1 = 0;
  Text rise_time, set_time;
  EmptyResult result;
  Check(u"RiseSet", object->RiseSet(&lng, pstd.address(), pdate.address(), &platz, &ptz,
                                    userealtime.address(), &ra_hours, &ra_minutes, &ra_seconds,
                                    &dec_degrees, &dec_minutes, &dec_seconds, &err1,
                                    rise_time.address(), set_time.address(), result.out()));
  // The views point into the two Text variables, which outlive the building of the message.
  present(RiseSetMessage(err1, rise_time.view(), set_time.view()));
}

void CalcJulian(ObjectSource& objects, const Presenter& present) {
  Ptr<_nuvari1> object = NewObject(objects);
  // 29 August 1984: the day is a double and could carry a fraction, while month and year are
  // int16. On the scale from Jan 0.5, 1900 this date is 30921.5, and 30921.5 + 2415020 =
  // 2445941.5.
  double jday = 29;
  std::int16_t jmonth = 8, jyear = 1984;
  double djd = 0;
  Text clear_flag(u"Y");
  EmptyResult result;
  Check(u"CalcJulian",
        object->CalcJulian(&jday, &jmonth, &jyear, &djd, clear_flag.address(), result.out()));
  present(CalcJulianMessage(djd));
}

void FromDec(ObjectSource& objects, const Presenter& present) {
  Ptr<_nuvari1> object = NewObject(objects);
  // The method's outputs run from seconds up to whole units, the message the other way round. By
  // arithmetic 23.778 is 23, 46 and 40.8: 0.778 * 60 = 46.68, and 0.68 * 60 = 40.8.
  double x = 23.778, xs = 0, xm = 0, xd = 0;
  EmptyResult result;
  Check(u"ConvertFromDecimal", object->ConvertFromDecimal(&x, &xs, &xm, &xd, result.out()));
  present(FromDecMessage(xd, xm, xs));
}

void ToDec(ObjectSource& objects, const Presenter& present) {
  Ptr<_nuvari1> object = NewObject(objects);
  // Seconds come first here as well. 12 units and 35 minutes make 12 + 35/60, about 12.5833.
  double xs = 0, xm = 35, xd = 12, x = 0;
  EmptyResult result;
  Check(u"ConvertToDecimal", object->ConvertToDecimal(&xs, &xm, &xd, &x, result.out()));
  present(ToDecMessage(x));
}

void Precess(ObjectSource& objects, const Presenter& present) {
  Ptr<_nuvari1> object = NewObject(objects);
  Text pyear(u"2000"), pmonth(u"1"), pday(u"2");
  // These six variables are input and output at once, so the message below shows them as the call
  // left them. The minus sign of the declination is written on the degrees only.
  double ra_hours = 21, ra_minutes = 23, ra_seconds = 19.27;
  double dec_degrees = -4, dec_minutes = 0, dec_seconds = 5;
  double epoch = 1950;
  EmptyResult result;
  // The method replaces the coordinates it is given by the precessed ones.
  Check(u"Precession", object->Precession(pyear.address(), pmonth.address(), pday.address(),
                                          &ra_hours, &ra_minutes, &ra_seconds, &dec_degrees,
                                          &dec_minutes, &dec_seconds, &epoch, result.out()));
  present(PrecessMessage(ra_hours, ra_minutes, ra_seconds, dec_degrees, dec_minutes, dec_seconds));
}

// The variables of one CalcSun call: an observer west of Greenwich on standard time, the date and
// time from the text, the outputs empty.
struct SunCall {
  // Longitude, zone and latitude are neighbouring doubles, so the compiler accepts them in any
  // order; callers must keep to this one, as in 89.03, 6, 42.41.
  SunCall(std::u16string_view date, std::u16string_view time, double longitude, double zone,
          double latitude)
      : pdate(date), ptime(time), plonz(longitude), ptz(zone), platz(latitude) {}

  // Inputs and outputs are members rather than locals of Run, so that the caller can still read
  // the results through views after Run has returned.
  Text pdate, ptime;
  double plonz = 0, ptz = 0, platz = 0;
  Text pwe{u"W"}, userealtime{u"N"}, pstd{u"S"};
  Text true_longitude;
  double true_distance = 0;
  Text true_ra, true_dec, apparent_longitude, apparent_ra, apparent_declination, ang_diameter;
  Text sunrise, sunset, azimuth_rising, azimuth_setting, morning_tw, evening_tw;
  std::int16_t edate = kFalse;

  // Throws CallFailed on failure, so a normal return means that the outputs may be read. Many
  // arguments share a type, so their order must be checked by hand against the method's
  // declaration. The outputs are not reset here; the callers build a new SunCall for each run.
  void Run(_nuvari1& object) {
    EmptyResult result;
    Check(u"CalcSun",
          object.CalcSun(pdate.address(), ptime.address(), &plonz, &ptz, &platz, pwe.address(),
                         userealtime.address(), pstd.address(), true_longitude.address(),
                         &true_distance, true_ra.address(), true_dec.address(),
                         apparent_longitude.address(), apparent_ra.address(),
                         apparent_declination.address(), ang_diameter.address(), sunrise.address(),
                         sunset.address(), azimuth_rising.address(), azimuth_setting.address(),
                         morning_tw.address(), evening_tw.address(), &edate, result.out()));
  }
};

void Sun(ObjectSource& objects, const Presenter& present) {
  Ptr<_nuvari1> object = NewObject(objects);
  SunCall call(u"12/23/1997", u"12:15", 89.03, 6, 42.41);
  call.Run(*object.get());
  // The braces fill SunResults by position, so this order must follow its fields. The views refer
  // to `call`, which must live until the message is built.
  present(
      SunMessage({call.true_longitude.view(), call.true_distance, call.true_ra.view(),
                  call.true_dec.view(), call.apparent_longitude.view(), call.apparent_ra.view(),
                  call.apparent_declination.view(), call.ang_diameter.view(), call.sunrise.view(),
                  call.sunset.view(), call.azimuth_rising.view(), call.azimuth_setting.view(),
                  call.morning_tw.view(), call.evening_tw.view()}));
}

// Serves both as the input of the call and as the first line of the message.
constexpr std::u16string_view kPlanetName = u"JUP";

void Planet(ObjectSource& objects, const Presenter& present) {
  Ptr<_nuvari1> object = NewObject(objects);
  Text pdate(u"12/23/1997"), ptime(u"12:15");
  double lng = 89.03, ptz = 6, platz = 42.41;
  Text pwe(u"W"), planet(kPlanetName);
  // Passed next to the planet's name; another planet may need both values changed, so look at the
  // method's own declaration first.
  std::int16_t ip = 4;
  Text h_longitude, h_latitude;
  double radius_vector = 0;
  Text g_longitude, g_latitude;
  double dis_earth = 0;
  Text ra, declination;
  double angular_size = 0, elongation = 0, phase = 0, magnitude = 0;
  std::int16_t edate = kFalse;
  EmptyResult result;
  Check(u"CalcPlanets",
        object->CalcPlanets(pdate.address(), ptime.address(), &lng, &ptz, &platz, pwe.address(),
                            planet.address(), &ip, h_longitude.address(), h_latitude.address(),
                            &radius_vector, g_longitude.address(), g_latitude.address(), &dis_earth,
                            ra.address(), declination.address(), &angular_size, &elongation, &phase,
                            &magnitude, &edate, result.out()));
  // Uses the constant and not the variable `planet`, whose address the call received, so the
  // heading does not depend on what the call does with it.
  present(PlanetMessage(
      kPlanetName,
      {h_longitude.view(), h_latitude.view(), radius_vector, g_longitude.view(), g_latitude.view(),
       dis_earth, ra.view(), declination.view(), angular_size, elongation, phase, magnitude}));
}

void Moon(ObjectSource& objects, const Presenter& present) {
  Ptr<_nuvari1> object = NewObject(objects);
  Text pdate(u"12/23/1997"), ptime(u"12:15");
  double lng = 89.03, ptz = 6, platz = 42.41;
  Text pwe(u"W");
  Text lmoon, latmoon, ra_moon, dec_moon;
  // Distance and phase are the numeric outputs shown; the other ten are texts that the message
  // takes over as they are.
  double distance_to_moon = 0;
  Text ang_diam;
  double phase = 0;
  Text moonrise, moonset, azimuth_of_rise, azimuth_of_set, parallax;
  std::int16_t edate = kFalse;
  EmptyResult result;
  Check(u"CalcMoon",
        object->CalcMoon(pdate.address(), ptime.address(), &lng, &ptz, &platz, pwe.address(),
                         lmoon.address(), latmoon.address(), ra_moon.address(), dec_moon.address(),
                         &distance_to_moon, ang_diam.address(), &phase, moonrise.address(),
                         moonset.address(), azimuth_of_rise.address(), azimuth_of_set.address(),
                         parallax.address(), &edate, result.out()));
  present(MoonMessage({lmoon.view(), latmoon.view(), ra_moon.view(), dec_moon.view(),
                       distance_to_moon, ang_diam.view(), phase, moonrise.view(), moonset.view(),
                       azimuth_of_rise.view(), azimuth_of_set.view(), parallax.view()}));
}

// A year of daily Sun calculations at 0:00 local time, two objects a day; nothing is shown.
void SunEphem(ObjectSource& objects, const Presenter&) {
  // The day number that links the passes; it is filled by the first call and advanced by the loop.
  double d = 0;
  {
    // The inner block releases this object before the loop creates its own.
    Ptr<_nuvari1> object = NewObject(objects);
    double jday = 1;
    std::int16_t jmonth = 12, jyear = 1997;
    Text clear_flag(u"Y");
    EmptyResult result;
    Check(u"CalcJulian",
          object->CalcJulian(&jday, &jmonth, &jyear, &d, clear_flag.address(), result.out()));
  }
  // The end day is included. 1 December 1997 is day 35763.5 from Jan 0.5, 1900, so the limit is
  // 36128.5, which is 1 December 1998, and the loop makes 366 passes. If the day number is not a
  // number, the comparison is false and no pass runs.
  const double limit = d + 365;
  // The pass count bounds the loop as well, so a day number too large to advance by one (or
  // any other odd value) cannot keep it going.
  for (int pass = 0; d <= limit && pass < kEphemerisDays; ++pass) {
    // Declared outside the block below, because the date must outlive the object that computes it.
    std::int16_t yr = 0, mn = 0;
    double dy = 0;
    {
      Ptr<_nuvari1> object = NewObject(objects);
      // The call gets the address of a copy, so it cannot move the loop's own day number.
      double djd = d;
      EmptyResult result;
      Check(u"CalcCalendarDate", object->CalcCalendarDate(&djd, &yr, &mn, &dy, result.out()));
    }
    {
      Ptr<_nuvari1> object = NewObject(objects);
      SunCall call(EphemerisDateText(mn, dy, yr), u"00:00", 89.03, 6, 42.4);
      // The results are dropped, but a failure in any pass still ends the whole run and is
      // reported by RunHandler.
      call.Run(*object.get());
    }
    d = d + 1;
  }
}

using HandlerFunction = void (*)(ObjectSource&, const Presenter&);

// The switch has no default, so compilers that check enum switches can warn when a new enumerator
// lacks its case.
HandlerFunction FunctionOf(Handler handler) {
  switch (handler) {
    case Handler::kAltAzm:
      return AltAzm;
    case Handler::kJulGreg:
      return JulGreg;
    case Handler::kHourAngle:
      return HourAngle;
    case Handler::kChart:
      return Chart;
    case Handler::kToUt:
      return ToUt;
    case Handler::kRiseSet:
      return RiseSet;
    case Handler::kCalcJulian:
      return CalcJulian;
    case Handler::kFromDec:
      return FromDec;
    case Handler::kToDec:
      return ToDec;
    case Handler::kPrecess:
      return Precess;
    case Handler::kSun:
      return Sun;
    case Handler::kPlanet:
      return Planet;
    case Handler::kMoon:
      return Moon;
    case Handler::kSunEphem:
      return SunEphem;
  }
  // Reached only by a value that is none of the enumerators; RunHandler then does nothing.
  return nullptr;
}

}  // namespace

// Catches CallFailed only. Other exceptions, including those thrown by `present`, go on to the
// caller, which is Form1::Click for a button press.
void RunHandler(Handler handler, ObjectSource& objects, const Presenter& present) {
  HandlerFunction run = FunctionOf(handler);
  if (run == nullptr) return;
  try {
    run(objects, present);
  } catch (const CallFailed& failure) {
    // Unwinding has already released the handler's objects here, whereas a success message is
    // presented while the object is still alive.
    present(FailureMessage(failure.method, failure.code, failure.description));
  }
}

}  // namespace sample
