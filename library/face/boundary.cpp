/*
 * Supplies the non-template half of the error path: the method failure code for an error kind of
 * the computations, and the failure reported when a parameter is a null pointer.
 */
#include "library/face/boundary.h"

#include <string>

namespace nuvari {

component::HResult CodeOf(ErrorKind kind) noexcept {
  switch (kind) {
    case ErrorKind::kTypeMismatch:
      return component::kRuntimeTypeMismatch;
    case ErrorKind::kOverflow:
      return component::kRuntimeOverflow;
    case ErrorKind::kFileNotFound:
      return component::kRuntimeFileNotFound;
    case ErrorKind::kInputPastEnd:
      return component::kRuntimeInputPastEnd;
    case ErrorKind::kInvalidCall:
      return component::kRuntimeInvalidCall;
  }
  // Reached by a value that matches no case above, so the function still returns a failure code.
  return component::kFail;
}

component::HResult NullArgument(const char* method) noexcept {
  try {
    return component::SetErrorInfo(component::kNullPointer, kErrorSource,
                                   std::string(method) +
                                       ": a parameter is a null pointer; every parameter is "
                                       "passed as the address of a caller's variable");
  } catch (const std::bad_alloc&) {
    // Composing the message allocates. An exception leaving this noexcept function would end the
    // process, so running out of memory here still reports the same failure code.
    return component::SetErrorInfo(component::kNullPointer, kErrorSource, "");
  }
}

}  // namespace nuvari
