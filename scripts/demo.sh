#!/usr/bin/env bash
# Builds the library and the demonstration program, registers the component for this user,
# checks that it answers (Pie through autocall), says where the programs are and starts the
# demonstration window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
build/release/bin/regcomponent build/release/lib/libnuvari.so
echo '{"member": "Pie"}' | build/release/bin/autocall nuvari2.nuvari1

# The programs stay in the build folder, which is not on the PATH.
bin=$PWD/build/release/bin
where_the_programs_are() {
  echo
  echo "The programs are in $bin (not on the PATH): nuvari, autocall, regcomponent."
  echo "Ask, for example:  $bin/nuvari sun --place Chicago"
  echo "or put them on the PATH first:  export PATH=\"$bin:\$PATH\""
}

# The demonstration window.
sample=$bin/sample
if [ ! -x "$sample" ]; then
  echo "the demonstration program is not built; the component above is registered and answers"
  where_the_programs_are
  exit 0
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "no display (DISPLAY is not set): the component is registered and answers;"
  echo "start $sample on a desktop, or under xvfb-run to try it without one"
  where_the_programs_are
  exit 0
fi
where_the_programs_are
exec "$sample"
