#pragma once
// One request of autocall: reads a JSON request line, calls the member late-bound on a fresh
// object with every parameter as a by-reference variable passed as a named argument, and gives
// the JSON response line.
#include <string>
#include <string_view>

#include "platform/component/guid.h"

namespace autocall {

// The calling thread's error description, taken, or `fallback` when there is none.
std::string ErrorText(const std::string& fallback);

class Host {
 public:
  explicit Host(component::Guid class_id) : class_id_(class_id) {}

  // The response to one request line, as one line of JSON without its line break.
  std::string Answer(std::string_view line);

 private:
  component::Guid class_id_;
};

}  // namespace autocall
