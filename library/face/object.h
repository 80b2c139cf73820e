#pragma once
// The nuvari1 object: Pie, the 22 methods behind thin boundaries, and late-bound dispatch over
// the type library nuvari2.
#include "library/nuvari1.h"

namespace nuvari {

// A new nuvari1 object asked for interface `interface_id` (Unknown, Dispatch or _nuvari1):
// one reference for the caller in *out. Pie starts as 4 * atan(1).
component::HResult CreateNuvari1(const component::Guid& interface_id, void** out) noexcept;

}  // namespace nuvari
