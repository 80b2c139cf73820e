// The built-in cities: name, latitude (north positive), longitude (east positive), zone.
#include <cctype>
#include <string>

#include "tools/nuvari/inputs.h"
#include "tools/nuvari/messages.h"

namespace nuvari_cli {

// Holds the city table and looks names up in it, exactly or by near miss. Both lookups reduce the
// typed name and the table's names to the same kind of key, so spacing, punctuation and letter
// case drop out before anything is compared. Their results point into the one shared table, and
// null means no city was found.
const std::vector<Place>& Places() {
  // Built on the first call and kept until the program ends, so pointers to its entries stay
  // valid. The names and zones are views of string literals, which live as long.
  static const std::vector<Place> places = {
      {"Adelaide", -34.93, 138.60, "Australia/Adelaide"},
      {"Amsterdam", 52.37, 4.90, "Europe/Amsterdam"},
      {"Anchorage", 61.22, -149.90, "America/Anchorage"},
      {"Athens", 37.98, 23.73, "Europe/Athens"},
      {"Auckland", -36.85, 174.76, "Pacific/Auckland"},
      {"Bangkok", 13.75, 100.50, "Asia/Bangkok"},
      {"Beijing", 39.90, 116.40, "Asia/Shanghai"},
      {"Berlin", 52.52, 13.40, "Europe/Berlin"},
      {"Buenos Aires", -34.60, -58.38, "America/Argentina/Buenos_Aires"},
      {"Cairo", 30.04, 31.24, "Africa/Cairo"},
      {"Cape Town", -33.92, 18.42, "Africa/Johannesburg"},
      {"Chicago", 41.88, -87.63, "America/Chicago"},
      {"Denver", 39.74, -104.99, "America/Denver"},
      {"Dubai", 25.20, 55.27, "Asia/Dubai"},
      {"Hong Kong", 22.32, 114.17, "Asia/Hong_Kong"},
      {"Honolulu", 21.31, -157.86, "Pacific/Honolulu"},
      {"Istanbul", 41.01, 28.98, "Europe/Istanbul"},
      {"Jakarta", -6.21, 106.85, "Asia/Jakarta"},
      {"Johannesburg", -26.20, 28.05, "Africa/Johannesburg"},
      {"Kathmandu", 27.72, 85.32, "Asia/Kathmandu"},
      {"Lagos", 6.52, 3.38, "Africa/Lagos"},
      {"Lima", -12.05, -77.04, "America/Lima"},
      {"London", 51.51, -0.13, "Europe/London"},
      {"Los Angeles", 34.05, -118.24, "America/Los_Angeles"},
      {"Madrid", 40.42, -3.70, "Europe/Madrid"},
      {"Mexico City", 19.43, -99.13, "America/Mexico_City"},
      {"Moscow", 55.76, 37.62, "Europe/Moscow"},
      {"Mumbai", 19.08, 72.88, "Asia/Kolkata"},
      {"Nairobi", -1.29, 36.82, "Africa/Nairobi"},
      {"New Delhi", 28.61, 77.21, "Asia/Kolkata"},
      {"New York", 40.71, -74.01, "America/New_York"},
      {"Paris", 48.86, 2.35, "Europe/Paris"},
      {"Reykjavik", 64.15, -21.94, "Atlantic/Reykjavik"},
      {"Rio de Janeiro", -22.91, -43.17, "America/Sao_Paulo"},
      {"Rome", 41.90, 12.50, "Europe/Rome"},
      {"San Francisco", 37.77, -122.42, "America/Los_Angeles"},
      {"Santiago", -33.45, -70.67, "America/Santiago"},
      {"Sao Paulo", -23.55, -46.63, "America/Sao_Paulo"},
      {"Seoul", 37.57, 126.98, "Asia/Seoul"},
      {"Singapore", 1.35, 103.82, "Asia/Singapore"},
      {"Stockholm", 59.33, 18.07, "Europe/Stockholm"},
      {"Sydney", -33.87, 151.21, "Australia/Sydney"},
      {"Tokyo", 35.68, 139.69, "Asia/Tokyo"},
      {"Toronto", 43.65, -79.38, "America/Toronto"},
      {"Tromso", 69.65, 18.96, "Europe/Oslo"},
      {"Vancouver", 49.28, -123.12, "America/Vancouver"},
  };
  return places;
}

namespace {
// Lower-case letters and digits only: "new_york", "New-York" and "newyork" are one key.
std::string Key(std::string_view name) {
  std::string key;
  for (const char c : name) {
    // The cast matters because std::isalnum and std::tolower are undefined for negative char
    // values other than EOF, which bytes of UTF-8 letters can be. In the C locale such bytes are
    // dropped, so "São Paulo" becomes "sopaulo".
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) != 0) key += static_cast<char>(std::tolower(u));
  }
  return key;
}
}  // namespace

const Place* FindPlace(std::string_view name) {
  const std::string key = Key(name);
  // A name without letters or digits, such as "--", leaves nothing to compare.
  if (key.empty()) return nullptr;
  for (const Place& p : Places()) {
    // The whole key must match: "new-york" finds New York, but "york" does not.
    if (Key(p.name) == key) return &p;
  }
  return nullptr;
}

const Place* NearestPlace(std::string_view name) {
  std::vector<std::string> keys;
  // Keys are pushed in table order, so the index NearestKey returns is also the city's index in
  // Places().
  for (const Place& p : Places()) keys.push_back(Key(p.name));
  // "Chicgo" gives "chicgo", whose 6 letters allow 2 edits; "chicago" is 1 away and wins. An empty
  // key, or one with nothing near enough, gives null.
  const std::optional<std::size_t> i = NearestKey(Key(name), keys);
  return i ? &Places()[*i] : nullptr;
}

}  // namespace nuvari_cli
