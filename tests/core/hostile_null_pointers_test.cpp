// Null pointers: in each parameter position of every member through the function table (and
// as the result pointer), and in the parts of a late-bound call itself.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/core/hostile_inputs.h"

namespace hostile_testing {
namespace {

// (Members/EveryParameterTest is instantiated in hostile_values_test.cpp.)

TEST_P(EveryParameterTest, RefusesANullPointerInEachPosition) {
  const testing_support::MemberCall& member = GetParam();
  if (member.kind == component::kInvokePropertyPut) GTEST_SKIP() << "takes its value by value";
  for (const testing_support::MemberParam& p : member.params) {
    ExpectSoundCall(member, {}, p.name);
  }
  ExpectSoundCall(member, {}, "result");
}

// Null and odd pointers in the call itself rather than in its arguments.
TEST_F(LateBoundTest, NullPartsOfTheCallAreRefused) {
  component::Ptr<_nuvari1> object = NewObject();
  ASSERT_TRUE(object);
  const std::int32_t log10 = DispIdOf("Log10");
  double x = 1.0;
  Variant arg = component::VariantRef(&x);
  std::int32_t index = 0;

  component::DispatchParams no_args{nullptr, nullptr, 1, 0};
  EXPECT_EQ(object->Invoke(log10, kMethod, &no_args, nullptr, nullptr, nullptr),
            component::kNullPointer);
  component::DispatchParams no_names{&arg, nullptr, 1, 1};
  EXPECT_EQ(object->Invoke(log10, kMethod, &no_names, nullptr, nullptr, nullptr),
            component::kNullPointer);
  component::DispatchParams more_named{&arg, &index, 1, 2};
  EXPECT_EQ(object->Invoke(log10, kMethod, &more_named, nullptr, nullptr, nullptr),
            component::kBadParamCount);
  EXPECT_EQ(object->Invoke(log10, kMethod, nullptr, nullptr, nullptr, nullptr),
            component::kBadParamCount);
  // Without exception information the failure stays as the thread's error information.
  double day_number = 1e300, day = 0.0;
  std::int16_t year = 0, month = 0;
  Variant calendar[] = {component::VariantRef(&day_number), component::VariantRef(&year),
                        component::VariantRef(&month), component::VariantRef(&day)};
  component::DispatchParams failing{calendar, nullptr, 4, 0};
  component::ClearErrorInfo();
  EXPECT_EQ(
      object->Invoke(DispIdOf("CalcCalendarDate"), kMethod, &failing, nullptr, nullptr, nullptr),
      component::kExceptionOccurred);
  const component::ErrorInfo info = component::TakeErrorInfo();
  EXPECT_EQ(info.code, component::kRuntimeOverflow);
  EXPECT_FALSE(info.description.empty());

  std::uint32_t count = 0;
  EXPECT_EQ(object->GetTypeInfoCount(nullptr), component::kNullPointer);
  EXPECT_EQ(object->GetTypeInfoCount(&count), component::kOk);
  EXPECT_EQ(count, 1u);
  component::TypeInfo* type_info = reinterpret_cast<component::TypeInfo*>(&count);
  EXPECT_TRUE(component::Failed(object->GetTypeInfo(1, &type_info)));
  EXPECT_EQ(type_info, nullptr);
  EXPECT_EQ(object->GetTypeInfo(0, nullptr), component::kNullPointer);
}

}  // namespace
}  // namespace hostile_testing
