// The element file as each call finds it: the parse a thread keeps from its last call stands only
// for the same bytes.
#include <gtest/gtest.h>

#include <string>

#include "library/core/runtime_error.h"
#include "library/planets/element_file.h"
#include "tests/planets/element_fixture.h"

namespace nuvari {
namespace {

using testing_planets::DeliveredFile;
using testing_planets::ElementFolder;
using testing_planets::ReadWhole;

void ExpectSameLongitudes(const ElementTable& a, const ElementTable& b) {
  for (std::size_t k = 1; k <= kPlanetCount; ++k) {
    EXPECT_EQ(a.planet[k].L, b.planet[k].L) << k;
    EXPECT_EQ(a.planet[k].perihelion, b.planet[k].perihelion) << k;
    EXPECT_EQ(a.planet[k].a, b.planet[k].a) << k;
  }
}

ElementTable ParseText(const std::string& text, double T) {
  return ParseElements(text, T, "fixture");
}

ErrorKind ReadFailureKind() {
  try {
    ReadElementTable(0.98);
  } catch (const RuntimeError& e) {
    return e.kind();
  }
  ADD_FAILURE() << "no failure";
  return ErrorKind::kInvalidCall;
}

// A file edited between two calls, even to the same size, is read as it now is, and a fault
// after a good read is still reported.
TEST(ElementFileOnEachCall, ReadsTheFileAsItIsNow) {
  ElementFolder folder;
  const std::string delivered = ReadWhole(DeliveredFile());
  std::string edited = delivered;
  const std::size_t digit = edited.find_first_of("123456789", edited.find(','));
  ASSERT_NE(digit, std::string::npos);
  edited[digit] = edited[digit] == '9' ? '8' : static_cast<char>(edited[digit] + 1);
  std::string broken = delivered;
  broken[digit] = 'x';

  folder.UseContents(delivered);
  ExpectSameLongitudes(ReadElementTable(0.5), ParseText(delivered, 0.5));
  folder.UseContents(edited);
  const ElementTable changed = ReadElementTable(0.5);
  ExpectSameLongitudes(changed, ParseText(edited, 0.5));
  EXPECT_NE(changed.planet[1].L, ParseText(delivered, 0.5).planet[1].L);
  folder.UseContents(broken);
  EXPECT_EQ(ReadFailureKind(), ErrorKind::kTypeMismatch);
  folder.UseContents(edited);
  ExpectSameLongitudes(ReadElementTable(0.7), ParseText(edited, 0.7));
}

// Files that end just before, at and just after the end of the reader's stack buffer, with the
// last byte of the text the last digit of Pluto's magnitude: read twice, and again after that
// digit alone has changed, each read gives the whole file's numbers.
class ElementFileSizeTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ElementFileSizeTest, ReadsTheLastByte) {
  std::string records = ReadWhole(DeliveredFile());
  while (!records.empty() && records.back() == '\n') records.pop_back();
  ASSERT_EQ(records.back(), '0');
  const std::size_t size = GetParam();
  ASSERT_GT(size, records.size());
  const std::string text = std::string(size - records.size(), '\n') + records;
  std::string edited = text;
  edited.back() = '7';

  ElementFolder folder;
  const std::string* const reads[] = {&text, &text, &edited, &edited};
  for (const std::string* contents : reads) {
    folder.UseContents(*contents);
    const ElementTable read = ReadElementTable(0.5);
    const ElementTable parsed = ParseText(*contents, 0.5);
    ExpectSameLongitudes(read, parsed);
    EXPECT_EQ(read.planet[8].v0, parsed.planet[8].v0);
  }
  EXPECT_NE(ParseText(text, 0.5).planet[8].v0, ParseText(edited, 0.5).planet[8].v0);
}

INSTANTIATE_TEST_SUITE_P(AroundTheStackBuffer, ElementFileSizeTest,
                         ::testing::Values(std::size_t{4096}, std::size_t{8191}, std::size_t{8192},
                                           std::size_t{8193}),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace nuvari
