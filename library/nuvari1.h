#pragma once
// nuvari: the class nuvari1, its identities and its default interface _nuvari1.
//
// A host creates the object through the component layer by its class identifier and calls it
// through the function table (or late-bound through Dispatch::Invoke):
//
//   #include "library/nuvari1.h"
//   #include "platform/component/activation.h"
//
//   nuvari::_nuvari1* object = nullptr;
//   if (component::Succeeded(component::CreateInstance(
//           nuvari::kNuvari1ClassId, nuvari::_nuvari1::kIid, reinterpret_cast<void**>(&object)))) {
//     double x = 180.0, radians = 0.0;
//     object->CalcRadians(&x, &radians);
//     object->Release();
//   }
//
// Every parameter is a pointer to the caller's variable (in and out); the function result comes
// last: a double for the seven numeric methods, an object pointer (always set to null) for the
// others. Texts are the caller's component::TextPtr variables: a text the method writes replaces
// (and frees) the old one and becomes the caller's to free. Booleans are int16, true -1.
// A failing method returns a failure code and leaves the thread's error information
// (component::TakeErrorInfo); outputs written before the failure stay written.
//
// Threads: the class is registered as apartment-threaded. Separate objects are fully thread-safe:
// any number may be used at once, each from its own thread. The state of one object (Pie) is the
// host's to serialise: a host that shares an object between threads must not set its Pie while
// another thread calls it.
#include <cstdint>

#include "platform/component/guid.h"
#include "platform/component/hresult.h"
#include "platform/component/interfaces.h"
#include "platform/component/text.h"

namespace nuvari {

using component::Dispatch;
using component::HResult;
using component::TextPtr;

inline constexpr component::Guid kNuvari1ClassId =
    component::GuidLiteral("{8C2E50FC-2DB6-46E1-BE25-02434DF56893}");
inline constexpr component::Guid kNuvari2LibraryId =
    component::GuidLiteral("{DA39549B-B7A1-4EC0-A714-88CF33EF5BC0}");
inline constexpr char16_t kNuvari1ProgId[] = u"nuvari2.nuvari1";
inline constexpr std::uint16_t kNuvari2MajorVersion = 9;
inline constexpr std::uint16_t kNuvari2MinorVersion = 0;

inline constexpr std::int32_t kDispIdPie = 0x40030000;
inline constexpr std::int32_t kDispIdFirstMethod = 0x60030000;  // CalcAltAzm; Log10 is +21

// Function table: 0-2 Unknown, 3-6 Dispatch, 7 get_Pie, 8 put_Pie, 9 CalcAltAzm .. 30 Log10.
struct _nuvari1 : Dispatch {
  static constexpr component::Guid kIid =
      component::GuidLiteral("{07E63C38-2954-466E-AAB8-8B1AFA9788F6}");

  virtual HResult get_Pie(double* result) noexcept = 0;
  virtual HResult put_Pie(double value) noexcept = 0;

  virtual HResult CalcAltAzm(double* Platz, double* hah, double* ham, double* has, double* decd,
                             double* decm, double* DecS, double* Alt, double* Azm,
                             Dispatch** result) noexcept = 0;
  virtual HResult CalcASN(double* w, double* result) noexcept = 0;
  virtual HResult CalcACS(double* w, double* result) noexcept = 0;
  virtual HResult CalcCalendarDate(double* DJD, std::int16_t* yr, std::int16_t* mn, double* dy,
                                   Dispatch** result) noexcept = 0;
  virtual HResult CalcHourAngle(TextPtr* Pdate, TextPtr* Ptime, TextPtr* PSTD, TextPtr* PWE,
                                TextPtr* userealtime, double* Lng, double* Ptz, double* RAhours,
                                double* RAminutes, double* RAseconds, double* hah, double* ham,
                                double* has, Dispatch** result) noexcept = 0;
  virtual HResult CalcLif(double* w, double* result) noexcept = 0;
  virtual HResult Chart(double* h, double* MR, double* d, double* MD, std::int16_t* s,
                        std::int16_t* U, Dispatch** result) noexcept = 0;
  virtual HResult ConvertToGMT(TextPtr* userealtime, TextPtr* Pdate, TextPtr* Ptime, double* Ptz,
                               std::int16_t* edate, double* GMTHour, double* GMTMinute,
                               double* GMTMONTH, double* GMTDay, double* GMTYEAR, std::int16_t* nd,
                               std::int16_t* pd, Dispatch** result) noexcept = 0;
  virtual HResult Gtime(double* tim, std::int16_t* yr, std::int16_t* mn, double* dy, double* gtm,
                        double* sw2, double* hs, double* ms, double* ss,
                        Dispatch** result) noexcept = 0;
  virtual HResult RiseSet(double* Lng, TextPtr* PSTD, TextPtr* Pdate, double* Platz, double* Ptz,
                          TextPtr* userealtime, double* RAhours, double* RAminutes,
                          double* RAseconds, double* DECdegrees, double* DECminutes,
                          double* DECseconds, float* err1, TextPtr* RiseTime, TextPtr* setTime,
                          Dispatch** result) noexcept = 0;
  virtual HResult CalcRadians(double* x, double* result) noexcept = 0;
  virtual HResult CalcITG(double* w, double* Flag0, double* result) noexcept = 0;
  virtual HResult CalcDegrees(double* w, double* result) noexcept = 0;
  virtual HResult CalcJulian(double* Jday, std::int16_t* jmonth, std::int16_t* jyear, double* DJD,
                             TextPtr* ClearFlag, Dispatch** result) noexcept = 0;
  virtual HResult ConvertFromDecimal(double* x, double* xs, double* xm, double* xd,
                                     Dispatch** result) noexcept = 0;
  virtual HResult ConvertToDecimal(double* xs, double* xm, double* xd, double* x,
                                   Dispatch** result) noexcept = 0;
  virtual HResult Precession(TextPtr* Pyear, TextPtr* Pmonth, TextPtr* Pday, double* RAhours,
                             double* RAminutes, double* RAseconds, double* DECdegrees,
                             double* DECminutes, double* DECseconds, double* EPOCH,
                             Dispatch** result) noexcept = 0;
  virtual HResult CalcSun(TextPtr* Pdate, TextPtr* Ptime, double* plonz, double* Ptz, double* Platz,
                          TextPtr* PWE, TextPtr* userealtime, TextPtr* PSTD, TextPtr* TrueLongitude,
                          double* TrueDistance, TextPtr* TrueRa, TextPtr* TrueDec,
                          TextPtr* ApparentLongitude, TextPtr* ApparentRA,
                          TextPtr* ApparentDeclination, TextPtr* AngDiameter, TextPtr* Sunrise,
                          TextPtr* Sunset, TextPtr* AzimuthRising, TextPtr* AzimuthSetting,
                          TextPtr* MorningTW, TextPtr* EveningTW, std::int16_t* edate,
                          Dispatch** result) noexcept = 0;
  virtual HResult CalcPlanets(TextPtr* Pdate, TextPtr* Ptime, double* Lng, double* Ptz,
                              double* Platz, TextPtr* PWE, TextPtr* planet, std::int16_t* IP,
                              TextPtr* HLongitude, TextPtr* HLatitude, double* RadiusVector,
                              TextPtr* GLongitude, TextPtr* GLatitude, double* DisEarth,
                              TextPtr* Ra, TextPtr* Declination, double* AngularSize,
                              double* Elongation, double* Phase, double* Magnitude,
                              std::int16_t* edate, Dispatch** result) noexcept = 0;
  virtual HResult CalcMoon(TextPtr* Pdate, TextPtr* Ptime, double* Lng, double* Ptz, double* Platz,
                           TextPtr* PWE, TextPtr* Lmoon, TextPtr* Latmoon, TextPtr* RaMoon,
                           TextPtr* DecMoon, double* Distancetomoon, TextPtr* AngDiam,
                           double* Phase, TextPtr* Moonrise, TextPtr* Moonset,
                           TextPtr* AzimuthofRise, TextPtr* AzimuthofSet, TextPtr* Parallax,
                           std::int16_t* edate, Dispatch** result) noexcept = 0;
  virtual HResult Wipe(Dispatch** result) noexcept = 0;
  virtual HResult Log10(double* x, double* result) noexcept = 0;

 protected:
  ~_nuvari1() = default;
};

}  // namespace nuvari
