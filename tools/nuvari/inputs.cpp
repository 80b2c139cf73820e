/*
 * Turns the command line into an Options value or into one message that names the field at fault
 * and the form it expects. ParseCommandLine declares the commands to the CLI11 parser, which only
 * gathers raw texts into one shared Texts. ReadOptions then passes these to the readers (ReadZone,
 * ReadWhen, ReadAngle and the like), each of which returns a checked value or throws InputError
 * through Fail. The order inside ReadOptions matters: the place sets the zone, --tz may replace
 * it, and the zone decides what "now" and "today" mean for the dates that follow. Parser errors
 * and leftover arguments are reworded on the way out, so a bad input ends as a Parsed with an
 * error text and exit status 2.
 */
#include "tools/nuvari/inputs.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/nuvari/messages.h"

namespace nuvari_cli {

namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// The limit is also written as text in kDaysForm and in the help of --days; the three change
// together.
constexpr int kMostDays = 3660;

// The result is a view into the caller's text, so that text must outlive it. The cast to unsigned
// char is needed because std::isspace is undefined for a negative char, which a byte of UTF-8 text
// can be.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())) != 0) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())) != 0) s.remove_suffix(1);
  return s;
}

// "field: 'text' problem; expected form", with a guess at what was meant when there is one. A
// text of blanks alone is empty whatever the field: an unset shell variable, most often.
[[noreturn]] void Fail(std::string_view field, std::string_view text, std::string_view problem,
                       std::string_view expected, std::string_view nearest = {}) {
  // This replaces the caller's problem, so readers need no test of their own for a blank text: it
  // fails their pattern and is reported here as empty.
  if (Trim(text).empty()) problem = "is empty";
  // Never returns. The readers rely on this and use the value after a failed test's Fail without
  // an else.
  throw InputError{std::string(field), fmt::format("{}: {} {}{}; expected {}", field, Quoted(text),
                                                   problem, DidYouMean(nearest), expected)};
}

// Works byte by byte, so the result is as long as the input. ReadZone and ReadWhen depend on that:
// they match a word in the lowered copy and cut the same number of bytes from the original.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A run of digits with an optional fraction, no sign; false unless it is all of `text`.
bool UnsignedNumber(std::string_view text, double* value) {
  // The characters are checked before std::from_chars sees them, because it would also take forms
  // not wanted here, such as "1e5", "inf" or a minus sign. "5." and ".5" both pass.
  if (text.empty()) return false;
  bool digit = false, point = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // A text of one point alone gets this far and is refused here.
  if (!digit) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
  // A run of digits too long for a double comes back from std::from_chars with an error code and
  // counts as no number.
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(*value);
}

// Exactly `count` decimal digits as a whole number.
bool Digits(std::string_view text, std::size_t count, int* value) {
  // The size is compared first, so "7" is not two digits and "007" is not either. The result is
  // written only on success, so a failed attempt leaves the caller's value for the next one. The
  // callers ask for four digits at most, so the sum cannot overflow an int.
  if (text.size() != count) return false;
  int v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *value = v;
  return true;
}

// A signed sexagesimal value: "[+-]A[:B[:C]]", the parts also closed by unit marks
// (h m s d ° ' "), or a decimal "[+-]A.a". Gives the sign and the value in the first part's unit.
struct Sexagesimal {
  // When this is false the other members mean nothing, and every caller tests it first.
  bool ok = false;
  // Kept apart from the value, which is never negative, so that the sign of "-0:30" is not lost
  // with its zero.
  bool negative = false;
  double value = 0;
  // A view into the text that was read, not a copy.
  std::string_view rest;  // what follows the number (a hemisphere letter)
};

// Takes up to three numbers from the front, each with at most one separator after it, and leaves
// what follows in `rest`. "5h55m10s" gives the parts 5, 55 and 10, so 5 + 55/60 + 10/3600 =
// 5.91944. Whether the size, the sign or a remainder is acceptable is for the caller to decide.
Sexagesimal ReadSexagesimal(std::string_view text) {
  Sexagesimal out;
  std::string_view s = Trim(text);
  // The sign must touch the first digit: after "- 5" loses its sign a blank comes first, no number
  // is found and the text is refused.
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    out.negative = s.front() == '-';
    s.remove_prefix(1);
  }
  double parts[3] = {0, 0, 0};
  int count = 0;
  // Set by the first part written with a point. Another number after it makes the text invalid, so
  // "5.5:30" is refused while "5:30.5" passes.
  bool fraction_seen = false;
  // A fourth number is not read but stays in `rest`, where the callers refuse it.
  while (!s.empty() && count < 3) {
    std::size_t n = 0;
    while (n < s.size() && ((s[n] >= '0' && s[n] <= '9') || s[n] == '.')) ++n;
    // No digit here means the numbers are over, as at the N of "41.88N"; the letter is left for
    // `rest`.
    if (n == 0) break;
    double v = 0;
    if (!UnsignedNumber(s.substr(0, n), &v) || fraction_seen) return out;
    if (s.substr(0, n).find('.') != std::string_view::npos) fraction_seen = true;
    parts[count++] = v;
    s.remove_prefix(n);
    // One separator: ':' or a space, or a unit mark.
    if (s.starts_with("\xC2\xB0")) {
      // The degree sign is two bytes in UTF-8, so it is matched as a pair before the marks of one
      // byte.
      s.remove_prefix(2);
    } else if (!s.empty() &&
               std::string_view(":hmsd'\" ").find(s.front()) != std::string_view::npos) {
      // A mark only separates: which one follows which part is not compared, so "7d24m25s" and
      // "7h24m25s" give the same number and the field alone decides whether it is degrees or
      // hours.
      s.remove_prefix(1);
    }
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  }
  if (count == 0) return out;
  // Minutes and seconds stop below 60, so "41:60" is refused. The first part has no limit here,
  // since it differs between hours, latitude and longitude.
  if (count > 1 && (parts[1] >= 60 || (count > 2 && parts[2] >= 60))) return out;
  // Only the last part may have a fraction.
  for (int i = 0; i + 1 < count; ++i) {
    if (parts[i] != std::floor(parts[i])) return out;
  }
  out.value = parts[0] + parts[1] / 60 + parts[2] / 3600;
  // The blanks around a letter go, so "41.88 N" leaves "N" just as "41.88N" does.
  out.rest = Trim(s);
  out.ok = true;
  return out;
}

// The direction comes from a sign or from a letter after the number, not from both. "87.63W" with
// the letters E and W has the value 87.63 and the remainder "W", which makes it -87.63; "-87.63W"
// is refused because its direction is given twice.
double ReadAngle(std::string_view field, std::string_view text, char positive, char negative,
                 double limit, std::string_view expected) {
  Sexagesimal a = ReadSexagesimal(text);
  if (!a.ok) Fail(field, text, "is not an angle", expected);
  if (!a.rest.empty()) {
    const char h = static_cast<char>(std::toupper(static_cast<unsigned char>(a.rest.front())));
    const std::string_view trimmed = Trim(text);
    // Reading the first character needs no test for an empty text: a successful read has found at
    // least one digit.
    const bool signed_text = trimmed.front() == '+' || trimmed.front() == '-';
    // Exactly one letter may follow, and it must be one of the two that the field allows, so
    // "41.88E" is no latitude.
    if (a.rest.size() != 1 || (h != positive && h != negative) || signed_text) {
      Fail(field, text, "is not an angle", expected);
    }
    if (h == negative) a.negative = true;
  }
  const double value = a.negative ? -a.value : a.value;
  // The limit itself is allowed: 90 passes as a latitude and 90:00:01, about 90.0003, does not.
  if (!(std::fabs(value) <= limit)) Fail(field, text, "is out of range", expected);
  return value;
}

// "HH:MM" or "HH:MM:SS" (seconds dropped, as the clock times the methods read are minutes).
std::optional<minutes> ClockTime(std::string_view text) {
  // The pattern is strict, with two digits to each part: "9:00" has four characters and is
  // refused. The size is tested before the characters at fixed places are read, which keeps those
  // reads inside the text. "12:34:56" gives 12:34, but its seconds must still be valid.
  int h = 0, m = 0, s = 0;
  const bool hours_minutes = (text.size() == 5 || text.size() == 8) && text[2] == ':' &&
                             Digits(text.substr(0, 2), 2, &h) && Digits(text.substr(3, 2), 2, &m);
  const bool seconds_fit =
      hours_minutes && (text.size() == 5 || (text[5] == ':' && Digits(text.substr(6, 2), 2, &s)));
  // An hour of 24 is refused, so the end of a day is written as 00:00 of the next.
  if (!hours_minutes || !seconds_fit || h > 23 || m > 59 || s > 59) return std::nullopt;
  return hours{h} + minutes{m};
}

// What each field expects, as its messages say.
constexpr std::string_view kWhenForm =
    "a date YYYY-MM-DD (years 1600 to 2500), optionally with a time THH:MM, or now, today, "
    "tomorrow, yesterday";
constexpr std::string_view kConvertWhenForm =
    "a date YYYY-MM-DD (years 1583 to 9999), optionally with a time THH:MM, or now, today, "
    "tomorrow, yesterday";
// The texts above spell these years out, so the build stops here when a constant changes and its
// text has not followed.
static_assert(kFirstAstronomyYear == 1600 && kLastAstronomyYear == 2500 &&
              kFirstCalendarYear == 1583 && kLastCalendarYear == 9999);
// The form of a date of the almanac's years, or of the calendar's.
std::string_view WhenForm(int first_year) {
  // The first year alone tells the two ranges apart, because they begin in different years.
  return first_year == kFirstCalendarYear ? kConvertWhenForm : kWhenForm;
}
constexpr std::string_view kZoneForm =
    "a zone name of the system database such as America/Chicago, UTC, or an offset east of "
    "Greenwich such as +05:30 or -06:00";
constexpr std::string_view kPlaceForm =
    "a city of the built-in table (nuvari --place list), or --lat and --lon";
constexpr std::string_view kLatitudeForm =
    "degrees from -90 to 90, north positive (41.88, -33.9, 41.88N or 41:52:48N)";
constexpr std::string_view kLongitudeForm =
    "degrees from -180 to 180, east positive (-87.63, 87.63W or 87:37:48W)";
constexpr std::string_view kPlanetForm =
    "mercury, venus, mars, jupiter, saturn, uranus, neptune, pluto or all";
constexpr std::string_view kRightAscensionForm =
    "hours from 0 to 24 as 5h55m10s, 5:55:10 or 5.919 (hours)";
constexpr std::string_view kDeclinationForm =
    "degrees from -90 to 90 as +7:24:25, 7d24m25s or 7.407";
constexpr std::string_view kClockForm = "HH:MM[:SS] from 00:00 to 23:59:59";
constexpr std::string_view kNumberForm = "a decimal number such as 35785.5";
constexpr std::string_view kDaysForm = "a whole number from 1 to 3660";
constexpr std::string_view kEpochForm = "a year from 1600 to 2500, such as 2000";
constexpr std::string_view kYearForm = "a year from 1600 to 2500, such as 2027";
constexpr std::string_view kPlotForm = "the name of the PNG file to draw";
// Names the same commands as kCommands and CommandNamed; a new command has to be added to all
// three.
constexpr std::string_view kCommandForm =
    "sun, moon, planet, star, sky, events, phases, seasons, phenomena, convert or chart "
    "(nuvari --help)";

}  // namespace

// --- zones ---------------------------------------------------------------------------------

Zone Zone::Fixed(minutes offset, std::string name) {
  // named_ keeps its default here, which is how a fixed offset differs from a zone of the
  // database. The name is what the caller wants shown, for an offset the text as it was typed.
  Zone z;
  z.zone_ = nuvari::almanac::Zone::Fixed(offset);
  z.name_ = std::move(name);
  return z;
}

Zone Zone::Named(nuvari::almanac::Zone zone) {
  Zone z;
  // The name is taken before the zone is moved from on the next line; the other order would read
  // it from an emptied object.
  z.name_ = zone.name();
  z.zone_ = std::move(zone);
  z.named_ = true;
  return z;
}

namespace {

// "HH:MM", with the date before it when it is not `day`'s.
std::string ClockOn(std::chrono::local_seconds t, std::chrono::local_days day) {
  // Floor, unlike a cast, rounds towards the past for times before 1970 as well, so the date and
  // the minutes since its midnight stay right in the early years. 21:30 is 1290 minutes, which
  // splits into 21 and 30.
  const auto m = std::chrono::floor<minutes>(t);
  const std::chrono::local_days d = std::chrono::floor<std::chrono::days>(m);
  const auto since = (m - d).count();
  const std::string clock = fmt::format("{:02}:{:02}", since / 60, since % 60);
  if (d == day) return clock;
  const std::chrono::year_month_day ymd{d};
  return fmt::format("{:04}-{:02}-{:02} {}", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), clock);
}

}  // namespace

// Returns an empty text when the clock time occurs once in the zone, the ordinary case. Otherwise
// it names the time asked for, how it was read and its Greenwich equivalent. `later` is the number
// of further dates of the run with the same trouble, mentioned in brackets instead of in notes of
// their own.
std::string ClockNote(const Zone& zone, std::chrono::local_seconds local, int later) {
  const Zone::Reading r = zone.Read(local);
  if (r.occurs == Zone::Occurs::kOnce) return {};
  const std::chrono::local_days day = std::chrono::floor<std::chrono::days>(local);
  // The Greenwich count is relabelled as a local time without any shift, because ClockOn formats
  // only local times.
  const std::chrono::local_seconds greenwich{r.instant.time_since_epoch()};
  // The day before is passed as the reference so that the dates differ and ClockOn writes the date
  // out.
  const std::string asked = ClockOn(local, day - std::chrono::days{1});  // with its date
  const std::string more =
      later > 0 ? fmt::format(" (and on {} more date{} of the run)", later, later == 1 ? "" : "s")
                : "";
  // A skipped clock time does not exist in the zone, so the instant chosen for it is turned back
  // into local time to tell the reader which clock time will appear in the answer.
  if (r.occurs == Zone::Occurs::kSkipped) {
    return fmt::format(
        "nuvari: --date: {} is skipped in {}, where the clocks go forward: read as {} {} ({} UT), "
        "shown as {} {}{}",
        asked, zone.name(), ClockOn(local, day), r.before, ClockOn(greenwich, day),
        ClockOn(zone.ToLocal(r.instant), day), zone.Abbreviation(r.instant), more);
  }
  // Both readings have the same clock time, so the zone's designations before and after the change
  // are what tells them apart in the message.
  return fmt::format(
      "nuvari: --date: {} comes twice in {}, where the clocks go back: read as the first, {} {} "
      "({} UT), not the second, {} {}{}",
      asked, zone.name(), ClockOn(local, day), r.before, ClockOn(greenwich, day),
      ClockOn(local, day), r.after, more);
}

namespace {

// Zone names compared without letter case, a space as good as '_'.
std::string ZoneKey(std::string_view name) {
  // Makes "america/new york" equal to "America/New_York". The key serves comparison only; what is
  // suggested to the user is the name itself.
  std::string key = Lower(name);
  for (char& c : key) {
    if (c == ' ') c = '_';
  }
  return key;
}

// The first bytes of every compiled zone file.
bool IsZoneFile(const std::filesystem::path& path) {
  // A file that cannot be opened or has fewer than four bytes fails the read and counts as no zone
  // file.
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  return in.read(magic, sizeof magic) && std::string_view(magic, sizeof magic) == "TZif";
}

// The names of the zones in the system's zone folder, sorted: only a near miss needs them, so
// the common path opens the one zone asked for. The folder's copies for other readers ("posix",
// "right") and its own aliases ("localtime", "posixrules") are left out.
std::vector<std::string> ZoneFolderNames() {
  namespace fs = std::filesystem;
  const fs::path folder = "/usr/share/zoneinfo";
  std::vector<std::string> names;
  // With an error code the walk does not throw. A missing folder gives an empty list, which costs
  // the user a suggestion and nothing else.
  std::error_code error;
  fs::recursive_directory_iterator it(folder, error), end;
  for (; !error && it != end; it.increment(error)) {
    const fs::path relative = it->path().lexically_relative(folder);
    const std::string name = relative.generic_string();
    // The depth is tested so that only the two folders at the top are skipped. Cancelling the
    // descent is what leaves out their contents; `continue` alone would still walk into them.
    if (it.depth() == 0 && it->is_directory(error) && (name == "posix" || name == "right")) {
      it.disable_recursion_pending();
      continue;
    }
    // A name with an extension belongs to a table or listing beside the zones, not to a zone, and
    // is passed over without being opened.
    if (name == "localtime" || name == "posixrules" || relative.has_extension()) continue;
    if (it->is_regular_file(error) && IsZoneFile(it->path())) names.push_back(name);
  }
  // A folder is walked in no promised order; sorted, the search for the nearest name gets the same
  // list each time.
  std::sort(names.begin(), names.end());
  return names;
}

// The zone of the database nearest a near miss: "Europe/Pariss", "america/chicago", or a city
// alone ("Chicgo"); empty when none is near.
std::string NearestZone(std::string_view text) {
  // An abbreviation (CST, IST) stands for several zones; the zone spelt nearest it is none.
  const bool abbreviation = text.size() <= 5 && std::all_of(text.begin(), text.end(), [](char c) {
                              // Capitals alone, five at most, are taken for an abbreviation. The
                              // test also holds for an empty text, which gets no suggestion
                              // either.
                              return std::isupper(static_cast<unsigned char>(c)) != 0;
                            });
  if (abbreviation) return {};
  const std::vector<std::string> names = ZoneFolderNames();
  const std::string key = ZoneKey(text);
  // Both lists run parallel to `names`, so an index found in either one picks the full name to
  // suggest.
  std::vector<std::string> keys, cities;
  for (const std::string& n : names) {
    keys.push_back(ZoneKey(n));
    // The part after the last slash. A name without a slash gives npos, and npos + 1 is 0, so the
    // whole name is kept.
    cities.push_back(ZoneKey(n.substr(n.rfind('/') + 1)));
  }
  std::optional<std::size_t> i = NearestKey(key, keys);
  // City names are tried only when the full names gave nothing and the text has no slash: "Chicgo"
  // can match the city of America/Chicago, while "Europe/Pariss" is compared as a whole.
  if (!i && key.find('/') == std::string::npos) i = NearestKey(key, cities);
  return i ? names[*i] : std::string();
}

}  // namespace

// Tries three forms in turn: the words for Greenwich time, an offset with a sign, and a name of
// the database. The folder of zones is searched only after all three have failed, to find a
// suggestion.
Zone ReadZone(std::string_view field, std::string_view text) {
  constexpr std::string_view expected = kZoneForm;
  std::string_view s = Trim(text);
  const std::string lower = Lower(s);
  if (lower == "utc" || lower == "gmt" || lower == "z") return Zone::Fixed(minutes{0}, "UTC");
  std::string_view offset = s;
  // Only the `offset` view loses its prefix. If no sign follows, `s` is still whole and goes on to
  // the database as a name.
  if (lower.starts_with("utc") || lower.starts_with("gmt")) offset.remove_prefix(3);
  if (!offset.empty() && (offset.front() == '+' || offset.front() == '-')) {
    const bool negative = offset.front() == '-';
    std::string_view digits = offset.substr(1);
    int h = 0, m = 0;
    // Accepts one or two digits of hours, HH:MM and HHMM. "UTC+0530" leaves the digits "0530",
    // which give h = 5 and m = 30.
    const bool ok = Digits(digits, 2, &h) || Digits(digits, 1, &h) ||
                    (digits.size() == 5 && digits[2] == ':' && Digits(digits.substr(0, 2), 2, &h) &&
                     Digits(digits.substr(3, 2), 2, &m)) ||
                    (digits.size() == 4 && Digits(digits.substr(0, 2), 2, &h) &&
                     Digits(digits.substr(2, 2), 2, &m));
    if (!ok || m > 59) Fail(field, text, "is not a zone", expected);
    // Compared in minutes, so the minutes count as well: +14:00 is 840 and passes, +14:30 is 870
    // and does not.
    if (h * 60 + m > 14 * 60) {
      Fail(field, text, "is out of range", "an offset from -14:00 to +14:00");
    }
    // The sign applies to hours and minutes together: "-03:30" is -210 minutes, and "-00:30" is
    // -30 although its hour is zero.
    const minutes total{(negative ? -1 : 1) * (h * 60 + m)};
    return Zone::Fixed(total, std::string(s));
  }
  // Settles empty and overlong texts before the database is asked for them.
  if (s.empty() || s.size() > 64) Fail(field, text, "is not a known zone", expected);
  try {
    return Zone::Named(nuvari::almanac::Zone::Named(s));
  } catch (const nuvari::almanac::Error&) {
    // A failed lookup becomes an input error of this field, with the nearest zone's name if there
    // is one.
    Fail(field, text, "is not a known zone", expected, NearestZone(s));
  }
}

// --- the other fields --------------------------------------------------------------------------

std::chrono::sys_seconds ReadNow(std::string_view text) {
  // Reads the fixed moment that stands in for the system clock. The closing Z may be left out; the
  // time is Greenwich time either way.
  std::string_view s = Trim(text);
  if (!s.empty() && (s.back() == 'Z' || s.back() == 'z')) s.remove_suffix(1);
  int y = 0, mo = 0, d = 0;
  // The length is tested first because the dashes and digits are then read at fixed places, up to
  // the tenth character.
  if (s.size() < 10 || s[4] != '-' || s[7] != '-' || !Digits(s.substr(0, 4), 4, &y) ||
      !Digits(s.substr(5, 2), 2, &mo) || !Digits(s.substr(8, 2), 2, &d)) {
    Fail("NUVARI_NOW", text, "is not a date and time", "YYYY-MM-DDTHH:MM[:SS]Z (Greenwich time)");
  }
  const std::chrono::year_month_day ymd{std::chrono::year{y},
                                        std::chrono::month{static_cast<unsigned>(mo)},
                                        std::chrono::day{static_cast<unsigned>(d)}};
  // A date alone means midnight. The optional is emptied when the time is malformed, and the test
  // below reports that.
  std::optional<minutes> time = minutes{0};
  int sec = 0;
  if (s.size() > 10) {
    if (s[10] != 'T' && s[10] != ' ') time.reset();
    if (time) time = ClockTime(s.substr(11));
    // ClockTime checks the seconds but drops them, so they are read again here. Nineteen
    // characters are the date, a separator and HH:MM:SS. The result of Digits needs no test: if
    // the digits are bad, `time` is already empty and the text is refused below.
    if (s.size() == 19) Digits(s.substr(17, 2), 2, &sec);
  }
  // The date must be a real one, which rules out February 30, before it is converted to a count of
  // days.
  if (!ymd.ok() || !time || y < kFirstCalendarYear) {
    Fail("NUVARI_NOW", text, "is not a date and time", "YYYY-MM-DDTHH:MM[:SS]Z (Greenwich time)");
  }
  return std::chrono::sys_days{ymd} + *time + seconds{sec};
}

// The widest range of years, for callers that have no range of a command to hold the date to.
When ReadWhen(std::string_view field, std::string_view text, std::chrono::local_seconds today_now) {
  return ReadWhen(field, text, today_now, kFirstCalendarYear, kLastCalendarYear);
}

// `today_now` is the present moment in the zone the date belongs to; the words are counted from
// its date. When the text gives no clock time, the result's time is left unset so that each
// command can apply its own default.
When ReadWhen(std::string_view field, std::string_view text, std::chrono::local_seconds today_now,
              int first_year, int last_year) {
  const std::string_view form = WhenForm(first_year);
  std::string_view s = Trim(text);
  const std::string lower = Lower(s);
  When when;
  const auto today = std::chrono::floor<std::chrono::days>(today_now);
  std::string_view rest;
  if (lower == "now") {
    when.date = std::chrono::year_month_day{today};
    // The time since local midnight, cut to the minute: 21:00:45 becomes 21:00.
    when.time = std::chrono::floor<minutes>(today_now - today);
    return when;
  }
  struct Word {
    std::string_view word;
    int days;
  };
  constexpr Word words[] = {{"yesterday", -1}, {"today", 0}, {"tomorrow", 1}};
  bool matched = false;
  for (const Word& w : words) {
    // The word only has to begin the text, since a time may follow it as in "tomorrow 21:00". What
    // is left must then start with T or a blank, so "todayish" fails further down.
    if (lower.starts_with(w.word)) {
      when.date = std::chrono::year_month_day{today + std::chrono::days{w.days}};
      rest = s.substr(w.word.size());
      matched = true;
      break;
    }
  }
  if (!matched) {
    int y = 0, m = 0, d = 0;
    if (s.size() < 10 || s[4] != '-' || s[7] != '-' || !Digits(s.substr(0, 4), 4, &y) ||
        !Digits(s.substr(5, 2), 2, &m) || !Digits(s.substr(8, 2), 2, &d)) {
      Fail(field, text, "is not a date", form);
    }
    when.date = std::chrono::year_month_day{std::chrono::year{y},
                                            std::chrono::month{static_cast<unsigned>(m)},
                                            std::chrono::day{static_cast<unsigned>(d)}};
    // Month and day are checked together with the year: 2028-02-29 passes and 2027-02-29 does not.
    if (!when.date.ok()) Fail(field, text, "is not a calendar date", form);
    rest = s.substr(10);
  }
  const int year = static_cast<int>(when.date.year());
  // The words yesterday, today and tomorrow are held to the same years as a written date.
  if (year < first_year || year > last_year) Fail(field, text, "is out of range", form);
  if (!rest.empty()) {
    if (rest.front() != 'T' && rest.front() != 't' && rest.front() != ' ') {
      Fail(field, text, "is not a date", form);
    }
    // The separator is dropped and further blanks with it. A T with nothing after it leaves an
    // empty text, which is no time of day, so "2026-12-23T" is refused and not read as the date
    // alone.
    when.time = ClockTime(Trim(rest.substr(1)));
    if (!when.time) Fail(field, text, "has no valid time of day", form);
  }
  return when;
}

int ReadYear(std::string_view field, std::string_view text) {
  const std::string_view s = Trim(text);
  int year = 0;
  // Exactly four digits, so a sign or a fraction is refused as no year before the range is looked
  // at.
  if (!Digits(s, 4, &year)) Fail(field, text, "is not a year", kYearForm);
  if (year < kFirstAstronomyYear || year > kLastAstronomyYear) {
    Fail(field, text, "is out of range", kYearForm);
  }
  return year;
}

double ReadLatitude(std::string_view field, std::string_view text) {
  return ReadAngle(field, text, 'N', 'S', 90, kLatitudeForm);
}

double ReadLongitude(std::string_view field, std::string_view text) {
  return ReadAngle(field, text, 'E', 'W', 180, kLongitudeForm);
}

double ReadRightAscension(std::string_view field, std::string_view text) {
  constexpr std::string_view expected = kRightAscensionForm;
  const Sexagesimal a = ReadSexagesimal(text);
  // The sign is tested by its flag and not by the value, so "-0:30" and even "-0" are refused.
  if (!a.ok || a.negative || !a.rest.empty()) {
    Fail(field, text, "is not a right ascension", expected);
  }
  // 24 hours is the same direction as 0, so the upper end is left out.
  if (!(a.value < 24)) Fail(field, text, "is out of range", expected);
  return a.value;
}

double ReadDeclination(std::string_view field, std::string_view text) {
  // N and S are taken as for a latitude. The small s of "7d24m25s" is a unit mark that
  // ReadSexagesimal consumes; a capital S after the number means south.
  return ReadAngle(field, text, 'N', 'S', 90, kDeclinationForm);
}

// Goes through ReadSexagesimal and not ClockTime because the seconds count here: "18:30:36" is 18
// + 0.5 + 0.01 = 18.51 hours.
double ReadClockHours(std::string_view field, std::string_view text) {
  const Sexagesimal a = ReadSexagesimal(text);
  if (!a.ok || a.negative || !a.rest.empty() || !(a.value < 24)) {
    Fail(field, text, "is not a time of day", kClockForm);
  }
  return a.value;
}

// Unlike UnsignedNumber this allows a minus sign, which day numbers before 1900 need, and an
// exponent. A leading plus is not read by std::from_chars and is refused, as are "inf" and "nan",
// which it does read, by the finite test.
double ReadNumber(std::string_view field, std::string_view text) {
  const std::string_view s = Trim(text);
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) {
    Fail(field, text, "is not a number", kNumberForm);
  }
  return v;
}

// Returns 0 for all and otherwise 1 to 8, the position in kPlanetNames counted from one, so the
// order of that table fixes the numbers.
int ReadPlanet(std::string_view field, std::string_view text) {
  const std::string lower = Lower(Trim(text));
  if (lower == "all") return 0;
  std::vector<std::string> keys;
  // The keys are gathered during the search, so by the time no planet has matched the list for the
  // suggestion is complete but for "all".
  for (int i = 0; i < 8; ++i) {
    keys.push_back(Lower(kPlanetNames[i]));
    if (keys.back() == lower) return i + 1;
  }
  keys.emplace_back("all");
  const std::optional<std::size_t> nearest = NearestKey(lower, keys);
  Fail(field, text, "is not a planet", kPlanetForm, nearest ? keys[*nearest] : "");
}

// Finds out before any answer is worked out whether the file can plausibly be written. It only
// looks: nothing is created or opened, and an existing ordinary file is accepted.
std::string ReadPlotFile(std::string_view field, std::string_view text) {
  constexpr std::string_view kExpected = "the path of a file to write, such as day.png";
  if (text.empty()) Fail(field, text, "is not a file name", kExpected);
  if (text.back() == '/') Fail(field, text, "names a folder", kExpected);
  const std::string name(text);
  struct stat status {};
  // stat follows a symbolic link, so a link is judged by what it points to.
  if (::stat(name.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) Fail(field, text, "is a folder", kExpected);
    if (!S_ISREG(status.st_mode)) Fail(field, text, "is a device, a pipe or a socket", kExpected);
  } else if (errno == ENOTDIR) {
    Fail(field, text, "runs through something that is not a folder", kExpected);
  } else if (errno == ENOENT) {
    // A file that does not exist yet is the normal case; what must exist is its folder. A file
    // name alone lies in ".", "out/day.png" in "out", and "/day.png" in "/", where the slash
    // itself has to be kept. Any other error of stat is not judged here and the name is returned.
    const std::size_t slash = name.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : name.substr(0, slash == 0 ? 1 : slash);
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
      Fail(field, text, "is in a folder that does not exist", kExpected);
    }
  }
  return name;
}

// --- the command line --------------------------------------------------------------------------

namespace {

// The raw texts, exactly as typed. Options of the same name in different commands write to the
// same member, which works because at most one command is accepted. The parser keeps references to
// these members, so the object must live until parsing is over.
struct Texts {
  std::string place, lat, lon, tz, date, ra, dec, planet, day_number, sidereal, plot, epoch, from,
      to, year;
  // The default lets commands without a --days option pass through the same checks as a run of one
  // day.
  std::string days = "1";
  // plot_given tells an empty --plot from none at all: the empty one must reach ReadPlotFile and
  // be refused there.
  bool json = false, csv = false, greenwich = false, plot_given = false;
};

// The help fits 80 columns: names in 24, descriptions in 54 or fewer.
constexpr std::size_t kNameColumn = 24;

// The words that ParseCommandLine accepts as a first argument. Each also needs its AddCommand call
// and its entry in CommandNamed.
constexpr const char* kCommands[] = {"sun",    "moon",    "planet",    "star",    "sky",  "events",
                                     "phases", "seasons", "phenomena", "convert", "chart"};

void AddPlace(CLI::App* app, Texts& t) {
  app->add_option("--place,-p", t.place, "a city of the built-in table (--place list)")
      ->type_name("CITY");
}

void AddWhere(CLI::App* app, Texts& t) {
  AddPlace(app, t);
  app->add_option("--lat", t.lat, "latitude, north positive: 41.88, 41.88N")->type_name("DEG");
  app->add_option("--lon", t.lon, "longitude, east positive: -87.63, 87.63W")->type_name("DEG");
  app->add_option("--tz", t.tz, "America/Chicago, UTC, +05:30 (default: the place's)")
      ->type_name("ZONE");
}

void AddWhen(CLI::App* app, Texts& t) {
  app->add_option("--date,-d", t.date, "2026-12-23, 2026-12-23T21:00, now, tomorrow")
      ->type_name("WHEN");
}

// The options of the output: the forms, a run of days, and a plot (of the run, or of the sky).
enum class Run { kNone, kDays };
enum class Plot { kNone, kRun, kSky };

void AddOutput(CLI::App* app, Texts& t, Run run, Plot plot = Plot::kNone) {
  app->add_flag("--json", t.json, "JSON instead of the table");
  app->add_flag("--csv", t.csv, "comma-separated values instead of the table");
  if (run == Run::kDays) {
    app->add_option("--days", t.days, "a run of N days from the date (1 to 3660)")->type_name("N");
  }
  if (plot != Plot::kNone) {
    // The lambda runs as the parser takes the value and holds `t` by reference, so `t` must still
    // exist at that time.
    app->add_option("--plot", t.plot,
                    plot == Plot::kRun ? "draw the run into the PNG file FILE (with matplotlib)"
                                       : "draw the sky into the PNG file FILE (with matplotlib)")
        ->type_name("FILE")
        ->each([&t](const std::string&) { t.plot_given = true; });
  }
}

// `default_time` is only the wording of the help; the time itself is not set here, and ReadWhen
// leaves it unset for a date alone. An empty text leaves the sentence about times out.
CLI::App* AddCommand(CLI::App& app, const char* name, const char* what, const std::string& example,
                     std::string_view default_time) {
  CLI::App* c = app.add_subcommand(name, what);
  c->get_formatter()->column_width(kNameColumn);
  // What no option takes is said in the tool's own words, after the parse.
  c->allow_extras();
  std::string footer = "Example: " + example;
  if (!default_time.empty()) {
    footer += fmt::format(
        "\nThe time is local to the zone; without --date it is now, and a date alone\n"
        "means {}.",
        default_time);
  }
  c->footer(footer);
  return c;
}

// A search through a year (the seasons, the planets' phenomena): the year, a place or a zone for
// the times, and the forms of the output.
void AddYearSearch(CLI::App& app, Texts& t, const char* name, const char* what,
                   const std::string& example) {
  CLI::App* c = AddCommand(app, name, what, example, "");
  c->add_option("--year", t.year, "the year, 1600 to 2500 (default: this year)")->type_name("YEAR");
  AddPlace(c, t);
  c->add_option("--tz", t.tz, "zone of the times (default: the place's, UTC)")->type_name("ZONE");
  AddOutput(c, t, Run::kNone);
}

// --- the parser's own errors, in the tool's words ---

// What an option's value must be, for the message about a value left out.
std::string_view FormOf(std::string_view option) {
  // The forms are the same constants that the readers use, so a missing value and a wrong one are
  // described in the same words. An option that is not in the table gives an empty form.
  static constexpr std::pair<std::string_view, std::string_view> kForms[] = {
      {"--place", kPlaceForm}, {"--lat", kLatitudeForm},      {"--lon", kLongitudeForm},
      {"--tz", kZoneForm},     {"--date", kWhenForm},         {"--days", kDaysForm},
      {"--plot", kPlotForm},   {"--ra", kRightAscensionForm}, {"--dec", kDeclinationForm},
      {"--epoch", kEpochForm}, {"--day-number", kNumberForm}, {"--sidereal", kClockForm},
      {"--from", kWhenForm},   {"--to", kWhenForm},           {"--year", kYearForm},
  };
  for (const auto& [name, form] : kForms) {
    if (name == option) return form;
  }
  return {};
}

// An option that the command does not have counts as not given and is no error. ReadOptions relies
// on this, as it asks about options that only some commands declare.
bool Given(const CLI::App* app, const std::string& name) {
  if (app == nullptr) return false;
  const CLI::Option* o = app->get_option_no_throw(name);
  return o != nullptr && o->count() > 0;
}

// Null when no command was given. The parser accepts one at most, so the first is the only one.
const CLI::App* ChosenCommand(const CLI::App& app) {
  const std::vector<CLI::App*> chosen = app.get_subcommands();
  return chosen.empty() ? nullptr : chosen.front();
}

std::string HelpOf(const CLI::App* chosen) {
  return chosen == nullptr ? "nuvari --help" : "nuvari " + chosen->get_name() + " --help";
}

// A required option or argument that was left out: "--ra: missing; expected ...".
std::string MissingRequired(const CLI::App* chosen) {
  if (chosen == nullptr) return {};
  for (const CLI::Option* o : chosen->get_options()) {
    // Stops at the first one missing: star without --ra and --dec reports --ra, which is declared
    // first, and --dec comes up on the next try.
    if (!o->get_required() || o->count() > 0) continue;
    const std::string name = o->get_name();
    // A positional argument has no dashes to be named by, so the command's own name stands in the
    // message.
    if (!o->nonpositional()) {  // the planet's name
      return fmt::format("{}: missing its name; expected {}", chosen->get_name(), kPlanetForm);
    }
    return fmt::format("{}: missing; expected {} {}: {}", name, name, o->get_type_name(),
                       FormOf(name));
  }
  return {};
}

// An option without its value, or given twice. The parser's message begins with the option's
// name ("--date: 1 required WHEN missing").
std::string ValueProblem(const CLI::App& app, const CLI::App* chosen, std::string_view what) {
  const std::size_t colon = what.find(':');
  if (colon == std::string_view::npos) return {};
  const std::string name(what.substr(0, colon));
  // The command's option comes before the tool's, because --place, --json and --csv exist at both
  // levels.
  const CLI::Option* o = chosen != nullptr ? chosen->get_option_no_throw(name) : nullptr;
  if (o == nullptr) o = app.get_option_no_throw(name);
  if (o == nullptr) return {};
  if (what.ends_with("missing")) {
    // Looked up by the option's own name and not the typed one, so that "-d" finds the form of
    // "--date".
    const std::string_view form = FormOf(o->get_name());
    return fmt::format("{}: missing its value; expected {} {}{}{}", name, name, o->get_type_name(),
                       form.empty() ? "" : ": ", form);
  }
  // The parser's message did not end in "missing", so this kind of error is taken as a repeated
  // option.
  return fmt::format("{}: given more than once; expected one {} {}", name, name,
                     o->get_type_name());
}

// A flag given a value, "--json=yes": the parser cannot read the value as a flag's.
std::string FlagWithValue(const CLI::App& app, const CLI::App* chosen, int argc,
                          const char* const* argv) {
  // The parser's error does not carry what is needed, so the arguments are searched again for the
  // form --name=value where the name belongs to an option that takes no value.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const std::size_t equals = arg.find('=');
    if (!arg.starts_with("--") || equals == std::string_view::npos) continue;
    const std::string name(arg.substr(0, equals));
    const CLI::Option* o = chosen != nullptr ? chosen->get_option_no_throw(name) : nullptr;
    if (o == nullptr) o = app.get_option_no_throw(name);
    if (o != nullptr && o->get_items_expected_max() == 0) {
      return fmt::format("{}: {} is given to a flag; expected {} alone", name,
                         Quoted(arg.substr(equals + 1)), name);
    }
  }
  return {};
}

// The first argument that no option took, in the order given, or null.
std::optional<int> FirstExtra(const CLI::App& app, int argc, const char* const* argv) {
  // `true` includes what the chosen command left over, not only the tool itself.
  const std::vector<std::string> extras = app.remaining(true);
  // The arguments are walked in place of the leftovers to get an index in the order typed;
  // ExtraProblem needs it to look at the two arguments before.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") continue;
    for (const std::string& e : extras) {
      // A leftover may be only the name of a --name=value argument, so a match up to the equals
      // sign counts too.
      if (e == arg || (arg.starts_with(e) && arg.size() > e.size() && arg[e.size()] == '=')) {
        return i;
      }
    }
  }
  return std::nullopt;
}

// A minus followed by a digit or a point is a negative number such as -87.63 or -.5, and a minus
// alone is no option either.
bool LooksLikeOption(std::string_view arg) {
  return arg.size() > 1 && arg.front() == '-' &&
         !(std::isdigit(static_cast<unsigned char>(arg[1])) != 0 || arg[1] == '.');
}

// The option of the command (or the tool) nearest a mistyped one: "--dyas" -> "--days".
std::string NearestOption(const CLI::App& app, const CLI::App* chosen, std::string_view name) {
  // With a command chosen only its own options are searched, so no option is suggested that the
  // command would refuse in turn.
  const CLI::App& of = chosen != nullptr ? *chosen : app;
  std::vector<std::string> names, keys;
  for (const CLI::Option* o : of.get_options()) {
    for (const std::string& l : o->get_lnames()) {
      names.push_back("--" + l);
      // The keys have no dashes, so the dashes of the mistyped name are removed below before the
      // two are compared.
      keys.push_back(Lower(l));
    }
  }
  while (name.starts_with('-')) name.remove_prefix(1);
  const std::optional<std::size_t> i = NearestKey(Lower(name), keys);
  return i ? names[*i] : std::string();
}

// Whether two words make a value of the option that the first alone may not be: a city of two
// words, a date and its time.
bool ReadsAsOne(std::string_view option, const std::string& value) {
  if (option == "--place" || option == "-p") return FindPlace(value) != nullptr;
  if (option == "--date" || option == "-d") {
    try {
      // Only whether it can be read matters, so the moment that "today" is counted from is a dummy
      // and the result is dropped.
      ReadWhen(option, value, std::chrono::local_seconds{});
      return true;
    } catch (const InputError&) {
      return false;
    }
  }
  return false;
}

std::string ExtraProblem(const CLI::App& app, const CLI::App* chosen, const char* const* argv,
                         int at) {
  const std::string_view extra = argv[at];
  const std::string of = chosen != nullptr ? chosen->get_name() : "nuvari";
  if (LooksLikeOption(extra)) {
    // The value is cut off at the equals sign so that the message and the search for a near name
    // use the name alone. Without one, find gives npos and the whole argument stays.
    const std::string_view name = extra.substr(0, extra.find('='));
    return fmt::format("option: {} is not an option of {}{}; expected one that {} lists",
                       Quoted(name), of, DidYouMean(NearestOption(app, chosen, name)),
                       HelpOf(chosen));
  }
  // "--place New York": the second word of a value.
  std::string hint;
  // The option must stand two places before the extra word, and index 0 is the program, so `at`
  // has to be 3 or more. In "nuvari sun --place New York" the extra is argv[4], argv[2] is the
  // option, and "New York" is tried as one value.
  if (at >= 3 && ReadsAsOne(argv[at - 2], std::string(argv[at - 1]) + " " + argv[at])) {
    hint = fmt::format(" (a value of two words goes in quotes: {} '{} {}')", Shown(argv[at - 2]),
                       Shown(argv[at - 1]), Shown(extra));
  }
  const std::string_view expected = chosen != nullptr && chosen->get_name() == "planet"
                                        ? "one planet's name, then options"
                                    : chosen != nullptr ? "options only"
                                                        : "a command first";
  return fmt::format("argument: {} is not expected{}; expected {} ({})", Quoted(extra), hint,
                     expected, HelpOf(chosen));
}

// A whole number with an optional sign, or null.
std::optional<long> WholeNumber(std::string_view text) {
  const std::string_view s = Trim(text);
  std::string_view digits = s;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  // A sign with no digits after it is refused here, as is an empty text.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  constexpr long kBeyond = 100000;  // more than any run, the digits read no further
  long v = 0;
  // The value sticks at the bound, so digits of any length cannot overflow, and "99999999999" is
  // reported as out of range and not as something other than a whole number.
  for (const char c : digits) v = std::min(kBeyond, v * 10 + (c - '0'));
  // `s` has at least one digit at this point, so its first character exists.
  return s.front() == '-' ? -v : v;
}

// Shared by the two ways to ask for the list: --place list without a command and the same after
// one, where it overrides the command.
Options PlaceListOptions(Format format) {
  Options o;
  o.command = Command::kPlaces;
  o.format = format;
  return o;
}

// Which commands answer for a place (and need one), and which take a date of the calendar's
// years rather than the almanac's.
bool NeedsPlace(Command c) {
  return c == Command::kSun || c == Command::kMoon || c == Command::kPlanet ||
         c == Command::kStar || c == Command::kSky || c == Command::kEvents;
}

Command CommandNamed(const std::string& name) {
  static constexpr std::pair<std::string_view, Command> kNames[] = {
      {"sun", Command::kSun},
      {"moon", Command::kMoon},
      {"planet", Command::kPlanet},
      {"star", Command::kStar},
      {"sky", Command::kSky},
      {"events", Command::kEvents},
      {"phases", Command::kPhases},
      {"seasons", Command::kSeasons},
      {"phenomena", Command::kPhenomena},
      {"convert", Command::kConvert},
      {"chart", Command::kChart},
  };
  for (const auto& [word, command] : kNames) {
    if (word == name) return command;
  }
  // Reached only by a name that kNames lacks; each command declared to the parser is in the table.
  return Command::kSun;
}

std::chrono::sys_days LastDay(int year) {
  return std::chrono::sys_days{std::chrono::year{year} / 12 / 31};
}

// The options from the texts the parser gathered; throws InputError.
Options ReadOptions(const CLI::App& app, const CLI::App& chosen, const Texts& t,
                    const Environment& environment) {
  // An option placed before the command is counted by the tool and one after it by the command, so
  // both are asked. The text is the same in either case, as they share one Texts.
  const auto given = [&](const std::string& name) {
    return Given(&chosen, name) || Given(&app, name);
  };
  Options o;
  o.command = CommandNamed(chosen.get_name());
  // Tested before the list of places is returned, so the list refuses the two forms together as
  // well.
  if (t.json && t.csv) {
    throw InputError{"--csv", "--csv: given with --json; expected one of --json and --csv"};
  }
  o.format = t.json ? Format::kJson : t.csv ? Format::kCsv : Format::kTable;
  // convert and chart do not use the almanac and get the wider years of the calendar; the rest are
  // held to the almanac's.
  const bool calendar = o.command == Command::kConvert || o.command == Command::kChart;
  const int first_year = calendar ? kFirstCalendarYear : kFirstAstronomyYear;
  const int last_year = calendar ? kLastCalendarYear : kLastAstronomyYear;
  const std::string_view when_form = WhenForm(first_year);

  const bool place_given = given("--place");
  // Must come before the search for the city, which would take "list" for an unknown place.
  if (place_given && Lower(Trim(t.place)) == "list") return PlaceListOptions(o.format);
  if (place_given) {
    const Place* p = FindPlace(t.place);
    if (p == nullptr) {
      const Place* near = NearestPlace(t.place);
      Fail("--place", t.place, "is not a known place", kPlaceForm,
           near != nullptr ? near->name : "");
    }
    // An optional, so that the try block covers the lookup alone while its result outlives the
    // block.
    std::optional<nuvari::almanac::Zone> zone;
    try {
      zone = nuvari::almanac::Zone::Named(p->zone);
    } catch (const nuvari::almanac::Error&) {
      throw InputError{"--place", fmt::format("--place: the zone {} of {} is not in the system's "
                                              "zone database; expected it there (tzdata)",
                                              p->zone, p->name)};
    }
    o.place = std::string(p->name);
    o.latitude = p->latitude;
    o.longitude = p->longitude;
    o.zone = Zone::Named(std::move(*zone));
    o.located = true;
  }
  const bool has_lat = given("--lat"), has_lon = given("--lon");
  // Read after the place, so a coordinate given by hand replaces that of the city; with --place
  // just one of the two may be given.
  if (has_lat) o.latitude = ReadLatitude("--lat", t.lat);
  if (has_lon) o.longitude = ReadLongitude("--lon", t.lon);
  // convert is exempt because it takes a longitude alone, for the local sidereal time.
  if (has_lat != has_lon && !place_given && o.command != Command::kConvert) {
    throw InputError{has_lat ? "--lon" : "--lat",
                     has_lat ? "--lon: missing; expected a longitude with --lat (degrees, "
                               "east positive)"
                             : "--lat: missing; expected a latitude with --lon (degrees, "
                               "north positive)"};
  }
  if (has_lat && has_lon) o.located = true;
  // After the place for the same reason: --tz replaces the city's zone. It must also come before
  // the present moment is turned into local time below.
  if (given("--tz")) o.zone = ReadZone("--tz", t.tz);
  if (!o.located && NeedsPlace(o.command)) {
    throw InputError{"--place",
                     "--place: missing; expected --place CITY, or --lat and --lon (degrees, "
                     "north and east positive)"};
  }

  // Taken once and used for every date of this command line, so that "today" cannot change between
  // two options at midnight. A moment given by the environment replaces the clock.
  const std::chrono::sys_seconds now =
      environment.now ? ReadNow(*environment.now)
                      : std::chrono::floor<seconds>(std::chrono::system_clock::now());
  const std::chrono::local_seconds local_now = o.zone.ToLocal(now);
  // An empty --date is refused (by ReadWhen), not taken for now.
  const std::string date_field = o.command == Command::kPhases ? "--from" : "--date";
  const std::string& date_text = o.command == Command::kPhases ? t.from : t.date;
  const std::string when_text = given(date_field) ? date_text : "now";
  // True both when no date was given and when "now" was typed, as the default is that same word.
  o.now = Lower(Trim(when_text)) == "now";
  // Here ReadWhen gets the Greenwich reading of the present moment and not the local one, so
  // "today" means the date at Greenwich.
  if (t.greenwich) {
    // A Greenwich date and time, turned into the zone's local one.
    const When g = ReadWhen("--date", when_text, std::chrono::local_seconds{now.time_since_epoch()},
                            first_year, last_year);
    // A Greenwich date alone counts from 00:00.
    const std::chrono::sys_seconds instant{std::chrono::sys_days{g.date} +
                                           g.time.value_or(minutes{0})};
    // With an offset of -06:00, 2026-12-24 03:00 at Greenwich becomes 2026-12-23 21:00, so the
    // date can change along with the hour.
    const auto local = std::chrono::floor<minutes>(o.zone.ToLocal(instant));
    const auto local_day = std::chrono::floor<std::chrono::days>(local);
    o.when.date = std::chrono::year_month_day{local_day};
    o.when.time = local - local_day;
    // The instant is kept beside the local time because a local clock time can occur twice in a
    // zone and would not lead back to one instant for certain.
    o.instant = std::chrono::floor<minutes>(instant);
    const int year = static_cast<int>(o.when.date.year());
    // Checked again after the change of zone, which can cross the end of the range:
    // 9999-12-31T23:00 at Greenwich is already in the year 10000 at +05:30.
    if (year < first_year || year > last_year) {
      Fail("--date", when_text, "is out of range in the zone", when_form);
    }
  } else {
    o.when = ReadWhen(date_field, when_text, local_now, first_year, last_year);
    // A typed date leaves the instant unset; only "now" fixes one without going through the local
    // clock time.
    if (o.now) o.instant = std::chrono::floor<minutes>(now);
  }

  const std::optional<long> days = WholeNumber(t.days);
  if (!days) Fail("--days", t.days, "is not a whole number", kDaysForm);
  if (*days < 1 || *days > kMostDays) Fail("--days", t.days, "is out of range", kDaysForm);
  o.days = static_cast<int>(*days);
  // The first date is part of the run, so N days end N - 1 days later: from 2500-12-31 one day
  // passes and two do not.
  if (std::chrono::sys_days{o.when.date} + std::chrono::days{o.days - 1} > LastDay(last_year)) {
    Fail("--days", t.days, fmt::format("runs past {}-12-31", last_year),
         calendar ? "a run that ends by 9999-12-31, the last date the calendar reads"
                  : "a run that ends by 2500-12-31, the last date the almanac answers for");
  }
  if (o.command == Command::kPhases) {
    // To the last local date given, a month of phases without one.
    if (given("--to")) {
      // Only the date of --to is used; a clock time in it is read and dropped.
      const When to = ReadWhen("--to", t.to, local_now, first_year, last_year);
      o.last_date = to.date;
    } else {
      // 29 days on makes thirty dates with both ends: from 2027-01-01 to 2027-01-30. The minimum
      // keeps the default from running past the last year.
      const std::chrono::sys_days month_on = std::min(
          std::chrono::sys_days{o.when.date} + std::chrono::days{29}, LastDay(kLastAstronomyYear));
      o.last_date = std::chrono::year_month_day{month_on};
    }
    if (std::chrono::sys_days{o.last_date} < std::chrono::sys_days{o.when.date}) {
      Fail("--to", t.to, "is before --from", "a date on or after the --from date");
    }
    // 36524 is 100 times 365 plus 24 leap days, the length from 2001-01-01 to 2101-01-01; a
    // difference of exactly that many days is accepted.
    if (std::chrono::sys_days{o.last_date} - std::chrono::sys_days{o.when.date} >
        std::chrono::days{36524}) {
      Fail("--to", t.to, "is more than 100 years after --from",
           "a span of at most 100 years (36524 days)");
    }
  }
  if (o.command == Command::kSeasons || o.command == Command::kPhenomena) {
    // The default is the year in the zone, not at Greenwich: at 20:00 on December 31 in Chicago it
    // is still the old one.
    o.year = given("--year") ? ReadYear("--year", t.year)
                             : static_cast<int>(std::chrono::year_month_day{
                                   std::chrono::floor<std::chrono::days>(local_now)}
                                                    .year());
    // A year from --year has already passed this test in ReadYear; here it catches the one taken
    // from the present moment.
    if (o.year < kFirstAstronomyYear || o.year > kLastAstronomyYear) {
      Fail("--year", std::to_string(o.year), "is out of range", kYearForm);
    }
  }
  if (t.plot_given) {
    const bool run = o.command == Command::kSun || o.command == Command::kMoon;
    // For the Sun and the Moon a plot draws the run, which takes two days at least. The sky's plot
    // is of one moment and has no such condition.
    if (run && o.days < 2) {
      throw InputError{"--plot", "--plot: needs a run; expected --days N with N of 2 or more"};
    }
    o.plot = ReadPlotFile("--plot", t.plot);
  }
  if (o.command == Command::kPlanet) o.planet = ReadPlanet("planet", t.planet);
  if (o.command == Command::kStar || o.command == Command::kChart) {
    o.ra_hours = ReadRightAscension("--ra", t.ra);
    o.dec_degrees = ReadDeclination("--dec", t.dec);
  }
  if (given("--day-number")) {
    o.day_number = ReadNumber("--day-number", t.day_number);
    // The day numbers of the years the dates may take.
    if (*o.day_number < -115781.5 || *o.day_number > 2958463.5) {
      // The count starts at 1900 January 0.5, which is noon of the last day of 1899, so a midnight
      // falls on a half: 1900 January 1 at 0h is 0.5. Both limits are such midnights.
      Fail("--day-number", t.day_number, "is out of range",
           "a day number from -115781.5 (1583 January 1) to 2958463.5 (9999 December 31)");
    }
  }
  if (given("--epoch")) {
    // Read as a decimal and not through ReadYear, so an equinox within a year, such as 1950.5, is
    // possible.
    const double epoch = ReadNumber("--epoch", t.epoch);
    if (!(epoch >= kFirstAstronomyYear && epoch <= kLastAstronomyYear)) {
      Fail("--epoch", t.epoch, "is out of range", kEpochForm);
    }
    o.epoch = epoch;
  }
  if (given("--sidereal")) o.sidereal_hours = ReadClockHours("--sidereal", t.sidereal);
  return o;
}

}  // namespace

// First checks the command's name, then lets CLI11 parse, then looks for leftovers, and only then
// reads the values. It prints nothing and lets none of the parser's errors out: help, version text
// and messages are all returned in Parsed for the caller to write.
Parsed ParseCommandLine(int argc, const char* const* argv, const Environment& environment) {
  Parsed parsed;
  CLI::App app{"Answers about the Sun, the Moon, the planets and the stars, from nuvari's almanac.",
               "nuvari"};
  app.get_formatter()->column_width(kNameColumn);
  // No command is said in the tool's words, and `nuvari --place list` needs none.
  app.require_subcommand(0, 1);
  // Unknown arguments are collected and not thrown as errors, so that ExtraProblem can name them
  // with a suggestion. They must therefore be looked for after a successful parse too.
  app.allow_extras();
  app.set_version_flag("--version", "nuvari " NUVARI_CLI_VERSION);
  app.footer(
      "Examples:\n"
      "  nuvari sun --place Chicago --date tomorrow\n"
      "  nuvari planet jupiter --place Chicago --date 2026-12-23T21:00\n"
      "  nuvari moon --place London --date 2027-01-01\n"
      "  nuvari events --place Tokyo --date 2027-01-01\n"
      "  nuvari --place list\n"
      "Run 'nuvari COMMAND --help' for each command's options.");
  Texts t;
  // Declared on the tool itself so that the list works without a command; a city here without one
  // is refused further down.
  app.add_option("--place,-p", t.place, "the table of the built-in cities")->type_name("list");
  app.add_flag("--json", t.json, "the list as JSON");
  app.add_flag("--csv", t.csv, "the list as comma-separated values");

  CLI::App* sun = AddCommand(app, "sun", "the Sun's position, rise, noon, set and twilights",
                             "nuvari sun --place Chicago --date 2026-12-24", "12:00");
  AddWhere(sun, t);
  AddWhen(sun, t);
  AddOutput(sun, t, Run::kDays, Plot::kRun);

  CLI::App* moon = AddCommand(app, "moon", "the Moon's position, phase, rise, transit, set",
                              "nuvari moon --place London --date 2027-01-01", "12:00");
  AddWhere(moon, t);
  AddWhen(moon, t);
  AddOutput(moon, t, Run::kDays, Plot::kRun);

  CLI::App* planet =
      AddCommand(app, "planet", "a planet's position, brightness, rise, transit, set",
                 "nuvari planet jupiter --place Chicago --date 2026-12-23T21:00", "00:00");
  // Required, so leaving it out ends in the parser's RequiredError, which MissingRequired puts
  // into words.
  planet->add_option("NAME", t.planet, "mercury .. pluto, or all")->required();
  AddWhere(planet, t);
  AddWhen(planet, t);
  AddOutput(planet, t, Run::kDays);

  CLI::App* star = AddCommand(app, "star", "the rising, transit and setting of a star",
                              "nuvari star --ra 5h55m10s --dec +7:24:25 --place Chicago", "");
  star->add_option("--ra", t.ra, "right ascension of the date: 5h55m10s, 5:55:10")
      ->type_name("RA")
      ->required();
  star->add_option("--dec", t.dec, "declination: +7:24:25, 7d24m25s, 7.407")
      ->type_name("DEC")
      ->required();
  star->add_option("--epoch", t.epoch, "the position's equinox, 2000 (default: of the date)")
      ->type_name("YEAR");
  AddWhere(star, t);
  AddWhen(star, t);
  AddOutput(star, t, Run::kDays);

  CLI::App* sky = AddCommand(app, "sky", "the Sun, Moon and planets above the horizon",
                             "nuvari sky --place Tokyo --date 2026-12-23T21:00", "00:00");
  AddWhere(sky, t);
  AddWhen(sky, t);
  AddOutput(sky, t, Run::kNone, Plot::kSky);

  CLI::App* events =
      AddCommand(app, "events", "everything of a local day, every body, in time order",
                 "nuvari events --place Tokyo --date 2027-01-01", "");
  AddWhere(events, t);
  AddWhen(events, t);
  AddOutput(events, t, Run::kDays);

  CLI::App* phases = AddCommand(app, "phases", "the Moon's phases from one date to another",
                                "nuvari phases --from 2027-01-01 --to 2027-03-31", "");
  phases->add_option("--from", t.from, "the first date: 2027-01-01, today (default: today)")
      ->type_name("DATE");
  phases->add_option("--to", t.to, "the last date (default: 29 days after --from)")
      ->type_name("DATE");
  AddPlace(phases, t);
  phases->add_option("--tz", t.tz, "zone of the dates and times (default: the place's, UTC)")
      ->type_name("ZONE");
  AddOutput(phases, t, Run::kNone);

  AddYearSearch(app, t, "seasons", "the equinoxes and solstices of a year",
                "nuvari seasons --year 2027 --place Sydney");
  AddYearSearch(app, t, "phenomena", "the planets' conjunctions, oppositions, elongations",
                "nuvari phenomena --year 2027");

  CLI::App* convert =
      AddCommand(app, "convert", "day numbers, local, Greenwich and sidereal times",
                 "nuvari convert --date 2026-12-23T21:00 --tz America/Chicago", "00:00");
  // convert declares its own options in place of AddWhere because it has no latitude: only the
  // longitude matters to the sidereal time.
  convert->add_option("--date,-d", t.date, "2026-12-23T21:00, now, today")->type_name("WHEN");
  convert->add_option("--tz", t.tz, "zone of the local time (default: the place's, UTC)")
      ->type_name("ZONE");
  AddPlace(convert, t);
  convert->add_option("--lon", t.lon, "east longitude, for the local sidereal time")
      ->type_name("DEG");
  convert->add_flag("--greenwich", t.greenwich, "--date is Greenwich time: give the local");
  convert->add_option("--day-number", t.day_number, "days from 1900 January 0.5, to a date")
      ->type_name("N");
  convert->add_option("--sidereal", t.sidereal, "Greenwich sidereal time to Greenwich time")
      ->type_name("HH:MM:SS");
  AddOutput(convert, t, Run::kNone);

  CLI::App* chart = AddCommand(app, "chart", "the chart numbers of the two star atlases",
                               "nuvari chart --ra 5h55m --dec +7:24", "");
  chart->add_option("--ra", t.ra, "right ascension: 5h55m, 5:55, 5.917")
      ->type_name("RA")
      ->required();
  chart->add_option("--dec", t.dec, "declination: +7:24, 7.4")->type_name("DEC")->required();
  AddOutput(chart, t, Run::kNone);

  // Returns a copy of `parsed` with the message and status 2, so that each failing path can leave
  // in a single statement.
  const auto fail = [&](const std::string& message) {
    parsed.error = "nuvari: " + message + "\n";
    parsed.exit_status = 2;
    return parsed;
  };
  // Done before the parse because the parser would merely collect an unknown word as a leftover
  // and the message would speak of an argument, not a command. A first argument with a dash is
  // left to the parser.
  if (argc > 1 && argv[1][0] != '-' && !std::ranges::any_of(kCommands, [&](const char* c) {
        return std::string_view(argv[1]) == c;
      })) {
    const std::vector<std::string> commands(std::begin(kCommands), std::end(kCommands));
    const std::optional<std::size_t> near = NearestKey(Lower(argv[1]), commands);
    return fail(fmt::format("command: {} is not a command{}; expected {}", Quoted(argv[1]),
                            DidYouMean(near ? commands[*near] : ""), kCommandForm));
  }
  // The order of the handlers matters: Success, which the parser throws for help and version,
  // derives from ParseError and would be reported as a fault if it came second.
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // help and version
    std::ostringstream out, err;
    // The parser writes its text into the two string streams here, not to the terminal.
    app.exit(e, out, err);
    parsed.output = out.str();
    parsed.error = err.str();
    return parsed;
  } catch (const CLI::ParseError& e) {
    const CLI::App* chosen = ChosenCommand(app);
    // A mistyped option is the likelier fault than the required one it hid.
    if (const std::optional<int> at = FirstExtra(app, argc, argv)) {
      return fail(ExtraProblem(app, chosen, argv, *at));
    }
    std::string problem;
    // Each of the three kinds of error has its own helper, which returns an empty text when it
    // cannot tell what was wrong; the parser's own message is then used below.
    if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr) problem = MissingRequired(chosen);
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr) {
      problem = ValueProblem(app, chosen, e.what());
    }
    if (dynamic_cast<const CLI::ConversionError*>(&e) != nullptr) {
      problem = FlagWithValue(app, chosen, argc, argv);
    }
    if (problem.empty()) {
      problem =
          fmt::format("{}; expected the forms that {} shows", Shown(e.what()), HelpOf(chosen));
    }
    return fail(problem);
  }
  const CLI::App* chosen = ChosenCommand(app);
  // The parse can succeed with arguments left over, since extras are allowed, so the same search
  // is needed on this path.
  if (const std::optional<int> at = FirstExtra(app, argc, argv)) {
    return fail(ExtraProblem(app, chosen, argv, *at));
  }

  try {
    // Without a command the only valid request is the list of places; a missing --place and one
    // that names a city get different messages.
    if (chosen == nullptr) {
      if (!Given(&app, "--place")) {
        return fail(fmt::format("command: missing; expected {}", kCommandForm));
      }
      if (Lower(Trim(t.place)) != "list") {
        return fail(
            "command: missing; expected a command before the options, as in nuvari sun "
            "--place Chicago (nuvari --help)");
      }
      // ReadOptions makes the same test, but this path never reaches it.
      if (t.json && t.csv) {
        throw InputError{"--csv", "--csv: given with --json; expected one of --json and --csv"};
      }
      parsed.options = PlaceListOptions(t.json  ? Format::kJson
                                        : t.csv ? Format::kCsv
                                                : Format::kTable);
      return parsed;
    }
    parsed.options = ReadOptions(app, *chosen, t, environment);
  } catch (const InputError& e) {
    return fail(e.message);
  } catch (const std::exception& e) {  // anything else a reader throws
    return fail(Shown(e.what()));
  }
  return parsed;
}

}  // namespace nuvari_cli
