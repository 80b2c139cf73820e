// The library file exports the four entry points by name and nothing else.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "tests/support/component_fixture.h"
#include "tests/support/paths.h"

namespace {

// nm lists the dynamic symbols the library defines, one to a line with the name last, so the name
// is what follows the last blank.
TEST(ExportsTest, OnlyTheFourEntryPoints) {
  const testing_support::ProgramRun nm =
      testing_support::RunProgram("nm", {"-D", "--defined-only", testing_paths::LibraryFile()});
  ASSERT_EQ(nm.exit_code, 0) << nm.error_output;
  std::set<std::string> names;
  std::istringstream lines(nm.output);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t blank = line.rfind(' ');
    // For a line without a blank, npos + 1 wraps to 0 and the whole line is taken.
    if (!line.empty()) names.insert(line.substr(blank + 1));
  }
  EXPECT_EQ(names, (std::set<std::string>{"DllCanUnloadNow", "DllGetClassObject",
                                          "DllRegisterServer", "DllUnregisterServer"}));
}

}  // namespace
