// The generic late-bound dispatcher over a small described interface.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/component/error_info.h"
#include "platform/component/interfaces.h"
#include "platform/component/type_info.h"
#include "tests/support/row_name.h"

namespace {

using component::Dispatch;
using component::DispatchParams;
using component::HResult;
using component::TextPtr;
using component::Variant;

// One line per callable member: name, kind, the number a caller passes to Invoke, a slot, the
// result type, then the parameters, where & marks one passed by reference. Factor has two lines
// under the number 1, so the get or put flag decides between them. Slots 7 to 11 follow the order
// in which Sample declares its methods, after the seven inherited from Dispatch. Reordering or
// inserting a method there means changing this text as well.
constexpr char kDescription[] = R"(component-typelib 1
library {6E0C0001-0000-4000-8000-000000000001} 1.0 samplelib
class {6E0C0002-0000-4000-8000-000000000001} sample
interface {6E0C0003-0000-4000-8000-000000000001} Sample
member Factor get 0x00000001 7 double
member Factor put 0x00000001 8 empty value:double
member Scale method 0x00000002 9 double x:double& times:int16&
member Label method 0x00000003 10 object text:text& flag:boolean&
member Fail method 0x00000004 11 object level:float&
end
)";

// The C++ side of the description above. The result travels through the last pointer, and the
// returned HResult carries success or failure. Parameters marked & in the description are pointers
// here, while put_Factor takes a plain double.
struct Sample : Dispatch {
  virtual HResult get_Factor(double* result) noexcept = 0;
  virtual HResult put_Factor(double value) noexcept = 0;
  // result = x * times * factor; then x grows by one (an output through the reference).
  virtual HResult Scale(double* x, std::int16_t* times, double* result) noexcept = 0;
  // Appends "!" to text and sets flag true.
  virtual HResult Label(TextPtr* text, std::int16_t* flag, Dispatch** result) noexcept = 0;
  // Writes level 1, then fails with a run-time overflow.
  virtual HResult Fail(float* level, Dispatch** result) noexcept = 0;

 protected:
  // Protected and not virtual: deleting through a Sample pointer does not compile, and no
  // destructor entry joins the table of virtual functions.
  ~Sample() = default;
};

// Lives as a plain member of the fixture, so its reference counts are constants and Release never
// destroys it. Both late-bound entry points hand their work to the generic dispatcher together
// with the parsed description, which leads back to the typed methods below.
class SampleObject final : public Sample {
 public:
  // Keeps a reference, not a copy, so the library must outlive the object. It may still be empty
  // at this point: what SetUp parses into it later is seen here.
  explicit SampleObject(const component::TypeLibrary& library) : library_(library) {}
  HResult QueryInterface(const component::Guid&, void** out) noexcept override {
    *out = nullptr;
    return component::kNoInterface;
  }
  std::uint32_t AddRef() noexcept override { return 1; }
  std::uint32_t Release() noexcept override { return 1; }
  HResult GetTypeInfoCount(std::uint32_t* count) noexcept override {
    *count = 0;
    return component::kOk;
  }
  HResult GetTypeInfo(std::uint32_t, component::TypeInfo** out) noexcept override {
    *out = nullptr;
    return component::kInvalidArgument;
  }
  HResult GetIDsOfNames(const char16_t* const* names, std::uint32_t count,
                        std::int32_t* ids) noexcept override {
    return component::DispatchGetIDsOfNames(library_.interface_description, names, count, ids);
  }
  HResult Invoke(std::int32_t member, std::uint16_t flags, DispatchParams* params, Variant* result,
                 component::ExceptionInfo* exception, std::uint32_t* arg_error) noexcept override {
    // The pointer passed on is the one to the Sample part, the interface whose methods the
    // description lists.
    return component::DispatchInvoke(library_.interface_description, static_cast<Sample*>(this),
                                     member, flags, params, result, exception, arg_error);
  }
  HResult get_Factor(double* result) noexcept override {
    *result = factor_;
    return component::kOk;
  }
  HResult put_Factor(double value) noexcept override {
    factor_ = value;
    return component::kOk;
  }
  HResult Scale(double* x, std::int16_t* times, double* result) noexcept override {
    *result = *x * *times * factor_;
    *x += 1.0;
    return component::kOk;
  }
  HResult Label(TextPtr* text, std::int16_t* flag, Dispatch** result) noexcept override {
    // The new string has to be complete before the old text is freed, because the view reads the
    // old text's memory.
    const std::u16string labelled = std::u16string(component::TextView(*text)) + u"!";
    component::TextFree(*text);
    *text = component::TextAlloc(labelled);
    *flag = component::kTrue16;
    *result = nullptr;
    return component::kOk;
  }
  HResult Fail(float* level, Dispatch** result) noexcept override {
    *level = 1.0f;
    *result = nullptr;
    // The outputs are already written when the error is recorded. The code returned here and the
    // recorded source and description are what the caller later finds in the exception record.
    return component::SetErrorInfo(component::kRuntimeOverflow, std::string_view("sample"),
                                   std::string_view("Overflow: level too high"));
  }

 private:
  const component::TypeLibrary& library_;
  // The starting factor enters the expected results below, for example 2.0 * 3 * 1.5 = 9.0.
  double factor_ = 1.5;
};

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_EQ(component::ParseTypeLibrary(kDescription, &library_, &why), component::kOk) << why;
  }

  // Arguments stand in declaration order, not reversed. When some are named, those come first in
  // args and named[i] gives the parameter position of args[i]; the positional ones follow.
  HResult Call(std::int32_t member, std::vector<Variant> args, std::vector<std::int32_t> named,
               Variant* result = nullptr, std::uint16_t flags = component::kInvokeMethod) {
    DispatchParams params{args.data(), named.data(), static_cast<std::uint32_t>(args.size()),
                          static_cast<std::uint32_t>(named.size())};
    // A value that is no index in these calls, so a test can tell that Invoke left the argument
    // index alone.
    arg_error_ = 99;
    const HResult hr = object_.Invoke(member, flags, &params, result, &exception_, &arg_error_);
    // Clearing a by-reference argument leaves the caller's variable intact: the text test still
    // reads and frees its own text after this loop.
    for (Variant& v : args) component::VariantClear(v);  // frees by-value texts
    return hr;
  }
  // The exception's texts are kept until here, so a test can read them after Call has returned.
  void TearDown() override { component::ClearExceptionInfo(exception_); }

  // Declared before object_, which binds to it: members are built in this order and destroyed in
  // reverse.
  component::TypeLibrary library_;
  SampleObject object_{library_};
  component::ExceptionInfo exception_;
  std::uint32_t arg_error_ = 99;
};

// These repeat the member numbers in the description and must change with it.
constexpr std::int32_t kFactor = 1;
constexpr std::int32_t kScale = 2;
constexpr std::int32_t kLabel = 3;
constexpr std::int32_t kFail = 4;

TEST_F(DispatchTest, PositionalByReferenceArgumentsSeeTheOutputs) {
  double x = 2.0;
  std::int16_t times = 3;
  Variant result;
  // Scale computes 2.0 * 3 * 1.5 = 9.0 and then raises x to 3.0 through the reference.
  ASSERT_EQ(Call(kScale, {component::VariantRef(&x), component::VariantRef(&times)}, {}, &result),
            component::kOk);
  EXPECT_EQ(result.type, component::VarType::kDouble);
  EXPECT_EQ(result.float64, 9.0);
  EXPECT_EQ(x, 3.0);
}

TEST_F(DispatchTest, NamedArgumentsInAnyOrderAndAnyLetterCase) {
  // The first name is the member and the others are its parameters, whose identifiers are their
  // positions: x is 0 and times is 1.
  const char16_t* names[] = {u"sCALE", u"TIMES", u"x"};
  std::int32_t ids[3] = {};
  ASSERT_EQ(object_.GetIDsOfNames(names, 3, ids), component::kOk);
  EXPECT_EQ(ids[0], kScale);
  EXPECT_EQ(ids[1], 1);
  EXPECT_EQ(ids[2], 0);
  double x = 4.0;
  std::int16_t times = 2;
  Variant result;
  // The arguments are swapped and the identifiers {1, 0} put them back in place. With x = 4.0 and
  // times = 2 the result is 4.0 * 2 * 1.5 = 12.0.
  ASSERT_EQ(Call(kScale, {component::VariantRef(&times), component::VariantRef(&x)},
                 {ids[1], ids[2]}, &result),
            component::kOk);
  EXPECT_EQ(result.float64, 12.0);
  EXPECT_EQ(x, 5.0);
}

TEST_F(DispatchTest, ByValueArgumentsAreConvertedIntoTemporaries) {
  Variant x = component::VariantOfDouble(2.0);
  Variant result;
  // Both parameters are by reference, so a plain value needs storage of the parameter's type whose
  // address the method can take.
  ASSERT_EQ(Call(kScale, {x, component::VariantOfDouble(2.5)}, {}, &result), component::kOk);
  EXPECT_EQ(result.float64, 2.0 * 2 * 1.5);  // 2.5 reaches the int16 parameter as 2
  EXPECT_EQ(x.float64, 2.0);                 // the method's change stays in the temporary
}

TEST_F(DispatchTest, TextByReferenceIsReplacedAndTheOldOneFreed) {
  TextPtr text = component::TextAlloc(u"star");
  std::int16_t flag = 0;
  Variant result;
  ASSERT_EQ(
      Call(kLabel, {component::VariantRef(&text), component::VariantRefBool(&flag)}, {}, &result),
      component::kOk);
  EXPECT_EQ(component::TextView(text), u"star!");
  EXPECT_EQ(flag, component::kTrue16);
  EXPECT_EQ(result.type, component::VarType::kObject);
  EXPECT_EQ(result.object, nullptr);
  // Label stored a new pointer in text, so this frees the replacement; the original is already
  // gone.
  component::TextFree(text);
}

TEST_F(DispatchTest, PropertyPutTakesItsValueByValue) {
  // The new value is passed under the reserved property-put identifier instead of a position, and
  // the int16 2 is converted to the double that put_Factor takes.
  ASSERT_EQ(Call(kFactor, {component::VariantOfInt16(2)}, {component::kDispIdPropertyPut}, nullptr,
                 component::kInvokePropertyPut),
            component::kOk);
  Variant result;
  ASSERT_EQ(Call(kFactor, {}, {}, &result, component::kInvokePropertyGet), component::kOk);
  EXPECT_EQ(result.float64, 2.0);
}

TEST_F(DispatchTest, FailureGivesExceptionOccurredWithCodeSourceAndDescription) {
  float level = 0.0f;
  EXPECT_EQ(Call(kFail, {component::VariantRef(&level)}, {}), component::kExceptionOccurred);
  EXPECT_EQ(exception_.code, component::kRuntimeOverflow);
  EXPECT_EQ(component::TextView(exception_.source), u"sample");
  EXPECT_EQ(component::TextView(exception_.description), u"Overflow: level too high");
  EXPECT_EQ(level, 1.0f);  // written before the failure, and kept
}

TEST_F(DispatchTest, UnknownNamesGetUnknownIdentifiers) {
  const char16_t* names[] = {u"Scale", u"x", u"nope"};
  std::int32_t ids[3] = {};
  // One unknown name fails the call as a whole, yet the names that were found still get their
  // identifiers.
  EXPECT_EQ(object_.GetIDsOfNames(names, 3, ids), component::kUnknownName);
  EXPECT_EQ(ids[0], kScale);
  EXPECT_EQ(ids[1], 0);
  EXPECT_EQ(ids[2], component::kDispIdUnknown);
  const char16_t* member[] = {u"Scales"};
  // A member name has to match in full: "Scales" does not fall back to Scale.
  EXPECT_EQ(object_.GetIDsOfNames(member, 1, ids), component::kUnknownName);
  EXPECT_EQ(ids[0], component::kDispIdUnknown);
}

// Refusals: each with its code and the index of the argument at fault.
struct Refusal {
  const char* name;
  std::int32_t member;
  // A function rather than a ready list, because the references point at locals that exist only
  // while the test body runs.
  std::function<std::vector<Variant>(double*, std::int16_t*)> args;
  std::vector<std::int32_t> named;
  HResult code;
  std::uint32_t arg_error;  // 99: not reported
};

void PrintTo(const Refusal& row, std::ostream* out) { *out << row.name; }

// DispatchTest is already a gtest fixture, so only the parameter interface is added to it.
class RefusalTest : public DispatchTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTest, IsRefusedWithItsCodeAndIndex) {
  const Refusal& r = GetParam();
  double x = 2.0;
  std::int16_t times = 3;
  Variant result;
  EXPECT_EQ(Call(r.member, r.args(&x, &times), r.named, &result), r.code);
  EXPECT_EQ(arg_error_, r.arg_error);
  // Scale would have raised x to 3.0, so an unchanged x shows that the refusal came before the
  // call.
  EXPECT_EQ(x, 2.0);  // nothing was called
}

INSTANTIATE_TEST_SUITE_P(
    Calls, RefusalTest,
    ::testing::Values(
        Refusal{"ByReferenceOfAnotherType",
                kScale,
                [](double* x, std::int16_t*) {
                  // A reference must have the parameter's exact type: the double at index 1 is not
                  // converted to int16, as a plain value would be.
                  return std::vector<Variant>{component::VariantRef(x), component::VariantRef(x)};
                },
                {},
                component::kDispTypeMismatch,
                1},
        Refusal{
            "TooFew",
            kScale,
            [](double* x, std::int16_t*) { return std::vector<Variant>{component::VariantRef(x)}; },
            {},
            component::kBadParamCount,
            99},
        Refusal{"TooMany",
                kScale,
                [](double* x, std::int16_t* times) {
                  return std::vector<Variant>{component::VariantRef(x),
                                              component::VariantRef(times),
                                              component::VariantRef(x)};
                },
                {},
                component::kBadParamCount,
                99},
        Refusal{
            "NamedOutOfRange",
            kScale,
            [](double* x, std::int16_t* times) {
              // Scale has positions 0 and 1, so the identifier 5, given for argument 1, names no
              // parameter.
              return std::vector<Variant>{component::VariantRef(x), component::VariantRef(times)};
            },
            {0, 5},
            component::kParamNotFound,
            1},
        Refusal{
            "NamedTwice",
            kScale,
            [](double* x, std::int16_t* times) {
              return std::vector<Variant>{component::VariantRef(x), component::VariantRef(times)};
            },
            {0, 0},
            component::kParamNotFound,
            1},
        Refusal{
            "PositionalAndNamedTheSame",
            kScale,
            [](double* x, std::int16_t* times) {
              // Argument 0 is named as position 0. Argument 1 is the first positional one and so
              // claims position 0 too, which makes it the one at fault.
              return std::vector<Variant>{component::VariantRef(x), component::VariantRef(times)};
            },
            {0},
            component::kParamNotFound,
            1},
        Refusal{
            "Unconvertible",
            kScale,
            [](double* x, std::int16_t*) {
              // Even a text that reads as a number is refused for a numeric parameter.
              return std::vector<Variant>{component::VariantRef(x), component::VariantOfText(u"3")};
            },
            {},
            component::kDispTypeMismatch,
            1},
        Refusal{"Int16Overflow",
                kScale,
                [](double* x, std::int16_t*) {
                  // 1e6 lies beyond 32767, the largest int16, and is reported as an overflow
                  // rather than a type mismatch.
                  return std::vector<Variant>{component::VariantRef(x),
                                              component::VariantOfDouble(1e6)};
                },
                {},
                component::kDispOverflow,
                1},
        Refusal{"NullReference",
                kScale,
                [](double*, std::int16_t* times) {
                  // The cast gives the null pointer a type, so that the reference is one to a
                  // double and the refusal is about the null, not the type.
                  return std::vector<Variant>{component::VariantRef(static_cast<double*>(nullptr)),
                                              component::VariantRef(times)};
                },
                {},
                component::kNullPointer,
                0},
        Refusal{"UnknownMember",
                77,
                [](double*, std::int16_t*) { return std::vector<Variant>{}; },
                {},
                component::kMemberNotFound,
                99}),
    testing_support::RowName());

}  // namespace
