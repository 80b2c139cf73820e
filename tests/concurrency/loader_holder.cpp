// A library whose constructor keeps its loading under way until it is let go, so that the thread
// that loads it holds the loader's lock meanwhile (for tests of a fork at that moment).
// NUVARI_LOADER_HOLDER_FDS names two descriptors, "WAIT,STARTED": the constructor writes 'h' to
// STARTED, then waits for one byte on WAIT. Without the variable it does nothing.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

[[gnu::constructor]] void HoldTheLoading() {
  const char* fds = std::getenv("NUVARI_LOADER_HOLDER_FDS");
  int wait_fd = -1, started_fd = -1;
  if (fds == nullptr || std::sscanf(fds, "%d,%d", &wait_fd, &started_fd) != 2) return;
  char byte = 'h';
  if (::write(started_fd, &byte, 1) != 1) return;
  while (::read(wait_fd, &byte, 1) < 0) {
  }
}

}  // namespace
