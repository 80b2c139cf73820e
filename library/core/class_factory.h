#pragma once
// The class object of nuvari1 and the server's count of outstanding objects and locks, which
// DllCanUnloadNow consults.
#include "platform/component/interfaces.h"

namespace nuvari {

// One outstanding object, class-object reference or server lock.
void ServerAddRef() noexcept;
void ServerRelease() noexcept;
// True when nothing is outstanding.
bool ServerIdle() noexcept;

// The class object, for DllGetClassObject: one reference for the caller in *out.
component::HResult GetNuvari1ClassObject(const component::Guid& interface_id, void** out) noexcept;

}  // namespace nuvari
