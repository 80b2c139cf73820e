#pragma once
// One request of autocall: reads a JSON request line, calls the member late-bound on a fresh
// object with every parameter as a by-reference variable passed as a named argument, and gives
// the JSON response line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component/guid.h"
#include "platform/component/hresult.h"
#include "platform/component/interfaces.h"

namespace autocall {

// The kind of a failure code, as a response's "kind" names it: type_mismatch, overflow,
// file_not_found, end_of_file, invalid_call, dispatch or other.
std::string KindOf(component::HResult code);

// The calling thread's error description, taken, or `fallback` when there is none.
std::string ErrorText(const std::string& fallback);

// Calls member `dispid` of `object` as autocall calls every member: each of `arguments` (the
// variables by reference, one per parameter in order) as a named argument naming its parameter,
// as a property get when `property_get`, else as a method. The member's failures come back as
// Invoke gives them: the code, `exception` and `arg_error`.
component::HResult InvokeWithNamedArguments(component::Dispatch& object, std::int32_t dispid,
                                            bool property_get,
                                            std::vector<component::Variant>& arguments,
                                            component::Variant& returned,
                                            component::ExceptionInfo& exception,
                                            std::uint32_t& arg_error);

// The response to a request that ran out of memory; a fixed text, to be written even when no
// memory is left to make one.
inline constexpr char kOutOfMemoryResponse[] =
    R"({"ok":false,"error":{"code":-2147024882,"kind":"other","description":"out of memory"},)"
    R"("args":{}})";

// The response to a line longer than `max_bytes`.
std::string TooLongResponse(std::size_t max_bytes);

// Answers a stream of requests for one class. The class is looked up and its library loaded at
// the first request and both are kept to the end of the stream (the class object is held), as
// are the type description and the members and parameters looked up by name, so that a request
// costs its call and not a load; every request still gets a fresh object.
class Host {
 public:
  explicit Host(component::Guid class_id);
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  // Gives the class object back and unloads the libraries nothing else holds.
  ~Host();

  // The response to one request line, as one line of JSON without its line break. A request that
  // runs out of memory is answered with kOutOfMemoryResponse; std::bad_alloc comes out only when
  // not even that text can be made.
  std::string Answer(std::string_view line);

  struct Stream;  // what the stream keeps from one request to the next

 private:
  std::string Respond(std::string_view line);

  component::Guid class_id_;
  std::unique_ptr<Stream> stream_;
};

}  // namespace autocall
