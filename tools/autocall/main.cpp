// autocall PROGID: a late-bound host. Reads one JSON request per line on standard input, calls
// the member on a fresh object through Dispatch::Invoke with every parameter passed by reference
// as a named argument, and writes one JSON response per line.
// autocall --describe PROGID: prints the members with their parameters from the type library,
// one JSON line per member, read from the library file without creating an object.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/component/activation.h"
#include "tools/autocall/describe.h"
#include "tools/autocall/request.h"

// Every request loads the server library afresh and unloads it after, so the thread's dynamic
// thread-local blocks come and go with it. The leak checker of the address-sanitizer build keeps
// its own record of those blocks, and after some sequences of loads it reads a stale one and
// stops the program at its exit with a fatal error of its own. That record serves only to find
// heap blocks referenced from such storage, and ours holds none, so the sanitizer build turns it
// off here.
#if defined(__SANITIZE_ADDRESS__)
#define AUTOCALL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AUTOCALL_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef AUTOCALL_ADDRESS_SANITIZER
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
#endif

namespace {

int Usage() {
  std::fprintf(stderr, "usage: autocall PROGID < requests\n       autocall --describe PROGID\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool describe = false;
  const char* prog_id = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--describe") {
      describe = true;
    } else if (prog_id == nullptr && !arg.empty() && arg[0] != '-') {
      prog_id = argv[i];
    } else {
      return Usage();
    }
  }
  if (prog_id == nullptr) return Usage();

  component::Guid class_id;
  if (component::Failed(component::ClassIdFromProgId(std::string_view(prog_id), &class_id))) {
    std::fprintf(stderr, "autocall: %s\n",
                 autocall::ErrorText("unknown programmatic identifier").c_str());
    return 1;
  }
  if (describe) return autocall::Describe(class_id);

  autocall::Host host(class_id);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank lines
    std::cout << host.Answer(line) << '\n';
    std::cout.flush();
    component::FreeUnusedLibraries();
  }
  return 0;
}
