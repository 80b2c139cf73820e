#include "platform/component/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>

#include "platform/component/error_info.h"

namespace component {
namespace {

constexpr char kSource[] = "component registry";
constexpr char kHeader[] = "component-registry 1";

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

// Parses the store's text; false with "line N: reason" in *why.
bool ParseStore(std::string_view text, RegistryContents* out, std::string* why) {
  *out = RegistryContents();
  std::size_t at = 0;
  std::size_t line_number = 0;
  bool header_seen = false;
  while (at < text.size()) {
    const std::size_t eol = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, eol - at);
    at = eol + 1;
    ++line_number;
    const auto refuse = [&](const char* reason) {
      *why = "line " + std::to_string(line_number) + ": " + reason;
      return false;
    };
    if (line.find('\0') != std::string_view::npos) return refuse("a zero byte");
    if (line.empty() || line[0] == '#') continue;
    if (!header_seen) {
      if (line != kHeader)
        return refuse("not a registration store (expected component-registry 1)");
      header_seen = true;
      continue;
    }
    const std::vector<std::string_view> f = SplitTabs(line);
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
      out->classes.push_back(std::move(r));
    } else if (f[0] == "progid") {
      const auto id = f.size() == 3 ? ParseGuid(f[2]) : std::nullopt;
      if (!id || !IsWord(f[1])) return refuse("a progid record needs progid {class}");
      out->prog_ids.push_back({std::string(f[1]), *id});
    } else if (f[0] == "typelib") {
      TypeLibraryRecord r;
      const auto id = f.size() == 4 ? ParseGuid(f[1]) : std::nullopt;
      if (!id || !ReadVersion(f[2], &r.major_version, &r.minor_version) || !IsStorablePath(f[3])) {
        return refuse("a typelib record needs {typelib} major.minor path");
      }
      r.id = *id;
      r.library_path = std::string(f[3]);
      out->type_libraries.push_back(std::move(r));
    } else {
      return refuse("unknown record");
    }
  }
  if (!header_seen && !text.empty()) {
    *why = "line 1: not a registration store (expected component-registry 1)";
    return false;
  }
  return true;
}

std::string StoreText(const RegistryContents& contents) {
  std::ostringstream out;
  out << kHeader << '\n';
  for (const ClassRecord& r : contents.classes) {
    out << "class\t" << GuidText(r.class_id) << '\t' << r.prog_id << '\t' << r.threading_model
        << '\t' << GuidText(r.type_library_id) << '\t' << r.library_path << '\n';
  }
  for (const ProgIdRecord& r : contents.prog_ids) {
    out << "progid\t" << r.prog_id << '\t' << GuidText(r.class_id) << '\n';
  }
  for (const TypeLibraryRecord& r : contents.type_libraries) {
    out << "typelib\t" << GuidText(r.id) << '\t' << r.major_version << '.' << r.minor_version
        << '\t' << r.library_path << '\n';
  }
  return out.str();
}

// Refuses a store that is not a regular file, or that users other than its owner (or an owner
// other than us) could write, and a folder that anyone may rewrite.
HResult CheckSafe(const std::string& path) {
  struct stat folder;
  const std::string folder_path = FolderOf(path);
  if (::stat(folder_path.c_str(), &folder) == 0 && (folder.st_mode & S_IWOTH) != 0 &&
      (folder.st_mode & S_ISVTX) == 0) {
    return Fail(kAccessDenied, "registry " + path + ": its folder " + folder_path +
                                   " can be written by other users; refusing to use it");
  }
  struct stat file;
  if (::stat(path.c_str(), &file) != 0) {
    if (errno == ENOENT) return kOk;
    return Fail(kStoreIo, "registry " + path + ": " + ErrnoText());
  }
  if (!S_ISREG(file.st_mode)) return Fail(kStoreIo, "registry " + path + ": not a regular file");
  if ((file.st_mode & (S_IWGRP | S_IWOTH)) != 0 ||
      (file.st_uid != ::geteuid() && file.st_uid != 0)) {
    return Fail(kAccessDenied,
                "registry " + path + ": can be written by other users; refusing to use it");
  }
  return kOk;
}

HResult ReadStoreAt(const std::string& path, RegistryContents* out) {
  if (path.empty()) {
    return Fail(kStoreIo, "no registration store: set COMPONENT_REGISTRY, XDG_DATA_HOME or HOME");
  }
  const HResult safe = CheckSafe(path);
  if (Failed(safe)) return safe;
  if (::access(path.c_str(), F_OK) != 0 && errno == ENOENT) {
    *out = RegistryContents();
    return kOk;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return Fail(kStoreIo, "registry " + path + ": cannot be read: " + ErrnoText());
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return Fail(kStoreIo, "registry " + path + ": read error");
  std::string why;
  if (!ParseStore(text.str(), out, &why)) {
    return Fail(kStoreCorrupt, "registry " + path + " " + why + " (the store is left as it is)");
  }
  return kOk;
}

// Creates the folders of `path` that are missing, readable by their owner only.
bool MakeFolders(const std::string& path) {
  for (std::size_t at = 1; at < path.size(); ++at) {
    if (path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

HResult WriteStoreAt(const std::string& path, const RegistryContents& contents) {
  const std::string text = StoreText(contents);
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0)
    return Fail(kStoreIo, "registry " + path + ": cannot write beside it: " + ErrnoText());
  std::size_t written = 0;
  bool ok = true;
  while (written < text.size()) {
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
  if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string reason = ErrnoText();
    ::unlink(temporary.c_str());
    return Fail(kStoreIo, "registry " + path + ": cannot be replaced: " + reason);
  }
  return kOk;
}

// Closing the lock file releases the lock.
struct LockFile {
  int fd;
  ~LockFile() {
    if (fd >= 0) ::close(fd);
  }
};

// Runs `change` on the store's contents under the store's lock and writes the result.
template <class Change>
HResult UpdateStore(Change change) noexcept {
  try {
    const std::string path = RegistryPath();
    if (path.empty()) {
      return Fail(kStoreIo, "no registration store: set COMPONENT_REGISTRY, XDG_DATA_HOME or HOME");
    }
    if (!MakeFolders(path)) {
      return Fail(kStoreIo, "registry " + path + ": cannot create its folder: " + ErrnoText());
    }
    const std::string lock_path = path + ".lock";
    const LockFile lock_file{::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)};
    const int lock = lock_file.fd;
    if (lock < 0) return Fail(kStoreIo, "registry " + path + ": cannot lock: " + ErrnoText());
    int locked;
    do {
      locked = ::flock(lock, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    HResult hr = kOk;
    if (locked != 0) {
      hr = Fail(kStoreIo, "registry " + path + ": cannot lock: " + ErrnoText());
    } else {
      RegistryContents contents;
      hr = ReadStoreAt(path, &contents);
      if (Succeeded(hr)) {
        change(contents);
        hr = WriteStoreAt(path, contents);
      }
    }
    return hr;
  } catch (const std::bad_alloc&) {
    return Fail(kOutOfMemory, "out of memory");
  }
}

}  // namespace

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

HResult ReadRegistry(RegistryContents* out) noexcept {
  if (out == nullptr) return kNullPointer;
  try {
    return ReadStoreAt(RegistryPath(), out);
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

}  // namespace component
