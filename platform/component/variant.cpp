/*
 * Builds, clears and converts tagged values, where `type` tells which union member is live and
 * `by_ref` whether that member is the value itself or a pointer to the caller's variable. The
 * builders fill in tag and member together. VariantConvert first finds the address of the value,
 * so both forms share one path, then handles text and objects apart and sends the other types
 * through a double. By-value results own their text or object reference until VariantClear gives
 * it up.
 */
#include "platform/component/variant.h"

#include <cmath>
#include <new>

#include "platform/component/interfaces.h"

namespace component {
namespace {

// The position of a name is the number of its VarType, and both lookups below rely on it. A new
// type needs its name at the index equal to its enum value.
constexpr std::string_view kTypeNames[] = {"empty",   "int16", "float",  "double",
                                           "boolean", "text",  "object", "error"};

// The numeric value of a numeric or boolean variant's referent or value.
bool NumberOf(VarType type, const void* at, double* value) noexcept {
  // `at` must point at a variable of the type named by `type`, since the tag alone picks the cast.
  // A boolean keeps its stored number, so true comes out as -1 and converts to int16 -1, not 1.
  // Text, objects and errors have no number and leave *value untouched.
  switch (type) {
    case VarType::kEmpty:
      *value = 0.0;
      return true;
    case VarType::kInt16:
      *value = *static_cast<const std::int16_t*>(at);
      return true;
    case VarType::kFloat:
      *value = static_cast<double>(*static_cast<const float*>(at));
      return true;
    case VarType::kDouble:
      *value = *static_cast<const double*>(at);
      return true;
    case VarType::kBool:
      *value = *static_cast<const Bool16*>(at);
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string_view VarTypeName(VarType type) noexcept {
  const auto index = static_cast<std::size_t>(type);
  // The bounds check covers tags outside the enum, which a cast or a damaged variant can hold.
  return index < std::size(kTypeNames) ? kTypeNames[index] : std::string_view("unknown");
}

bool VarTypeFromName(std::string_view name, VarType* type) noexcept {
  for (std::size_t i = 0; i < std::size(kTypeNames); ++i) {
    if (kTypeNames[i] == name) {
      *type = static_cast<VarType>(i);
      return true;
    }
  }
  return false;
}

Variant VariantOfInt16(std::int16_t value) noexcept {
  Variant v;
  v.type = VarType::kInt16;
  v.int16 = value;
  return v;
}

Variant VariantOfFloat(float value) noexcept {
  Variant v;
  v.type = VarType::kFloat;
  v.float32 = value;
  return v;
}

Variant VariantOfDouble(double value) noexcept {
  Variant v;
  v.type = VarType::kDouble;
  v.float64 = value;
  return v;
}

Variant VariantOfBool(bool value) noexcept {
  Variant v;
  v.type = VarType::kBool;
  // Stores the 16-bit truth values rather than C++'s 1, so true has all bits set.
  v.boolean = value ? kTrue16 : kFalse16;
  return v;
}

Variant VariantOfText(std::u16string_view value) {
  Variant v;
  v.type = VarType::kText;
  v.text = TextAlloc(value);
  return v;
}

namespace {
// Only the tag records what the untyped pointer refers to, so each caller below must pair the two
// correctly. The variable stays the caller's and has to outlive the uses of the variant.
Variant RefOf(VarType type, void* variable) noexcept {
  Variant v;
  v.type = type;
  v.by_ref = 1;
  v.ref = variable;
  return v;
}
}  // namespace

Variant VariantRef(std::int16_t* variable) noexcept { return RefOf(VarType::kInt16, variable); }
Variant VariantRef(float* variable) noexcept { return RefOf(VarType::kFloat, variable); }
Variant VariantRef(double* variable) noexcept { return RefOf(VarType::kDouble, variable); }
// Bool16 is an alias of std::int16_t, so a VariantRef overload for it would declare the int16 one
// again; the separate name is what gives the boolean tag.
Variant VariantRefBool(Bool16* variable) noexcept { return RefOf(VarType::kBool, variable); }
Variant VariantRef(TextPtr* variable) noexcept { return RefOf(VarType::kText, variable); }
Variant VariantRef(Dispatch** variable) noexcept { return RefOf(VarType::kObject, variable); }

void VariantClear(Variant& v) noexcept {
  if (v.by_ref == 0) {
    if (v.type == VarType::kText) TextFree(v.text);
    if (v.type == VarType::kObject && v.object != nullptr) v.object->Release();
  }
  // The reset drops the freed pointer as well, so clearing the same variant twice is harmless.
  v = Variant();
}

HResult VariantConvert(const Variant& source, VarType type, Variant& out) noexcept {
  // `out` is emptied before `source` is read, so the two must be different variants. It also means
  // that the failures below leave `out` empty.
  VariantClear(out);
  // The union's members share one address, so the address of int16 serves for whichever member is
  // live. From here on the by-value and by-reference forms look alike.
  const void* at = source.by_ref != 0 ? source.ref : static_cast<const void*>(&source.int16);
  if (at == nullptr) return kNullPointer;
  if (type == VarType::kText) {
    if (source.type != VarType::kText && source.type != VarType::kEmpty) return kDispTypeMismatch;
    const char16_t* text =
        source.type == VarType::kText ? *static_cast<const TextPtr*>(at) : nullptr;
    try {
      out = VariantOfText(TextView(text));
    } catch (const std::bad_alloc&) {
      return kOutOfMemory;
    }
    return kOk;
  }
  if (type == VarType::kObject) {
    if (source.type == VarType::kEmpty) {
      out.type = VarType::kObject;
      out.object = nullptr;
      return kOk;
    }
    if (source.type != VarType::kObject) return kDispTypeMismatch;
    Dispatch* object = *static_cast<Dispatch* const*>(at);
    // The result holds a reference of its own, which VariantClear later releases; the source keeps
    // its own.
    if (object != nullptr) object->AddRef();
    out.type = VarType::kObject;
    out.object = object;
    return kOk;
  }
  double value = 0.0;
  if (!NumberOf(source.type, at, &value)) return kDispTypeMismatch;
  switch (type) {
    case VarType::kInt16: {
      // The comparison is written so that not-a-number fails it. The limits are half a unit wide
      // of the int16 range because rounding comes afterwards: -32768.5 goes to the even -32768 and
      // fits.
      if (!(value >= -32768.5 && value <= 32767.5)) return kDispOverflow;
      const double rounded = std::nearbyint(value);  // halves to even in the default mode
      // Catches the upper edge, where 32767.5 passes the first test but rounds to the even 32768.
      if (rounded < -32768.0 || rounded > 32767.0) return kDispOverflow;
      out = VariantOfInt16(static_cast<std::int16_t>(rounded));
      return kOk;
    }
    case VarType::kFloat:
      out = VariantOfFloat(static_cast<float>(value));
      return kOk;
    case VarType::kDouble:
      out = VariantOfDouble(value);
      return kOk;
    case VarType::kBool:
      out = VariantOfBool(value != 0.0);
      return kOk;
    default:
      return kDispTypeMismatch;
  }
}

}  // namespace component
