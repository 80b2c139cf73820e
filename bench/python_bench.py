#!/usr/bin/python3
"""The package nuvari beside PyEphem, in one run:

  moon_position   the Moon's place per call in a Python loop: nuvari.position("Moon", t) against
                  PyEphem's compute(t) with its ra and dec read (PyEphem computes when an
                  attribute is read, so the reading is part of the call)
  million         a million instants through nuvari.positions (one thread, and all cores)
                  against a Python loop of PyEphem (timed over a sample, scaled to a million)
  sun_year        a year of a place's Sun events: nuvari.body_days (rise, set, transit, three
                  twilights each way) against PyEphem's searches for the same events

    PYTHONPATH=build/release/python /usr/bin/python3 bench/python_bench.py [--quick]

Each figure is the best of several repetitions (the machine may be shared).
"""
import argparse
import datetime as dt
import os
import sys
import time

import numpy as np

import nuvari

try:
    import ephem
except ImportError:  # python3-ephem
    ephem = None

UTC = dt.timezone.utc
CHICAGO = nuvari.Place(41.88, -87.63, "America/Chicago")


def best(function, repeats):
    """The shortest of `repeats` runs of function(), seconds."""
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        function()
        times.append(time.perf_counter() - start)
    return min(times)


def instants(count):
    """Instants a little over an hour apart from 2027-01-01, as datetimes, PyEphem dates and
    datetime64."""
    start = dt.datetime(2027, 1, 1, tzinfo=UTC)
    datetimes = [start + dt.timedelta(seconds=3607 * i) for i in range(count)]
    ephem_dates = [ephem.Date(d.replace(tzinfo=None)) for d in datetimes] if ephem else []
    array = np.datetime64("2027-01-01T00:00:00", "s") + np.arange(count) * np.timedelta64(3607, "s")
    return datetimes, ephem_dates, array


def moon_position(count, repeats):
    datetimes, ephem_dates, _ = instants(count)

    def ours():
        for t in datetimes:
            p = nuvari.position("Moon", t)
            p.ra_hours, p.dec_deg

    def theirs():
        moon = ephem.Moon()
        for t in ephem_dates:
            moon.compute(t)
            moon.ra, moon.dec

    return best(ours, repeats) / count, (best(theirs, repeats) / count if ephem else None)


def million(sample, repeats):
    _, ephem_dates, _ = instants(sample)
    array = np.datetime64("2026-01-01T00:00:00", "s") + np.arange(1_000_000) * np.timedelta64(61, "s")
    one_thread = best(lambda: nuvari.positions("Moon", array, threads=1), repeats)
    all_cores = best(lambda: nuvari.positions("Moon", array), repeats)

    def theirs():
        moon = ephem.Moon()
        for t in ephem_dates:
            moon.compute(t)
            moon.ra, moon.dec

    loop = best(theirs, repeats) / sample * 1_000_000 if ephem else None
    return one_thread, all_cores, loop


def sun_year(repeats):
    ours = best(lambda: nuvari.body_days("Sun", CHICAGO, "2027-01-01", "2028-01-01"), repeats)
    if not ephem:
        return ours, None, None
    events = sum(len(d.events) for d in nuvari.body_days("Sun", CHICAGO, "2027-01-01", "2028-01-01"))

    def theirs():
        # The same events through PyEphem's searches, day by day from local midnight.
        observer = ephem.Observer()
        observer.lat, observer.lon = "41.88", "-87.63"
        observer.pressure = 0
        sun = ephem.Sun()
        for day in range(365):
            midnight = ephem.Date(dt.datetime(2027, 1, 1, 6) + dt.timedelta(days=day))
            observer.date = midnight
            observer.horizon = "-0:34"
            for search in (observer.next_rising, observer.next_setting):
                try:
                    search(sun)
                except (ephem.AlwaysUpError, ephem.NeverUpError):
                    pass
            observer.next_transit(sun)
            for horizon in ("-6", "-12", "-18"):
                observer.horizon = horizon
                for search in (observer.next_rising, observer.next_setting):
                    try:
                        search(sun, use_center=True)
                    except (ephem.AlwaysUpError, ephem.NeverUpError):
                        pass

    return ours, best(theirs, max(1, repeats // 3)), events


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quick", action="store_true", help="fewer calls and repetitions")
    options = parser.parse_args()
    calls, repeats = (20_000, 3) if options.quick else (100_000, 5)

    print("nuvari %s, PyEphem %s, Python %s, %d cores" % (
        os.path.dirname(nuvari.__file__), ephem.__version__ if ephem else "(not installed)",
        sys.version.split()[0], os.cpu_count()))
    print()
    ours, theirs = moon_position(calls, repeats)
    line = "moon_position  nuvari %7.2f us/call" % (ours * 1e6)
    if theirs:
        line += "   PyEphem %7.2f us/call   %5.1f x  (goal >= 10 x)" % (theirs * 1e6, theirs / ours)
    print(line)

    one, cores, loop = million(calls, repeats)
    line = "million        nuvari %7.1f ms (1 thread), %6.1f ms (all cores)" % (one * 1e3, cores * 1e3)
    if loop:
        line += "   PyEphem loop %7.0f ms   %5.1f x, %5.1f x  (goal >= 15 x)" % (
            loop * 1e3, loop / one, loop / cores)
    print(line)

    ours, theirs, events = sun_year(repeats)
    line = "sun_year       nuvari %7.2f ms" % (ours * 1e3)
    if theirs:
        line += "   PyEphem %7.1f ms (%d events)   %5.1f x" % (theirs * 1e3, events, theirs / ours)
    print(line + "  (goal < 50 ms)")


if __name__ == "__main__":
    main()
