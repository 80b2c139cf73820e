#include "library/face/class_factory.h"

#include "library/face/object.h"
#include "library/face/server_count.h"

namespace nuvari {
namespace {

// Lives as long as the library; its references count as outstanding, so the library stays
// loaded while a host holds it.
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
  std::uint32_t Release() noexcept override {
    ServerRelease();
    return 1;
  }
  component::HResult CreateInstance(component::Unknown* outer, const component::Guid& iid,
                                    void** out) noexcept override {
    if (out == nullptr) return component::kNullPointer;
    *out = nullptr;
    if (outer != nullptr) return component::kNoAggregation;
    return CreateNuvari1(iid, out);
  }
  component::HResult LockServer(std::int32_t lock) noexcept override {
    if (lock != 0) {
      ServerAddRef();
    } else {
      ServerRelease();
    }
    return component::kOk;
  }
};

Nuvari1ClassObject class_object;

}  // namespace

component::HResult GetNuvari1ClassObject(const component::Guid& interface_id, void** out) noexcept {
  return class_object.QueryInterface(interface_id, out);
}

}  // namespace nuvari
