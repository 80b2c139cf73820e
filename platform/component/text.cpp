/*
 * Allocates and measures UTF-16 texts that carry their own byte length, and converts between UTF-8
 * and UTF-16. TextAlloc lays out one malloc block as a four-byte count, the characters and a
 * closing zero. Callers hold a pointer to the first character, so TextLength and TextFree step
 * back over the count to reach it. The converters work on ordinary strings and replace what they
 * cannot decode instead of failing.
 */
#include "platform/component/text.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace component {
namespace {

constexpr std::size_t kPrefixBytes = sizeof(std::uint32_t);

std::uint32_t* PrefixOf(const char16_t* text) noexcept {
  // The byte count lies just before the first character.
  return reinterpret_cast<std::uint32_t*>(const_cast<char*>(reinterpret_cast<const char*>(text)) -
                                          kPrefixBytes);
}

}  // namespace

TextPtr TextAlloc(std::u16string_view value) {
  const std::size_t bytes = value.size() * sizeof(char16_t);
  // The count field is 32 bits wide and holds bytes, so at most 2147483631 characters are
  // accepted; a much longer value would be stored with a truncated length.
  if (value.size() > (std::numeric_limits<std::uint32_t>::max() / sizeof(char16_t)) - 16) {
    throw std::bad_alloc();
  }
  void* block = std::malloc(kPrefixBytes + bytes + sizeof(char16_t));
  if (block == nullptr) throw std::bad_alloc();
  auto* prefix = static_cast<std::uint32_t*>(block);
  *prefix = static_cast<std::uint32_t>(bytes);
  auto* chars = reinterpret_cast<char16_t*>(static_cast<char*>(block) + kPrefixBytes);
  if (bytes != 0) std::memcpy(chars, value.data(), bytes);
  chars[value.size()] = u'\0';
  return chars;
}

void TextFree(TextPtr text) noexcept {
  if (text == nullptr) return;
  // The block starts at the count, so free must get that address and not the character pointer.
  std::free(PrefixOf(text));
}

std::uint32_t TextLength(const char16_t* text) noexcept {
  if (text == nullptr) return 0;
  // The count is in bytes: a stored 10 means 5 characters. Zero characters inside the text are
  // counted too.
  return *PrefixOf(text) / static_cast<std::uint32_t>(sizeof(char16_t));
}

std::u16string_view TextView(const char16_t* text) noexcept {
  if (text == nullptr) return {};
  return {text, TextLength(text)};
}

std::u16string Utf16FromUtf8(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    std::uint32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6) {
      len = 2;
    } else if ((c >> 4) == 0xE) {
      len = 3;
    } else if ((c >> 3) == 0x1E) {
      len = 4;
    }
    if (len > 1) {
      if (i + len > utf8.size()) {
        len = 1;
      } else {
        // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for lengths 2, 3 and 4. E2 82
        // AC starts as 0x2, then becomes 0x82 and 0x20AC.
        std::uint32_t v = c & (0xFFu >> (len + 1));
        bool ok = true;
        for (std::size_t k = 1; k < len; ++k) {
          const auto cc = static_cast<unsigned char>(utf8[i + k]);
          if ((cc >> 6) != 0x2) {
            ok = false;
            break;
          }
          v = (v << 6) | (cc & 0x3Fu);
        }
        const bool overlong =
            (len == 2 && v < 0x80) || (len == 3 && v < 0x800) || (len == 4 && v < 0x10000);
        if (ok && !overlong && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
          cp = v;
        } else {
          // Only the lead byte is consumed, so decoding resumes at the very next byte: E2 82 41
          // gives U+FFFD twice and then A.
          len = 1;
        }
      }
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      // U+1F600 leaves 0xF600 after the subtraction and becomes D83D DE00.
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

std::string Utf8FromUtf16(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    std::uint32_t cp = utf16[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00u);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace component
