// regcomponent [--system] [--unregister] FILE: loads a component library and calls its
// DllRegisterServer (or DllUnregisterServer), which records (or removes) its classes in the
// user's registration store, or with --system in the store of the whole system. A library that
// is gone, or no longer loads, is unregistered without loading it: the records that name its
// path are removed.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/component/activation.h"
#include "platform/component/error_info.h"
#include "platform/component/registry.h"
#include "platform/component/text.h"

#ifndef NUVARI_VERSION
// Used when the build does not define a version.
#define NUVARI_VERSION "unknown"
#endif

namespace {

constexpr char kUsage[] =
    "usage: regcomponent [--system] [--unregister] FILE\n"
    "       regcomponent --help | --version\n";

void Help() {
  std::printf(
      "%s\n"
      "Registers the classes of the component library FILE (calls its DllRegisterServer), or\n"
      "removes them (DllUnregisterServer). The store records FILE's absolute path, with its\n"
      "symbolic links resolved. A FILE that is gone, or no longer loads, is unregistered\n"
      "without loading it: the records that name its path are removed.\n"
      "\n"
      "  -s, --system      the store of the whole system, %s\n"
      "                    (COMPONENT_SYSTEM_REGISTRY names another), instead of the user's,\n"
      "                    %s\n"
      "                    (COMPONENT_REGISTRY names another); the user's store wins\n"
      "  -u, --unregister  remove the classes instead\n"
      "  -h, --help        show this text\n"
      "      --version     show the version\n",
      kUsage, component::SystemRegistryPath().c_str(),
      component::RegistryPath().empty() ? "(none: HOME is not set)"
                                        : component::RegistryPath().c_str());
}

// Status 2 marks a wrong command line, apart from 1 for a registration that failed.
int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

std::string Reason() {
  const std::string why = component::Utf8FromUtf16(component::TakeErrorInfo().description);
  return why.empty() ? "no reason given" : why;
}

int Failure(const char* what, component::HResult hr, const std::string& why) {
  std::fprintf(stderr, "regcomponent: %s failed (0x%08X): %s\n", what, static_cast<unsigned>(hr),
               why.c_str());
  return 1;
}

// The absolute path that the store would record for a file that is not there: its folder's
// links resolved, and a dangling link followed to the name it gives.
std::string PathOfMissingFile(const char* file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path path = fs::absolute(file, ec);
  if (ec) return {};
  for (int links = 0; links < 40 && fs::is_symlink(path, ec); ++links) {
    const fs::path to = fs::read_symlink(path, ec);
    if (ec) break;
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  path = fs::weakly_canonical(path, ec);
  return ec ? std::string() : path.lexically_normal().string();
}

// Removes the records that name `path`, without loading it; `why_not_loaded` says why the
// library's own DllUnregisterServer did not run.
int UnregisterByPath(const std::string& path, const std::string& why_not_loaded,
                     component::RegistryStore store) {
  std::size_t removed = 0;
  const component::HResult hr = component::UnregisterLibraryFile(path, &removed);
  if (component::Failed(hr)) return Failure("unregistration", hr, Reason());
  const std::string store_path = component::RegistryPath(store);
  if (removed == 0) {
    std::printf("nothing to unregister: no class in %s names %s (%s)\n", store_path.c_str(),
                path.c_str(), why_not_loaded.c_str());
  } else {
    std::printf("unregistered %s in %s: removed %zu class%s by its path (%s)\n", path.c_str(),
                store_path.c_str(), removed, removed == 1 ? "" : "es", why_not_loaded.c_str());
  }
  return 0;
}

int Unregister(const char* file, component::RegistryStore store) {
  char resolved[PATH_MAX];
  if (::realpath(file, resolved) == nullptr) {
    const int error = errno;
    const std::string path = PathOfMissingFile(file);
    if ((error != ENOENT && error != ENOTDIR) || path.empty()) {
      std::fprintf(stderr, "regcomponent: %s: %s\n", file, std::strerror(error));
      return 1;
    }
    return UnregisterByPath(path, "the file is gone", store);
  }
  const component::HResult hr = component::RegisterServerFile(resolved, true);
  if (hr == component::kModuleNotFound || hr == component::kEntryPointMissing) {
    // A library that cannot unregister itself is unregistered by its path.
    std::fprintf(stderr, "regcomponent: %s\n", Reason().c_str());
    return UnregisterByPath(resolved, "it does not load as a component library", store);
  }
  if (component::Failed(hr)) return Failure("unregistration", hr, Reason());
  std::printf("unregistered %s in %s\n", resolved, component::RegistryPath(store).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool unregister = false;
  bool system = false;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--unregister" || arg == "-u") {
      unregister = true;
    } else if (arg == "--system" || arg == "-s") {
      system = true;
    } else if (arg == "--help" || arg == "-h") {
      Help();
      return 0;
    } else if (arg == "--version") {
      std::printf("regcomponent (nuvari) %s\n", NUVARI_VERSION);
      return 0;
    } else if (file == nullptr && !arg.empty() && arg[0] != '-') {
      file = argv[i];
    } else {
      return Usage();
    }
  }
  if (file == nullptr) return Usage();
  const component::RegistryStore store =
      system ? component::RegistryStore::kSystem : component::RegistryStore::kUser;
  component::SetRegistrationStore(store);
  if (unregister) return Unregister(file, store);

  // The store records the absolute path, so the library is loaded by it.
  char resolved[PATH_MAX];
  if (::realpath(file, resolved) == nullptr) {
    std::fprintf(stderr, "regcomponent: %s: no such file; give the path of a component library\n",
                 file);
    return 1;
  }
  const component::HResult hr = component::RegisterServerFile(resolved, false);
  if (component::Failed(hr)) return Failure("registration", hr, Reason());
  std::printf("registered %s in %s\n", resolved, component::RegistryPath(store).c_str());
  return 0;
}
