/*
 * Moves bytes between descriptors and memory with raw poll, read and writev calls. A transfer is
 * tried first and poll is used only after the kernel reports that it would block, so blocking and
 * non-blocking descriptors share one path. Interrupted calls are repeated, and other failures
 * leave through Fail as a StreamError. The wording for EBADF relies on RequireOpen having accepted
 * the descriptor earlier.
 */
#include "tools/autocall/streams.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace autocall {
namespace {

std::string Doing(int fd, bool writing) {
  const std::string what = fd == STDIN_FILENO    ? "standard input"
                           : fd == STDOUT_FILENO ? "standard output"
                                                 : "descriptor " + std::to_string(fd);
  return writing ? "cannot write to " + what : "cannot read " + what;
}

[[noreturn]] void Fail(int fd, bool writing, int error) {
  std::string why = std::strerror(error);
  // A descriptor that is open (RequireOpen saw to that) but refuses the transfer was opened for
  // the other direction.
  if (error == EBADF) why = writing ? "it is not open for writing" : "it is not open for reading";
  throw StreamError(Doing(fd, writing) + ": " + why);
}

// Waits until `fd` is ready (or in error, which the next transfer then reports).
void AwaitReady(int fd, bool writing) {
  pollfd ready{fd, static_cast<short>(writing ? POLLOUT : POLLIN), 0};
  while (::poll(&ready, 1, -1) < 0) {
    if (errno != EINTR) Fail(fd, writing, errno);
  }
}

bool NotReady(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

void RequireOpen(int fd, bool writing) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) throw StreamError(Doing(fd, writing) + ": it is closed");
  const int mode = flags & O_ACCMODE;
  // O_RDWR equals neither constant, so it passes in both directions. O_PATH is tested apart
  // because such a descriptor allows no transfer, whatever its mode bits say.
  if ((flags & O_PATH) != 0 || mode == (writing ? O_RDONLY : O_WRONLY)) Fail(fd, writing, EBADF);
}

std::size_t ReadSome(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t count = ::read(fd, buffer, size);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (NotReady(errno)) {
      AwaitReady(fd, false);
    } else if (errno != EINTR) {
      Fail(fd, false, errno);
    }
  }
}

void WriteAll(int fd, std::string_view text, std::string_view end) {
  iovec pieces[2] = {{const_cast<char*>(text.data()), text.size()},
                     {const_cast<char*>(end.data()), end.size()}};
  iovec* next = pieces;
  int left = 2;
  for (;;) {
    // Dropping empty pieces first means writev is never asked for zero bytes, so a count of 0
    // below can be treated as an error.
    while (left > 0 && next->iov_len == 0) {
      ++next;
      --left;
    }
    if (left == 0) return;
    const ssize_t count = ::writev(fd, next, left);
    if (count < 0) {
      if (NotReady(errno)) {
        AwaitReady(fd, true);
      } else if (errno != EINTR) {
        Fail(fd, true, errno);
      }
      continue;
    }
    if (count == 0) Fail(fd, true, EIO);  // took nothing of a transfer that was not empty
    auto written = static_cast<std::size_t>(count);
    // After a short write, whole pieces are dropped and the next is trimmed: 4 of 10 bytes taken
    // leaves the base 4 further on and 6 to go.
    while (left > 0 && written >= next->iov_len) {
      written -= next->iov_len;
      ++next;
      --left;
    }
    if (left > 0) {
      next->iov_base = static_cast<char*>(next->iov_base) + written;
      next->iov_len -= written;
    }
  }
}

}  // namespace autocall
