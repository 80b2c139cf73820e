#pragma once
// A test program that links tests/support/counted_heap.cpp counts every operator new it makes
// (the libraries it loads take the same operators), for the tests that a computation allocates
// nothing on the heap.

namespace testing_support {

// The operator new calls of this program so far.
long HeapAllocations() noexcept;

}  // namespace testing_support
