// A host that calls nuvari1 through its function table, holding every reference and every text in
// the component layer's owning wrappers (component::Ptr, component::Text), so nothing leaks on an
// early return. It finds the day number of a date, the Sun's place and its rising and setting at
// a place, and shows what a failing call leaves: its code and description.
#include <nuvari/component/activation.h>
#include <nuvari/component/error_info.h>
#include <nuvari/component/ptr.h>
#include <nuvari/component/text.h>
#include <nuvari/nuvari1.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string Utf8(const component::Text& text) { return component::Utf8FromUtf16(text.view()); }

// Prints the failure of `member` with the thread's error information, and passes the code on.
component::HResult Report(const char* member, component::HResult hr) {
  const component::ErrorInfo why = component::TakeErrorInfo();
  std::printf("%s failed: code 0x%08X: %s\n", member, static_cast<unsigned>(hr),
              component::Utf8FromUtf16(why.description).c_str());
  return hr;
}

// The inputs of CalcSun: a local date and clock time and an observer.
struct Where {
  const char16_t* date;   // "MM/DD/YYYY", two digits each for month and day
  const char16_t* time;   // "HH:MM", local clock time
  double west_longitude;  // degrees, west positive (with the flag "W")
  double zone;            // hours added to the local clock time to give Greenwich time
  double latitude;        // degrees, north positive
};

struct SunTimes {
  component::Text apparent_ra, apparent_dec, sunrise, sunset, azimuth_rising, azimuth_setting,
      morning_twilight, evening_twilight;
  double distance = 0;
};

component::HResult Sun(nuvari::_nuvari1& object, const Where& where, SunTimes& out) {
  component::Text date(where.date), time(where.time), west(u"W"), clock(u"N"), standard(u"S");
  component::Text true_longitude, true_ra, true_dec, apparent_longitude, diameter;
  double longitude = where.west_longitude, zone = where.zone, latitude = where.latitude;
  std::int16_t day_first = component::kFalse16;
  component::Dispatch* none = nullptr;
  return object.CalcSun(
      date.address(), time.address(), &longitude, &zone, &latitude, west.address(), clock.address(),
      standard.address(), true_longitude.address(), &out.distance, true_ra.address(),
      true_dec.address(), apparent_longitude.address(), out.apparent_ra.address(),
      out.apparent_dec.address(), diameter.address(), out.sunrise.address(), out.sunset.address(),
      out.azimuth_rising.address(), out.azimuth_setting.address(), out.morning_twilight.address(),
      out.evening_twilight.address(), &day_first, &none);
}

int Run() {
  component::Ptr<nuvari::_nuvari1> object;
  component::HResult hr =
      component::CreateInstance(nuvari::kNuvari1ClassId, nuvari::_nuvari1::kIid, object.PutVoid());
  if (component::Failed(hr)) return Report("creating nuvari1", hr);

  // The day number of 1997 December 23, 0h: days from 1900 January 0.5.
  double day = 23, day_number = 0;
  std::int16_t month = 12, year = 1997;
  component::Text compute(u"Y");
  component::Dispatch* none = nullptr;
  hr = object->CalcJulian(&day, &month, &year, &day_number, compute.address(), &none);
  if (component::Failed(hr)) return Report("CalcJulian", hr);
  std::printf("day number of 1997-12-23: %.1f\n", day_number);

  // The Sun at noon central standard time, at 42.5 degrees north, 89.03 degrees west.
  const Where place{u"12/23/1997", u"12:00", 89.03, 6, 42.5};
  SunTimes sun;
  hr = Sun(*object.get(), place, sun);
  if (component::Failed(hr)) return Report("CalcSun", hr);
  std::printf("Sun: right ascension %s, declination %s, distance %.5f au\n",
              Utf8(sun.apparent_ra).c_str(), Utf8(sun.apparent_dec).c_str(), sun.distance);
  std::printf("sunrise:%s (azimuth%s)\n", Utf8(sun.sunrise).c_str(),
              Utf8(sun.azimuth_rising).c_str());
  std::printf("sunset:%s (azimuth%s)\n", Utf8(sun.sunset).c_str(),
              Utf8(sun.azimuth_setting).c_str());
  std::printf("astronomical twilight:%s to%s\n", Utf8(sun.morning_twilight).c_str(),
              Utf8(sun.evening_twilight).c_str());

  // A date with a one-digit month does not read: the call fails with a type mismatch and says
  // which field it could not read.
  SunTimes refused;
  const Where bad{u"1/5/1997", u"12:00", 89.03, 6, 42.5};
  hr = Sun(*object.get(), bad, refused);
  if (component::Succeeded(hr)) {
    std::printf("CalcSun accepted the date 1/5/1997\n");
    return 1;
  }
  Report("CalcSun with the date 1/5/1997", hr);
  return 0;
}

}  // namespace

int main() {
  const int status = Run();  // every object is released when Run returns
  component::FreeUnusedLibraries();
  return status == 0 ? 0 : 1;
}
