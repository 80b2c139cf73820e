#include "platform/component/activation.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "platform/component/interfaces.h"
#include "platform/component/registry.h"
#include "platform/component/text.h"
#include "platform/component/type_library.h"

namespace component {
namespace {

constexpr char kSource[] = "component activation";

HResult Fail(HResult code, const std::string& description) noexcept {
  return SetErrorInfo(code, std::string_view(kSource), description);
}

std::string LoadError() {
  const char* why = ::dlerror();
  return why != nullptr ? why : "unknown reason";
}

// A loaded library. `calls` counts the threads inside its DllGetClassObject: until such a call
// has counted the reference it hands out, the library's DllCanUnloadNow may still say yes, and
// the library must stay all the same. Entries are held by pointer, so that a caller's stays put
// while others come and go; `calls` and the list change only under LibrariesLock.
struct LoadedLibrary {
  std::string path;
  void* handle = nullptr;
  CanUnloadNowEntry can_unload_now = nullptr;
  GetClassObjectEntry get_class_object = nullptr;
  int calls = 0;
};

std::mutex& LibrariesLock() {
  static std::mutex lock;
  return lock;
}

std::vector<std::unique_ptr<LoadedLibrary>>& Libraries() {
  static std::vector<std::unique_ptr<LoadedLibrary>> libraries;
  return libraries;
}

// Loads a library file. Anything but a regular file is refused before it is opened: opening a
// named pipe would wait for a writer forever, and a device has no library to give.
void* OpenLibrary(const std::string& path, std::string* why) {
  struct stat status;
  if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    *why = path + ": not a regular file";
    return nullptr;
  }
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) *why = LoadError();
  return handle;
}

template <class Entry>
Entry Lookup(void* handle, const char* name) {
  void* address = ::dlsym(handle, name);
  Entry entry = nullptr;
  static_assert(sizeof entry == sizeof address);
  std::memcpy(&entry, &address, sizeof entry);  // object pointer to function pointer
  return entry;
}

// The library at `path`, loaded once, with one more call in flight (see LoadedLibrary): the
// caller calls its DllGetClassObject and then gives the call back with EndCall.
HResult BeginCall(const std::string& path, const std::string& what, LoadedLibrary** out) {
  std::lock_guard<std::mutex> guard(LibrariesLock());
  for (const std::unique_ptr<LoadedLibrary>& l : Libraries()) {
    if (l->path == path) {
      ++l->calls;
      *out = l.get();
      return kOk;
    }
  }
  auto l = std::make_unique<LoadedLibrary>();
  Libraries().reserve(Libraries().size() + 1);  // so that keeping it below cannot fail
  std::string why;
  void* handle = OpenLibrary(path, &why);
  if (handle == nullptr) return Fail(kModuleNotFound, what + ": cannot load " + path + ": " + why);
  l->path = path;
  l->handle = handle;
  l->can_unload_now = Lookup<CanUnloadNowEntry>(handle, "DllCanUnloadNow");
  l->get_class_object = Lookup<GetClassObjectEntry>(handle, "DllGetClassObject");
  if (l->can_unload_now == nullptr || l->get_class_object == nullptr) {
    ::dlclose(handle);
    return Fail(kEntryPointMissing, what + ": " + path +
                                        " is not a component library (no DllGetClassObject or "
                                        "DllCanUnloadNow)");
  }
  l->calls = 1;
  *out = l.get();
  Libraries().push_back(std::move(l));
  return kOk;
}

void EndCall(LoadedLibrary* library) noexcept {
  std::lock_guard<std::mutex> guard(LibrariesLock());
  --library->calls;
}

HResult FindClass(const Guid& class_id, ClassRecord* out) {
  RegistryContents contents;
  const HResult hr = ReadRegistry(&contents);
  if (Failed(hr)) return hr;
  const ClassRecord* record = contents.FindClass(class_id);
  if (record == nullptr) {
    return Fail(kClassNotRegistered,
                "class " + GuidText(class_id) + " is not registered in " + RegistryPath());
  }
  *out = *record;
  return kOk;
}

std::string ClassName(const ClassRecord& record) {
  return "class " + GuidText(record.class_id) + " (" + record.prog_id + ")";
}

}  // namespace

HResult GetClassObject(const Guid& class_id, const Guid& interface_id, void** out) noexcept {
  if (out == nullptr) return Fail(kNullPointer, "GetClassObject: null result pointer");
  *out = nullptr;
  try {
    ClassRecord record;
    HResult hr = FindClass(class_id, &record);
    if (Failed(hr)) return hr;
    const std::string what = ClassName(record);
    LoadedLibrary* library = nullptr;
    hr = BeginCall(record.library_path, what, &library);
    if (Failed(hr)) return hr;
    hr = library->get_class_object(&class_id, &interface_id, out);
    EndCall(library);
    if (Failed(hr)) {
      *out = nullptr;
      return Fail(hr == kNoInterface ? kNoInterface : kClassNotAvailable,
                  what + ": " + record.library_path + " does not provide its class object");
    }
    return kOk;
  } catch (const std::bad_alloc&) {
    return Fail(kOutOfMemory, "out of memory");
  }
}

HResult CreateInstance(const Guid& class_id, const Guid& interface_id, void** out) noexcept {
  if (out == nullptr) return Fail(kNullPointer, "CreateInstance: null result pointer");
  *out = nullptr;
  ClassFactory* factory = nullptr;
  HResult hr = GetClassObject(class_id, ClassFactory::kIid, reinterpret_cast<void**>(&factory));
  if (Failed(hr)) return hr;
  hr = factory->CreateInstance(nullptr, interface_id, out);
  factory->Release();
  if (Failed(hr)) {
    *out = nullptr;
    if (hr == kNoInterface) {
      return Fail(kNoInterface,
                  "class " + GuidText(class_id) + " has no interface " + GuidText(interface_id));
    }
    return Fail(hr, "class " + GuidText(class_id) + ": its class object could not create it");
  }
  return kOk;
}

HResult ClassIdFromProgId(std::string_view prog_id, Guid* out) noexcept {
  if (out == nullptr) return Fail(kNullPointer, "ClassIdFromProgId: null result pointer");
  try {
    RegistryContents contents;
    const HResult hr = ReadRegistry(&contents);
    if (Failed(hr)) return hr;
    const ProgIdRecord* record = contents.FindProgId(prog_id);
    if (record == nullptr) {
      return Fail(kClassNotRegistered,
                  "no class is registered as '" + std::string(prog_id) + "' in " + RegistryPath());
    }
    *out = record->class_id;
    return kOk;
  } catch (const std::bad_alloc&) {
    return Fail(kOutOfMemory, "out of memory");
  }
}

HResult ClassIdFromProgId(std::u16string_view prog_id, Guid* out) noexcept {
  try {
    return ClassIdFromProgId(std::string_view(Utf8FromUtf16(prog_id)), out);
  } catch (const std::bad_alloc&) {
    return Fail(kOutOfMemory, "out of memory");
  }
}

HResult TypeLibraryOfClass(const Guid& class_id, TypeLibrary* out) noexcept {
  if (out == nullptr) return Fail(kNullPointer, "TypeLibraryOfClass: null result pointer");
  try {
    RegistryContents contents;
    HResult hr = ReadRegistry(&contents);
    if (Failed(hr)) return hr;
    const ClassRecord* record = contents.FindClass(class_id);
    if (record == nullptr) {
      return Fail(kClassNotRegistered, "class " + GuidText(class_id) + " is not registered");
    }
    const TypeLibraryRecord* library = contents.FindTypeLibrary(record->type_library_id);
    if (library == nullptr) {
      return Fail(kBadTypeLibrary, ClassName(*record) + ": its type library " +
                                       GuidText(record->type_library_id) + " is not registered");
    }
    std::string why;
    hr = LoadTypeLibrary(library->library_path, out, &why);
    if (Failed(hr)) return Fail(hr, ClassName(*record) + ": " + why);
    return kOk;
  } catch (const std::bad_alloc&) {
    return Fail(kOutOfMemory, "out of memory");
  }
}

// A library with a DllGetClassObject call in flight is in use, whatever it answers. Its own count
// covers the rest: its objects, class-object references and locks hold it, and it gives up the
// last of them through ComponentReleaseServerReference, so that once it says yes no thread is left
// running its code.
void FreeUnusedLibraries() noexcept {
  std::lock_guard<std::mutex> guard(LibrariesLock());
  std::vector<std::unique_ptr<LoadedLibrary>>& libraries = Libraries();
  for (std::size_t i = 0; i < libraries.size();) {
    if (libraries[i]->calls == 0 && libraries[i]->can_unload_now() == kOk) {
      ::dlclose(libraries[i]->handle);
      libraries.erase(libraries.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

std::size_t LoadedLibraryCount() noexcept {
  std::lock_guard<std::mutex> guard(LibrariesLock());
  return Libraries().size();
}

HResult RegisterServerFile(const std::string& path, bool unregister) noexcept {
  try {
    const char* name = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    std::string why;
    void* handle = OpenLibrary(path, &why);
    if (handle == nullptr) return Fail(kModuleNotFound, "cannot load " + path + ": " + why);
    const auto entry = Lookup<RegisterServerEntry>(handle, name);
    if (entry == nullptr) {
      ::dlclose(handle);
      return Fail(kEntryPointMissing,
                  path + " is not a component library (no " + std::string(name) + ")");
    }
    ClearErrorInfo();
    const HResult hr = entry();
    if (Failed(hr)) {
      ErrorInfo info = TakeErrorInfo();
      std::string reason = Utf8FromUtf16(info.description);
      if (reason.empty()) reason = "no reason given";
      ::dlclose(handle);
      return Fail(hr, path + ": " + name + " failed: " + reason);
    }
    ::dlclose(handle);
    return hr;
  } catch (const std::bad_alloc&) {
    return Fail(kOutOfMemory, "out of memory");
  }
}

}  // namespace component

extern "C" std::uint64_t ComponentReleaseServerReference(std::atomic<long>* count,
                                                         std::uint64_t result) noexcept {
  count->fetch_sub(1, std::memory_order_release);
  return result;
}
