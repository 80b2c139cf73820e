#pragma once
// The failure kinds by code, as autocall's protocol names them in a response's "kind". The
// tests keep their own copy of the protocol's mapping, so that they check the tool against it
// rather than against the tool's own code.
#include <string>

#include "platform/component/hresult.h"

namespace testing_support {

inline std::string KindOf(component::HResult code) {
  switch (code) {
    case component::kRuntimeTypeMismatch:
      return "type_mismatch";
    case component::kRuntimeOverflow:
      return "overflow";
    case component::kRuntimeFileNotFound:
      return "file_not_found";
    case component::kRuntimeInputPastEnd:
      return "end_of_file";
    case component::kRuntimeInvalidCall:
      return "invalid_call";
    case component::kUnknownName:
    case component::kMemberNotFound:
    case component::kBadParamCount:
    case component::kDispTypeMismatch:
    case component::kParamNotFound:
    case component::kDispOverflow:
      return "dispatch";
    default:
      return "other";
  }
}

// A failure of the library's own computations (one of the run-time errors).
inline bool IsRuntimeFailure(component::HResult code) {
  const std::string kind = KindOf(code);
  return kind != "dispatch" && kind != "other";
}

}  // namespace testing_support
