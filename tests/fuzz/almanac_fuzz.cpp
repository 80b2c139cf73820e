// The almanac's members on arbitrary inputs: any value, however wrong, gives an answer or the
// almanac's Error, never a crash, a hang or another exception.
//
// Input layout (every part optional; what is missing reads as zero or empty):
//   byte 0        the member (see Run)
//   bytes 1-8     latitude, the bits of a double (so not-a-number and infinities come too)
//   bytes 9-16    east longitude
//   bytes 17-24   an instant, seconds from 1970 (UT)
//   bytes 25-32   a second number: a span in days, a day number, sidereal hours, a right
//                 ascension
//   bytes 33-40   a third number: a declination, an epoch year
//   bytes 41-42   an int16: the body, a count of days, a zone offset in minutes
//   bytes 43-46   a date: year (int16), month, day
//   the rest      a zone name; or, for member 10, the text of an element file
//
// Besides "no crash, no hang, no sanitizer report", each answer is checked against what the
// almanac promises: a day's events lie in it and in time order, and its presence says whether
// the body crossed its horizon; places and altitudes lie in their ranges.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "nuvari/almanac.h"

namespace {

using namespace std::chrono;
namespace almanac = nuvari::almanac;

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  template <class T>
  T Read() {
    T value{};
    if (pos_ + sizeof value <= size_) std::memcpy(&value, data_ + pos_, sizeof value);
    pos_ += sizeof value;
    return value;
  }
  std::string_view Rest() const {
    if (pos_ >= size_) return {};
    return {reinterpret_cast<const char*>(data_ + pos_), size_ - pos_};
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

const almanac::Almanac& Shared() {
  static const almanac::Almanac a;
  return a;
}

void CheckDay(const almanac::Day& day, bool sun) {
  Require(day.start < day.end && day.end - day.start <= hours{26}, "a day is about 24 hours");
  bool crossed = false;
  for (std::size_t i = 0; i < day.events.size(); ++i) {
    const almanac::Event& e = day.events[i];
    Require(e.time >= day.start && e.time < day.end, "an event lies in its day");
    Require(i == 0 || day.events[i - 1].time <= e.time, "events in time order");
    Require(std::isfinite(e.altitude_deg) && std::fabs(e.altitude_deg) <= 90,
            "an event's altitude");
    crossed = crossed || e.kind == almanac::EventKind::kRise || e.kind == almanac::EventKind::kSet;
  }
  Require(crossed == (day.presence == almanac::Presence::kRisesOrSets),
          "the presence says whether the horizon was crossed");
  Require(day.civil.has_value() == sun, "twilights for the Sun alone");
}

void CheckPosition(const almanac::Position& p) {
  Require(p.ra_hours >= 0 && p.ra_hours <= 24, "right ascension 0 to 24");
  Require(std::fabs(p.dec_deg) <= 90, "declination -90 to 90");
  Require(p.ecliptic_longitude_deg >= 0 && p.ecliptic_longitude_deg <= 360,
          "ecliptic longitude 0 to 360");
}

// A zone from the rest of the input, or a fixed offset of `minutes`.
almanac::Zone ZoneOf(std::string_view name, std::int16_t minutes_east) {
  if (name.empty()) return almanac::Zone::Fixed(minutes{minutes_east});
  return almanac::Zone::Named(name);
}

void Run(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const auto member = in.Read<std::uint8_t>();
  const auto latitude = in.Read<double>();
  const auto longitude = in.Read<double>();
  const auto seconds = in.Read<double>();
  const auto second = in.Read<double>();
  const auto third = in.Read<double>();
  const auto number = in.Read<std::int16_t>();
  const auto y = in.Read<std::int16_t>();
  const auto m = in.Read<std::uint8_t>();
  const auto d = in.Read<std::uint8_t>();
  const std::string_view rest = in.Rest();

  const almanac::Instant t{duration<double>{seconds}};
  const year_month_day date = year{y} / m / d;
  const auto body = static_cast<almanac::Body>(static_cast<std::uint16_t>(number) % 12);
  // Spans of up to some hundred days, so that no input runs long.
  const double span_days = std::isfinite(second) ? std::fmod(std::fabs(second), 400.0) : second;
  const almanac::Instant to = t + duration<double>{span_days * 86400};
  const almanac::Star star{second, third, 2000};

  switch (member % 11) {
    case 0:
      CheckPosition(Shared().PositionOf(body, t));
      break;
    case 1: {
      const almanac::Horizontal h = Shared().HorizontalOf(
          body, {latitude, longitude, {}}, t,
          number % 2 == 0 ? almanac::Refraction::kNone : almanac::Refraction::kStandard);
      Require(std::fabs(h.altitude_deg) <= 91, "altitude -90 to 90 and its refraction");
      break;
    }
    case 2:
      CheckDay(Shared().DayOf(body, {latitude, longitude, ZoneOf(rest, number)}, date),
               body == almanac::Body::kSun);
      break;
    case 3:
      CheckPosition(Shared().PositionOf(star, t));
      CheckDay(Shared().DayOf(star, {latitude, longitude, ZoneOf(rest, number)}, date), false);
      break;
    case 4: {
      const int count = number % 6;
      for (const almanac::Day& day :
           Shared().Days(body, {latitude, longitude, ZoneOf(rest, 0)}, date, count)) {
        CheckDay(day, body == almanac::Body::kSun);
      }
      break;
    }
    case 5:
      (void)Shared().MoonPhases(t, to);
      break;
    case 6:
      (void)Shared().Seasons(t, to);
      break;
    case 7:
      (void)Shared().Phenomena(body, t, to);
      break;
    case 8:
      switch (static_cast<std::uint16_t>(number) % 8) {
        case 0:
          (void)almanac::DayNumber(date);
          break;
        case 1:
          (void)almanac::DateOfDayNumber(second);
          break;
        case 2:
          (void)almanac::InstantOfDayNumber(second);
          break;
        case 3:
          Require(almanac::GreenwichSiderealHours(t) < 24.0001, "sidereal hours");
          break;
        case 4:
          (void)almanac::LocalSiderealHours(t, longitude);
          break;
        case 5:
          (void)almanac::UniversalOfSidereal(date, second);
          break;
        case 6: {
          const almanac::Charts c = almanac::ChartsOf(second, third);
          Require(c.atlas26 >= 1 && c.atlas26 <= 26 && c.atlas473 >= 1 && c.atlas473 <= 473,
                  "chart numbers in their atlases");
          break;
        }
        default:
          (void)almanac::DeltaT(t);
          break;
      }
      break;
    case 9: {
      const almanac::Zone zone = ZoneOf(rest, number);
      const sys_seconds s{std::chrono::seconds{
          static_cast<long long>(std::isfinite(seconds) ? std::fmod(seconds, 1e11) : 0)}};
      (void)zone.Abbreviation(s);
      (void)zone.ToGreenwich(zone.ToLocal(s));
      break;
    }
    default: {
      // An element file of the input's own text.
      static const std::string path = (std::filesystem::temp_directory_path() /
                                       ("fuzz_almanac_" + std::to_string(::getpid()) + ".dat"))
                                          .string();
      std::ofstream(path, std::ios::binary | std::ios::trunc)
          .write(rest.data(), static_cast<long>(rest.size()));
      const almanac::Almanac own(path);
      for (const almanac::Body b : almanac::kBodies) {
        try {
          (void)own.PositionOf(b, t);
        } catch (const almanac::Error&) {
        }
      }
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    Run(data, size);
  } catch (const almanac::Error& e) {
    Require(std::strlen(e.what()) > 0, "an error says what is wrong");
  }
  return 0;
}
