#pragma once
// Type libraries stored in a component's library file: the stored form of type_info.h in a
// section of its own (kTypeLibrarySection), read from the file without loading it.
#include <string>
#include <string_view>

#include "platform/component/hresult.h"
#include "platform/component/type_info.h"

namespace component {

inline constexpr char kTypeLibrarySection[] = ".component.typelib";

// Reads the type library of the library file at `path`. Failures: kModuleNotFound (the file
// cannot be read), kBadTypeLibrary (not a 64-bit ELF file, no type library section, or a
// section that does not parse); *error (when given) says which, with the file's path.
HResult LoadTypeLibrary(const std::string& path, TypeLibrary* out, std::string* error);

}  // namespace component
