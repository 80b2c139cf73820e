#!/usr/bin/python3
"""The almanac's events against PyEphem over the tool's places and two years.

For every place of tools/nuvari/places.cpp and every local day of the years asked for, the
almanac's events (the almanac_days program of the build) are matched one to one with
PyEphem's, computed by pyephem_events.py with the same conventions (sampled every half hour
here, with every extremum near a horizon refined). An event matches when it is of the same body
and kind and lies within its tolerance: 0.5 min for the Sun's rising, setting and transit, 1 min
for the twilights and for the Moon, the planets and Sirius; beyond latitude 60 the time the
body's altitude takes to change by the theory's error at the event (the Sun 20", the Moon 40",
the others 60"), if that is longer. A grazing event (its culmination within 0.1 degree of the
horizon) may be missing on either side. Prints the counts and the differences by body, kind and
latitude band.

  compare_days.py --almanac-days build/dev/bin/almanac_days [--years 2026 2027] [--jobs 12]
"""
import argparse
import datetime
import math
import multiprocessing
import os
import pathlib
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pyephem_events as ref  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[3]
STEP = 30 * 60


def places():
    text = (ROOT / "tools" / "nuvari" / "places.cpp").read_text()
    return [(name, float(lat), float(lon), zone)
            for name, lat, lon, zone in re.findall(
                r'\{"([^"]+)", ([-0-9.]+), ([-0-9.]+), "([^"]+)"\}', text)]


def parse(lines):
    rows = []
    for line in lines:
        if not line or line.startswith("#") or line.startswith("case\t"):
            continue
        f = line.rstrip("\n").split("\t")
        rows.append(f)
    return rows


def seconds(text):
    d = datetime.datetime.strptime(text[:19], "%Y-%m-%dT%H:%M:%S").replace(
        tzinfo=datetime.timezone.utc)
    return (d - ref.EPOCH).total_seconds() + float("0" + text[19:])


def slope(latitude, longitude, body, kind, t):
    """Degrees a second that the body's altitude changes at t (PyEphem's)."""
    sky = ref.Sky(latitude, longitude, body)
    a = math.degrees(float(sky.at(t - 30).alt))
    b = math.degrees(float(sky.at(t + 30).alt))
    return abs(b - a) / 60


def tolerance(latitude, longitude, body, kind, t):
    base = 60.0
    twilight = "dawn" in kind or "dusk" in kind
    if body == "Sun" and not twilight:
        base = 30.0
    if abs(latitude) <= 60 or kind == "transit":
        return base
    error = (20.0 if body == "Sun" else 40.0 if body == "Moon" else 60.0) / 3600
    return max(base, error / max(slope(latitude, longitude, body, kind, t), 1e-9))


def task(args):
    almanac_days, name, latitude, longitude, zone, first, count = args
    bodies = list(ref.BODIES) + ["Sirius"]
    reference = []
    d0 = datetime.date.fromisoformat(first)
    for k in range(count):
        date = d0 + datetime.timedelta(days=k)
        for body in bodies:
            reference += ref.day_rows("days", latitude, longitude, zone, date, body, STEP)
    out = subprocess.run([almanac_days, str(latitude), str(longitude), zone, first, str(count)],
                         check=True, capture_output=True, text=True).stdout
    almanac = parse(out.splitlines())
    return name, latitude, longitude, reference, almanac


def compare(name, latitude, longitude, reference, almanac, tally):
    band = "<=60" if abs(latitude) <= 60 else ">60"
    events = [r for r in almanac if r[7] != "-"]
    used = [False] * len(events)
    by_key = {}
    for i, r in enumerate(events):
        by_key.setdefault((r[5], r[6]), []).append(i)
    for r in reference:
        body, kind, when = r[5], r[6], r[7]
        if when == "-":
            # A day without a crossing: the almanac's presence row must say the same.
            same = any(a[4] == r[4] and a[5] == body and a[6] == kind for a in almanac)
            tally["presence", same] = tally.get(("presence", same), 0) + 1
            if not same:
                print("presence differs: %s %s %s %s" % (name, r[4], body, kind))
            continue
        t = seconds(when)
        tol = tolerance(latitude, longitude, body, kind, t)
        best = None
        for i in by_key.get((body, kind), []):
            if used[i]:
                continue
            e = seconds(events[i][7]) - t
            if abs(e) <= tol and (best is None or abs(e) < abs(best[1])):
                best = (i, e)
        group = ("Sun" if body == "Sun" else "Moon" if body == "Moon"
                 else "star" if body == "Sirius" else "planet")
        kind_group = ("transit" if kind == "transit"
                      else "twilight" if ("dawn" in kind or "dusk" in kind) else "rise/set")
        key = (group, kind_group, band)
        if best is None:
            if r[9] == "grazing":
                tally["grazing missing"] = tally.get("grazing missing", 0) + 1
            else:
                tally["missing"] = tally.get("missing", 0) + 1
                print("missing: %s %s %s %s %s (tolerance %.0f s)"
                      % (name, r[4], body, kind, when, tol))
            continue
        used[best[0]] = True
        if events[best[0]][4] != r[4]:
            tally["other date"] = tally.get("other date", 0) + 1
        s = tally.setdefault(key, [0, 0.0, 0.0, 0.0])
        s[0] += 1
        s[1] += best[1] ** 2
        s[2] = max(s[2], abs(best[1]))
        if r[9] == "grazing":
            tally["grazing matched"] = tally.get("grazing matched", 0) + 1
    grazing = [(r[5], seconds(r[7])) for r in reference if r[9] == "grazing"]
    for i, r in enumerate(events):
        if used[i]:
            continue
        t = seconds(r[7])
        if any(b == r[5] and abs(g - t) < 7200 for b, g in grazing):
            tally["grazing extra"] = tally.get("grazing extra", 0) + 1
        else:
            tally["extra"] = tally.get("extra", 0) + 1
            print("extra: %s %s %s %s %s" % (name, r[4], r[5], r[6], r[7]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--almanac-days", required=True)
    parser.add_argument("--years", nargs=2, type=int, default=[2026, 2027])
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--places", type=int, default=0, help="only the first N places")
    args = parser.parse_args()
    tasks = []
    chosen = places()[: args.places] if args.places else places()
    for name, lat, lon, zone in chosen:
        for year in range(args.years[0], args.years[1] + 1):
            for month in (1, 4, 7, 10):
                first = datetime.date(year, month, 1)
                end = datetime.date(year + (month == 10), 1 if month == 10 else month + 3, 1)
                tasks.append((args.almanac_days, name, lat, lon, zone, first.isoformat(),
                              (end - first).days))
    tally = {}
    with multiprocessing.Pool(args.jobs) as pool:
        for result in pool.imap_unordered(task, tasks):
            compare(*result, tally)
    print("\nplaces %d, years %d-%d" % (len(chosen), args.years[0], args.years[1]))
    for key in sorted(k for k in tally if isinstance(k, str)):
        print("  %-18s %d" % (key, tally[key]))
    print("  presence agreeing %d, differing %d"
          % (tally.get(("presence", True), 0), tally.get(("presence", False), 0)))
    print("almanac less PyEphem, seconds:")
    for key in sorted(k for k in tally if isinstance(k, tuple) and len(k) == 3):
        n, squares, largest, _ = tally[key]
        print("  %-7s %-9s lat%-5s %7d events  rms %6.2f  largest %7.2f"
              % (key[0], key[1], key[2], n, math.sqrt(squares / n), largest))
    return 1 if tally.get("missing") or tally.get("extra") else 0


if __name__ == "__main__":
    sys.exit(main())
