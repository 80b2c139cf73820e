// Compiled with the library's own flags (the build adds it to the library's objects): fails the
// build when any of them lets the compiler reorder or simplify floating-point arithmetic, since
// every result must match to the last bit. The configure step refuses such flags in
// CMAKE_<LANG>_FLAGS; this catches those that reach the library another way.
#if defined(__FAST_MATH__) || defined(__ASSOCIATIVE_MATH__) || defined(__RECIPROCAL_MATH__) || \
    (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "nuvari must be built without fast math: results must match to the last bit"
#endif
