// nuvari._component: the members of nuvari1 called late-bound, as autocall calls them: the class
// by its programmatic identifier through the component layer, the member and its parameters by
// name (GetIDsOfNames), and every parameter passed to Invoke as a named by-reference variable of
// the type that the type description declares (autocall's variables). The outputs come back by
// name.
#include <Python.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/component/activation.h"
#include "platform/component/error_info.h"
#include "platform/component/interfaces.h"
#include "platform/component/ptr.h"
#include "platform/component/text.h"
#include "platform/component/type_info.h"
#include "platform/component/variant.h"
#include "tools/autocall/json_values.h"
#include "tools/autocall/request.h"

namespace nuvari_python {
namespace {

namespace py = pybind11;
using component::HResult;
using component::VarType;

constexpr std::string_view kProgId = "nuvari2.nuvari1";

// A call that the layer, the dispatcher or the member refused: its code, the kind autocall gives
// it and the description.
struct Refused {
  HResult code;
  std::string kind;
  std::string description;
};

// --- Values ------------------------------------------------------------------------------------

py::str TextOf(std::u16string_view text) {
  const std::string utf8 = component::Utf8FromUtf16(text);
  PyObject* decoded =
      PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), "replace");
  if (decoded == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(decoded);
}

// A float as the double that its own shortest text reads as (as autocall writes it).
double FloatAsShortestDouble(float value) {
  const autocall::Json shortest = autocall::FloatJson(value);
  return shortest.is_number() ? shortest.get<double>() : static_cast<double>(value);
}

// One parameter's variable: autocall's (of the declared type, owning its text and object, with
// its by-reference variant), set from a Python value and read back as one.
struct Variable : autocall::Variable {
  Variable(VarType t, std::string n) {
    type = t;
    name = std::move(n);
  }

  [[noreturn]] void Mismatch(py::handle value, const char* expected) const {
    throw py::type_error("argument '" + name + "' must be " + expected + ", not " +
                         std::string(Py_TYPE(value.ptr())->tp_name));
  }

  double NumberFrom(py::handle value) const {
    if (PyBool_Check(value.ptr()) || PyUnicode_Check(value.ptr()) || PyBytes_Check(value.ptr())) {
      Mismatch(value, "a number");
    }
    const double d = PyFloat_AsDouble(value.ptr());
    if (d == -1.0 && PyErr_Occurred()) {
      if (PyErr_ExceptionMatches(PyExc_OverflowError)) {
        PyErr_Clear();
        throw py::value_error("argument '" + name + "' is too large for a double");
      }
      PyErr_Clear();
      Mismatch(value, "a number");
    }
    return d;
  }

  std::int16_t WholeFrom(py::handle value) const {
    if (PyBool_Check(value.ptr())) Mismatch(value, "a whole number from -32768 to 32767");
    double d = 0;
    if (PyLong_Check(value.ptr()) || PyIndex_Check(value.ptr())) {
      int overflow = 0;
      py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
      if (!index) throw py::error_already_set();
      const long long n = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
      d = overflow > 0 ? 1e300 : overflow < 0 ? -1e300 : static_cast<double>(n);
    } else if (PyFloat_Check(value.ptr())) {
      d = PyFloat_AsDouble(value.ptr());
      if (d != std::floor(d)) Mismatch(value, "a whole number from -32768 to 32767");
    } else {
      Mismatch(value, "a whole number from -32768 to 32767");
    }
    if (d < -32768.0 || d > 32767.0) {
      throw py::value_error(
          "argument '" + name +
          "' lies outside -32768..32767; it must be a whole number in that range");
    }
    return static_cast<std::int16_t>(d);
  }

  // Sets the variable from a Python value (TypeError or ValueError when it does not fit).
  void Set(py::handle value) {
    switch (type) {
      case VarType::kDouble:
        number = NumberFrom(value);
        return;
      case VarType::kFloat:
        single = static_cast<float>(NumberFrom(value));
        return;
      case VarType::kInt16:
        whole = WholeFrom(value);
        return;
      case VarType::kBool:
        if (PyBool_Check(value.ptr())) {
          whole = value.ptr() == Py_True ? component::kTrue16 : component::kFalse16;
        } else {
          whole = WholeFrom(value);
        }
        return;
      case VarType::kText: {
        if (!PyUnicode_Check(value.ptr())) Mismatch(value, "a str");
        py::object units = py::reinterpret_steal<py::object>(
            PyUnicode_AsEncodedString(value.ptr(), "utf-16-le", "surrogatepass"));
        if (!units) throw py::error_already_set();
        const std::string_view bytes(PyBytes_AS_STRING(units.ptr()),
                                     static_cast<std::size_t>(PyBytes_GET_SIZE(units.ptr())));
        std::u16string wide(bytes.size() / 2, u'\0');
        for (std::size_t i = 0; i < wide.size(); ++i) {
          wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                          static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
        }
        component::TextFree(text);
        text = nullptr;
        text = component::TextAlloc(wide);
        return;
      }
      case VarType::kObject:
        if (!value.is_none()) Mismatch(value, "None");
        return;
      default:
        Mismatch(value, "of a supported type");
    }
  }

  // The variable's value for the caller.
  py::object Value() const {
    switch (type) {
      case VarType::kDouble:
        return py::float_(number);
      case VarType::kFloat:
        return py::float_(FloatAsShortestDouble(single));
      case VarType::kInt16:
        return py::int_(whole);
      case VarType::kBool:
        if (whole == component::kTrue16) return py::bool_(true);
        if (whole == component::kFalse16) return py::bool_(false);
        return py::int_(whole);  // a caller's 1 stays 1: only -1 is true
      case VarType::kText:
        return TextOf(component::TextView(text));
      default:
        return py::none();
    }
  }
};

py::object ResultValue(const component::Variant& result) {
  switch (result.type) {
    case VarType::kDouble:
      return py::float_(result.float64);
    case VarType::kFloat:
      return py::float_(FloatAsShortestDouble(result.float32));
    case VarType::kInt16:
      return py::int_(result.int16);
    case VarType::kBool:
      return py::bool_(result.boolean == component::kTrue16);
    case VarType::kText:
      return TextOf(component::TextView(result.text));
    default:
      return py::none();
  }
}

// --- The class, its members and its objects -------------------------------------------------

struct Member {
  std::int32_t dispid = 0;
  std::uint32_t index = 0;  // in the type description
  component::MemberInfo info;
  std::vector<std::pair<VarType, std::string>> params;
};

bool HasZero(std::string_view name) { return name.find('\0') != std::string_view::npos; }

// The class object, the type description and the lookups by name, kept for the process (each
// call still gets a fresh object, or the caller's). Touched only with the interpreter's lock.
class Host {
 public:
  static Host& Get() {
    static Host* host = new Host();  // given back by Close at the interpreter's exit
    return *host;
  }

  component::Ptr<component::Dispatch> NewObject() {
    if (!factory_) {
      component::Guid class_id;
      HResult hr = component::ClassIdFromProgId(kProgId, &class_id);
      if (component::Failed(hr)) {
        throw Refused{
            hr, "other",
            autocall::ErrorText("the class " + std::string(kProgId) + " is not registered")};
      }
      hr = component::GetClassObject(class_id, component::ClassFactory::kIid, factory_.PutVoid());
      if (component::Failed(hr))
        throw Refused{hr, "other", autocall::ErrorText("cannot create the object")};
    }
    component::Ptr<component::Dispatch> object;
    const HResult hr =
        factory_->CreateInstance(nullptr, component::Dispatch::kIid, object.PutVoid());
    if (component::Failed(hr)) {
      object.Detach();
      throw Refused{hr, "other",
                    autocall::ErrorText("the class object could not create an object")};
    }
    if (!type_info_) {
      const HResult got = object->GetTypeInfo(0, type_info_.Put());
      if (component::Failed(got)) {
        type_info_.Reset();
        throw Refused{got, "other", autocall::ErrorText("the object has no type description")};
      }
    }
    return object;
  }

  // The member of that name that is a method or a property read (`put` false) or a property
  // assignment (`put` true); null when there is none.
  const Member* Find(component::Dispatch* object, const std::string& name, bool put) {
    auto& known = put ? setters_ : members_;
    const auto found = known.find(name);
    if (found != known.end()) return &found->second;
    if (HasZero(name)) return nullptr;
    const std::u16string wide = component::Utf16FromUtf8(name);
    const char16_t* names[] = {wide.c_str()};
    Member m;
    if (component::Failed(object->GetIDsOfNames(names, 1, &m.dispid))) return nullptr;
    component::TypeAttributes attributes;
    if (component::Failed(type_info_->GetTypeAttributes(&attributes))) return nullptr;
    bool matched = false;
    for (std::uint32_t i = 0; i < attributes.member_count && !matched; ++i) {
      component::MemberInfo info;
      if (component::Failed(type_info_->GetMember(i, &info)) || info.dispid != m.dispid) continue;
      if ((info.kind == component::kInvokePropertyPut) == put) {
        m.index = i;
        m.info = info;
        matched = true;
      }
    }
    if (!matched) return nullptr;
    for (std::uint16_t p = 0; p < m.info.param_count; ++p) {
      component::ParamInfo param;
      type_info_->GetParam(m.index, p, &param);
      m.params.emplace_back(param.type, component::Utf8FromUtf16(param.name));
    }
    return &known.emplace(name, std::move(m)).first->second;
  }

  // The index of the member's parameter of that name (any letter case); -1 when none.
  std::int32_t ParamIndex(component::Dispatch* object, const std::string& member,
                          const std::string& name) {
    std::pair<std::string, std::string> key(member, name);
    const auto found = param_ids_.find(key);
    if (found != param_ids_.end()) return found->second;
    if (HasZero(name)) return -1;
    const std::u16string wide_member = component::Utf16FromUtf8(member);
    const std::u16string wide_name = component::Utf16FromUtf8(name);
    const char16_t* names[] = {wide_member.c_str(), wide_name.c_str()};
    std::int32_t ids[2] = {};
    if (component::Failed(object->GetIDsOfNames(names, 2, ids)) || ids[1] < 0) return -1;
    param_ids_.emplace(std::move(key), ids[1]);
    return ids[1];
  }

  // Every member with its kind, its result type and its parameters, from the type description.
  py::list Describe() {
    NewObject();
    py::list members;
    component::TypeAttributes attributes;
    if (component::Failed(type_info_->GetTypeAttributes(&attributes))) return members;
    for (std::uint32_t i = 0; i < attributes.member_count; ++i) {
      component::MemberInfo info;
      if (component::Failed(type_info_->GetMember(i, &info))) continue;
      py::list params;
      for (std::uint16_t p = 0; p < info.param_count; ++p) {
        component::ParamInfo param;
        type_info_->GetParam(i, p, &param);
        params.append(py::make_tuple(component::Utf8FromUtf16(param.name),
                                     std::string(component::VarTypeName(param.type))));
      }
      const char* kind = info.kind == component::kInvokePropertyPut   ? "put"
                         : info.kind == component::kInvokePropertyGet ? "get"
                                                                      : "method";
      members.append(py::make_tuple(component::Utf8FromUtf16(info.name), kind,
                                    std::string(component::VarTypeName(info.result)), params));
    }
    return members;
  }

  // Gives back the class object and the type description, and unloads the server.
  void Close() {
    type_info_.Reset();
    factory_.Reset();
    members_.clear();
    setters_.clear();
    param_ids_.clear();
    component::FreeUnusedLibraries();
  }

 private:
  component::Ptr<component::ClassFactory> factory_;
  component::Ptr<component::TypeInfo> type_info_;
  std::unordered_map<std::string, Member> members_, setters_;
  std::map<std::pair<std::string, std::string>, std::int32_t> param_ids_;
};

// The failure of an Invoke as a refusal (as autocall reports it).
Refused InvokeFailure(HResult hr, component::ExceptionInfo& exception, std::uint32_t arg_error,
                      const std::vector<Variable>& variables) {
  if (hr == component::kExceptionOccurred) {
    Refused r{exception.code, autocall::KindOf(exception.code),
              component::Utf8FromUtf16(component::TextView(exception.description))};
    if (r.description.empty()) r.description = "the call failed";
    component::ClearExceptionInfo(exception);
    return r;
  }
  component::ClearExceptionInfo(exception);
  std::string fallback = "the call was refused";
  if (hr == component::kBadParamCount) fallback = "wrong number of arguments";
  if ((hr == component::kDispTypeMismatch || hr == component::kParamNotFound ||
       hr == component::kDispOverflow) &&
      arg_error < variables.size()) {
    fallback = "argument '" + variables[arg_error].name + "' refused";
  }
  return {hr, "dispatch", autocall::ErrorText(fallback)};
}

std::string ParameterList(const Member& m) {
  std::string list;
  for (const auto& [type, name] : m.params) list += (list.empty() ? "" : ", ") + name;
  return list.empty() ? "none" : list;
}

// Assigns a property of the object.
void Put(component::Dispatch* object, const std::string& name, py::handle value) {
  Host& host = Host::Get();
  const Member* setter = host.Find(object, name, true);
  if (setter == nullptr || setter->params.empty()) {
    throw py::type_error("nuvari1 has no property '" + name + "' to assign");
  }
  Variable v(setter->params[0].first, name);
  v.Set(value);
  component::Variant argument;
  component::Variant reference = v.Reference();
  if (component::Failed(component::VariantConvert(reference, v.type, argument))) {
    throw py::type_error("property '" + name + "' refused its value");
  }
  std::int32_t named = component::kDispIdPropertyPut;
  component::DispatchParams params{&argument, &named, 1, 1};
  component::ExceptionInfo exception;
  std::uint32_t arg_error = 0;
  const HResult hr = object->Invoke(setter->dispid, component::kInvokePropertyPut, &params, nullptr,
                                    &exception, &arg_error);
  component::VariantClear(argument);
  if (component::Failed(hr)) {
    std::vector<Variable> none;
    throw InvokeFailure(hr, exception, arg_error, none);
  }
}

// Calls a member with the arguments by name: (result, [(parameter, value), ...]) in the
// parameters' order. A refusal of the member's own comes out as Refused with the outputs so far
// in `outputs`.
py::object Call(component::Dispatch* object, const std::string& member, py::dict args,
                py::list* outputs) {
  Host& host = Host::Get();
  const Member* found = host.Find(object, member, false);
  if (found == nullptr) {
    throw Refused{component::kUnknownName, "dispatch",
                  "unknown member '" + member + "'; nuvari.component.MEMBERS lists the members"};
  }
  std::vector<Variable> variables;
  variables.reserve(found->params.size());
  for (const auto& [type, name] : found->params) variables.emplace_back(type, name);
  for (const auto& [key, value] : args) {
    if (!PyUnicode_Check(key.ptr())) throw py::type_error("argument names must be str");
    const std::string name = py::str(key);
    const std::int32_t index = host.ParamIndex(object, member, name);
    if (index < 0 || static_cast<std::size_t>(index) >= variables.size()) {
      throw py::type_error(member + "() has no parameter '" + name + "'; its parameters are " +
                           ParameterList(*found));
    }
    variables[static_cast<std::size_t>(index)].Set(value);
  }
  std::vector<component::Variant> arguments;
  arguments.reserve(variables.size());
  for (Variable& v : variables) arguments.push_back(v.Reference());
  component::Variant returned;
  component::ExceptionInfo exception;
  std::uint32_t arg_error = 0;
  HResult hr;
  {
    py::gil_scoped_release unlocked;
    component::ClearErrorInfo();
    hr = autocall::InvokeWithNamedArguments(*object, found->dispid,
                                            found->info.kind == component::kInvokePropertyGet,
                                            arguments, returned, exception, arg_error);
  }
  for (const Variable& v : variables) outputs->append(py::make_tuple(v.name, v.Value()));
  if (component::Failed(hr)) throw InvokeFailure(hr, exception, arg_error, variables);
  py::object result = ResultValue(returned);
  component::VariantClear(returned);
  return result;
}

// (True, result, outputs) or (False, (code, kind, description), outputs).
template <class F>
py::tuple Answer(F&& call) {
  py::list outputs;
  try {
    py::object result = call(&outputs);
    return py::make_tuple(true, result, outputs);
  } catch (const Refused& r) {
    return py::make_tuple(false, py::make_tuple(r.code, r.kind, r.description), outputs);
  }
}

// An object of nuvari1 of the caller's: its properties last from call to call.
class Object {
 public:
  Object() {
    try {
      object_ = Host::Get().NewObject();
    } catch (const Refused& r) {
      refused_ = r;
    }
  }
  py::tuple CallMember(const std::string& member, py::dict args) {
    return Answer([&](py::list* outputs) { return Call(Live(), member, args, outputs); });
  }
  py::tuple PutProperty(const std::string& name, py::handle value) {
    return Answer([&](py::list*) {
      Put(Live(), name, value);
      return py::object(py::none());
    });
  }
  void Close() { object_.Reset(); }

 private:
  component::Dispatch* Live() {
    if (!object_) {
      if (refused_.code != component::kOk) throw refused_;
      throw py::value_error("this nuvari1 object is closed");
    }
    return object_.get();
  }
  component::Ptr<component::Dispatch> object_;
  Refused refused_{component::kOk, "", ""};
};

// A call on a fresh object, after the assignments of `put` (as autocall makes each request).
py::tuple CallFresh(const std::string& member, py::dict args, py::dict put) {
  return Answer([&](py::list* outputs) {
    component::ClearErrorInfo();
    component::Ptr<component::Dispatch> object = Host::Get().NewObject();
    for (const auto& [name, value] : put) Put(object.get(), py::str(name), value);
    return Call(object.get(), member, args, outputs);
  });
}

}  // namespace
}  // namespace nuvari_python

PYBIND11_MODULE(_component, m) {
  namespace py = pybind11;
  namespace np = nuvari_python;
  m.doc() = "nuvari1 late-bound through the component layer; use nuvari.component instead.";
  m.attr("PROG_ID") = std::string(np::kProgId);
  py::class_<np::Object>(m, "Object")
      .def(py::init<>())
      .def("call", &np::Object::CallMember, py::arg("member"), py::arg("args"))
      .def("put", &np::Object::PutProperty, py::arg("name"), py::arg("value"))
      .def("close", &np::Object::Close);
  m.def("call", &np::CallFresh, py::arg("member"), py::arg("args"), py::arg("put"));
  m.def("describe", [] {
    return np::Answer([](py::list*) { return py::object(np::Host::Get().Describe()); });
  });
  m.def("close", [] { np::Host::Get().Close(); });
}
