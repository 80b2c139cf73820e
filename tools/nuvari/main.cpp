// nuvari: everyday questions about the Sun, the Moon, the planets and the stars, answered by
// nuvari's almanac (libnuvari-almanac), which needs no registration.
#include <nuvari/almanac.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "tools/nuvari/answers.h"
#include "tools/nuvari/inputs.h"
#include "tools/nuvari/plot.h"

namespace {

// Turns one command line into one printed answer and an exit status. Parsing comes first and may
// end the run with help or an error; otherwise Answer fills a report, its warnings go to stderr,
// and one renderer turns it into the text for stdout. A plot, when asked for, is drawn last from
// the same report.
int Run(int argc, char** argv) {
  nuvari_cli::Environment environment;
  if (const char* now = std::getenv("NUVARI_NOW"); now != nullptr && *now != '\0') {
    environment.now = now;
  }
  const nuvari_cli::Parsed parsed = nuvari_cli::ParseCommandLine(argc, argv, environment);
  std::fputs(parsed.output.c_str(), stdout);
  std::fputs(parsed.error.c_str(), stderr);
  // Without options there is nothing to compute: the parser's text is already printed, and its
  // status is the result.
  if (!parsed.options) return parsed.exit_status;
  const nuvari_cli::Options& options = *parsed.options;

  nuvari_cli::Report report;
  try {
    // The element file is read only for the answers that need the planets' elements.
    std::optional<nuvari::almanac::Almanac> almanac;
    if (nuvari_cli::NeedsAlmanac(options.command)) almanac.emplace();
    // The almanac ends with this block, while the report lives on for rendering and plotting with
    // its own strings and records.
    report = nuvari_cli::Answer(options, almanac ? &*almanac : nullptr);
  } catch (const nuvari::almanac::Error& e) {
    std::fprintf(stderr, "nuvari: %s\n", e.what());
    return 1;
  }
  for (const std::string& line : report.warnings) std::fprintf(stderr, "%s\n", line.c_str());
  std::string text;
  switch (options.format) {
    case nuvari_cli::Format::kTable:
      text = nuvari_cli::RenderTable(report);
      break;
    case nuvari_cli::Format::kJson:
      text = nuvari_cli::RenderJson(report);
      break;
    case nuvari_cli::Format::kCsv:
      text = nuvari_cli::RenderCsv(report);
      break;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  // The answer is already written to stdout, so a failed plot changes only the exit status.
  if (!options.plot.empty()) {
    const std::string problem = nuvari_cli::DrawRun(report, options.plot);
    if (!problem.empty()) {
      std::fprintf(stderr, "nuvari: --plot: %s\n", problem.c_str());
      return 1;
    }
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "nuvari: %s\n", e.what());
  }
  return 1;
}
