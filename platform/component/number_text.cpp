#include "platform/component/number_text.h"

namespace component {

std::size_t FormatNumber(double, int, char16_t* out) noexcept {
  out[0] = u'?';
  return 1;
}

std::u16string NumberText(double) { return u"?"; }
std::u16string NumberText(float) { return u"?"; }
std::u16string BlankLedNumberText(double) { return u"?"; }

}  // namespace component
