#pragma once
// A path handle of a folder that the library holds for itself while it is loaded.
#include <sys/types.h>

#include <atomic>
#include <string_view>

namespace nuvari {

// The process's descriptor table is the host's, and a host may close descriptors it did not open
// (a loop over all numbers, closefrom) and then open something under the same number, even the
// same folder again. So the handle (O_PATH: it gives no access to the folder's contents) is moved
// up high as soon as it is opened, where the host's own opens, which take the lowest free number,
// come last; and it is used, and closed at unloading, only while its number still gives what was
// taken: the same status flags, closed on exec, the same folder (device and inode). Once the
// number gives anything else, the handle is given up, never used and never closed: the number is
// the host's now.
//
// The handle is opened at its first use without a lock or a wait, since a fork may come at any
// moment and the child must not wait for a thread it does not have: a thread that finds another
// one opening it goes without it for that call.
class HeldFolder {
 public:
  constexpr HeldFolder() noexcept = default;
  ~HeldFolder();  // closes the handle while it is still the one taken
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;

  // The handle of `folder`, opened at the first call. -1 while another thread is opening it,
  // when it cannot be opened, and once it has been given up.
  int Get(std::string_view folder) noexcept;
  // True while the handle still is the one taken; gives it up for good when it is not.
  bool StillHeld() noexcept;

 private:
  static constexpr int kGivenUp = -1;
  static constexpr int kNotOpened = -2;
  static constexpr int kOpening = -3;

  int Open(std::string_view folder) noexcept;
  bool IsTheHandle(int fd) const noexcept;

  std::atomic<int> state_{kNotOpened};  // the handle, or one of the states above
  // What was taken; written only by the thread that opens the handle, before it publishes it.
  dev_t device_ = 0;
  ino_t inode_ = 0;
  int status_flags_ = 0;
};

}  // namespace nuvari
