#pragma once
// The sine and the cosine of one argument together. With the GNU C library one call reduces the
// argument once and gives both; its two results are bit for bit those of sin and cos (the tests
// check this on many arguments), so a series may take them together without a change in any
// result. Elsewhere the two functions are called one after the other.
#include <cmath>

namespace nuvari {

inline void SineCosine(double x, double& s, double& c) noexcept {
#if defined(__GLIBC__)
  ::sincos(x, &s, &c);
#else
  s = std::sin(x);
  c = std::cos(x);
#endif
}

}  // namespace nuvari
