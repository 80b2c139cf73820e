#!/usr/bin/env bash
# Times `nuvari sun --place Chicago` (one day) and `nuvari sun --place Chicago --days 366 --csv`
# (a year of the Sun's events) as a user runs them: the whole process, from start to exit, with
# the output thrown away. The tool stands on the almanac and needs no registration. Prints the
# fastest, the median and the slowest of RUNS runs of each and fails when a median is over its
# bound (3 ms and 30 ms). With strace at hand it first checks that a run opens one zone file.
#   bench/nuvari_cli.sh [BUILD_FOLDER] [RUNS]      (default build/release, else build/dev; 21)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-}
if [ -z "$build" ]; then
  build=build/release
  [ -x "$build/bin/nuvari" ] || build=build/dev
fi
runs=${2:-21}
tool=$build/bin/nuvari
[ -x "$tool" ] || { echo "no $tool: build it first (cmake --build --preset release)" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$tool" sun --place Chicago --date 2026-01-01 --days 366 --csv > "$scratch/out.csv"
lines=$(wc -l < "$scratch/out.csv")
[ "$lines" -eq 367 ] || { echo "expected 367 lines (header and 366 days), got $lines" >&2; exit 1; }

# The run opens the one zone file it names, and no other file of the zone folder.
if command -v strace > /dev/null; then
  strace -f -e trace=openat -o "$scratch/opened" "$tool" sun --place Chicago > /dev/null
  zone_files=$(grep -v ENOENT "$scratch/opened" | grep -c /zoneinfo/ || true)
  echo "zone files opened by one run: $zone_files"
  [ "$zone_files" -eq 1 ] || { echo "expected one zone file opened" >&2; exit 1; }
fi

ms() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }
status=0
# time_it BOUND_MS ARGS...: the runs of one command, and its median against the bound.
time_it() {
  local bound_ms=$1
  shift
  "$tool" "$@" > /dev/null  # once to warm the caches
  local times=() start end
  # bash's own clock (EPOCHREALTIME, microseconds): a `date` process on either side would be
  # timed with the tool.
  for _ in $(seq "$runs"); do
    start=${EPOCHREALTIME/./}
    "$tool" "$@" > /dev/null
    end=${EPOCHREALTIME/./}
    times+=($((end - start)))
  done
  local sorted=($(printf '%s\n' "${times[@]}" | sort -n))
  local fastest=${sorted[0]} median=${sorted[$((runs / 2))]} slowest=${sorted[$((runs - 1))]}
  echo "nuvari $* ($build, $runs runs, load $(cut -d' ' -f1 /proc/loadavg)):"
  echo "  fastest $(ms "$fastest") ms, median $(ms "$median") ms, slowest $(ms "$slowest") ms (bound ${bound_ms} ms)"
  if [ "$median" -gt $((bound_ms * 1000)) ]; then
    echo "  the median is over the bound" >&2
    status=1
  fi
}
time_it 3 sun --place Chicago --date 2026-01-01
time_it 30 sun --place Chicago --date 2026-01-01 --days 366 --csv
exit $status
