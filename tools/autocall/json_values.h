#pragma once
// The JSON forms of autocall's values: numbers with their texts for not-a-number and the
// infinities, the by-reference variables of a call set from a request's arguments and written
// back into its response, and the function result.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/component/hresult.h"
#include "platform/component/interfaces.h"
#include "platform/component/text.h"
#include "platform/component/variant.h"

namespace autocall {

using Json = nlohmann::ordered_json;

// A request that cannot be carried out; becomes the error of its response.
struct Refusal {
  component::HResult code;
  std::string kind;
  std::string description;
};

// A double as JSON: a number with the shortest text that reads back to it, or "NaN",
// "Infinity", "-Infinity".
Json NumberJson(double value);
// A float as the double that its own shortest text reads as.
Json FloatJson(float value);
// A JSON number (or "NaN", "Infinity", "-Infinity") as a double; false for anything else.
bool JsonNumber(const Json& value, double* out);
// A whole JSON number within int16; a refusal naming the argument otherwise.
bool JsonWhole16(const Json& value, std::int16_t* out, const std::string& name, Refusal* why);
// The function result of a call (null for an empty object or no result).
Json ResultJson(const component::Variant& result);

// One parameter's variable, of its declared type; owns its text and object.
struct Variable {
  component::VarType type = component::VarType::kEmpty;
  std::string name;
  double number = 0.0;
  float single = 0.0f;
  std::int16_t whole = 0;
  component::TextPtr text = nullptr;
  component::Dispatch* object = nullptr;

  Variable() = default;
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;
  Variable(Variable&& other) noexcept;
  ~Variable();

  // A by-reference variant pointing at this variable.
  component::Variant Reference();
  // Sets the variable from a request's JSON value; false with the refusal when it does not fit.
  bool Set(const Json& value, Refusal* why);
  // The variable's value for the response.
  Json Value() const;
};

}  // namespace autocall
