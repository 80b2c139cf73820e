#!/usr/bin/env bash
# Builds and runs the hosts in examples/ against an installed nuvari, the one pkg-config finds
# (PKG_CONFIG_PATH), whose server is registered; and the host of the README's section "Calling
# nuvari1 from C++" with the compile command the section gives. Each example's output must hold
# the answers autocall gives for the same requests (the day number, the sunrise and sunset texts
# with their azimuths, the failure code of a date that does not read), and must come out the
# same when the example runs a second time. The almanac's host (examples/almanac) links
# nuvari::almanac and needs no registration.
#
#   PKG_CONFIG_PATH=/opt/nuvari/lib/pkgconfig scripts/check-examples.sh [WORKDIR]
#
# scripts/check-packages.sh sources this file and calls check_examples with its scratch folder;
# each failure then counts through its `fail`.

# The C and C++ warnings of our presets.
examples_cxx_warnings="-Wall -Wextra -Wpedantic -Wconversion -Wshadow -Wold-style-cast \
-Wdouble-promotion -Werror"
examples_c_warnings="-Wall -Wextra -Wpedantic -Wconversion -Wshadow -Wdouble-promotion -Werror"

# The value of a field of an autocall response: a text (without quotes) or a number.
examples_field() { sed -n "s/.*\"$2\":\"\{0,1\}\([^\",}]*\).*/\1/p" <<< "$1"; }

# Fails unless output $2 of example $1 holds line $3 exactly.
examples_expect_line() {
  grep -qxF -- "$3" <<< "$2" || fail "example $1 does not print '$3'; it printed:
$2"
}

# Runs the command "$@" of example $1 twice and leaves the first run's output in
# examples_output; fails when a run fails or when the two runs print otherwise.
examples_run_twice() {
  local name=$1 second
  shift
  examples_output=
  if ! examples_output=$("$@" 2> "$examples_work/$name.err"); then
    fail "example $name failed: $(cat "$examples_work/$name.err")"
  elif ! second=$("$@" 2> "$examples_work/$name.err"); then
    fail "example $name failed on its second run: $(cat "$examples_work/$name.err")"
  elif [ "$examples_output" != "$second" ]; then
    fail "example $name printed otherwise on its second run"
  fi
}

# Checks the lines every host prints for 1997 December 23 at 42.5 N 89.03 W, zone 6 west.
examples_expect_sun() {
  examples_expect_line "$1" "$2" "sunrise:$examples_sunrise (azimuth$examples_azimuth_rising)"
  examples_expect_line "$1" "$2" "sunset:$examples_sunset (azimuth$examples_azimuth_setting)"
}

# Configures and builds the CMake host examples/$1 against the installed package, its log in
# $1.log; fails (returns non-zero) when either step does.
examples_build() {
  cmake -S "$source_root/examples/$1" -B "$examples_work/$1" \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="$examples_cxx_warnings" \
        > "$examples_work/$1.log" 2>&1 &&
    cmake --build "$examples_work/$1" >> "$examples_work/$1.log" 2>&1
}

check_examples() {
  examples_work=$1
  local source_root prefix libdir autocall expected
  source_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  mkdir -p "$examples_work"
  prefix=$(pkg-config --variable=prefix nuvari) || { fail "pkg-config does not find nuvari"; return; }
  libdir=$(pkg-config --variable=libdir nuvari)
  autocall=$prefix/bin/autocall

  # The answers, from autocall.
  expected=$(LD_LIBRARY_PATH=$libdir "$autocall" nuvari2.nuvari1 << 'JSON'
{"member": "CalcJulian", "args": {"Jday": 23, "jmonth": 12, "jyear": 1997, "ClearFlag": "Y"}}
{"member": "CalcSun", "args": {"Pdate": "12/23/1997", "Ptime": "12:00", "plonz": 89.03, "Ptz": 6, "Platz": 42.5, "PWE": "W", "PSTD": "S"}}
{"member": "CalcSun", "args": {"Pdate": "1/5/1997", "Ptime": "12:00", "plonz": 89.03, "Ptz": 6, "Platz": 42.5, "PWE": "W", "PSTD": "S"}}
{"member": "CalcPlanets", "args": {"Pdate": "12/23/1997", "Ptime": "12:00", "Ptz": 6, "IP": 9}}
JSON
) || { fail "autocall does not answer the examples' requests"; return; }
  local julian sun bad_date planet9
  { read -r julian; read -r sun; read -r bad_date; read -r planet9; } <<< "$expected" || true
  local day_number bad_date_code planet9_code
  day_number=$(examples_field "$julian" DJD)
  examples_sunrise=$(examples_field "$sun" Sunrise)
  examples_sunset=$(examples_field "$sun" Sunset)
  examples_azimuth_rising=$(examples_field "$sun" AzimuthRising)
  examples_azimuth_setting=$(examples_field "$sun" AzimuthSetting)
  bad_date_code=$(examples_field "$bad_date" code)
  planet9_code=$(examples_field "$planet9" code)
  if [ -z "$examples_sunrise" ] || [ -z "$day_number" ] ||
     ! [[ $bad_date_code =~ ^-[0-9]+$ && $planet9_code =~ ^-[0-9]+$ ]]; then
    fail "autocall's answers for the examples are not what they expect: $expected"
    return
  fi
  bad_date_code=$(printf '0x%08X' $((bad_date_code & 0xFFFFFFFF)))
  planet9_code=$(printf '0x%08X' $((planet9_code & 0xFFFFFFFF)))

  # The C++ hosts: CMake projects of their own that find the installed package (no
  # LD_LIBRARY_PATH: the target carries the run-time path).
  local example output
  for example in cpp-table cpp-dispatch; do
    if examples_build "$example"; then
      examples_run_twice "$example" env -u LD_LIBRARY_PATH "$examples_work/$example/$example"
      output=$examples_output
      examples_expect_line "$example" "$output" "day number of 1997-12-23: $day_number"
      examples_expect_sun "$example" "$output"
      grep -q "^CalcSun.* failed: code $bad_date_code: ." <<< "$output" ||
        fail "example $example does not report the failure $bad_date_code of a bad date"
      if [ "$example" = cpp-dispatch ]; then
        grep -q "^CalcRadians: unknown name degrees" <<< "$output" ||
          fail "example cpp-dispatch does not report an unknown parameter name"
      fi
    else
      cat "$examples_work/$example.log" >&2
      fail "example $example does not build against the installed package"
    fi
  done

  # The almanac's host: a CMake project that links nuvari::almanac (no registration). Its day
  # number is the method's; its sunrise, found from the almanac's own events, is within a minute
  # of the method's (which takes another time scale and its own search).
  example=almanac
  if examples_build "$example"; then
    examples_run_twice "$example" env -u LD_LIBRARY_PATH "$examples_work/$example/almanac-example"
    output=$examples_output
    examples_expect_line "$example" "$output" "day number of 1997-12-23: $day_number"
    local rise method_rise
    rise=$(sed -n 's/^Sun rise: \([0-9]*\):\([0-9]*\):\([0-9]*\) .*/10#\1*3600+10#\2*60+10#\3/p' <<< "$output")
    method_rise=$(sed -n 's/^ *\([0-9]*\)h *\([0-9]*\)m *\([0-9]*\)s$/10#\1*3600+10#\2*60+10#\3/p' \
                    <<< "$examples_sunrise")
    if [ -z "$rise" ] || [ -z "$method_rise" ] || (( ($rise) - ($method_rise) > 60 ||
                                                     ($method_rise) - ($rise) > 60 )); then
      fail "example almanac's sunrise is not within a minute of CalcSun's '$examples_sunrise':
$output"
    fi
    grep -q "^Sun at 78 N: up all day" <<< "$output" ||
      fail "example almanac does not find the Sun up all day at 78 N in June"
    grep -q '^refused: the zone "America/Chicgo" ' <<< "$output" ||
      fail "example almanac does not report the almanac's error for an unknown zone"
  else
    cat "$examples_work/$example.log" >&2
    fail "example almanac does not build against the installed package"
  fi

  # The C host, built with pkg-config nuvari-c.
  # shellcheck disable=SC2046,SC2086
  if cc -std=c11 $examples_c_warnings -o "$examples_work/c-sun" "$source_root/examples/c/sun.c" \
        $(pkg-config --cflags --libs nuvari-c); then
    examples_run_twice c env LD_LIBRARY_PATH="$libdir" "$examples_work/c-sun"
    output=$examples_output
    examples_expect_line c "$output" "day number of 1997-12-23: $day_number"
    examples_expect_sun c "$output"
    grep -q "^CalcSun.* failed: code $bad_date_code: ." <<< "$output" ||
      fail "example c does not report the failure $bad_date_code of a bad date"
  else
    fail "example c does not build with pkg-config nuvari-c"
  fi

  # The package nuvari, under Debian's python3: the installed package (found under the prefix
  # when it is not where python3 looks itself), its everyday answers as the example's test
  # expects them, and the methods' texts as autocall gives them.
  local python_path="" package line
  package=$(find "$prefix/lib" -path '*/nuvari/__init__.py' -print -quit 2> /dev/null)
  [ -n "$package" ] && python_path=$(dirname "$(dirname "$package")")
  if [ -z "$package" ]; then
    fail "the package nuvari is not installed under $prefix/lib"
  else
    examples_run_twice python env LD_LIBRARY_PATH="$libdir" PYTHONPATH="$python_path" \
                       PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 \
                       "$source_root/examples/python/example.py"
    output=$examples_output
    examples_expect_line python "$output" "day number of 1997-12-23: $day_number"
    examples_expect_sun python "$output"
    grep -q "^planet 9 refused: code $planet9_code: ." <<< "$output" ||
      fail "example python does not raise the failure $planet9_code for planet 9"
    while IFS= read -r line; do
      [[ $line == re:* ]] || examples_expect_line python "$output" "$line"
    done < "$source_root/tests/examples/python.txt"
  fi

  # The shell script over autocall.
  examples_run_twice shell env -u LD_LIBRARY_PATH AUTOCALL="$autocall" \
                     bash "$source_root/examples/shell/sun.sh"
  output=$examples_output
  examples_expect_line shell "$output" "day number of 12/23/1997: $day_number"
  examples_expect_sun shell "$output"

  # The README's host, with the README's compile command.
  local readme_command
  awk '/^## Calling nuvari1 from C\+\+/ { in_section = 1; next }
       /^## / { in_section = 0 }
       in_section && /^```cpp/ { in_block = 1; next }
       in_section && /^```/ { in_block = 0; exit }
       in_block' "$source_root/README.md" > "$examples_work/host.cpp"
  readme_command=$(sed -n '/^## Calling nuvari1 from C++/,/^## /s/^    \(c++ .*host\.cpp.*\)$/\1/p' \
                     "$source_root/README.md" | head -n 1)
  if [ ! -s "$examples_work/host.cpp" ] || [ -z "$readme_command" ]; then
    fail "the README's section on C++ hosts has no host or no compile command"
  elif (cd "$examples_work" && eval "$readme_command"); then
    examples_run_twice readme env LD_LIBRARY_PATH="$libdir" "$examples_work/host"
    output=$examples_output
    examples_expect_line readme "$output" "3.1415926536 radians, day number $day_number"
  else
    fail "the README's host does not build with: $readme_command"
  fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  failures=0
  fail() { echo "check-examples: $*" >&2; failures=$((failures + 1)); }
  work=${1:-}
  if [ -z "$work" ]; then
    work=$(mktemp -d "${TMPDIR:-/tmp}/nuvari-examples-XXXXXX")
    trap 'rm -rf "$work"' EXIT
  fi
  check_examples "$work"
  if [ "$failures" -ne 0 ]; then
    echo "check-examples: $failures checks failed" >&2
    exit 1
  fi
  echo "check-examples: every example built, ran twice and gave autocall's answers"
fi
