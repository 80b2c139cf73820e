/*
 * Wraps the nuvari1 component object so that the rest of the tool works with plain numbers and
 * structs. Each member function builds local texts and numbers, passes their addresses to one or
 * two component methods, sends the result code through Check, and only then reads the locals back.
 * Result texts go through ReadParts, which turns them into a sign and up to three numbers. The
 * only state kept between calls is the object created in the constructor, so the member functions
 * can be called in any order. Failures leave as CallError.
 */
#include "tools/nuvari/calls.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/component/activation.h"
#include "platform/component/text.h"

namespace nuvari_cli {

namespace {

using component::Text;

Text U16(const std::string& s) { return Text(component::Utf16FromUtf8(s)); }

// Month first and zero padded: 2024, 3, 5 becomes "03/05/2024".
Text DateText(int year, int month, int day) {
  return U16(fmt::format("{:02}/{:02}/{:04}", month, day, year));
}

Text TimeText(int hour, int minute) { return U16(fmt::format("{:02}:{:02}", hour, minute)); }

// The match is exact: a marker with extra blanks around it would not be recognised.
bool Is(const Text& t, std::u16string_view word) { return t.view() == word; }

// The first number of a text such as " 121° 43'": degrees with their minutes.
double Degrees(const Text& t) {
  // All the parts are combined, so " 121° 43'" gives 121 + 43/60, about 121.717.
  const Parts p = ReadParts(t.view());
  return p.Value();
}

}  // namespace

// Scans for up to three unsigned numbers and ignores whatever separates them; parts that are
// absent stay 0, and an empty text gives all zeros. For "-05°36'57\"" the result is negative with
// 5, 36 and 57, which Value() turns into about -5.616. The sign is held apart from the numbers
// because "-00°30'" has no nonzero degrees to carry it.
Parts ReadParts(std::u16string_view text) {
  Parts p;
  double values[3] = {0, 0, 0};
  int count = 0;
  bool started = false;
  std::size_t i = 0;
  while (i < text.size() && count < 3) {
    const char16_t c = text[i];
    // A minus counts only ahead of the first number; a hyphen between later numbers is just a
    // separator.
    if (!started && c == u'-') p.negative = true;
    if ((c >= u'0' && c <= u'9') || c == u'.') {
      started = true;
      std::string digits;
      // The inner loop leaves i on the first character after the number, which is why the outer
      // loop continues without advancing again.
      while (i < text.size() && ((text[i] >= u'0' && text[i] <= u'9') || text[i] == u'.')) {
        digits += static_cast<char>(text[i]);
        ++i;
      }
      values[count++] = std::strtod(digits.c_str(), nullptr);
      continue;
    }
    // Any other character, such as a letter, also ends the stretch in which a minus is read as the
    // sign.
    if (c != u' ' && c != u'-' && c != u'+') started = true;
    ++i;
  }
  p.a = values[0];
  p.b = values[1];
  p.c = values[2];
  return p;
}

Nuvari1::Nuvari1() {
  nuvari::_nuvari1* raw = nullptr;
  const component::HResult hr = component::CreateInstance(
      nuvari::kNuvari1ClassId, nuvari::_nuvari1::kIid, reinterpret_cast<void**>(&raw));
  if (component::Failed(hr)) {
    throw CallError(
        fmt::format("cannot create nuvari1 (is libnuvari.so registered? see regcomponent): {}",
                    component::Utf8FromUtf16(component::TakeErrorInfo().description)));
  }
  // Reached only when creation succeeded, so a constructed Nuvari1 has passed the check above.
  object_ = component::Ptr<nuvari::_nuvari1>::Adopt(raw);
}

// Every component call goes through here before its outputs are read, so a failed call never
// yields a partly filled answer. The member name starts the message to show which call failed.
void Nuvari1::Check(component::HResult hr, const char* member) {
  if (component::Failed(hr)) {
    throw CallError(fmt::format("{} failed: {}", member,
                                component::Utf8FromUtf16(component::TakeErrorInfo().description)));
  }
}

SunAnswer Nuvari1::Sun(const GreenwichMinute& at, double lon_east, double lat) {
  Text date = DateText(at.year, at.month, at.day), time = TimeText(at.hour, at.minute);
  Text pwe(u"W"), realtime(u"N"), pstd(u"S");
  Text true_longitude, true_ra, true_dec, apparent_longitude, apparent_ra, apparent_dec, diameter,
      rise, set, rise_azimuth, set_azimuth, dawn, dusk;
  // The method counts longitude positive to the west, so the east-positive argument is negated:
  // -122 becomes 122.
  double plonz = -lon_east, ptz = 0, platz = lat, distance = 0;
  std::int16_t edate = 0;
  component::Dispatch* none = nullptr;
  // Arguments are matched by position and most are texts of the same type, so the compiler cannot
  // catch two that are swapped.
  Check(object_->CalcSun(date.address(), time.address(), &plonz, &ptz, &platz, pwe.address(),
                         realtime.address(), pstd.address(), true_longitude.address(), &distance,
                         true_ra.address(), true_dec.address(), apparent_longitude.address(),
                         apparent_ra.address(), apparent_dec.address(), diameter.address(),
                         rise.address(), set.address(), rise_azimuth.address(),
                         set_azimuth.address(), dawn.address(), dusk.address(), &edate, &none),
        "CalcSun");
  SunAnswer a;
  a.true_longitude = ReadParts(true_longitude.view());
  a.apparent_longitude = ReadParts(apparent_longitude.view());
  a.apparent_ra = ReadParts(apparent_ra.view());
  a.apparent_dec = ReadParts(apparent_dec.view());
  a.distance_au = distance;
  // Only the first number of the diameter text is kept.
  a.diameter_arcmin = ReadParts(diameter.view()).a;
  // One missing event is enough to clear the flag. The times, azimuths and twilight fields then
  // keep their defaults, so callers must test rises before using them.
  a.rises = !Is(rise, u"ERROR") && !Is(set, u"ERROR");
  if (a.rises) {
    a.rise_ut = ReadParts(rise.view()).Value();
    a.set_ut = ReadParts(set.view()).Value();
    a.rise_azimuth = Degrees(rise_azimuth);
    a.set_azimuth = Degrees(set_azimuth);
    // Twilight can be missing on a day when the Sun does rise and set, and it has its own marker,
    // different from the one for rise and set.
    a.twilight = !Is(dawn, u"* ERROR *") && !Is(dusk, u"* ERROR *");
    if (a.twilight) {
      a.dawn_ut = ReadParts(dawn.view()).Value();
      a.dusk_ut = ReadParts(dusk.view()).Value();
    }
  }
  return a;
}

MoonAnswer Nuvari1::Moon(const GreenwichMinute& at, double lon_east, double lat) {
  Text date = DateText(at.year, at.month, at.day), time = TimeText(at.hour, at.minute);
  Text pwe(u"W");
  Text longitude, latitude, ra, dec, diameter, rise, set, rise_azimuth, set_azimuth, parallax;
  double lng = -lon_east, ptz = 0, platz = lat, distance = 0, phase = 0;
  std::int16_t edate = 0;
  component::Dispatch* none = nullptr;
  Check(object_->CalcMoon(date.address(), time.address(), &lng, &ptz, &platz, pwe.address(),
                          longitude.address(), latitude.address(), ra.address(), dec.address(),
                          &distance, diameter.address(), &phase, rise.address(), set.address(),
                          rise_azimuth.address(), set_azimuth.address(), parallax.address(), &edate,
                          &none),
        "CalcMoon");
  MoonAnswer a;
  a.longitude = ReadParts(longitude.view());
  a.latitude = ReadParts(latitude.view());
  a.ra = ReadParts(ra.view());
  a.dec = ReadParts(dec.view());
  a.diameter = ReadParts(diameter.view());
  a.parallax = ReadParts(parallax.view());
  a.distance_km = distance;
  a.illuminated_percent = phase;
  // Rise and set follow the same rules, so one lambda reads both.
  const auto event = [](const Text& when, const Text& azimuth) {
    MoonEvent e;
    e.flagged = when.view().starts_with(u"No ");
    // An empty text, an error text and a "No ..." text all mean no event; flagged alone tells the
    // last from the others. The hour and azimuth then stay 0 and must not be read as midnight and
    // north.
    if (when.view().empty() || when.view().find(u"ERROR") != std::u16string_view::npos ||
        when.view().starts_with(u"No ")) {
      return e;
    }
    e.found = true;
    e.ut = ReadParts(when.view()).Value();
    e.azimuth = Degrees(azimuth);
    return e;
  };
  a.rise = event(rise, rise_azimuth);
  a.set = event(set, set_azimuth);
  return a;
}

PlanetAnswer Nuvari1::Planet(const GreenwichMinute& at, int number) {
  Text date = DateText(at.year, at.month, at.day), time = TimeText(at.hour, at.minute);
  Text pwe(u"W"), name;
  Text hl, hb, gl, gb, ra, dec;
  // Longitude, zone and latitude are all passed as 0, so the answer does not depend on an
  // observer's place.
  double lng = 0, ptz = 0, platz = 0, radius = 0, distance = 0, size = 0, elongation = 0, phase = 0,
         magnitude = 0;
  // The method takes the address of a 16-bit number, so the argument is narrowed into a local
  // first.
  std::int16_t ip = static_cast<std::int16_t>(number), edate = 0;
  component::Dispatch* none = nullptr;
  Check(object_->CalcPlanets(date.address(), time.address(), &lng, &ptz, &platz, pwe.address(),
                             name.address(), &ip, hl.address(), hb.address(), &radius, gl.address(),
                             gb.address(), &distance, ra.address(), dec.address(), &size,
                             &elongation, &phase, &magnitude, &edate, &none),
        "CalcPlanets");
  PlanetAnswer a;
  a.ra = ReadParts(ra.view());
  a.dec = ReadParts(dec.view());
  a.helio_longitude = ReadParts(hl.view());
  a.helio_latitude = ReadParts(hb.view());
  a.geo_longitude = ReadParts(gl.view());
  a.geo_latitude = ReadParts(gb.view());
  a.radius_au = radius;
  a.distance_au = distance;
  a.size_arcsec = size;
  a.elongation = elongation;
  a.phase_percent = phase;
  a.magnitude = magnitude;
  return a;
}

// Works in two steps: CalcHourAngle turns the right ascension into an hour angle, and CalcAltAzm
// combines that with the declination and latitude. The hour angle's three parts pass straight from
// one call to the other, so the order is fixed.
Horizon Nuvari1::AltAzimuth(const GreenwichMinute& at, double lon_east, double lat, const Parts& ra,
                            const Parts& dec) {
  // Greenwich date and time with zone 0: the sidereal time is that of the Greenwich date.
  Text date = DateText(at.year, at.month, at.day), time = TimeText(at.hour, at.minute);
  Text pstd(u"S"), pwe(u"W"), realtime(u"N");
  double lng = -lon_east, ptz = 0, rh = ra.a, rm = ra.b, rs = ra.c, hah = 0, ham = 0, has = 0;
  component::Dispatch* none = nullptr;
  Check(object_->CalcHourAngle(date.address(), time.address(), pstd.address(), pwe.address(),
                               realtime.address(), &lng, &ptz, &rh, &rm, &rs, &hah, &ham, &has,
                               &none),
        "CalcHourAngle");
  // Every part carries the sign, so that "-00°30'" stays south.
  const double sign = dec.negative ? -1 : 1;
  // A declination of -05°36'57" goes in as -5, -36 and -57.
  double platz = lat, dd = sign * dec.a, dm = sign * dec.b, ds = sign * dec.c, alt = 0, azm = 0;
  Check(object_->CalcAltAzm(&platz, &hah, &ham, &has, &dd, &dm, &ds, &alt, &azm, &none),
        "CalcAltAzm");
  return Horizon{alt, azm};
}

StarEvents Nuvari1::Star(int year, int month, int day, double lon_east, double lat, const Parts& ra,
                         const Parts& dec) {
  Text date = DateText(year, month, day), pstd(u"S"), realtime(u"N"), rise, set;
  const double sign = dec.negative ? -1 : 1;
  double lng = -lon_east, platz = lat, ptz = 0, rh = ra.a, rm = ra.b, rs = ra.c, dd = sign * dec.a,
         dm = sign * dec.b, ds = sign * dec.c;
  float err = 0;
  component::Dispatch* none = nullptr;
  Check(object_->RiseSet(&lng, pstd.address(), date.address(), &platz, &ptz, realtime.address(),
                         &rh, &rm, &rs, &dd, &dm, &ds, &err, rise.address(), set.address(), &none),
        "RiseSet");
  StarEvents e;
  // The status comes back as a float and is cut to an integer.
  e.status = static_cast<int>(err);
  // With any other status the two times stay 0, so callers must look at status first.
  if (e.status == 0) {
    e.rise_ut = ReadParts(rise.view()).Value();
    e.set_ut = ReadParts(set.view()).Value();
  }
  return e;
}

// Replaces the place in ra and dec with the precessed one. If the call fails, the exception leaves
// both as they were.
void Nuvari1::Precess(int year, int month, int day, double epoch, Parts* ra, Parts* dec) {
  // Here the date goes in as three separate texts without padding, not as one month-first date.
  Text y = U16(std::to_string(year)), m = U16(std::to_string(month)), d = U16(std::to_string(day));
  const double sign = dec->negative ? -1 : 1;
  double rh = ra->a, rm = ra->b, rs = ra->c, dd = sign * dec->a, dm = sign * dec->b,
         ds = sign * dec->c, e = epoch;
  component::Dispatch* none = nullptr;
  Check(object_->Precession(y.address(), m.address(), d.address(), &rh, &rm, &rs, &dd, &dm, &ds, &e,
                            &none),
        "Precession");
  ra->a = rh;
  ra->b = rm;
  ra->c = rs;
  // The sign is on the degrees, or on the first part that is not zero.
  dec->negative = std::signbit(dd) || (dd == 0 && (dm < 0 || (dm == 0 && ds < 0)));
  // The sign has just been moved into the flag, so the parts are stored as magnitudes; otherwise
  // Value() would apply it twice. Results of 0, -30 and 0 become negative with 0, 30 and 0, which
  // is -0.5 degrees.
  dec->a = std::fabs(dd);
  dec->b = std::fabs(dm);
  dec->c = std::fabs(ds);
}

GreenwichTime Nuvari1::ToGreenwich(int year, int month, int day, int hour, int minute,
                                   double offset_east_hours) {
  Text realtime(u"N"), date = DateText(year, month, day), time = TimeText(hour, minute);
  // The method's zone is positive to the west: an offset of -8 hours is passed as 8, and 5.5 as
  // -5.5.
  double ptz = -offset_east_hours;
  std::int16_t edate = 0, nd = 0, pd = 0;
  GreenwichTime g;
  component::Dispatch* none = nullptr;
  Check(object_->ConvertToGMT(realtime.address(), date.address(), time.address(), &ptz, &edate,
                              &g.hour, &g.minute, &g.month, &g.day, &g.year, &nd, &pd, &none),
        "ConvertToGMT");
  g.next_day = nd != 0;
  g.previous_day = pd != 0;
  return g;
}

double Nuvari1::SiderealFromUniversal(double ut_hours, int year, int month, int day) {
  // sw2 selects the direction of Gtime: 1 here for universal to sidereal, 0 in
  // UniversalFromSidereal. This direction reads the single value gtm, the other the three parts
  // hs, ms and ss.
  double tim = ut_hours, dy = day, gtm = 0, sw2 = 1, hs = 0, ms = 0, ss = 0;
  std::int16_t yr = static_cast<std::int16_t>(year), mn = static_cast<std::int16_t>(month);
  component::Dispatch* none = nullptr;
  Check(object_->Gtime(&tim, &yr, &mn, &dy, &gtm, &sw2, &hs, &ms, &ss, &none), "Gtime");
  return gtm;
}

Parts Nuvari1::UniversalFromSidereal(double gst_hours, int year, int month, int day) {
  double tim = gst_hours, dy = day, gtm = 0, sw2 = 0, hs = 0, ms = 0, ss = 0;
  std::int16_t yr = static_cast<std::int16_t>(year), mn = static_cast<std::int16_t>(month);
  component::Dispatch* none = nullptr;
  Check(object_->Gtime(&tim, &yr, &mn, &dy, &gtm, &sw2, &hs, &ms, &ss, &none), "Gtime");
  Parts p;
  p.a = hs;
  p.b = ms;
  p.c = ss;
  return p;
}

// The time of day travels as the fraction of the day: 15.5 is noon on the 15th.
double Nuvari1::DayNumber(double day_with_fraction, int month, int year) {
  double jday = day_with_fraction, djd = 0;
  std::int16_t jm = static_cast<std::int16_t>(month), jy = static_cast<std::int16_t>(year);
  Text clear(u"Y");
  component::Dispatch* none = nullptr;
  Check(object_->CalcJulian(&jday, &jm, &jy, &djd, clear.address(), &none), "CalcJulian");
  return djd;
}

// The results arrive in locals and are copied out only after the check, so a failure leaves the
// caller's variables untouched. None of the three pointers may be null.
void Nuvari1::CalendarDate(double day_number, int* year, int* month, double* day) {
  double djd = day_number, dy = 0;
  std::int16_t yr = 0, mn = 0;
  component::Dispatch* none = nullptr;
  Check(object_->CalcCalendarDate(&djd, &yr, &mn, &dy, &none), "CalcCalendarDate");
  *year = yr;
  *month = mn;
  *day = dy;
}

// The declination parts are passed on as given, with no separate sign flag as in Parts, so the
// caller must put the sign on the numbers.
void Nuvari1::Charts(double ra_hours, double ra_minutes, double dec_degrees, double dec_minutes,
                     int* atlas26, int* atlas473) {
  double h = ra_hours, mr = ra_minutes, d = dec_degrees, md = dec_minutes;
  std::int16_t s = 0, u = 0;
  component::Dispatch* none = nullptr;
  Check(object_->Chart(&h, &mr, &d, &md, &s, &u, &none), "Chart");
  *atlas26 = s;
  *atlas473 = u;
}

}  // namespace nuvari_cli
