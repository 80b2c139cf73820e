#include "tools/nuvari/messages.h"

#include <fmt/format.h>

#include <algorithm>

namespace nuvari_cli {

namespace {

// The code point of the UTF-8 sequence at the start of `s` and its length in bytes, or a length
// of 0 when the bytes there are no well-formed sequence (overlong forms, surrogates and values
// past U+10FFFF are not).
struct Decoded {
  char32_t code = 0;
  std::size_t length = 0;
};

Decoded DecodeUtf8(std::string_view s) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(0);
  if (b0 < 0x80) return {b0, 1};
  std::size_t length = 0;
  char32_t code = 0, least = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    code = b0 & 0x1F;
    least = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    code = b0 & 0x0F;
    least = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    code = b0 & 0x07;
    least = 0x10000;
  } else {
    return {};
  }
  if (s.size() < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {};
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

// Characters that move the cursor, change the terminal's state or reorder what is shown.
bool Steers(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F || c == 0x2028 ||
         c == 0x2029 || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string Escaped(char32_t c) {
  switch (c) {
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      break;
  }
  return c < 0x80 ? fmt::format("\\x{:02x}", static_cast<unsigned>(c))
                  : fmt::format("\\u{:04x}", static_cast<unsigned>(c));
}

// A text as shown in a message, and how many characters it held.
struct Echo {
  std::string shown;
  std::size_t characters = 0;
  bool cut = false;
};

Echo EchoOf(std::string_view text) {
  Echo echo;
  std::size_t columns = 0;
  while (!text.empty()) {
    const Decoded d = DecodeUtf8(text);
    std::string piece;
    std::size_t width = 1;  // a character of the text takes one column
    std::size_t length = d.length;
    if (length == 0) {
      piece = fmt::format("\\x{:02x}", static_cast<unsigned char>(text.front()));
      width = piece.size();
      length = 1;
    } else if (Steers(d.code)) {
      piece = Escaped(d.code);
      width = piece.size();
    } else {
      piece = std::string(text.substr(0, length));
    }
    text.remove_prefix(length);
    ++echo.characters;
    if (!echo.cut && columns + width > kEchoLimit) echo.cut = true;
    if (!echo.cut) {
      echo.shown += piece;
      columns += width;
    }
  }
  if (echo.cut) echo.shown += "...";
  return echo;
}

}  // namespace

std::string Shown(std::string_view text) { return EchoOf(text).shown; }

std::string Quoted(std::string_view text) {
  const Echo echo = EchoOf(text);
  if (!echo.cut) return "'" + echo.shown + "'";
  return fmt::format("'{}' ({} characters)", echo.shown, echo.characters);
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
  // Three rows of the table of distances between the prefixes of a and b.
  std::vector<std::size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        row[j] = std::min(row[j], before[j - 2] + 1);
      }
    }
    std::swap(before, last);
    std::swap(last, row);
  }
  return last[b.size()];
}

std::optional<std::size_t> NearestKey(std::string_view key, const std::vector<std::string>& keys) {
  // Texts far longer than any name are no slip of a name.
  constexpr std::size_t kLongestKey = 64;
  if (key.empty() || key.size() > kLongestKey) return std::nullopt;
  const std::size_t allowed = std::clamp<std::size_t>(key.size() / 3, 1, 3);
  std::optional<std::size_t> best;
  std::size_t best_distance = allowed + 1;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::size_t longer = std::max(key.size(), keys[i].size());
    const std::size_t shorter = std::min(key.size(), keys[i].size());
    if (longer - shorter >= best_distance) continue;  // so many edits at least
    const std::size_t d = EditDistance(key, keys[i]);
    if (d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

std::string DidYouMean(std::string_view name) {
  return name.empty() ? std::string() : fmt::format(" (did you mean {}?)", name);
}

}  // namespace nuvari_cli
