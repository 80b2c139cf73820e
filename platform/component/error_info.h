#pragma once
// Per-thread error information: a failing call leaves its code, source and description here,
// and the caller can take them once.
#include <string>
#include <string_view>

#include "platform/component/hresult.h"

namespace component {

struct ErrorInfo {
  HResult code = kOk;  // kOk when no error information is present
  std::u16string source;
  std::u16string description;
};

// Replaces the thread's error information and returns `code`, so a failing call can end with
// `return SetErrorInfo(...)`. Texts that cannot be stored for lack of memory are left empty.
HResult SetErrorInfo(HResult code, std::u16string_view source,
                     std::u16string_view description) noexcept;
// The same with UTF-8 texts.
HResult SetErrorInfo(HResult code, std::string_view source, std::string_view description) noexcept;
// The thread's error information, which is then cleared.
ErrorInfo TakeErrorInfo() noexcept;
void ClearErrorInfo() noexcept;

}  // namespace component
