#pragma once
// The members of nuvari1 in function-table order (Pie's get and put, then the 22 methods), each
// with its parameters and its call through the function table. The tests that reach every
// member (the hostile inputs, the routes) take their calls from here, so a member's parameter
// list is spelled once; a test checks the table against the type library.
//
//   for (const MemberCall& m : MemberCalls()) {
//     MyArguments a(m.params);          // a MemberArguments: hands out the variables by name
//     const HResult hr = m.call(*object, a, /*pie=*/3.0);
//   }
#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "library/nuvari1.h"
#include "platform/component/hresult.h"
#include "platform/component/interfaces.h"
#include "platform/component/text.h"
#include "platform/component/variant.h"

namespace testing_support {

// The caller's variables of one call, handed out by parameter name and declared type.
class MemberArguments {
 public:
  virtual double* D(const char* name) = 0;
  virtual float* F(const char* name) = 0;
  virtual std::int16_t* I(const char* name) = 0;
  virtual std::int16_t* B(const char* name) = 0;  // a boolean: int16, true -1
  virtual component::TextPtr* T(const char* name) = 0;
  // The function result of a numeric method, and the object result of the others.
  virtual double* Result() = 0;
  virtual component::Dispatch** Object() = 0;

 protected:
  ~MemberArguments() = default;
};

struct MemberParam {
  const char* name;
  component::VarType type;
};

struct MemberCall {
  const char* name;
  std::uint16_t kind;  // component::kInvokeMethod, kInvokePropertyGet or kInvokePropertyPut
  std::vector<MemberParam> params;
  // The call through the function table; `pie` is the value that Pie's put assigns.
  component::HResult (*call)(nuvari::_nuvari1& object, MemberArguments& a, double pie);
};

const std::vector<MemberCall>& MemberCalls();
// The member of this name and kind; null when there is none.
const MemberCall* FindMemberCall(std::string_view name,
                                 std::uint16_t kind = component::kInvokeMethod);

// "CalcITG(w: double, Flag0: double)", "Pie (put)(value: double)".
void PrintTo(const MemberCall& member, std::ostream* out);

}  // namespace testing_support
