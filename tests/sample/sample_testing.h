/*
 * Lets tests run the button handlers against the real library while watching how its objects are
 * used. PrivateRegistry points COMPONENT_REGISTRY at a temporary store, and RegisteredLibraryTest
 * keeps one such store for a suite, so activation finds the built library. A handler then asks
 * RecordingSource for objects; it activates a real one and wraps it in a RecordingObject, which
 * passes calls on and writes to counters and lists owned by the source. The source must therefore
 * outlive the objects it hands out. The tables at the end hold the expected messages and dates.
 */
#pragma once
// Helpers of the sample tests: a private registration store with the built library registered in
// it, and an object source that counts objects and records the dates of the Sun calls made through
// the objects it hands out.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "library/nuvari1.h"
#include "platform/component/activation.h"
#include "platform/component/text.h"
#include "sample/handlers.h"
#include "tests/support/paths.h"

namespace sample_testing {

// A temporary folder with a registration store of its own (COMPONENT_REGISTRY) for the lifetime
// of the object; RegisterLibrary records a library file's classes in it.
class PrivateRegistry {
 public:
  // Creates the folder, remembers the current setting and then switches to the new store. Stores
  // may be nested, as when a test makes one inside the suite's store; they must then be destroyed
  // in reverse order so that each puts back the setting it found.
  PrivateRegistry() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sample_test_XXXXXX").string();
    // mkdtemp replaces the six X characters in place, which is why it gets the string's own
    // buffer. The throw comes before the environment is touched, so a failure leaves the old
    // setting in force.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    const char* old = std::getenv("COMPONENT_REGISTRY");
    // The text is copied because the setenv call below may invalidate the pointer returned by
    // getenv.
    if (old != nullptr) old_ = old;
    // Tells a variable that was unset from one set to an empty text; the destructor has to restore
    // the two differently.
    had_old_ = old != nullptr;
    ::setenv("COMPONENT_REGISTRY", (folder_ / "registry").c_str(), 1);
  }
  ~PrivateRegistry() {
    // Comes before the folder is deleted, because a test may have loaded a copy of the library
    // from it.
    component::FreeUnusedLibraries();
    if (had_old_) {
      ::setenv("COMPONENT_REGISTRY", old_.c_str(), 1);
    } else {
      ::unsetenv("COMPONENT_REGISTRY");
    }
    // With an error code argument, a failed deletion is reported there instead of being thrown out
    // of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // A copy would restore the variable and delete the folder a second time.
  PrivateRegistry(const PrivateRegistry&) = delete;
  PrivateRegistry& operator=(const PrivateRegistry&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

  // The result goes back unchecked; the tests compare it with kOk before they rely on the classes.
  component::HResult RegisterLibrary(const std::string& path) {
    return component::RegisterServerFile(path, false);
  }
  // The built libnuvari.so, with Planet.dat beside it.
  component::HResult RegisterBuiltLibrary() {
    return RegisterLibrary(testing_paths::LibraryFile());
  }

 private:
  std::filesystem::path folder_;
  // Meaningful only while had_old_ is true.
  std::string old_;
  bool had_old_ = false;
};

// A test suite with the built library registered in a store of its own for the whole suite.
class RegisteredLibraryTest : public ::testing::Test {
 protected:
  // Runs once before the first test of a suite, so the tests of that suite share one registration.
  static void SetUpTestSuite() {
    // The pointer is stored before the check, so the store can still be deleted in
    // TearDownTestSuite when registration fails.
    registry_ = new PrivateRegistry;
    ASSERT_EQ(registry_->RegisterBuiltLibrary(), component::kOk);
  }
  static void TearDownTestSuite() {
    // Destroying the store also restores the earlier COMPONENT_REGISTRY.
    delete registry_;
    registry_ = nullptr;
  }

 private:
  // Suites derived from this class share this single pointer. That works because suites run one
  // after another in a process and each clears it at its end.
  static inline PrivateRegistry* registry_ = nullptr;
};

// Forwards every call to a real object; counts itself among the live objects and records the
// date text of each CalcSun call.
class RecordingObject final : public nuvari::_nuvari1 {
 public:
  // Takes over the caller's reference to inner without adding one; the last Release gives it back.
  // The other three pointers are borrowed from the source.
  RecordingObject(nuvari::_nuvari1* inner, std::vector<std::u16string>* sun_dates,
                  std::atomic<int>* live, const std::optional<double>* day_number_override)
      : inner_(inner),
        sun_dates_(sun_dates),
        live_(live),
        day_number_override_(day_number_override) {
    ++*live_;
  }

  // Answers with the wrapper for the three interfaces it knows and does not ask the inner object.
  // Handing out the inner object's pointer would let later calls bypass the recording.
  component::HResult QueryInterface(const component::Guid& iid, void** out) noexcept override {
    if (out == nullptr) return component::kNullPointer;
    if (iid == nuvari::_nuvari1::kIid || iid == component::Dispatch::kIid ||
        iid == component::Unknown::kIid) {
      // The returned pointer carries a reference of its own, which the receiver must release.
      AddRef();
      *out = static_cast<nuvari::_nuvari1*>(this);
      return component::kOk;
    }
    *out = nullptr;
    // A refused request also leaves null in the caller's pointer, so no stale value can be used.
    return component::kNoInterface;
  }
  // Counts references to the wrapper alone; the inner object keeps the single reference taken at
  // construction.
  std::uint32_t AddRef() noexcept override { return ++references_; }
  std::uint32_t Release() noexcept override {
    // Kept in a local variable because the members no longer exist after the deletion below.
    const std::uint32_t left = --references_;
    if (left == 0) {
      // Gives up the inner object first, then lowers the live count. The counter belongs to the
      // source, so it remains valid after this object is gone.
      inner_->Release();
      --*live_;
      delete this;
    }
    return left;
  }
  component::HResult GetTypeInfoCount(std::uint32_t* count) noexcept override {
    return inner_->GetTypeInfoCount(count);
  }
  component::HResult GetTypeInfo(std::uint32_t index, component::TypeInfo** out) noexcept override {
    return inner_->GetTypeInfo(index, out);
  }
  component::HResult GetIDsOfNames(const char16_t* const* names, std::uint32_t count,
                                   std::int32_t* ids) noexcept override {
    return inner_->GetIDsOfNames(names, count, ids);
  }
  // A call made by member number runs entirely in the inner object, so a CalcSun or CalcJulian
  // made this way does not reach the overrides below: no date is recorded and no day number
  // replaced.
  component::HResult Invoke(std::int32_t member, std::uint16_t flags,
                            component::DispatchParams* params, component::Variant* result,
                            component::ExceptionInfo* exception,
                            std::uint32_t* arg_error) noexcept override {
    return inner_->Invoke(member, flags, params, result, exception, arg_error);
  }
  component::HResult get_Pie(double* result) noexcept override { return inner_->get_Pie(result); }
  component::HResult put_Pie(double value) noexcept override { return inner_->put_Pie(value); }

// Writes one forwarding method. The parameter list and the argument list come in their own
// parentheses, so their commas do not split the macro's arguments: FORWARD(CalcASN, (double* w,
// double* r), (w, r)) yields a CalcASN that returns inner_->CalcASN (w, r). The override keyword
// makes the compiler reject a parameter list that differs from the interface, but two swapped
// arguments of the same type would still compile.
#define FORWARD(method, params, args) \
  component::HResult method params noexcept override { return inner_->method args; }
  // In these lists r is the last parameter, so the longest ones go from q straight to s.
  FORWARD(CalcAltAzm,
          (double* a, double* b, double* c, double* d, double* e, double* f, double* g, double* h,
           double* i, component::Dispatch** r),
          (a, b, c, d, e, f, g, h, i, r))
  FORWARD(CalcASN, (double* w, double* r), (w, r))
  FORWARD(CalcACS, (double* w, double* r), (w, r))
  FORWARD(CalcCalendarDate,
          (double* a, std::int16_t* b, std::int16_t* c, double* d, component::Dispatch** r),
          (a, b, c, d, r))
  FORWARD(CalcHourAngle,
          (component::TextPtr * a, component::TextPtr* b, component::TextPtr* c,
           component::TextPtr* d, component::TextPtr* e, double* f, double* g, double* h, double* i,
           double* j, double* k, double* l, double* m, component::Dispatch** r),
          (a, b, c, d, e, f, g, h, i, j, k, l, m, r))
  FORWARD(CalcLif, (double* w, double* r), (w, r))
  FORWARD(Chart,
          (double* a, double* b, double* c, double* d, std::int16_t* e, std::int16_t* f,
           component::Dispatch** r),
          (a, b, c, d, e, f, r))
  FORWARD(ConvertToGMT,
          (component::TextPtr * a, component::TextPtr* b, component::TextPtr* c, double* d,
           std::int16_t* e, double* f, double* g, double* h, double* i, double* j, std::int16_t* k,
           std::int16_t* l, component::Dispatch** r),
          (a, b, c, d, e, f, g, h, i, j, k, l, r))
  FORWARD(Gtime,
          (double* a, std::int16_t* b, std::int16_t* c, double* d, double* e, double* f, double* g,
           double* h, double* i, component::Dispatch** r),
          (a, b, c, d, e, f, g, h, i, r))
  FORWARD(RiseSet,
          (double* a, component::TextPtr* b, component::TextPtr* c, double* d, double* e,
           component::TextPtr* f, double* g, double* h, double* i, double* j, double* k, double* l,
           float* m, component::TextPtr* n, component::TextPtr* o, component::Dispatch** r),
          (a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, r))
  FORWARD(CalcRadians, (double* x, double* r), (x, r))
  FORWARD(CalcITG, (double* w, double* f, double* r), (w, f, r))
  FORWARD(CalcDegrees, (double* w, double* r), (w, r))
  FORWARD(ConvertFromDecimal, (double* a, double* b, double* c, double* d, component::Dispatch** r),
          (a, b, c, d, r))
  FORWARD(ConvertToDecimal, (double* a, double* b, double* c, double* d, component::Dispatch** r),
          (a, b, c, d, r))
  FORWARD(Precession,
          (component::TextPtr * a, component::TextPtr* b, component::TextPtr* c, double* d,
           double* e, double* f, double* g, double* h, double* i, double* j,
           component::Dispatch** r),
          (a, b, c, d, e, f, g, h, i, j, r))
  FORWARD(CalcPlanets,
          (component::TextPtr * a, component::TextPtr* b, double* c, double* d, double* e,
           component::TextPtr* f, component::TextPtr* g, std::int16_t* h, component::TextPtr* i,
           component::TextPtr* j, double* k, component::TextPtr* l, component::TextPtr* m,
           double* n, component::TextPtr* o, component::TextPtr* p, double* q, double* s, double* t,
           double* u, std::int16_t* v, component::Dispatch** r),
          (a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, s, t, u, v, r))
  FORWARD(CalcMoon,
          (component::TextPtr * a, component::TextPtr* b, double* c, double* d, double* e,
           component::TextPtr* f, component::TextPtr* g, component::TextPtr* h,
           component::TextPtr* i, component::TextPtr* j, double* k, component::TextPtr* l,
           double* m, component::TextPtr* n, component::TextPtr* o, component::TextPtr* p,
           component::TextPtr* q, component::TextPtr* s, std::int16_t* t, component::Dispatch** r),
          (a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, s, t, r))
  FORWARD(Wipe, (component::Dispatch * *r), (r))
  FORWARD(Log10, (double* x, double* r), (x, r))
#undef FORWARD

  // Forwarded; then the day number is replaced when the source asks for another one.
  component::HResult CalcJulian(double* Jday, std::int16_t* jmonth, std::int16_t* jyear,
                                double* DJD, component::TextPtr* ClearFlag,
                                component::Dispatch** result) noexcept override {
    // The real call comes first, so the other outputs and the returned code are the library's own.
    const component::HResult hr = inner_->CalcJulian(Jday, jmonth, jyear, DJD, ClearFlag, result);
    // A failed call keeps its outputs as they are. The setting is read through a pointer at the
    // time of the call, so a value set after this object was created still takes effect. With an
    // override of infinity, for instance, the caller receives success and an infinite day number.
    if (component::Succeeded(hr) && DJD != nullptr && day_number_override_->has_value()) {
      *DJD = **day_number_override_;
    }
    return hr;
  }

  component::HResult CalcSun(component::TextPtr* Pdate, component::TextPtr* Ptime, double* plonz,
                             double* Ptz, double* Platz, component::TextPtr* PWE,
                             component::TextPtr* userealtime, component::TextPtr* PSTD,
                             component::TextPtr* TrueLongitude, double* TrueDistance,
                             component::TextPtr* TrueRa, component::TextPtr* TrueDec,
                             component::TextPtr* ApparentLongitude, component::TextPtr* ApparentRA,
                             component::TextPtr* ApparentDeclination,
                             component::TextPtr* AngDiameter, component::TextPtr* Sunrise,
                             component::TextPtr* Sunset, component::TextPtr* AzimuthRising,
                             component::TextPtr* AzimuthSetting, component::TextPtr* MorningTW,
                             component::TextPtr* EveningTW, std::int16_t* edate,
                             component::Dispatch** result) noexcept override {
    // Recorded before the call is passed on, so a call that fails is counted too and the list
    // holds the date as the caller gave it. The list stores its own copy of the text, in the order
    // of the calls; a null pointer adds no entry.
    if (Pdate != nullptr) sun_dates_->emplace_back(component::TextView(*Pdate));
    return inner_->CalcSun(Pdate, Ptime, plonz, Ptz, Platz, PWE, userealtime, PSTD, TrueLongitude,
                           TrueDistance, TrueRa, TrueDec, ApparentLongitude, ApparentRA,
                           ApparentDeclination, AngDiameter, Sunrise, Sunset, AzimuthRising,
                           AzimuthSetting, MorningTW, EveningTW, edate, result);
  }

 private:
  // Private, so the object can be neither placed on the stack nor deleted from outside; Release is
  // the way it ends.
  ~RecordingObject() = default;

  // Holds one owned reference, given back in Release.
  nuvari::_nuvari1* inner_;
  std::vector<std::u16string>* sun_dates_;
  std::atomic<int>* live_;
  // Points at the source's setting itself, not at a copy of its value.
  const std::optional<double>* day_number_override_;
  // Starts at 1 for the creator, whose smart pointer adopts that reference.
  std::uint32_t references_ = 1;
};

// Hands out real objects (through activation) wrapped in RecordingObject.
class RecordingSource final : public sample::ObjectSource {
 public:
  // Activates a real object, then replaces it with a wrapper that holds the reference. Handlers
  // see the same interface either way.
  component::HResult Create(component::Ptr<nuvari::_nuvari1>& object) override {
    component::Ptr<nuvari::_nuvari1> inner;
    const component::HResult hr = real_.Create(inner);
    // On failure nothing is counted and the caller's pointer is not assigned, so created stays at
    // the number of objects handed out.
    if (component::Failed(hr)) return hr;
    ++created;
    // Detach gives the inner reference to the wrapper and Adopt takes the wrapper's initial one.
    // Counting either of them again would keep the object alive after the handler lets go, and
    // live would not return to zero.
    object = component::Ptr<nuvari::_nuvari1>::Adopt(
        new RecordingObject(inner.Detach(), &sun_dates, &live, &day_number_override));
    return component::kOk;
  }

  sample::ActivatedObjects real_;
  // Grows over the whole life of the source; a second run adds to the dates of the first.
  std::vector<std::u16string> sun_dates;
  // Goes up in the wrapper's constructor and down in its last Release, so zero after a run means
  // that the handler released what it was given.
  std::atomic<int> live{0};
  // A running total that does not fall when objects are released.
  int created = 0;
  // Empty by default, which leaves the library's own day number in place.
  std::optional<double> day_number_override;  // the day number CalcJulian returns, when set
};

// The message each button shows with the fixed inputs of its call.
struct MessageCase {
  // Also used as the test's name, so it must be unique and free of blanks and punctuation.
  const char* name;  // the button's name
  sample::Handler handler;
  // A pointer to a literal, so the table can be a compile-time constant.
  const char16_t* message;
};

// Names the row in test listings.
inline void PrintTo(const MessageCase& row, std::ostream* os) { *os << row.name; }

// Exact texts produced by the real library, so a change in calculation or in formatting shows up
// here. The Sun text equals the one expected in the message tests, and a change of layout has to
// be made in both places. Handler::kSunEphem has no row because a normal run of it presents no
// message; its dates are checked through EphemerisDates instead.
inline constexpr MessageCase kDemonstrationMessages[] = {
    {"AltAzm", sample::Handler::kAltAzm, u"-5.69062851320574, 3.02656864330645"},
    {"JulGreg", sample::Handler::kJulGreg, u"8/29/1984"},
    {"HourAngle", sample::Handler::kHourAngle, u"13 51 40.9"},
    {"Chart", sample::Handler::kChart, u"7 108"},
    {"ToUT", sample::Handler::kToUt, u"3 0 23.125 True False"},
    {"RiseSet", sample::Handler::kRiseSet, u"0, 01:22, 15:04"},
    {"CalcJulian", sample::Handler::kCalcJulian,
     u"Modified Julian Date : Days Since Jan 0.5, 1900 30921.5\r\n"
     u"Julian Date :  2445941.5"},
    {"FromDec", sample::Handler::kFromDec, u"23 , 46 , 40.8"},
    {"ToDec", sample::Handler::kToDec, u"12.5833333333333"},
    {"Precess", sample::Handler::kPrecess, u"21 25 55.9    -3 47 8.1"},
    {"Sun", sample::Handler::kSun,
     u"271 57 56\r\n0.9836\r\n18 8 34\r\n-23 25 20\r\n271 57 31.1\r\n18 08 32\r\n"
     u"-23 25 21\r\n32.5728\r\n 7h 23m 22s\r\n 16h 27m 22s\r\n 121\u00B0 40'\r\n"
     u" 238\u00B0 20'\r\n 5h 36m\r\n 18h 13m"},
    // Jupiter for 1997 December 23, 18:15 Greenwich time: the planet's name, then its
    // heliocentric and geocentric places, distances, apparent place and appearance.
    {"Planet", sample::Handler::kPlanet,
     u"JUP\r\n 329\u00B0 2' 47\"\r\n-0\u00B0 58' 40\"\r\n5.02279\r\n"
     u" 320\u00B0 35' 31\"\r\n-0\u00B0 52' 27\"\r\n5.61827\r\n21h33m05s\r\n"
     u"-15\u00B027'21\"\r\n35.1\r\n48.63\r\n99.456\r\n-2.105"},
    // The Moon at the same instant, seen from 42.41 N, 89.03 W.
    {"Moon", sample::Handler::kMoon,
     u" 202\u00B0 2' 32\"\r\n 3\u00B0 9' 26\"\r\n13h26m15s\r\n"
     u"-05\u00B039'14\"\r\n402190\r\n 0\u00B0 29' 43\"\r\n32.977\r\n"
     u" 7h 9m\r\n 18h 53m\r\n 95\u00B0 26'\r\n 262\u00B0 6'\r\n"
     u" 0\u00B0 54' 31\""},
};

// The 366 dates of the Sun ephemeris, 1997 December 1 to 1998 December 1, in "MM/DD/YYYY".
inline std::vector<std::u16string> EphemerisDates() {
  // February has 28 days because the table is applied to 1998, which is not a leap year.
  static constexpr int kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::vector<std::u16string> dates;
  auto add = [&dates](int month, int day, int year) {
    char text[16];
    // Zero-filled fields give ten characters, as in 01/05/1998, and the buffer has room for them
    // and the final null.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", month, day, year);
    dates.push_back(component::Utf16FromUtf8(text));
  };
  // December 1997 gives 31 dates, January to November 1998 give 334, and the closing December 1
  // makes 366.
  for (int day = 1; day <= 31; ++day) add(12, day, 1997);
  // Stops at November, since December 1998 contributes just its first day.
  for (int month = 1; month <= 11; ++month) {
    for (int day = 1; day <= kDaysIn[month - 1]; ++day) add(month, day, 1998);
  }
  add(12, 1, 1998);
  return dates;
}

}  // namespace sample_testing
