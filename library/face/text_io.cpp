/*
 * Replaces result texts in the caller's variables and keeps the replaced ones alive until the
 * enclosing call ends. A CallScope makes itself the thread's current scope on construction;
 * WriteText hands it each old text, and its destructor restores the outer scope and frees them, so
 * scopes must end in reverse order on their own thread.
 */
#include "library/face/text_io.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace nuvari {
namespace {
thread_local CallScope* current_scope = nullptr;
}  // namespace

CallScope::CallScope() noexcept : outer_(current_scope) { current_scope = this; }

CallScope::~CallScope() {
  current_scope = outer_;
  for (std::size_t i = 0; i < count_; ++i) component::TextFree(inline_[i]);
  for (std::size_t i = 0; i < overflow_count_; ++i) component::TextFree(overflow_[i]);
  std::free(overflow_);
}

void CallScope::Defer(component::TextPtr text) {
  if (text == nullptr) return;
  if (count_ < kInline) {
    inline_[count_++] = text;
    return;
  }
  if (overflow_count_ == overflow_capacity_) {
    // Doubles from 16: the 33rd deferred text makes 16 slots, the 49th makes 32.
    const std::size_t capacity = overflow_capacity_ == 0 ? 16 : overflow_capacity_ * 2;
    void* grown = std::realloc(overflow_, capacity * sizeof(component::TextPtr));
    if (grown == nullptr) {
      component::TextFree(text);  // cannot keep it: better a freed text than a lost one
      throw std::bad_alloc();
    }
    overflow_ = static_cast<component::TextPtr*>(grown);
    overflow_capacity_ = capacity;
  }
  overflow_[overflow_count_++] = text;
}

void WriteText(component::TextPtr& variable, std::u16string_view value) {
  component::TextPtr fresh = component::TextAlloc(value);
  component::TextPtr old = variable;
  variable = fresh;
  if (current_scope != nullptr) {
    current_scope->Defer(old);
  } else {
    component::TextFree(old);
  }
}

}  // namespace nuvari
