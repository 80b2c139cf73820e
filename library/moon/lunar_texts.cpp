#include "library/moon/lunar_texts.h"

#include <cmath>

#include "library/core/numeric.h"

namespace nuvari {
namespace {

struct Sexagesimal {
  double whole;  // degrees or hours, with the sign
  double minutes;
  double seconds;
};

Sexagesimal Split(double value) {
  Sexagesimal parts{};
  ConvertFromDecimal(value, parts.seconds, parts.minutes, parts.whole);
  return parts;
}

Sexagesimal SplitRounded(double value) {
  Sexagesimal parts = Split(value);
  RoundSeconds(parts.whole, parts.minutes, parts.seconds);
  return parts;
}

}  // namespace

ResultText MoonAngleText(double degrees) {
  const Sexagesimal parts = SplitRounded(degrees);
  ResultText text;
  text.BlankLed(parts.whole).Append(kDegreeSign).BlankLed(parts.minutes).Append(u'\'');
  text.BlankLed(parts.seconds).Append(u'"');
  return text;
}

ResultText MoonHourText(double hours) {
  const Sexagesimal parts = SplitRounded(hours);
  ResultText text;
  text.TwoDigit(parts.whole).Append(u'h').TwoDigit(parts.minutes).Append(u'm');
  text.TwoDigit(parts.seconds).Append(u's');
  return text;
}

ResultText MoonDeclinationText(double degrees) {
  const Sexagesimal parts = SplitRounded(degrees);
  ResultText text;
  text.TwoDigit(parts.whole).Append(kDegreeSign).TwoDigit(parts.minutes).Append(u'\'');
  text.TwoDigit(parts.seconds).Append(u'"');
  // A negative zero (a declination between -1 and 0 degrees) counts as negative: it shows "-00".
  if (!(parts.whole < 0) && !std::signbit(parts.whole)) text.Prepend(u'+');
  return text;
}

ResultText MoonTimeText(double hours, double minutes) {
  if (hours < 0) hours = hours + 24;
  if (hours > 24) hours = hours - 24;
  if (minutes == 60) {
    minutes = 0;
    hours = hours + 1;
  }
  if (hours >= 24) hours = hours - 24;
  ResultText text;
  text.BlankLed(hours).Append(u'h').BlankLed(minutes).Append(u'm');
  return text;
}

ResultText MoonAzimuthText(double degrees) {
  const Sexagesimal parts = Split(degrees);
  ResultText text;
  text.BlankLed(parts.whole).Append(kDegreeSign).BlankLed(parts.minutes).Append(u'\'');
  return text;
}

}  // namespace nuvari
