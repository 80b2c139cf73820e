#include "platform/component/activation.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "platform/component/detail/store_writes.h"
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

// " is not registered in USER or SYSTEM; ...": where a lookup looked, both stores, and the fix.
std::string NotRegisteredText() {
  const std::string user = RegistryPath();
  const std::string system = SystemRegistryPath();
  return " is not registered in " +
         (user.empty() ? std::string("the user's store (none: neither COMPONENT_REGISTRY, "
                                     "XDG_DATA_HOME nor HOME is set)")
                       : user) +
         " or " + (system.empty() ? std::string("the system store (none)") : system) +
         "; register its library with `regcomponent FILE`";
}

std::string ClassName(const ClassRecord& record) {
  return "class " + GuidText(record.class_id) + " (" + record.prog_id + ")";
}

// The library at `path`, loaded once, with one more call in flight (see LoadedLibrary): the
// caller calls its DllGetClassObject and then gives the call back with EndCall.
// The description of the class (`what`) is made only on a failure.
HResult BeginCall(const ClassRecord& record, LoadedLibrary** out) {
  const std::string& path = record.library_path;
  std::lock_guard<std::mutex> guard(LibrariesLock());
  for (const std::unique_ptr<LoadedLibrary>& l : Libraries()) {
    if (l->path == path) {
      ++l->calls;
      *out = l.get();
      return kOk;
    }
  }
  const std::string what = ClassName(record);
  auto l = std::make_unique<LoadedLibrary>();
  Libraries().reserve(Libraries().size() + 1);  // so that keeping it below cannot fail
  std::string why;
  void* handle = OpenLibrary(path, &why);
  if (handle == nullptr) {
    return Fail(kModuleNotFound, what + ": cannot load " + path + ": " + why +
                                     "; put the library back there, or register it where it now "
                                     "is with `regcomponent FILE`");
  }
  l->path = path;
  l->handle = handle;
  l->can_unload_now = Lookup<CanUnloadNowEntry>(handle, "DllCanUnloadNow");
  l->get_class_object = Lookup<GetClassObjectEntry>(handle, "DllGetClassObject");
  if (l->can_unload_now == nullptr || l->get_class_object == nullptr) {
    ::dlclose(handle);
    return Fail(kEntryPointMissing, what + ": " + path +
                                        " is not a component library (a component library "
                                        "exports DllGetClassObject and DllCanUnloadNow); "
                                        "register the class's own library with `regcomponent "
                                        "FILE`");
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

// What identifies the store's file as last read: a change of any of these (a rename over it, a
// rewrite in place, a change of mode or owner, a link that now leads elsewhere) makes the next
// lookup read the store again, with all of ReadRegistry's checks. A folder that becomes writable
// by others is not looked at here: whatever another user could do through it (replace the store,
// or a link on the way) changes the store's identity, and the read that follows refuses it.
struct StoreIdentity {
  bool present = false;  // the store exists; a missing one reads as empty
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified_ns = 0;
  std::int64_t changed_ns = 0;
  ino_t link_inode = 0;  // the name itself when it is a symbolic link, else 0
  std::int64_t link_changed_ns = 0;

  bool operator==(const StoreIdentity&) const = default;
};

std::int64_t Nanoseconds(const struct timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The file system stamps its times from a clock that advances in steps of some milliseconds, so
// a store rewritten in place within one step of the last read keeps its size and times. A store
// whose newest time is this close to the moment it was read is read again at the next lookup.
constexpr std::int64_t kSettledNs = 100'000'000;

std::int64_t Now() {
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

// Kept stores are looked at again (two stat calls, about as dear as the rest of a creation) at
// most this often, so that creating objects one after another costs no system call. A store
// that another process changes is seen by the lookups from this long after the change on; a
// registration by this process is seen by its next lookup.
constexpr std::int64_t kRecheckNs = 1'000'000;

std::int64_t MonotonicNow() {
  struct timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return Nanoseconds(now);
}

std::int64_t Newest(const StoreIdentity& id) {
  std::int64_t newest = id.modified_ns;
  for (const std::int64_t t : {id.changed_ns, id.link_changed_ns}) {
    if (t > newest) newest = t;
  }
  return newest;
}

// False when the store's name cannot be examined (then it is read, and not kept).
bool IdentityOf(const std::string& path, StoreIdentity* out) {
  StoreIdentity id;
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0) {
    if (errno != ENOENT) return false;
  } else {
    if (S_ISLNK(status.st_mode)) {
      id.link_inode = status.st_ino;
      id.link_changed_ns = Nanoseconds(status.st_ctim);
      if (::stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) return false;
        status = {};
      } else {
        id.present = true;
      }
    } else {
      id.present = true;
    }
    if (id.present) {
      id.device = status.st_dev;
      id.inode = status.st_ino;
      id.size = status.st_size;
      id.modified_ns = Nanoseconds(status.st_mtim);
      id.changed_ns = Nanoseconds(status.st_ctim);
    }
  }
  *out = id;
  return true;
}

// Both stores as last read, the user's and the system-wide one read after it, by path and
// identity, so that objects after the first are created without reading and parsing them again.
// Only stores that read well and had settled are kept.
struct StoreCache {
  std::string path;
  std::string system_path;
  StoreIdentity identity;
  StoreIdentity system_identity;
  std::shared_ptr<const RegistryContents> contents;
  std::int64_t checked_ns = 0;  // monotonic time of the last look at both stores
  std::uint64_t writes = 0;     // detail::StoreWrites() at that look
};

std::mutex& StoreLock() {
  static std::mutex lock;
  return lock;
}

StoreCache& Store() {
  static StoreCache cache;
  return cache;
}

// The store's contents, read again only when its file has changed since the last read.
HResult Contents(std::shared_ptr<const RegistryContents>* out) {
  const std::string path = RegistryPath();
  const std::string system_path = SystemRegistryPath();
  const std::uint64_t writes = detail::StoreWrites();
  const std::int64_t checked = MonotonicNow();
  {
    std::lock_guard<std::mutex> guard(StoreLock());
    const StoreCache& cache = Store();
    if (cache.contents != nullptr && cache.path == path && cache.system_path == system_path &&
        cache.writes == writes && checked - cache.checked_ns < kRecheckNs) {
      *out = cache.contents;
      return kOk;
    }
  }
  const std::int64_t now = Now();
  StoreIdentity identity;
  StoreIdentity system_identity;
  const bool known = !path.empty() && IdentityOf(path, &identity) &&
                     (system_path.empty() || IdentityOf(system_path, &system_identity));
  const bool settled =
      known && now - Newest(identity) >= kSettledNs && now - Newest(system_identity) >= kSettledNs;
  std::lock_guard<std::mutex> guard(StoreLock());
  StoreCache& cache = Store();
  if (known && cache.contents != nullptr && cache.path == path &&
      cache.system_path == system_path && cache.identity == identity &&
      cache.system_identity == system_identity) {
    cache.checked_ns = checked;
    cache.writes = writes;
    *out = cache.contents;
    return kOk;
  }
  auto contents = std::make_shared<RegistryContents>();
  const HResult hr = ReadRegistry(contents.get());
  if (Failed(hr)) {
    cache.contents.reset();
    return hr;
  }
  if (settled) {
    cache.path = path;
    cache.system_path = system_path;
    cache.identity = identity;
    cache.system_identity = system_identity;
    cache.contents = contents;
    cache.checked_ns = checked;
    cache.writes = writes;
  } else {
    cache.contents.reset();
  }
  *out = std::move(contents);
  return kOk;
}

// A fork copies only the thread that calls it, so a lock that another thread held at that moment
// would stay held in the child for ever. Every lock of the layer is therefore taken before a fork,
// in this order, and given back in the parent and in the child. The libraries' lock comes first
// because a library's constructor or destructor runs under it and may create objects or
// register a class; the other two are taken under nothing else. Holding the libraries' lock also
// keeps the fork out of the loading and unloading of the libraries that activation keeps.
void TakeLocksBeforeFork() noexcept {
  LibrariesLock().lock();
  detail::StoreWriteLock().lock();
  StoreLock().lock();
}

void GiveLocksBackAfterFork() noexcept {
  StoreLock().unlock();
  detail::StoreWriteLock().unlock();
  LibrariesLock().unlock();
}

[[maybe_unused]] const bool fork_handlers_registered =
    ::pthread_atfork(TakeLocksBeforeFork, GiveLocksBackAfterFork, GiveLocksBackAfterFork) == 0;

}  // namespace

HResult GetClassObject(const Guid& class_id, const Guid& interface_id, void** out) noexcept {
  if (out == nullptr) {
    return Fail(kNullPointer,
                "GetClassObject: the result pointer is null; pass the address of "
                "a pointer to receive the class object");
  }
  *out = nullptr;
  try {
    std::shared_ptr<const RegistryContents> contents;
    HResult hr = Contents(&contents);
    if (Failed(hr)) return hr;
    const ClassRecord* record = contents->FindClass(class_id);
    if (record == nullptr) {
      return Fail(kClassNotRegistered, "class " + GuidText(class_id) + NotRegisteredText());
    }
    LoadedLibrary* library = nullptr;
    hr = BeginCall(*record, &library);
    if (Failed(hr)) return hr;
    hr = library->get_class_object(&class_id, &interface_id, out);
    EndCall(library);
    if (Failed(hr)) {
      *out = nullptr;
      return Fail(
          hr == kNoInterface ? kNoInterface : kClassNotAvailable,
          ClassName(*record) + ": " + record->library_path +
              " does not provide its class object; register the library that serves the class "
              "with `regcomponent FILE`");
    }
    return kOk;
  } catch (const std::bad_alloc&) {
    return Fail(kOutOfMemory, "out of memory");
  }
}

HResult CreateInstance(const Guid& class_id, const Guid& interface_id, void** out) noexcept {
  if (out == nullptr) {
    return Fail(kNullPointer,
                "CreateInstance: the result pointer is null; pass the address of a "
                "pointer to receive the object");
  }
  *out = nullptr;
  ClassFactory* factory = nullptr;
  HResult hr = GetClassObject(class_id, ClassFactory::kIid, reinterpret_cast<void**>(&factory));
  if (Failed(hr)) return hr;
  hr = factory->CreateInstance(nullptr, interface_id, out);
  factory->Release();
  if (Failed(hr)) {
    *out = nullptr;
    if (hr == kNoInterface) {
      return Fail(kNoInterface, "class " + GuidText(class_id) + " has no interface " +
                                    GuidText(interface_id) +
                                    "; ask for an interface that the class implements");
    }
    return Fail(hr, "class " + GuidText(class_id) +
                        ": its class object could not create an object; the failure code is "
                        "the class object's own");
  }
  return kOk;
}

HResult ClassIdFromProgId(std::string_view prog_id, Guid* out) noexcept {
  if (out == nullptr) {
    return Fail(kNullPointer,
                "ClassIdFromProgId: the result pointer is null; pass the address of "
                "an identifier to receive the class");
  }
  try {
    std::shared_ptr<const RegistryContents> contents;
    const HResult hr = Contents(&contents);
    if (Failed(hr)) return hr;
    const ProgIdRecord* record = contents->FindProgId(prog_id);
    if (record == nullptr) {
      return Fail(kClassNotRegistered, "the programmatic identifier '" + std::string(prog_id) +
                                           "'" + NotRegisteredText());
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
  if (out == nullptr) {
    return Fail(kNullPointer,
                "TypeLibraryOfClass: the result pointer is null; pass the address "
                "of a type library to fill");
  }
  try {
    std::shared_ptr<const RegistryContents> contents;
    HResult hr = Contents(&contents);
    if (Failed(hr)) return hr;
    const ClassRecord* record = contents->FindClass(class_id);
    if (record == nullptr) {
      return Fail(kClassNotRegistered, "class " + GuidText(class_id) + NotRegisteredText());
    }
    const TypeLibraryRecord* library = contents->FindTypeLibrary(record->type_library_id);
    if (library == nullptr) {
      return Fail(kBadTypeLibrary, ClassName(*record) + ": its type library " +
                                       GuidText(record->type_library_id) +
                                       " is not registered; register the class's library again "
                                       "with `regcomponent FILE`");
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
    if (handle == nullptr) {
      return Fail(kModuleNotFound, "cannot load " + path + ": " + why +
                                       "; give the path of a component library (a shared object)");
    }
    const auto entry = Lookup<RegisterServerEntry>(handle, name);
    if (entry == nullptr) {
      ::dlclose(handle);
      return Fail(kEntryPointMissing, path + " is not a component library (it exports no " +
                                          std::string(name) +
                                          "); give the path of a library that serves components");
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
