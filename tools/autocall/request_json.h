#pragma once
// A request line read into the parts that autocall acts on.
//
// Only "member", "args" and "put" of the request object are kept, and in "args" and "put" only
// each name with its value when that is a scalar: an array or an object there stands as an empty
// array, which no parameter accepts any more than the original. Nothing else of the line is
// stored, so reading it costs time and memory in proportion to its length, however its objects
// are nested or however many names they hold. As with a JSON object read whole, a repeated name
// keeps its first place and its last value.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/autocall/json_values.h"

namespace autocall {

struct RequestPart {
  bool present = false;
  bool is_object = false;
  std::vector<std::pair<std::string, Json>> members;  // when an object: its names in order
};

struct Request {
  bool is_object = false;
  bool has_member = false;
  bool member_is_string = false;
  std::string member;
  RequestPart args;
  RequestPart put;
};

// Reads a request line; false when it is not one JSON text (a raw zero byte included, which the
// parser would otherwise take for the end of the text).
bool ReadRequest(std::string_view line, Request* out);

}  // namespace autocall
