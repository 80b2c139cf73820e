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
        m = out.setdefault(k, {"count": 0, "sum": 0.0, "squares": 0.0, "largest": 0.0,
                               "widened": 0, "largest_altitude": 0.0, "largest_share": 0.0})
        m["count"] += s["count"]
        m["sum"] += s["sum"]
        m["squares"] += s["squares"]
        m["widened"] += s["widened"]
        m["largest"] = max(m["largest"], s["largest"])
        m["largest_altitude"] = max(m["largest_altitude"], s["largest_altitude"])
        m["largest_share"] = max(m["largest_share"], s["largest_share"])
    return out


def table(rows, order, label, bands=("<=60", ">60")):
    """Rows by (label..., band): one line a label, the bands side by side, and beyond 60 degrees
    the largest error as altitude at the event's slope and the events whose tolerance that
    slope widened."""
    labels = sorted({k[:-1] for k in rows if k[-1] in bands}, key=order)
    names = {"<=60": "≤60°", ">60": ">60°", "grazing": "grazing"}
    head = "| %s |" % label
    for band in bands:
        head += " %s events | mean s | RMS s | max s |" % names[band]
    if ">60" in bands:
        head += " >60° max as altitude | widened |"
    print(head)
    print("|---|" + "---:|" * (head.count("|") - 2))
    for lab in labels:
        cells = [" ".join(lab).replace("_", " ")]
        for band in bands:
            s = rows.get(lab + (band,))
            if s is None:
                cells += ["0", "-", "-", "-"]
            else:
                cells += ["%d" % s["count"], "%+.2f" % (s["sum"] / s["count"]),
                          "%.2f" % math.sqrt(s["squares"] / s["count"]), "%.1f" % s["largest"]]
        if ">60" in bands:
            far = rows.get(lab + (">60",))
            if far is None or lab[-1] == "transit" or far["largest_altitude"] == 0:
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
    table(merged(stats, lambda k: (cd.body_group(k[0]), cd.kind_group(k[1]), k[2])),
          lambda k: (cd.GROUP_ORDER[k[0]], k[1]), "grazing: body, event", ("grazing",))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
