#pragma once
#include "platform/component/guid.h"

namespace autocall {

// autocall --describe: prints the class's members with their parameters from its type library,
// one JSON line per member, read from the library file without creating an object. Gives the
// exit code; throws StreamError when the lines cannot be written.
int Describe(const component::Guid& class_id);

}  // namespace autocall
