// Reads arbitrary bytes as a registration store. A refusal must name its line; a store that
// parses is written back, and that text must read as the same records and comments and write
// back to itself. An update (one class removed, one added) must read back as what it wrote.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component/registry.h"

namespace {

using component::RegistryContents;
using component::RegistryDocument;

void Check(bool holds) {
  if (!holds) std::abort();
}

bool Same(const component::ClassRecord& x, const component::ClassRecord& y) {
  return x.class_id == y.class_id && x.prog_id == y.prog_id &&
         x.threading_model == y.threading_model && x.type_library_id == y.type_library_id &&
         x.library_path == y.library_path;
}

bool Same(const component::ProgIdRecord& x, const component::ProgIdRecord& y) {
  return x.prog_id == y.prog_id && x.class_id == y.class_id;
}

bool Same(const component::TypeLibraryRecord& x, const component::TypeLibraryRecord& y) {
  return x.id == y.id && x.major_version == y.major_version && x.minor_version == y.minor_version &&
         x.library_path == y.library_path;
}

template <class Record>
bool SameList(const std::vector<Record>& a, const std::vector<Record>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const Record& x, const Record& y) { return Same(x, y); });
}

bool SameRecords(const RegistryContents& a, const RegistryContents& b) {
  return SameList(a.classes, b.classes) && SameList(a.prog_ids, b.prog_ids) &&
         SameList(a.type_libraries, b.type_libraries);
}

bool SameLines(const RegistryDocument& a, const RegistryDocument& b) {
  return std::equal(a.lines.begin(), a.lines.end(), b.lines.begin(), b.lines.end(),
                    [](const RegistryDocument::Line& x, const RegistryDocument::Line& y) {
                      return x.kind == y.kind && x.text == y.text;
                    });
}

// The records' lines, sorted: the same records wherever their lines stand.
std::vector<std::string> SortedRecordLines(const RegistryContents& contents) {
  const std::string text = component::RegistryText(RegistryDocument(), contents);
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    lines.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::string_view FirstLine(std::string_view text) { return text.substr(0, text.find('\n')); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > component::kMaxRegistryBytes) return 0;  // refused by its size before parsing
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RegistryDocument read;
  std::string why;
  if (!component::ParseRegistryText(text, &read, &why)) {
    Check(why.rfind("line ", 0) == 0);
    return 0;
  }

  const std::string written = component::RegistryText(read, read.contents);
  RegistryDocument again;
  Check(component::ParseRegistryText(written, &again, &why));
  Check(SameRecords(read.contents, again.contents));
  Check(text.empty() ? again.lines.size() == 1 : SameLines(read, again));  // an empty store gains
                                                                           // its header
  Check(component::RegistryText(again, again.contents) == written);
  if (!text.empty()) Check(FirstLine(written) == FirstLine(text));  // a leading comment stays

  // What RegisterClass does to a store: the first class out, another in.
  RegistryContents changed = read.contents;
  if (!changed.classes.empty()) changed.classes.erase(changed.classes.begin());
  component::ClassRecord added;
  added.class_id = component::GuidLiteral("{0F0E0D0C-0B0A-0908-0706-050403020100}");
  added.prog_id = "fuzz.added";
  added.threading_model = "apartment";
  added.library_path = "/opt/fuzz/lib added.so";
  changed.classes.push_back(added);
  const std::string updated = component::RegistryText(read, changed);
  RegistryDocument after;
  Check(component::ParseRegistryText(updated, &after, &why));
  Check(SortedRecordLines(after.contents) == SortedRecordLines(changed));
  return 0;
}
