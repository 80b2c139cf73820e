#!/usr/bin/python3
"""The almanac's searches against PyEphem's over many years.

The Moon's phases, the equinoxes and solstices and the planets' conjunctions, oppositions and
greatest elongations that the almanac finds (the almanac_days program of the build, in its
searches form) are matched one to one with those of pyephem_events.py, of the same kind and
body, within 3 minutes (phases), 10 minutes (equinoxes and solstices), 2 hours (conjunctions
and oppositions) and 6 hours (greatest elongations). Prints the counts, the differences by kind
and body, and every event missing or extra; exits 1 if there is one.

  compare_searches.py --almanac-days build/dev/bin/almanac_days [--years 2000 2049] [--jobs 6]
"""
import argparse
import math
import multiprocessing
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pyephem_events as ref  # noqa: E402
from compare_days import seconds  # noqa: E402


def tolerance(kind):
    if kind.endswith("moon") or kind.endswith("quarter"):
        return 3 * 60
    if "equinox" in kind or "solstice" in kind:
        return 10 * 60
    if "elongation" in kind:
        return 6 * 3600
    return 2 * 3600


def reference_year(year):
    return [(kind, body, t) for t, kind, body in ref.search_rows(year, year)]


def almanac_year(args):
    almanac_days, year = args
    out = subprocess.run([almanac_days, "searches", str(year), str(year)], check=True,
                         capture_output=True, text=True).stdout
    rows = []
    for line in out.splitlines()[1:]:
        kind, body, utc = line.split("\t")
        rows.append((kind, body, seconds(utc)))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--almanac-days", required=True)
    parser.add_argument("--years", nargs=2, type=int, default=[2000, 2049])
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    args = parser.parse_args()
    first, last = args.years
    with multiprocessing.Pool(args.jobs) as pool:
        years = range(first, last + 1)
        reference = [r for rows in pool.map(reference_year, years) for r in rows]
        found = [r for rows in pool.map(almanac_year, [(args.almanac_days, y) for y in years])
                 for r in rows]
    used = [False] * len(found)
    stats, problems = {}, []
    for kind, body, t in reference:
        best = None
        for i, (k, b, u) in enumerate(found):
            if used[i] or k != kind or b != body:
                continue
            e = u - t
            if abs(e) <= tolerance(kind) and (best is None or abs(e) < abs(best[1])):
                best = (i, e)
        if best is None:
            problems.append("missing: %s %s %s" % (kind, body, ref.utc_text(t)))
            continue
        used[best[0]] = True
        s = stats.setdefault((kind, body), [0, 0.0, 0.0])
        s[0] += 1
        s[1] += best[1] ** 2
        s[2] = max(s[2], abs(best[1]))
    for i, (kind, body, t) in enumerate(found):
        if not used[i]:
            problems.append("extra: %s %s %s" % (kind, body, ref.utc_text(t)))
    for p in problems:
        print(p)
    print("years %d-%d: %d in the reference, %d in the almanac, %d matched"
          % (first, last, len(reference), len(found), sum(used)))
    print("almanac less PyEphem, minutes:")
    print("  %-26s %-8s %6s %8s %8s %8s" % ("kind", "body", "count", "rms", "max", "limit"))
    for (kind, body), (n, squares, largest) in sorted(stats.items()):
        print("  %-26s %-8s %6d %8.2f %8.2f %8.0f" % (kind, body, n, math.sqrt(squares / n) / 60,
                                                   largest / 60, tolerance(kind) / 60))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
