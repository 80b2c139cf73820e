#pragma once
// The one error type of the library's computations. A computation throws it; the boundary of
// every public method of the component turns its kind into the failure code and the thread's
// error information.
#include <exception>
#include <string>

namespace nuvari {

enum class ErrorKind {
  kTypeMismatch,  // a strict date or time field, or an element-file field, is not a number
  kOverflow,      // a value converted to int16 lies outside -32768..32767
  kFileNotFound,  // the element file is missing or cannot be opened
  kInputPastEnd,  // the element file ends before the eighth record is complete
  kInvalidCall,   // an argument the method cannot work with (planet number, a method not built)
};

class RuntimeError : public std::exception {
 public:
  RuntimeError(ErrorKind kind, std::string description)
      : kind_(kind), description_(std::move(description)) {}

  ErrorKind kind() const noexcept { return kind_; }
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  ErrorKind kind_;
  std::string description_;
};

[[noreturn]] void ThrowTypeMismatch(std::string description);
[[noreturn]] void ThrowOverflow(std::string description);
[[noreturn]] void ThrowInvalidCall(std::string description);

}  // namespace nuvari
