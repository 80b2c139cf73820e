// autocall's request handling in process: the cutting of the input into bounded lines, and a
// request that runs out of memory.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstddef>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "library/nuvari1.h"
#include "platform/component/hresult.h"
#include "tests/support/component_fixture.h"
#include "tests/support/row_name.h"
#include "tools/autocall/lines.h"
#include "tools/autocall/request.h"

namespace {

using autocall::InputLine;
using autocall::LineSplitter;

constexpr const char* kTooLong = "<too long>";

struct SplitCase {
  const char* name;
  std::string input;
  std::size_t max_bytes;
  std::vector<std::string> lines;  // kTooLong for a line refused as too long
};

void PrintTo(const SplitCase& row, std::ostream* out) { *out << row.name; }

std::vector<std::string> Split(const SplitCase& c, std::size_t chunk) {
  std::vector<std::string> out;
  const LineSplitter::Handler keep = [&out](const InputLine& line) {
    out.push_back(line.too_long ? kTooLong : std::string(line.text));
  };
  LineSplitter splitter(c.max_bytes);
  const std::string_view input = c.input;
  for (std::size_t at = 0; at < input.size(); at += chunk) {
    splitter.Feed(input.substr(at, chunk), keep);
  }
  splitter.Finish(keep);
  return out;
}

class LineSplitterTest : public ::testing::TestWithParam<SplitCase> {};

// However the input is cut into pieces, the same lines come out.
TEST_P(LineSplitterTest, GivesTheSameLinesForAnyPieces) {
  const SplitCase& c = GetParam();
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, c.input.size()}) {
    EXPECT_EQ(Split(c, chunk), c.lines) << "pieces of " << chunk << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, LineSplitterTest,
    ::testing::Values(
        SplitCase{"LinesAndTheLastWithoutABreak", "ab\ncd\nef", 8, {"ab", "cd", "ef"}},
        SplitCase{"BlankLinesAreDropped", " \t\r\n\n\nx\n \n", 8, {"x"}},
        SplitCase{"CarriageReturnStaysInTheLine", "ab\r\n", 8, {"ab\r"}},
        SplitCase{"FormFeedIsNotBlank", "\f\n", 8, {"\f"}},
        SplitCase{"ZeroBytesStayInTheLine", std::string("a\0b\n", 4), 8, {std::string("a\0b", 3)}},
        SplitCase{"ALineAtTheBoundIsKept", "abcd\nabcde\nxy\n", 4, {"abcd", kTooLong, "xy"}},
        SplitCase{"TheRestOfALongLineIsReadAway", "abcdefghijkl\nxy\n", 4, {kTooLong, "xy"}},
        SplitCase{"ALongBlankLineIsDropped", "          \nxy", 4, {"xy"}},
        SplitCase{"TextAfterTheBoundMakesALongLineNonBlank", "     x\n", 4, {kTooLong}},
        SplitCase{"ALongLastLineWithoutABreak", "xy\nabcdef", 4, {"xy", kTooLong}}),
    testing_support::RowName());

// The address space in use, in bytes.
std::size_t AddressSpaceInUse() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmSize:", 0) == 0) return std::stoul(line.substr(7)) * 1024;
  }
  return 0;
}

// Sets the soft limit of the address space while it lives.
class AddressSpaceLimit {
 public:
  explicit AddressSpaceLimit(std::size_t bytes) {
    ok_ = ::getrlimit(RLIMIT_AS, &old_) == 0;
    rlimit limited = old_;
    limited.rlim_cur = bytes;
    ok_ = ok_ && ::setrlimit(RLIMIT_AS, &limited) == 0;
  }
  ~AddressSpaceLimit() {
    if (ok_) ::setrlimit(RLIMIT_AS, &old_);
  }
  AddressSpaceLimit(const AddressSpaceLimit&) = delete;
  AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  bool ok_ = false;
};

#if defined(__SANITIZE_ADDRESS__)
#define AUTOCALL_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AUTOCALL_TEST_ADDRESS_SANITIZER 1
#endif
#endif

class AutocallHostTest : public testing_support::Nuvari1Test {};

// A request that needs more memory than is left is answered as out of memory, and the next one,
// under the same limit, is answered as usual.
TEST_F(AutocallHostTest, ARequestOutOfMemoryIsAnsweredAndTheNextGoesOn) {
#ifdef AUTOCALL_TEST_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
  autocall::Host host(nuvari::kNuvari1ClassId);
  const std::string small = R"({"member":"CalcLif","args":{"w":2}})";
  ASSERT_EQ(nlohmann::json::parse(host.Answer(small))["result"], 2.0);
  const std::string big =
      R"({"member":"CalcLif","args":{"w":2,"pad":")" + std::string(64 << 20, 'a') + "\"}}";
  std::string first, second;
  {
    AddressSpaceLimit limit(AddressSpaceInUse() + (32 << 20));
    ASSERT_TRUE(limit.ok());
    first = host.Answer(big);
    second = host.Answer(small);
  }
  EXPECT_EQ(first, autocall::kOutOfMemoryResponse);
  EXPECT_EQ(nlohmann::json::parse(first)["error"]["code"], component::kOutOfMemory);
  EXPECT_EQ(nlohmann::json::parse(second)["result"], 2.0) << second;
}

}  // namespace
