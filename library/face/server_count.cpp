#include "library/face/server_count.h"

#include <atomic>

namespace nuvari {
namespace {

std::atomic<long> outstanding{0};

}  // namespace

void ServerAddRef() noexcept { outstanding.fetch_add(1); }
void ServerRelease() noexcept { outstanding.fetch_sub(1); }
bool ServerIdle() noexcept { return outstanding.load() <= 0; }

}  // namespace nuvari
