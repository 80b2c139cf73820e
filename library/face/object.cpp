/*
 * Implements the reference-counted component object that CreateNuvari1 makes and that clients call
 * through its function table or by name through Invoke. A computing method checks its pointers and
 * then runs the work inside Guarded, whose HResult it returns; methods with text arguments go
 * through the functions of method_calls.h, purely numeric ones mostly call the library directly.
 * Each object holds its own value of pie_ and one reference on the server, taken in the
 * constructor and dropped after the last Release. The type description is shared by all objects.
 */
#include "library/face/object.h"

#include <atomic>
#include <cmath>
#include <new>

#include "library/core/calendar.h"
#include "library/core/numeric.h"
#include "library/face/boundary.h"
#include "library/face/method_calls.h"
#include "library/face/server_count.h"
#include "library/face/type_library.h"
#include "library/timecoord/charts.h"
#include "library/timecoord/greenwich_time.h"
#include "library/timecoord/horizon.h"
#include "library/timecoord/precession.h"
#include "library/timecoord/rise_set_geometry.h"
#include "library/timecoord/sidereal_time.h"
#include "platform/component/type_info.h"

namespace nuvari {
namespace {

using component::HResult;
using component::kOk;

// Name lookup and Invoke both use this one description, so the member numbers that GetIDsOfNames
// gives out are the ones Invoke understands.
const component::InterfaceDescription& Description() noexcept {
  return Nuvari2TypeLibrary().interface_description;
}

// The type description that every GetTypeInfo hands out, made at the first request: only its
// reference count ever changes, so one object serves all callers on all threads. It lives in the
// component layer and holds its own copy of the description, so a host may keep it after this
// library has been unloaded; the library's own reference goes when the library does.
class SharedTypeInfo {
 public:
  // Gives up only the library's own reference; a description that a host still holds lives on. The
  // exchange leaves null behind, so the pointer cannot be released twice.
  ~SharedTypeInfo() {
    if (component::TypeInfo* info = info_.exchange(nullptr)) info->Release();
  }
  // One reference for the caller in *out.
  HResult Get(component::TypeInfo** out) noexcept {
    // The acquire pairs with the release half of the exchange below: a thread that sees the
    // pointer also sees the finished object behind it.
    component::TypeInfo* info = info_.load(std::memory_order_acquire);
    if (info == nullptr) {
      component::TypeInfo* fresh = nullptr;
      // Several threads may get here at once and each make a description; the exchange below keeps
      // one. After a failure nothing is stored, so the next request tries again.
      const HResult hr = component::CreateTypeInfo(Nuvari2TypeLibrary(), &fresh);
      if (component::Failed(hr)) return hr;
      // The stored value is replaced only if it is still null. If another thread was faster, the
      // failed exchange loads that thread's pointer into info, so info is valid on both branches.
      if (info_.compare_exchange_strong(info, fresh, std::memory_order_acq_rel)) {
        info = fresh;
      } else {
        fresh->Release();  // another thread's came first
      }
    }
    // This reference belongs to the caller. The one from the creation stays with info_, so callers
    // releasing theirs cannot destroy the shared object while the library holds it.
    info->AddRef();
    *out = info;
    return kOk;
  }

 private:
  // Null until the first successful request; after that it owns one reference until the destructor
  // runs.
  std::atomic<component::TypeInfo*> info_{nullptr};
};

// One instance for the whole library, so its destructor runs when the library's static objects are
// destroyed.
SharedTypeInfo shared_type_info;

// The object behind the interface. Methods with a Dispatch** result always hand back null there
// and deliver their values through the pointer arguments; methods with a double* result return the
// value itself. In both kinds a null pointer is refused before anything is written, so a refused
// call changes none of the caller's variables.
class Nuvari1 final : public _nuvari1 {
 public:
  // Four times the arctangent of 1 is pi in double precision. The server reference taken here is
  // matched by ReleaseServer in ReleaseBody, so each object must pass through exactly one of each.
  Nuvari1() noexcept : pie_(4.0 * std::atan(1.0)) { ServerAddRef(); }

  // Unknown
  HResult QueryInterface(const component::Guid& iid, void** out) noexcept override {
    if (out == nullptr) return component::kNullPointer;
    // All three identifiers lead to the same pointer. Clients compare the Unknown pointers of two
    // references to find out whether they mean the same object, so this has to stay so.
    if (iid == component::Unknown::kIid || iid == component::Dispatch::kIid ||
        iid == _nuvari1::kIid) {
      // Counted before the pointer is handed out, since the receiver will release it.
      AddRef();
      *out = static_cast<_nuvari1*>(this);
      return kOk;
    }
    *out = nullptr;
    // The output has been set to null first, so a client that ignores the code does not use a
    // stale pointer.
    return component::kNoInterface;
  }
  std::uint32_t AddRef() noexcept override { return ++references_; }
  // The last Release drops the object's reference on the server (server_count.h).
  [[gnu::naked]] std::uint32_t Release() noexcept override {
    // A naked function gets no entry or exit code from the compiler, so nothing but the assembly
    // of the thunk may stand here. The target is given as a string and must match the extern "C"
    // name at the end of the file.
    NUVARI_SERVER_THUNK("nuvari_ReleaseObject");
  }
  // Does the counting for Release and tells the thunk how to finish: KeepServer while references
  // remain, ReleaseServer once the object is gone.
  ServerOutcome ReleaseBody() noexcept {
    // The result of the decrement is kept in a local. Reading references_ a second time could see
    // another thread's change, or an object that has already been deleted.
    const std::uint32_t left = --references_;
    if (left != 0) return KeepServer(left);
    // The object is destroyed while its server reference is still held, and that reference goes
    // afterwards. No member may be used below this line.
    delete this;
    return ReleaseServer(0);
  }

  // Dispatch
  HResult GetTypeInfoCount(std::uint32_t* count) noexcept override {
    if (count == nullptr) return NullArgument("GetTypeInfoCount");
    *count = 1;
    // One means that a type description is available; zero would tell clients that there is none.
    return kOk;
  }
  HResult GetTypeInfo(std::uint32_t index, component::TypeInfo** out) noexcept override {
    if (out == nullptr) return NullArgument("GetTypeInfo");
    *out = nullptr;
    // Only index 0 exists, in keeping with the count of 1 above. The output is already null at
    // this point.
    if (index != 0) return component::kInvalidArgument;
    return shared_type_info.Get(out);
  }
  HResult GetIDsOfNames(const char16_t* const* names, std::uint32_t count,
                        std::int32_t* ids) noexcept override {
    return component::DispatchGetIDsOfNames(Description(), names, count, ids);
  }
  HResult Invoke(std::int32_t member, std::uint16_t flags, component::DispatchParams* params,
                 component::Variant* result, component::ExceptionInfo* exception,
                 std::uint32_t* arg_error) noexcept override {
    // The member is called through the _nuvari1 function table, so the pointer passed must be of
    // that interface and match the description.
    return component::DispatchInvoke(Description(), static_cast<_nuvari1*>(this), member, flags,
                                     params, result, exception, arg_error);
  }

  // Pie
  HResult get_Pie(double* result) noexcept override {
    if (result == nullptr) return NullArgument("Pie");
    *result = pie_;
    return kOk;
  }
  // Accepts any value unchecked. It affects later CalcSun, CalcPlanets and CalcMoon calls on this
  // object only; the other methods do not use pie_.
  HResult put_Pie(double value) noexcept override {
    pie_ = value;
    return kOk;
  }

  // Methods, in function-table order.
  HResult CalcAltAzm(double* Platz, double* hah, double* ham, double* has, double* decd,
                     double* decm, double* DecS, double* Alt, double* Azm,
                     Dispatch** result) noexcept override {
    // Every pointer is tested, including those used only for output, because the lambda below
    // dereferences them all.
    if (AnyNull(Platz, hah, ham, has, decd, decm, DecS, Alt, Azm, result)) {
      return NullArgument("CalcAltAzm");
    }
    *result = nullptr;
    // The nuvari:: prefix is needed: inside the class the bare name would find this member
    // function and not the library function of the same name. The same holds for the other methods
    // that call a namesake.
    return Guarded(
        [&] { nuvari::CalcAltAzm(*Platz, *hah, *ham, *has, *decd, *decm, *DecS, *Alt, *Azm); });
  }

  HResult CalcASN(double* w, double* result) noexcept override {
    if (AnyNull(w, result)) return NullArgument("CalcASN");
    // The assignment happens after the function has returned, so a failure leaves *result as the
    // caller passed it. The other methods with a double result behave alike.
    return Guarded([&] { *result = nuvari::CalcASN(*w); });
  }

  HResult CalcACS(double* w, double* result) noexcept override {
    if (AnyNull(w, result)) return NullArgument("CalcACS");
    return Guarded([&] { *result = nuvari::CalcACS(*w); });
  }

  HResult CalcCalendarDate(double* DJD, std::int16_t* yr, std::int16_t* mn, double* dy,
                           Dispatch** result) noexcept override {
    if (AnyNull(DJD, yr, mn, dy, result)) return NullArgument("CalcCalendarDate");
    *result = nullptr;
    return Guarded([&] { nuvari::CalcCalendarDate(*DJD, *yr, *mn, *dy); });
  }

  HResult CalcHourAngle(TextPtr* Pdate, TextPtr* Ptime, TextPtr* PSTD, TextPtr* PWE,
                        TextPtr* userealtime, double* Lng, double* Ptz, double* RAhours,
                        double* RAminutes, double* RAseconds, double* hah, double* ham, double* has,
                        Dispatch** result) noexcept override {
    if (AnyNull(Pdate, Ptime, PSTD, PWE, userealtime, Lng, Ptz, RAhours, RAminutes, RAseconds, hah,
                ham, has, result)) {
      return NullArgument("CalcHourAngle");
    }
    *result = nullptr;
    return Guarded([&] {
      // The texts are read inside the lambda, so a failure of ReadText is handled by Guarded as
      // well and does not escape from a noexcept method, which would end the process.
      CalcHourAngleCall(ReadText(*Pdate), ReadText(*Ptime), ReadText(*PSTD), ReadText(*PWE),
                        ReadText(*userealtime), *Lng, *Ptz, *RAhours, *RAminutes, *RAseconds, *hah,
                        *ham, *has);
    });
  }

  HResult CalcLif(double* w, double* result) noexcept override {
    if (AnyNull(w, result)) return NullArgument("CalcLif");
    return Guarded([&] { *result = nuvari::CalcLif(*w); });
  }

  HResult Chart(double* h, double* MR, double* d, double* MD, std::int16_t* s, std::int16_t* U,
                Dispatch** result) noexcept override {
    if (AnyNull(h, MR, d, MD, s, U, result)) return NullArgument("Chart");
    *result = nullptr;
    return Guarded([&] { nuvari::Chart(*h, *MR, *d, *MD, *s, *U); });
  }

  HResult ConvertToGMT(TextPtr* userealtime, TextPtr* Pdate, TextPtr* Ptime, double* Ptz,
                       std::int16_t* edate, double* GMTHour, double* GMTMinute, double* GMTMONTH,
                       double* GMTDay, double* GMTYEAR, std::int16_t* nd, std::int16_t* pd,
                       Dispatch** result) noexcept override {
    if (AnyNull(userealtime, Pdate, Ptime, Ptz, edate, GMTHour, GMTMinute, GMTMONTH, GMTDay,
                GMTYEAR, nd, pd, result)) {
      return NullArgument("ConvertToGMT");
    }
    *result = nullptr;
    return Guarded([&] {
      // nd and pd are bound directly as Bool16 references, which requires Bool16 to be the same
      // type as the interface's std::int16_t.
      ConvertToGMTCall(ReadText(*userealtime), ReadText(*Pdate), ReadText(*Ptime), *Ptz, *edate,
                       *GMTHour, *GMTMinute, *GMTMONTH, *GMTDay, *GMTYEAR, *nd, *pd);
    });
  }

  HResult Gtime(double* tim, std::int16_t* yr, std::int16_t* mn, double* dy, double* gtm,
                double* sw2, double* hs, double* ms, double* ss,
                Dispatch** result) noexcept override {
    if (AnyNull(tim, yr, mn, dy, gtm, sw2, hs, ms, ss, result)) return NullArgument("Gtime");
    *result = nullptr;
    return Guarded([&] { nuvari::Gtime(*tim, *yr, *mn, *dy, *gtm, *sw2, *hs, *ms, *ss); });
  }

  HResult RiseSet(double* Lng, TextPtr* PSTD, TextPtr* Pdate, double* Platz, double* Ptz,
                  TextPtr* userealtime, double* RAhours, double* RAminutes, double* RAseconds,
                  double* DECdegrees, double* DECminutes, double* DECseconds, float* err1,
                  TextPtr* RiseTime, TextPtr* setTime, Dispatch** result) noexcept override {
    if (AnyNull(Lng, PSTD, Pdate, Platz, Ptz, userealtime, RAhours, RAminutes, RAseconds,
                DECdegrees, DECminutes, DECseconds, err1, RiseTime, setTime, result)) {
      return NullArgument("RiseSet");
    }
    *result = nullptr;
    return Guarded([&] {
      // Lng is passed as the caller's variable because the call overwrites it with hours; a copy
      // here would lose that result.
      RiseSetCall(*Lng, ReadText(*PSTD), ReadText(*Pdate), *Platz, *Ptz, ReadText(*userealtime),
                  *RAhours, *RAminutes, *RAseconds, *DECdegrees, *DECminutes, *DECseconds, *err1,
                  *RiseTime, *setTime);
    });
  }

  HResult CalcRadians(double* x, double* result) noexcept override {
    if (AnyNull(x, result)) return NullArgument("CalcRadians");
    return Guarded([&] { *result = nuvari::CalcRadians(*x); });
  }

  HResult CalcITG(double* w, double* Flag0, double* result) noexcept override {
    if (AnyNull(w, Flag0, result)) return NullArgument("CalcITG");
    return Guarded([&] { *result = nuvari::CalcITG(*w, *Flag0); });
  }

  HResult CalcDegrees(double* w, double* result) noexcept override {
    if (AnyNull(w, result)) return NullArgument("CalcDegrees");
    return Guarded([&] { *result = nuvari::CalcDegrees(*w); });
  }

  HResult CalcJulian(double* Jday, std::int16_t* jmonth, std::int16_t* jyear, double* DJD,
                     TextPtr* ClearFlag, Dispatch** result) noexcept override {
    if (AnyNull(Jday, jmonth, jyear, DJD, ClearFlag, result)) return NullArgument("CalcJulian");
    *result = nullptr;
    // The decision on ClearFlag is made in CalcJulianCall. When it suppresses the computation, the
    // call ends normally and *DJD is unchanged.
    return Guarded([&] { CalcJulianCall(*Jday, *jmonth, *jyear, *DJD, ReadText(*ClearFlag)); });
  }

  HResult ConvertFromDecimal(double* x, double* xs, double* xm, double* xd,
                             Dispatch** result) noexcept override {
    if (AnyNull(x, xs, xm, xd, result)) return NullArgument("ConvertFromDecimal");
    *result = nullptr;
    return Guarded([&] { nuvari::ConvertFromDecimal(*x, *xs, *xm, *xd); });
  }

  HResult ConvertToDecimal(double* xs, double* xm, double* xd, double* x,
                           Dispatch** result) noexcept override {
    if (AnyNull(xs, xm, xd, x, result)) return NullArgument("ConvertToDecimal");
    *result = nullptr;
    // The library function returns its value, but the interface delivers it through *x; *result
    // stays null.
    return Guarded([&] { *x = nuvari::ConvertToDecimal(*xs, *xm, *xd); });
  }

  HResult Precession(TextPtr* Pyear, TextPtr* Pmonth, TextPtr* Pday, double* RAhours,
                     double* RAminutes, double* RAseconds, double* DECdegrees, double* DECminutes,
                     double* DECseconds, double* EPOCH, Dispatch** result) noexcept override {
    if (AnyNull(Pyear, Pmonth, Pday, RAhours, RAminutes, RAseconds, DECdegrees, DECminutes,
                DECseconds, EPOCH, result)) {
      return NullArgument("Precession");
    }
    *result = nullptr;
    return Guarded([&] {
      // The coordinates are passed by reference and the three date texts are read first, so a date
      // that cannot be read leaves the coordinates as they were.
      PrecessionCall(ReadText(*Pyear), ReadText(*Pmonth), ReadText(*Pday), *RAhours, *RAminutes,
                     *RAseconds, *DECdegrees, *DECminutes, *DECseconds, *EPOCH);
    });
  }

  HResult CalcSun(TextPtr* Pdate, TextPtr* Ptime, double* plonz, double* Ptz, double* Platz,
                  TextPtr* PWE, TextPtr* userealtime, TextPtr* PSTD, TextPtr* TrueLongitude,
                  double* TrueDistance, TextPtr* TrueRa, TextPtr* TrueDec,
                  TextPtr* ApparentLongitude, TextPtr* ApparentRA, TextPtr* ApparentDeclination,
                  TextPtr* AngDiameter, TextPtr* Sunrise, TextPtr* Sunset, TextPtr* AzimuthRising,
                  TextPtr* AzimuthSetting, TextPtr* MorningTW, TextPtr* EveningTW,
                  std::int16_t* edate, Dispatch** result) noexcept override {
    if (AnyNull(Pdate, Ptime, plonz, Ptz, Platz, PWE, userealtime, PSTD, TrueLongitude,
                TrueDistance, TrueRa, TrueDec, ApparentLongitude, ApparentRA, ApparentDeclination,
                AngDiameter, Sunrise, Sunset, AzimuthRising, AzimuthSetting, MorningTW, EveningTW,
                edate, result)) {
      return NullArgument("CalcSun");
    }
    *result = nullptr;
    return Guarded([&] {
      // The value of pie_ is passed as it is at this moment, so a put_Pie before the call changes
      // the outcome.
      CalcSunCall(pie_, ReadText(*Pdate), ReadText(*Ptime), *plonz, *Ptz, *Platz, ReadText(*PWE),
                  ReadText(*userealtime), ReadText(*PSTD), *TrueLongitude, *TrueDistance, *TrueRa,
                  *TrueDec, *ApparentLongitude, *ApparentRA, *ApparentDeclination, *AngDiameter,
                  *Sunrise, *Sunset, *AzimuthRising, *AzimuthSetting, *MorningTW, *EveningTW,
                  *edate);
    });
  }

  HResult CalcPlanets(TextPtr* Pdate, TextPtr* Ptime, double* Lng, double* Ptz, double* Platz,
                      TextPtr* PWE, TextPtr* planet, std::int16_t* IP, TextPtr* HLongitude,
                      TextPtr* HLatitude, double* RadiusVector, TextPtr* GLongitude,
                      TextPtr* GLatitude, double* DisEarth, TextPtr* Ra, TextPtr* Declination,
                      double* AngularSize, double* Elongation, double* Phase, double* Magnitude,
                      std::int16_t* edate, Dispatch** result) noexcept override {
    // Lng, Platz, PWE and planet are tested although the computation ignores them: a null in any
    // of these still refuses the call.
    if (AnyNull(Pdate, Ptime, Lng, Ptz, Platz, PWE, planet, IP, HLongitude, HLatitude, RadiusVector,
                GLongitude, GLatitude, DisEarth, Ra, Declination, AngularSize, Elongation, Phase,
                Magnitude, edate, result)) {
      return NullArgument("CalcPlanets");
    }
    *result = nullptr;
    return Guarded([&] {
      // Lng, Platz, PWE and planet take no part: the planet is chosen by IP alone.
      CalcPlanetsCall(pie_, ReadText(*Pdate), ReadText(*Ptime), *Ptz, *IP, *HLongitude, *HLatitude,
                      *RadiusVector, *GLongitude, *GLatitude, *DisEarth, *Ra, *Declination,
                      *AngularSize, *Elongation, *Phase, *Magnitude, *edate);
    });
  }

  HResult CalcMoon(TextPtr* Pdate, TextPtr* Ptime, double* Lng, double* Ptz, double* Platz,
                   TextPtr* PWE, TextPtr* Lmoon, TextPtr* Latmoon, TextPtr* RaMoon,
                   TextPtr* DecMoon, double* Distancetomoon, TextPtr* AngDiam, double* Phase,
                   TextPtr* Moonrise, TextPtr* Moonset, TextPtr* AzimuthofRise,
                   TextPtr* AzimuthofSet, TextPtr* Parallax, std::int16_t* edate,
                   Dispatch** result) noexcept override {
    if (AnyNull(Pdate, Ptime, Lng, Ptz, Platz, PWE, Lmoon, Latmoon, RaMoon, DecMoon, Distancetomoon,
                AngDiam, Phase, Moonrise, Moonset, AzimuthofRise, AzimuthofSet, Parallax, edate,
                result)) {
      return NullArgument("CalcMoon");
    }
    *result = nullptr;
    return Guarded([&] {
      // The call takes Parallax after the azimuths, as the interface does, although it is written
      // earlier. The run of neighbouring text arguments has one type, so the compiler would not
      // notice two of them exchanged.
      CalcMoonCall(pie_, ReadText(*Pdate), ReadText(*Ptime), *Lng, *Ptz, *Platz, ReadText(*PWE),
                   *Lmoon, *Latmoon, *RaMoon, *DecMoon, *Distancetomoon, *AngDiam, *Phase,
                   *Moonrise, *Moonset, *AzimuthofRise, *AzimuthofSet, *Parallax, *edate);
    });
  }

  HResult Wipe(Dispatch** result) noexcept override {
    if (result == nullptr) return NullArgument("Wipe");
    *result = nullptr;  // changes nothing and always succeeds
    return kOk;
  }

  HResult Log10(double* x, double* result) noexcept override {
    if (AnyNull(x, result)) return NullArgument("Log10");
    return Guarded([&] { *result = nuvari::Log10(*x); });
  }

 private:
  // Private, so that the object can be destroyed only from within, by ReleaseBody. Outside code
  // cannot delete it or place it on the stack and so bypass the counting.
  ~Nuvari1() = default;

  // Starts at one: that reference belongs to the creator, here CreateNuvari1, which gives it back
  // with Release.
  std::atomic<std::uint32_t> references_{1};
  // Set to pi by the constructor, replaced by put_Pie, and private to this object.
  double pie_;
};

}  // namespace

// Creates an object and hands out the requested interface. *out is null on every failure after the
// first test, and on success it carries one reference, which the client must release.
component::HResult CreateNuvari1(const component::Guid& interface_id, void** out) noexcept {
  if (out == nullptr) return component::kNullPointer;
  *out = nullptr;
  // The nothrow form reports a lack of memory as null, which becomes a result code; an exception
  // could not leave this noexcept function.
  Nuvari1* object = new (std::nothrow) Nuvari1();
  if (object == nullptr) return component::kOutOfMemory;
  // On success the count goes from 1 to 2 here and back to 1 with the Release below. For an
  // unknown identifier it stays at 1, and that Release destroys the object and drops its server
  // reference too.
  const HResult hr = object->QueryInterface(interface_id, out);
  object->Release();  // the reference of QueryInterface remains, or none and the object goes
  return hr;
}

}  // namespace nuvari

// The body of the object's Release thunk.
extern "C" nuvari::ServerOutcome nuvari_ReleaseObject(component::Unknown* self) noexcept {
  // Casts back down the inheritance chain from Unknown over _nuvari1 to the class itself. Nuvari1
  // lives in an unnamed namespace, so this function has to be defined in the same source file.
  // After the last reference self is no longer valid; only the returned outcome may be used.
  return static_cast<nuvari::Nuvari1*>(static_cast<nuvari::_nuvari1*>(self))->ReleaseBody();
}
