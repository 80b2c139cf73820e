#!/usr/bin/env bash
# Checks the formatting, then builds everything and runs every test: the normal build with g++
# (whose sources clang-tidy then checks), the same under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a build with clang (warnings are errors on both compilers, and
# results must match to the last bit on both); then runs every fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
if [ -d .git ] || git rev-parse --git-dir > /dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
fi
jobs=$(nproc)
for preset in dev asan-ubsan clang; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
  # clang-tidy's checks over library/, platform/ and tools/, on the dev build's compile commands.
  if [ "$preset" = dev ]; then scripts/tidy.sh build/dev; fi
done
# The concurrency tests again under ThreadSanitizer (any report fails the run).
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"
# The interface cases and the demonstration's handlers under Valgrind's memcheck (dev build).
if command -v valgrind > /dev/null; then scripts/memcheck.sh; fi
scripts/fuzz.sh 30
# The Debian packages: built, installed into a scratch root, used by hosts and removed.
scripts/check-packages.sh
