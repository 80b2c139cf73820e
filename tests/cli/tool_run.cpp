/*
 * Gives the command-line tests two routes to a result, the tool run by bash and a JSON request
 * answered by autocall, and reduces the texts to numbers that can be compared. Both time readers
 * share one digit scanner and return -1 when it finds fewer than two numbers. No state is kept
 * between calls.
 */
#include "tests/cli/tool_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace cli_testing {

testing_support::ProgramRun Shell(const std::string& script) {
  const std::string prelude = std::string("nuvari() { '") + NUVARI_CLI_FILE + "' \"$@\"; }\n";
  return testing_support::RunProgram("/bin/bash", {"-c", prelude + script});
}

nlohmann::json Direct(const std::string& member, const nlohmann::json& args) {
  const nlohmann::json request = {{"member", member}, {"args", args}};
  const testing_support::AutocallRun run =
      testing_support::RunAutocall({"nuvari2.nuvari1"}, {request.dump()});
  EXPECT_EQ(run.exit_code, 0) << run.error_output;
  // The size is tested first, so responses[0] is read only when it exists. The failure is not
  // fatal: the caller goes on with an empty object.
  if (run.responses.size() != 1 || run.responses[0]["ok"] != true) {
    ADD_FAILURE() << member
                  << " failed: " << (run.responses.empty() ? "" : run.responses[0].dump());
    return nlohmann::json::object();
  }
  return run.responses[0]["args"];
}

namespace {
std::vector<int> Numbers(const std::string& text) {
  std::vector<int> out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] >= '0' && text[i] <= '9') {
      int v = 0;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9') v = v * 10 + (text[i++] - '0');
      out.push_back(v);
    } else {
      ++i;
    }
  }
  return out;
}
}  // namespace

int ClockSeconds(const std::string& text) {
  const std::size_t t = text.find('T');
  // Eight characters after the 'T' hold "HH:MM:SS", which leaves out the date before and any
  // fraction or zone after.
  const std::vector<int> n = Numbers(t == std::string::npos ? text : text.substr(t + 1, 8));
  if (n.size() < 2) return -1;
  return n[0] * 3600 + n[1] * 60 + (n.size() > 2 ? n[2] : 0);
}

int ResultSeconds(const std::string& text) {
  const std::vector<int> n = Numbers(text);
  if (n.size() < 2) return -1;
  return n[0] * 3600 + n[1] * 60 + (n.size() > 2 ? n[2] : 0);
}

std::size_t Columns(const std::string& line) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte "°" adds
  // one.
  for (const char c : line) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

}  // namespace cli_testing
