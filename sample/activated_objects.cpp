/*
 * Asks the component layer for an object by class and interface identifier, and returns its result
 * code unchanged.
 */
#include "platform/component/activation.h"
#include "sample/handlers.h"

namespace sample {

component::HResult ActivatedObjects::Create(component::Ptr<nuvari::_nuvari1>& object) {
  return component::CreateInstance(nuvari::kNuvari1ClassId, nuvari::_nuvari1::kIid,
                                   object.PutVoid());
}

}  // namespace sample
