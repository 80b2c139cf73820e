/*
 * Drives CalcPlanets through the Call helper and checks its results against reference places,
 * against a second call with other inputs, or bit for bit. The base fixture points the library at
 * the delivered element file before each test, and a test that needs a damaged or absent file then
 * switches to one in its own folder. The row-driven suites start from the default PlanetCall and
 * change only what the row names. Failures are expected as RuntimeError, with the outputs
 * inspected afterwards for anything written. One suite goes below CalcPlanets and compares
 * StepsAtInstant, which keeps values between calls, with the functions that compute them.
 */
#include "library/planets/planet_ephemeris.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <regex>
#include <string>

#include "library/core/runtime_error.h"
#include "library/ephemeris/ecliptic_equatorial.h"
#include "library/ephemeris/nutation.h"
#include "library/ephemeris/solar_position.h"
#include "library/planets/instant_steps.h"
#include "tests/planets/element_fixture.h"
#include "tests/planets/planet_call.h"
#include "tests/planets/reference_positions.h"
#include "tests/support/row_name.h"

namespace nuvari::testing_planets {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// SetUp runs before each test, so a test that calls Use or UseContents replaces the delivered file
// for itself and the next test is pointed back to it.
class CalcPlanetsTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_.Use(DeliveredFile()); }
  ElementFolder folder_;
};

// Searches the rows in order and compares text through std::string, not pointers. The returned
// reference points into the table, so it outlives the call. An unknown name throws, which ends the
// test as a failure instead of comparing with a wrong row.
const ReferencePlace& ReferenceFor(const char* name) {
  for (const ReferencePlace& r : kReferencePlaces) {
    if (std::string(r.name) == name) return r;
  }
  throw std::logic_error(name);
}

// The demonstration call: Jupiter for 1997 December 23, 12:15 local time six hours west of
// Greenwich, that is 18:15 Greenwich time.
TEST_F(CalcPlanetsTest, DemonstrationGivesJupiter) {
  // The defaults of PlanetCall are the demonstration inputs, so an empty initializer is the whole
  // call.
  const PlanetOutputs out = Call(PlanetCall{});
  const ReferencePlace& ref = ReferenceFor("JupiterY1997");
  // Guards the pairing of call and row: 12:15 plus a Ptz of 6 hours must be the time for which the
  // reference was taken.
  EXPECT_EQ(std::string(ref.time), "18:15");
  EXPECT_LE(SeparationArcMinutes(SexagesimalValue(out.Ra), SexagesimalValue(out.Declination),
                                 ref.ra_hours, ref.dec_degrees),
            2.0);
  // The patterns work on UTF-8 bytes, in which the degree sign takes two; the pattern holds the
  // same two bytes. regex_match must cover the whole text, so stray blanks fail too. Right
  // ascension and declination pad minutes and seconds to two digits, while the four longitudes and
  // latitudes below do not, and begin with a blank or a minus sign.
  const std::string ra = component::Utf8FromUtf16(out.Ra);
  const std::string dec = component::Utf8FromUtf16(out.Declination);
  EXPECT_TRUE(std::regex_match(ra, std::regex("21h3[0-9]m[0-5][0-9]s"))) << ra;
  EXPECT_TRUE(std::regex_match(dec, std::regex("-15\u00B0[0-5][0-9]'[0-5][0-9]\""))) << dec;
  for (const std::u16string* angle :
       {&out.HLongitude, &out.HLatitude, &out.GLongitude, &out.GLatitude}) {
    const std::string text = component::Utf8FromUtf16(*angle);
    EXPECT_TRUE(std::regex_match(text, std::regex("( |-)[0-9]+\u00B0 [0-9]+' [0-9]+\""))) << text;
  }
  EXPECT_NEAR(out.Magnitude, -2.1, 0.1);  // Jupiter two months before conjunction
  EXPECT_NEAR(out.Elongation, 48.6, 0.2);
  EXPECT_GT(out.Phase, 99);
  EXPECT_LE(out.Phase, 100);
  // The quotient is about 35.08, so values from about 34.88 to 35.28 pass.
  EXPECT_NEAR(out.AngularSize, 197.146 / 5.62, 0.2);
}

// Lng, Platz, PWE and planet take no part; IP alone chooses the planet.
struct NoEffectCase {
  const char* name;
  double Lng;
  double Platz;
  const char16_t* PWE;
  const char16_t* planet;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the row
// type. Without it a failing row would be printed as raw bytes.
void PrintTo(const NoEffectCase& row, std::ostream* out) { *out << row.name; }
// Combines the fixture with WithParamInterface because TestWithParam itself derives from Test and
// would bring in a second Test base.
class CalcPlanetsNoEffectTest : public CalcPlanetsTest,
                                public ::testing::WithParamInterface<NoEffectCase> {};

TEST_P(CalcPlanetsNoEffectTest, SameOutputs) {
  const NoEffectCase& c = GetParam();
  for (std::int16_t ip : {std::int16_t{1}, std::int16_t{4}, std::int16_t{5}}) {
    PlanetCall base;
    base.IP = ip;
    // A copy of base, so the two calls can differ only in the fields set below.
    PlanetCall varied = base;
    varied.Lng = c.Lng;
    varied.Platz = c.Platz;
    varied.PWE = c.PWE;
    varied.planet = c.planet;
    EXPECT_EQ(Call(varied), Call(base)) << ip;
  }
}

// The first four rows change one field from its default; the last changes all four at once.
INSTANTIATE_TEST_SUITE_P(Inputs, CalcPlanetsNoEffectTest,
                         ::testing::Values(NoEffectCase{"Longitude", -120.5, 42.41, u"W", u"JUP"},
                                           NoEffectCase{"Latitude", 89.03, -89.9, u"W", u"JUP"},
                                           NoEffectCase{"East", 89.03, 42.41, u"E", u"JUP"},
                                           NoEffectCase{"OtherPlanetName", 89.03, 42.41, u"W",
                                                        u"Saturn"},
                                           NoEffectCase{"Hostile", kNaN, kInf, u"", u""}),
                         testing_support::RowName());

// Ptz, Pdate, Ptime and edate act only through the Greenwich instant.
struct InstantCase {
  const char* name;
  const char16_t* Pdate;
  const char16_t* Ptime;
  double Ptz;
  Bool16 edate;
};
void PrintTo(const InstantCase& row, std::ostream* out) { *out << row.name; }
class CalcPlanetsInstantTest : public CalcPlanetsTest,
                               public ::testing::WithParamInterface<InstantCase> {};

// The base call stands at 18:15 Greenwich time on December 23. Outputs are compared with ==,
// without tolerance, so each row has to lead to the same results exactly, not merely to a nearby
// instant.
TEST_P(CalcPlanetsInstantTest, SameGreenwichInstantSameOutputs) {
  const InstantCase& c = GetParam();
  for (std::int16_t ip = 1; ip <= 8; ++ip) {
    PlanetCall base;
    base.IP = ip;
    PlanetCall local = base;
    local.Pdate = c.Pdate;
    local.Ptime = c.Ptime;
    local.Ptz = c.Ptz;
    local.edate = c.edate;
    EXPECT_EQ(Call(local), Call(base)) << ip;
  }
}

// Ptz is added to the local time. 03:15 on the 24th with -9 goes back over midnight to 18:15 on
// the 23rd, and 08:45 with 9.5 also gives 18:15. DayFirst needs edate set to kTrue, since 23
// cannot be a month.
INSTANTIATE_TEST_SUITE_P(
    Instants, CalcPlanetsInstantTest,
    ::testing::Values(InstantCase{"Greenwich", u"12/23/1997", u"18:15", 0, kFalse},
                      InstantCase{"EastNextDay", u"12/24/1997", u"03:15", -9, kFalse},
                      InstantCase{"DayFirst", u"23/12/1997", u"12:15", 6, kTrue},
                      InstantCase{"HalfHourZone", u"12/23/1997", u"08:45", 9.5, kFalse}),
    testing_support::RowName());

// Each output's bits: the numbers compared as bit patterns, so that a negative zero or a NaN
// that differs shows.
std::string BitsOf(const PlanetOutputs& out) {
  // Joins the six texts, then adds each number as the decimal value of its 64 bits: 1.0 becomes
  // 4607182418800017408, 0.0 becomes 0 and -0.0 becomes 9223372036854775808.
  std::string bits = component::Utf8FromUtf16(out.HLongitude + out.HLatitude + out.GLongitude +
                                              out.GLatitude + out.Ra + out.Declination);
  for (double v : {out.RadiusVector, out.DisEarth, out.AngularSize, out.Elongation, out.Phase,
                   out.Magnitude}) {
    bits += " " + std::to_string(std::bit_cast<std::uint64_t>(v));
  }
  return bits;
}

// What the planets at one instant share (the Sun's place, the nutation, the obliquity) is kept
// from one call to the next on a thread. A call right after calls at the same instant, for other
// planets and with another Pie, gives to the bit what it gives right after a call at another
// instant.
TEST_F(CalcPlanetsTest, CallsAtOneInstantGiveWhatEachGivesAlone) {
  struct Instant {
    const char16_t* Pdate;
    const char16_t* Ptime;
  };
  // Ptz stays at its default of 6, so 23:59 on 2150 July 4 is 05:59 on July 5 in Greenwich.
  const Instant instants[] = {
      {u"12/23/1997", u"12:15"}, {u"01/01/1900", u"06:00"}, {u"07/04/2150", u"23:59"}};
  for (const Instant& instant : instants) {
    for (double pie : {3.141592653589793, 3.0}) {
      for (std::int16_t ip = 1; ip <= 8; ++ip) {
        PlanetCall call;
        call.Pdate = instant.Pdate;
        call.Ptime = instant.Ptime;
        call.Pie = pie;
        call.IP = ip;
        PlanetCall elsewhere = call;
        // Must differ from every date in instants: this call moves the thread to another instant,
        // so the result taken next cannot rest on steps kept for the instant under test.
        elsewhere.Pdate = u"03/03/1973";
        (void)Call(elsewhere);
        const std::string alone = BitsOf(Call(call));
        for (std::int16_t other = 1; other <= 8; ++other) {
          PlanetCall before = call;
          before.IP = other;
          // Even planets use 3.0 and odd ones pi, so whichever Pie the outer loop is at, some of
          // the eight preceding calls used the other one. A kept value that depended on Pie would
          // show up in the comparison below.
          before.Pie = other % 2 == 0 ? 3.0 : 3.141592653589793;
          (void)Call(before);
        }
        EXPECT_EQ(BitsOf(Call(call)), alone) << "planet " << ip << " Pie " << pie;
      }
    }
  }
}

// The kept steps of an instant are those computing them gives, at every kind of day number: a
// first call, the same instant again, and the instant after another one; +0 and -0, and NaNs,
// are instants of their own.
TEST(InstantStepsTest, KeptStepsAreTheComputedOnes) {
  const double inf = std::numeric_limits<double>::infinity();
  // Under == the two zeros are equal and a NaN is unequal even to itself, so these days tell a
  // lookup by bits from a lookup by value.
  const double days[] = {35786.2604167, 0.0, -0.0, -1e6, 1e300, kNaN, -kNaN, inf, -inf};
  // Writes ten values as bit patterns, so NaN results can be compared as well. A field added to
  // InstantSteps is checked only once it is listed here.
  const auto bits = [](const InstantSteps& s) {
    const double values[] = {s.sun.lambda,    s.sun.R,        s.sun.E,         s.sun.e,
                             s.sun.L,         s.sun.M,        s.nutation.dpsi, s.nutation.deps,
                             s.sin_obliquity, s.cos_obliquity};
    std::string text;
    for (double v : values) text += std::to_string(std::bit_cast<std::uint64_t>(v)) + " ";
    return text;
  };
  for (double D : days) {
    // The expected steps come straight from the underlying functions, without StepsAtInstant, so
    // nothing kept can leak into them.
    InstantSteps computed{};
    computed.sun = SolarPosition(D);
    computed.nutation = Nutation(D);
    // The conversion is run for its side effect: it leaves the sine and cosine of the obliquity in
    // the context, which is why it must come before they are read. The two angles are arbitrary
    // and the result is dropped.
    EphemerisContext context{3.141592653589793, D};
    (void)EclipticToEquatorial(context, 0.5, 0.25);
    computed.sin_obliquity = context.sin_obliquity;
    computed.cos_obliquity = context.cos_obliquity;
    const std::string expected = bits(computed);
    // Nine days before each of nine gives 81 ordered pairs, including a day after itself. The
    // first check follows the move from `before`, the second is a plain repeat.
    for (double before : days) {
      (void)StepsAtInstant(before);
      EXPECT_EQ(bits(StepsAtInstant(D)), expected) << D << " after " << before;
      EXPECT_EQ(bits(StepsAtInstant(D)), expected) << D << " again";
    }
    // Uses a Pie of 3.0 where the expected values were computed with pi; the sine must still match
    // to the bit.
    EphemerisContext prepared{3.0, D};
    PrepareContext(StepsAtInstant(D), prepared);
    EXPECT_TRUE(prepared.nutation_ready && prepared.obliquity_ready);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(prepared.sin_obliquity),
              std::bit_cast<std::uint64_t>(computed.sin_obliquity));
  }
}

TEST_F(CalcPlanetsTest, PlanetChosenByNumberNotName) {
  PlanetCall saturn;
  saturn.IP = 5;
  saturn.planet = u"JUP";
  PlanetCall jupiter;
  EXPECT_NE(Call(saturn), Call(jupiter));
  const ReferencePlace& ref = ReferenceFor("SaturnY1997");
  const PlanetOutputs out = Call(saturn);
  // Four minutes of arc is also the place tolerance that planet_accuracy_test.cpp gives Saturn.
  EXPECT_LE(SeparationArcMinutes(SexagesimalValue(out.Ra), SexagesimalValue(out.Declination),
                                 ref.ra_hours, ref.dec_degrees),
            4.0);
}

// The object's Pie is where the theory adds pi.
TEST_F(CalcPlanetsTest, PieTakesPart) {
  PlanetCall three;
  three.Pie = 3;
  EXPECT_NE(Call(three).Ra, Call(PlanetCall{}).Ra);
}

// Failures, each with nothing written: a bad date before the file is read, then the file, then
// the planet number and the orbit.
struct FailureCase {
  const char* name;
  const char16_t* Pdate;
  std::int16_t IP;
  const char* file;  // "delivered", "missing", or a replacement "record:field:value"
  ErrorKind kind;
};
void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }
class CalcPlanetsFailureTest : public CalcPlanetsTest,
                               public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CalcPlanetsFailureTest, FailsWithNothingWritten) {
  const FailureCase& c = GetParam();
  const std::string file = c.file;
  if (file == "missing") {
    // Must name a file that does not exist, because the rows that use it rely on the open failing.
    folder_.Use(folder_.folder() + "/Planet.dat");
  } else if (file != "delivered") {
    // For "2:7:x" the colons are at 1 and 3, which gives record 2, field 7 and the new text "x".
    const std::size_t colon1 = file.find(':');
    const std::size_t colon2 = file.find(':', colon1 + 1);
    const int record = std::stoi(file.substr(0, colon1));
    const int field = std::stoi(file.substr(colon1 + 1, colon2 - colon1 - 1));
    std::string text = ReadWhole(DeliveredFile());
    // Replace field `field` (0-based) of line `record` (1-based).
    std::size_t line = 0;
    // Skips record - 1 line ends, then one comma per field. The record and field must exist in the
    // file: find returns npos when nothing is left, and npos + 1 wraps to 0, the start of the
    // text.
    for (int k = 1; k < record; ++k) line = text.find('\n', line) + 1;
    std::size_t start = line;
    for (int f = 0; f < field; ++f) start = text.find(',', start) + 1;
    // Stopping at a line end as well as a comma keeps the last field of a line from swallowing the
    // next line.
    const std::size_t end = text.find_first_of(",\n", start);
    text.replace(start, end - start, " " + file.substr(colon2 + 1));
    folder_.UseContents(text);
  }
  PlanetCall call;
  call.Pdate = c.Pdate;
  call.IP = c.IP;
  // Declared outside the try and passed by reference, because a returned value would be lost when
  // the call throws. Call copies the texts back while the exception unwinds.
  PlanetOutputs out;
  try {
    Call(call, out);
    FAIL() << "no failure";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.kind(), c.kind) << e.what();
  }
  EXPECT_FALSE(out.AnyWritten());
}

// Two rows carry two faults each, and the error kind shows which is met first: planet 0 with a
// missing file reports the file, and a bad date with a missing file reports the date.
// EccentricityGrowsToOne starts below one: with T near 0.98 in 1997, 0.2487 + 0.8 * 0.98 is about
// 1.03.
INSTANTIATE_TEST_SUITE_P(
    Failures, CalcPlanetsFailureTest,
    ::testing::Values(
        FailureCase{"PlanetZero", u"12/23/1997", 0, "delivered", ErrorKind::kInvalidCall},
        FailureCase{"PlanetNine", u"12/23/1997", 9, "delivered", ErrorKind::kInvalidCall},
        FailureCase{"PlanetNegative", u"12/23/1997", -1, "delivered", ErrorKind::kInvalidCall},
        FailureCase{"PlanetLargest", u"12/23/1997", 32767, "delivered", ErrorKind::kInvalidCall},
        FailureCase{"PlanetSmallest", u"12/23/1997", -32768, "delivered", ErrorKind::kInvalidCall},
        FailureCase{"FileReadBeforePlanetChecked", u"12/23/1997", 0, "missing",
                    ErrorKind::kFileNotFound},
        FailureCase{"DateReadBeforeFile", u"1/5/1997", 4, "missing", ErrorKind::kTypeMismatch},
        FailureCase{"FieldNotANumber", u"12/23/1997", 4, "2:7:x", ErrorKind::kTypeMismatch},
        FailureCase{"EccentricityOne", u"12/23/1997", 4, "4:9:1", ErrorKind::kInvalidCall},
        FailureCase{"EccentricityAboveOne", u"12/23/1997", 1, "1:9:1.5", ErrorKind::kInvalidCall},
        FailureCase{"EccentricityNegative", u"12/23/1997", 3, "3:9:-0.2", ErrorKind::kInvalidCall},
        FailureCase{"EccentricityGrowsToOne", u"12/23/1997", 8, "8:10:0.8",
                    ErrorKind::kInvalidCall}),
    testing_support::RowName());

// An orbit that cannot be solved is refused only for the planet asked for; a circular orbit is
// fine where nothing divides by e.
TEST_F(CalcPlanetsTest, EccentricityCheckedForThePlanetAskedFor) {
  std::string text = ReadWhole(DeliveredFile());
  // The lengths here and below must equal those of the searched texts, or digits of the old number
  // would remain. If a text is no longer in the delivered file, find gives npos and replace
  // throws, so the test fails instead of running on unchanged elements.
  text.replace(text.find("0.24874301"), 10, "1.5");                               // Pluto's e
  text.replace(text.find("0.20561421, 0.00002046, -0.00000003"), 35, "0, 0, 0");  // Mercury's
  folder_.UseContents(text);
  // Asks for Jupiter while Pluto's eccentricity is 1.5.
  EXPECT_NO_THROW(Call(PlanetCall{}));
  PlanetCall mercury;
  mercury.IP = 1;
  EXPECT_NO_THROW(Call(mercury));
  // Saturn's corrections divide by its eccentricity.
  text.replace(text.find("0.05589232, -0.00034550, -0.000000728, 0.00000000074"), 52, "0, 0, 0, 0");
  // Edits to the string reach the library only when written out again. Pluto's and Mercury's
  // changes are still in it.
  folder_.UseContents(text);
  PlanetCall saturn;
  saturn.IP = 5;
  PlanetOutputs out;
  EXPECT_THROW(Call(saturn, out), RuntimeError);
  EXPECT_FALSE(out.AnyWritten());
}

// No input, however wrong, crashes or hangs the call: it either succeeds or fails with a
// run-time error.
struct HostileCase {
  const char* name;
  const char16_t* Pdate;
  const char16_t* Ptime;
  double Ptz;
  double Pie;
  const char* replace;  // text in the delivered file to replace, or ""
  const char* with;
};
void PrintTo(const HostileCase& row, std::ostream* out) { *out << row.name; }
class CalcPlanetsHostileTest : public CalcPlanetsTest,
                               public ::testing::WithParamInterface<HostileCase> {};

// There is no expectation on the outputs: the test passes when all eight calls return or throw
// RuntimeError. Any other exception escapes and fails it.
TEST_P(CalcPlanetsHostileTest, EndsCleanly) {
  const HostileCase& c = GetParam();
  if (c.replace[0] != '\0') {
    std::string text = ReadWhole(DeliveredFile());
    text.replace(text.find(c.replace), std::string(c.replace).size(), c.with);
    folder_.UseContents(text);
  }
  for (std::int16_t ip = 1; ip <= 8; ++ip) {
    PlanetCall call;
    call.Pdate = c.Pdate;
    call.Ptime = c.Ptime;
    call.Ptz = c.Ptz;
    call.Pie = c.Pie;
    call.IP = ip;
    // Inside the loop, so a refusal for one planet does not keep the later ones from being tried.
    try {
      Call(call);
    } catch (const RuntimeError&) {
    }
  }
}

// A million hours is about 114 years, which moves the instant to about 2112. The replacements
// 1e300 and -1e308 lie near the top of the double range, so further arithmetic can overflow, while
// 1e-320 is subnormal but not zero.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CalcPlanetsHostileTest,
    ::testing::Values(
        HostileCase{"ZoneNaN", u"12/23/1997", u"12:15", kNaN, 3.141592653589793, "", ""},
        HostileCase{"ZoneInfinite", u"12/23/1997", u"12:15", -kInf, 3.141592653589793, "", ""},
        HostileCase{"ZoneHuge", u"12/23/1997", u"12:15", 1e300, 3.141592653589793, "", ""},
        HostileCase{"ZoneMillionHours", u"12/23/1997", u"12:15", 1e6, 3.141592653589793, "", ""},
        HostileCase{"FarFuture", u"12/31/9999", u"23:59", 0, 3.141592653589793, "", ""},
        HostileCase{"FarPast", u"01/01/-999", u"00:00", 0, 3.141592653589793, "", ""},
        HostileCase{"EmptyDate", u"", u"", 0, 3.141592653589793, "", ""},
        HostileCase{"OddDate", u"99/99/9999", u"99:99", 0, 3.141592653589793, "", ""},
        HostileCase{"PieNaN", u"12/23/1997", u"12:15", 6, kNaN, "", ""},
        HostileCase{"PieHuge", u"12/23/1997", u"12:15", 6, 1e300, "", ""},
        HostileCase{"HugeLongitudeRate", u"12/23/1997", u"12:15", 6, 3.141592653589793, "0.0003347",
                    "1e300"},
        HostileCase{"HugePerihelionRate", u"12/23/1997", u"12:15", 6, 3.141592653589793,
                    "1.6099617", "-1e308"},
        HostileCase{"ZeroSemiMajorAxis", u"12/23/1997", u"12:15", 6, 3.141592653589793, "5.202561",
                    "0"},
        HostileCase{"NegativeSemiMajorAxis", u"12/23/1997", u"12:15", 6, 3.141592653589793,
                    "9.554747", "-9"},
        HostileCase{"TinyNumbers", u"12/23/1997", u"12:15", 6, 3.141592653589793, "0.04833475",
                    "1e-320"}),
    testing_support::RowName());

// Failing calls of every kind leave no descriptor open.
TEST_F(CalcPlanetsTest, FailingCallsLeaveNoDescriptorOpen) {
  const std::string good = ReadWhole(DeliveredFile());
  std::string garbage = good;
  garbage.replace(garbage.find("0.09331290"), 10, "junk");
  // Each path makes the call fail in its own way: an unreadable number, a file cut in half, an
  // empty one, an absent one, and a good one paired with a bad planet number.
  const std::string paths[] = {folder_.Write("garbage.dat", garbage),
                               folder_.Write("short.dat", good.substr(0, good.size() / 2)),
                               folder_.Write("empty.dat", ""), folder_.folder() + "/missing.dat",
                               DeliveredFile()};
  // Counted after the files are written, so that only the calls can change the number.
  const int before = OpenDescriptorCount();
  int failures = 0;
  for (int k = 0; k < 100000; ++k) {
    const int which = k % 5;
    folder_.Use(paths[which]);
    PlanetCall call;
    // Planet 0 is refused only after the file has been read, so this covers a failure that follows
    // a complete read.
    call.IP = which == 4 ? 0 : 4;  // the delivered file with planet 0
    try {
      Call(call);
    } catch (const RuntimeError&) {
      ++failures;
    }
  }
  // Shows that each of the 100000 calls, 20000 per path, really failed; otherwise the descriptor
  // count would partly describe successful calls.
  EXPECT_EQ(failures, 100000);
  EXPECT_EQ(OpenDescriptorCount(), before);
}

}  // namespace
}  // namespace nuvari::testing_planets
