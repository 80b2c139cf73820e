/*
 * Keeps one error record per thread: a setter overwrites it whole, and taking moves it out and
 * leaves it blank.
 */
#include "platform/component/error_info.h"

#include <new>

#include "platform/component/text.h"

namespace component {
namespace {
thread_local ErrorInfo thread_error;
}  // namespace

HResult SetErrorInfo(HResult code, std::u16string_view source,
                     std::u16string_view description) noexcept {
  thread_error.code = code;
  try {
    thread_error.source.assign(source);
    thread_error.description.assign(description);
  } catch (const std::bad_alloc&) {
    // If the second text fails, the first is already new, so both are cleared rather than paired
    // with a stale one.
    thread_error.source.clear();
    thread_error.description.clear();
  }
  return code;
}

HResult SetErrorInfo(HResult code, std::string_view source, std::string_view description) noexcept {
  thread_error.code = code;
  try {
    thread_error.source = Utf16FromUtf8(source);
    thread_error.description = Utf16FromUtf8(description);
  } catch (const std::bad_alloc&) {
    thread_error.source.clear();
    thread_error.description.clear();
  }
  return code;
}

ErrorInfo TakeErrorInfo() noexcept {
  ErrorInfo taken = std::move(thread_error);
  // The move only copies the code, so without this reset the old failure would be reported again.
  thread_error = ErrorInfo();
  return taken;
}

void ClearErrorInfo() noexcept { thread_error = ErrorInfo(); }

}  // namespace component
