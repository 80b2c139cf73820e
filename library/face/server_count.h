#pragma once
// The server's count of outstanding objects, class-object references and locks, which
// DllCanUnloadNow consults.

namespace nuvari {

// One outstanding object, class-object reference or server lock.
void ServerAddRef() noexcept;
void ServerRelease() noexcept;
// True when nothing is outstanding.
bool ServerIdle() noexcept;

}  // namespace nuvari
