#pragma once
// Type descriptions: a type library names one creatable class and describes its interface, the
// members in function-table order with their dispatch identifiers, kinds and parameters.
//
// Its stored form is a text, one record per line:
//   component-typelib 1
//   library {LIBID} 9.0 name
//   class {CLSID} name
//   interface {IID} name
//   member NAME KIND DISPID SLOT RESULT [PARAM ...]
//   end
// KIND is method, get or put; DISPID is hexadecimal (0x...); SLOT the function-table index;
// RESULT a type name (empty for none); PARAM is name:type, with a trailing & when the parameter
// is passed by reference. Methods and property gets take every parameter by reference; a property
// put takes its one value by value.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component/guid.h"
#include "platform/component/hresult.h"
#include "platform/component/interfaces.h"
#include "platform/component/variant.h"

namespace component {

inline constexpr std::size_t kMaxParams = 32;
inline constexpr std::uint16_t kFirstInterfaceSlot = 7;  // after Unknown and Dispatch

struct ParamDescription {
  std::string name;
  VarType type = VarType::kEmpty;
  bool by_ref = true;
};

struct MemberDescription {
  std::string name;
  std::int32_t dispid = 0;
  std::uint16_t kind = kInvokeMethod;  // kInvokeMethod, kInvokePropertyGet or kInvokePropertyPut
  std::uint16_t slot = 0;
  VarType result = VarType::kEmpty;
  std::vector<ParamDescription> params;
};

struct InterfaceDescription {
  Guid id;
  std::string name;
  std::vector<MemberDescription> members;
};

struct TypeLibrary {
  Guid id;
  std::string name;
  std::uint16_t major_version = 0;
  std::uint16_t minor_version = 0;
  Guid class_id;
  std::string class_name;
  InterfaceDescription interface_description;
};

// The kind as the stored form writes it ("method", "get", "put").
std::string_view MemberKindName(std::uint16_t kind) noexcept;

// Reads the stored form. On failure returns kBadTypeLibrary and puts "line N: reason" in
// *error (when given); *out is then unspecified.
HResult ParseTypeLibrary(std::string_view text, TypeLibrary* out, std::string* error);

// A TypeInfo over a copy of `library`'s interface description (one reference, for the caller).
HResult CreateTypeInfo(const TypeLibrary& library, TypeInfo** out) noexcept;

// The generic late-bound dispatcher over a description, for Dispatch implementations.
HResult DispatchGetIDsOfNames(const InterfaceDescription& description, const char16_t* const* names,
                              std::uint32_t count, std::int32_t* ids) noexcept;
HResult DispatchInvoke(const InterfaceDescription& description, void* instance, std::int32_t member,
                       std::uint16_t flags, DispatchParams* params, Variant* result,
                       ExceptionInfo* exception, std::uint32_t* arg_error) noexcept;

}  // namespace component
