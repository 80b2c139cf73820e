#include "library/core/class_factory.h"

#include "library/core/object.h"
#include "library/core/server_count.h"

namespace nuvari {
namespace {

// Lives as long as the library; its references and the server locks count on the server's
// count, so the library stays loaded while a host holds either.
class Nuvari1ClassObject final : public component::ClassFactory {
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
    return 2;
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

  static ServerOutcome ReleaseBody() noexcept { return ReleaseServer(1); }
  static ServerOutcome LockServerBody(std::int32_t lock) noexcept {
    if (lock != 0) {
      ServerAddRef();
      return KeepServer(component::kOk);
    }
    return ReleaseServer(component::kOk);
  }
};

Nuvari1ClassObject class_object;

}  // namespace

component::HResult GetNuvari1ClassObject(const component::Guid& interface_id, void** out) noexcept {
  return class_object.QueryInterface(interface_id, out);
}

}  // namespace nuvari

// The bodies of the class object's thunks.
extern "C" nuvari::ServerOutcome nuvari_ReleaseClassObject(component::ClassFactory*) noexcept {
  return nuvari::Nuvari1ClassObject::ReleaseBody();
}
extern "C" nuvari::ServerOutcome nuvari_LockServer(component::ClassFactory*,
                                                   std::int32_t lock) noexcept {
  return nuvari::Nuvari1ClassObject::LockServerBody(lock);
}
