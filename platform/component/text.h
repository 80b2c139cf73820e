#pragma once
// Length-counted UTF-16 texts. A text is a pointer to char16_t data with its byte length in the
// four bytes just before the first character and a zero character after the last; a null pointer
// is the empty text. Texts are allocated and freed only here, so that a text one module writes
// into another's variable can be freed by the receiver.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace component {

using TextPtr = char16_t*;

// A new text holding `value`; throws std::bad_alloc when memory runs out.
TextPtr TextAlloc(std::u16string_view value);
// Frees a text from TextAlloc; null is allowed.
void TextFree(TextPtr text) noexcept;
// Number of characters; 0 for null.
std::uint32_t TextLength(const char16_t* text) noexcept;
// The characters of a text (empty for null). Valid until the text is freed.
std::u16string_view TextView(const char16_t* text) noexcept;

// UTF-8 <-> UTF-16 for hosts and tools. Invalid sequences become U+FFFD.
std::u16string Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::u16string_view utf16);

// Owning wrapper: frees its text when it goes.
class Text {
 public:
  Text() noexcept = default;
  explicit Text(std::u16string_view value) : text_(TextAlloc(value)) {}
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  Text(Text&& other) noexcept : text_(other.Release()) {}
  Text& operator=(Text&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  ~Text() { TextFree(text_); }

  // Takes ownership of a text allocated by TextAlloc.
  static Text Adopt(TextPtr text) noexcept {
    Text t;
    t.text_ = text;
    return t;
  }

  std::u16string_view view() const noexcept { return TextView(text_); }
  const char16_t* get() const noexcept { return text_; }
  // The variable itself, for passing by reference; the old text stays owned by the variable.
  TextPtr* address() noexcept { return &text_; }
  TextPtr Release() noexcept {
    TextPtr t = text_;
    text_ = nullptr;
    return t;
  }
  void Reset(TextPtr text = nullptr) noexcept {
    TextFree(text_);
    text_ = text;
  }

 private:
  TextPtr text_ = nullptr;
};

}  // namespace component
