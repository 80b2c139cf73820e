/*
 * Parses one valid text field by field and prints it back, then feeds a table of near misses to
 * the same parser, where an empty optional is the sign of refusal.
 */
#include "platform/component/guid.h"

#include <gtest/gtest.h>

#include "tests/support/row_name.h"

namespace {

using component::Guid;

TEST(GuidTest, TextFormRoundTripsInUpperCase) {
  const auto g = component::ParseGuid("{8c2e50fc-2db6-46e1-be25-02434df56893}");
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(g->data1, 0x8C2E50FCu);
  EXPECT_EQ(g->data2, 0x2DB6u);
  EXPECT_EQ(g->data3, 0x46E1u);
  // The last two groups fill data4 in written order, BE 25 and then 02 43 4D F5 68 93, so indexes
  // 0 and 7 are its two ends.
  EXPECT_EQ(g->data4[0], 0xBEu);
  EXPECT_EQ(g->data4[7], 0x93u);
  EXPECT_EQ(component::GuidText(*g), "{8C2E50FC-2DB6-46E1-BE25-02434DF56893}");
  EXPECT_EQ(component::ParseGuid(component::GuidText(*g)), g);
}

struct MalformedGuid {
  const char* name;
  const char* text;
};

void PrintTo(const MalformedGuid& row, std::ostream* out) { *out << row.name; }

class MalformedGuidTest : public ::testing::TestWithParam<MalformedGuid> {};

TEST_P(MalformedGuidTest, IsRefused) {
  EXPECT_FALSE(component::ParseGuid(GetParam().text).has_value());
}

// Each row after the empty one breaks one rule of the form; DashMoved keeps the length and the
// digits and only shifts a dash.
INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedGuidTest,
    ::testing::Values(MalformedGuid{"Empty", ""},
                      MalformedGuid{"NoBraces", "8C2E50FC-2DB6-46E1-BE25-02434DF56893"},
                      MalformedGuid{"OneDigitShort", "{8C2E50FC-2DB6-46E1-BE25-02434DF5689}"},
                      MalformedGuid{"OneDigitLong", "{8C2E50FC-2DB6-46E1-BE25-02434DF568930}"},
                      MalformedGuid{"NotHex", "{8C2E50FC-2DB6-46E1-BE25-02434DF5689G}"},
                      MalformedGuid{"DashMoved", "{8C2E50F-C2DB6-46E1-BE25-02434DF56893}"},
                      MalformedGuid{"Blank", "{8C2E50FC-2DB6-46E1-BE25-02434DF5689 }"}),
    testing_support::RowName());

}  // namespace
