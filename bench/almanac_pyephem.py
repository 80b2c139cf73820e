#!/usr/bin/python3
"""PyEphem (python3-ephem) on the events that bench_almanac times: one local day's Sun events
(rise, set, transit, civil, nautical and astronomical dawn and dusk) and the Moon's day (rise,
transit, set), over the same six places and a year of dates running through. The conventions are
the almanac's: the Sun's and the Moon's upper limb at -34' (PyEphem's horizon with its default
refraction off), the twilights by the Sun's centre at -6, -12 and -18 degrees. Prints the mean
time of one day's search in microseconds.

    /usr/bin/python3 bench/almanac_pyephem.py [DAYS]
"""
import datetime
import sys
import time
import zoneinfo

import ephem

PLACES = [  # latitude, east longitude, zone: bench_almanac's
    (41.88, -87.63, "America/Chicago"),
    (51.51, -0.13, "Europe/London"),
    (35.68, 139.69, "Asia/Tokyo"),
    (-33.87, 151.21, "Australia/Sydney"),
    (64.15, -21.94, "Atlantic/Reykjavik"),
    (-0.18, -78.47, "America/Guayaquil"),
]


def observer(lat, lon):
    o = ephem.Observer()
    o.lat, o.lon = str(lat), str(lon)
    o.elevation = 0
    o.pressure = 0  # the refraction is in the horizon
    return o


def events_between(o, body, start, end, horizon, use_center, kinds):
    """Every crossing of `horizon` (and the transits) of `body` from start to end (ephem dates)."""
    found = 0
    o.horizon = horizon
    for kind in kinds:
        o.date = start
        while True:
            try:
                if kind == "rise":
                    t = o.next_rising(body, use_center=use_center)
                elif kind == "set":
                    t = o.next_setting(body, use_center=use_center)
                else:
                    t = o.next_transit(body)
            except (ephem.AlwaysUpError, ephem.NeverUpError):
                break
            if t >= end:
                break
            found += 1
            o.date = t + ephem.second
    return found


def sun_day(o, start, end):
    sun = ephem.Sun()
    n = events_between(o, sun, start, end, "-0:34", False, ("rise", "set", "transit"))
    for h in ("-6", "-12", "-18"):
        n += events_between(o, sun, start, end, h, True, ("rise", "set"))
    return n


def moon_day(o, start, end):
    return events_between(o, ephem.Moon(), start, end, "-0:34", False, ("rise", "set", "transit"))


def local_day(zone, date):
    first = datetime.datetime.combine(date, datetime.time(), zone)
    nxt = datetime.datetime.combine(date + datetime.timedelta(days=1), datetime.time(), zone)
    return (ephem.Date(first.astimezone(datetime.timezone.utc).replace(tzinfo=None)),
            ephem.Date(nxt.astimezone(datetime.timezone.utc).replace(tzinfo=None)))


def timed(search, days):
    places = [(observer(lat, lon), zoneinfo.ZoneInfo(z)) for lat, lon, z in PLACES]
    first = datetime.date(2027, 1, 1)
    events = 0
    began = time.perf_counter()
    for i in range(days):
        o, zone = places[i % len(places)]
        start, end = local_day(zone, first + datetime.timedelta(days=i % 365))
        events += search(o, start, end)
    elapsed = time.perf_counter() - began
    return elapsed / days * 1e6, events / days


def main():
    days = int(sys.argv[1]) if len(sys.argv) > 1 else 730
    print(f"PyEphem {ephem.__version__}, {days} days each")
    for name, search in (("Sun day", sun_day), ("Moon day", moon_day)):
        micro, per_day = timed(search, days)
        print(f"{name}: {micro:.0f} us a day ({per_day:.2f} events a day)")


if __name__ == "__main__":
    main()
