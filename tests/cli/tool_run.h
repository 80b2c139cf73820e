#pragma once
// Running the built `nuvari` through a real shell, and asking nuvari1 directly through autocall
// to compare with. Both need the private registry of testing_support::Nuvari1Test.
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/component_fixture.h"

namespace cli_testing {

// Runs `bash -c SCRIPT` where `nuvari` names the built tool (a shell function).
testing_support::ProgramRun Shell(const std::string& script);

// The response's "args" of one autocall request; fails the test when the call fails.
nlohmann::json Direct(const std::string& member, const nlohmann::json& args);

// Seconds after midnight of "HH:MM[:SS]" at `start` in a text (an ISO time is read after 'T').
int ClockSeconds(const std::string& text);
// Seconds of a result text such as " 13h 16m 23s", " 7h 9m" or "05:20".
int ResultSeconds(const std::string& text);
// Columns of a UTF-8 line on a terminal, one per character.
std::size_t Columns(const std::string& line);

}  // namespace cli_testing
