#pragma once
// autocall's input cut into request lines, each bounded in length, so that no line can make the
// host hold more than the bound however long it is.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace autocall {

// The longest request line, in bytes without its line break.
inline constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

// One line of the input: its text, or none when it was longer than the bound.
struct InputLine {
  std::string_view text;
  bool too_long = false;
};

// Cuts a byte stream, fed in pieces of any size, at its line breaks ('\n'). Blank lines (only
// spaces, tabs and carriage returns) are dropped. Of a line longer than the bound only the fact
// is kept: the rest of it is read away without being stored.
class LineSplitter {
 public:
  using Handler = std::function<void(const InputLine&)>;

  // Takes the room for the longest line at once, so that feeding never allocates.
  explicit LineSplitter(std::size_t max_bytes = kMaxLineBytes) : max_bytes_(max_bytes) {
    line_.reserve(max_bytes_);
  }

  // Hands each line that `bytes` completes to `handle`.
  void Feed(std::string_view bytes, const Handler& handle);
  // At the end of the input: hands on the last line when it had no line break.
  void Finish(const Handler& handle);

 private:
  void Take(std::string_view piece);
  void End(const Handler& handle);

  std::size_t max_bytes_;
  std::string line_;
  bool too_long_ = false;  // the current line passed the bound; line_ is then empty
  bool blank_ = true;      // the current line held only blanks so far (kept once too long)
};

}  // namespace autocall
