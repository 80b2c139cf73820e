#pragma once
// The planets by the numbers IP of CalcPlanets and the records of the element file.
#include <cstdint>

namespace nuvari {

enum class Planet : std::uint8_t {
  kMercury = 1,
  kVenus = 2,
  kMars = 3,
  kJupiter = 4,
  kSaturn = 5,
  kUranus = 6,
  kNeptune = 7,
  kPluto = 8,
};

// The planet's number, 1..8: its record in the element file.
constexpr int NumberOf(Planet planet) noexcept { return static_cast<int>(planet); }

}  // namespace nuvari
