/*
 * Registers the class and its type library with the component layer, and takes them out again.
 * Registration first resolves the file path of the loaded library, then puts that one path in both
 * the class record and the type library record. Failures come back as an HResult.
 */
#include "library/face/registration.h"

#include <climits>
#include <cstdlib>
#include <new>

#include "library/core/module_path.h"
#include "library/face/boundary.h"
#include "library/nuvari1.h"
#include "platform/component/registry.h"

namespace nuvari {
std::string OwnLibraryPath() {
  const char* module = LoadedModuleName();
  if (module == nullptr) return {};
  char resolved[PATH_MAX];
  // Resolves symbolic links and relative parts; the buffer must hold PATH_MAX bytes. A failure
  // gives an empty string, which RegisterNuvari1 turns into kFail.
  if (::realpath(module, resolved) == nullptr) return {};
  return resolved;
}

component::HResult RegisterNuvari1() noexcept {
  // Building the strings may throw, and an exception leaving a noexcept function would end the
  // process.
  try {
    const std::string path = OwnLibraryPath();
    if (path.empty()) {
      return component::SetErrorInfo(
          component::kFail, kErrorSource,
          "cannot find the path of the library file; load it from a file "
          "to register it");
    }
    component::ClassRecord record;
    record.class_id = kNuvari1ClassId;
    record.prog_id = kProgIdUtf8.data();
    record.threading_model = "apartment";
    record.type_library_id = kNuvari2LibraryId;
    record.library_path = path;
    component::TypeLibraryRecord library;
    library.id = kNuvari2LibraryId;
    library.major_version = kNuvari2MajorVersion;
    library.minor_version = kNuvari2MinorVersion;
    library.library_path = path;
    return component::RegisterClass(record, library);
  } catch (const std::bad_alloc&) {
    return component::SetErrorInfo(
        component::kOutOfMemory, kErrorSource,
        "out of memory: the registration could not allocate what it needs");
  }
}

component::HResult UnregisterNuvari1() noexcept {
  return component::UnregisterClass(kNuvari1ClassId, kNuvari2LibraryId);
}

}  // namespace nuvari
