// Inside the component layer only (not installed): how many times this process has replaced a
// registration store, so that activation forgets the stores it keeps as soon as the process
// itself registers or unregisters something; and the lock of this process's store writers.
#pragma once

#include <cstdint>
#include <mutex>

namespace component::detail {

std::uint64_t StoreWrites() noexcept;

// Held by a store update from before it opens the store's lock file until after it has closed
// it, and taken before a fork (activation.cpp): a child then has no copy of a descriptor that
// holds the file lock or waits for it, which would hold the lock for as long as the child lives.
std::mutex& StoreWriteLock() noexcept;

}  // namespace component::detail
