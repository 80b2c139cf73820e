// nuvari in a real terminal: a detached tmux session of 80 columns by 24 lines runs it, and the
// captured screen must hold the table as written, every column's values inside its rule.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/tool_run.h"
#include "tests/support/component_fixture.h"

namespace {

using testing_support::ProgramRun;

// Blank lines in the middle are kept and a final newline adds no extra entry, so equal indices in
// two such lists mean the same line of output.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Only the end is stripped; leading spaces stay because the checks below depend on column
// positions.
std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

class TerminalTest : public testing_support::Nuvari1Test {};

TEST_F(TerminalTest, TableIsAlignedWithinEightyColumns) {
  if (testing_support::RunProgram("/bin/sh", {"-c", "command -v tmux"}).exit_code != 0) {
    GTEST_SKIP() << "no tmux";
  }
  const std::string folder = testing_support::MakeTemporaryFolder();
  const std::string socket = folder + "/tmux", script = folder + "/run.sh";
  const std::string command = "nuvari sun --place Chicago --date 2026-12-20 --days 12";
  std::ofstream(script) << "export COMPONENT_REGISTRY='" << std::getenv("COMPONENT_REGISTRY")
                        << "'\nexport COMPONENT_SYSTEM_REGISTRY='"
                        << std::getenv("COMPONENT_SYSTEM_REGISTRY") << "'\n'" << NUVARI_CLI_FILE
                        << "' " << command.substr(7) << "\necho '[done]'\nsleep 60\n";
  const ProgramRun started = testing_support::RunProgram(
      "/usr/bin/env",
      {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "tmux", "-S", socket, "-f", "/dev/null",
       "new-session", "-d", "-x", "80", "-y", "24", "/bin/bash " + script});
  ASSERT_EQ(started.exit_code, 0) << started.error_output;

  std::string screen;
  for (int i = 0; i < 200 && screen.find("[done]") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    screen = testing_support::RunProgram("tmux", {"-S", socket, "capture-pane", "-p"}).output;
  }
  const ProgramRun size = testing_support::RunProgram(
      "tmux", {"-S", socket, "display-message", "-p", "#{pane_width}x#{pane_height}"});
  testing_support::RunProgram("tmux", {"-S", socket, "kill-server"});
  testing_support::RemoveTree(folder);
  ASSERT_NE(screen.find("[done]"), std::string::npos) << screen;
  EXPECT_EQ(size.output, "80x24\n");

  // The screen shows the lines the tool writes to a pipe, none wrapped.
  const ProgramRun piped = cli_testing::Shell(command);
  ASSERT_EQ(piped.exit_code, 0);
  const std::vector<std::string> written = Lines(piped.output);
  std::vector<std::string> shown = Lines(screen);
  ASSERT_GE(shown.size(), written.size() + 1);
  for (std::size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(TrimRight(shown[i]), written[i]) << "line " << i;
    EXPECT_LE(cli_testing::Columns(written[i]), 80u) << written[i];
  }
  EXPECT_EQ(TrimRight(shown[written.size()]), "[done]");

  // The rule under the header marks each column; every value of a row lies inside one.
  std::size_t rule = 0;
  while (rule < written.size() && written[rule].rfind("----", 0) != 0) ++rule;
  ASSERT_LT(rule, written.size());
  std::vector<std::pair<std::size_t, std::size_t>> columns;
  const std::string& marks = written[rule];
  for (std::size_t i = 0; i < marks.size();) {
    if (marks[i] != '-') {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < marks.size() && marks[i] == '-') ++i;
    columns.emplace_back(start, i);
  }
  ASSERT_EQ(columns.size(), 9u) << marks;  // date, dawn, sunrise, noon, sunset, dusk, length, az
  EXPECT_LE(marks.size(), 80u);
  for (std::size_t r = rule + 1; r < rule + 13 && r < written.size(); ++r) {
    const std::string& row = written[r];
    std::size_t filled = 0;
    for (const auto& [start, end] : columns) {
      ASSERT_LE(end, row.size() + (end - start)) << row;
      const std::string cell = row.substr(start, end - start);
      // Nothing of the value spills into the gaps between the columns.
      if (end < row.size()) {
        EXPECT_EQ(row[end], ' ') << row;
      }
      if (cell.find_first_not_of(' ') != std::string::npos) ++filled;
    }
    EXPECT_EQ(filled, columns.size()) << row;
  }
}

}  // namespace
