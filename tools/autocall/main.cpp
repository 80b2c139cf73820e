// autocall PROGID: a late-bound host. Reads one JSON request per line on standard input, calls
// the member on a fresh object through Dispatch::Invoke with every parameter passed by reference
// as a named argument, and writes one JSON response per line.
// autocall --describe PROGID: prints the members with their parameters from the type library,
// one JSON line per member, read from the library file without creating an object.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component/activation.h"
#include "platform/component/error_info.h"
#include "platform/component/interfaces.h"
#include "platform/component/ptr.h"
#include "platform/component/text.h"
#include "platform/component/type_info.h"

namespace {

using component::HResult;
using component::VarType;
using Json = nlohmann::ordered_json;

// A request that cannot be carried out; becomes the error of its response.
struct Refusal {
  HResult code;
  std::string kind;
  std::string description;
};

std::string KindOf(HResult code) {
  switch (code) {
    case component::kRuntimeTypeMismatch:
      return "type_mismatch";
    case component::kRuntimeOverflow:
      return "overflow";
    case component::kRuntimeFileNotFound:
      return "file_not_found";
    case component::kRuntimeInputPastEnd:
      return "end_of_file";
    case component::kRuntimeInvalidCall:
      return "invalid_call";
    case component::kUnknownName:
    case component::kMemberNotFound:
    case component::kBadParamCount:
    case component::kDispTypeMismatch:
    case component::kParamNotFound:
    case component::kDispOverflow:
      return "dispatch";
    default:
      return "other";
  }
}

// The thread's error description, or `fallback` when there is none.
std::string ErrorText(const std::string& fallback) {
  const component::ErrorInfo info = component::TakeErrorInfo();
  const std::string text = component::Utf8FromUtf16(info.description);
  return text.empty() ? fallback : text;
}

Json NumberJson(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return value;  // written with the shortest text that reads back to the same double
}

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

// A JSON number (or "NaN", "Infinity", "-Infinity") as a double; false for anything else.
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

// A whole JSON number within int16; a refusal otherwise.
bool JsonWhole16(const Json& value, std::int16_t* out, const std::string& name, Refusal* why) {
  double number = 0.0;
  if (!value.is_number() || !JsonNumber(value, &number) || number != std::floor(number)) {
    *why = {component::kDispTypeMismatch, "dispatch",
            "argument '" + name + "' must be a whole number"};
    return false;
  }
  if (number < -32768.0 || number > 32767.0) {
    *why = {component::kDispOverflow, "dispatch",
            "argument '" + name + "' lies outside -32768..32767"};
    return false;
  }
  *out = static_cast<std::int16_t>(number);
  return true;
}

// One parameter's variable, of its declared type.
struct Variable {
  VarType type = VarType::kEmpty;
  std::string name;
  double number = 0.0;
  float single = 0.0f;
  std::int16_t whole = 0;
  component::TextPtr text = nullptr;
  component::Dispatch* object = nullptr;

  Variable() = default;
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;
  Variable(Variable&& other) noexcept
      : type(other.type),
        name(std::move(other.name)),
        number(other.number),
        single(other.single),
        whole(other.whole),
        text(std::exchange(other.text, nullptr)),
        object(std::exchange(other.object, nullptr)) {}
  ~Variable() {
    component::TextFree(text);
    if (object != nullptr) object->Release();
  }

  component::Variant Reference() {
    switch (type) {
      case VarType::kDouble:
        return component::VariantRef(&number);
      case VarType::kFloat:
        return component::VariantRef(&single);
      case VarType::kInt16:
        return component::VariantRef(&whole);
      case VarType::kBool:
        return component::VariantRefBool(&whole);
      case VarType::kText:
        return component::VariantRef(&text);
      case VarType::kObject:
        return component::VariantRef(&object);
      default:
        return component::Variant();
    }
  }

  bool Set(const Json& value, Refusal* why) {
    const auto mismatch = [&](const char* expected) {
      *why = {component::kDispTypeMismatch, "dispatch",
              "argument '" + name + "' must be " + expected};
      return false;
    };
    switch (type) {
      case VarType::kDouble:
        return JsonNumber(value, &number) || mismatch("a number");
      case VarType::kFloat: {
        double d = 0.0;
        if (!JsonNumber(value, &d)) return mismatch("a number");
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
        if (value.is_number()) return JsonWhole16(value, &whole, name, why);
        return mismatch("true, false or a whole number");
      case VarType::kText:
        if (!value.is_string()) return mismatch("a string");
        component::TextFree(text);
        text = nullptr;
        text = component::TextAlloc(component::Utf16FromUtf8(value.get_ref<const std::string&>()));
        return true;
      case VarType::kObject:
        return value.is_null() || mismatch("null");
      default:
        return mismatch("of a supported type");
    }
  }

  Json Value() const {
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
        return nullptr;
    }
  }
};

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

struct MemberView {
  std::uint32_t index = 0;
  component::MemberInfo info;
};

// The member of the type description with this dispatch identifier and kind (get or method when
// `put` is false).
bool FindMember(component::TypeInfo* type_info, std::int32_t dispid, bool put, MemberView* out) {
  component::TypeAttributes attributes;
  if (component::Failed(type_info->GetTypeAttributes(&attributes))) return false;
  for (std::uint32_t i = 0; i < attributes.member_count; ++i) {
    component::MemberInfo m;
    if (component::Failed(type_info->GetMember(i, &m)) || m.dispid != dispid) continue;
    if ((m.kind == component::kInvokePropertyPut) == put) {
      *out = {i, m};
      return true;
    }
  }
  return false;
}

std::int32_t IdOfName(component::Dispatch* object, const std::string& name) {
  const std::u16string wide = component::Utf16FromUtf8(name);
  const char16_t* names[] = {wide.c_str()};
  std::int32_t id = component::kDispIdUnknown;
  if (component::Failed(object->GetIDsOfNames(names, 1, &id))) return component::kDispIdUnknown;
  return id;
}

// The failure of an Invoke as a refusal.
Refusal InvokeFailure(HResult hr, component::ExceptionInfo& exception, std::uint32_t arg_error,
                      const std::vector<Variable>& variables) {
  if (hr == component::kExceptionOccurred) {
    Refusal r{exception.code, KindOf(exception.code),
              component::Utf8FromUtf16(component::TextView(exception.description))};
    if (r.description.empty()) r.description = "the call failed";
    return r;
  }
  std::string fallback = "the call was refused";
  if (hr == component::kBadParamCount) fallback = "wrong number of arguments";
  if ((hr == component::kDispTypeMismatch || hr == component::kParamNotFound ||
       hr == component::kDispOverflow) &&
      arg_error < variables.size()) {
    fallback = "argument '" + variables[arg_error].name + "' refused";
  }
  return {hr, "dispatch", ErrorText(fallback)};
}

class Host {
 public:
  explicit Host(component::Guid class_id) : class_id_(class_id) {}

  Json Answer(const std::string& line) {
    component::ClearErrorInfo();  // nothing of an earlier request may be taken for this one
    Json response;
    std::vector<Variable> variables;
    Refusal why{component::kOk, "", ""};
    Json result = nullptr;
    if (Call(line, &variables, &result, &why)) {
      response["ok"] = true;
      response["result"] = std::move(result);
    } else {
      response["ok"] = false;
      response["error"] = {
          {"code", why.code}, {"kind", why.kind}, {"description", why.description}};
    }
    Json args = Json::object();
    for (const Variable& v : variables) args[v.name] = v.Value();
    response["args"] = std::move(args);
    return response;
  }

 private:
  bool Call(const std::string& line, std::vector<Variable>* variables, Json* result, Refusal* why) {
    const Json request = Json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (request.is_discarded()) {
      *why = {component::kInvalidArgument, "other", "the line is not valid JSON"};
      return false;
    }
    if (!request.is_object() || !request.contains("member") || !request["member"].is_string()) {
      *why = {component::kInvalidArgument, "other",
              "a request is an object with a \"member\" string"};
      return false;
    }
    for (const char* key : {"args", "put"}) {
      if (request.contains(key) && !request[key].is_object()) {
        *why = {component::kInvalidArgument, "other",
                "\"" + std::string(key) + "\" must be an object"};
        return false;
      }
    }
    const std::string member = request["member"].get<std::string>();

    component::Ptr<component::Dispatch> object;
    HResult hr = component::CreateInstance(class_id_, component::Dispatch::kIid, object.PutVoid());
    if (component::Failed(hr)) {
      *why = {hr, "other", ErrorText("cannot create the object")};
      return false;
    }
    component::Ptr<component::TypeInfo> type_info;
    hr = object->GetTypeInfo(0, type_info.Put());
    if (component::Failed(hr)) {
      *why = {hr, "other", ErrorText("the object has no type description")};
      return false;
    }

    const std::int32_t dispid = IdOfName(object.get(), member);
    MemberView target;
    if (dispid == component::kDispIdUnknown ||
        !FindMember(type_info.get(), dispid, false, &target)) {
      *why = {component::kUnknownName, "dispatch", "unknown member '" + member + "'"};
      return false;
    }
    for (std::uint16_t p = 0; p < target.info.param_count; ++p) {
      component::ParamInfo param;
      type_info->GetParam(target.index, p, &param);
      Variable v;
      v.type = param.type;
      v.name = component::Utf8FromUtf16(param.name);
      variables->push_back(std::move(v));
    }

    if (request.contains("put") && !Put(object.get(), type_info.get(), request["put"], why)) {
      return false;
    }
    if (request.contains("args")) {
      for (const auto& [name, value] : request["args"].items()) {
        const std::u16string wide_member = component::Utf16FromUtf8(member);
        const std::u16string wide_name = component::Utf16FromUtf8(name);
        const char16_t* names[] = {wide_member.c_str(), wide_name.c_str()};
        std::int32_t ids[2] = {};
        if (component::Failed(object->GetIDsOfNames(names, 2, ids)) || ids[1] < 0 ||
            static_cast<std::size_t>(ids[1]) >= variables->size()) {
          *why = {component::kUnknownName, "dispatch",
                  "member '" + member + "' has no parameter '" + name + "'"};
          return false;
        }
        if (!(*variables)[static_cast<std::size_t>(ids[1])].Set(value, why)) return false;
      }
    }

    std::vector<component::Variant> arguments;
    std::vector<std::int32_t> named;
    for (std::size_t i = 0; i < variables->size(); ++i) {
      arguments.push_back((*variables)[i].Reference());
      named.push_back(static_cast<std::int32_t>(i));
    }
    component::DispatchParams params;
    params.args = arguments.data();
    params.named_ids = named.data();
    params.arg_count = static_cast<std::uint32_t>(arguments.size());
    params.named_count = params.arg_count;
    component::Variant returned;
    component::ExceptionInfo exception;
    std::uint32_t arg_error = 0;
    const std::uint16_t flags = target.info.kind == component::kInvokePropertyGet
                                    ? component::kInvokePropertyGet
                                    : component::kInvokeMethod;
    hr = object->Invoke(dispid, flags, &params, &returned, &exception, &arg_error);
    if (component::Failed(hr)) {
      *why = InvokeFailure(hr, exception, arg_error, *variables);
      component::ClearExceptionInfo(exception);
      return false;
    }
    *result = ResultJson(returned);
    component::VariantClear(returned);
    return true;
  }

  // Assigns the request's properties on the object before the call.
  bool Put(component::Dispatch* object, component::TypeInfo* type_info, const Json& put,
           Refusal* why) {
    for (const auto& [name, value] : put.items()) {
      const std::int32_t dispid = IdOfName(object, name);
      MemberView setter;
      if (dispid == component::kDispIdUnknown || !FindMember(type_info, dispid, true, &setter)) {
        *why = {component::kUnknownName, "dispatch", "no property '" + name + "' to assign"};
        return false;
      }
      component::ParamInfo param;
      type_info->GetParam(setter.index, 0, &param);
      Variable v;
      v.type = param.type;
      v.name = name;
      if (!v.Set(value, why)) return false;
      component::Variant argument;
      component::Variant reference = v.Reference();
      if (component::Failed(component::VariantConvert(reference, param.type, argument))) {
        *why = {component::kDispTypeMismatch, "dispatch", "property '" + name + "' refused"};
        return false;
      }
      std::int32_t named = component::kDispIdPropertyPut;
      component::DispatchParams params{&argument, &named, 1, 1};
      component::ExceptionInfo exception;
      std::uint32_t arg_error = 0;
      const HResult hr = object->Invoke(dispid, component::kInvokePropertyPut, &params, nullptr,
                                        &exception, &arg_error);
      component::VariantClear(argument);
      if (component::Failed(hr)) {
        std::vector<Variable> none;
        *why = InvokeFailure(hr, exception, arg_error, none);
        component::ClearExceptionInfo(exception);
        return false;
      }
    }
    return true;
  }

  component::Guid class_id_;
};

int Describe(const component::Guid& class_id) {
  component::TypeLibrary library;
  if (component::Failed(component::TypeLibraryOfClass(class_id, &library))) {
    std::fprintf(stderr, "autocall: %s\n", ErrorText("no type library").c_str());
    return 1;
  }
  for (const component::MemberDescription& m : library.interface_description.members) {
    Json line;
    line["member"] = m.name;
    line["kind"] = std::string(component::MemberKindName(m.kind));
    line["dispid"] = m.dispid;
    line["slot"] = m.slot;
    line["result"] = std::string(component::VarTypeName(m.result));
    Json params = Json::array();
    for (const component::ParamDescription& p : m.params) {
      params.push_back({{"name", p.name},
                        {"type", std::string(component::VarTypeName(p.type))},
                        {"by_ref", p.by_ref}});
    }
    line["params"] = std::move(params);
    std::cout << line.dump() << '\n';
  }
  std::cout.flush();
  return 0;
}

int Usage() {
  std::fprintf(stderr, "usage: autocall PROGID < requests\n       autocall --describe PROGID\n");
  return 2;
}

}  // namespace

// Every request loads the server library afresh and unloads it after, so the thread's dynamic
// thread-local blocks come and go with it. The leak checker of the address-sanitizer build keeps
// its own record of those blocks, and after some sequences of loads it reads a stale one and
// stops the program at its exit with a fatal error of its own. That record serves only to find
// heap blocks referenced from such storage, and ours holds none, so the sanitizer build turns it
// off here.
#if defined(__SANITIZE_ADDRESS__)
#define AUTOCALL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AUTOCALL_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef AUTOCALL_ADDRESS_SANITIZER
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
#endif

int main(int argc, char** argv) {
  bool describe = false;
  const char* prog_id = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--describe") {
      describe = true;
    } else if (prog_id == nullptr && !arg.empty() && arg[0] != '-') {
      prog_id = argv[i];
    } else {
      return Usage();
    }
  }
  if (prog_id == nullptr) return Usage();

  component::Guid class_id;
  if (component::Failed(component::ClassIdFromProgId(std::string_view(prog_id), &class_id))) {
    std::fprintf(stderr, "autocall: %s\n", ErrorText("unknown programmatic identifier").c_str());
    return 1;
  }
  if (describe) return Describe(class_id);

  Host host(class_id);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank lines
    std::cout << host.Answer(line).dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    std::cout.flush();
    component::FreeUnusedLibraries();
  }
  return 0;
}
