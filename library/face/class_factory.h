#pragma once
// The class object of nuvari1.
#include "platform/component/interfaces.h"

namespace nuvari {

// The class object, for DllGetClassObject: one reference for the caller in *out.
component::HResult GetNuvari1ClassObject(const component::Guid& interface_id, void** out) noexcept;

}  // namespace nuvari
