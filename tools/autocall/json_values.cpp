/*
 * Converts values between JSON and the types that a dispatched call takes and returns. A Variable
 * holds one argument: Set fills it from JSON, Reference lends its storage to the call, and Value
 * turns it back into JSON, so that what the call wrote can be shown. Conversions that fail fill in
 * a Refusal, and the result of a call goes through ResultJson.
 */
#include "tools/autocall/json_values.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace autocall {

using component::VarType;

// JSON has no numbers for these three values, so they travel as text. JsonNumber takes the same
// spellings back.
Json NumberJson(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return value;  // written with the shortest text that reads back to the same double
}

// Widening alone would show digits the float never had: 0.1f becomes 0.10000000149011612. Going
// through the float's own shortest text gives 0.1.
Json FloatJson(float value) {
  if (!std::isfinite(value)) return NumberJson(static_cast<double>(value));
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  if (ec != std::errc()) return static_cast<double>(value);
  // The float's shortest text, kept as the double it reads as.
  double shortest = 0.0;
  std::from_chars(text, end, shortest);
  return shortest;
}

// Leaves out untouched when it returns false. Text counts only in the three exact spellings, so
// "1.5" in quotes is refused.
bool JsonNumber(const Json& value, double* out) {
  if (value.is_number()) {
    *out = value.get<double>();
    return true;
  }
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    if (s == "NaN") {
      *out = std::numeric_limits<double>::quiet_NaN();
      return true;
    }
    if (s == "Infinity" || s == "-Infinity") {
      *out = s[0] == '-' ? -std::numeric_limits<double>::infinity()
                         : std::numeric_limits<double>::infinity();
      return true;
    }
  }
  return false;
}

bool JsonWhole16(const Json& value, std::int16_t* out, const std::string& name, Refusal* why) {
  double number = 0.0;
  // The check for a number comes first because JsonNumber would also accept "Infinity", which
  // equals its own floor. 3.0 counts as whole, 1.5 does not.
  if (!value.is_number() || !JsonNumber(value, &number) || number != std::floor(number)) {
    *why = {component::kDispTypeMismatch, "dispatch",
            "argument '" + name + "' must be a whole number from -32768 to 32767"};
    return false;
  }
  // Must come before the cast, which is undefined for a value that does not fit. 40000 ends here,
  // as an overflow and not a mismatch.
  if (number < -32768.0 || number > 32767.0) {
    *why = {component::kDispOverflow, "dispatch",
            "argument '" + name +
                "' lies outside -32768..32767; it must be a whole number in that range"};
    return false;
  }
  *out = static_cast<std::int16_t>(number);
  return true;
}

Json ResultJson(const component::Variant& result) {
  switch (result.type) {
    case VarType::kDouble:
      return NumberJson(result.float64);
    case VarType::kFloat:
      return FloatJson(result.float32);
    case VarType::kInt16:
      return result.int16;
    case VarType::kBool:
      return result.boolean == component::kTrue16;
    case VarType::kText:
      return component::Utf8FromUtf16(component::TextView(result.text));
    default:
      return nullptr;  // an empty object, or no result
  }
}

// Takes the text and the object away from the other variable, so that its destructor does not
// release them a second time.
Variable::Variable(Variable&& other) noexcept
    : type(other.type),
      name(std::move(other.name)),
      number(other.number),
      single(other.single),
      whole(other.whole),
      text(std::exchange(other.text, nullptr)),
      object(std::exchange(other.object, nullptr)) {}

Variable::~Variable() {
  component::TextFree(text);
  // The variable owns one reference to its object.
  if (object != nullptr) object->Release();
}

// The variant refers to this variable's own members, so the variable must stay alive and in place
// while the variant is in use.
component::Variant Variable::Reference() {
  switch (type) {
    case VarType::kDouble:
      return component::VariantRef(&number);
    case VarType::kFloat:
      return component::VariantRef(&single);
    case VarType::kInt16:
      return component::VariantRef(&whole);
    case VarType::kBool:
      // A flag shares its 16-bit storage with kInt16; only the type of the reference differs.
      return component::VariantRefBool(&whole);
    case VarType::kText:
      return component::VariantRef(&text);
    case VarType::kObject:
      return component::VariantRef(&object);
    default:
      return component::Variant();
  }
}

// The numbers an argument of type double or float takes.
constexpr char kNumberForm[] = "a number, such as 1.5, or \"NaN\", \"Infinity\" or \"-Infinity\"";

// A refused value leaves the variable as it was, which is why a response to a refused argument
// still shows its starting value.
bool Variable::Set(const Json& value, Refusal* why) {
  // Returns false, so that a case can fill in the reason and fail in one expression.
  const auto mismatch = [&](const char* expected) {
    *why = {component::kDispTypeMismatch, "dispatch",
            "argument '" + name + "' must be " + expected};
    return false;
  };
  switch (type) {
    case VarType::kDouble:
      return JsonNumber(value, &number) || mismatch(kNumberForm);
    case VarType::kFloat: {
      double d = 0.0;
      if (!JsonNumber(value, &d)) return mismatch(kNumberForm);
      single = static_cast<float>(d);
      return true;
    }
    case VarType::kInt16:
      return JsonWhole16(value, &whole, name, why);
    case VarType::kBool:
      if (value.is_boolean()) {
        whole = value.get<bool>() ? component::kTrue16 : component::kFalse16;
        return true;
      }
      // The number is stored as given: 1 stays 1 and is not turned into the -1 that means true.
      if (value.is_number()) return JsonWhole16(value, &whole, name, why);
      return mismatch("true, false or a whole number from -32768 to 32767 (true is -1)");
    case VarType::kText:
      if (!value.is_string()) return mismatch("a string in double quotes");
      component::TextFree(text);
      // Cleared before the new text is made: if that throws, the destructor must not free the old
      // text again.
      text = nullptr;
      text = component::TextAlloc(component::Utf16FromUtf8(value.get_ref<const std::string&>()));
      return true;
    case VarType::kObject:
      // No object can be written in JSON, so null is the only value accepted, and it changes
      // nothing.
      return value.is_null() || mismatch("null");
    default:
      return mismatch("of a supported type");
  }
}

Json Variable::Value() const {
  switch (type) {
    case VarType::kDouble:
      return NumberJson(number);
    case VarType::kFloat:
      return FloatJson(single);
    case VarType::kInt16:
      return whole;
    case VarType::kBool:
      if (whole == component::kTrue16) return true;
      if (whole == component::kFalse16) return false;
      return whole;  // a caller's 1 stays 1: only -1 is true
    case VarType::kText:
      return component::Utf8FromUtf16(component::TextView(text));
    default:
      // An object has no form in JSON and is shown as null.
      return nullptr;
  }
}

}  // namespace autocall
