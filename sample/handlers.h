#pragma once
// The handlers of Form1's buttons. Each creates a fresh nuvari1 object, calls one method through
// the function table with its fixed inputs, passing its own variables by reference, hands the
// message built from the outputs to `present` while the object is alive, and releases the object.
// The Sun ephemeris makes its year of calls and presents nothing.
//
// A call that fails ends the handler: `present` receives the report of the failure (the method,
// the kind of error and its description) instead, and the program goes on.
#include <functional>
#include <string_view>

#include "library/nuvari1.h"
#include "platform/component/hresult.h"
#include "platform/component/ptr.h"
#include "sample/form1_layout.h"

namespace sample {

// Where the handlers get their objects.
class ObjectSource {
 public:
  // A new nuvari1 object in `object`; on failure the code, with the thread's error information
  // describing it.
  virtual component::HResult Create(component::Ptr<nuvari::_nuvari1>& object) = 0;

 protected:
  ~ObjectSource() = default;
};

// Creates nuvari1 through the component layer by its class identifier.
class ActivatedObjects final : public ObjectSource {
 public:
  component::HResult Create(component::Ptr<nuvari::_nuvari1>& object) override;
};

using Presenter = std::function<void(std::u16string_view message)>;

void RunHandler(Handler handler, ObjectSource& objects, const Presenter& present);

// The number of Sun calls of the ephemeris: one a day from 1997 December 1 to 1998 December 1.
inline constexpr int kEphemerisDays = 366;

}  // namespace sample
