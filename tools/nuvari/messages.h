#pragma once
// The pieces of nuvari's messages: a value echoed so that it shows as what was typed and cannot
// steer the terminal, and the nearest known name to a near miss.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvari_cli {

// Characters of an echoed value shown before it is cut.
inline constexpr std::size_t kEchoLimit = 60;

// `text` as a message shows it: control characters (C0, DEL and C1),
// the characters that reorder text on the screen (U+200E, U+200F, U+2028, U+2029, U+202A to
// U+202E, U+2066 to U+2069) and bytes that are not UTF-8 escaped (\n, \x1b, \u202e, \xff);
// a value of more than kEchoLimit characters is cut after them, marked "...".
std::string Shown(std::string_view text);
// The same between single quotes, the length of a value cut said after them:
// 'aaaa...' (5000 characters).
std::string Quoted(std::string_view text);

// Edits between two texts, byte by byte: insertions, deletions, substitutions and swaps of two
// neighbours (so "dyas" is one edit from "days").
std::size_t EditDistance(std::string_view a, std::string_view b);

// The index of the key nearest `key` among `keys`, when it is near enough to be a slip: a third
// of the key's length in edits, at least 1 and at most 3 (the first of equals).
std::optional<std::size_t> NearestKey(std::string_view key, const std::vector<std::string>& keys);

// " (did you mean NAME?)", or empty for no name.
std::string DidYouMean(std::string_view name);

}  // namespace nuvari_cli
