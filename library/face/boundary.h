#pragma once
// The boundary of every public method: null pointers are refused, the computation runs inside a
// CallScope, and an internal RuntimeError (or running out of memory) becomes the method's failure
// code with the thread's error information. Nothing throws through a function-table entry.
#include <array>
#include <cstddef>
#include <exception>
#include <iterator>
#include <new>

#include "library/core/runtime_error.h"
#include "library/face/text_io.h"
#include "library/nuvari1.h"
#include "platform/component/error_info.h"
#include "platform/component/hresult.h"

namespace nuvari {

// The programmatic identifier kNuvari1ProgId in 8-bit characters (it is plain ASCII): the
// source of the error information and the name the registration records.
inline constexpr std::array<char, std::size(kNuvari1ProgId)> kProgIdUtf8 = [] {
  std::array<char, std::size(kNuvari1ProgId)> text{};
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(kNuvari1ProgId[i]);
  return text;
}();
inline constexpr const char* kErrorSource = kProgIdUtf8.data();

// The failure of a method called with a null pointer for one of its parameters.
component::HResult NullArgument(const char* method) noexcept;

template <class... Pointers>
constexpr bool AnyNull(const Pointers*... pointers) noexcept {
  return ((pointers == nullptr) || ...);
}

// The failure code of an error of the computations.
component::HResult CodeOf(ErrorKind kind) noexcept;

template <class Compute>
component::HResult Guarded(Compute&& compute) noexcept {
  try {
    CallScope scope;
    compute();
    return component::kOk;
  } catch (const RuntimeError& e) {
    return component::SetErrorInfo(CodeOf(e.kind()), kErrorSource, e.what());
  } catch (const std::bad_alloc&) {
    return component::SetErrorInfo(component::kOutOfMemory, kErrorSource,
                                   "out of memory: the method could not allocate what it needs");
  } catch (const std::exception& e) {
    return component::SetErrorInfo(component::kFail, kErrorSource, e.what());
  } catch (...) {
    return component::SetErrorInfo(component::kFail, kErrorSource, "unexpected failure");
  }
}

}  // namespace nuvari
