/*
 * Bind checks a class and keeps its field descriptors in slots_; Make, which raises TypeError
 * until a Bind has succeeded, allocates an instance and pairs values[i] with slots_[i].
 */
#include "python/src/records.h"

namespace nuvari_python {
namespace py = pybind11;

void RecordType::Bind(py::handle type, const std::vector<std::string>& fields) {
  if (!PyType_Check(type.ptr())) throw py::type_error("a record type must be a class");
  py::dict declared = type.attr("__dataclass_fields__");
  // A class's __dict__ is a mappingproxy; py::dict copies it into the real dict that
  // PyDict_GetItemString needs.
  py::dict attributes = type.attr("__dict__");
  std::vector<std::string> names;
  for (const auto& [name, field] : declared) names.push_back(py::str(name));
  if (names != fields) {
    throw py::type_error("the fields of " + std::string(py::str(type)) +
                         " are not the extension's");
  }
  std::vector<PyObject*> slots;
  for (const std::string& name : fields) {
    PyObject* slot = PyDict_GetItemString(attributes.ptr(), name.c_str());
    if (slot == nullptr || Py_TYPE(slot)->tp_descr_set == nullptr) {
      throw py::type_error("field " + name + " of " + std::string(py::str(type)) +
                           " is not a slot");
    }
    Py_INCREF(slot);
    slots.push_back(slot);
  }
  // The old binding is untouched until every check has passed, so a refused class leaves it
  // working.
  for (PyObject* old : slots_) Py_DECREF(old);
  slots_ = std::move(slots);
  Py_INCREF(type.ptr());
  if (type_ != nullptr) Py_DECREF(reinterpret_cast<PyObject*>(type_));
  type_ = reinterpret_cast<PyTypeObject*>(type.ptr());
}

py::object RecordType::Make(PyObject* const* values, std::size_t count) const {
  bool ok = type_ != nullptr && count == slots_.size();
  if (!ok) {
    PyErr_SetString(PyExc_TypeError,
                    "the package's record types are not registered with the extension");
  }
  for (std::size_t i = 0; ok && i < count; ++i) ok = values[i] != nullptr;
  // tp_alloc zeroes the memory, so a record dropped half-filled holds only nulls in its unset
  // slots.
  PyObject* record = ok ? type_->tp_alloc(type_, 0) : nullptr;
  ok = ok && record != nullptr;
  // The values are released whatever happens; a slot holds its own reference.
  for (std::size_t i = 0; i < count; ++i) {
    // With a wrong count ok is already false, so slots_[i] is not read past its end; after a
    // failed set the loop only releases the remaining values.
    if (ok && Py_TYPE(slots_[i])->tp_descr_set(slots_[i], record, values[i]) != 0) ok = false;
    Py_XDECREF(values[i]);
  }
  if (!ok) {
    Py_XDECREF(record);
    throw py::error_already_set();
  }
  return py::reinterpret_steal<py::object>(record);
}

}  // namespace nuvari_python
