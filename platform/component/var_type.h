#pragma once
// The type tag of a variant, which type descriptions use for their results and parameters too.
#include <cstdint>

namespace component {

enum class VarType : std::uint16_t {
  kEmpty = 0,
  kInt16 = 1,
  kFloat = 2,
  kDouble = 3,
  kBool = 4,
  kText = 5,
  kObject = 6,
  kError = 7,
};

}  // namespace component
