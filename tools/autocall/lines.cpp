/*
 * Bytes gather in line_ across calls until a break or the end of input hands them on and resets
 * the state.
 */
#include "tools/autocall/lines.h"

namespace autocall {
namespace {

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r") == text.npos; }

}  // namespace

void LineSplitter::Feed(std::string_view bytes, const Handler& handle) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    Take(bytes.substr(0, end));
    if (end == bytes.npos) return;
    End(handle);
    bytes.remove_prefix(end + 1);
  }
}

void LineSplitter::Finish(const Handler& handle) { End(handle); }

void LineSplitter::Take(std::string_view piece) {
  if (!too_long_ && line_.size() + piece.size() <= max_bytes_) {
    line_.append(piece);
    return;
  }
  if (!too_long_) {
    too_long_ = true;
    // Judged before the clear, since blank_ is not updated while the text is still stored.
    blank_ = IsBlank(line_);
    line_.clear();
  }
  blank_ = blank_ && IsBlank(piece);
}

void LineSplitter::End(const Handler& handle) {
  // The view points into line_, cleared just below, so the handler must copy what it keeps.
  if (too_long_ ? !blank_ : !IsBlank(line_)) handle(InputLine{line_, too_long_});
  line_.clear();
  too_long_ = false;
  blank_ = true;
}

}  // namespace autocall
