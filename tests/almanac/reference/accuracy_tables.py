#!/usr/bin/python3
"""The accuracy page's tables of the almanac's events, from the figures of compare_days.py.

  accuracy_tables.py FIGURES.json

FIGURES.json is what compare_days.py --json wrote. Prints Markdown: the counts, then the
differences from PyEphem by body and kind of event, by body, and the Sun's and the Moon's
events one kind at a time, each in the two latitude bands.
"""
import json
import math
import sys

import compare_days as cd


def merged(stats, key_of):
    out = {}
    for key, s in stats:
        k = key_of(tuple(key))
        m = out.setdefault(k, {"count": 0, "squares": 0.0, "largest": 0.0, "widened": 0,
                               "largest_altitude": 0.0, "largest_share": 0.0})
        m["count"] += s["count"]
        m["squares"] += s["squares"]
        m["widened"] += s["widened"]
        m["largest"] = max(m["largest"], s["largest"])
        m["largest_altitude"] = max(m["largest_altitude"], s["largest_altitude"])
        m["largest_share"] = max(m["largest_share"], s["largest_share"])
    return out


def table(rows, order, label):
    """Rows by (label..., band): one line a label, the two bands side by side."""
    labels = sorted({k[:-1] for k in rows}, key=order)
    print("| %s | events ≤60° | RMS s | max s | events >60° | RMS s | max s | max as altitude |"
          " widened |" % label)
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    for lab in labels:
        cells = [" ".join(lab).replace("_", " ")]
        for band in ("<=60", ">60"):
            s = rows.get(lab + (band,))
            if s is None:
                cells += ["0", "-", "-"]
            else:
                cells += ["%d" % s["count"], "%.2f" % math.sqrt(s["squares"] / s["count"]),
                          "%.1f" % s["largest"]]
        far = rows.get(lab + (">60",))
        if far is None or lab[-1] == "transit":
            cells += ["-", "-"]
        else:
            cells += ["%.0f″" % far["largest_altitude"], "%d" % far["widened"]]
        print("| " + " | ".join(cells) + " |")
    print()


def main(argv):
    with open(argv[1]) as f:
        figures = json.load(f)
    stats = figures["stats"]
    tally = figures["tally"]
    print("Counts over %d places, %d-%d:\n" % (figures["places"], *figures["years"]))
    print("| | count |")
    print("|---|---:|")
    for key in sorted(tally):
        print("| %s | %d |" % (key, tally[key]))
    print()
    table(merged(stats, lambda k: (cd.body_group(k[0]), cd.kind_group(k[1]), k[2])),
          lambda k: (cd.GROUP_ORDER[k[0]], k[1]), "body, event")
    table(merged(stats, lambda k: (k[0], k[2])), lambda k: cd.BODY_ORDER.index(k[0]), "body")
    table(merged([s for s in stats if s[0][0] in ("Sun", "Moon")],
                 lambda k: (k[0], k[1], k[2])),
          lambda k: (cd.GROUP_ORDER[k[0]], cd.KIND_ORDER.index(k[1])), "body, event")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
