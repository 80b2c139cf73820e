#pragma once
// Registration of nuvari1 in the component layer's store: the class identifier with the
// programmatic identifier nuvari2.nuvari1, the library file's path, the apartment threading
// model and the type library nuvari2 9.0 (stored in the same file).
#include <string>

#include "platform/component/hresult.h"

namespace nuvari {

// The absolute path of the library file that holds this code (empty when it cannot be found).
std::string OwnLibraryPath();

component::HResult RegisterNuvari1() noexcept;
component::HResult UnregisterNuvari1() noexcept;

}  // namespace nuvari
