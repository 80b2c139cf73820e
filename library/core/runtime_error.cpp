/*
 * Pairs each error kind with its component result code, and throws three of the kinds through
 * helpers that never return.
 */
#include "library/core/runtime_error.h"

namespace nuvari {

component::HResult RuntimeError::code() const noexcept {
  switch (kind_) {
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
  // Reached only by a value outside the enumerators; without a default, compilers can warn of a
  // new kind lacking its case.
  return component::kFail;
}

// The exception owns the moved text, so what() outlives the caller's string.
void ThrowTypeMismatch(std::string description) {
  throw RuntimeError(ErrorKind::kTypeMismatch, std::move(description));
}

void ThrowOverflow(std::string description) {
  throw RuntimeError(ErrorKind::kOverflow, std::move(description));
}

void ThrowInvalidCall(std::string description) {
  throw RuntimeError(ErrorKind::kInvalidCall, std::move(description));
}

}  // namespace nuvari
