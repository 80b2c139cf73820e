/*
 * Formats numeric lunar results as text, each function filling its own ResultText and sharing no
 * state, so calls may come in any order.
 */
#include "library/moon/lunar_texts.h"

#include "library/core/numeric.h"

namespace nuvari {

ResultText MoonAngleText(double degrees) {
  ResultText text;
  AppendBlankLedAngle(text, degrees);
  return text;
}

ResultText MoonHourText(double hours) {
  ResultText text;
  AppendTwoDigitHours(text, hours);
  return text;
}

ResultText MoonDeclinationText(double degrees) {
  ResultText text;
  AppendTwoDigitDeclination(text, degrees);
  return text;
}

ResultText MoonTimeText(double hours, double minutes) {
  hours = ReduceOnce(hours, 24);
  if (CarrySixty(minutes)) hours = hours + 1;
  // The carry can lift 23 to 24 after the reduction above, so the hours wrap again here: 23 h 60
  // min ends as 0 h 0 min.
  if (hours >= 24) hours = hours - 24;
  ResultText text;
  text.BlankLed(hours).Append(u'h').BlankLed(minutes).Append(u'm');
  return text;
}

ResultText MoonAzimuthText(double degrees) {
  const Sexagesimal parts = SplitSexagesimal(degrees);
  ResultText text;
  text.BlankLed(parts.whole).Append(kDegreeSign).BlankLed(parts.minutes).Append(u'\'');
  return text;
}

}  // namespace nuvari
