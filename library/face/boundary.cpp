#include "library/face/boundary.h"

#include <string>

namespace nuvari {

component::HResult NullArgument(const char* method) noexcept {
  try {
    return component::SetErrorInfo(component::kNullPointer, kErrorSource,
                                   std::string(method) + ": a parameter is a null pointer");
  } catch (const std::bad_alloc&) {
    return component::SetErrorInfo(component::kNullPointer, kErrorSource, "");
  }
}

}  // namespace nuvari
