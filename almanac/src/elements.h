#pragma once
// The planets' element file as an almanac holds it: read once, checked by the floors' parser,
// and evaluated for any instant with the floors' bits.
#include <array>
#include <filesystem>
#include <string>

#include "library/planets/element_file.h"

namespace nuvari::almanac::detail {

class Elements {
 public:
  // Reads `path` whole (a regular file of at most 1 MiB) and parses it with the floors'
  // ParseElements.
  //   Fails:     Error naming the file and the fault, as the floors describe it.
  explicit Elements(std::filesystem::path path);

  const std::filesystem::path& path() const noexcept { return path_; }

  // The elements of every planet for T, Julian centuries from 1900 January 0.5: exactly what
  // ParseElements(text, T) gives, without parsing the text again.
  ElementTable At(double T) const;

 private:
  // The 23 numbers of each record, in file order.
  using Records = std::array<std::array<double, 23>, kPlanetCount>;
  // Reads the numbers of a text that ParseElements accepted; false if this reader sees them
  // otherwise (it then is not used).
  bool ReadRecords(Records& records) const;

  std::filesystem::path path_;
  std::string text_;
  Records records_{};
  bool evaluates_ = false;  // records_ give ParseElements' bits (checked when read)
};

// Where Planet.dat lies for an almanac made without a path: the folder of the almanac's library
// file, or its nuvari/ folder as installed.
std::filesystem::path DefaultElementFile();

}  // namespace nuvari::almanac::detail
