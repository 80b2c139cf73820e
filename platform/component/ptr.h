#pragma once
// component::Ptr<T> holds one reference to an object of interface T.
#include <utility>

#include "platform/component/interfaces.h"

namespace component {

template <class T>
class Ptr {
 public:
  Ptr() noexcept = default;
  Ptr(std::nullptr_t) noexcept {}
  // Takes over a reference the caller already holds (an out-parameter's result).
  static Ptr Adopt(T* object) noexcept {
    Ptr p;
    p.object_ = object;
    return p;
  }
  // Adds a reference of its own.
  static Ptr Share(T* object) noexcept {
    if (object != nullptr) object->AddRef();
    return Adopt(object);
  }
  Ptr(const Ptr& other) noexcept : object_(other.object_) {
    if (object_ != nullptr) object_->AddRef();
  }
  Ptr(Ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Ptr& operator=(Ptr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Ptr() { Reset(); }

  T* get() const noexcept { return object_; }
  T* operator->() const noexcept { return object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }

  void Reset() noexcept {
    if (object_ != nullptr) std::exchange(object_, nullptr)->Release();
  }
  T* Detach() noexcept { return std::exchange(object_, nullptr); }
  // Releases the held reference and gives the variable for an out-parameter.
  T** Put() noexcept {
    Reset();
    return &object_;
  }
  void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }

  // Asks the object for interface U (U::kIid); an empty Ptr and the code on failure.
  template <class U>
  HResult As(Ptr<U>& out) const noexcept {
    if (object_ == nullptr) return kNullPointer;
    return object_->QueryInterface(U::kIid, out.PutVoid());
  }

 private:
  T* object_ = nullptr;
};

}  // namespace component
