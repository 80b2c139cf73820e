#include "platform/component/registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

#include "platform/component/detail/store_writes.h"
#include "platform/component/error_info.h"

namespace component {
namespace {

// Counted after every store this process replaces (see detail::StoreWrites).
std::atomic<std::uint64_t> store_writes{0};

constexpr char kSource[] = "component registry";
constexpr char kHeader[] = "component-registry 1";
constexpr char kLimitText[] = "1 MiB";
static_assert(kMaxRegistryBytes == 1024 * 1024, "kLimitText names the limit");

HResult Fail(HResult code, const std::string& description) noexcept {
  return SetErrorInfo(code, std::string_view(kSource), description);
}

std::string ErrnoText() { return std::strerror(errno); }

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (true) {
    const std::size_t tab = line.find('\t', at);
    fields.push_back(line.substr(at, tab == std::string_view::npos ? line.npos : tab - at));
    if (tab == std::string_view::npos) break;
    at = tab + 1;
  }
  return fields;
}

bool IsWord(std::string_view text) {
  if (text.empty() || text.size() > 256) return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) > 0x20 && c != 0x7F; });
}

bool IsStorablePath(std::string_view path) {
  if (path.empty() || path[0] != '/' || path.size() > 4096) return false;
  return std::none_of(path.begin(), path.end(),
                      [](char c) { return c == '\t' || c == '\n' || c == '\r' || c == '\0'; });
}

bool ReadVersion(std::string_view text, std::uint16_t* major, std::uint16_t* minor) {
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) return false;
  const auto read = [](std::string_view part, std::uint16_t* value) {
    const char* end = part.data() + part.size();
    const auto [ptr, ec] = std::from_chars(part.data(), end, *value);
    return !part.empty() && ec == std::errc() && ptr == end;
  };
  return read(text.substr(0, dot), major) && read(text.substr(dot + 1), minor);
}

std::string ClassLine(const ClassRecord& r) {
  return "class\t" + GuidText(r.class_id) + '\t' + r.prog_id + '\t' + r.threading_model + '\t' +
         GuidText(r.type_library_id) + '\t' + r.library_path;
}

std::string ProgIdLine(const ProgIdRecord& r) {
  return "progid\t" + r.prog_id + '\t' + GuidText(r.class_id);
}

std::string TypeLibraryLine(const TypeLibraryRecord& r) {
  return "typelib\t" + GuidText(r.id) + '\t' + std::to_string(r.major_version) + '.' +
         std::to_string(r.minor_version) + '\t' + r.library_path;
}

#ifndef COMPONENT_SYSTEM_REGISTRY_DEFAULT
#define COMPONENT_SYSTEM_REGISTRY_DEFAULT "/etc/component/registry"
#endif

std::atomic<RegistryStore> registration_store{RegistryStore::kUser};

// The store as named (COMPONENT_REGISTRY, the per-user path or the system path) and the file
// that holds it, where its symbolic links lead: that file is read, locked beside and replaced.
struct StoreFile {
  std::string named;
  std::string target;
  bool system = false;  // made readable by everyone when new
};

// The permissions of a new store and of the folders made for it.
mode_t NewStoreMode(const StoreFile& store) { return store.system ? 0644 : 0600; }

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool OwnedByUsOrRoot(uid_t owner) { return owner == ::geteuid() || owner == 0; }

// "registry PATH", and where its links led.
std::string Where(const StoreFile& store) {
  if (store.target == store.named) return "registry " + store.named;
  return "registry " + store.named + " (a link to " + store.target + ")";
}

// Refuses a folder that someone else could rewrite: one that others may write (unless only the
// owners of its files may replace them) or one that belongs to another user.
HResult CheckFolder(const StoreFile& store, const std::string& folder_path) {
  struct stat folder;
  if (::stat(folder_path.c_str(), &folder) != 0) return kOk;  // missing: it holds no store yet
  if ((folder.st_mode & S_IWOTH) != 0 && (folder.st_mode & S_ISVTX) == 0) {
    return Fail(kAccessDenied, Where(store) + ": its folder " + folder_path +
                                   " can be written by other users; refusing to use it");
  }
  if (!OwnedByUsOrRoot(folder.st_uid)) {
    return Fail(kAccessDenied, Where(store) + ": its folder " + folder_path +
                                   " belongs to another user; refusing to use it");
  }
  return kOk;
}

// Follows the symbolic links from the named path to the file that holds the store. Whoever can
// rewrite a link chooses the store, so each link, and the folder of each, must be safe too.
HResult Resolve(const std::string& named, StoreFile* out) {
  constexpr int kMaxLinks = 40;  // as many as the kernel follows in one path
  StoreFile store{named, named};
  for (int links = 0;; ++links) {
    HResult hr = CheckFolder(store, FolderOf(store.target));
    if (Failed(hr)) return hr;
    struct stat info;
    // A missing or unreadable file is reported by whoever opens it.
    if (::lstat(store.target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    if (!OwnedByUsOrRoot(info.st_uid)) {
      return Fail(kAccessDenied, "registry " + named + ": the symbolic link " + store.target +
                                     " belongs to another user; refusing to follow it");
    }
    if (links == kMaxLinks) {
      return Fail(kStoreIo, "registry " + named + ": too many levels of symbolic links");
    }
    char link[PATH_MAX];
    const ssize_t n = ::readlink(store.target.c_str(), link, sizeof link);
    if (n <= 0 || static_cast<std::size_t>(n) == sizeof link) {
      return Fail(kStoreIo, "registry " + named + ": cannot follow the symbolic link " +
                                store.target + (n < 0 ? ": " + ErrnoText() : std::string()));
    }
    const std::string to(link, static_cast<std::size_t>(n));
    if (to[0] == '/') {
      store.target = to;
    } else {  // relative to the link's own folder
      const std::string folder = FolderOf(store.target);
      store.target = (folder == "/" ? "" : folder) + "/" + to;
    }
  }
  *out = std::move(store);
  return kOk;
}

HResult OpenStore(RegistryStore which, StoreFile* out) {
  const std::string named = RegistryPath(which);
  if (named.empty()) {
    return Fail(kStoreIo, "no registration store: set COMPONENT_REGISTRY, XDG_DATA_HOME or HOME");
  }
  const HResult hr = Resolve(named, out);
  out->system = which == RegistryStore::kSystem;
  return hr;
}

// Refuses a store that is not a regular file, that users other than its owner (or an owner
// other than us) could write, or that is too large to read whole.
HResult CheckFile(const StoreFile& store, const struct stat& file) {
  if (!S_ISREG(file.st_mode)) return Fail(kStoreIo, Where(store) + ": not a regular file");
  if ((file.st_mode & (S_IWGRP | S_IWOTH)) != 0 || !OwnedByUsOrRoot(file.st_uid)) {
    return Fail(kAccessDenied,
                Where(store) + ": can be written by other users; refusing to use it");
  }
  if (static_cast<std::uintmax_t>(file.st_size) > kMaxRegistryBytes) {
    return Fail(kStoreCorrupt, Where(store) + ": " + std::to_string(file.st_size) +
                                   " bytes, more than a store may hold (" + kLimitText +
                                   "); refusing to read it (the store is left as it is)");
  }
  return kOk;
}

// Closes a file descriptor when it goes out of scope.
struct FileCloser {
  int fd;
  ~FileCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// Reads the store into *out, and its permissions into *mode (those of a new store when missing).
HResult ReadStoreAt(const StoreFile& store, RegistryDocument* out, mode_t* mode) {
  *mode = NewStoreMode(store);
  // Not blocking: a named pipe in the store's place is refused below instead of waited on.
  const FileCloser file{
      ::open(store.target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW)};
  if (file.fd < 0) {
    if (errno == ENOENT) {
      *out = RegistryDocument();
      return kOk;
    }
    return Fail(kStoreIo, Where(store) + ": cannot be read: " + ErrnoText());
  }
  struct stat info;
  if (::fstat(file.fd, &info) != 0) {
    return Fail(kStoreIo, Where(store) + ": cannot be read: " + ErrnoText());
  }
  HResult hr = CheckFile(store, info);
  if (Failed(hr)) return hr;
  *mode = info.st_mode & 0755;
  // Room for one byte more than fstat saw, to tell a store that has grown since; it may grow
  // to one byte past the limit, which refuses it.
  std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
  std::size_t size = 0;
  while (true) {
    if (size == text.size()) {
      if (size > kMaxRegistryBytes) break;
      text.resize(std::min(2 * size, kMaxRegistryBytes + 1));
    }
    const ssize_t n = ::read(file.fd, text.data() + size, text.size() - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(kStoreIo, Where(store) + ": read error: " + ErrnoText());
    if (n == 0) break;
    size += static_cast<std::size_t>(n);
  }
  if (size > kMaxRegistryBytes) {
    return Fail(kStoreCorrupt, Where(store) + ": more than a store may hold (" + kLimitText +
                                   "); refusing to read it (the store is left as it is)");
  }
  text.resize(size);
  std::string why;
  if (!ParseRegistryText(text, out, &why)) {
    return Fail(kStoreCorrupt, Where(store) + " " + why + " (the store is left as it is)");
  }
  return kOk;
}

// Creates the folders of `path` that are missing: readable by their owner only, or by everyone.
bool MakeFolders(const std::string& path, bool for_everyone) {
  for (std::size_t at = 1; at < path.size(); ++at) {
    if (path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (::mkdir(part.c_str(), for_everyone ? 0755 : 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// A writer's temporary file is named for the store, ".tmp-", the writer's process identifier, a
// dash and the six letters or digits that mkostemp picks: STORE.tmp-PID-XXXXXX.
constexpr std::string_view kTemporaryMark = ".tmp-";

// Whether `name` is a temporary file of the store named `store_name`, and whose.
bool IsTemporaryName(std::string_view name, std::string_view store_name, pid_t* writer) {
  if (name.size() <= store_name.size() + kTemporaryMark.size() ||
      name.substr(0, store_name.size()) != store_name ||
      name.substr(store_name.size(), kTemporaryMark.size()) != kTemporaryMark) {
    return false;
  }
  name.remove_prefix(store_name.size() + kTemporaryMark.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || name[0] == '0' ||
      name.size() - dash - 1 != 6) {
    return false;
  }
  const auto [end, ec] = std::from_chars(name.data(), name.data() + dash, *writer);
  if (ec != std::errc() || end != name.data() + dash) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dash) + 1, name.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
}

// Removes the temporary files that writers killed in mid-update left beside the store: only
// our own regular files named as ours, whose writer has gone. Called under the store's lock,
// so no live writer can be between creating its temporary file and renaming it.
void RemoveStaleTemporaries(const StoreFile& store) {
  const std::string store_name = NameOf(store.target);
  DIR* folder = ::opendir(FolderOf(store.target).c_str());
  if (folder == nullptr) return;
  const int folder_fd = ::dirfd(folder);
  while (const dirent* entry = ::readdir(folder)) {
    pid_t writer = 0;
    if (!IsTemporaryName(entry->d_name, store_name, &writer)) continue;
    if (::kill(writer, 0) == 0 || errno != ESRCH) continue;  // it may still be writing
    struct stat info;
    if (::fstatat(folder_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
      continue;
    }
    ::unlinkat(folder_fd, entry->d_name, 0);
  }
  ::closedir(folder);
}

HResult WriteStoreAt(const StoreFile& store, const std::string& text, mode_t mode) {
  if (text.size() > kMaxRegistryBytes) {
    return Fail(kStoreIo, Where(store) + ": the update would take the store past " + kLimitText +
                              "; it is left as it is");
  }
  std::string temporary =
      store.target + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return Fail(kStoreIo, Where(store) + ": cannot write beside it: " + ErrnoText());
  bool ok = mode == 0600 || ::fchmod(fd, mode) == 0;  // the replaced (or a new) store's
  std::size_t written = 0;
  while (ok && written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(temporary.c_str(), store.target.c_str()) != 0) {
    const std::string reason = ErrnoText();
    ::unlink(temporary.c_str());
    return Fail(kStoreIo, Where(store) + ": cannot be replaced: " + reason);
  }
  store_writes.fetch_add(1, std::memory_order_release);
  return kOk;
}

// Runs `change` on the store's contents under the store's lock and writes the result.
template <class Change>
HResult UpdateStore(Change change) noexcept {
  try {
    const RegistryStore which = RegistrationStore();
    const std::string named = RegistryPath(which);
    if (!named.empty() && !MakeFolders(named, which == RegistryStore::kSystem)) {
      return Fail(kStoreIo, "registry " + named + ": cannot create its folder: " + ErrnoText());
    }
    StoreFile store;
    HResult hr = OpenStore(which, &store);
    if (Failed(hr)) return hr;
    // Checked before anything is made beside it (and again on what is read, under the lock).
    struct stat info;
    if (::lstat(store.target.c_str(), &info) == 0) {
      hr = CheckFile(store, info);
      if (Failed(hr)) return hr;
    } else if (errno == ENOENT && store.target != store.named &&
               (::stat(FolderOf(store.target).c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) {
      return Fail(kStoreIo, Where(store) + ": the link leads into a folder that does not exist");
    }
    // The lock sits beside the file that is replaced, so writers that name the store through
    // different links exclude each other. Closing it releases the lock.
    const std::string lock_path = store.target + ".lock";
    const std::lock_guard<std::mutex> writing(detail::StoreWriteLock());  // outlives `lock`
    const FileCloser lock{
        ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600)};
    if (lock.fd < 0) {
      return Fail(kStoreIo, Where(store) + ": cannot lock " + lock_path + ": " + ErrnoText());
    }
    // Someone else's lock file could be held by them for ever.
    if (::fstat(lock.fd, &info) != 0 || !S_ISREG(info.st_mode) || !OwnedByUsOrRoot(info.st_uid)) {
      return Fail(kAccessDenied, Where(store) + ": its lock file " + lock_path +
                                     " is not a regular file of this user; refusing to use it");
    }
    int locked;
    do {
      locked = ::flock(lock.fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      return Fail(kStoreIo, Where(store) + ": cannot lock " + lock_path + ": " + ErrnoText());
    }
    RemoveStaleTemporaries(store);
    RegistryDocument read;
    mode_t mode = NewStoreMode(store);
    hr = ReadStoreAt(store, &read, &mode);
    if (Failed(hr)) return hr;
    RegistryContents contents = read.contents;
    change(contents);
    return WriteStoreAt(store, RegistryText(read, contents), mode);
  } catch (const std::bad_alloc&) {
    return Fail(kOutOfMemory, "out of memory");
  }
}

}  // namespace

std::uint64_t detail::StoreWrites() noexcept {
  return store_writes.load(std::memory_order_acquire);
}

std::mutex& detail::StoreWriteLock() noexcept {
  static std::mutex lock;
  return lock;
}

const ClassRecord* RegistryContents::FindClass(const Guid& class_id) const noexcept {
  for (const ClassRecord& r : classes) {
    if (r.class_id == class_id) return &r;
  }
  return nullptr;
}

const ProgIdRecord* RegistryContents::FindProgId(std::string_view prog_id) const noexcept {
  for (const ProgIdRecord& r : prog_ids) {
    if (r.prog_id == prog_id) return &r;
  }
  return nullptr;
}

const TypeLibraryRecord* RegistryContents::FindTypeLibrary(const Guid& id) const noexcept {
  for (const TypeLibraryRecord& r : type_libraries) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

bool ParseRegistryText(std::string_view text, RegistryDocument* out, std::string* why) {
  using Kind = RegistryDocument::Line::Kind;
  *out = RegistryDocument();
  RegistryContents& contents = out->contents;
  std::size_t at = 0;
  std::size_t line_number = 0;
  bool header_seen = false;
  while (at < text.size()) {
    const std::size_t line_end = text.find('\n', at);
    const bool ended = line_end != std::string_view::npos;
    const std::size_t eol = ended ? line_end : text.size();
    std::string_view line = text.substr(at, eol - at);
    at = eol + 1;
    ++line_number;
    const auto refuse = [&](const char* reason) {
      *why = "line " + std::to_string(line_number) + ": " + reason;
      return false;
    };
    if (line.find('\0') != std::string_view::npos) return refuse("a zero byte");
    if (line.empty() || line[0] == '#') {
      out->lines.push_back({Kind::kComment, std::string(line)});
      continue;
    }
    // What is left of a record cut short may well parse, so only whole lines count.
    constexpr char kCut[] = "the last line has no line end (the store was cut short)";
    if (!header_seen) {
      if (line != kHeader) {
        return refuse("not a registration store (expected component-registry 1)");
      }
      if (!ended) return refuse(kCut);
      header_seen = true;
      out->lines.push_back({Kind::kHeader, std::string(line)});
      continue;
    }
    if (!ended) return refuse(kCut);
    const std::vector<std::string_view> f = SplitTabs(line);
    std::string written;
    if (f[0] == "class") {
      ClassRecord r;
      const auto id = f.size() == 6 ? ParseGuid(f[1]) : std::nullopt;
      const auto library = f.size() == 6 ? ParseGuid(f[4]) : std::nullopt;
      if (!id || !library || !IsWord(f[2]) || !IsWord(f[3]) || !IsStorablePath(f[5])) {
        return refuse("a class record needs {class} progid threading {typelib} path");
      }
      r.class_id = *id;
      r.prog_id = std::string(f[2]);
      r.threading_model = std::string(f[3]);
      r.type_library_id = *library;
      r.library_path = std::string(f[5]);
      written = ClassLine(r);
      contents.classes.push_back(std::move(r));
    } else if (f[0] == "progid") {
      const auto id = f.size() == 3 ? ParseGuid(f[2]) : std::nullopt;
      if (!id || !IsWord(f[1])) return refuse("a progid record needs progid {class}");
      contents.prog_ids.push_back({std::string(f[1]), *id});
      written = ProgIdLine(contents.prog_ids.back());
    } else if (f[0] == "typelib") {
      TypeLibraryRecord r;
      const auto id = f.size() == 4 ? ParseGuid(f[1]) : std::nullopt;
      if (!id || !ReadVersion(f[2], &r.major_version, &r.minor_version) || !IsStorablePath(f[3])) {
        return refuse("a typelib record needs {typelib} major.minor path");
      }
      r.id = *id;
      r.library_path = std::string(f[3]);
      written = TypeLibraryLine(r);
      contents.type_libraries.push_back(std::move(r));
    } else {
      return refuse("unknown record");
    }
    out->lines.push_back({Kind::kRecord, std::move(written)});
  }
  if (!header_seen && !text.empty()) {
    *why = "line 1: not a registration store (expected component-registry 1)";
    return false;
  }
  return true;
}

std::string RegistryText(const RegistryDocument& read, const RegistryContents& contents) {
  using Kind = RegistryDocument::Line::Kind;
  std::vector<std::string> records;
  records.reserve(contents.classes.size() + contents.prog_ids.size() +
                  contents.type_libraries.size());
  for (const ClassRecord& r : contents.classes) records.push_back(ClassLine(r));
  for (const ProgIdRecord& r : contents.prog_ids) records.push_back(ProgIdLine(r));
  for (const TypeLibraryRecord& r : contents.type_libraries) records.push_back(TypeLibraryLine(r));
  // How many copies of each record's line are still to be written.
  std::unordered_map<std::string_view, std::size_t> unwritten;
  for (const std::string& line : records) ++unwritten[line];

  std::string text;
  bool header_written = false;
  for (const RegistryDocument::Line& line : read.lines) {
    if (line.kind == Kind::kHeader) header_written = true;
    if (line.kind == Kind::kRecord) {
      const auto left = unwritten.find(line.text);
      if (left == unwritten.end() || left->second == 0) continue;  // removed or replaced
      --left->second;
    }
    text += line.text;
    text += '\n';
  }
  if (!header_written) text.insert(0, std::string(kHeader) + '\n');  // a new store
  for (const std::string& line : records) {
    std::size_t& left = unwritten[line];
    if (left == 0) continue;
    --left;
    text += line;
    text += '\n';
  }
  return text;
}

std::string RegistryPath() {
  if (const char* named = std::getenv("COMPONENT_REGISTRY"); named != nullptr && *named != '\0') {
    return named;
  }
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
    return std::string(data) + "/component/registry";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::string(home) + "/.local/share/component/registry";
  }
  return {};
}

std::string SystemRegistryPath() {
  if (const char* named = std::getenv("COMPONENT_SYSTEM_REGISTRY");
      named != nullptr && *named != '\0') {
    return named;
  }
  return COMPONENT_SYSTEM_REGISTRY_DEFAULT;
}

std::string RegistryPath(RegistryStore store) {
  return store == RegistryStore::kSystem ? SystemRegistryPath() : RegistryPath();
}

void SetRegistrationStore(RegistryStore store) noexcept { registration_store.store(store); }

RegistryStore RegistrationStore() noexcept { return registration_store.load(); }

HResult ReadRegistryStore(RegistryStore which, RegistryContents* out) noexcept {
  if (out == nullptr) return kNullPointer;
  try {
    StoreFile store;
    HResult hr = OpenStore(which, &store);
    if (Failed(hr)) return hr;
    RegistryDocument read;
    mode_t mode = 0600;
    hr = ReadStoreAt(store, &read, &mode);
    if (Succeeded(hr)) *out = std::move(read.contents);
    return hr;
  } catch (const std::bad_alloc&) {
    return Fail(kOutOfMemory, "out of memory");
  }
}

HResult ReadRegistry(RegistryContents* out) noexcept {
  if (out == nullptr) return kNullPointer;
  try {
    RegistryContents user;
    if (!RegistryPath().empty()) {
      const HResult hr = ReadRegistryStore(RegistryStore::kUser, &user);
      if (Failed(hr)) return hr;
    }
    RegistryContents system;
    const HResult hr = ReadRegistryStore(RegistryStore::kSystem, &system);
    if (Failed(hr)) return hr;
    // The user's records win: the system's count only where the user's store is silent.
    for (ClassRecord& r : system.classes) {
      if (user.FindClass(r.class_id) == nullptr) user.classes.push_back(std::move(r));
    }
    for (ProgIdRecord& r : system.prog_ids) {
      if (user.FindProgId(r.prog_id) == nullptr) user.prog_ids.push_back(std::move(r));
    }
    for (TypeLibraryRecord& r : system.type_libraries) {
      if (user.FindTypeLibrary(r.id) == nullptr) user.type_libraries.push_back(std::move(r));
    }
    *out = std::move(user);
    return kOk;
  } catch (const std::bad_alloc&) {
    return Fail(kOutOfMemory, "out of memory");
  }
}

HResult RegisterClass(const ClassRecord& record, const TypeLibraryRecord& type_library) noexcept {
  if (!IsWord(record.prog_id) || !IsWord(record.threading_model) ||
      !IsStorablePath(record.library_path) || !IsStorablePath(type_library.library_path)) {
    return Fail(kInvalidArgument,
                "cannot register " + GuidText(record.class_id) +
                    ": the programmatic identifier and threading model must be single words, "
                    "the library path absolute without tabs or line breaks");
  }
  return UpdateStore([&](RegistryContents& c) {
    std::erase_if(c.classes, [&](const ClassRecord& r) { return r.class_id == record.class_id; });
    std::erase_if(c.prog_ids, [&](const ProgIdRecord& r) {
      return r.prog_id == record.prog_id || r.class_id == record.class_id;
    });
    std::erase_if(c.type_libraries,
                  [&](const TypeLibraryRecord& r) { return r.id == type_library.id; });
    c.classes.push_back(record);
    c.prog_ids.push_back({record.prog_id, record.class_id});
    c.type_libraries.push_back(type_library);
  });
}

HResult UnregisterClass(const Guid& class_id, const Guid& type_library_id) noexcept {
  return UpdateStore([&](RegistryContents& c) {
    std::erase_if(c.classes, [&](const ClassRecord& r) { return r.class_id == class_id; });
    std::erase_if(c.prog_ids, [&](const ProgIdRecord& r) { return r.class_id == class_id; });
    std::erase_if(c.type_libraries,
                  [&](const TypeLibraryRecord& r) { return r.id == type_library_id; });
  });
}

HResult UnregisterLibraryFile(std::string_view library_path,
                              std::size_t* removed_classes) noexcept {
  if (removed_classes != nullptr) *removed_classes = 0;
  try {
    if (!IsStorablePath(library_path)) {
      return Fail(kInvalidArgument, "cannot unregister the library file \"" +
                                        std::string(library_path.substr(0, 256)) +
                                        "\": give its absolute path, as the store records it");
    }
    std::size_t removed = 0;
    const HResult hr = UpdateStore([&](RegistryContents& c) {
      std::vector<Guid> gone;
      for (const ClassRecord& r : c.classes) {
        if (r.library_path == library_path) gone.push_back(r.class_id);
      }
      std::erase_if(c.classes,
                    [&](const ClassRecord& r) { return r.library_path == library_path; });
      std::erase_if(c.prog_ids, [&](const ProgIdRecord& r) {
        return std::find(gone.begin(), gone.end(), r.class_id) != gone.end();
      });
      std::erase_if(c.type_libraries,
                    [&](const TypeLibraryRecord& r) { return r.library_path == library_path; });
      removed = gone.size();
    });
    if (Succeeded(hr) && removed_classes != nullptr) *removed_classes = removed;
    return hr;
  } catch (const std::bad_alloc&) {
    return Fail(kOutOfMemory, "out of memory");
  }
}

}  // namespace component
