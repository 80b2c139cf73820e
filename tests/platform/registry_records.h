#pragma once
// Records, store texts and folder listings shared by the registration store's tests.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/component/error_info.h"
#include "platform/component/registry.h"
#include "platform/component/text.h"

namespace registry_testing {

// The largest store the layer reads or writes (1 MiB).
inline constexpr std::size_t kStoreLimit = std::size_t{1} << 20;

inline component::Guid NumberedGuid(std::uint32_t n) {
  component::Guid g = component::GuidLiteral("{00000000-1111-2222-3333-444455556666}");
  g.data1 = n;
  return g;
}

// Class n: programmatic identifier test.classN, type library n + 100000.
inline component::ClassRecord ClassNumbered(std::uint32_t n,
                                            const std::string& path = "/opt/lib/libx.so") {
  component::ClassRecord r;
  r.class_id = NumberedGuid(n);
  r.prog_id = "test.class" + std::to_string(n);
  r.threading_model = "apartment";
  r.type_library_id = NumberedGuid(n + 100000);
  r.library_path = path;
  return r;
}

inline component::TypeLibraryRecord LibraryOf(const component::ClassRecord& r) {
  return {r.type_library_id, 9, 0, r.library_path};
}

inline component::HResult RegisterNumbered(std::uint32_t n) {
  const component::ClassRecord r = ClassNumbered(n);
  return component::RegisterClass(r, LibraryOf(r));
}

// The three lines (each with its line end) that registering class n writes.
inline std::string LinesOf(std::uint32_t n) {
  const component::ClassRecord r = ClassNumbered(n);
  const std::string library = component::GuidText(r.type_library_id);
  return "class\t" + component::GuidText(r.class_id) + "\t" + r.prog_id + "\tapartment\t" +
         library + "\t" + r.library_path + "\nprogid\t" + r.prog_id + "\t" +
         component::GuidText(r.class_id) + "\ntypelib\t" + library + "\t9.0\t" + r.library_path +
         "\n";
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes `text` as a file readable and writable by its owner only.
inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  ::chmod(path.c_str(), 0600);
}

// The names in a folder, sorted.
inline std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The description of the calling thread's error information (taken).
inline std::string Description() {
  return component::Utf8FromUtf16(component::TakeErrorInfo().description);
}

}  // namespace registry_testing
