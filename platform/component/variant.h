#pragma once
// Tagged values for late-bound calls. A by-reference variant points at the caller's variable of
// its type; a by-value one holds the value (and owns its text or object reference).
#include <cstdint>
#include <string_view>

#include "platform/component/hresult.h"
#include "platform/component/text.h"
#include "platform/component/var_type.h"

namespace component {

struct Dispatch;

// Truth value: true is -1 (all bits set), false is 0.
using Bool16 = std::int16_t;
inline constexpr Bool16 kTrue16 = -1;
inline constexpr Bool16 kFalse16 = 0;

// The name of a type as type descriptions and tools write it ("double", "int16", ...).
std::string_view VarTypeName(VarType type) noexcept;
// The type of a name; false when the name is not one of VarTypeName's.
bool VarTypeFromName(std::string_view name, VarType* type) noexcept;

struct Variant {
  VarType type = VarType::kEmpty;
  std::uint16_t by_ref = 0;  // nonzero: `ref` points at the caller's variable of `type`
  union {
    std::int16_t int16;
    float float32;
    double float64 = 0.0;
    Bool16 boolean;
    TextPtr text;
    Dispatch* object;
    HResult error;
    void* ref;
  };
};

// By-value variants. A text variant gets its own copy of `value` (throws std::bad_alloc).
Variant VariantOfInt16(std::int16_t value) noexcept;
Variant VariantOfFloat(float value) noexcept;
Variant VariantOfDouble(double value) noexcept;
Variant VariantOfBool(bool value) noexcept;
Variant VariantOfText(std::u16string_view value);
// By-reference variants of the caller's variables.
Variant VariantRef(std::int16_t* variable) noexcept;
Variant VariantRef(float* variable) noexcept;
Variant VariantRef(double* variable) noexcept;
Variant VariantRefBool(Bool16* variable) noexcept;
Variant VariantRef(TextPtr* variable) noexcept;
Variant VariantRef(Dispatch** variable) noexcept;

// Frees what a by-value variant owns (its text, its object reference) and leaves it empty.
// A by-reference variant is only reset: the caller's variable is not touched.
void VariantClear(Variant& v) noexcept;

// The value of `source` (by value or by reference) converted to a by-value variant of `type`
// in `out` (cleared first). Numbers convert among themselves (to int16 rounding halves to even,
// with kDispOverflow outside -32768..32767 or for not-a-number), booleans read 0 as false and
// anything else as true and give -1/0, empty gives 0, "" or false, a text converts only to a
// text. Anything else is kDispTypeMismatch. Returns kOutOfMemory when a text cannot be copied.
HResult VariantConvert(const Variant& source, VarType type, Variant& out) noexcept;

}  // namespace component
