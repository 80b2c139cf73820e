#pragma once
// autocall's standard input and output, read and written with the system calls themselves so
// that every failure is seen: a response that cannot be written, or input that cannot be read,
// raises StreamError instead of being passed over. A descriptor that is not ready (a
// non-blocking pipe, empty or full) is waited for.
#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace autocall {

// What could not be read or written and why, as "cannot write to standard output: No space
// left on device".
class StreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws unless `fd` (standard input or output) is open for reading, or for writing when
// `writing`, before anything else of the process may take its number.
void RequireOpen(int fd, bool writing);

// Reads what has arrived on `fd` into `buffer`, waiting while nothing has: the count of bytes,
// 0 at the end of the input.
std::size_t ReadSome(int fd, char* buffer, std::size_t size);

// Writes `text` and then `end` whole, waiting while `fd` has no room.
void WriteAll(int fd, std::string_view text, std::string_view end = {});

}  // namespace autocall
