// Every kind of failure a caller can meet describes what was wrong and the form or range that
// was expected, and names the fix where there is one: one row per kind of failure, each with the
// pieces its description must hold. The codes are checked with them, so that a clearer text can
// never come with another code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "library/core/calendar.h"
#include "library/core/runtime_error.h"
#include "library/face/method_calls.h"
#include "library/face/object.h"
#include "library/nuvari1.h"
#include "library/timecoord/charts.h"
#include "platform/component/activation.h"
#include "platform/component/error_info.h"
#include "platform/component/guid.h"
#include "platform/component/hresult.h"
#include "platform/component/interfaces.h"
#include "platform/component/ptr.h"
#include "platform/component/registry.h"
#include "platform/component/text.h"
#include "platform/component/type_library.h"
#include "tests/planets/element_fixture.h"
#include "tests/planets/planet_call.h"
#include "tests/support/component_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/row_name.h"

namespace nuvari {
namespace {

using component::HResult;

// ---- The library's computations: each row fails with a RuntimeError.

struct LibraryCase {
  const char* name;
  // The call is stored rather than made, because the rows are built before the tests run. The
  // exception must rise inside the test's try block, not while the suite is being set up.
  std::function<void()> fail;
  ErrorKind kind;
  // The pieces are matched as substrings, so wording between them may change without breaking a
  // row, while the quoted field, the range and the advice may not.
  std::vector<std::string> pieces;  // each must stand in the description
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a row's parameter.
// The other row types in this file have one for the same reason: without it a struct it cannot
// stream is shown as raw bytes.
void PrintTo(const LibraryCase& row, std::ostream* out) { *out << row.name; }

// Every argument but the two texts is fixed, so rows differ only in the date and time they pass.
// One of the two is well formed in each row, which ties the failure to the other.
void HourAngle(const char16_t* Pdate, const char16_t* Ptime) {
  double hah = 0, ham = 0, has = 0;
  CalcHourAngleCall(Pdate, Ptime, u"S", u"W", u"N", 89.0, 6.0, 1, 2, 3, hah, ham, has);
}

// edate decides where the month is looked for. With kTrue the text u"5/01/1997" is read day first,
// so characters 4 and 5, "1/", are taken as the month and the description quotes them. With kFalse
// the month comes from characters 1 and 2.
void Greenwich(const char16_t* Pdate, const char16_t* Ptime, Bool16 edate) {
  double h = 0, m = 0, mo = 0, d = 0, y = 0;
  Bool16 nd = kFalse, pd = kFalse;
  ConvertToGMTCall(u"N", Pdate, Ptime, 6.0, edate, h, m, mo, d, y, nd, pd);
}

// The day is fixed at u"1" and the position at small constants, leaving the target date and EPOCH
// as what a row varies. The two years reach the range check by different routes: EPOCH is already
// a number, while Pyear is text.
void PrecessTo(const char16_t* Pyear, const char16_t* Pmonth, double EPOCH) {
  double rh = 1, rm = 2, rs = 3, dd = 4, dm = 5, ds = 6;
  PrecessionCall(Pyear, Pmonth, u"1", rh, rm, rs, dd, dm, ds, EPOCH);
}

// CalcPlanets of the element file in use.
void CallPlanets(std::int16_t IP, double Ptz) {
  // Fields other than IP and Ptz keep the defaults of PlanetCall. Which element file is read
  // depends on what was selected beforehand, so a caller picks the file with Use before coming
  // here.
  testing_planets::PlanetCall call;
  call.IP = IP;
  call.Ptz = Ptz;
  testing_planets::PlanetOutputs out;
  testing_planets::Call(call, out);
}

// CalcPlanets of the delivered element file.
void Planets(std::int16_t IP, double Ptz) {
  // The folder is a local that outlives the call below, so the selected file stays in place while
  // CallPlanets runs. With the delivered file in use, a failure comes from IP or Ptz and not from
  // the file.
  testing_planets::ElementFolder folder;
  folder.Use(testing_planets::DeliveredFile());
  CallPlanets(IP, Ptz);
}

class LibraryFailureTest : public ::testing::TestWithParam<LibraryCase> {};

// Runs the row's call and checks both the kind and the text of the exception. An exception of
// another type is not caught here, and GoogleTest reports it as a failure of the test.
TEST_P(LibraryFailureTest, NamesTheExpectedFormAndTheFix) {
  const LibraryCase& c = GetParam();
  try {
    c.fail();
    // Reached only when the call returned normally. ADD_FAILURE records the failure without
    // throwing, so the handler below is not entered by it.
    ADD_FAILURE() << "no failure";
  } catch (const RuntimeError& e) {
    // EXPECT rather than ASSERT lets the pieces be checked even when the kind is wrong, so one run
    // shows everything that differs. The description is streamed along to make a wrong kind easier
    // to trace.
    EXPECT_EQ(e.kind(), c.kind) << e.what();
    const std::string description = e.what();
    for (const std::string& piece : c.pieces) {
      EXPECT_NE(description.find(piece), std::string::npos)
          << "no \"" << piece << "\" in: " << description;
    }
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, LibraryFailureTest, ::testing::Values(
    LibraryCase{"OneDigitMonth", [] { HourAngle(u"1/5/1997", u"12:15"); },
                ErrorKind::kTypeMismatch,
                {"dates are MM/DD/YYYY such as 01/05/1997", "the month field '1/' of Pdate",
                 "does not read as a number"}},
    LibraryCase{"TwoDigitYear", [] { Greenwich(u"12/23/97", u"12:15", kFalse); },
                ErrorKind::kTypeMismatch,
                {"dates are MM/DD/YYYY", "the year field '3/97' of Pdate"}},
    LibraryCase{"DayFirstDate", [] { Greenwich(u"5/01/1997", u"12:15", kTrue); },
                ErrorKind::kTypeMismatch,
                {"dates are DD/MM/YYYY such as 05/01/1997 when edate is true",
                 "the month field '1/' of Pdate"}},
    LibraryCase{"EmptyDate", [] { Greenwich(u"", u"12:15", kFalse); },
                ErrorKind::kTypeMismatch,
                {"dates are MM/DD/YYYY", "the month field of Pdate is empty"}},
    LibraryCase{"BlankMonth", [] { HourAngle(u"  /05/1997", u"12:15"); },
                ErrorKind::kTypeMismatch,
                {"dates are MM/DD/YYYY", "the month field '  ' of Pdate holds only blanks"}},
    LibraryCase{"OneDigitHour", [] { HourAngle(u"12/23/1997", u"9:05"); },
                ErrorKind::kTypeMismatch,
                {"times are HH:MM such as 09:05", "the hour field '9:' of Ptime",
                 "does not read as a number"}},
    LibraryCase{"MissingMinute", [] { Greenwich(u"12/23/1997", u"12", kFalse); },
                ErrorKind::kTypeMismatch,
                {"times are HH:MM", "the minute field of Ptime is empty"}},
    LibraryCase{"ControlCharacterShown", [] { HourAngle(u"1\t/05/1997", u"12:15"); },
                ErrorKind::kTypeMismatch,
                {"the month field '1?' of Pdate"}},
    LibraryCase{"EpochOutOfRange", [] { PrecessTo(u"2000", u"1", 40000.0); },
                ErrorKind::kOverflow,
                {"the epoch year EPOCH", "must lie within -32768 to 32767", "but is 40000",
                 "give it as a year such as 1950 or 2000"}},
    LibraryCase{"EpochNotANumber", [] { PrecessTo(u"2000", u"1", std::nan("")); },
                ErrorKind::kOverflow,
                {"the epoch year EPOCH", "but is not a number"}},
    LibraryCase{"TargetYearOutOfRange", [] { PrecessTo(u"99999", u"1", 2000.0); },
                ErrorKind::kOverflow,
                {"the year Pyear", "-32768 to 32767", "but is 99999", "leading number"}},
    LibraryCase{"ChartOutOfRange",
                [] {
                  // The declination of 10 lies within the -90 to 90 degrees the description asks
                  // for, while 1e6 is far beyond 24 hours. The hour alone therefore pushes the
                  // chart number out of the 16-bit range.
                  double h = 1e6, d = 10;
                  std::int16_t s = 0, U = 0;
                  Chart(h, 0, d, 0, s, U);
                },
                ErrorKind::kOverflow,
                {"the chart number s", "-32768 to 32767", "0 to 24 hours", "-90 to 90 degrees"}},
    LibraryCase{"CalendarYearOutOfRange",
                [] {
                  // The day number 1e9 is about 2.7 million years (1e9 / 365.25), far past the
                  // 32767 that a 16-bit year can hold.
                  std::int16_t yr = 0, mn = 0;
                  double dy = 0;
                  CalcCalendarDate(1e9, yr, mn, dy);
                },
                ErrorKind::kOverflow,
                {"of the calendar date", "-32768 to 32767", "day number DJD"}},
    LibraryCase{"PlanetNumber", [] { Planets(9, 6); },
                ErrorKind::kInvalidCall,
                {"IP must be a planet number from 1 to 8", "8 Pluto", "not 9"}},
    LibraryCase{"OrbitFarFromThePresent", [] { Planets(5, 1e20); },
                ErrorKind::kInvalidCall,
                {"0 <= e < 1", "Saturn", "time zone Ptz", "restore Planet.dat"}}),
    testing_support::RowName());
// clang-format on

// ---- The element file: each row puts a fault in its place.

struct ElementFileCase {
  const char* name;
  // The texts end in a newline and hold at most one record, so each row's fault is met at or soon
  // after the first record.
  const char* contents;  // null: no file at all
  ErrorKind kind;
  std::vector<std::string> pieces;
};

void PrintTo(const ElementFileCase& row, std::ostream* out) { *out << row.name; }

class ElementFileFailureTest : public ::testing::TestWithParam<ElementFileCase> {};

// Points the library at a faulty or absent file and runs an otherwise ordinary call. The path and
// the advice to restore the file are common to all rows and are checked here, leaving the rows to
// list what is particular to each fault.
TEST_P(ElementFileFailureTest, NamesTheFileItsFormAndTheFix) {
  const ElementFileCase& c = GetParam();
  testing_planets::ElementFolder folder;
  // For a missing file, a file named "other" is written and ".missing" is added to the path
  // returned. That gives a path inside the fixture's folder at which nothing was written.
  const std::string path = c.contents != nullptr ? folder.Write("Planet.dat", c.contents)
                                                 : folder.Write("other", "") + ".missing";
  folder.Use(path);
  try {
    // Planet 4 is within the accepted 1 to 8 and the time zone is an ordinary one, so the file is
    // the one thing that can fail.
    CallPlanets(4, 6);
    ADD_FAILURE() << "no failure";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.kind(), c.kind) << e.what();
    const std::string description = e.what();
    EXPECT_NE(description.find(path), std::string::npos) << description;
    EXPECT_NE(description.find("restore Planet.dat from the library's installation"),
              std::string::npos)
        << description;
    for (const std::string& piece : c.pieces) {
      EXPECT_NE(description.find(piece), std::string::npos)
          << "no \"" << piece << "\" in: " << description;
    }
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Faults, ElementFileFailureTest, ::testing::Values(
    ElementFileCase{"Missing", nullptr, ErrorKind::kFileNotFound,
                    {"cannot be read", "named Planet.dat in the folder of libnuvari.so"}},
    ElementFileCase{"NotANumber", "\"Mercury\", 178.1, abc\n", ErrorKind::kTypeMismatch,
                    {"8 records (Mercury to Pluto) of a name and 23 decimal numbers",
                     "record 1 (Mercury), field 3 (L1) \"abc\" is not a number"}},
    ElementFileCase{"HugeNumber", "\"Mercury\", 1e999\n", ErrorKind::kOverflow,
                    {"23 decimal numbers", "\"1e999\" lies beyond the range of a number"}},
    ElementFileCase{"EndsEarly", "\"Mercury\", 1, 2\n", ErrorKind::kInputPastEnd,
                    {"23 decimal numbers", "ends before the eighth record is complete",
                     "field 4 (L2) is missing"}}),
    testing_support::RowName());
// clang-format on

// ---- The boundary of a method and the component layer: error information of a failed call.

std::string TakeDescription() {
  // The text is converted to UTF-8 so that it can be searched with std::string::find. Each test
  // takes the description once, right after the failing call, and keeps it in a local for its
  // several checks.
  return component::Utf8FromUtf16(component::TakeErrorInfo().description);
}

TEST(BoundaryFailure, ANullParameterSaysHowParametersPass) {
  component::Ptr<_nuvari1> object;
  // ASSERT stops the test here if creation fails, because the call through object below would
  // otherwise go through an empty pointer.
  ASSERT_EQ(CreateNuvari1(_nuvari1::kIid, object.PutVoid()), component::kOk);
  double result = 0;
  // Cleared after the object is created, so the description read below can only stem from CalcLif.
  component::ClearErrorInfo();
  // The first argument is null while the result address is valid, which leaves one cause for the
  // failure. Unlike the computations above, a method reports it by its return code, with the text
  // in the error information.
  EXPECT_EQ(object->CalcLif(nullptr, &result), component::kNullPointer);
  const std::string description = TakeDescription();
  EXPECT_NE(description.find("CalcLif: a parameter is a null pointer"), std::string::npos)
      << description;
  EXPECT_NE(description.find("the address of a caller's variable"), std::string::npos)
      << description;
}

constexpr component::Guid kUnknownClass =
    component::GuidLiteral("{0D15EA5E-0000-4000-8000-00000000FA11}");

struct LayerCase {
  const char* name;
  // The call returns its code instead of throwing, so the test compares the code directly and
  // fetches the text separately.
  std::function<HResult()> fail;
  HResult code;
  std::vector<std::string> pieces;
};

void PrintTo(const LayerCase& row, std::ostream* out) { *out << row.name; }

class LayerFailureTest : public ::testing::TestWithParam<LayerCase> {};

// Not registered names both stores that were looked in, the user's and the system-wide one,
// and the tool that registers.
TEST_P(LayerFailureTest, NamesBothStoresAndTheFix) {
  const LayerCase& c = GetParam();
  // Constructed before the call so that the lookup searches these stores. Their paths are needed
  // again below, since the description has to quote both of them.
  testing_support::PrivateRegistry registry;
  // Without this, text left by an earlier failure could satisfy the checks even if the call under
  // test set none.
  component::ClearErrorInfo();
  EXPECT_EQ(c.fail(), c.code);
  const std::string description = TakeDescription();
  // The sentence is searched for as one string, which also fixes the order of the two stores and
  // joins the advice directly to them. The pieces then check what is named as not registered.
  EXPECT_NE(
      description.find("is not registered in " + registry.path() + " or " + registry.system_path() +
                       "; register its library with "
                       "`regcomponent FILE`"),
      std::string::npos)
      << description;
  for (const std::string& piece : c.pieces) {
    EXPECT_NE(description.find(piece), std::string::npos)
        << "no \"" << piece << "\" in: " << description;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(NotRegistered, LayerFailureTest, ::testing::Values(
    LayerCase{"ClassObject",
              [] {
                void* out = nullptr;
                // The class object is asked for directly here, while the next row goes through
                // CreateInstance. Both are expected to give the same code and to name the class.
                return component::GetClassObject(kUnknownClass, component::ClassFactory::kIid,
                                                 &out);
              },
              component::kClassNotRegistered, {"class {0D15EA5E-0000-4000-8000-00000000FA11}"}},
    LayerCase{"Instance",
              [] {
                void* out = nullptr;
                return component::CreateInstance(kUnknownClass, component::Dispatch::kIid, &out);
              },
              component::kClassNotRegistered, {"class {0D15EA5E-"}},
    LayerCase{"ProgId",
              [] {
                component::Guid id;
                // This lookup starts from a name and not a class identifier, so the description
                // has to quote the name that was passed.
                return component::ClassIdFromProgId(std::string_view("nobody.nothing"), &id);
              },
              component::kClassNotRegistered, {"the programmatic identifier 'nobody.nothing' is not"}},
    LayerCase{"TypeLibrary",
              [] {
                component::TypeLibrary library;
                return component::TypeLibraryOfClass(kUnknownClass, &library);
              },
              component::kClassNotRegistered, {"class {0D15EA5E-"}}),
    testing_support::RowName());
// clang-format on

// A class whose record leads to a library that cannot serve it: the description names the path
// and how to register the right file.
struct RecordCase {
  const char* name;
  // A plain function pointer suffices because the rows' lambdas capture nothing. It also delays
  // working out the path until the test runs.
  std::string (*library)();  // the path the record holds
  HResult code;
  std::vector<std::string> pieces;
};

void PrintTo(const RecordCase& row, std::ostream* out) { *out << row.name; }

class RecordFailureTest : public ::testing::TestWithParam<RecordCase> {};

// Registers a class whose record points at an unsuitable path, then asks for its class object. The
// class is found this time, so the failure arises one step later than in the tests above: in
// loading the library, or in finding its entry points.
TEST_P(RecordFailureTest, NamesTheLibraryAndTheFix) {
  const RecordCase& c = GetParam();
  testing_support::PrivateRegistry registry;
  const std::string path = c.library();
  component::ClassRecord record;
  record.class_id = kUnknownClass;
  record.prog_id = "test.moved";
  record.threading_model = "apartment";
  record.type_library_id = component::GuidLiteral("{0D15EA5E-0000-4000-8000-00000000B00C}");
  record.library_path = path;
  // The class record and the type library record hold the same path. ASSERT is needed because,
  // without a stored record, the request below would fail as not registered and test something
  // else.
  ASSERT_EQ(component::RegisterClass(record, {record.type_library_id, 9, 0, path}), component::kOk);
  const std::string id = component::GuidText(kUnknownClass);
  void* out = nullptr;
  component::ClearErrorInfo();
  EXPECT_EQ(component::GetClassObject(kUnknownClass, component::ClassFactory::kIid, &out), c.code);
  // A failed request must leave no pointer behind, so a caller that checks out does not use a
  // stale one.
  EXPECT_EQ(out, nullptr);
  const std::string description = TakeDescription();
  // The description gives the class identifier together with the programmatic identifier from the
  // record, so a reader can recognise the class by name.
  EXPECT_NE(description.find("class " + id + " (test.moved)"), std::string::npos) << description;
  EXPECT_NE(description.find(path), std::string::npos) << description;
  for (const std::string& piece : c.pieces) {
    EXPECT_NE(description.find(piece), std::string::npos)
        << "no \"" << piece << "\" in: " << description;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Records, RecordFailureTest, ::testing::Values(
    RecordCase{"LibraryMoved", [] { return std::string("/nonexistent/libmoved.so"); },
               component::kModuleNotFound,
               {"cannot load", "register it where it now is with `regcomponent FILE`"}},
    RecordCase{"NotAComponentLibrary",
               [] { return std::string(testing_paths::ComponentFile()); },
               component::kEntryPointMissing,
               {"is not a component library", "exports DllGetClassObject and DllCanUnloadNow",
                "`regcomponent FILE`"}}),
    testing_support::RowName());
// clang-format on

}  // namespace
}  // namespace nuvari
