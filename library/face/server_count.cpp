#include "library/face/server_count.h"

#include <type_traits>

#include "platform/component/activation.h"

namespace nuvari {
namespace {

// Written at every object's creation and release, so it has a cache line of its own: the data
// that calls on other threads read (the element file's path, the type library) stays out of it.
struct alignas(64) OutstandingCount {
  std::atomic<long> count{0};
};
static_assert(sizeof(OutstandingCount) == 64);
OutstandingCount outstanding;

}  // namespace

static_assert(sizeof(ServerOutcome) == 16 && std::is_trivially_copyable_v<ServerOutcome>,
              "the thunks read a body's answer from the two return registers");

ServerOutcome KeepServer(std::uint64_t result) noexcept { return {result, nullptr}; }
ServerOutcome ReleaseServer(std::uint64_t result) noexcept { return {result, &outstanding.count}; }

void ServerAddRef() noexcept { outstanding.count.fetch_add(1, std::memory_order_relaxed); }
// Acquire, to pair with the release of ComponentReleaseServerReference: whatever the library
// did before dropping its last reference is done before the layer unloads it.
bool ServerIdle() noexcept { return outstanding.count.load(std::memory_order_acquire) == 0; }

}  // namespace nuvari
