#pragma once
// Reading the caller's text variables and writing result texts into them.
#include <cstddef>
#include <string_view>

#include "platform/component/text.h"
#include "platform/component/variant.h"

namespace nuvari {

// The interface's truth values: true is -1, false is 0; only -1 counts as true.
using component::Bool16;
inline constexpr Bool16 kTrue = -1;
inline constexpr Bool16 kFalse = 0;
inline constexpr bool IsTrue(Bool16 value) noexcept { return value == kTrue; }

// The caller's text as it stands (empty for a null text).
inline std::u16string_view ReadText(const char16_t* variable) noexcept {
  return component::TextView(variable);
}

// True when `text` is exactly `flag` (case-sensitive, no blanks trimmed): the flags "Y", "W",
// "E", "S", "D", "N".
inline bool IsExactly(std::u16string_view text, std::u16string_view flag) noexcept {
  return text == flag;
}

// Writes a result text into the caller's text variable. The text that stood there is freed when
// the current method call ends (see CallScope), so views of input texts taken at the start of a
// call stay valid even when the caller passes one variable as both an input and an output.
// Outside a CallScope the old text is freed at once.
void WriteText(component::TextPtr& variable, std::u16string_view value);

// Lives for one public method call at its boundary; frees the texts that WriteText replaced.
class CallScope {
 public:
  CallScope() noexcept;
  ~CallScope();
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

  void Defer(component::TextPtr text);

 private:
  static constexpr std::size_t kInline = 32;
  component::TextPtr inline_[kInline] = {};
  std::size_t count_ = 0;
  component::TextPtr* overflow_ = nullptr;  // grows only past kInline replaced texts
  std::size_t overflow_count_ = 0;
  std::size_t overflow_capacity_ = 0;
  CallScope* outer_;
};

}  // namespace nuvari
