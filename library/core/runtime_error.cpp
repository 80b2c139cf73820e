/*
 * Throws a RuntimeError whose kind is fixed by the function called, so callers supply only the
 * description.
 */
#include "library/core/runtime_error.h"

namespace nuvari {

void ThrowTypeMismatch(std::string description) {
  // The by-value parameter already belongs to this function, so moving it spares a second copy.
  throw RuntimeError(ErrorKind::kTypeMismatch, std::move(description));
}

void ThrowOverflow(std::string description) {
  throw RuntimeError(ErrorKind::kOverflow, std::move(description));
}

void ThrowInvalidCall(std::string description) {
  throw RuntimeError(ErrorKind::kInvalidCall, std::move(description));
}

}  // namespace nuvari
