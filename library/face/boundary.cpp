/*
 * Reports a null argument as a failure whose text names the method.
 */
#include "library/face/boundary.h"

#include <string>

namespace nuvari {

component::HResult NullArgument(const char* method) noexcept {
  try {
    return component::SetErrorInfo(component::kNullPointer, kErrorSource,
                                   std::string(method) +
                                       ": a parameter is a null pointer; every parameter is "
                                       "passed as the address of a caller's variable");
  } catch (const std::bad_alloc&) {
    // Joining the message can itself run out of memory; the same code is then passed without it.
    return component::SetErrorInfo(component::kNullPointer, kErrorSource, "");
  }
}

}  // namespace nuvari
