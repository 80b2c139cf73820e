#pragma once
// Activation: creating objects of registered classes.
//
//   component::Guid class_id;
//   component::ClassIdFromProgId(u"nuvari2.nuvari1", &class_id);        // or a known identifier
//   void* object = nullptr;
//   HResult hr = component::CreateInstance(class_id, interface_id, &object);
//   if (component::Failed(hr)) {
//     component::ErrorInfo why = component::TakeErrorInfo();  // names the class and the file
//   }
//
// The class is looked up in the registration store (registry.h); its library file is loaded once
// per path and asked through DllGetClassObject for the class object, which creates the instance.
// FreeUnusedLibraries unloads the libraries whose DllCanUnloadNow agrees. Every function here may
// be called from any thread at any time, in the child of a fork too: the layer takes its locks
// around every fork (so a fork waits for a store update under way in the process), and the child
// finds them free whatever the other threads were doing.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/component/error_info.h"
#include "platform/component/guid.h"
#include "platform/component/hresult.h"
#include "platform/component/type_info.h"

namespace component {

// The four entry points of a component library, exported by name.
using CanUnloadNowEntry = HResult (*)();
using GetClassObjectEntry = HResult (*)(const Guid* class_id, const Guid* interface_id, void** out);
using RegisterServerEntry = HResult (*)();
using UnregisterServerEntry = HResult (*)();

// A new object of `class_id` with interface `interface_id` in *out (one reference). Failures:
// kClassNotRegistered, kModuleNotFound (the file does not load), kEntryPointMissing,
// kClassNotAvailable, kNoInterface, the store's failures; each leaves error information.
HResult CreateInstance(const Guid& class_id, const Guid& interface_id, void** out) noexcept;
// The class object of `class_id` (for hosts that create many objects).
HResult GetClassObject(const Guid& class_id, const Guid& interface_id, void** out) noexcept;
// The class registered under a programmatic identifier (kClassNotRegistered when none).
HResult ClassIdFromProgId(std::u16string_view prog_id, Guid* out) noexcept;
HResult ClassIdFromProgId(std::string_view prog_id, Guid* out) noexcept;
// The type library registered for a class, read from its library file without loading it.
HResult TypeLibraryOfClass(const Guid& class_id, TypeLibrary* out) noexcept;
// Unloads every loaded library whose DllCanUnloadNow answers kOk, but none that another thread's
// GetClassObject is still calling into.
void FreeUnusedLibraries() noexcept;
// The number of component libraries currently loaded by activation.
std::size_t LoadedLibraryCount() noexcept;

// Loads the library file at `path` and calls its DllRegisterServer (or DllUnregisterServer),
// then unloads it again. Failures: kModuleNotFound, kEntryPointMissing, or the entry point's code.
HResult RegisterServerFile(const std::string& path, bool unregister) noexcept;

}  // namespace component

// For component libraries: drops one reference from a library's count of outstanding objects,
// class-object references and locks (the count its DllCanUnloadNow reads), with release order,
// and returns `result`. Once that count can read zero, FreeUnusedLibraries on another thread may
// unmap the library, so the library must run none of its own instructions after the drop: it
// jumps here as its last act, in place of returning, and this returns to the library's caller.
extern "C" std::uint64_t ComponentReleaseServerReference(std::atomic<long>* count,
                                                         std::uint64_t result) noexcept;
