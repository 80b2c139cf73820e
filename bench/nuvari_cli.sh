#!/usr/bin/env bash
# Times `nuvari sun --place Chicago --days 366 --csv`, a year of sunrises, as a user runs it: the
# whole process, from start to exit, with the output thrown away. The component is registered
# in a scratch store. Prints the fastest, the median and the slowest of RUNS runs and fails when
# the median is over the bound (50 ms).
#   bench/nuvari_cli.sh [BUILD_FOLDER] [RUNS]      (default build/release, else build/dev; 21)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-}
if [ -z "$build" ]; then
  build=build/release
  [ -x "$build/bin/nuvari" ] || build=build/dev
fi
runs=${2:-21}
bound_ms=50
tool=$build/bin/nuvari
[ -x "$tool" ] || { echo "no $tool: build it first (cmake --build --preset release)" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export COMPONENT_REGISTRY=$scratch/registry COMPONENT_SYSTEM_REGISTRY=$scratch/system/registry
"$build/bin/regcomponent" "$build/lib/libnuvari.so" > /dev/null

command=("$tool" sun --place Chicago --date 2026-01-01 --days 366 --csv)
"${command[@]}" > "$scratch/out.csv"  # once to warm the caches, and to check the answer
lines=$(wc -l < "$scratch/out.csv")
[ "$lines" -eq 367 ] || { echo "expected 367 lines (header and 366 days), got $lines" >&2; exit 1; }

times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "${command[@]}" > /dev/null
  end=$(date +%s%N)
  times+=($(((end - start) / 1000)))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
ms() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }
fastest=${sorted[0]} median=${sorted[$((runs / 2))]} slowest=${sorted[$((runs - 1))]}
echo "nuvari sun --place Chicago --days 366 --csv ($build, $runs runs, load $(cut -d' ' -f1 /proc/loadavg)):"
echo "  fastest $(ms "$fastest") ms, median $(ms "$median") ms, slowest $(ms "$slowest") ms (bound ${bound_ms} ms)"
if [ "$median" -gt $((bound_ms * 1000)) ]; then
  echo "  the median is over the bound" >&2
  exit 1
fi
