#pragma once
// Element files for the planet tests: a private folder with fixture files, and the seam that
// points the reader at one of them.
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "library/planets/element_file.h"
#include "tests/support/paths.h"

namespace nuvari::testing_planets {

// The delivered element file.
inline std::string DeliveredFile() {
  return std::string(testing_paths::SourceDir()) + "/data/Planet.dat";
}

inline std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Number of descriptors the process holds open.
inline int OpenDescriptorCount() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir) != nullptr) ++count;
    closedir(dir);
  }
  return count;
}

// A temporary folder that goes with its files; while it lives the reader reads `Use`d files.
class ElementFolder {
 public:
  ElementFolder() {
    char pattern[] = "/tmp/nuvari-planets-XXXXXX";
    if (mkdtemp(pattern) != nullptr) folder_ = pattern;
  }
  ~ElementFolder() {
    SetElementFileForTesting(nullptr);
    std::string command = "rm -rf '" + folder_ + "'";
    if (!folder_.empty()) (void)std::system(command.c_str());
  }
  ElementFolder(const ElementFolder&) = delete;
  ElementFolder& operator=(const ElementFolder&) = delete;

  // Writes `contents` to `name` in the folder and returns its path.
  std::string Write(const std::string& name, const std::string& contents) {
    const std::string path = folder_ + "/" + name;
    std::ofstream(path, std::ios::binary) << contents;
    return path;
  }
  // Makes the reader read `path` (kept alive here).
  void Use(const std::string& path) {
    used_ = path;
    SetElementFileForTesting(used_.c_str());
  }
  void UseContents(const std::string& contents) { Use(Write("Planet.dat", contents)); }
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  std::string used_;
};

}  // namespace nuvari::testing_planets
