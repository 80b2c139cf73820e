#!/usr/bin/env bash
# Builds the library and the demonstration program, registers the component for this user,
# checks that it answers (Pie through autocall) and starts the demonstration window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
build/release/bin/regcomponent build/release/lib/libnuvari.so
echo '{"member": "Pie"}' | build/release/bin/autocall nuvari2.nuvari1

# The demonstration window.
sample=build/release/bin/sample
if [ ! -x "$sample" ]; then
  echo "the demonstration program is not built; the component above is registered and answers"
  exit 0
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "no display (DISPLAY is not set): the component is registered and answers;"
  echo "start $sample on a desktop, or under xvfb-run to try it without one"
  exit 0
fi
exec "$sample"
