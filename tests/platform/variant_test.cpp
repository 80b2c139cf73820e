/*
 * Checks how VariantConvert turns one variant into another type and what VariantClear may release.
 * A table of numeric cases runs through one body that compares code, type and value. Two separate
 * tests cover texts, which own their storage, and by-reference variants, which only point to a
 * caller's variable.
 */
#include "platform/component/variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/row_name.h"

namespace {

using component::HResult;
using component::Variant;
using component::VarType;

struct ConversionCase {
  const char* name;
  Variant source;
  VarType target;
  // When this is not kOk the body checks nothing but the code, and the value in the row is a
  // filler.
  HResult code;
  double value;  // the converted number, when the conversion succeeds
};

void PrintTo(const ConversionCase& row, std::ostream* out) { *out << row.name; }

class VariantConvertTest : public ::testing::TestWithParam<ConversionCase> {};

// Brings each numeric type to double, so one table column can hold all expected results. For any
// other type it gives NaN, which equals nothing, so an unexpected type fails the comparison.
double NumberIn(const Variant& v) {
  switch (v.type) {
    case VarType::kInt16:
      return v.int16;
    case VarType::kFloat:
      return static_cast<double>(v.float32);
    case VarType::kDouble:
      return v.float64;
    case VarType::kBool:
      // Returned as the stored number, not as true or false, so the -1 that stands for true stays
      // visible.
      return v.boolean;
    default:
      return std::nan("");
  }
}

TEST_P(VariantConvertTest, GivesTheValueOrTheRefusal) {
  const ConversionCase& c = GetParam();
  Variant out;
  EXPECT_EQ(component::VariantConvert(c.source, c.target, out), c.code);
  if (c.code == component::kOk) {
    EXPECT_EQ(out.type, c.target);
    // The result must hold its own value and not refer to a variable elsewhere.
    EXPECT_EQ(out.by_ref, 0);
    EXPECT_EQ(NumberIn(out), c.value);
  }
  component::VariantClear(out);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range is checked on the
// rounded value, so -32768.4 fits as -32768 while 32767.5 becomes 32768 and overflows. The float
// row expects 0.1f widened to double, which differs from 0.1.
INSTANTIATE_TEST_SUITE_P(
    Numbers, VariantConvertTest,
    ::testing::Values(ConversionCase{"DoubleToInt16HalfDown", component::VariantOfDouble(2.5),
                                     VarType::kInt16, component::kOk, 2},
                      ConversionCase{"DoubleToInt16HalfUp", component::VariantOfDouble(3.5),
                                     VarType::kInt16, component::kOk, 4},
                      ConversionCase{"DoubleToInt16Lowest", component::VariantOfDouble(-32768.4),
                                     VarType::kInt16, component::kOk, -32768},
                      ConversionCase{"DoubleToInt16Overflow", component::VariantOfDouble(32767.5),
                                     VarType::kInt16, component::kDispOverflow, 0},
                      ConversionCase{"NaNToInt16", component::VariantOfDouble(kNaN),
                                     VarType::kInt16, component::kDispOverflow, 0},
                      ConversionCase{"HugeToInt16", component::VariantOfDouble(1e300),
                                     VarType::kInt16, component::kDispOverflow, 0},
                      ConversionCase{"Int16ToDouble", component::VariantOfInt16(-7),
                                     VarType::kDouble, component::kOk, -7},
                      ConversionCase{"DoubleToFloat", component::VariantOfDouble(0.1),
                                     VarType::kFloat, component::kOk, static_cast<double>(0.1f)},
                      ConversionCase{"NumberToBoolIsMinusOne", component::VariantOfDouble(5),
                                     VarType::kBool, component::kOk, -1},
                      ConversionCase{"ZeroToBool", component::VariantOfInt16(0), VarType::kBool,
                                     component::kOk, 0},
                      ConversionCase{"EmptyToDouble", Variant(), VarType::kDouble, component::kOk,
                                     0}),
    testing_support::RowName());

TEST(VariantTest, TextsConvertOnlyToTexts) {
  Variant text = component::VariantOfText(u"12.5");
  Variant out;
  // The text looks like a number and is still refused: no parsing takes place, and no formatting
  // in the other direction.
  EXPECT_EQ(component::VariantConvert(text, VarType::kDouble, out), component::kDispTypeMismatch);
  EXPECT_EQ(component::VariantConvert(component::VariantOfDouble(1), VarType::kText, out),
            component::kDispTypeMismatch);
  ASSERT_EQ(component::VariantConvert(text, VarType::kText, out), component::kOk);
  EXPECT_EQ(component::TextView(out.text), u"12.5");
  // Compares the pointers, not the characters. Sharing one buffer would make the two clears below
  // release it twice.
  EXPECT_NE(out.text, text.text);  // a copy of its own
  component::VariantClear(out);
  component::VariantClear(text);
}

TEST(VariantTest, ByReferenceSourceReadsTheCallersVariable) {
  double variable = 41.5;
  const Variant ref = component::VariantRef(&variable);
  Variant out;
  variable = 42.5;
  ASSERT_EQ(component::VariantConvert(ref, VarType::kInt16, out), component::kOk);
  // 42.5 lies midway and goes to the even 42.
  EXPECT_EQ(out.int16, 42);
  // VariantClear changes its argument, so it gets a copy of the const reference; the copy still
  // points to the same variable.
  Variant cleared = ref;
  component::VariantClear(cleared);  // leaves the caller's variable alone
  EXPECT_EQ(variable, 42.5);
}

}  // namespace
