#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every source of library/, platform/ and tools/
# that the dev build compiles (its compile_commands.json), in parallel, and fails on any finding.
# The exceptions are listed in scripts/tidy-baseline.txt: a line `path function` lets that function's
# swappable-parameters findings pass (signatures that predate the check), a line `path check` lets
# every finding of that check in that file pass; anything new fails.
#   usage: scripts/tidy.sh [build folder]   (default build/dev, configured by `cmake --preset dev`)
#   TIDY_JOBS sets the number of parallel runs (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
tidy=${CLANG_TIDY:-$(command -v clang-tidy-14 || command -v clang-tidy)}
jobs=${TIDY_JOBS:-$(nproc)}
baseline=scripts/tidy-baseline.txt
[ -f "$build/compile_commands.json" ] || { echo "tidy: no $build/compile_commands.json" >&2; exit 2; }

root=$PWD
out=$(mktemp)
trap 'rm -f "$out"' EXIT
python3 - "$build/compile_commands.json" "$root" <<'EOF' |
import json, sys
root = sys.argv[2].rstrip('/') + '/'
for entry in json.load(open(sys.argv[1])):
    path = entry['file']
    if path.startswith(root) and path[len(root):].split('/')[0] in ('library', 'platform', 'tools'):
        print(path)
EOF
  sort -u | xargs -P "$jobs" -n 4 "$tidy" -p "$build" --quiet --use-color=false > "$out" 2>&1 || true

# One line per finding (a header's findings come once per source that includes it), with the
# baseline's functions taken out.
diagnostic='^/.*:[0-9]+:[0-9]+: (warning|error): '
findings=$({ grep -E "$diagnostic" "$out" || true; } | sed "s|^$root/||" | sort -u |
  python3 -c '
import re, sys
known = set()
for line in open(sys.argv[1]):
    line = line.split("#")[0].strip()
    if line:
        known.add(line)
used = set()
for line in sys.stdin:
    m = re.match(r"([^:]+):\d+:\d+: .*\[([a-z-]+)", line)
    keys = {f"{m.group(1)} {m.group(2)}"} if m else set()
    f = re.match(r"([^:]+):\d+:\d+: .* of \x27([^\x27]+)\x27 .*\[bugprone-easily-swappable-parameters", line)
    if f:
        keys.add(f"{f.group(1)} {f.group(2)}")
    if keys & known:
        used |= keys & known
    else:
        sys.stdout.write(line)
for entry in sorted(known - used):
    sys.stderr.write(f"tidy: baseline entry without a finding (remove it): {entry}\n")
' "$baseline")
if [ -n "$findings" ]; then
  echo "$findings"
  echo "tidy: $(echo "$findings" | wc -l) finding(s)" >&2
  exit 1
fi
echo "tidy: clean"
