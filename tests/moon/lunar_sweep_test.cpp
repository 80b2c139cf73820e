// Every hour of 1900 to 2100 at a few latitudes: every call ends, and every result is a text of
// its form or one of the failure marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/moon/moon_call.h"
#include "tests/support/row_name.h"

namespace nuvari {
namespace {

using testing_moon::CallCalcMoon;
using testing_moon::MoonInputs;
using testing_moon::MoonVariables;

// Reads the parts of a result text.
class Scanner {
 public:
  explicit Scanner(std::u16string_view text) : text_(text) {}

  // Takes the character only on a match and otherwise leaves the position alone, so a caller may
  // try another character at the same place, as BlankLed does with "-" and then a blank.
  bool Char(char16_t c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // At least `min_digits` decimal digits.
  bool Digits(std::size_t min_digits, long& value) {
    value = 0;
    std::size_t count = 0;
    // The cap of nine digits keeps the value below 1000000000, which fits even a 32-bit long. A
    // tenth digit stays in the text, so the next Char or AtEnd fails on it.
    while (pos_ < text_.size() && text_[pos_] >= u'0' && text_[pos_] <= u'9' && count < 9) {
      value = value * 10 + (text_[pos_] - u'0');
      ++pos_;
      ++count;
    }
    return count >= min_digits;
  }
  // A blank or a "-", then digits.
  bool BlankLed(long& value, bool& negative) {
    // The sign is handed back apart from the value, because "-0" reads as 0 and the minus would
    // otherwise be lost.
    negative = Char(u'-');
    if (!negative && !Char(u' ')) return false;
    return Digits(1, value);
  }
  // An optional "-", then at least two digits.
  bool TwoDigit(long& value, bool& negative) {
    // No blank is accepted here, and two is only the least number of digits: "005" passes too, so
    // the callers bound the value with InRange.
    negative = Char(u'-');
    return Digits(2, value);
  }
  bool AtEnd() const { return pos_ == text_.size(); }

 private:
  std::u16string_view text_;
  std::size_t pos_ = 0;
};

bool InRange(long v, long low, long high) { return v >= low && v <= high; }

// " 202° 2' 32\"", "-0° 30' 0\"": degrees within `max_degrees`.
bool IsAngleText(std::u16string_view text, long max_degrees) {
  Scanner s(text);
  long d = 0, m = 0, sec = 0;
  bool negative = false, minutes_negative = false, seconds_negative = false;
  // The parts are read strictly from left to right, each starting where the last one ended, and
  // the first mismatch stops the chain. For " 202° 2' 32\"" this leaves d = 202, m = 2, sec = 32.
  // Only the degrees may carry a minus.
  return s.BlankLed(d, negative) && s.Char(u'\u00B0') && s.BlankLed(m, minutes_negative) &&
         s.Char(u'\'') && s.BlankLed(sec, seconds_negative) && s.Char(u'"') && s.AtEnd() &&
         !minutes_negative && !seconds_negative && InRange(d, 0, max_degrees) &&
         InRange(m, 0, 59) && InRange(sec, 0, 59);
}

// "13h26m15s"; the hours may carry to 24.
bool IsHourText(std::u16string_view text) {
  Scanner s(text);
  long h = 0, m = 0, sec = 0;
  bool negative = false, minutes_negative = false, seconds_negative = false;
  return s.TwoDigit(h, negative) && s.Char(u'h') && s.TwoDigit(m, minutes_negative) &&
         s.Char(u'm') && s.TwoDigit(sec, seconds_negative) && s.Char(u's') && s.AtEnd() &&
         !negative && !minutes_negative && !seconds_negative && InRange(h, 0, 24) &&
         InRange(m, 0, 59) && InRange(sec, 0, 59);
}

// "-05°39'14\"", "+12°00'00\"": the "+" exactly when the degrees are not negative.
bool IsDeclinationText(std::u16string_view text) {
  Scanner s(text);
  long d = 0, m = 0, sec = 0;
  bool negative = false, minutes_negative = false, seconds_negative = false;
  const bool plus = s.Char(u'+');
  // Exactly one of the two signs must be there: "05°..." has neither and "+-05°..." has both, so
  // both are refused.
  return s.TwoDigit(d, negative) && plus != negative && s.Char(u'\u00B0') &&
         s.TwoDigit(m, minutes_negative) && s.Char(u'\'') && s.TwoDigit(sec, seconds_negative) &&
         s.Char(u'"') && s.AtEnd() && !minutes_negative && !seconds_negative && InRange(d, 0, 30) &&
         InRange(m, 0, 59) && InRange(sec, 0, 59);
}

// " 7h 9m", within the day.
bool IsTimeText(std::u16string_view text) {
  Scanner s(text);
  long h = 0, m = 0;
  bool negative = false, minutes_negative = false;
  // Hour 24 is refused here, unlike in IsHourText, since a time of day has to be brought back to
  // 0.
  return s.BlankLed(h, negative) && s.Char(u'h') && s.BlankLed(m, minutes_negative) &&
         s.Char(u'm') && s.AtEnd() && !negative && !minutes_negative && InRange(h, 0, 23) &&
         InRange(m, 0, 59);
}

// " 95° 26'".
bool IsAzimuthText(std::u16string_view text) {
  Scanner s(text);
  long d = 0, m = 0;
  bool negative = false, minutes_negative = false;
  return s.BlankLed(d, negative) && s.Char(u'\u00B0') && s.BlankLed(m, minutes_negative) &&
         s.Char(u'\'') && s.AtEnd() && !negative && !minutes_negative && InRange(d, 0, 360) &&
         InRange(m, 0, 59);
}

// Put into both azimuths before each call, so that CheckResults can tell a result left alone from
// one written as empty.
constexpr std::u16string_view kUntouched = u"untouched";

// The description of the first result that is not of its form, or empty.
std::string CheckResults(const MoonVariables& v) {
  // 360 is allowed because seconds rounded up can carry 359° 59' 59.6" to 360° 0' 0". The limit
  // applies to the whole degrees alone: 5 for the latitude lets 5° 59' 59" pass, and 0 for the
  // diameter means less than one degree.
  if (!IsAngleText(v.Lmoon.view(), 360)) return "Lmoon";
  if (!IsAngleText(v.Latmoon.view(), 5)) return "Latmoon";
  if (!IsHourText(v.RaMoon.view())) return "RaMoon";
  if (!IsDeclinationText(v.DecMoon.view())) return "DecMoon";
  if (!IsAngleText(v.Parallax.view(), 1)) return "Parallax";
  if (!IsAngleText(v.AngDiam.view(), 0)) return "AngDiam";
  // Written as a negated range, so that a not-a-number value, which fails every comparison, is
  // reported as well.
  if (!(v.Distancetomoon >= 350000 && v.Distancetomoon <= 410000)) return "Distancetomoon";
  if (!(v.Phase >= 0 && v.Phase <= 100)) return "Phase";
  const std::u16string_view rise = v.Moonrise.view();
  const std::u16string_view set = v.Moonset.view();
  // The error mark must stand in both times or in neither, and with it both azimuths must still
  // hold the text put there before the call.
  if (rise == u"* ERROR *" || set == u"* ERROR *") {
    if (rise != set) return "one time is an error mark";
    if (v.AzimuthofRise.view() != kUntouched || v.AzimuthofSet.view() != kUntouched) {
      return "azimuth written with the error mark";
    }
    return {};
  }
  // Rise and set are judged separately, since a day may lack just one of them. A missing event
  // needs an empty azimuth; the untouched text fails in either branch, being neither empty nor an
  // azimuth.
  if (rise == u"No Moonrise") {
    if (!v.AzimuthofRise.view().empty()) return "AzimuthofRise with No Moonrise";
  } else if (!IsTimeText(rise) || !IsAzimuthText(v.AzimuthofRise.view())) {
    return "Moonrise or AzimuthofRise";
  }
  if (set == u"No Moonset") {
    if (!v.AzimuthofSet.view().empty()) return "AzimuthofSet with No Moonset";
  } else if (!IsTimeText(set) || !IsAzimuthText(v.AzimuthofSet.view())) {
    return "Moonset or AzimuthofSet";
  }
  return {};
}

// By the Gregorian rule 2000 is a leap year, while 1900 and 2100, the two ends of the sweep, are
// not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Fills exactly `count` places from the right, with leading zeros: 7 in two places gives "07".
// Nothing is written after them, so the separators of the date and time templates survive. The
// value must not be negative.
void PutDigits(char16_t* out, int value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    out[i] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  }
}

struct SweepPlace {
  const char* name;
  double latitude;
  double longitude;  // degrees
  const char16_t* sense;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the row.
void PrintTo(const SweepPlace& row, std::ostream* out) { *out << row.name; }

// The tally of one worker's years. A call lacking both rise and set adds one to no_events, not
// two.
struct SweepOutcome {
  long calls = 0;
  long bad = 0;
  long errors = 0;  // "* ERROR *"
  long no_events = 0;
  std::string first_bad;
};

// Every hour of the years [first_year, last_year].
SweepOutcome SweepYears(const SweepPlace& place, int first_year, int last_year) {
  SweepOutcome outcome;
  MoonInputs inputs;
  inputs.Ptz = 0;
  inputs.Platz = place.latitude;
  inputs.Lng = place.longitude;
  inputs.PWE = place.sense;
  // The letters only hold the places: the loops overwrite month, day and year at offsets 0, 3 and
  // 6, and the hour at offset 0 of the time. The minutes stay "00".
  inputs.Pdate = u"MM/DD/YYYY";
  inputs.Ptime = u"HH:00";
  MoonVariables v(inputs);
  for (int year = first_year; year <= last_year; ++year) {
    PutDigits(&inputs.Pdate[6], year, 4);
    for (int month = 1; month <= 12; ++month) {
      PutDigits(&inputs.Pdate[0], month, 2);
      for (int day = 1; day <= DaysInMonth(year, month); ++day) {
        PutDigits(&inputs.Pdate[3], day, 2);
        for (int hour = 0; hour < 24; ++hour) {
          PutDigits(&inputs.Ptime[0], hour, 2);
          // One set of variables serves all the calls, so the longitude and the azimuths are put
          // back each time; otherwise a value left by the previous hour could pass for a result of
          // this one.
          v.Lng = inputs.Lng;
          v.AzimuthofRise = component::Text(kUntouched);
          v.AzimuthofSet = component::Text(kUntouched);
          std::string bad;
          // An exception leaving a thread's function would end the whole test program, so it is
          // turned into a bad result with its date and hour.
          try {
            CallCalcMoon(inputs, v);
            bad = CheckResults(v);
          } catch (const std::exception& e) {
            bad = std::string("failure: ") + e.what();
          }
          ++outcome.calls;
          if (v.Moonrise.view() == u"* ERROR *") ++outcome.errors;
          if (v.Moonrise.view() == u"No Moonrise" || v.Moonset.view() == u"No Moonset") {
            ++outcome.no_events;
          }
          if (!bad.empty()) {
            if (outcome.bad++ == 0) {
              outcome.first_bad = bad + " at " + component::Utf8FromUtf16(inputs.Pdate) + " " +
                                  component::Utf8FromUtf16(inputs.Ptime);
            }
          }
        }
      }
    }
  }
  return outcome;
}

class CalcMoonSweepTest : public ::testing::TestWithParam<SweepPlace> {};

TEST_P(CalcMoonSweepTest, EveryHourOf1900To2100) {
  constexpr int kFirstYear = 1900;
  constexpr int kLastYear = 2100;
  // hardware_concurrency may return 0 when the number is not known; the clamp then still gives one
  // worker.
  const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  std::vector<SweepOutcome> outcomes(static_cast<std::size_t>(workers));
  std::vector<std::thread> threads;
  const int years = kLastYear - kFirstYear + 1;
  for (int w = 0; w < workers; ++w) {
    // Each block starts the year after the previous one ends, because both bounds come from the
    // same division. With 8 workers the first takes 1900 to 1924, the second 1925 to 1949 and the
    // last ends at 2100.
    const int first = kFirstYear + years * w / workers;
    const int last = kFirstYear + years * (w + 1) / workers - 1;
    threads.emplace_back([&, w, first, last] {
      // Each thread writes only its own element, and the vector keeps its size while they run, so
      // no lock is needed. The loop's values are captured by copy because they change or go away
      // before the thread may read them.
      outcomes[static_cast<std::size_t>(w)] = SweepYears(GetParam(), first, last);
    });
  }
  // The outcomes may be read only after every join.
  for (std::thread& t : threads) t.join();

  SweepOutcome total;
  for (const SweepOutcome& o : outcomes) {
    total.calls += o.calls;
    total.bad += o.bad;
    total.errors += o.errors;
    total.no_events += o.no_events;
    // The blocks are in order of years, so the text kept is that of the earliest bad hour.
    if (total.first_bad.empty()) total.first_bad = o.first_bad;
  }
  // 201 * 365 + 49 is 73414 days, or 1761936 calls. The check catches a gap or an overlap between
  // the workers' blocks.
  EXPECT_EQ(total.calls, (201L * 365 + 49) * 24);  // every hour of 201 years with 49 leap days
  EXPECT_EQ(total.bad, 0) << total.first_bad;
  // The numbers of marks are only noted in the test report; no value is required of them.
  RecordProperty("error_marks", std::to_string(total.errors));
  RecordProperty("no_event_marks", std::to_string(total.no_events));
}

INSTANTIATE_TEST_SUITE_P(Latitudes, CalcMoonSweepTest,
                         ::testing::Values(SweepPlace{"Equator", 0, 0, u"E"},
                                           SweepPlace{"North45", 45, 89.03, u"W"},
                                           SweepPlace{"South45", -45, 151.2, u"E"},
                                           SweepPlace{"North65", 65, 147.7, u"W"},
                                           SweepPlace{"South65", -65, 60, u"E"},
                                           SweepPlace{"North89_9", 89.9, 10, u"E"},
                                           SweepPlace{"South89_9", -89.9, 120, u"W"}),
                         testing_support::RowName());

}  // namespace
}  // namespace nuvari
