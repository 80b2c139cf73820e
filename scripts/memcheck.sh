#!/usr/bin/env bash
# Runs the interface cases of the library (objects created by class identifier from the built
# libnuvari.so, called through the function table and late-bound) and the demonstration's handler
# tests under Valgrind's memcheck, on the dev build (build it first: cmake --preset dev &&
# cmake --build --preset dev). Fails on any read of uninitialised or freed memory, any invalid
# free and any definite or possible leak. Suppressions, each proven to lie outside our code, are
# in scripts/memcheck.supp. Programs run side by side, at most `jobs` at once (6 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-6}
bin=build/dev/bin
if ! command -v valgrind > /dev/null; then
  echo "memcheck: valgrind is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
for program in test_core test_timecoord test_sun test_moon test_planets; do
  if [ ! -x "$bin/$program" ]; then
    echo "memcheck: $bin/$program is missing; build the dev preset first" >&2
    exit 1
  fi
done

# Program and gtest filter: the cases that reach the object through the component layer (the
# function table, Invoke and autocall, whose own process runs outside memcheck), the tables of
# hostile inputs, and the element file's faults.
runs=(
  "test_core FunctionTableTest.*:TypeDescriptionTest.*:ObjectTest.*:LateBoundTest.*:*/LateBoundTest.*:*ConversionRoutesTest.*:*BoundaryTest.*:*NamesTest.*:*NumericSlotTest.*:*ClassObjectRefusalTest.*:HostileTableTest.*:*EveryParameterTest.*:*ComboTest.*"
  "test_timecoord *TimeCoordRoutesTest.*:*HostileTest.*:*BadDateTest.*:*BadField.*"
  "test_sun SunObjectTest.*:*SunFunctionTableTest.*:SunAutocallTest.*:*CalcSunHostileTest.*:*CalcSunFailureTest.*"
  "test_moon *MoonFunctionTableTest.*:MoonAutocallTest.*:*CalcMoonHostileTest.*:*CalcMoonFailureTest.*"
  "test_planets PlanetInterfaceTest.*:*CalcPlanetsHostileTest.*:*CalcPlanetsFailureTest.*:ElementFile.*:*BadElementFileTest.*:*ElementFileFaultTest.*:ElementFileCutAtEveryByte.*"
)
# The demonstration's handlers and messages, without a window (only when the sample is built).
if [ -x "$bin/test_sample" ]; then
  runs+=("test_sample HandlersTest.*:*ExactMessageTest.*:*SunEphemerisStartTest.*:*MessageTest.*")
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
pids=()
names=()
for i in "${!runs[@]}"; do
  read -r program filter <<< "${runs[$i]}"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
  # nouserintercepts: test_planets replaces operator new and delete with its own malloc and free
  # to count allocations; memcheck must see those as the program's functions, not intercept the
  # new and leave the inlined free, which it would report as a mismatched pair.
  valgrind --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,possible \
    --show-leak-kinds=definite,possible --suppressions=scripts/memcheck.supp \
    --soname-synonyms=somalloc=nouserintercepts --num-callers=30 -q "$bin/$program" --gtest_filter="$filter" > "$scratch/$i.log" 2>&1 &
  pids+=($!)
  names+=("$program")
done
failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    passed=$(grep -o '\[  PASSED  \] [0-9]* tests' "$scratch/$i.log" | grep -o '[0-9]*' || true)
    echo "memcheck ${names[$i]}: ${passed:-?} tests, no errors"
  else
    echo "memcheck ${names[$i]} FAILED:"
    grep -m 300 -E '^==[0-9]+==|FAILED' "$scratch/$i.log" || true
    failed=1
  fi
done
exit $failed
