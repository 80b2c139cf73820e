// Late-bound calls through Invoke: the wrong types and counts of arguments that it refuses and
// the ones that it converts, and names that are not there or are there twice.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/core/hostile_inputs.h"
#include "tests/support/row_name.h"

namespace hostile_testing {
namespace {

using namespace std::string_literals;

// Two tables drive the tests here. A LateRow builds its arguments over a Variables object that the
// test owns, passes them to Invoke and expects one exact result code; the test then clears the
// variants and the exception texts. A NamesRow goes through GetIDsOfNames, where the code and, for
// some rows, the returned ids are compared. Arguments follow the IDispatch convention: named ones
// come first, positional ones stand last parameter first. Rows hold a function rather than
// finished arguments because references must point into the running test's own variables.
const LateRow kLateRows[] = {
    {"TextForADouble",
     "Log10",
     kMethod,
     [](Variables&) { return std::vector<Variant>{component::VariantOfText(u"1")}; },
     {},
     component::kDispTypeMismatch},
    {"ObjectForADouble",
     "Log10",
     kMethod,
     [](Variables&) { return std::vector<Variant>{OfType(VarType::kObject)}; },
     {},
     component::kDispTypeMismatch},
    {"ErrorForADouble",
     "Log10",
     kMethod,
     [](Variables&) { return std::vector<Variant>{OfType(VarType::kError)}; },
     {},
     component::kDispTypeMismatch},
    {"UndefinedTypeByValue",
     "Log10",
     kMethod,
     [](Variables&) { return std::vector<Variant>{OfType(static_cast<VarType>(99))}; },
     {},
     component::kDispTypeMismatch},
    {"UndefinedTypeByReference",
     "Log10",
     kMethod,
     [](Variables& v) {
       // The reference points at a real double, so the type number 99 is the only odd thing about
       // the argument.
       return std::vector<Variant>{ReferenceOfType(static_cast<VarType>(99), &v.number)};
     },
     {},
     component::kDispTypeMismatch},
    {"EmptyByReference",
     "Log10",
     kMethod,
     [](Variables& v) { return std::vector<Variant>{ReferenceOfType(VarType::kEmpty, &v.number)}; },
     {},
     component::kDispTypeMismatch},
    {"EmptyByValueReadsAsZero",
     "Log10",
     kMethod,
     [](Variables&) { return std::vector<Variant>{Variant()}; },
     {},
     component::kOk},
    {"NotANumberForAnInt16",
     "CalcCalendarDate",
     kMethod,
     [](Variables& v) {
       // Only the second argument is odd; the other three are references of the types that the
       // member accepts. NaN has no integer value, so the conversion reports an overflow and not a
       // type mismatch.
       return std::vector<Variant>{
           component::VariantRef(&v.number), component::VariantOfDouble(kNaN),
           component::VariantRef(&v.whole), component::VariantRef(&v.number)};
     },
     {},
     component::kDispOverflow},
    {"HalfPastTheLastInt16",
     "CalcCalendarDate",
     kMethod,
     [](Variables& v) {
       // The largest Int16 is 32767. Rounding 32767.5 gives 32768, which does not fit, while
       // cutting off the fraction would give 32767 and let the call through. The row therefore
       // pins down rounding before the range check.
       return std::vector<Variant>{
           component::VariantRef(&v.number), component::VariantOfDouble(32767.5),
           component::VariantRef(&v.whole), component::VariantRef(&v.number)};
     },
     {},
     component::kDispOverflow},
    {"InfinityForAFloat",
     "RiseSet",
     kMethod,
     [](Variables& v) {
       std::vector<Variant> args;
       // Fills all 15 places with a reference to the same double first; the next lines replace the
       // places that need a text and the one that carries the infinity.
       for (int i = 0; i < 15; ++i) args.push_back(component::VariantRef(&v.number));
       args[1] = args[2] = args[5] = args[13] = args[14] = component::VariantRef(&v.text);
       // Unlike the Int16 rows, this one expects kExceptionOccurred, so the test also checks the
       // code and the description in the exception information.
       args[12] = component::VariantOfDouble(kInfinity);
       return args;
     },
     {},
     component::kExceptionOccurred},
    {"Int16ReferenceForABoolean",
     "CalcSun",
     kMethod,
     [](Variables& v) {
       // All 23 variants refer to one text at first, then the double places and the last one are
       // replaced. With the last parameter stored first, index 22 is the member's first parameter,
       // the Boolean, and it gets an Int16 reference here.
       std::vector<Variant> args(23, component::VariantRef(&v.text));
       args[2] = args[3] = args[4] = args[9] = component::VariantRef(&v.number);
       args[22] = component::VariantRef(&v.whole);
       return args;
     },
     {},
     component::kDispTypeMismatch},
    {"BooleanReferenceForAnInt16",
     "CalcCalendarDate",
     kMethod,
     [](Variables& v) {
       // VariantRefBool points at the same 16-bit variable that the next argument uses as an
       // Int16. Only the type tag differs, so a check of size alone would let this through.
       return std::vector<Variant>{
           component::VariantRef(&v.number), component::VariantRefBool(&v.whole),
           component::VariantRef(&v.whole), component::VariantRef(&v.number)};
     },
     {},
     component::kDispTypeMismatch},
    // Outputs into by-value texts land in temporaries that the call frees (the leak check
    // of the sanitizer build sees a lost one).
    {"TextsByValueAreWrittenIntoTemporaries",
     "CalcSun",
     kMethod,
     [](Variables&) {
       std::vector<Variant> args;
       // The places match the row Int16ReferenceForABoolean: doubles at 2, 3, 4 and 9, the Boolean
       // at 22 and texts elsewhere. Here nothing is a reference, and the Boolean has its proper
       // type.
       for (int i = 0; i < 23; ++i) {
         if (i == 2 || i == 3 || i == 4 || i == 9) {
           args.push_back(component::VariantOfDouble(1.0));
         } else if (i == 22) {
           args.push_back(component::VariantOfBool(false));
         } else {
           args.push_back(component::VariantOfText(u"12/23/1997"));
         }
       }
       return args;
     },
     {},
     component::kOk},
    {"TextByValueIsWrittenIntoATemporary",
     "CalcJulian",
     kMethod,
     [](Variables&) {
       // None of the five arguments is a reference, so nothing that the member writes can come
       // back to the test; the row checks that such a call still succeeds.
       return std::vector<Variant>{component::VariantOfDouble(23), component::VariantOfInt16(12),
                                   component::VariantOfInt16(1997), component::VariantOfDouble(0),
                                   component::VariantOfText(u"")};
     },
     {},
     component::kOk},
    {"NegativeNamedIndex",
     "Log10",
     kMethod,
     [](Variables& v) { return std::vector<Variant>{component::VariantRef(&v.number)}; },
     {-1},
     component::kParamNotFound},
    {"LowestNamedIndex",
     "Log10",
     kMethod,
     [](Variables& v) { return std::vector<Variant>{component::VariantRef(&v.number)}; },
     {std::numeric_limits<std::int32_t>::min()},
     component::kParamNotFound},
    {"PropertyPutIndexOnAMethod",
     "Log10",
     kMethod,
     [](Variables& v) { return std::vector<Variant>{component::VariantRef(&v.number)}; },
     {component::kDispIdPropertyPut},
     component::kParamNotFound},
    {"AllNamedInReverse",
     "CalcITG",
     kMethod,
     [](Variables& v) {
       // The named indexes {1, 0} pair up with the arguments by position: the 1.0 goes to
       // parameter 1 and the reference to parameter 0. This is the same order that positional
       // arguments would have.
       return std::vector<Variant>{component::VariantOfDouble(1.0),
                                   component::VariantRef(&v.number)};
     },
     {1, 0},
     component::kOk},
    {"PutOfText",
     "Pie",
     kPut,
     [](Variables&) { return std::vector<Variant>{component::VariantOfText(u"3")}; },
     {component::kDispIdPropertyPut},
     component::kDispTypeMismatch},
    {"PutOfNotANumber",
     "Pie",
     kPut,
     [](Variables&) { return std::vector<Variant>{component::VariantOfDouble(kNaN)}; },
     {component::kDispIdPropertyPut},
     component::kOk},
    {"PutOfTwoValues",
     "Pie",
     kPut,
     [](Variables&) {
       // The one named index marks the first value as the value to assign. The second is left over
       // as a positional argument, for which Pie has no parameter, so the count is refused.
       return std::vector<Variant>{component::VariantOfDouble(1), component::VariantOfDouble(2)};
     },
     {component::kDispIdPropertyPut},
     component::kBadParamCount},
    {"PutAsAMethodWithAValue",
     "Pie",
     kMethod,
     [](Variables&) { return std::vector<Variant>{component::VariantOfDouble(1)}; },
     {},
     component::kBadParamCount},
    {"GetOfAMethodWithoutArguments", "Log10", kGet, kNone, {}, component::kBadParamCount},
    {"NoFlags",
     "Log10",
     0,
     [](Variables& v) { return std::vector<Variant>{component::VariantRef(&v.number)}; },
     {},
     component::kMemberNotFound},
    {"PutOfAMethod",
     "Log10",
     kPut,
     [](Variables&) { return std::vector<Variant>{component::VariantOfDouble(1)}; },
     {component::kDispIdPropertyPut},
     component::kMemberNotFound},
};

class LateBoundTest : public testing_support::Nuvari1Test,
                      public ::testing::WithParamInterface<LateRow> {};

TEST_P(LateBoundTest, IsRefusedOrCarriedOutSoundly) {
  const LateRow& r = GetParam();
  component::Ptr<_nuvari1> object = NewObject();
  ASSERT_TRUE(object);
  // Must outlive the call, since the by-reference arguments built from it point into it.
  Variables variables;
  std::vector<Variant> args = r.args(variables);
  // A copy, because DispatchParams takes a pointer to indexes that may be changed and the row is
  // const. Both vectors must stay unchanged in size while params points into them.
  std::vector<std::int32_t> named = r.named;
  component::DispatchParams params{args.data(), named.data(),
                                   static_cast<std::uint32_t>(args.size()),
                                   static_cast<std::uint32_t>(named.size())};
  Variant result;
  component::ExceptionInfo exception;
  std::uint32_t arg_error = 99;
  // Error information belongs to the thread, so what an earlier call left there is dropped before
  // this one.
  component::ClearErrorInfo();
  const HResult hr =
      object->Invoke(DispIdOf(r.member), r.flags, &params, &result, &exception, &arg_error);
  // The cast to unsigned makes a failure code print as its usual eight hex digits.
  EXPECT_EQ(hr, r.code) << "0x" << std::hex << static_cast<std::uint32_t>(hr);
  // This code means that the member itself failed, so the details must be filled in. Arguments
  // refused by Invoke have codes of their own and skip this check.
  if (hr == component::kExceptionOccurred) {
    EXPECT_TRUE(IsRuntimeFailure(exception.code));
    EXPECT_NE(component::TextLength(exception.description), 0u);
  }
  // Runs after the description has been read, because this releases it. The result and the
  // arguments are cleared whatever the call returned, as the test still owns them after a refusal.
  component::ClearExceptionInfo(exception);
  component::VariantClear(result);
  for (Variant& v : args) component::VariantClear(v);
}

INSTANTIATE_TEST_SUITE_P(Calls, LateBoundTest, ::testing::ValuesIn(kLateRows),
                         testing_support::RowName());

// Names that are not there, or are there twice.
struct NamesRow {
  // Shown by PrintTo when a test of this row fails.
  const char* name;
  std::vector<std::u16string> names;  // a "\x01" entry stands for a null name
  HResult code;
  std::vector<std::int32_t> ids;  // as returned; empty: not checked
};

// A failed lookup still reports on each name: in NullParameterName the id of Log10 comes back
// beside kDispIdUnknown. ParameterTwice gives index 0 for both "w" and "W", so case does not
// matter and repeats are allowed. The s suffix keeps the characters after the NUL in
// MemberWithEmbeddedNul, yet the lookup gets a plain pointer and sees only "Log10".
const NamesRow kNamesRows[] = {
    {"EmptyMember", {u""}, component::kUnknownName, {component::kDispIdUnknown}},
    {"NullMember", {u"\x01"}, component::kUnknownName, {component::kDispIdUnknown}},
    {"NullParameterName",
     {u"Log10", u"\x01"},
     component::kUnknownName,
     {0x60030015, component::kDispIdUnknown}},
    {"LongMember", {std::u16string(100000, u'C')}, component::kUnknownName, {}},
    {"NonAsciiMember", {u"C\u00e1lcSun"}, component::kUnknownName, {}},
    {"MemberWithEmbeddedNul", {u"Log10\0x"s}, component::kOk, {0x60030015}},
    {"ParameterNameAsMember", {u"Pdate"}, component::kUnknownName, {}},
    {"MemberNameAsParameter", {u"CalcSun", u"CalcSun"}, component::kUnknownName, {}},
    {"ParameterOfAnotherMember", {u"Log10", u"w"}, component::kUnknownName, {}},
    {"ParameterTwice", {u"CalcITG", u"w", u"W"}, component::kOk, {0x6003000B, 0, 0}},
    {"PieWithItsPutValue", {u"Pie", u"value"}, component::kOk, {nuvari::kDispIdPie, 0}},
    {"FullWidthLetters", {u"\uff2c\uff4f\uff47\uff11\uff10"}, component::kUnknownName, {}},
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of NamesRow;
// otherwise the row would print as raw bytes.
void PrintTo(const NamesRow& r, std::ostream* out) { *out << r.name; }

class NamesTest : public testing_support::Nuvari1Test,
                  public ::testing::WithParamInterface<NamesRow> {};

TEST_P(NamesTest, AreLookedUpSoundly) {
  const NamesRow& r = GetParam();
  component::Ptr<_nuvari1> object = NewObject();
  ASSERT_TRUE(object);
  std::vector<const char16_t*> names;
  // The pointers borrow from the row's strings, which live as long as the test does. A null name
  // cannot be held in a u16string, hence the marker entry.
  for (const std::u16string& n : r.names) names.push_back(n == u"\x01" ? nullptr : n.c_str());
  // 12345 is an id that no row expects, so a slot that the call skipped can be told from one that
  // it filled.
  std::vector<std::int32_t> ids(names.size(), 12345);
  EXPECT_EQ(
      object->GetIDsOfNames(names.data(), static_cast<std::uint32_t>(names.size()), ids.data()),
      r.code);
  if (!r.ids.empty()) {
    // Compares whole vectors, so a row that gives ids needs one for each name, the member's first.
    EXPECT_EQ(ids, r.ids);
  }
  // Holds for failed lookups too: the caller must not be left with an unwritten id.
  for (const std::int32_t id : ids) EXPECT_NE(id, 12345) << "an id was left unset";
}

INSTANTIATE_TEST_SUITE_P(Lookups, NamesTest, ::testing::ValuesIn(kNamesRows),
                         testing_support::RowName());
}  // namespace
}  // namespace hostile_testing
