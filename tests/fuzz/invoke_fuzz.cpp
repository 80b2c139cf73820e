// Late-bound calls of a fresh nuvari1 object with whatever a host might pass: any dispatch
// identifier, any flags, any argument count, positional and named arguments (with parameter
// indices that are right, wrong, repeated, or found by name in any letter case), variants of any
// type tag by value or by reference, by-reference variables shared between arguments, and null
// result, exception and argument-error pointers. Up to four calls per input on the same object,
// so a put of Pie reaches the calls after it.
//
// Input, read from the front; what is missing reads as zero:
//   per call:   member selector, flags selector, count selector, named selector, pointer bits;
//               then per argument a shape byte, an alias byte, 8 payload bytes, and for a text
//               a length byte (high bit: UTF-16LE pairs follow, else one character per byte) and
//               its characters; then per named argument an identifier selector (and its bytes).
//
// Beyond "no crash, no hang, no leak, no sanitizer report", each call checks what Invoke
// promises: its code is success or one of the dispatcher's refusals; a refused argument's index
// lies inside the call; a member's failure fills the exception record with a run-time code and a
// description; a successful call gives the declared result type (a null object); a well-formed
// call of the right member with arguments of the declared types is never refused.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "library/core/fields.h"
#include "library/face/object.h"
#include "library/face/type_library.h"
#include "library/planets/element_file.h"
#include "platform/component/error_info.h"
#include "platform/component/interfaces.h"
#include "platform/component/text.h"
#include "platform/component/type_info.h"

namespace {

using component::HResult;
using component::TextPtr;
using component::Variant;
using component::VarType;

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz_invoke: %s\n", what);
  std::abort();
}

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  void Bytes(void* out, std::size_t n) {
    auto* bytes = static_cast<std::uint8_t*>(out);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = Byte();
  }
  template <class T>
  T Raw() {
    T value;
    Bytes(&value, sizeof value);
    return value;
  }
  std::u16string Text() {
    const std::uint8_t length = Byte();
    std::u16string text;
    const bool wide = (length & 0x80) != 0;
    for (int i = 0; i < (length & 0x7f) && !empty(); ++i) {
      const std::uint8_t low = Byte();
      text.push_back(wide ? static_cast<char16_t>(low | (Byte() << 8)) : char16_t{low});
    }
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// NUVARI_FUZZ_TRACE=1 prints each call and its code (to check what a seed reaches).
bool Tracing() {
  static const bool tracing = std::getenv("NUVARI_FUZZ_TRACE") != nullptr;
  return tracing;
}

const std::vector<component::MemberDescription>& Members() {
  return nuvari::Nuvari2TypeLibrary().interface_description.members;
}

bool IsRefusal(HResult hr) {
  switch (hr) {
    case component::kMemberNotFound:
    case component::kBadParamCount:
    case component::kNullPointer:
    case component::kParamNotFound:
    case component::kDispTypeMismatch:
    case component::kDispOverflow:
    case component::kOutOfMemory:
      return true;
    default:
      return false;
  }
}

bool IsRuntimeCode(HResult hr) {
  switch (hr) {
    case component::kRuntimeInvalidCall:
    case component::kRuntimeOverflow:
    case component::kRuntimeTypeMismatch:
    case component::kRuntimeFileNotFound:
    case component::kRuntimeInputPastEnd:
    case component::kOutOfMemory:
      return true;
    default:
      return false;
  }
}

// The caller's variables behind by-reference arguments: one of each type per argument.
struct Slot {
  double number = 0.0;
  float single = 0.0f;
  std::int16_t whole = 0;
  TextPtr text = nullptr;
  component::Dispatch* object = nullptr;
  alignas(8) unsigned char raw[8] = {};
};

// One late-bound call, built from the input; owns every text and reference it hands out.
class Call {
 public:
  Call(Input& in, component::Dispatch* object) : object_(object) {
    const std::vector<component::MemberDescription>& members = Members();

    // The member.
    const std::uint8_t member_selector = in.Byte();
    const component::MemberDescription* natural = nullptr;
    if (member_selector < 0xF0) {
      natural = &members[member_selector % members.size()];
      member_ = natural->dispid;
    } else {
      constexpr std::int32_t kSpecial[] = {component::kDispIdUnknown,
                                           component::kDispIdPropertyPut,
                                           0,
                                           nuvari::kDispIdPie + 1,
                                           nuvari::kDispIdFirstMethod - 1,
                                           nuvari::kDispIdFirstMethod + 22,
                                           INT32_MIN};
      const std::size_t k = member_selector - 0xF0u;
      member_ = k < std::size(kSpecial) ? kSpecial[k] : in.Raw<std::int32_t>();
    }

    // The flags: the member's own kind, another kind, a mix, none or anything.
    const std::uint8_t flags_selector = in.Byte();
    switch (flags_selector % 8) {
      case 0:
        flags_ = natural != nullptr ? natural->kind : component::kInvokeMethod;
        break;
      case 1:
        flags_ = component::kInvokeMethod;
        break;
      case 2:
        flags_ = component::kInvokePropertyGet;
        break;
      case 3:
        flags_ = component::kInvokePropertyPut;
        break;
      case 4:
        flags_ = component::kInvokeMethod | component::kInvokePropertyGet;
        break;
      case 5:
        flags_ = 0xFFFF;
        break;
      case 6:
        flags_ = 0;
        break;
      default:
        flags_ = in.Raw<std::uint16_t>();
        break;
    }
    // The member that Invoke will call, when the flags pick one.
    for (const component::MemberDescription& m : members) {
      if (m.dispid != member_) continue;
      const bool put = m.kind == component::kInvokePropertyPut;
      if ((put && (flags_ & component::kInvokePropertyPut) != 0) ||
          (!put && (flags_ & (component::kInvokeMethod | component::kInvokePropertyGet)) != 0)) {
        target_ = &m;
        break;
      }
    }
    const std::size_t declared = target_ != nullptr ? target_->params.size() : 0;

    // The argument count.
    const std::uint8_t count_selector = in.Byte();
    std::size_t count = declared;
    well_formed_ = target_ != nullptr;
    if (count_selector >= 0xE0) {
      well_formed_ = false;
      switch (count_selector % 4) {
        case 0:
          count = declared > 0 ? declared - 1 : 1;
          break;
        case 1:
          count = declared + 1;
          break;
        case 2:
          count = component::kMaxParams + 1;
          break;
        default:
          count = in.Byte() % 64u;
          break;
      }
    }

    // How many of them are named.
    const std::uint8_t named_selector = in.Byte();
    std::size_t named = 0;
    switch (named_selector % 4) {
      case 0:
        named = 0;
        break;
      case 1:
        named = count;
        break;
      case 2:
        named = count / 2;
        break;
      default:
        named = in.Byte() % (count + 3);
        break;
    }
    if (named > count) well_formed_ = false;
    pointer_bits_ = in.Byte();

    // Which parameter each argument feeds when the call is well formed: positional ones in
    // order, named ones in an order shuffled by the input.
    const std::size_t positional = named <= count ? count - named : 0;
    std::vector<std::int32_t> feeds(count);
    for (std::size_t i = 0; i < count; ++i) feeds[i] = static_cast<std::int32_t>(i);
    for (std::size_t i = count; i > positional + 1; --i) {
      const std::size_t j = i - 1 - in.Byte() % (i - positional);  // 0 keeps the order
      std::swap(feeds[i - 1], feeds[j]);
    }

    // The arguments.
    slots_.resize(count);
    args_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      const component::ParamDescription* param =
          target_ != nullptr && static_cast<std::size_t>(feeds[i]) < declared
              ? &target_->params[static_cast<std::size_t>(feeds[i])]
              : nullptr;
      MakeArgument(in, i, param);
    }

    // The named identifiers.
    named_ids_.resize(named);
    for (std::size_t k = 0; k < named; ++k) {
      const std::size_t arg = count - named + k;
      const std::int32_t right = arg < count ? feeds[arg] : 0;
      named_ids_[k] = NamedId(in, right, k);
    }
  }

  ~Call() {
    for (Variant& v : args_) {
      if (v.by_ref == 0) component::VariantClear(v);
    }
    for (Slot& s : slots_) {
      component::TextFree(s.text);
      if (s.object != nullptr) s.object->Release();
    }
    component::VariantClear(result_);
    component::ClearExceptionInfo(exception_);
    component::ClearErrorInfo();
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  void Run() {
    component::DispatchParams params;
    params.args = args_.empty() ? nullptr : args_.data();
    params.named_ids = named_ids_.empty() ? nullptr : named_ids_.data();
    params.arg_count = static_cast<std::uint32_t>(args_.size());
    params.named_count = static_cast<std::uint32_t>(named_ids_.size());
    const bool no_params = (pointer_bits_ & 1) != 0 && args_.empty();
    Variant* result = (pointer_bits_ & 2) != 0 ? nullptr : &result_;
    component::ExceptionInfo* exception = (pointer_bits_ & 4) != 0 ? nullptr : &exception_;
    std::uint32_t arg_error = 0xFFFFFFFFu;
    std::uint32_t* arg_error_pointer = (pointer_bits_ & 8) != 0 ? nullptr : &arg_error;

    const HResult hr = object_->Invoke(member_, flags_, no_params ? nullptr : &params, result,
                                       exception, arg_error_pointer);

    if (Tracing()) {
      std::fprintf(stderr, "Invoke %s (0x%08X) flags %u, %zu arguments, %zu named: 0x%08X\n",
                   target_ != nullptr ? target_->name.c_str() : "-", static_cast<unsigned>(member_),
                   flags_, args_.size(), named_ids_.size(), static_cast<unsigned>(hr));
    }
    Require(hr == component::kOk || hr == component::kExceptionOccurred || IsRefusal(hr),
            "Invoke returned a code that is neither success nor a refusal");
    if (well_formed_) {
      Require(hr == component::kOk || hr == component::kExceptionOccurred,
              "a well-formed call was refused");
    }
    if (arg_error != 0xFFFFFFFFu) {
      Require(arg_error < args_.size(), "the refused argument lies outside the call");
    }
    if (hr == component::kExceptionOccurred) {
      Require(target_ != nullptr, "a member failed that Invoke should not have found");
      if (exception != nullptr) {
        Require(IsRuntimeCode(exception->code), "a member failed with another code");
        Require(component::TextLength(exception->description) > 0,
                "a member failed without a description");
      } else {
        const component::ErrorInfo info = component::TakeErrorInfo();
        Require(IsRuntimeCode(info.code), "a member left error information of another code");
      }
    }
    if (hr == component::kOk) {
      Require(target_ != nullptr, "Invoke succeeded without a member");
      if (result != nullptr) {
        Require(result_.type == target_->result, "the result has another type than declared");
        Require(result_.by_ref == 0, "the result is by reference");
        if (result_.type == VarType::kObject) {
          Require(result_.object == nullptr, "an object result is not null");
        }
      }
    }
    // Every text left in a caller's variable must be sound (the sanitizer checks the reads).
    std::uint32_t sum = 0;
    for (const Slot& s : slots_) {
      for (const char16_t c : component::TextView(s.text)) sum += c;
    }
    for (const Variant& v : args_) {
      if (v.by_ref == 0 && v.type == VarType::kText) {
        for (const char16_t c : component::TextView(v.text)) sum += c;
      }
    }
    if (result_.by_ref == 0 && result_.type == VarType::kText) {
      for (const char16_t c : component::TextView(result_.text)) sum += c;
    }
    sink_ += sum;
  }

  static std::uint32_t sink_;

 private:
  // An argument: by default a by-reference variant of the declared type of the parameter it
  // feeds; else a variant of any type tag, by value or by reference, maybe shared or null.
  void MakeArgument(Input& in, std::size_t i, const component::ParamDescription* param) {
    const std::uint8_t shape = in.Byte();
    const std::uint8_t alias = in.Byte();
    std::uint8_t payload[8];
    in.Bytes(payload, sizeof payload);

    VarType type = param != nullptr ? param->type : VarType::kDouble;
    bool by_ref = param == nullptr || param->by_ref;
    bool null_ref = false;
    if (shape >= 0xA0) {
      type = static_cast<VarType>(shape & 7);
      by_ref = (shape & 8) != 0;
      if ((shape & 0x10) != 0) type = static_cast<VarType>(8 + payload[7]);
      null_ref = by_ref && (shape & 0x20) != 0 && (shape & 0x40) != 0;
      well_formed_ = false;
    }

    Variant& v = args_[i];
    if (by_ref) {
      // The variable: this argument's own, or that of an earlier argument.
      std::size_t home = i;
      if (alias >= 0xC0 && i > 0) home = alias % i;
      Slot& s = slots_[home];
      // Any nonzero flag means by reference.
      v.by_ref = static_cast<std::uint16_t>(shape >= 0xA0 && (alias & 1) != 0 ? 0x8001 : 1);
      v.type = type;
      switch (type) {
        case VarType::kDouble:
          if (home == i) std::memcpy(&s.number, payload, sizeof s.number);
          v.ref = &s.number;
          break;
        case VarType::kFloat:
          if (home == i) std::memcpy(&s.single, payload, sizeof s.single);
          v.ref = &s.single;
          break;
        case VarType::kInt16:
        case VarType::kBool:
          if (home == i) std::memcpy(&s.whole, payload, sizeof s.whole);
          v.ref = &s.whole;
          break;
        case VarType::kText:
          if (home == i || s.text == nullptr) SetText(in, s.text);
          v.ref = &s.text;
          break;
        case VarType::kObject:
          if (home == i && (payload[0] & 1) != 0) {
            object_->AddRef();
            s.object = object_;
          }
          v.ref = &s.object;
          break;
        default:
          if (home == i) std::memcpy(s.raw, payload, sizeof s.raw);
          v.ref = s.raw;
          break;
      }
      if (null_ref) v.ref = nullptr;
      return;
    }
    v.by_ref = 0;
    v.type = type;
    switch (type) {
      case VarType::kText: {
        TextPtr text = nullptr;
        SetText(in, text);
        v.text = text;
        break;
      }
      case VarType::kObject:
        v.object = nullptr;
        if ((payload[0] & 1) != 0) {
          object_->AddRef();
          v.object = object_;
        }
        break;
      case VarType::kEmpty:
        v.float64 = 0.0;
        break;
      default:
        // Numbers, booleans, error codes and unknown tags: the payload as it comes.
        std::memcpy(&v.float64, payload, sizeof v.float64);
        break;
    }
  }

  // A text from the input: length 0 is the null text.
  static void SetText(Input& in, TextPtr& text) {
    const std::u16string value = in.Text();
    component::TextFree(text);
    text = value.empty() ? nullptr : component::TextAlloc(value);
  }

  // The identifier of a named argument: the right parameter index, another one, the put value's
  // identifier, an unknown one, anything, or one found by name.
  std::int32_t NamedId(Input& in, std::int32_t right, std::size_t k) {
    const std::uint8_t selector = in.Byte();
    if (selector < 0xC0) return right;
    well_formed_ = false;
    switch (selector % 6) {
      case 0:
        return component::kDispIdPropertyPut;
      case 1:
        return component::kDispIdUnknown;
      case 2:
        return in.Raw<std::int32_t>();
      case 3:
        return k > 0 ? named_ids_[k - 1] : right + 1;
      default:
        return IdByName(in, right, selector % 6 == 5);
    }
  }

  // GetIDsOfNames of the member's name and a parameter's name, in any letter case, or of a
  // name from the input.
  std::int32_t IdByName(Input& in, std::int32_t right, bool fuzzed_name) {
    const std::uint8_t case_bits = in.Byte();
    std::u16string member_name;
    std::u16string param_name;
    const bool real = target_ != nullptr && right >= 0 &&
                      static_cast<std::size_t>(right) < target_->params.size();
    if (target_ != nullptr) {
      for (const char c : target_->name) member_name.push_back(static_cast<char16_t>(c));
    }
    if (fuzzed_name || !real) {
      param_name = in.Text();
    } else {
      std::size_t n = 0;
      for (const char c : target_->params[static_cast<std::size_t>(right)].name) {
        char16_t u = static_cast<char16_t>(c);
        if (((case_bits >> (n++ % 8)) & 1) != 0) {
          if (u >= u'a' && u <= u'z')
            u = static_cast<char16_t>(u - u'a' + u'A');
          else if (u >= u'A' && u <= u'Z')
            u = static_cast<char16_t>(u - u'A' + u'a');
        }
        param_name.push_back(u);
      }
    }
    // Up to three further names from the input; an empty one is a null pointer.
    std::u16string extra[3];
    const char16_t* names[5] = {member_name.c_str(), param_name.c_str()};
    const std::uint32_t count = 2 + (case_bits >> 6);
    for (std::uint32_t n = 2; n < count; ++n) {
      extra[n - 2] = in.Text();
      names[n] = extra[n - 2].empty() ? nullptr : extra[n - 2].c_str();
    }
    std::int32_t ids[5] = {0, 0, 0, 0, 0};
    const HResult hr = object_->GetIDsOfNames(names, count, ids);
    Require(hr == component::kOk || hr == component::kUnknownName,
            "GetIDsOfNames returned another code");
    bool any_unknown = false;
    for (std::uint32_t n = 0; n < count; ++n) any_unknown |= ids[n] == component::kDispIdUnknown;
    Require((hr == component::kUnknownName) == any_unknown,
            "GetIDsOfNames does not answer unknown exactly when a name is unknown");
    if (real && !fuzzed_name) {
      Require(ids[0] == target_->dispid, "a member's own name gives another identifier");
      Require(ids[1] == right, "a parameter's own name in another case gives another index");
    }
    return ids[1];
  }

  component::Dispatch* object_;
  std::int32_t member_ = 0;
  std::uint16_t flags_ = 0;
  const component::MemberDescription* target_ = nullptr;
  bool well_formed_ = false;
  std::uint8_t pointer_bits_ = 0;
  std::vector<Slot> slots_;
  std::vector<Variant> args_;
  std::vector<std::int32_t> named_ids_;
  Variant result_;
  component::ExceptionInfo exception_;
};

std::uint32_t Call::sink_ = 0;

// A fixed clock, so that userealtime "Y" gives the same answer on every run.
nuvari::ClockReading FixedClock() { return nuvari::ClockReading{12, 23, 1997, 12, 15}; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The fuzz program's folder holds no element file; read the delivered one.
  nuvari::SetElementFileForTesting(NUVARI_SOURCE_DIR "/data/Planet.dat");
  nuvari::SetClockSource(&FixedClock);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  component::Dispatch* object = nullptr;
  const HResult created =
      nuvari::CreateNuvari1(component::Dispatch::kIid, reinterpret_cast<void**>(&object));
  Require(created == component::kOk && object != nullptr, "cannot create nuvari1");
  Input in(data, size);
  for (int call = 0; call < 4 && !in.empty(); ++call) {
    Call c(in, object);
    c.Run();
  }
  Require(object->Release() == 0, "the object is still referenced after the calls");
  return 0;
}
