// The generic late-bound dispatcher: maps positional and named arguments onto the parameters of
// a described member, passes by-reference variants of the declared type straight through,
// converts by-value ones into temporaries, and calls the member through the instance's function
// table.
#include <array>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/component/error_info.h"
#include "platform/component/interfaces.h"
#include "platform/component/type_info.h"

namespace component {

void ClearExceptionInfo(ExceptionInfo& info) noexcept {
  TextFree(info.source);
  TextFree(info.description);
  info = ExceptionInfo();
}

namespace {

using AnyFunction = void (*)();
template <std::size_t>
using PointerArg = void*;

// Calls a function-table entry whose parameters are all pointers (by-reference parameters and
// the result pointer); `this` comes first as in every entry.
template <std::size_t... I>
HResult CallWithPointers(AnyFunction entry, void* self, [[maybe_unused]] void* const* args,
                         std::index_sequence<I...>) {
  using Entry = HResult (*)(void*, PointerArg<I>...);
  return reinterpret_cast<Entry>(entry)(self, args[I]...);
}

template <std::size_t N>
HResult CallWith(AnyFunction entry, void* self, void* const* args) {
  return CallWithPointers(entry, self, args, std::make_index_sequence<N>{});
}

using Caller = HResult (*)(AnyFunction, void*, void* const*);
template <std::size_t... N>
constexpr std::array<Caller, sizeof...(N)> MakeCallers(std::index_sequence<N...>) {
  return {&CallWith<N>...};
}
// Up to kMaxParams parameters and the result pointer.
constexpr auto kCallers = MakeCallers(std::make_index_sequence<kMaxParams + 2>{});

// Calls an entry taking one value (a property put).
template <class T>
HResult CallWithValue(AnyFunction entry, void* self, T value) {
  using Entry = HResult (*)(void*, T);
  return reinterpret_cast<Entry>(entry)(self, value);
}

HResult CallPut(AnyFunction entry, void* self, const Variant& value) {
  switch (value.type) {
    case VarType::kInt16:
      return CallWithValue<std::int16_t>(entry, self, value.int16);
    case VarType::kFloat:
      return CallWithValue<float>(entry, self, value.float32);
    case VarType::kDouble:
      return CallWithValue<double>(entry, self, value.float64);
    case VarType::kBool:
      return CallWithValue<Bool16>(entry, self, value.boolean);
    case VarType::kText:
      return CallWithValue<TextPtr>(entry, self, value.text);
    case VarType::kObject:
      return CallWithValue<Dispatch*>(entry, self, value.object);
    case VarType::kError:
      return CallWithValue<HResult>(entry, self, value.error);
    case VarType::kEmpty:
      break;
  }
  return kDispTypeMismatch;
}

char16_t Folded(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Compares a zero-terminated name with an ASCII name, without regard to letter case.
bool SameName(const char16_t* name, std::string_view ascii) {
  std::size_t i = 0;
  for (; i < ascii.size(); ++i) {
    if (name[i] == u'\0' || Folded(name[i]) != Folded(static_cast<char16_t>(ascii[i]))) {
      return false;
    }
  }
  return name[i] == u'\0';
}

// Temporaries of by-value arguments; frees their texts and references when the call ends.
// Only the ones formed for converted arguments are ever touched: a call whose arguments all pass
// by reference forms none.
class Temporaries {
 public:
  Temporaries() noexcept {}
  ~Temporaries() {
    for (std::size_t i = 0; i < formed_count_; ++i) VariantClear(values_[formed_[i]]);
  }
  Temporaries(const Temporaries&) = delete;
  Temporaries& operator=(const Temporaries&) = delete;

  // An empty variant for parameter p (each parameter at most once), cleared when the call ends.
  Variant& Form(std::size_t p) noexcept {
    new (&values_[p]) Variant();
    formed_[formed_count_++] = static_cast<unsigned char>(p);
    return values_[p];
  }
  // The converted value of parameter p, or an empty variant when none was formed for it.
  const Variant& ValueOr(std::size_t p, const Variant& empty) const noexcept {
    for (std::size_t i = 0; i < formed_count_; ++i) {
      if (formed_[i] == p) return values_[p];
    }
    return empty;
  }

 private:
  union {
    Variant values_[kMaxParams];  // only the formed ones are constructed
  };
  std::array<unsigned char, kMaxParams> formed_;  // the first formed_count_ are set
  std::size_t formed_count_ = 0;
};
static_assert(kMaxParams <= 256);
static_assert(std::is_trivially_destructible_v<Variant>);

void FillException(ExceptionInfo* exception, HResult code) {
  if (exception == nullptr) return;  // the error information stays for the caller to take
  ClearExceptionInfo(*exception);
  ErrorInfo info = TakeErrorInfo();
  exception->code = info.code != kOk ? info.code : code;
  try {
    exception->source = TextAlloc(info.source);
    exception->description = TextAlloc(info.description);
  } catch (const std::bad_alloc&) {
    // The code alone still tells the caller what failed.
  }
}

HResult RefuseArgument(HResult code, std::uint32_t index, std::uint32_t* arg_error) {
  if (arg_error != nullptr) *arg_error = index;
  return code;
}

}  // namespace

HResult DispatchGetIDsOfNames(const InterfaceDescription& description, const char16_t* const* names,
                              std::uint32_t count, std::int32_t* ids) noexcept {
  if (count == 0) return kOk;
  if (names == nullptr || ids == nullptr) return kNullPointer;
  for (std::uint32_t i = 0; i < count; ++i) ids[i] = kDispIdUnknown;
  if (names[0] == nullptr) return kUnknownName;
  bool all_known = false;
  for (const MemberDescription& m : description.members) {
    if (!SameName(names[0], m.name)) continue;
    if (ids[0] == kDispIdUnknown) ids[0] = m.dispid;
    if (m.dispid != ids[0]) continue;
    all_known = true;
    for (std::uint32_t i = 1; i < count; ++i) {
      if (ids[i] != kDispIdUnknown) continue;
      for (std::size_t p = 0; p < m.params.size(); ++p) {
        if (names[i] != nullptr && SameName(names[i], m.params[p].name)) {
          ids[i] = static_cast<std::int32_t>(p);
          break;
        }
      }
    }
  }
  if (!all_known) return kUnknownName;
  for (std::uint32_t i = 1; i < count; ++i) {
    if (ids[i] == kDispIdUnknown) return kUnknownName;
  }
  return kOk;
}

HResult DispatchInvoke(const InterfaceDescription& description, void* instance, std::int32_t member,
                       std::uint16_t flags, DispatchParams* params, Variant* result,
                       ExceptionInfo* exception, std::uint32_t* arg_error) noexcept {
  if (instance == nullptr) return kNullPointer;
  const MemberDescription* target = nullptr;
  for (const MemberDescription& m : description.members) {
    if (m.dispid != member) continue;
    const bool put = m.kind == kInvokePropertyPut;
    if ((put && (flags & kInvokePropertyPut) != 0) ||
        (!put && (flags & (kInvokeMethod | kInvokePropertyGet)) != 0)) {
      target = &m;
      break;
    }
  }
  if (target == nullptr) return kMemberNotFound;

  DispatchParams none;
  const DispatchParams& given = params != nullptr ? *params : none;
  const std::size_t count = target->params.size();
  if (given.arg_count != count || given.named_count > given.arg_count) return kBadParamCount;
  if (count != 0 && given.args == nullptr) return kNullPointer;
  if (given.named_count != 0 && given.named_ids == nullptr) return kNullPointer;

  // Which argument feeds each parameter.
  std::array<std::uint32_t, kMaxParams> source;
  std::array<bool, kMaxParams> fed = {};
  const std::uint32_t positional = given.arg_count - given.named_count;
  for (std::uint32_t i = 0; i < given.arg_count; ++i) {
    std::int32_t index = static_cast<std::int32_t>(i);
    if (i >= positional) {
      index = given.named_ids[i - positional];
      if (index == kDispIdPropertyPut && target->kind == kInvokePropertyPut) index = 0;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= count ||
        fed[static_cast<std::size_t>(index)]) {
      return RefuseArgument(kParamNotFound, i, arg_error);
    }
    fed[static_cast<std::size_t>(index)] = true;
    source[static_cast<std::size_t>(index)] = i;
  }

  Temporaries temporaries;
  std::array<void*, kMaxParams + 1> pointers;  // the first pointer_count are set below
  for (std::size_t p = 0; p < count; ++p) {
    const ParamDescription& param = target->params[p];
    const std::uint32_t a = source[p];
    const Variant& arg = given.args[a];
    if (param.by_ref && arg.by_ref != 0) {
      if (arg.type != param.type) return RefuseArgument(kDispTypeMismatch, a, arg_error);
      if (arg.ref == nullptr) return RefuseArgument(kNullPointer, a, arg_error);
      pointers[p] = arg.ref;
      continue;
    }
    Variant& value = temporaries.Form(p);
    const HResult converted = VariantConvert(arg, param.type, value);
    if (Failed(converted)) return RefuseArgument(converted, a, arg_error);
    pointers[p] = &value.int16;  // the union's storage holds the value
  }

  // The result pointer's target: eight bytes, aligned for any result type, read back as the
  // declared type.
  alignas(8) unsigned char storage[8] = {};
  std::size_t pointer_count = count;
  if (target->result != VarType::kEmpty) pointers[pointer_count++] = &storage;

  const AnyFunction* table = *static_cast<const AnyFunction* const*>(instance);
  const AnyFunction entry = table[target->slot];
  const Variant empty{};
  const HResult hr = target->kind == kInvokePropertyPut
                         ? CallPut(entry, instance, temporaries.ValueOr(0, empty))
                         : kCallers[pointer_count](entry, instance, pointers.data());
  if (Failed(hr)) {
    FillException(exception, hr);
    return kExceptionOccurred;
  }
  Variant returned;
  returned.type = target->result;
  switch (target->result) {
    case VarType::kDouble:
      std::memcpy(&returned.float64, storage, sizeof returned.float64);
      break;
    case VarType::kFloat:
      std::memcpy(&returned.float32, storage, sizeof returned.float32);
      break;
    case VarType::kInt16:
    case VarType::kBool:
      std::memcpy(&returned.int16, storage, sizeof returned.int16);
      break;
    case VarType::kText:
      std::memcpy(&returned.text, storage, sizeof returned.text);
      break;
    case VarType::kObject:
      std::memcpy(&returned.object, storage, sizeof returned.object);
      break;
    case VarType::kError:
      std::memcpy(&returned.error, storage, sizeof returned.error);
      break;
    case VarType::kEmpty:
      break;
  }
  if (result != nullptr) {
    VariantClear(*result);
    *result = returned;  // a text or object result is the caller's now
  } else {
    VariantClear(returned);
  }
  return kOk;
}

}  // namespace component
