/*
 * Each function here hands its own name, or its class's name, to ThrowNotBuilt and does nothing
 * else, so arguments and buffer stay untouched. Those with a result have no return statement and
 * depend on that call not returning.
 */
#include "library/sun/result_texts.h"

#include "library/core/runtime_error.h"

namespace nuvari {

ResultText& ResultText::Plain(double) { ThrowNotBuilt("ResultText"); }
ResultText& ResultText::BlankLed(double) { ThrowNotBuilt("ResultText"); }
ResultText& ResultText::TwoDigit(double) { ThrowNotBuilt("ResultText"); }
ResultText& ResultText::Masked(double, int) { ThrowNotBuilt("ResultText"); }
ResultText& ResultText::Append(std::u16string_view) { ThrowNotBuilt("ResultText"); }
ResultText& ResultText::Append(char16_t) { ThrowNotBuilt("ResultText"); }
ResultText& ResultText::Prepend(char16_t) { ThrowNotBuilt("ResultText"); }
double RoundToDecimals(double, int) { ThrowNotBuilt("RoundToDecimals"); }
void RoundSeconds(double&, double&, double&) { ThrowNotBuilt("RoundSeconds"); }

}  // namespace nuvari
