#pragma once
// The boundary of every public method: null pointers are refused, the computation runs inside a
// CallScope, and an internal RuntimeError (or running out of memory) becomes the method's failure
// code with the thread's error information. Nothing throws through a function-table entry.
#include <exception>
#include <new>

#include "library/core/runtime_error.h"
#include "library/core/text_io.h"
#include "platform/component/error_info.h"
#include "platform/component/hresult.h"

namespace nuvari {

inline constexpr char kErrorSource[] = "nuvari2.nuvari1";

// The failure of a method called with a null pointer for one of its parameters.
component::HResult NullArgument(const char* method) noexcept;

template <class... Pointers>
constexpr bool AnyNull(const Pointers*... pointers) noexcept {
  return ((pointers == nullptr) || ...);
}

template <class Compute>
component::HResult Guarded(Compute&& compute) noexcept {
  try {
    CallScope scope;
    compute();
    return component::kOk;
  } catch (const RuntimeError& e) {
    return component::SetErrorInfo(e.code(), kErrorSource, e.what());
  } catch (const std::bad_alloc&) {
    return component::SetErrorInfo(component::kOutOfMemory, kErrorSource, "Out of memory");
  } catch (const std::exception& e) {
    return component::SetErrorInfo(component::kFail, kErrorSource, e.what());
  } catch (...) {
    return component::SetErrorInfo(component::kFail, kErrorSource, "Unexpected failure");
  }
}

}  // namespace nuvari
