#pragma once
// The registration stores: one text file per user, $XDG_DATA_HOME/component/registry
// (~/.local/share/component/registry without it), or the file that COMPONENT_REGISTRY names;
// and one for the whole system, /etc/component/registry, or the file that
// COMPONENT_SYSTEM_REGISTRY names, written by `regcomponent --system` (packages register there).
// Lookups read the user's store, then the system store: the user's records win.
//
// Both have the same form and the same checks, and a new system store (and its folders) is made
// readable by everyone.
//
// Its lines (fields separated by one tab; the path is last and may hold blanks):
//   component-registry 1
//   class    {CLSID}  PROGID  THREADING  {TYPELIB}  LIBRARY-PATH
//   progid   PROGID   {CLSID}
//   typelib  {TYPELIB}  MAJOR.MINOR  LIBRARY-PATH
// Lines that start with '#' and blank lines are comments; updates keep them in place. Every line
// ends with a line break: a last record without one is a store cut short, and damaged.
// Updates take an exclusive lock (a ".lock" file beside the store), write a temporary file
// (STORE.tmp-PID-XXXXXX) and rename it over the store, so concurrent registrations lose nothing
// and a crash leaves the old or the new store; the next update removes the temporary files of
// writers that have gone. A store that does not parse is reported with its line and never
// replaced. A store that is a symbolic link is read, locked and replaced where the link leads
// (the link stays); a dangling link names a store yet to be made.
// Refused: a store, or the folder of the store or of any link on the way to it, that other users
// can write or that belongs to another user (root aside); a link or lock file of another user;
// a store larger than kMaxRegistryBytes, which would otherwise be read whole at every object
// creation.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component/guid.h"
#include "platform/component/hresult.h"

namespace component {

struct ClassRecord {
  Guid class_id;
  std::string prog_id;
  std::string threading_model;  // "apartment"
  Guid type_library_id;
  std::string library_path;
};

struct ProgIdRecord {
  std::string prog_id;
  Guid class_id;
};

struct TypeLibraryRecord {
  Guid id;
  std::uint16_t major_version = 0;
  std::uint16_t minor_version = 0;
  std::string library_path;
};

struct RegistryContents {
  std::vector<ClassRecord> classes;
  std::vector<ProgIdRecord> prog_ids;
  std::vector<TypeLibraryRecord> type_libraries;

  const ClassRecord* FindClass(const Guid& class_id) const noexcept;
  const ProgIdRecord* FindProgId(std::string_view prog_id) const noexcept;
  const TypeLibraryRecord* FindTypeLibrary(const Guid& id) const noexcept;
};

// The largest store that is read or written: 1 MiB, several thousand classes.
inline constexpr std::size_t kMaxRegistryBytes = std::size_t{1} << 20;

// A store as read: its records and its lines in order, so that an update can keep the comments
// and blank lines where they were.
struct RegistryDocument {
  struct Line {
    enum class Kind : std::uint8_t { kComment, kHeader, kRecord };
    Kind kind = Kind::kComment;
    std::string text;  // a comment as written, or a record as it is written back
  };
  RegistryContents contents;
  std::vector<Line> lines;
};

// Parses a store's text; false with "line N: reason" in *why.
bool ParseRegistryText(std::string_view text, RegistryDocument* out, std::string* why);
// The text that replaces `read` once its records have become `contents`: the comments, blank
// lines and records that stay keep their places, and new records follow at the end.
std::string RegistryText(const RegistryDocument& read, const RegistryContents& contents);

enum class RegistryStore : std::uint8_t { kUser, kSystem };

// The user's store's path (COMPONENT_REGISTRY, else the per-user file). Empty when neither
// COMPONENT_REGISTRY, XDG_DATA_HOME nor HOME is set.
std::string RegistryPath();
// The system store's path (COMPONENT_SYSTEM_REGISTRY, else /etc/component/registry).
std::string SystemRegistryPath();
std::string RegistryPath(RegistryStore store);

// What a lookup sees: the user's store, then the records of the system store whose class,
// programmatic identifier or type library the user's store does not hold. A missing store reads
// as empty, and so does the user's when it has no path. Failures (of either store) leave error
// information: kStoreCorrupt ("registry PATH line N: ...", or larger than kMaxRegistryBytes),
// kAccessDenied (others can write it), kStoreIo.
HResult ReadRegistry(RegistryContents* out) noexcept;
// One store alone, with the same failures (the user's fails with kStoreIo when it has no path).
HResult ReadRegistryStore(RegistryStore store, RegistryContents* out) noexcept;

// The store that RegisterClass and UnregisterClass change, for the whole process: the user's
// unless set. regcomponent --system sets the system store before it calls a server's
// DllRegisterServer or DllUnregisterServer.
void SetRegistrationStore(RegistryStore store) noexcept;
RegistryStore RegistrationStore() noexcept;

// Records a class with its programmatic identifier and type library, replacing earlier records
// of the same class, programmatic identifier or type library. Paths must be absolute and free of
// tabs and line breaks (kInvalidArgument).
HResult RegisterClass(const ClassRecord& record, const TypeLibraryRecord& type_library) noexcept;
// Removes the class, the programmatic identifiers that name it and its type library. Removing
// what is not there succeeds.
HResult UnregisterClass(const Guid& class_id, const Guid& type_library_id) noexcept;
// Removes what the store records of the library file at `library_path`, without loading it:
// the classes whose library it is, the programmatic identifiers that name those classes, and
// the type libraries read from it. For a library that is gone or no longer loads, whose own
// DllUnregisterServer cannot run. *removed_classes, when given, counts the classes removed.
// The path must be absolute, as the store records it (kInvalidArgument); removing what is not
// there succeeds.
HResult UnregisterLibraryFile(std::string_view library_path,
                              std::size_t* removed_classes = nullptr) noexcept;

}  // namespace component
