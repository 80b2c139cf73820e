// Feeds arbitrary bytes to the nuvari command line as its arguments (one per line, at most 40),
// with the first line as NUVARI_NOW when it starts with "NOW=". Reading them must end in options
// or in a message with exit status 0 (help) or 2, never in a crash, an escaped exception or a
// hang; options that come back must be within the ranges the readers promise, and a message
// must hold no control character.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/nuvari/inputs.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::vector<std::string>& args) {
  std::fprintf(stderr, "nuvari_args: %s\n", what);
  for (const std::string& a : args) std::fprintf(stderr, "  [%s]\n", a.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args = {"nuvari"};
  nuvari_cli::Environment environment{"2026-12-22T18:00Z"};
  std::size_t start = 0;
  bool first = true;
  while (start <= input.size() && args.size() < 41) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    std::string arg(input.substr(start, end - start));
    if (first && arg.starts_with("NOW=")) {
      environment.now = arg.substr(4);
    } else {
      // The arguments of a process hold no zero character.
      arg = arg.substr(0, arg.find('\0'));
      args.push_back(std::move(arg));
    }
    first = false;
    start = end + 1;
  }
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());

  nuvari_cli::Parsed parsed;
  try {
    parsed = nuvari_cli::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), environment);
  } catch (...) {
    Fail("an exception escaped", args);
  }
  if (!parsed.options) {
    if (parsed.exit_status != 0 && parsed.exit_status != 2) Fail("exit status not 0 or 2", args);
    if (parsed.exit_status == 2 && parsed.error.empty()) Fail("exit status 2, no message", args);
    // A message is one line of text: whatever it echoes reaches the terminal escaped, and cut.
    const std::string& e = parsed.error;
    if (parsed.exit_status == 2 && (e.find('\n') != e.size() - 1 || e.size() > 2048)) {
      Fail("a message of more than one short line", args);
    }
    for (std::size_t i = 0; i + 1 < e.size(); ++i) {
      const auto b = static_cast<unsigned char>(e[i]);
      const auto next = static_cast<unsigned char>(e[i + 1]);
      if (b < 0x20 || b == 0x7F || (b == 0xC2 && next >= 0x80 && next <= 0x9F)) {
        Fail("a control character in a message", args);
      }
    }
    return 0;
  }
  const nuvari_cli::Options& o = *parsed.options;
  if (!(std::fabs(o.latitude) <= 90) || !(std::fabs(o.longitude) <= 180)) {
    Fail("a position out of range", args);
  }
  if (o.days < 1 || o.days > 3660) Fail("days out of range", args);
  if (!o.when.date.ok()) Fail("not a calendar date", args);
  const int year = static_cast<int>(o.when.date.year());
  // "tomorrow" of the last day may reach past the readers' last year; nothing further.
  if (year < 1583 || year > 10000) Fail("a year out of range", args);
  if (o.when.time && (o.when.time->count() < 0 || o.when.time->count() >= 1440)) {
    Fail("a time out of the day", args);
  }
  if (!(o.ra_hours >= 0 && o.ra_hours < 24) || !(std::fabs(o.dec_degrees) <= 90)) {
    Fail("a star position out of range", args);
  }
  if (o.planet < 0 || o.planet > 8) Fail("a planet out of range", args);
  return 0;
}
