// Zones: a fixed offset, or a zone of the system's database read from its one compiled file.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "almanac/src/zone_rules.h"
#include "nuvari/almanac.h"

namespace nuvari::almanac {
namespace {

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
  std::optional<detail::ZoneRules> rules = detail::ReadZone(detail::kZoneFolder, name);
  if (!rules) {
    throw Error("the zone " + Quoted(name) + " is not in the system's zone database: " + kZoneForm);
  }
  Zone zone;
  zone.rules_ = std::make_shared<const detail::ZoneRules>(std::move(*rules));
  zone.name_ = std::string(name);
  return zone;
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
  return std::chrono::seconds{rules_->At(instant.time_since_epoch().count()).offset_seconds};
}

std::string Zone::Abbreviation(Seconds instant) const {
  if (rules_ == nullptr) return name_;
  return rules_->At(instant.time_since_epoch().count()).abbreviation;
}

std::chrono::local_seconds Zone::ToLocal(Seconds instant) const {
  return std::chrono::local_seconds{instant.time_since_epoch() + OffsetAt(instant)};
}

Seconds Zone::ToGreenwich(std::chrono::local_seconds local) const { return Read(local).instant; }

Zone::Reading Zone::Read(std::chrono::local_seconds local) const {
  if (rules_ == nullptr) return {Seconds{local.time_since_epoch() - fixed_}, Occurs::kOnce, {}, {}};
  // The offsets a day before and a day after (no zone changes twice within two days): a
  // reading holds when the offset in force at its instant is the one it was made with. Both
  // hold for a clock time shown twice (the earlier offset's is the first), neither for one
  // skipped (read with the earlier offset).
  const Seconds as_if_greenwich{local.time_since_epoch()};
  const Seconds day_before = as_if_greenwich - std::chrono::days{1};
  const Seconds day_after = as_if_greenwich + std::chrono::days{1};
  const std::chrono::seconds before = OffsetAt(day_before);
  const std::chrono::seconds after = OffsetAt(day_after);
  const Seconds with_before = as_if_greenwich - before;
  const Seconds with_after = as_if_greenwich - after;
  const bool before_holds = OffsetAt(with_before) == before;
  const bool after_holds = OffsetAt(with_after) == after;
  if (before == after || (before_holds != after_holds)) {
    return {after_holds && !before_holds ? with_after : with_before, Occurs::kOnce, {}, {}};
  }
  return {with_before, before_holds ? Occurs::kTwice : Occurs::kSkipped, Abbreviation(day_before),
          Abbreviation(day_after)};
}

}  // namespace nuvari::almanac
