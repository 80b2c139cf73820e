/*
 * Formats identifiers as fixed-width text, the wide form being built from the narrow one.
 */
#include "platform/component/guid.h"

#include <cstdio>

namespace component {

std::string GuidText(const Guid& g) {
  // The text is 38 characters plus the terminator.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.data1), static_cast<unsigned>(g.data2),
                static_cast<unsigned>(g.data3), g.data4[0], g.data4[1], g.data4[2], g.data4[3],
                g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
  return buffer;
}

std::u16string GuidText16(const Guid& g) {
  const std::string narrow = GuidText(g);
  // Widening char by char is valid UTF-16 because the text is pure ASCII.
  return std::u16string(narrow.begin(), narrow.end());
}

}  // namespace component
