// regcomponent [--system] [--unregister] FILE: loads a component library and calls its
// DllRegisterServer (or DllUnregisterServer), which records (or removes) its classes in the
// user's registration store, or with --system in the store of the whole system.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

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

// The store paths are asked for at run time, so the text shows the ones in force under the current
// environment.
void Help() {
  std::printf(
      "%s\n"
      "Registers the classes of the component library FILE (calls its DllRegisterServer), or\n"
      "removes them (DllUnregisterServer). The store records FILE's absolute path, with its\n"
      "symbolic links resolved.\n"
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

}  // namespace

// Options may stand before or after FILE. Arguments are taken from left to right and the first
// decisive one ends the run: "--help --bad" shows the help, "--bad --help" the usage error.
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
      // Reached once at most, as a second file name falls through to the usage error. A name that
      // begins with a dash has to be given as ./-name.
      file = argv[i];
    } else {
      return Usage();
    }
  }
  if (file == nullptr) return Usage();

  // The store records the absolute path, so the library is loaded by it.
  char resolved[PATH_MAX];
  // Resolves symbolic links as well and fails when the path does not exist; the buffer needs
  // PATH_MAX bytes.
  if (::realpath(file, resolved) == nullptr) {
    std::fprintf(stderr, "regcomponent: %s: no such file; give the path of a component library\n",
                 file);
    return 1;
  }
  const component::RegistryStore store =
      system ? component::RegistryStore::kSystem : component::RegistryStore::kUser;
  // RegisterServerFile is not told the store, so it has to be chosen before that call.
  component::SetRegistrationStore(store);
  const component::HResult hr = component::RegisterServerFile(resolved, unregister);
  if (component::Failed(hr)) {
    // The reason is UTF-16 and is converted for the terminal; it may be empty, so the result code
    // is printed too.
    const std::string why = component::Utf8FromUtf16(component::TakeErrorInfo().description);
    std::fprintf(stderr, "regcomponent: %s failed (0x%08X): %s\n",
                 unregister ? "unregistration" : "registration", static_cast<unsigned>(hr),
                 why.empty() ? "no reason given" : why.c_str());
    return 1;
  }
  // Prints the resolved path, which can differ from the FILE that was typed.
  std::printf("%s %s in %s\n", unregister ? "unregistered" : "registered", resolved,
              component::RegistryPath(store).c_str());
  return 0;
}
