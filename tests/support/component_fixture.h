#pragma once
// Fixtures for tests that reach nuvari1 through the component layer.
//
//   PrivateRegistry   a registration store in a fresh temporary folder, named by
//                     COMPONENT_REGISTRY while the object lives (the old value comes back after),
//                     and a system store beside it (not made yet), named by
//                     COMPONENT_SYSTEM_REGISTRY.
//   Nuvari1Test       a gtest fixture: a private registry with the built libnuvari.so registered;
//                     NewObject() creates nuvari1 by its class identifier and hands out _nuvari1.
//   RunAutocall       runs the built autocall with request lines and returns the parsed responses.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "library/nuvari1.h"
#include "platform/component/ptr.h"

namespace testing_support {

class PrivateRegistry {
 public:
  PrivateRegistry();
  ~PrivateRegistry();
  PrivateRegistry(const PrivateRegistry&) = delete;
  PrivateRegistry& operator=(const PrivateRegistry&) = delete;

  const std::string& folder() const { return folder_; }
  const std::string& path() const { return path_; }
  const std::string& system_path() const { return system_path_; }
  // Writes `text` as the whole store (for corrupt-store tests).
  void WriteStore(const std::string& text) const;

 private:
  std::string folder_;
  std::string path_;
  bool had_old_ = false;
  std::string old_;
  std::string system_path_;
  bool had_old_system_ = false;
  std::string old_system_;
};

// Removes a folder and what it holds (the temporary folders of these fixtures).
void RemoveTree(const std::string& folder);
// A fresh temporary folder, readable by its owner only.
std::string MakeTemporaryFolder();

class Nuvari1Test : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new object, created by class identifier through the component layer.
  component::Ptr<nuvari::_nuvari1> NewObject();

  std::unique_ptr<PrivateRegistry> registry_;
};

struct AutocallRun {
  int exit_code = -1;
  std::vector<nlohmann::json> responses;  // one per output line (a line that is not JSON fails)
  std::string error_output;
};

// Runs `autocall ARGS...` with `lines` on standard input (each followed by a line break).
AutocallRun RunAutocall(const std::vector<std::string>& args,
                        const std::vector<std::string>& lines);
// Runs a program with arguments, giving its exit code and its standard output and error.
struct ProgramRun {
  int exit_code = -1;
  std::string output;
  std::string error_output;
};
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input = {});

}  // namespace testing_support
