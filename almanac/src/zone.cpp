// Zones through the system's zone database, read by the date library.
#include <date/tz.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "nuvari/almanac.h"

namespace nuvari::almanac {
namespace {

const date::time_zone* RulesOf(const void* rules) {
  return static_cast<const date::time_zone*>(rules);
}

// The name as a message can quote it: at most 64 characters, control characters as '?'.
std::string Quoted(std::string_view name) {
  std::string shown;
  for (const char c : name.substr(0, 64)) {
    const auto u = static_cast<unsigned char>(c);
    shown.push_back(u < 0x20 || u == 0x7f ? '?' : c);
  }
  if (name.size() > 64) shown += "...";
  return "\"" + shown + "\"";
}

constexpr char kZoneForm[] =
    "give a zone name of the system's database such as America/Chicago, Europe/London or UTC, "
    "or a fixed offset";

}  // namespace

Zone Zone::Named(std::string_view name) {
  // The database's names are short words of letters, digits and "/_-+"; a name of any other
  // character cannot be one of its files.
  bool plain = !name.empty() && name.size() <= 255 && name.front() != '/';
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) plain = false;
  }
  if (name.find("..") != std::string_view::npos) plain = false;
  if (plain) {
    try {
      Zone zone;
      zone.rules_ = date::locate_zone(std::string(name));
      zone.name_ = std::string(name);
      return zone;
    } catch (const std::exception&) {
      // reported below
    }
  }
  throw Error("the zone " + Quoted(name) + " is not in the system's zone database: " + kZoneForm);
}

Zone Zone::Fixed(std::chrono::minutes east_of_greenwich) {
  const auto total = east_of_greenwich.count();
  if (total < -18 * 60 || total > 18 * 60) {
    throw Error("the zone offset of " + std::to_string(total) +
                " minutes is out of range: give an offset east of Greenwich of -18:00 to "
                "+18:00");
  }
  Zone zone;
  zone.fixed_ = east_of_greenwich;
  if (total != 0) {
    const auto magnitude = std::llabs(total);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "UTC%c%02lld:%02lld", total < 0 ? '-' : '+',
                  magnitude / 60, magnitude % 60);
    zone.name_ = buffer;
  }
  return zone;
}

std::chrono::seconds Zone::OffsetAt(Seconds instant) const {
  if (rules_ == nullptr) return fixed_;
  return RulesOf(rules_)->get_info(instant).offset;
}

std::string Zone::Abbreviation(Seconds instant) const {
  if (rules_ == nullptr) return name_;
  return RulesOf(rules_)->get_info(instant).abbrev;
}

std::chrono::local_seconds Zone::ToLocal(Seconds instant) const {
  return std::chrono::local_seconds{instant.time_since_epoch() + OffsetAt(instant)};
}

Seconds Zone::ToGreenwich(std::chrono::local_seconds local) const {
  if (rules_ == nullptr) return Seconds{local.time_since_epoch() - fixed_};
  const date::local_info info =
      RulesOf(rules_)->get_info(date::local_seconds{local.time_since_epoch()});
  // Unique, or the first of two (the reading before the change), or in a gap the offset
  // before it: all take the first.
  return Seconds{local.time_since_epoch() - info.first.offset};
}

}  // namespace nuvari::almanac
