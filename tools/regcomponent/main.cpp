// regcomponent [--unregister] FILE: loads a component library and calls its DllRegisterServer
// (or DllUnregisterServer), which records (or removes) its classes in the registration store.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/component/activation.h"
#include "platform/component/error_info.h"
#include "platform/component/registry.h"
#include "platform/component/text.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: regcomponent [--unregister] FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool unregister = false;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--unregister" || arg == "-u") {
      unregister = true;
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else if (file == nullptr && !arg.empty() && arg[0] != '-') {
      file = argv[i];
    } else {
      return Usage();
    }
  }
  if (file == nullptr) return Usage();

  // The store records the absolute path, so the library is loaded by it.
  char resolved[PATH_MAX];
  if (::realpath(file, resolved) == nullptr) {
    std::fprintf(stderr, "regcomponent: %s: no such file\n", file);
    return 1;
  }
  const component::HResult hr = component::RegisterServerFile(resolved, unregister);
  if (component::Failed(hr)) {
    const std::string why = component::Utf8FromUtf16(component::TakeErrorInfo().description);
    std::fprintf(stderr, "regcomponent: %s failed (0x%08X): %s\n",
                 unregister ? "unregistration" : "registration", static_cast<unsigned>(hr),
                 why.empty() ? "no reason given" : why.c_str());
    return 1;
  }
  std::printf("%s %s in %s\n", unregister ? "unregistered" : "registered", resolved,
              component::RegistryPath().c_str());
  return 0;
}
