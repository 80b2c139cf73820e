// The layer's C entry points (component_c.h), and checks that the C layouts are the C++ ones.
#include "platform/component/component_c.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "platform/component/activation.h"
#include "platform/component/error_info.h"
#include "platform/component/guid.h"
#include "platform/component/interfaces.h"
#include "platform/component/text.h"
#include "platform/component/variant.h"

namespace {

using component::Guid;
using component::Variant;

// Most of these structs cross between C and C++ in place, with no conversion, so both declarations
// must agree byte for byte. Each check pairs the total size with the offset of a late field: a
// field added, widened or moved in one header alone then tends to stop the build instead of
// corrupting data at run time. Change both declarations together.
static_assert(sizeof(component_guid) == sizeof(Guid) && alignof(component_guid) == alignof(Guid));
static_assert(offsetof(component_guid, data4) == offsetof(Guid, data4));
static_assert(sizeof(component_variant) == sizeof(Variant));
static_assert(offsetof(component_variant, by_ref) == offsetof(Variant, by_ref));
static_assert(offsetof(component_variant, value) == offsetof(Variant, float64));
static_assert(sizeof(component_char16) == sizeof(char16_t));
static_assert(sizeof(component_dispatch_params) == sizeof(component::DispatchParams));
static_assert(offsetof(component_dispatch_params, named_count) ==
              offsetof(component::DispatchParams, named_count));
static_assert(sizeof(component_exception_info) == sizeof(component::ExceptionInfo));
static_assert(offsetof(component_exception_info, description) ==
              offsetof(component::ExceptionInfo, description));
static_assert(sizeof(component_type_attributes) == sizeof(component::TypeAttributes));
static_assert(offsetof(component_type_attributes, library_name) ==
              offsetof(component::TypeAttributes, library_name));
static_assert(sizeof(component_member_info) == sizeof(component::MemberInfo));
static_assert(offsetof(component_member_info, param_count) ==
              offsetof(component::MemberInfo, param_count));
static_assert(sizeof(component_param_info) == sizeof(component::ParamInfo));
static_assert(offsetof(component_param_info, by_ref) == offsetof(component::ParamInfo, by_ref));
// Only these five constants are compared, so any other code in component_c.h must be kept equal to
// its C++ counterpart by hand.
static_assert(COMPONENT_E_CLASS_NOT_REGISTERED == component::kClassNotRegistered);
static_assert(COMPONENT_E_RUNTIME_INPUT_PAST_END == component::kRuntimeInputPastEnd);
static_assert(COMPONENT_E_STORE_IO == component::kStoreIo);
static_assert(COMPONENT_TRUE16 == component::kTrue16);
static_assert(COMPONENT_VT_ERROR == static_cast<int>(component::VarType::kError));

// Copies field by field rather than casting, so the result is an independent value that does not
// refer to the caller's memory.
Guid ToGuid(const component_guid& g) {
  Guid out;
  out.data1 = g.data1;
  out.data2 = g.data2;
  out.data3 = g.data3;
  std::memcpy(out.data4.data(), g.data4, sizeof g.data4);
  return out;
}

void FromGuid(const Guid& g, component_guid* out) {
  out->data1 = g.data1;
  out->data2 = g.data2;
  out->data3 = g.data3;
  std::memcpy(out->data4, g.data4.data(), sizeof out->data4);
}

// uint16_t and char16_t are distinct types of the same size (asserted above), so the cast gives a
// view of the same units without a copy; null stays null.
const char16_t* Units(const component_char16* text) {
  return reinterpret_cast<const char16_t*>(text);
}

// The pointer value must pass through unchanged in both directions: the byte length lies just
// before the first unit, and freeing needs the address that the allocation gave.
component_text ToC(component::TextPtr text) { return reinterpret_cast<component_text>(text); }

component::TextPtr FromC(component_text text) { return reinterpret_cast<char16_t*>(text); }

// Copies `utf8` into buffer (size bytes with the zero), cut at a character boundary.
std::size_t CopyUtf8(const std::string& utf8, char* buffer, std::size_t size) {
  // With no buffer, or a size of 0, nothing is written but the full length is still returned, so a
  // caller can ask for the length first and allocate that plus one.
  if (buffer != nullptr && size > 0) {
    // Strictly less, because the terminating zero needs a byte too. For the three bytes 61 C3 A9
    // and size 3, n starts at 2; byte 2 (A9) is a continuation byte, so n drops to 1, where C3
    // starts a character. The buffer gets 61 and the zero, and 3 is returned.
    std::size_t n = utf8.size() < size ? utf8.size() : size - 1;
    // Never end inside a character: step back over continuation bytes.
    while (n > 0 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    std::memcpy(buffer, utf8.data(), n);
    buffer[n] = '\0';
  }
  // A result equal to or above size tells the caller that the text was cut.
  return utf8.size();
}

}  // namespace

extern "C" {

component_hresult component_create_instance(const component_guid* class_id,
                                            const component_guid* iid, void** out) {
  // Cleared before the argument checks, so that a null identifier also leaves the caller with a
  // null object.
  if (out != nullptr) *out = nullptr;
  if (class_id == nullptr || iid == nullptr || out == nullptr) return component::kNullPointer;
  return component::CreateInstance(ToGuid(*class_id), ToGuid(*iid), out);
}

component_hresult component_class_id_from_prog_id(const char* prog_id, component_guid* out) {
  if (prog_id == nullptr || out == nullptr) return component::kNullPointer;
  // A local receives the identifier, so the caller's *out is left untouched on failure.
  Guid id;
  const component::HResult hr = component::ClassIdFromProgId(std::string_view(prog_id), &id);
  if (component::Succeeded(hr)) FromGuid(id, out);
  return hr;
}

void component_free_unused_libraries(void) { component::FreeUnusedLibraries(); }

component_hresult component_take_error_info(component_hresult* code, component_text* source,
                                            component_text* description) {
  // The outputs are set before anything can fail: every return leaves them defined, and the
  // handler below relies on *source being null until its text is allocated.
  if (code != nullptr) *code = component::kOk;
  if (source != nullptr) *source = nullptr;
  if (description != nullptr) *description = nullptr;
  try {
    const component::ErrorInfo info = component::TakeErrorInfo();
    if (info.code == component::kOk) return component::kFalse;
    if (code != nullptr) *code = info.code;
    if (source != nullptr) *source = ToC(component::TextAlloc(info.source));
    if (description != nullptr) *description = ToC(component::TextAlloc(info.description));
    return component::kOk;
  } catch (const std::bad_alloc&) {
    // Only the source text can be held here, since the description is the last allocation. If the
    // source's own allocation threw, *source is still null.
    if (source != nullptr) {
      component::TextFree(FromC(*source));
      *source = nullptr;
    }
    return component::kOutOfMemory;
  }
}

size_t component_take_error_description_utf8(component_hresult* code, char* buffer, size_t size) {
  if (code != nullptr) *code = component::kOk;
  if (buffer != nullptr && size > 0) buffer[0] = '\0';
  try {
    const component::ErrorInfo info = component::TakeErrorInfo();
    if (info.code == component::kOk) return 0;
    // Stored before the conversion, which may run out of memory: a return of 0 with a failure code
    // in *code still means there was an error, with an empty or unconverted description.
    if (code != nullptr) *code = info.code;
    return CopyUtf8(component::Utf8FromUtf16(info.description), buffer, size);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

component_text component_text_alloc(const component_char16* units, uint32_t length) {
  if (units == nullptr && length != 0) return nullptr;
  // Exceptions must not leave these functions, as a C caller cannot handle them; running out of
  // memory becomes a null result.
  try {
    return ToC(component::TextAlloc(
        std::u16string_view(units == nullptr ? u"" : Units(units), units == nullptr ? 0 : length)));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

component_text component_text_from_utf8(const char* utf8) {
  try {
    // A string_view cannot be built from a null char pointer, because it would measure the length
    // through it; null therefore becomes an empty view.
    return ToC(component::TextAlloc(
        component::Utf16FromUtf8(utf8 == nullptr ? std::string_view() : std::string_view(utf8))));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void component_text_free(component_text text) { component::TextFree(FromC(text)); }

uint32_t component_text_length(const component_char16* text) {
  return component::TextLength(Units(text));
}

size_t component_text_to_utf8(const component_char16* text, char* buffer, size_t size) {
  try {
    return CopyUtf8(component::Utf8FromUtf16(component::TextView(Units(text))), buffer, size);
  } catch (const std::bad_alloc&) {
    // The conversion throws before CopyUtf8 has written anything, so the buffer is terminated
    // here.
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    return 0;
  }
}

void component_variant_clear(component_variant* variant) {
  // The cast works on the caller's own variant, not a copy, so the reset is visible to the caller;
  // it depends on the layout checks above.
  if (variant != nullptr) component::VariantClear(*reinterpret_cast<Variant*>(variant));
}

void component_exception_info_clear(component_exception_info* info) {
  if (info != nullptr) {
    component::ClearExceptionInfo(*reinterpret_cast<component::ExceptionInfo*>(info));
  }
}

}  // extern "C"
