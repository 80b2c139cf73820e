#include "library/core/module_path.h"

#include <dlfcn.h>

namespace nuvari {
namespace {
// Its address lies in this module, so dladdr names the file that holds the code.
const char kModuleAnchor = 0;
}  // namespace

const char* LoadedModuleName() noexcept {
  Dl_info info{};
  if (::dladdr(&kModuleAnchor, &info) == 0) return nullptr;
  return info.dli_fname;
}

}  // namespace nuvari
