// autocall PROGID: a late-bound host. Reads one JSON request per line on standard input, calls
// the member on a fresh object through Dispatch::Invoke with every parameter passed by reference
// as a named argument, and writes one JSON response per line.
// autocall --describe PROGID: prints the members with their parameters from the type library,
// one JSON line per member, read from the library file without creating an object.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include "platform/component/activation.h"
#include "tools/autocall/describe.h"
#include "tools/autocall/lines.h"
#include "tools/autocall/request.h"

#ifndef NUVARI_VERSION
#define NUVARI_VERSION "unknown"
#endif

namespace {

constexpr char kUsage[] =
    "usage: autocall PROGID < requests\n"
    "       autocall --describe PROGID\n"
    "       autocall --help | --version\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int Help() {
  std::fputs(kUsage, stdout);
  std::fputs(
      "\n"
      "Calls the members of the registered component class PROGID late-bound, by name with named\n"
      "arguments: one JSON request per line on standard input, one JSON response per line on\n"
      "standard output, each written as soon as its line is complete. Each request gets a fresh\n"
      "object. Lines longer than 1 MiB get an error response; the stream goes on.\n"
      "\n"
      "  request:  {\"member\": \"CalcSun\", \"args\": {\"Pdate\": \"12/23/1997\", ...},\n"
      "             \"put\": {\"Pie\": 3}}\n"
      "  response: {\"ok\": true, \"result\": R, \"args\": {...}} or\n"
      "            {\"ok\": false, \"error\": {\"code\": C, \"kind\": K, \"description\": D},\n"
      "             \"args\": {...}}\n"
      "\n"
      "  --describe  list the members and their parameters from the type description\n"
      "  --help      show this help\n"
      "  --version   show the version\n"
      "\n"
      "Example: echo '{\"member\":\"CalcRadians\",\"args\":{\"x\":180}}' | autocall "
      "nuvari2.nuvari1\n",
      stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool describe = false;
  const char* prog_id = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") return Help();
    if (arg == "--version") {
      std::printf("autocall (nuvari) %s\n", NUVARI_VERSION);
      return 0;
    }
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
  autocall::LineSplitter lines;
  const autocall::LineSplitter::Handler answer = [&host](const autocall::InputLine& line) {
    try {
      const std::string response = line.too_long
                                       ? autocall::TooLongResponse(autocall::kMaxLineBytes)
                                       : host.Answer(line.text);
      std::fwrite(response.data(), 1, response.size(), stdout);
    } catch (const std::bad_alloc&) {
      std::fputs(autocall::kOutOfMemoryResponse, stdout);
    }
    std::fputc('\n', stdout);
    std::fflush(stdout);  // answered line by line: an interactive caller sees each response now
  };
  // Reads whatever has arrived, so that a request is answered as soon as its line is complete.
  static char buffer[1 << 16];
  for (;;) {
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    lines.Feed(std::string_view(buffer, static_cast<std::size_t>(count)), answer);
  }
  lines.Finish(answer);
  return 0;
}
