// Feeds arbitrary bytes to autocall's request handling as a stream of request lines, cut into
// pieces of varying size, and checks that every line that is not blank gets exactly one response,
// one line of well-formed JSON in the protocol's shape; that a line over the bound gets the
// too-long response; and that the request reader sees each line as the whole-text JSON parser
// does. The component is registered in a scratch store at start-up.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component/activation.h"
#include "platform/component/text.h"
#include "tools/autocall/json_values.h"
#include "tools/autocall/lines.h"
#include "tools/autocall/request.h"
#include "tools/autocall/request_json.h"

namespace {

using autocall::Json;

// Small enough that the fuzzer reaches over-long lines with short inputs.
constexpr std::size_t kMaxLine = 512;

autocall::Host* host = nullptr;
std::string scratch;

[[noreturn]] void Fail(const char* what, std::string_view line, const std::string& response) {
  std::fprintf(stderr, "autocall_request: %s\n  line: %.*s\n  response: %s\n", what,
               static_cast<int>(line.size()), line.data(), response.c_str());
  std::abort();
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t\r") == line.npos; }

// The response in the protocol's shape: {"ok": true, "result": R, "args": {...}} or
// {"ok": false, "error": {"code": C, "kind": K, "description": D}, "args": {...}}.
bool WellFormed(const std::string& text) {
  if (text.find('\n') != text.npos) return false;
  const Json r = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!r.is_object() || r.size() != 3 || !r.contains("ok") || !r["ok"].is_boolean() ||
      !r.contains("args") || !r["args"].is_object() || r.begin().key() != "ok") {
    return false;
  }
  if (r["ok"].get<bool>()) return r.contains("result");
  if (!r.contains("error")) return false;
  const Json& e = r["error"];
  if (!e.is_object() || e.size() != 3 || !e.contains("code") || !e["code"].is_number_integer() ||
      !e.contains("kind") || !e["kind"].is_string() || !e.contains("description") ||
      !e["description"].is_string()) {
    return false;
  }
  static const char* const kKinds[] = {"type_mismatch", "overflow", "file_not_found", "end_of_file",
                                       "invalid_call",  "dispatch", "other"};
  for (const char* kind : kKinds) {
    if (e["kind"] == kind) return true;
  }
  return false;
}

// A value of "args" or "put" as the request reader keeps it.
Json Kept(const Json& value) { return value.is_structured() ? Json::array() : value; }

bool SamePart(const Json& request, const char* key, const autocall::RequestPart& part) {
  if (part.present != request.contains(key)) return false;
  if (!part.present) return true;
  const Json& whole = request[key];
  if (part.is_object != whole.is_object()) return false;
  if (!part.is_object) return part.members.empty();
  if (part.members.size() != whole.size()) return false;
  std::size_t i = 0;
  for (const auto& [name, value] : whole.items()) {
    if (part.members[i].first != name || part.members[i].second != Kept(value)) return false;
    ++i;
  }
  return true;
}

// The request reader against the ordered JSON object read whole (affordable at this length).
bool ReadsAsTheWholeText(std::string_view line) {
  autocall::Request request;
  const bool read = autocall::ReadRequest(line, &request);
  const Json whole = line.find('\0') != line.npos
                         ? Json(Json::value_t::discarded)
                         : Json::parse(line, nullptr, /*allow_exceptions=*/false);
  if (read != !whole.is_discarded()) return false;
  if (!read) return true;
  if (request.is_object != whole.is_object()) return false;
  if (!request.is_object) return true;
  if (request.has_member != whole.contains("member")) return false;
  if (request.has_member) {
    const Json& member = whole["member"];
    if (request.member_is_string != member.is_string()) return false;
    if (request.member_is_string && request.member != member.get<std::string>()) return false;
  }
  return SamePart(whole, "args", request.args) && SamePart(whole, "put", request.put);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char self[PATH_MAX] = {};
  if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
    std::perror("autocall_request: /proc/self/exe");
    std::exit(1);
  }
  const std::string library =
      (std::filesystem::path(self).parent_path().parent_path() / "lib" / "libnuvari.so").string();
  // Loaded once for good: the coverage counters of an instrumented library must not be unloaded
  // under the fuzzer, so the layer's unloads only drop its own references.
  if (::dlopen(library.c_str(), RTLD_NOW) == nullptr) {
    std::fprintf(stderr, "autocall_request: cannot load %s: %s\n", library.c_str(), ::dlerror());
    std::exit(1);
  }
  std::string pattern = std::filesystem::temp_directory_path().string() + "/autocall-fuzz-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("autocall_request: mkdtemp");
    std::exit(1);
  }
  scratch = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  });
  ::setenv("COMPONENT_REGISTRY", (scratch + "/registry").c_str(), 1);
  component::Guid class_id;
  if (component::Failed(component::RegisterServerFile(library, /*unregister=*/false)) ||
      component::Failed(component::ClassIdFromProgId("nuvari2.nuvari1", &class_id))) {
    std::fprintf(stderr, "autocall_request: cannot register %s: %s\n", library.c_str(),
                 component::Utf8FromUtf16(component::TakeErrorInfo().description).c_str());
    std::exit(1);
  }
  host = new autocall::Host(class_id);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  // What must come back: one response per line that is not blank, in order.
  std::vector<std::string_view> expected;
  for (std::string_view rest = input; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    if (!IsBlank(line)) expected.push_back(line);
    if (end == rest.npos) break;
    rest.remove_prefix(end + 1);
  }

  std::vector<std::string> responses;
  const autocall::LineSplitter::Handler answer = [&](const autocall::InputLine& line) {
    const std::size_t at = responses.size();
    if (at >= expected.size()) Fail("a response too many", line.text, "");
    if (line.too_long != (expected[at].size() > kMaxLine)) Fail("wrong bound", expected[at], "");
    if (!line.too_long && line.text != expected[at]) Fail("another line", line.text, "");
    responses.push_back(line.too_long ? autocall::TooLongResponse(kMaxLine)
                                      : host->Answer(line.text));
    component::FreeUnusedLibraries();
    if (!WellFormed(responses.back())) Fail("malformed response", expected[at], responses.back());
    if (!line.too_long && !ReadsAsTheWholeText(line.text)) {
      Fail("read otherwise than the whole text", line.text, responses.back());
    }
  };
  autocall::LineSplitter splitter(kMaxLine);
  static constexpr std::size_t kPieces[] = {1, 7, 64, 4096};
  std::size_t piece = 0;
  for (std::size_t at = 0; at < input.size(); ++piece) {
    const std::size_t n = kPieces[piece % std::size(kPieces)];
    splitter.Feed(input.substr(at, n), answer);
    at += n;
  }
  splitter.Finish(answer);
  if (responses.size() != expected.size()) Fail("a line without a response", input, "");
  return 0;
}
