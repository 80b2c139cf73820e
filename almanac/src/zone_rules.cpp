#include "almanac/src/zone_rules.h"
// The TZif format (RFC 8536, versions 1 to 4) and the POSIX TZ string of its footer (POSIX.1,
// "Other Environment Variables", TZ, with the extension of RFC 8536 section 3.3.1: times of
// day from -167 to +167 hours).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

namespace nuvari::almanac::detail {
namespace {

constexpr std::size_t kMaxZoneFileBytes = std::size_t{1} << 18;  // the largest are some 4 KiB
constexpr std::size_t kMaxNameBytes = 255;
constexpr std::int32_t kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerDay = 86400;
// The offsets a TZif file may hold (RFC 8536 section 3.2): -25:59:59 to +25:59:59.
constexpr std::int32_t kMaxOffsetSeconds = 26 * kSecondsPerHour - 1;
constexpr std::int32_t kMaxRuleHours = 167;

// ---- The TZif file -----------------------------------------------------------------------

// Reads big-endian numbers from the file's bytes, and fails softly past their end.
class Bytes {
 public:
  explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
  bool Has(std::size_t n) const { return ok_ && bytes_.size() - at_ >= n; }
  std::int64_t Signed(std::size_t width) {
    if (!Has(width)) return Fail();
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = value << 8 | Byte(at_ + i);
    at_ += width;
    if (width < 8 && (value >> (8 * width - 1)) != 0) value |= ~std::uint64_t{0} << (8 * width);
    return static_cast<std::int64_t>(value);
  }
  std::uint32_t Count() { return static_cast<std::uint32_t>(Signed(4)); }
  std::uint8_t Octet() { return static_cast<std::uint8_t>(Signed(1)); }
  std::string_view Take(std::size_t n) {
    if (!Has(n)) return Fail(), std::string_view{};
    const std::string_view taken = bytes_.substr(at_, n);
    at_ += n;
    return taken;
  }
  void Skip(std::size_t n) { Take(n); }
  std::string_view Rest() const { return ok_ ? bytes_.substr(at_) : std::string_view{}; }
  bool ok() const { return ok_; }

 private:
  std::uint64_t Byte(std::size_t i) const { return static_cast<unsigned char>(bytes_[i]); }
  std::int64_t Fail() {
    ok_ = false;
    return 0;
  }
  std::string_view bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

struct Header {
  char version;
  std::uint32_t isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt;
};

std::optional<Header> ReadHeader(Bytes& in) {
  if (in.Take(4) != "TZif") return std::nullopt;
  Header h{};
  h.version = static_cast<char>(in.Octet());
  in.Skip(15);
  h.isutcnt = in.Count();
  h.isstdcnt = in.Count();
  h.leapcnt = in.Count();
  h.timecnt = in.Count();
  h.typecnt = in.Count();
  h.charcnt = in.Count();
  const bool sound = in.ok() && h.typecnt >= 1 && h.typecnt <= 256 && h.charcnt >= 1 &&
                     (h.isutcnt == 0 || h.isutcnt == h.typecnt) &&
                     (h.isstdcnt == 0 || h.isstdcnt == h.typecnt);
  if (!sound) return std::nullopt;
  return h;
}

// The size of a data block whose times are `width` bytes wide.
std::size_t BlockBytes(const Header& h, std::size_t width) {
  return std::size_t{h.timecnt} * (width + 1) + std::size_t{h.typecnt} * 6 + h.charcnt +
         std::size_t{h.leapcnt} * (width + 4) + h.isstdcnt + h.isutcnt;
}

bool InRange(std::int64_t offset) {
  return offset >= -kMaxOffsetSeconds && offset <= kMaxOffsetSeconds;
}

}  // namespace

std::optional<ZoneRules> ZoneRules::Parse(std::string_view bytes) {
  Bytes in(bytes);
  std::optional<Header> h = ReadHeader(in);
  if (!h) return std::nullopt;
  std::size_t width = 4;
  if (h->version >= '2') {
    // The 32-bit block is there for old readers; the 64-bit one follows with its own header.
    if (!in.Has(BlockBytes(*h, 4))) return std::nullopt;
    in.Skip(BlockBytes(*h, 4));
    h = ReadHeader(in);
    if (!h) return std::nullopt;
    width = 8;
  }
  if (h->leapcnt != 0 || !in.Has(BlockBytes(*h, width))) return std::nullopt;

  ZoneRules rules;
  rules.transitions_.reserve(h->timecnt);
  for (std::uint32_t i = 0; i < h->timecnt; ++i) {
    const std::int64_t t = in.Signed(width);
    if (!rules.transitions_.empty() && t <= rules.transitions_.back()) return std::nullopt;
    rules.transitions_.push_back(t);
  }
  for (std::uint32_t i = 0; i < h->timecnt; ++i) {
    const std::uint8_t type = in.Octet();
    if (type >= h->typecnt) return std::nullopt;
    rules.type_after_.push_back(type);
  }
  struct Raw {
    std::int64_t offset;
    bool daylight;
    std::uint8_t abbreviation;
  };
  std::vector<Raw> raw;
  for (std::uint32_t i = 0; i < h->typecnt; ++i) {
    Raw r{};
    r.offset = in.Signed(4);
    const std::uint8_t daylight = in.Octet();
    r.abbreviation = in.Octet();
    r.daylight = daylight == 1;
    if (daylight > 1 || !InRange(r.offset) || r.abbreviation >= h->charcnt) return std::nullopt;
    raw.push_back(r);
  }
  const std::string_view names = in.Take(h->charcnt);
  in.Skip(std::size_t{h->isstdcnt} + h->isutcnt);
  if (!in.ok()) return std::nullopt;
  for (const Raw& r : raw) {
    const std::string_view from = names.substr(r.abbreviation);
    rules.types_.push_back(LocalTime{static_cast<std::int32_t>(r.offset), r.daylight,
                                     std::string(from.substr(0, from.find('\0')))});
  }

  if (width == 8) {
    // The footer: "\n" TZ string "\n", the string empty when the table covers all time.
    const std::string_view footer = in.Rest();
    if (footer.size() < 2 || footer.front() != '\n') return std::nullopt;
    const std::size_t close = footer.find('\n', 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view text = footer.substr(1, close - 1);
    if (!text.empty()) {
      rules.rule_ = ParseRecurringRule(text);
      if (!rules.rule_) return std::nullopt;
    }
  }
  return rules;
}

// ---- The POSIX TZ string ----------------------------------------------------------------

namespace {

// Reads a TZ string from the front; every reader leaves `ok` false on a malformed part.
class TzText {
 public:
  explicit TzText(std::string_view text) : text_(text) {}
  bool AtEnd() const { return text_.empty(); }
  bool Peek(char c) const { return !text_.empty() && text_.front() == c; }
  bool Eat(char c) {
    if (!Peek(c)) return false;
    text_.remove_prefix(1);
    return true;
  }
  bool ok() const { return ok_; }
  void Fail() { ok_ = false; }

  // "CST" (three or more letters) or "<+0530>" (letters, digits, '+', '-').
  std::string Name() {
    std::string name;
    if (Eat('<')) {
      while (!text_.empty() && text_.front() != '>') {
        const char c = text_.front();
        if (!IsAlnum(c) && c != '+' && c != '-') break;
        name.push_back(c);
        text_.remove_prefix(1);
      }
      if (!Eat('>')) Fail();
    } else {
      while (!text_.empty() && IsAlpha(text_.front())) {
        name.push_back(text_.front());
        text_.remove_prefix(1);
      }
    }
    if (name.size() < 3) Fail();
    return name;
  }
  // [+-]hh[:mm[:ss]], hours up to `max_hours`, as seconds.
  std::int32_t Clock(std::int32_t max_hours) {
    const bool negative = Eat('-');
    if (!negative) Eat('+');
    std::int32_t seconds = Number(0, max_hours) * kSecondsPerHour;
    if (Eat(':')) seconds += Number(0, 59) * 60;
    if (Eat(':')) seconds += Number(0, 59);
    return negative ? -seconds : seconds;
  }
  // Decimal digits, within [low, high].
  int Number(int low, int high) {
    int value = 0;
    int digits = 0;
    while (!text_.empty() && text_.front() >= '0' && text_.front() <= '9' && digits < 4) {
      value = value * 10 + (text_.front() - '0');
      text_.remove_prefix(1);
      ++digits;
    }
    if (digits == 0 || value < low || value > high) Fail();
    return value;
  }

 private:
  static bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
  static bool IsAlnum(char c) { return IsAlpha(c) || (c >= '0' && c <= '9'); }
  std::string_view text_;
  bool ok_ = true;
};

constexpr std::int32_t kDefaultChangeTime = 2 * kSecondsPerHour;

RecurringRule::Date ChangeDate(TzText& in) {
  RecurringRule::Date date{};
  if (in.Eat('M')) {
    date.form = RecurringRule::Date::Form::kMonthWeekDay;
    date.month = in.Number(1, 12);
    if (!in.Eat('.')) in.Fail();
    date.week = in.Number(1, 5);
    if (!in.Eat('.')) in.Fail();
    date.weekday = in.Number(0, 6);
  } else if (in.Eat('J')) {
    date.form = RecurringRule::Date::Form::kJulianDay;
    date.day = in.Number(1, 365);
  } else {
    date.form = RecurringRule::Date::Form::kDayOfYear;
    date.day = in.Number(0, 365);
  }
  date.time_seconds = in.Eat('/') ? in.Clock(kMaxRuleHours) : kDefaultChangeTime;
  return date;
}

}  // namespace

std::optional<RecurringRule> ParseRecurringRule(std::string_view text) {
  TzText in(text);
  RecurringRule rule{};
  rule.standard.abbreviation = in.Name();
  // POSIX offsets count west of Greenwich.
  rule.standard.offset_seconds = -in.Clock(24);
  if (!in.AtEnd()) {
    LocalTime daylight{rule.standard.offset_seconds + kSecondsPerHour, true, in.Name()};
    if (!in.AtEnd() && !in.Peek(',')) daylight.offset_seconds = -in.Clock(24);
    rule.daylight = daylight;
    if (in.Eat(',')) {
      rule.start = ChangeDate(in);
      if (!in.Eat(',')) in.Fail();
      rule.end = ChangeDate(in);
    } else {
      // POSIX leaves the dates to the system; this is the one in use where no rule is given.
      TzText usual("M3.2.0,M11.1.0");
      rule.start = ChangeDate(usual);
      usual.Eat(',');
      rule.end = ChangeDate(usual);
    }
  }
  if (!in.ok() || !in.AtEnd()) return std::nullopt;
  if (!InRange(rule.standard.offset_seconds) ||
      (rule.daylight && !InRange(rule.daylight->offset_seconds))) {
    return std::nullopt;
  }
  return rule;
}

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

bool IsLeap(int y) { return std::chrono::year{y}.is_leap(); }

// The day (since 1970) of a change in year `y`.
std::int64_t DayOfChange(const RecurringRule::Date& d, int y) {
  const std::chrono::year year{y};
  switch (d.form) {
    case RecurringRule::Date::Form::kMonthWeekDay: {
      const std::chrono::month month{static_cast<unsigned>(d.month)};
      const std::chrono::weekday weekday{static_cast<unsigned>(d.weekday)};
      if (d.week == 5)
        return sys_days{year / month / weekday[std::chrono::last]}.time_since_epoch().count();
      return sys_days{year / month / weekday[static_cast<unsigned>(d.week)]}
          .time_since_epoch()
          .count();
    }
    case RecurringRule::Date::Form::kJulianDay: {
      const int skip = IsLeap(y) && d.day >= 60 ? 1 : 0;
      return (sys_days{year / 1 / 1} + days{d.day - 1 + skip}).time_since_epoch().count();
    }
    case RecurringRule::Date::Form::kDayOfYear:
      return (sys_days{year / 1 / 1} + days{d.day}).time_since_epoch().count();
  }
  return 0;
}

// The local time of a change, in seconds since 1970 of the local clock then in force.
std::int64_t LocalChange(const RecurringRule::Date& d, int y) {
  return DayOfChange(d, y) * kSecondsPerDay + d.time_seconds;
}

const LocalTime& RuleAt(const RecurringRule& rule, std::int64_t ut) {
  if (!rule.daylight) return rule.standard;
  const std::int64_t standard_local = ut + rule.standard.offset_seconds;
  const int y =
      static_cast<int>(year_month_day{sys_days{days{standard_local / kSecondsPerDay -
                                                    (standard_local % kSecondsPerDay < 0 ? 1 : 0)}}}
                           .year());
  // Daylight time begins at a local time of standard time and ends at one of daylight time.
  const std::int64_t start = LocalChange(rule.start, y) - rule.standard.offset_seconds;
  const std::int64_t end = LocalChange(rule.end, y) - rule.daylight->offset_seconds;
  const bool daylight = start < end ? (ut >= start && ut < end) : !(ut >= end && ut < start);
  return daylight ? *rule.daylight : rule.standard;
}

// A zone name as the database forms them: parts of letters, digits, '-', '+' and '_' between
// single slashes. No part can be "." or "..", nor the name absolute.
bool IsZoneName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameBytes) return false;
  bool part_empty = true;
  for (const char c : name) {
    if (c == '/') {
      if (part_empty) return false;
      part_empty = true;
      continue;
    }
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '_';
    if (!allowed) return false;
    part_empty = false;
  }
  return !part_empty;
}

// The bytes of a regular file of at most kMaxZoneFileBytes; nullopt otherwise. Opened without
// waiting, so a FIFO or a device cannot hold the caller.
std::optional<std::string> ReadSmallFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> bytes;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
      static_cast<std::size_t>(st.st_size) <= kMaxZoneFileBytes) {
    std::string content(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    while (got < content.size()) {
      const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got == content.size()) bytes = std::move(content);
  }
  ::close(fd);
  return bytes;
}

}  // namespace

std::optional<ZoneRules> ZoneRules::OfRule(std::string_view text) {
  std::optional<RecurringRule> rule = ParseRecurringRule(text);
  if (!rule) return std::nullopt;
  ZoneRules rules;
  rules.types_.push_back(rule->standard);
  rules.rule_ = std::move(rule);
  return rules;
}

const LocalTime& ZoneRules::At(std::int64_t ut_seconds) const {
  const auto after = std::upper_bound(transitions_.begin(), transitions_.end(), ut_seconds);
  if (after == transitions_.begin()) {
    // Before the first transition (or with none): the file's first local time, unless only the
    // rule is given.
    if (transitions_.empty() && rule_) return RuleAt(*rule_, ut_seconds);
    return types_.front();
  }
  if (after == transitions_.end() && rule_ && ut_seconds > transitions_.back()) {
    return RuleAt(*rule_, ut_seconds);
  }
  return types_[type_after_[static_cast<std::size_t>(after - transitions_.begin() - 1)]];
}

std::optional<ZoneRules> ReadZone(std::string_view folder, std::string_view name) {
  if (!IsZoneName(name)) return std::nullopt;
  std::string path(folder);
  path += '/';
  path += name;
  const std::optional<std::string> bytes = ReadSmallFile(path);
  if (!bytes) return std::nullopt;
  return ZoneRules::Parse(*bytes);
}

}  // namespace nuvari::almanac::detail
