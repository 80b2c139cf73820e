#pragma once
// The type library nuvari2: the description of _nuvari1 that late-bound callers use. It is
// stored in the library file (section component::kTypeLibrarySection), so tools read it without
// loading the library, and parsed once here for the object's own dispatch.
#include <string_view>

#include "platform/component/type_info.h"

namespace nuvari {

// The stored form, as it lies in the library file.
std::string_view Nuvari2TypeLibraryText() noexcept;
// The parsed description (empty members if the stored form should fail to parse).
const component::TypeLibrary& Nuvari2TypeLibrary() noexcept;

}  // namespace nuvari
