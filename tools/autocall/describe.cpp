/*
 * Gathers a line of JSON for each member in the class's type library and writes them in one call
 * at the end, so a failed lookup puts nothing on standard output.
 */
#include "tools/autocall/describe.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>

#include "platform/component/activation.h"
#include "platform/component/type_info.h"
#include "tools/autocall/json_values.h"
#include "tools/autocall/request.h"
#include "tools/autocall/streams.h"

namespace autocall {

int Describe(const component::Guid& class_id) {
  component::TypeLibrary library;
  if (component::Failed(component::TypeLibraryOfClass(class_id, &library))) {
    std::fprintf(stderr, "autocall: %s\n", ErrorText("no type library").c_str());
    return 1;
  }
  std::string text;
  for (const component::MemberDescription& m : library.interface_description.members) {
    // The ordered JSON type prints keys in the order they are assigned here.
    Json line;
    line["member"] = m.name;
    line["kind"] = std::string(component::MemberKindName(m.kind));
    line["dispid"] = m.dispid;
    line["slot"] = m.slot;
    line["result"] = std::string(component::VarTypeName(m.result));
    // Starts as an array so that a member without parameters prints [] and not null.
    Json params = Json::array();
    for (const component::ParamDescription& p : m.params) {
      params.push_back({{"name", p.name},
                        {"type", std::string(component::VarTypeName(p.type))},
                        {"by_ref", p.by_ref}});
    }
    line["params"] = std::move(params);
    text += line.dump();
    text += '\n';
  }
  WriteAll(STDOUT_FILENO, text);
  return 0;
}

}  // namespace autocall
