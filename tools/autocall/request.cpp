#include "tools/autocall/request.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/component/activation.h"
#include "platform/component/error_info.h"
#include "platform/component/interfaces.h"
#include "platform/component/ptr.h"
#include "platform/component/text.h"
#include "platform/component/type_info.h"
#include "tools/autocall/json_values.h"
#include "tools/autocall/request_json.h"

namespace autocall {
namespace {

using component::HResult;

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

bool HasZero(std::string_view name) { return name.find('\0') != std::string_view::npos; }

// Looks up a member's name and then the names of its parameters: false unless all are known.
// The dispatcher reads each name up to its zero terminator, so a name holding a zero character
// is unknown here instead of passing for the part before it.
bool IdsOfNames(component::Dispatch* object, std::initializer_list<std::string_view> names,
                std::int32_t* ids) {
  std::vector<std::u16string> wide;
  std::vector<const char16_t*> pointers;
  for (const std::string_view name : names) {
    if (HasZero(name)) return false;
    wide.push_back(component::Utf16FromUtf8(name));
  }
  for (const std::u16string& w : wide) pointers.push_back(w.c_str());
  return component::Succeeded(
      object->GetIDsOfNames(pointers.data(), static_cast<std::uint32_t>(pointers.size()), ids));
}

std::int32_t IdOfName(component::Dispatch* object, const std::string& name) {
  std::int32_t id = component::kDispIdUnknown;
  if (!IdsOfNames(object, {name}, &id)) return component::kDispIdUnknown;
  return id;
}

Refusal NoProperty(const std::string& name) {
  return {component::kUnknownName, "dispatch",
          "no property '" + name +
              "' to assign; \"put\" takes the properties that `autocall --describe PROGID` lists"};
}

Refusal NoParameter(const std::string& member, const std::string& name) {
  return {component::kUnknownName, "dispatch",
          "member '" + member + "' has no parameter '" + name +
              "'; `autocall --describe PROGID` lists its parameters"};
}

// A property or parameter name holding a zero character names nothing (see IdsOfNames). It is
// refused before the member's parameters are made, so that the response holds none of them:
// beside a name like "w\u0000zzz" a parameter "w" would read as that name cut short.
bool NamesHoldNoZero(const std::string& member, const Request& request, Refusal* why) {
  for (const auto& [name, value] : request.put.members) {
    if (HasZero(name)) {
      *why = NoProperty(name);
      return false;
    }
  }
  for (const auto& [name, value] : request.args.members) {
    if (HasZero(name)) {
      *why = NoParameter(member, name);
      return false;
    }
  }
  return true;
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
  if (hr == component::kBadParamCount) {
    fallback = "wrong number of arguments; `autocall --describe PROGID` lists the parameters";
  }
  if ((hr == component::kDispTypeMismatch || hr == component::kParamNotFound ||
       hr == component::kDispOverflow) &&
      arg_error < variables.size()) {
    fallback = "argument '" + variables[arg_error].name +
               "' refused; `autocall --describe PROGID` gives its type";
  }
  return {hr, "dispatch", ErrorText(fallback)};
}

// Assigns the request's properties on the object before the call.
bool Put(component::Dispatch* object, component::TypeInfo* type_info, const RequestPart& put,
         Refusal* why) {
  for (const auto& [name, value] : put.members) {
    const std::int32_t dispid = IdOfName(object, name);
    MemberView setter;
    if (dispid == component::kDispIdUnknown || !FindMember(type_info, dispid, true, &setter)) {
      *why = NoProperty(name);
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

// Carries out one request: the member's variables come back in `variables` (also on a refusal
// after they were made), its result in `result`.
}  // namespace

// The class object, the type description of the first object (every object of the class has the
// same) and the lookups by name that succeeded, by the names exactly as the requests wrote them:
// the same names give the same answers for every object of the class. So that a stream of ever
// new spellings cannot grow them without end, each keeps at most kMaxNames.
struct Host::Stream {
  static constexpr std::size_t kMaxNames = 4096;
  struct Member {
    std::int32_t dispid = 0;
    MemberView target;
    std::vector<std::pair<component::VarType, std::string>> params;
  };
  component::Ptr<component::ClassFactory> factory;
  component::Ptr<component::TypeInfo> type_info;
  std::unordered_map<std::string, Member> members;
  std::map<std::pair<std::string, std::string>, std::int32_t> param_ids;
};

namespace {

// A new object of the class through the stream's class object, which is obtained once: a failure
// to obtain it is answered like a failure to create, and the next request tries again.
HResult NewObject(const component::Guid& class_id, component::Ptr<component::ClassFactory>& factory,
                  component::Ptr<component::Dispatch>& object) {
  if (!factory) {
    const HResult hr =
        component::GetClassObject(class_id, component::ClassFactory::kIid, factory.PutVoid());
    if (component::Failed(hr)) return hr;
  }
  const HResult hr = factory->CreateInstance(nullptr, component::Dispatch::kIid, object.PutVoid());
  if (component::Failed(hr)) {
    object.Detach();  // the factory leaves null on a failure; nothing to release
    const std::string what = "class " + component::GuidText(class_id);
    if (hr == component::kNoInterface) {
      return component::SetErrorInfo(
          hr, std::string_view("component activation"),
          what + " has no interface " + component::GuidText(component::Dispatch::kIid) +
              "; autocall calls only classes with late-bound (dispatch) members");
    }
    return component::SetErrorInfo(hr, std::string_view("component activation"),
                                   what +
                                       ": its class object could not create an object; the "
                                       "failure code is the class object's own");
  }
  return component::kOk;
}

// The member of that name (get or method), looked up once per stream; null when there is none.
const Host::Stream::Member* FindNamedMember(Host::Stream& stream, component::Dispatch* object,
                                            const std::string& member) {
  const auto known = stream.members.find(member);
  if (known != stream.members.end()) return &known->second;
  Host::Stream::Member m;
  m.dispid = IdOfName(object, member);
  if (m.dispid == component::kDispIdUnknown ||
      !FindMember(stream.type_info.get(), m.dispid, false, &m.target)) {
    return nullptr;
  }
  for (std::uint16_t p = 0; p < m.target.info.param_count; ++p) {
    component::ParamInfo param;
    stream.type_info->GetParam(m.target.index, p, &param);
    m.params.emplace_back(param.type, component::Utf8FromUtf16(param.name));
  }
  if (stream.members.size() >= Host::Stream::kMaxNames) stream.members.clear();
  return &stream.members.emplace(member, std::move(m)).first->second;
}

// The index of the member's parameter of that name, looked up once per stream; -1 when none.
std::int32_t ParamIndex(Host::Stream& stream, component::Dispatch* object,
                        const std::string& member, const std::string& name) {
  std::pair<std::string, std::string> key(member, name);
  const auto known = stream.param_ids.find(key);
  if (known != stream.param_ids.end()) return known->second;
  std::int32_t ids[2] = {};
  if (!IdsOfNames(object, {member, name}, ids) || ids[1] < 0) return -1;
  if (stream.param_ids.size() >= Host::Stream::kMaxNames) stream.param_ids.clear();
  stream.param_ids.emplace(std::move(key), ids[1]);
  return ids[1];
}

bool Call(const component::Guid& class_id, Host::Stream& stream, std::string_view line,
          std::vector<Variable>* variables, Json* result, Refusal* why) {
  Request request;
  if (!ReadRequest(line, &request)) {
    *why = {component::kInvalidArgument, "other",
            "the line is not valid JSON; each line holds one request, such as "
            "{\"member\": \"Pie\"}"};
    return false;
  }
  if (!request.is_object || !request.has_member || !request.member_is_string) {
    *why = {component::kInvalidArgument, "other",
            "a request must be a JSON object with a \"member\" string, such as "
            "{\"member\": \"Pie\"}"};
    return false;
  }
  const std::pair<const char*, const RequestPart*> parts[] = {{"args", &request.args},
                                                              {"put", &request.put}};
  for (const auto& [key, part] : parts) {
    if (part->present && !part->is_object) {
      *why = {component::kInvalidArgument, "other",
              "\"" + std::string(key) +
                  "\" must be an object of names and values, such as {\"x\": 1.5}"};
      return false;
    }
  }
  const std::string& member = request.member;

  component::Ptr<component::Dispatch> object;
  HResult hr = NewObject(class_id, stream.factory, object);
  if (component::Failed(hr)) {
    *why = {hr, "other", ErrorText("cannot create the object")};
    return false;
  }
  if (!stream.type_info) {
    hr = object->GetTypeInfo(0, stream.type_info.Put());
    if (component::Failed(hr)) {
      stream.type_info.Reset();
      *why = {hr, "other", ErrorText("the object has no type description")};
      return false;
    }
  }
  component::TypeInfo* type_info = stream.type_info.get();

  const Host::Stream::Member* found = FindNamedMember(stream, object.get(), member);
  if (found == nullptr) {
    *why = {component::kUnknownName, "dispatch",
            "unknown member '" + member + "'; `autocall --describe PROGID` lists the members"};
    return false;
  }
  if (!NamesHoldNoZero(member, request, why)) return false;
  const std::int32_t dispid = found->dispid;
  const MemberView& target = found->target;
  variables->reserve(found->params.size());
  for (const auto& [type, name] : found->params) {
    Variable v;
    v.type = type;
    v.name = name;
    variables->push_back(std::move(v));
  }

  if (request.put.present && !Put(object.get(), type_info, request.put, why)) {
    return false;
  }
  if (request.args.present) {
    for (const auto& [name, value] : request.args.members) {
      const std::int32_t index = ParamIndex(stream, object.get(), member, name);
      if (index < 0 || static_cast<std::size_t>(index) >= variables->size()) {
        *why = NoParameter(member, name);
        return false;
      }
      if (!(*variables)[static_cast<std::size_t>(index)].Set(value, why)) return false;
    }
  }

  std::vector<component::Variant> arguments;
  arguments.reserve(variables->size());
  for (Variable& v : *variables) arguments.push_back(v.Reference());
  component::Variant returned;
  component::ExceptionInfo exception;
  std::uint32_t arg_error = 0;
  hr = InvokeWithNamedArguments(*object.get(), dispid,
                                target.info.kind == component::kInvokePropertyGet, arguments,
                                returned, exception, arg_error);
  if (component::Failed(hr)) {
    *why = InvokeFailure(hr, exception, arg_error, *variables);
    component::ClearExceptionInfo(exception);
    return false;
  }
  *result = ResultJson(returned);
  component::VariantClear(returned);
  return true;
}

}  // namespace

HResult InvokeWithNamedArguments(component::Dispatch& object, std::int32_t dispid,
                                 bool property_get, std::vector<component::Variant>& arguments,
                                 component::Variant& returned, component::ExceptionInfo& exception,
                                 std::uint32_t& arg_error) {
  std::vector<std::int32_t> named(arguments.size());
  for (std::size_t i = 0; i < named.size(); ++i) named[i] = static_cast<std::int32_t>(i);
  component::DispatchParams params;
  params.args = arguments.data();
  params.named_ids = named.data();
  params.arg_count = static_cast<std::uint32_t>(arguments.size());
  params.named_count = params.arg_count;
  const std::uint16_t flags =
      property_get ? component::kInvokePropertyGet : component::kInvokeMethod;
  return object.Invoke(dispid, flags, &params, &returned, &exception, &arg_error);
}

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

std::string ErrorText(const std::string& fallback) {
  const component::ErrorInfo info = component::TakeErrorInfo();
  const std::string text = component::Utf8FromUtf16(info.description);
  return text.empty() ? fallback : text;
}

std::string TooLongResponse(std::size_t max_bytes) {
  Json response;
  response["ok"] = false;
  response["error"] = {{"code", component::kInvalidArgument},
                       {"kind", "other"},
                       {"description", "the line is longer than " + std::to_string(max_bytes) +
                                           " bytes; a request must fit on a shorter line"}};
  response["args"] = Json::object();
  return response.dump();
}

Host::Host(component::Guid class_id) : class_id_(class_id), stream_(std::make_unique<Stream>()) {}

Host::~Host() {
  stream_.reset();  // the type description and the class object, before the library may go
  component::FreeUnusedLibraries();
}

std::string Host::Answer(std::string_view line) {
  try {
    return Respond(line);
  } catch (const std::bad_alloc&) {
    // What the request held is freed by now; the stream goes on with the next line.
    return kOutOfMemoryResponse;
  }
}

std::string Host::Respond(std::string_view line) {
  component::ClearErrorInfo();  // nothing of an earlier request may be taken for this one
  Json response;
  std::vector<Variable> variables;
  Refusal why{component::kOk, "", ""};
  Json result = nullptr;
  if (Call(class_id_, *stream_, line, &variables, &result, &why)) {
    response["ok"] = true;
    response["result"] = std::move(result);
  } else {
    response["ok"] = false;
    response["error"] = {{"code", why.code}, {"kind", why.kind}, {"description", why.description}};
  }
  Json args = Json::object();
  for (const Variable& v : variables) args[v.name] = v.Value();
  response["args"] = std::move(args);
  return response.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace autocall
