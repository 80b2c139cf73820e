// Faults of the element file met through the object's CalcPlanets, as a host meets them: every
// call comes back with success or a run-time failure code whose error information holds the same
// code, the library as source and a description naming the file; a failing call has written
// nothing; and no call leaves a descriptor open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "library/face/object.h"
#include "library/nuvari1.h"
#include "platform/component/error_info.h"
#include "platform/component/hresult.h"
#include "platform/component/ptr.h"
#include "platform/component/text.h"
#include "tests/planets/element_fixture.h"
#include "tests/planets/planet_call.h"

namespace nuvari::testing_planets {
namespace {

using component::HResult;

struct InterfaceOutputs {
  HResult hr = component::kOk;
  component::ErrorInfo error;
  PlanetOutputs values;
};

// CalcPlanets of Jupiter through the function table of an object of this program's own library
// objects, which read the file that the seam names.
InterfaceOutputs CallJupiter() {
  InterfaceOutputs out;
  component::Ptr<_nuvari1> object;
  if (component::Failed(CreateNuvari1(_nuvari1::kIid, object.PutVoid()))) {
    ADD_FAILURE() << "no object";
    return out;
  }
  component::Text Pdate(u"12/23/1997"), Ptime(u"12:15"), PWE(u"W"), planet(u"JUP");
  double Lng = 89.03, Ptz = 6, Platz = 42.41;
  std::int16_t IP = 4, edate = 0;
  std::array<component::Text, 6> t;
  for (auto& text : t) text = component::Text(u"kept");
  PlanetOutputs& v = out.values;
  Dispatch* result = nullptr;
  component::ClearErrorInfo();
  out.hr = object->CalcPlanets(Pdate.address(), Ptime.address(), &Lng, &Ptz, &Platz, PWE.address(),
                               planet.address(), &IP, t[0].address(), t[1].address(),
                               &v.RadiusVector, t[2].address(), t[3].address(), &v.DisEarth,
                               t[4].address(), t[5].address(), &v.AngularSize, &v.Elongation,
                               &v.Phase, &v.Magnitude, &edate, &result);
  out.error = component::TakeErrorInfo();
  v.HLongitude = t[0].view();
  v.HLatitude = t[1].view();
  v.GLongitude = t[2].view();
  v.GLatitude = t[3].view();
  v.Ra = t[4].view();
  v.Declination = t[5].view();
  return out;
}

// A failure as the interface promises it: the expected code, the same code with the library's
// source and a description naming `path` in the error information, and nothing written.
void ExpectCleanFailure(const InterfaceOutputs& out, HResult code, const std::string& path) {
  EXPECT_EQ(out.hr, code);
  EXPECT_EQ(out.error.code, code);
  EXPECT_EQ(component::Utf8FromUtf16(out.error.source), "nuvari2.nuvari1");
  const std::string description = component::Utf8FromUtf16(out.error.description);
  EXPECT_NE(description.find(path), std::string::npos) << description;
  EXPECT_FALSE(out.values.AnyWritten());
}

// The fault a case puts in place of the file, given the fixture's folder; returns the path that
// the reader is pointed at. An empty path skips the case, with the reason in `skip`.
struct FaultCase {
  const char* name;
  std::function<std::string(ElementFolder&, std::string& skip)> make;
  HResult code;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class ElementFileFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ElementFileFaultTest, FailsCleanlyWithoutADescriptorLeft) {
  const FaultCase& c = GetParam();
  ElementFolder folder;
  std::string skip;
  const std::string path = c.make(folder, skip);
  if (path.empty()) GTEST_SKIP() << skip;
  folder.Use(path);
  const int descriptors = OpenDescriptorCount();
  for (int call = 0; call < 3; ++call) {
    SCOPED_TRACE(call);
    ExpectCleanFailure(CallJupiter(), c.code, path);
  }
  EXPECT_EQ(OpenDescriptorCount(), descriptors);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ElementFileFaultTest,
    ::testing::Values(
        FaultCase{"Missing",
                  [](ElementFolder& f, std::string&) { return f.folder() + "/Planet.dat"; },
                  component::kRuntimeFileNotFound},
        FaultCase{"MissingFolder",
                  [](ElementFolder& f, std::string&) { return f.folder() + "/gone/Planet.dat"; },
                  component::kRuntimeFileNotFound},
        FaultCase{"Unreadable",
                  [](ElementFolder& f, std::string& skip) {
                    const std::string path = f.Write("Planet.dat", ReadWhole(DeliveredFile()));
                    if (::chmod(path.c_str(), 0) != 0) {
                      skip = "cannot take the permissions away";
                      return std::string();
                    }
                    // Privileges that read a file of mode 000 (root, CAP_DAC_OVERRIDE) make the
                    // fault impossible to set up.
                    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
                    if (fd >= 0) {
                      ::close(fd);
                      skip = "this process reads a file of mode 000 anyway";
                      return std::string();
                    }
                    return path;
                  },
                  component::kRuntimeFileNotFound},
        FaultCase{"Folder",
                  [](ElementFolder& f, std::string&) {
                    const std::string path = f.folder() + "/Planet.dat";
                    return ::mkdir(path.c_str(), 0700) == 0 ? path : std::string();
                  },
                  component::kRuntimeFileNotFound},
        FaultCase{"NamedPipe",
                  [](ElementFolder& f, std::string& skip) {
                    const std::string path = f.folder() + "/Planet.dat";
                    if (::mkfifo(path.c_str(), 0600) != 0) {
                      skip = "cannot make a named pipe here";
                      return std::string();
                    }
                    return path;
                  },
                  component::kRuntimeFileNotFound},
        FaultCase{"Empty", [](ElementFolder& f, std::string&) { return f.Write("Planet.dat", ""); },
                  component::kRuntimeInputPastEnd}),
    [](const auto& row) { return std::string(row.param.name); });

// The delivered file cut after every byte: each call succeeds or fails cleanly. A cut that
// leaves the last field of Pluto with a digit still gives Jupiter's results unchanged; a cut
// after a sign leaves a field that is not a number; every other cut is input past end.
TEST(ElementFileCutAtEveryByte, FailsCleanlyOrGivesTheSameResults) {
  const std::string text = ReadWhole(DeliveredFile());
  ASSERT_GT(text.size(), 1000u);
  ElementFolder folder;
  folder.Use(DeliveredFile());
  const InterfaceOutputs whole = CallJupiter();
  ASSERT_EQ(whole.hr, component::kOk);
  // The last field, Pluto's V0, and its first digit.
  const std::size_t last_field = text.rfind(',') + 1;
  const std::size_t first_digit = text.find_first_of("0123456789", last_field);
  ASSERT_NE(first_digit, std::string::npos);

  const int descriptors = OpenDescriptorCount();
  for (std::size_t n = 0; n < text.size(); ++n) {
    SCOPED_TRACE("cut after " + std::to_string(n) + " bytes");
    const std::string cut = text.substr(0, n);
    const std::string path = folder.Write("Planet.dat", cut);
    folder.Use(path);
    const InterfaceOutputs out = CallJupiter();
    if (n > first_digit) {
      EXPECT_EQ(out.hr, component::kOk);
      EXPECT_EQ(out.values, whole.values);
      continue;
    }
    const bool sign_only = !cut.empty() && (cut.back() == '-' || cut.back() == '+');
    ExpectCleanFailure(
        out, sign_only ? component::kRuntimeTypeMismatch : component::kRuntimeInputPastEnd, path);
  }
  EXPECT_EQ(OpenDescriptorCount(), descriptors);
}

}  // namespace
}  // namespace nuvari::testing_planets
