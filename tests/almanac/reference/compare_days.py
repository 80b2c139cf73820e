#!/usr/bin/python3
"""The almanac's events against PyEphem over the tool's places and two years.

For every place of tools/nuvari/places.cpp and every local day of the years asked for, the
almanac's events (the almanac_days program of the build) are matched one to one with
PyEphem's, computed by pyephem_events.py with the same conventions (sampled every half hour
here, with every extremum near a horizon refined). An event matches when it is of the same
body and kind and lies within its tolerance: 0.5 min for the Sun's rising, setting and
transit, 1 min for the twilights and for the Moon, the planets and Sirius; beyond latitude 60
the time the body's altitude takes to change by the theory's error at the event (the Sun 20",
the Moon 40", the others 60"), if that is longer. An event on another local date than the
reference's fails unless it lies within its tolerance of that midnight. A grazing event (its
culmination within 0.1 degree of the horizon, crossing it or not) may be missing on either
side, and so may the day's "up all day" or "down all day". Prints the counts and the
differences by body, kind and latitude band, and every event missing, extra or on another
date; exits 1 if there is one.

  compare_days.py --almanac-days build/dev/bin/almanac_days [--years 2026 2027] [--jobs 6]
      [--only NAME | --place NAME LAT LON ZONE ...] [--json FIGURES]
"""
import argparse
import bisect
import datetime
import json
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


def slope(latitude, longitude, body, t):
    """Degrees a second that the body's altitude changes at t (PyEphem's)."""
    sky = ref.Sky(latitude, longitude, body)
    a = math.degrees(sky.altitude(t - 30))
    b = math.degrees(sky.altitude(t + 30))
    return abs(b - a) / 60


def body_group(body):
    return ("Sun" if body == "Sun" else "Moon" if body == "Moon"
            else "star" if body == "Sirius" else "planet")


def kind_group(kind):
    return ("transit" if kind == "transit"
            else "twilight" if ("dawn" in kind or "dusk" in kind) else "rise/set")


def tolerance(latitude, longitude, body, kind, t):
    """The tolerance of an event in seconds, the promise's own (base) and the slope of the
    altitude there (degrees a second; None where it is not looked at)."""
    base = 60.0
    if body == "Sun" and kind_group(kind) != "twilight":
        base = 30.0
    if abs(latitude) <= 60 or kind == "transit":
        return base, base, None
    error = THEORY_ERROR[body_group(body)] / 3600
    rate = slope(latitude, longitude, body, t)
    return base, max(base, error / max(rate, 1e-9)), rate


# The theories' own errors in the altitude, arc seconds (docs/accuracy.md: the Sun's 19" at
# most, the Moon's 39", the planets' up to 64").
THEORY_ERROR = {"Sun": 20.0, "Moon": 40.0, "planet": 60.0, "star": 60.0}


def count(tally, key, n=1):
    tally[key] = tally.get(key, 0) + n


def task(args):
    almanac_days, name, latitude, longitude, zone, first, count_ = args
    bodies = list(ref.BODIES) + ["Sirius"]
    reference = []
    d0 = datetime.date.fromisoformat(first)
    for k in range(count_):
        date = d0 + datetime.timedelta(days=k)
        for body in bodies:
            reference += ref.day_rows("days", latitude, longitude, zone, date, body, STEP)
    out = subprocess.run([almanac_days, str(latitude), str(longitude), zone, first, str(count_)],
                         check=True, capture_output=True, text=True).stdout
    almanac = parse(out.splitlines())
    return name, latitude, longitude, zone, reference, almanac


def near_midnight(zone, date_text, t, tol):
    """Whether t lies within tol of a boundary of the local day date_text."""
    start, end = ref.day_bounds(zone, datetime.date.fromisoformat(date_text))
    return min(abs(t - start), abs(t - end)) <= tol


def compare(name, latitude, longitude, zone, reference, almanac, tally, stats, problems):
    band = "<=60" if abs(latitude) <= 60 else ">60"
    events = [r for r in almanac if r[7] != "-"]
    used = [False] * len(events)
    # The almanac's events by body and kind, in time order, for a search by time.
    by_key = {}
    for i, r in enumerate(events):
        by_key.setdefault((r[5], r[6]), []).append((seconds(r[7]), i))
    for v in by_key.values():
        v.sort()
    times_of = {k: [t for t, _ in v] for k, v in by_key.items()}
    near = {(r[4], r[5], r[6][5:]) for r in reference if r[6].startswith("near:")}
    presences = {(a[4], a[5], a[6]) for a in almanac if a[7] == "-"}
    for r in reference:
        body, kind, when = r[5], r[6], r[7]
        if kind.startswith("near:"):
            count(tally, "grazing, near without crossing")
            continue
        if when == "-":
            # A day without a crossing: the almanac's presence row must say the same, unless
            # the body comes within 0.1 degree of the horizon that day.
            same = (r[4], body, kind) in presences
            if same:
                count(tally, "presence agreeing")
            elif (r[4], body, kind.split(":")[1]) in near:
                count(tally, "grazing, presence differing")
            else:
                count(tally, "presence differing")
                problems.append("presence differs: %s %s %s %s" % (name, r[4], body, kind))
            continue
        t = seconds(when)
        base, tol, rate = tolerance(latitude, longitude, body, kind, t)
        best = None
        candidates = by_key.get((body, kind), [])
        k = bisect.bisect_left(times_of.get((body, kind), []), t - tol)
        for u, i in candidates[k:]:
            if u > t + tol:
                break
            e = u - t
            if not used[i] and (best is None or abs(e) < abs(best[1])):
                best = (i, e)
        if best is None:
            if r[9] == "grazing":
                count(tally, "grazing, missing from the almanac")
            else:
                count(tally, "missing")
                problems.append("missing: %s %s %s %s %s (tolerance %.0f s)"
                                % (name, r[4], body, kind, when, tol))
            continue
        used[best[0]] = True
        count(tally, "matched")
        if r[9] == "grazing":
            count(tally, "grazing, matched")
        if events[best[0]][4] != r[4]:
            if near_midnight(zone, r[4], t, tol):
                count(tally, "other date, within the tolerance of midnight")
            else:
                count(tally, "other date")
                problems.append("other date: %s %s %s %s %s, almanac's date %s"
                                % (name, r[4], body, kind, when, events[best[0]][4]))
        e = best[1]
        # The grazing events are exempt from the limits: their figures are apart.
        s = stats.setdefault((body, kind, "grazing" if r[9] == "grazing" else band), {
            "count": 0, "sum": 0.0, "squares": 0.0, "largest": 0.0, "widened": 0,
            "largest_share": 0.0, "largest_altitude": 0.0, "slope_lowest": math.inf})
        s["count"] += 1
        s["sum"] += e
        s["squares"] += e * e
        if abs(e) >= s["largest"]:
            s["largest"] = abs(e)
            s["where"] = "%s %s %s %s" % (body, kind, name, when)
        s["largest_share"] = max(s["largest_share"], abs(e) / tol)
        if rate is not None:
            s["largest_altitude"] = max(s["largest_altitude"], abs(e) * rate * 3600)
            s["slope_lowest"] = min(s["slope_lowest"], rate)
            if tol > base:
                s["widened"] += 1
    grazing = [(r[5], seconds(r[7])) for r in reference if r[9] == "grazing"]
    for i, r in enumerate(events):
        if used[i]:
            continue
        t = seconds(r[7])
        if any(b == r[5] and abs(g - t) < 7200 for b, g in grazing):
            count(tally, "grazing, extra in the almanac")
        else:
            count(tally, "extra")
            problems.append("extra: %s %s %s %s %s" % (name, r[4], r[5], r[6], r[7]))


GROUP_ORDER = {"Sun": 0, "Moon": 1, "planet": 2, "star": 3}
KIND_ORDER = ["rise", "set", "transit", "civil_dawn", "civil_dusk", "nautical_dawn",
              "nautical_dusk", "astronomical_dawn", "astronomical_dusk"]
BODY_ORDER = list(ref.BODIES) + ["Sirius"]


def merged(stats, key_of):
    out = {}
    for key, s in stats.items():
        k = key_of(key)
        m = out.setdefault(k, {"count": 0, "sum": 0.0, "squares": 0.0, "largest": 0.0,
                               "widened": 0, "largest_share": 0.0, "largest_altitude": 0.0,
                               "slope_lowest": math.inf})
        m["count"] += s["count"]
        m["sum"] += s["sum"]
        m["squares"] += s["squares"]
        m["widened"] += s["widened"]
        if s["largest"] >= m["largest"]:
            m["where"] = s["where"]
        for f in ("largest", "largest_share", "largest_altitude"):
            m[f] = max(m[f], s[f])
        m["slope_lowest"] = min(m["slope_lowest"], s["slope_lowest"])
    return out


def print_table(title, rows, order):
    print(title)
    print("  %-22s %-7s %7s %6s %6s %6s %7s %8s %7s  %s" % (
        "", "lat", "events", "mean s", "rms s", "max s", "max/tol", "widened", "max alt",
        "largest"))
    for key in sorted(rows, key=order):
        s = rows[key]
        alt = ("%6.1f\"" % s["largest_altitude"]) if key[-1] == ">60" else ""
        print("  %-22s %-7s %7d %6.2f %6.2f %6.2f %7.2f %8d %7s  %s" % (
            " ".join(key[:-1]), key[-1], s["count"], s["sum"] / s["count"],
            math.sqrt(s["squares"] / s["count"]), s["largest"], s["largest_share"], s["widened"],
            alt, s.get("where", "")))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--almanac-days", required=True)
    parser.add_argument("--years", nargs=2, type=int, default=[2026, 2027])
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--places", type=int, default=0, help="only the first N places")
    parser.add_argument("--only", help="only the place of this name")
    parser.add_argument("--place", nargs=4, action="append", metavar=("NAME", "LAT", "LON", "ZONE"),
                        help="a place of one's own instead of the tool's (may be repeated)")
    parser.add_argument("--json", help="write the figures to this file as well")
    args = parser.parse_args()
    tasks = []
    chosen = places()[: args.places] if args.places else places()
    if args.only:
        chosen = [p for p in chosen if p[0] == args.only]
    if args.place:
        chosen = [(n, float(lat), float(lon), z) for n, lat, lon, z in args.place]
    for name, lat, lon, zone in chosen:
        # One task a place, so that an event near a midnight is matched across any two days.
        first = datetime.date(args.years[0], 1, 1)
        end = datetime.date(args.years[1] + 1, 1, 1)
        tasks.append((args.almanac_days, name, lat, lon, zone, first.isoformat(),
                      (end - first).days))
    tally, stats, problems = {}, {}, []
    with multiprocessing.Pool(args.jobs) as pool:
        for result in pool.imap_unordered(task, tasks):
            compare(*result, tally, stats, problems)
    for p in sorted(problems):
        print(p)
    print("\nplaces %d, years %d-%d" % (len(chosen), args.years[0], args.years[1]))
    for key in sorted(tally):
        print("  %-46s %d" % (key, tally[key]))
    print("\nalmanac less PyEphem; widened: events beyond 60 degrees whose tolerance is the "
          "theory's error at the slope;\nmax alt: the largest error as altitude, arc seconds")
    groups = merged(stats, lambda k: (body_group(k[0]), kind_group(k[1]), k[2]))
    print_table("by body and kind of event:", groups,
                lambda k: (GROUP_ORDER[k[0]], k[1], k[2]))
    print_table("by body:", merged(stats, lambda k: (k[0], k[2])),
                lambda k: (BODY_ORDER.index(k[0]), k[1]))
    print_table("by kind:", merged(stats, lambda k: (body_group(k[0]), k[1], k[2])),
                lambda k: (GROUP_ORDER[k[0]], KIND_ORDER.index(k[1]), k[2]))
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"places": len(chosen), "years": args.years, "tally": tally,
                       "stats": [[list(k), {f: (None if v == math.inf else v)
                                            for f, v in s.items()}]
                                 for k, s in sorted(stats.items())],
                       "problems": problems}, f, indent=1)
    return 1 if tally.get("missing") or tally.get("extra") or tally.get("other date") \
        or tally.get("presence differing") else 0


if __name__ == "__main__":
    sys.exit(main())
