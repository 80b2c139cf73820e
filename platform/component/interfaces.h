#pragma once
// The interfaces of the component layer. Each is a struct of pure virtual functions with no
// virtual destructor and single inheritance only, so its function table is a plain array of
// function pointers in declaration order, callable from C or any foreign-function interface with
// the object pointer first (a `const Guid&` parameter is a pointer to the identifier there).
//
//   Unknown      0 QueryInterface(iid, out)  1 AddRef()  2 Release()
//   ClassFactory 3 CreateInstance(outer, iid, out)  4 LockServer(lock)
//   Dispatch     3 GetTypeInfoCount(count)  4 GetTypeInfo(index, out)
//                5 GetIDsOfNames(names, count, ids)
//                6 Invoke(member, flags, params, result, exception, arg_error)
#include <cstdint>

#include "platform/component/guid.h"
#include "platform/component/hresult.h"
#include "platform/component/text.h"
#include "platform/component/var_type.h"

namespace component {

struct Variant;  // variant.h: a variant holds Dispatch references, so it stands on this header

struct Unknown {
  static constexpr Guid kIid = GuidLiteral("{5A1E0001-7C3B-4E2A-9D51-0B7F3C9E2A10}");
  virtual HResult QueryInterface(const Guid& iid, void** out) noexcept = 0;
  virtual std::uint32_t AddRef() noexcept = 0;
  virtual std::uint32_t Release() noexcept = 0;

 protected:
  ~Unknown() = default;  // objects are destroyed by their own Release
};

struct ClassFactory : Unknown {
  static constexpr Guid kIid = GuidLiteral("{5A1E0002-7C3B-4E2A-9D51-0B7F3C9E2A10}");
  // `outer` must be null (no aggregation).
  virtual HResult CreateInstance(Unknown* outer, const Guid& iid, void** out) noexcept = 0;
  // Nonzero keeps the server loaded; zero undoes one such lock.
  virtual HResult LockServer(std::int32_t lock) noexcept = 0;

 protected:
  ~ClassFactory() = default;
};

// Flags of Dispatch::Invoke; a member kind in a type description uses the same bits.
inline constexpr std::uint16_t kInvokeMethod = 1;
inline constexpr std::uint16_t kInvokePropertyGet = 2;
inline constexpr std::uint16_t kInvokePropertyPut = 4;

inline constexpr std::int32_t kDispIdUnknown = -1;
// The named identifier of the new value of a property put.
inline constexpr std::int32_t kDispIdPropertyPut = -3;

// Arguments of a late-bound call: the first arg_count - named_count are positional, in parameter
// order; the last named_count are named, args[arg_count - named_count + k] being the parameter
// whose index (from GetIDsOfNames) is named_ids[k].
struct DispatchParams {
  Variant* args = nullptr;
  const std::int32_t* named_ids = nullptr;
  std::uint32_t arg_count = 0;
  std::uint32_t named_count = 0;
};

// What Invoke reports when the member itself failed (Invoke then returns kExceptionOccurred).
// The texts become the caller's: free them with ClearExceptionInfo.
struct ExceptionInfo {
  HResult code = kOk;
  TextPtr source = nullptr;
  TextPtr description = nullptr;
};
void ClearExceptionInfo(ExceptionInfo& info) noexcept;

struct TypeInfo;

struct Dispatch : Unknown {
  static constexpr Guid kIid = GuidLiteral("{5A1E0003-7C3B-4E2A-9D51-0B7F3C9E2A10}");
  virtual HResult GetTypeInfoCount(std::uint32_t* count) noexcept = 0;
  virtual HResult GetTypeInfo(std::uint32_t index, TypeInfo** out) noexcept = 0;
  // names[0] is a member, names[1..] its parameters (zero-terminated, any letter case);
  // ids[0] receives the member's dispatch identifier, ids[i] the parameter's index.
  // Unknown names get kDispIdUnknown and the call returns kUnknownName.
  virtual HResult GetIDsOfNames(const char16_t* const* names, std::uint32_t count,
                                std::int32_t* ids) noexcept = 0;
  // `result`, `exception` and `arg_error` may be null. On a refusal of an argument,
  // *arg_error receives its index in params->args.
  virtual HResult Invoke(std::int32_t member, std::uint16_t flags, DispatchParams* params,
                         Variant* result, ExceptionInfo* exception,
                         std::uint32_t* arg_error) noexcept = 0;

 protected:
  ~Dispatch() = default;
};

// Plain views of a type description; the names point into the TypeInfo and live as long as it.
struct TypeAttributes {
  Guid interface_id;
  Guid library_id;
  std::uint16_t major_version = 0;
  std::uint16_t minor_version = 0;
  std::uint32_t member_count = 0;
  const char16_t* interface_name = nullptr;
  const char16_t* library_name = nullptr;
};

struct MemberInfo {
  const char16_t* name = nullptr;
  std::int32_t dispid = 0;
  std::uint16_t kind = 0;  // kInvokeMethod, kInvokePropertyGet or kInvokePropertyPut
  std::uint16_t slot = 0;  // index in the interface's function table
  VarType result = VarType::kEmpty;
  std::uint16_t param_count = 0;
};

struct ParamInfo {
  const char16_t* name = nullptr;
  VarType type = VarType::kEmpty;
  std::uint16_t by_ref = 0;
};

struct TypeInfo : Unknown {
  static constexpr Guid kIid = GuidLiteral("{5A1E0004-7C3B-4E2A-9D51-0B7F3C9E2A10}");
  virtual HResult GetTypeAttributes(TypeAttributes* out) noexcept = 0;
  virtual HResult GetMember(std::uint32_t index, MemberInfo* out) noexcept = 0;
  virtual HResult GetParam(std::uint32_t member, std::uint32_t index, ParamInfo* out) noexcept = 0;
  virtual HResult GetIDsOfNames(const char16_t* const* names, std::uint32_t count,
                                std::int32_t* ids) noexcept = 0;
  // The generic late-bound call: `instance` is an object implementing the described interface.
  virtual HResult Invoke(void* instance, std::int32_t member, std::uint16_t flags,
                         DispatchParams* params, Variant* result, ExceptionInfo* exception,
                         std::uint32_t* arg_error) noexcept = 0;

 protected:
  ~TypeInfo() = default;
};

}  // namespace component
