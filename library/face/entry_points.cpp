// The four entry points of the component server, the only names the library file exports
// (library/nuvari.map).
#include "library/face/class_factory.h"
#include "library/face/registration.h"
#include "library/face/server_count.h"
#include "library/nuvari1.h"

#define NUVARI_EXPORT extern "C" __attribute__((visibility("default")))

// kOk when no object, class-object reference or lock is outstanding, so the host may unload.
NUVARI_EXPORT component::HResult DllCanUnloadNow() noexcept {
  return nuvari::ServerIdle() ? component::kOk : component::kFalse;
}

NUVARI_EXPORT component::HResult DllGetClassObject(const component::Guid* class_id,
                                                   const component::Guid* interface_id,
                                                   void** out) noexcept {
  if (out == nullptr) return component::kNullPointer;
  *out = nullptr;
  if (class_id == nullptr || interface_id == nullptr) return component::kNullPointer;
  if (!(*class_id == nuvari::kNuvari1ClassId)) return component::kClassNotAvailable;
  return nuvari::GetNuvari1ClassObject(*interface_id, out);
}

NUVARI_EXPORT component::HResult DllRegisterServer() noexcept { return nuvari::RegisterNuvari1(); }

NUVARI_EXPORT component::HResult DllUnregisterServer() noexcept {
  return nuvari::UnregisterNuvari1();
}
