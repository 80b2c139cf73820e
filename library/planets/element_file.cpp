#include "library/planets/element_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "library/core/held_folder.h"
#include "library/core/module_path.h"
#include "library/core/runtime_error.h"

namespace nuvari {
namespace {

// Files up to this size are read into a buffer on the stack; the delivered file is about 2 KB.
constexpr std::size_t kStackBufferSize = 8192;
// A larger file is read up to this many bytes: the eight records lie at its start.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

std::atomic<const char*> testing_path{nullptr};

int SystemFileStatus(int folder, const char* name, struct stat* status, int flags) {
  return ::fstatat(folder, name, status, flags);
}

std::atomic<FileStatusCall> status_call{&SystemFileStatus};

[[noreturn]] void ThrowFileNotFound(const char* path, const char* reason) {
  throw RuntimeError(ErrorKind::kFileNotFound,
                     std::string("the planets' element file ") + path + " cannot be read (" +
                         reason +
                         "); it must be a readable file named Planet.dat in the folder "
                         "of libnuvari.so: " +
                         kElementFileFix);
}

// What a status call tells of a file, as far as it shows a change: an edit changes the
// modification and change times, a replacement the inode, a change of permissions the mode and
// the change time.
struct FileStatus {
  dev_t device;
  ino_t inode;
  off_t size;
  mode_t mode;
  timespec modified;
  timespec changed;
};

FileStatus StatusOf(const struct stat& s) noexcept {
  return FileStatus{s.st_dev, s.st_ino, s.st_size, s.st_mode, s.st_mtim, s.st_ctim};
}

bool SameTime(const timespec& a, const timespec& b) noexcept {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool SameStatus(const FileStatus& a, const FileStatus& b) noexcept {
  return a.device == b.device && a.inode == b.inode && a.size == b.size && a.mode == b.mode &&
         SameTime(a.modified, b.modified) && SameTime(a.changed, b.changed);
}

bool NotLater(const timespec& a, const timespec& b) noexcept {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec <= b.tv_nsec);
}

// `t` less `ns` nanoseconds (ns below a second).
timespec Before(timespec t, long ns) noexcept {
  t.tv_nsec -= ns;
  if (t.tv_nsec < 0) {
    t.tv_nsec += 1'000'000'000;
    t.tv_sec -= 1;
  }
  return t;
}

// The kernel stamps a file's times from a clock that advances in steps of this resolution (a
// tick); a change up to a step after the last one may carry the same time, and a write in flight
// has taken its time up to a step before the read. Twice the step covers both; 0 when unknown.
long RacyWindowNanoseconds() noexcept {
  timespec resolution{};
  if (::clock_getres(CLOCK_REALTIME_COARSE, &resolution) != 0 || resolution.tv_sec != 0 ||
      resolution.tv_nsec <= 0 || resolution.tv_nsec >= 500'000'000) {
    return 0;
  }
  return 2 * resolution.tv_nsec;
}

// Local file systems that keep times to the nanosecond and whose status calls tell the state of
// the file itself (a network file system may answer from a cache of attributes).
bool KeepsNanosecondTimes(int fd) noexcept {
  struct statfs fs {};
  if (::fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:  // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

// The last element file this thread parsed, byte for byte, with its numbers: the same bytes give
// the same numbers, so a call that reads them again skips the parse. Only a file that fits the
// stack buffer and parsed without a fault is kept. `proven` when the status taken before the read
// is enough to know the bytes again: the next call whose status call gives the same status takes
// the numbers without a read.
// Plain data with constant initialisers only, so that each thread's copy starts zeroed without a
// constructor: no initialisation check on the way to it.
struct LastElementFile {
  std::size_t size;  // 0: none kept
  char bytes[kStackBufferSize];
  ElementRecords records;
  FileStatus status;
  bool proven;
};

thread_local constinit LastElementFile last_file{};

constexpr char kElementFileName[] = "Planet.dat";
// Opened non-blocking, so that a pipe or device under the file's name cannot stall the call.
constexpr int kElementFileFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

// The element file beside the library. The module's path does not change while it is loaded, and
// is taken as the library is loaded: a first use under a lock could be under way on another
// thread at a fork, and the child would wait for it for ever. The library's folder is also held
// (HeldFolder), so that each call finds the file by its name in that folder instead of walking the
// whole path again; the path stays the way when the handle is of no use, and the name in every
// description. The handle is checked whenever a file with new bytes is to be parsed, and before a
// status taken through it is trusted.
class ElementFileBesideLibrary {
 public:
  ElementFileBesideLibrary() noexcept : length_(ElementFilePath(path_, sizeof(path_))) {}
  ElementFileBesideLibrary(const ElementFileBesideLibrary&) = delete;
  ElementFileBesideLibrary& operator=(const ElementFileBesideLibrary&) = delete;

  // The path, or nullptr when it does not fit.
  const char* path() const noexcept { return length_ != 0 ? path_ : nullptr; }

  // The folder's handle, opened at the first call; -1 when there is none.
  int Folder() noexcept {
    return folder_.Get(std::string_view(path_, length_ - (sizeof(kElementFileName) - 1)));
  }

  // Opens the file through the folder's handle `folder` (-1: none); sets `through_folder` when
  // that opened it. Any failure there is left to the path, which gives the failure its reason.
  int Open(int folder, bool& through_folder) const noexcept {
    if (folder >= 0) {
      const int fd = ::openat(folder, kElementFileName, kElementFileFlags);
      through_folder = fd >= 0;
      if (fd >= 0) return fd;
    }
    through_folder = false;
    return ::open(path_, kElementFileFlags);
  }

  // True while the handle still names the library's folder; once it does not, it is never
  // used again.
  bool IsTheFolder() noexcept { return folder_.StillHeld(); }

 private:
  char path_[PATH_MAX + 1];
  std::size_t length_;  // 0: the path does not fit
  HeldFolder folder_;
};

ElementFileBesideLibrary beside_library;

// Closes the descriptor on every way out of the reading step.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }
  int get() const noexcept { return fd_; }
  void Close() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Where the element file of this call is, and how it was found before it was read.
struct ElementFileAt {
  const char* path;                  // for the descriptions, and the way when there is no handle
  ElementFileBesideLibrary* beside;  // nullptr: the test seam's path
  int folder;                        // the handle the name is looked up in; -1: none
  const char* name;                  // the name there
};

ElementFileAt LocateElementFile() {
  const char* path = testing_path.load(std::memory_order_acquire);
  if (path != nullptr) return ElementFileAt{path, nullptr, AT_FDCWD, path};
  ElementFileBesideLibrary* beside = &beside_library;
  if (beside->path() == nullptr) {
    ThrowFileNotFound("Planet.dat",
                      "the folder of the library has too long a path; install it "
                      "in a shorter one");
  }
  return ElementFileAt{beside->path(), beside, beside->Folder(), kElementFileName};
}

// The status taken before the read, and the moment the read began.
struct StatusBeforeRead {
  bool taken = false;
  FileStatus status{};
  timespec read_moment{};
};

// True when `before` proves the `got` bytes that were read from the open file: the open file is
// the one the status call found, unchanged since, a regular file of that size on a file system of
// nanosecond times, found through the library's folder while that is still held, with times not
// in the future and its change time at least the racy window before the read began.
// What one read from the open file gave: its descriptor, the bytes read, and whether it was
// opened through the library's folder handle.
struct OpenedRead {
  int fd;
  std::size_t got;
  bool through_folder;
};

bool StatusProvesTheBytes(const StatusBeforeRead& before, const OpenedRead& read,
                          const ElementFileAt& at) noexcept {
  const auto [fd, got, through_folder] = read;
  if (!before.taken) return false;
  // The open file's status, by the same status call as the name's.
  struct stat open_file {};
  if (status_call.load(std::memory_order_acquire)(fd, "", &open_file, AT_EMPTY_PATH) != 0 ||
      !SameStatus(StatusOf(open_file), before.status)) {
    return false;
  }
  const FileStatus& s = before.status;
  if (!S_ISREG(s.mode) || static_cast<std::size_t>(s.size) != got) return false;
  if (!NotLater(s.modified, before.read_moment) || !NotLater(s.changed, before.read_moment)) {
    return false;
  }
  const long window = RacyWindowNanoseconds();
  if (window == 0 || !NotLater(s.changed, Before(before.read_moment, window))) return false;
  if (!KeepsNanosecondTimes(fd)) return false;
  if (at.beside != nullptr && !(through_folder && at.beside->IsTheFolder())) return false;
  return true;
}

// Reads the open file as a regular file of the size that fstat gives (at most kMaxFileBytes)
// from its start, into `stack_buffer` or, when it is larger, into `heap_buffer`; closes it and
// gives the text.
std::string_view ReadMeasured(FileDescriptor& file, const char* path,
                              char (&stack_buffer)[kStackBufferSize],
                              std::unique_ptr<char[]>& heap_buffer) {
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) ThrowFileNotFound(path, std::strerror(errno));
  if (!S_ISREG(status.st_mode)) ThrowFileNotFound(path, "not a regular file");

  const auto file_size = static_cast<std::size_t>(status.st_size);
  const std::size_t wanted = file_size < kMaxFileBytes ? file_size : kMaxFileBytes;
  char* buffer = stack_buffer;
  if (wanted > sizeof(stack_buffer)) {
    heap_buffer = std::make_unique<char[]>(wanted);
    buffer = heap_buffer.get();
  }
  // A regular file gives all it has to one read; the loop covers a file that is being written.
  std::size_t got = 0;
  while (got < wanted) {
    const ssize_t n = ::pread(file.get(), buffer + got, wanted - got, static_cast<off_t>(got));
    if (n == 0) break;  // the file shrank since it was measured
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileNotFound(path, std::strerror(errno));
    }
    got += static_cast<std::size_t>(n);
  }
  file.Close();  // closed before any value is parsed or computed
  return std::string_view(buffer, got);
}

// The reading path: opens the file, reads it in one go, closes it and parses it unless its bytes
// are those kept; keeps them with `before` as their proof when that proves them.
ElementTable ReadAndParse(double T, PlanetSet planets, const ElementFileAt& at,
                          const StatusBeforeRead& before) {
  LastElementFile& last = last_file;
  last.proven = false;

  bool through_folder = false;
  FileDescriptor file(at.beside != nullptr ? at.beside->Open(at.folder, through_folder)
                                           : ::open(at.path, kElementFileFlags));
  if (file.get() < 0) ThrowFileNotFound(at.path, std::strerror(errno));

  // The usual case without measuring the file first: one read from its start into the stack
  // buffer, which a regular file answers with all it has when that is less than the buffer.
  // Reading at an offset fails at once for a pipe or a terminal, and a folder refuses it; a
  // device that gives nothing or fills the buffer, a file that does not fit, and every failure
  // take the measured way, which tells them apart as it always has.
  char stack_buffer[kStackBufferSize];
  ssize_t n;
  do {
    n = ::pread(file.get(), stack_buffer, sizeof(stack_buffer), 0);
  } while (n < 0 && errno == EINTR);
  const bool short_read = n > 0 && static_cast<std::size_t>(n) < sizeof(stack_buffer);
  const std::size_t got = short_read ? static_cast<std::size_t>(n) : 0;
  const bool proven =
      short_read && StatusProvesTheBytes(before, {file.get(), got, through_folder}, at);

  const bool same_as_last =
      short_read && last.size == got && std::memcmp(last.bytes, stack_buffer, got) == 0;
  if (same_as_last) {
    // The bytes of the last file that this thread measured and parsed: the numbers are kept.
    file.Close();
    last.status = before.status;
    last.proven = proven;
    return EvaluateElements(last.records, T, planets);
  }
  // New bytes from the folder's handle are taken only while it still is the library's folder;
  // otherwise the file is read again by its path.
  if (through_folder && !at.beside->IsTheFolder()) {
    file.Close();
    return ReadAndParse(T, planets, ElementFileAt{at.path, at.beside, -1, at.name},
                        StatusBeforeRead{});
  }

  // New bytes are parsed only from a file that is what it seems: a regular file of the size that
  // was read. Anything else is read again the measured way.
  std::unique_ptr<char[]> heap_buffer;
  std::string_view text;
  struct stat status {};
  if (short_read && ::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) &&
      static_cast<std::size_t>(status.st_size) == got) {
    file.Close();  // closed before any value is parsed or computed
    text = std::string_view(stack_buffer, got);
  } else {
    text = ReadMeasured(file, at.path, stack_buffer, heap_buffer);
  }

  if (text.data() != stack_buffer || text.empty()) return ParseElements(text, T, at.path);
  if (last.size != text.size() || std::memcmp(last.bytes, text.data(), text.size()) != 0) {
    last.size = 0;  // kept again only once the new bytes have parsed
    ParseRecords(text, at.path, last.records);
    std::memcpy(last.bytes, text.data(), text.size());
    last.size = text.size();
  }
  last.status = before.status;
  last.proven = proven && text.size() == got;
  return EvaluateElements(last.records, T, planets);
}

}  // namespace

ElementTable ParseElements(std::string_view text, double T, std::string_view file_name) {
  ElementRecords records;
  ParseRecords(text, file_name, records);
  return EvaluateElements(records, T);
}

std::size_t ElementFilePath(char* buffer, std::size_t capacity) noexcept {
  const char* module = LoadedModuleName();
  // The folder as the loader names the module; Linux separates with "/".
  std::size_t folder = 0;
  if (module != nullptr) {
    const char* slash = std::strrchr(module, '/');
    if (slash != nullptr) folder = static_cast<std::size_t>(slash - module) + 1;
  }
  const char* prefix = folder > 0 ? module : "./";
  if (folder == 0) folder = 2;
  const std::size_t length = folder + sizeof(kElementFileName) - 1;
  if (length + 1 > capacity) return 0;
  std::memcpy(buffer, prefix, folder);
  std::memcpy(buffer + folder, kElementFileName, sizeof(kElementFileName));
  return length;
}

void SetElementFileForTesting(const char* path) noexcept { testing_path.store(path); }

void SetFileStatusForTesting(FileStatusCall call) noexcept {
  status_call.store(call != nullptr ? call : &SystemFileStatus, std::memory_order_release);
}

ElementTable ReadElementTable(double T, PlanetSet planets) {
  const ElementFileAt at = LocateElementFile();
  // One status call on the name, through the folder's handle: no descriptor is allocated. The
  // same status as that of the bytes kept proves them the file's bytes still.
  StatusBeforeRead before;
  struct stat status {};
  if (at.folder != -1 &&
      status_call.load(std::memory_order_acquire)(at.folder, at.name, &status, 0) == 0) {
    before.taken = true;
    before.status = StatusOf(status);
    const LastElementFile& last = last_file;
    if (last.proven && SameStatus(before.status, last.status)) {
      return EvaluateElements(last.records, T, planets);
    }
    if (::clock_gettime(CLOCK_REALTIME, &before.read_moment) != 0) before.taken = false;
  }
  return ReadAndParse(T, planets, at, before);
}

}  // namespace nuvari
