// The built library opens the element file beside it through a handle of its folder. A host may
// close descriptors it did not open, or put something else under the handle's number; the calls
// still read the file beside the library, and unloading the library leaves no handle behind.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "library/nuvari1.h"
#include "platform/component/hresult.h"
#include "platform/component/interfaces.h"
#include "platform/component/text.h"
#include "tests/planets/element_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/row_name.h"

namespace {

using component::HResult;
using nuvari::_nuvari1;

std::string RealPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  std::string resolved = real != nullptr ? real : "";
  std::free(real);
  return resolved;
}

// The descriptors of this process that name `folder`.
std::vector<int> DescriptorsNaming(const std::string& folder) {
  std::vector<int> found;
  for (int fd = 0; fd < 4096; ++fd) {
    char target[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), target, sizeof(target) - 1);
    if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == folder) found.push_back(fd);
  }
  return found;
}

// libnuvari.so loaded by hand, and objects from its class object.
class LoadedLibrary {
 public:
  LoadedLibrary() : handle_(::dlopen(testing_paths::LibraryFile(), RTLD_NOW | RTLD_LOCAL)) {}
  ~LoadedLibrary() {
    if (handle_ != nullptr) ::dlclose(handle_);
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  _nuvari1* NewObject() const {
    if (handle_ == nullptr) return nullptr;
    using GetClassObject = HResult (*)(const component::Guid*, const component::Guid*, void**);
    void* address = ::dlsym(handle_, "DllGetClassObject");
    GetClassObject get = nullptr;
    std::memcpy(&get, &address, sizeof get);
    void* factory = nullptr;
    if (get == nullptr || component::Failed(get(&nuvari::kNuvari1ClassId,
                                                &component::ClassFactory::kIid, &factory))) {
      return nullptr;
    }
    void* object = nullptr;
    static_cast<component::ClassFactory*>(factory)->CreateInstance(nullptr, _nuvari1::kIid,
                                                                   &object);
    static_cast<component::ClassFactory*>(factory)->Release();
    return static_cast<_nuvari1*>(object);
  }

 private:
  void* handle_;
};

// Jupiter's heliocentric longitude text from one CalcPlanets, or the failure code.
std::string JupiterLongitude(_nuvari1& object) {
  component::Text Pdate(u"12/23/1997"), Ptime(u"12:15"), PWE(u"W"), planet(u"JUP");
  double Lng = 89.03, Ptz = 6, Platz = 42.41;
  std::int16_t IP = 4, edate = 0;
  std::array<component::Text, 6> t;
  double n[6] = {};
  nuvari::Dispatch* result = nullptr;
  const HResult hr = object.CalcPlanets(
      Pdate.address(), Ptime.address(), &Lng, &Ptz, &Platz, PWE.address(), planet.address(), &IP,
      t[0].address(), t[1].address(), &n[0], t[2].address(), t[3].address(), &n[1], t[4].address(),
      t[5].address(), &n[2], &n[3], &n[4], &n[5], &edate, &result);
  if (component::Failed(hr)) return "failed " + std::to_string(hr);
  return component::Utf8FromUtf16(t[0].view());
}

std::string LibraryFolder() {
  const std::string file = RealPath(testing_paths::LibraryFile());
  return file.substr(0, file.rfind('/'));
}

TEST(ElementFolderHandleTest, ClosedOrReplacedHandleStillReadsTheFileBesideTheLibrary) {
  const std::string folder = LibraryFolder();
  ASSERT_FALSE(folder.empty());
  const LoadedLibrary library;
  _nuvari1* object = library.NewObject();
  ASSERT_NE(object, nullptr);
  const std::string expected = JupiterLongitude(*object);
  ASSERT_EQ(expected.rfind("failed", 0), std::string::npos) << expected;
  const std::vector<int> handles = DescriptorsNaming(folder);
  ASSERT_EQ(handles.size(), 1u) << "one handle of " << folder;
  const int handle = handles[0];

  // Closed behind the library's back: the calls go by the path.
  ASSERT_EQ(::close(handle), 0);
  EXPECT_EQ(JupiterLongitude(*object), expected);

  // Another folder, with an element file of other numbers, under the handle's number: its file
  // is not the one beside the library, and its numbers are not taken.
  nuvari::testing_planets::ElementFolder decoy;
  std::string edited = nuvari::testing_planets::ReadWhole(folder + "/Planet.dat");
  const std::size_t jupiter = edited.find("Jupiter");
  ASSERT_NE(jupiter, std::string::npos);
  const std::size_t digit = edited.find_first_of("123456789", edited.find(',', jupiter));
  edited[digit] = edited[digit] == '9' ? '1' : static_cast<char>(edited[digit] + 1);
  decoy.Write("Planet.dat", edited);
  const int other = ::open(decoy.folder().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  if (other != handle) {
    ASSERT_EQ(::dup2(other, handle), handle);
    ::close(other);
  }
  for (int call = 0; call < 3; ++call) EXPECT_EQ(JupiterLongitude(*object), expected) << call;
  EXPECT_EQ(DescriptorsNaming(folder).size(), 0u);  // no new handle, and no descriptor kept
  ::close(handle);
  object->Release();
}

// How a host opens the library's folder again, after closing the library's handle of it.
struct ReopenCase {
  const char* name;
  int flags;             // of the host's own open
  bool onto_the_number;  // moved onto the library's number (dup3, closed on exec when `flags` say)
};

void PrintTo(const ReopenCase& reopen, std::ostream* out) { *out << reopen.name; }

const ReopenCase kReopenCases[] = {
    // The lowest free number, where the library's handle was when it was taken first.
    {"PathHandleWhereverOpenPutsIt", O_PATH | O_DIRECTORY | O_CLOEXEC, false},
    {"ReadableOnTheNumber", O_RDONLY | O_DIRECTORY | O_CLOEXEC, true},
    {"PathHandleOnTheNumberKeptAcrossExec", O_PATH | O_DIRECTORY, true},
};

class HostReopensTheFolder : public ::testing::TestWithParam<ReopenCase> {};

// A host that closed the library's handle (as a loop over all descriptors does) and then opened
// the folder again keeps its descriptor when the library is unloaded.
TEST_P(HostReopensTheFolder, UnloadingLeavesTheHostsDescriptor) {
  const ReopenCase& reopen = GetParam();
  const std::string folder = LibraryFolder();
  ASSERT_FALSE(folder.empty());
  int host = -1;
  {
    const LoadedLibrary library;
    _nuvari1* object = library.NewObject();
    ASSERT_NE(object, nullptr);
    const std::string expected = JupiterLongitude(*object);
    ASSERT_EQ(expected.rfind("failed", 0), std::string::npos) << expected;
    const std::vector<int> handles = DescriptorsNaming(folder);
    ASSERT_EQ(handles.size(), 1u) << "one handle of " << folder;
    const int handle = handles[0];
    ASSERT_EQ(::close(handle), 0);

    host = ::open(folder.c_str(), reopen.flags);
    ASSERT_GE(host, 0);
    if (reopen.onto_the_number && host != handle) {
      ASSERT_EQ(::dup3(host, handle, reopen.flags & O_CLOEXEC), handle);
      ::close(host);
      host = handle;
    }
    EXPECT_EQ(JupiterLongitude(*object), expected);
    object->Release();
  }  // unloaded here
  struct stat status {};
  EXPECT_EQ(::fstat(host, &status), 0) << "descriptor " << host << " was closed";
  EXPECT_EQ(DescriptorsNaming(folder), std::vector<int>{host});
  ::close(host);
}

INSTANTIATE_TEST_SUITE_P(Reopened, HostReopensTheFolder, ::testing::ValuesIn(kReopenCases),
                         testing_support::RowName());

// Each load of the library holds at most one handle, which unloading closes: loading, calling
// and unloading many times leaves no handles behind.
TEST(ElementFolderHandleTest, UnloadingClosesTheHandle) {
  const std::string folder = LibraryFolder();
  ASSERT_FALSE(folder.empty());
  for (int round = 0; round < 20; ++round) {
    const LoadedLibrary library;
    _nuvari1* object = library.NewObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(JupiterLongitude(*object).rfind("failed", 0), std::string::npos);
    object->Release();
  }
  EXPECT_LE(DescriptorsNaming(folder).size(), 1u);
}

}  // namespace
