#include "tools/autocall/request_json.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace autocall {
namespace {

// Builds a Request from the parser's events, keeping track of where in the text they arise.
class RequestReader final : public nlohmann::json_sax<Json> {
 public:
  explicit RequestReader(Request* out) : out_(out) {}

  bool null() override { return Value(nullptr); }
  bool boolean(bool value) override { return Value(value); }
  bool number_integer(number_integer_t value) override { return Value(value); }
  bool number_unsigned(number_unsigned_t value) override { return Value(value); }
  bool number_float(number_float_t value, const string_t&) override { return Value(value); }
  bool string(string_t& value) override {
    if (depth_ == 1 && out_->is_object && top_ == Top::kMember) {
      out_->has_member = true;
      out_->member_is_string = true;
      out_->member = std::move(value);
      return true;
    }
    return Value(std::move(value));
  }
  bool binary(binary_t&) override { return Value(Json::array()); }

  bool start_object(std::size_t) override {
    if (depth_ == 0) {
      out_->is_object = true;
    } else if (depth_ == 1 && out_->is_object && Slot() != nullptr) {
      *Slot() = RequestPart{true, true, {}};
      index_.clear();
      filling_ = Slot();
    } else {
      Value(Json::array());
    }
    ++depth_;
    return true;
  }
  bool end_object() override { return End(); }
  bool start_array(std::size_t) override {
    Value(Json::array());
    ++depth_;
    return true;
  }
  bool end_array() override { return End(); }

  bool key(string_t& name) override {
    if (depth_ == 1 && out_->is_object) {
      top_ = name == "member" ? Top::kMember
             : name == "args" ? Top::kArgs
             : name == "put"  ? Top::kPut
                              : Top::kOther;
    } else if (depth_ == 2 && filling_ != nullptr) {
      const auto [at, added] = index_.try_emplace(name, filling_->members.size());
      if (added) filling_->members.emplace_back(std::move(name), nullptr);
      entry_ = at->second;
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  enum class Top : std::uint8_t { kOther, kMember, kArgs, kPut };

  RequestPart* Slot() {
    switch (top_) {
      case Top::kArgs:
        return &out_->args;
      case Top::kPut:
        return &out_->put;
      default:
        return nullptr;
    }
  }

  // A value (or the start of an array or object, as `Json::array()`) at the current place.
  bool Value(Json value) {
    if (depth_ == 1 && out_->is_object) {
      if (top_ == Top::kMember) {
        out_->has_member = true;
        out_->member_is_string = false;
        out_->member.clear();
      } else if (RequestPart* slot = Slot()) {
        *slot = RequestPart{true, false, {}};
      }
    } else if (depth_ == 2 && filling_ != nullptr) {
      filling_->members[entry_].second = std::move(value);
    }
    return true;
  }

  bool End() {
    if (--depth_ == 1) filling_ = nullptr;  // the end of "args" or "put" (or of another value)
    return true;
  }

  Request* out_;
  std::size_t depth_ = 0;           // the arrays and objects open at this place
  Top top_ = Top::kOther;           // the name of the request's member that is being read
  RequestPart* filling_ = nullptr;  // "args" or "put" while its object is read
  std::unordered_map<std::string, std::size_t> index_;  // its names' places in its members
  std::size_t entry_ = 0;                               // the place of its current name
};

}  // namespace

bool ReadRequest(std::string_view line, Request* out) {
  *out = Request();
  if (line.find('\0') != std::string_view::npos) return false;
  RequestReader reader(out);
  return Json::sax_parse(line, &reader);
}

}  // namespace autocall
