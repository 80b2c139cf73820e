#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target side by side for a bounded time (seconds, 30
# by default), each from a scratch copy of its checked-in seeds. Fails if any target finds a crash,
# a leak, a sanitizer report or an input that takes longer than the per-input limit.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j "$(nproc)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
pids=()
names=()
for target in build/fuzz/bin/fuzz_*; do
  [ -x "$target" ] || continue
  name=${target##*/fuzz_}
  mkdir -p "$scratch/$name/corpus"
  if [ -d "tests/fuzz/corpus/$name" ]; then cp -r "tests/fuzz/corpus/$name/." "$scratch/$name/corpus/"; fi
  ( cd "$scratch/$name" &&
    exec "$OLDPWD/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 corpus > log 2>&1 ) &
  pids+=($!)
  names+=("$name")
done
failed=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/$name/log" | grep -o '[0-9]*$' || true)
    echo "fuzz_$name: ${runs:-?} inputs in ${seconds} s, nothing found"
  else
    echo "fuzz_$name FAILED:"
    tail -n 60 "$scratch/$name/log"
    failed=1
  fi
done
[ ${#names[@]} -gt 0 ] || echo "no fuzz targets built"
exit $failed
