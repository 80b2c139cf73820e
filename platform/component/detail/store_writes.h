// Inside the component layer only (not installed): how many times this process has replaced a
// registration store, so that activation forgets the stores it keeps as soon as the process
// itself registers or unregisters something.
#pragma once

#include <cstdint>

namespace component::detail {

std::uint64_t StoreWrites() noexcept;

}  // namespace component::detail
