#pragma once
// The package's frozen dataclasses made from C++ without running their __init__: the fields are
// slots, and each is set through its slot's own descriptor, as object.__setattr__ would set it.
// A position made this way costs a fraction of a call of the class.
#include <Python.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <string>
#include <vector>

namespace nuvari_python {

class RecordType {
 public:
  // Takes the class: a dataclass with slots whose fields are exactly `fields`, in that order
  // (throws type_error otherwise, so that the Python and C++ sides cannot drift apart).
  void Bind(pybind11::handle type, const std::vector<std::string>& fields);
  bool bound() const { return type_ != nullptr; }

  // A new record of the values, one per field in order; the references are stolen (a null one
  // means that making the value failed, and the error set then is raised).
  pybind11::object Make(PyObject* const* values, std::size_t count) const;

 private:
  PyTypeObject* type_ = nullptr;
  std::vector<PyObject*> slots_;  // the slots' descriptors, kept as long as the module
};

}  // namespace nuvari_python
