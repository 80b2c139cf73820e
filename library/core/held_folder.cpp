#include "library/core/held_folder.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace nuvari {
namespace {

// Moves a new descriptor up to a number near the top of the first 1024 (or of a lower limit of
// open descriptors), and keeps the number it has when none is free there. No higher: the kernel's
// descriptor table of a process grows to its highest number, and every fork copies it.
int MovedUp(int fd) noexcept {
  rlim_t top = 1024;
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < top) top = limit.rlim_cur;
  const auto floor = static_cast<int>(top - top / 16);  // 960 under the usual limits
  if (fd >= floor) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, floor);
  if (moved < 0) return fd;
  ::close(fd);
  return moved;
}

}  // namespace

HeldFolder::~HeldFolder() {
  // A call still under way takes the path from here on.
  const int fd = state_.exchange(kGivenUp, std::memory_order_acq_rel);
  if (fd >= 0 && IsTheHandle(fd)) ::close(fd);
}

int HeldFolder::Get(std::string_view folder) noexcept {
  const int state = state_.load(std::memory_order_acquire);
  if (state == kNotOpened) return Open(folder);
  return state >= 0 ? state : -1;
}

bool HeldFolder::StillHeld() noexcept {
  int fd = state_.load(std::memory_order_acquire);
  if (fd < 0) return false;
  if (IsTheHandle(fd)) return true;
  state_.compare_exchange_strong(fd, kGivenUp, std::memory_order_relaxed);
  return false;
}

int HeldFolder::Open(std::string_view folder) noexcept {
  int state = kNotOpened;
  if (!state_.compare_exchange_strong(state, kOpening, std::memory_order_acquire)) {
    return state >= 0 ? state : -1;
  }
  int fd = -1;
  if (folder.size() <= PATH_MAX) {
    char name[PATH_MAX + 1];
    std::memcpy(name, folder.data(), folder.size());
    name[folder.size()] = '\0';
    fd = ::open(name, O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd >= 0) {
    fd = MovedUp(fd);
    struct stat status {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) && flags != -1) {
      device_ = status.st_dev;
      inode_ = status.st_ino;
      status_flags_ = flags;
      state = kOpening;
      // Fails only when the library is being unloaded meanwhile.
      if (state_.compare_exchange_strong(state, fd, std::memory_order_release)) return fd;
    }
    ::close(fd);
  }
  state = kOpening;
  state_.compare_exchange_strong(state, kGivenUp, std::memory_order_relaxed);
  return -1;
}

bool HeldFolder::IsTheHandle(int fd) const noexcept {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISDIR(status.st_mode) || status.st_dev != device_ ||
      status.st_ino != inode_) {
    return false;
  }
  const int descriptor_flags = ::fcntl(fd, F_GETFD);
  return ::fcntl(fd, F_GETFL) == status_flags_ && descriptor_flags != -1 &&
         (descriptor_flags & FD_CLOEXEC) != 0;
}

}  // namespace nuvari
