#include "library/face/class_factory.h"

#include <atomic>

#include "library/face/boundary.h"
#include "library/face/object.h"
#include "library/face/server_count.h"
#include "platform/component/error_info.h"

namespace nuvari {
namespace {

// Takes one from `count` unless it is zero: what is left, or -1 when there was none to take.
long TakeOne(std::atomic<long>& count) noexcept {
  long held = count.load();
  while (held > 0) {
    if (count.compare_exchange_weak(held, held - 1)) return held - 1;
  }
  return -1;
}

// Lives as long as the library. Its references and the server locks are counted here and on
// the server's count; a Release or an unlock beyond what was taken is refused, so that a host's
// mistake cannot bring the server's count below its live objects and let the library go.
//
// Its counts change at every creation by class identifier: the object has a cache line of its
// own, away from what calls on other threads read.
class alignas(64) Nuvari1ClassObject final : public component::ClassFactory {
 public:
  component::HResult QueryInterface(const component::Guid& iid, void** out) noexcept override {
    if (out == nullptr) return component::kNullPointer;
    if (iid == component::Unknown::kIid || iid == component::ClassFactory::kIid) {
      AddRef();
      *out = static_cast<component::ClassFactory*>(this);
      return component::kOk;
    }
    *out = nullptr;
    return component::kNoInterface;
  }
  std::uint32_t AddRef() noexcept override {
    ServerAddRef();
    return static_cast<std::uint32_t>(references_.fetch_add(1) + 1);
  }
  // Release and LockServer may drop the server's last reference (server_count.h).
  [[gnu::naked]] std::uint32_t Release() noexcept override {
    NUVARI_SERVER_THUNK("nuvari_ReleaseClassObject");
  }
  component::HResult CreateInstance(component::Unknown* outer, const component::Guid& iid,
                                    void** out) noexcept override {
    if (out == nullptr) return component::kNullPointer;
    *out = nullptr;
    if (outer != nullptr) return component::kNoAggregation;
    return CreateNuvari1(iid, out);
  }
  [[gnu::naked]] component::HResult LockServer(std::int32_t) noexcept override {
    NUVARI_SERVER_THUNK("nuvari_LockServer");
  }

  ServerOutcome ReleaseBody() noexcept {
    const long left = TakeOne(references_);
    if (left < 0) return KeepServer(0);  // released more often than referenced
    return ReleaseServer(static_cast<std::uint64_t>(left));
  }
  ServerOutcome LockServerBody(std::int32_t lock) noexcept {
    if (lock != 0) {
      ServerAddRef();
      locks_.fetch_add(1);
      return KeepServer(component::kOk);
    }
    if (TakeOne(locks_) < 0) {
      component::SetErrorInfo(component::kFail, std::string_view(kErrorSource),
                              "LockServer(FALSE) without a lock to undo");
      return KeepServer(static_cast<std::uint32_t>(component::kFail));
    }
    return ReleaseServer(component::kOk);
  }

 private:
  std::atomic<long> references_{0};
  std::atomic<long> locks_{0};
};

Nuvari1ClassObject class_object;

}  // namespace

component::HResult GetNuvari1ClassObject(const component::Guid& interface_id, void** out) noexcept {
  return class_object.QueryInterface(interface_id, out);
}

}  // namespace nuvari

// The bodies of the class object's thunks (server_count.h).
extern "C" nuvari::ServerOutcome nuvari_ReleaseClassObject(component::ClassFactory*) noexcept {
  return nuvari::class_object.ReleaseBody();
}
extern "C" nuvari::ServerOutcome nuvari_LockServer(component::ClassFactory*,
                                                   std::int32_t lock) noexcept {
  return nuvari::class_object.LockServerBody(lock);
}
