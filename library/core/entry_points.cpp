// Placeholder until the component frame is written.
#include "platform/component/hresult.h"

extern "C" {
// Answering kFalse tells a host that asks to keep the library loaded.
__attribute__((visibility("default"))) component::HResult DllCanUnloadNow() { return component::kFalse; }
__attribute__((visibility("default"))) component::HResult DllGetClassObject(const void*, const void*, void** out) {
  // The out pointer is cleared before the refusal, so a caller that ignores the code finds null; a
  // null out is tolerated.
  if (out) *out = nullptr;
  return component::kClassNotAvailable;
}
__attribute__((visibility("default"))) component::HResult DllRegisterServer() { return component::kFail; }
__attribute__((visibility("default"))) component::HResult DllUnregisterServer() { return component::kFail; }
}
