#!/usr/bin/python3
"""Events of local days computed with PyEphem (Debian's python3-ephem), the almanac's reference.

The conventions are the almanac's: no atmosphere in PyEphem (pressure 0) and the horizon lowered
instead, by 34' of refraction for a rising or setting, with the upper limb of the Sun and the
Moon (PyEphem's own radius) and the centre of a planet or a star; the Sun's centre at -6, -12
and -18 degrees for the twilights; the Moon topocentric (PyEphem's positions for an observer
are), the Sun, the planets and the stars geocentric (see Sky). A transit is the upper passage
of the hour angle through zero.

PyEphem's own rising and setting search is not used: it iterates from a first guess and can
miss or misplace events where the altitude barely clears the horizon. Here the altitude is
sampled every ten minutes over the local day and a margin, each change of sign is bisected to a
hundredth of a second, and every sampled extremum within three degrees of a horizon is refined
by golden sections, so that a crossing pair between two samples is found too. An event whose
nearer culmination lies within 0.1 degree of its horizon is marked grazing.

  pyephem_events.py table > tests/almanac/reference_events.tsv
      the cases of the event finder's table test (CASES below)
  pyephem_events.py searches FIRST_YEAR LAST_YEAR > tests/almanac/reference_searches.tsv
      the Moon's phases, the equinoxes and solstices (PyEphem's own searches) and the planets'
      conjunctions, oppositions and greatest elongations (apparent ecliptic longitudes of date
      and PyEphem's separation from the Sun, followed a day at a time and refined)
  pyephem_events.py days LAT LON ZONE FIRST COUNT
      the events of COUNT local days from FIRST (YYYY-MM-DD) at one place, in the same form

Output: tab-separated rows, one per event,
  case  latitude  longitude  zone  local_date  body  kind  utc  azimuth  flags
with utc as YYYY-MM-DDTHH:MM:SS.ss, and one row per day and horizon without an event, whose kind
is "up:<horizon>" or "down:<horizon>" (horizon rise, civil, nautical, astronomical) and whose
time and azimuth are "-"; a culmination that comes within 0.1 degree of a horizon without
crossing it has a row of its own, of kind "near:<horizon>" at the culmination's time, flagged
grazing, as the almanac may find the body crossing there. flags is "grazing" or "-".
"""
import datetime
import math
import sys
import zoneinfo

import ephem

STEP = 10 * 60  # seconds between samples
MARGIN = 20 * 60  # seconds sampled before and after the day
GRAZING = math.radians(0.1)
NEAR = math.radians(3.0)
RISE_SET = -math.radians(34 / 60)

BODIES = {
    "Sun": ephem.Sun,
    "Moon": ephem.Moon,
    "Mercury": ephem.Mercury,
    "Venus": ephem.Venus,
    "Mars": ephem.Mars,
    "Jupiter": ephem.Jupiter,
    "Saturn": ephem.Saturn,
    "Uranus": ephem.Uranus,
    "Neptune": ephem.Neptune,
    "Pluto": ephem.Pluto,
}

# Stars by name: right ascension hours and declination degrees of the mean equinox of
# 2000 January 1.0.
STARS = {
    "Sirius": (6.752477, -16.716116),
    "Capella": (5.278155, 45.997991),
    "Canopus": (6.399196, -52.695661),
}

# (horizon name, altitude of the centre or of the upper limb, upper limb?, rising, setting)
SUN_HORIZONS = [
    ("rise", RISE_SET, True, "rise", "set"),
    ("civil", -math.radians(6), False, "civil_dawn", "civil_dusk"),
    ("nautical", -math.radians(12), False, "nautical_dawn", "nautical_dusk"),
    ("astronomical", -math.radians(18), False, "astronomical_dawn", "astronomical_dusk"),
]


def horizons_of(body_name):
    if body_name == "Sun":
        return SUN_HORIZONS
    return [("rise", RISE_SET, body_name == "Moon", "rise", "set")]


def make_body(name):
    if name in BODIES:
        return BODIES[name]()
    star = ephem.FixedBody()
    ra, dec = STARS[name]
    star._ra = math.radians(ra * 15)
    star._dec = math.radians(dec)
    star._epoch = ephem.Date("2000/1/1 00:00:00")
    return star


EPOCH = datetime.datetime(1970, 1, 1, tzinfo=datetime.timezone.utc)
EPHEM_1970 = ephem.Date("1970/1/1 00:00:00")


def to_ephem(seconds):
    return ephem.Date(EPHEM_1970 + seconds / 86400.0)


class Sky:
    """One body seen from one place: the Moon topocentric, the others geocentric (PyEphem's
    altitude for an observer is topocentric for every body; the Sun's and the planets' is
    taken from their apparent geocentric place and the local apparent sidereal time instead,
    as the almanac, like the usual rising and setting conventions, leaves their parallax out:
    8.8" for the Sun, up to half a minute for Venus)."""

    def __init__(self, latitude, longitude, body_name):
        self.observer = ephem.Observer()
        self.observer.lat = str(latitude)
        self.observer.lon = str(longitude)
        self.observer.elevation = 0
        self.observer.pressure = 0
        self.body = make_body(body_name)
        self.topocentric = body_name == "Moon"
        self.sin_phi = math.sin(math.radians(latitude))
        self.cos_phi = math.cos(math.radians(latitude))

    def at(self, seconds):
        self.observer.date = to_ephem(seconds)
        self.body.compute(self.observer)
        return self.body

    def altitude(self, seconds):
        """The altitude of the centre, radians, without refraction."""
        b = self.at(seconds)
        if self.topocentric:
            return float(b.alt)
        H = float(self.observer.sidereal_time()) - float(b.g_ra)
        d = float(b.g_dec)
        return math.asin(self.sin_phi * math.sin(d) + self.cos_phi * math.cos(d) * math.cos(H))

    def offset(self, seconds, horizon):
        _, altitude, limb, _, _ = horizon
        h = self.altitude(seconds)
        target = altitude - (self.body.radius if limb else 0.0)
        return h - target

    def hour_angle(self, seconds):
        b = self.at(seconds)
        ha = float(b.ha) if self.topocentric else float(self.observer.sidereal_time()) - float(b.g_ra)
        return (ha + math.pi) % (2 * math.pi) - math.pi


def bisect(f, lo, hi, f_lo, f_hi=None):
    """The root of f in [lo, hi], f changing sign there, to a hundredth of a second: regula falsi
    with the Illinois step, bisection when it stalls."""
    if f_hi is None:
        f_hi = f(hi)
    side = 0
    for _ in range(200):
        if hi - lo <= 0.01:
            break
        m = (lo * f_hi - hi * f_lo) / (f_hi - f_lo) if f_hi != f_lo else 0.5 * (lo + hi)
        if not lo < m < hi:
            m = 0.5 * (lo + hi)
        # Close in from both sides once the bracket is small.
        if hi - lo < 1:
            m = 0.5 * (lo + hi)
        f_m = f(m)
        if (f_m >= 0) == (f_lo >= 0):
            lo, f_lo = m, f_m
            if side == 1:
                f_hi /= 2
            side = 1
        else:
            hi, f_hi = m, f_m
            if side == -1:
                f_lo /= 2
            side = -1
        if abs(f_m) < 1e-12:
            return m
    return 0.5 * (lo + hi)


def golden_extremum(f, lo, hi, maximum):
    sign = 1 if maximum else -1
    r = (math.sqrt(5) - 1) / 2
    x1, x2 = hi - r * (hi - lo), lo + r * (hi - lo)
    f1, f2 = sign * f(x1), sign * f(x2)
    while hi - lo > 1:
        if f1 < f2:
            lo, x1, f1 = x1, x2, f2
            x2 = lo + r * (hi - lo)
            f2 = sign * f(x2)
        else:
            hi, x2, f2 = x2, x1, f1
            x1 = hi - r * (hi - lo)
            f1 = sign * f(x1)
    t = 0.5 * (lo + hi)
    return t, f(t)


def crossings(f, times):
    """The crossings of f through zero over the sampled times, with their nearer culminations,
    and the culminations that come within GRAZING of zero without crossing it (their times)."""
    values = [f(t) for t in times]
    # Extrema: the sampled ones refined, and the ends of the window.
    extrema = []
    misses = []
    for k in range(1, len(times) - 1):
        a, b, c = values[k - 1], values[k], values[k + 1]
        if (b - a) * (c - b) <= 0 and min(abs(a), abs(b), abs(c)) < NEAR:
            maximum = b >= a
            t, v = golden_extremum(f, times[k - 1], times[k + 1], maximum)
            extrema.append((t, v))
            if abs(v) < GRAZING and (v < 0) == maximum:
                misses.append(t)
        elif (b - a) * (c - b) <= 0:
            extrema.append((times[k], b))
    # Breakpoints: samples and extrema in time order.
    points = sorted([(t, v) for t, v in zip(times, values)] + extrema)
    found = []
    for (t0, v0), (t1, v1) in zip(points, points[1:]):
        if (v0 >= 0) != (v1 >= 0) and t1 > t0:
            t = bisect(f, t0, t1, v0, v1)
            before = [abs(v) for (te, v) in extrema if te <= t]
            after = [abs(v) for (te, v) in extrema if te >= t]
            nearest = min(before[-1:] + after[:1] or [math.inf])
            found.append((t, v1 >= 0, nearest < GRAZING))
    return found, misses


def transits(sky, times):
    found = []
    values = [sky.hour_angle(t) for t in times]
    for (t0, v0), (t1, v1) in zip(zip(times, values), zip(times[1:], values[1:])):
        if v0 < 0 <= v1 and v1 - v0 < math.pi:
            found.append(bisect(sky.hour_angle, t0, t1, v0, v1))
    return found


def utc_text(seconds):
    moment = EPOCH + datetime.timedelta(seconds=seconds)
    return moment.strftime("%Y-%m-%dT%H:%M:%S") + ".%02d" % int(moment.microsecond / 1e4)


def day_bounds(zone, date):
    tz = zoneinfo.ZoneInfo(zone)
    start = datetime.datetime(date.year, date.month, date.day, tzinfo=tz)
    nxt = date + datetime.timedelta(days=1)
    end = datetime.datetime(nxt.year, nxt.month, nxt.day, tzinfo=tz)
    return ((start - EPOCH).total_seconds(), (end - EPOCH).total_seconds())


def day_rows(case, latitude, longitude, zone, date, body_name, step=STEP):
    start, end = day_bounds(zone, date)
    sky = Sky(latitude, longitude, body_name)
    n = int(math.ceil((end - start + 2 * MARGIN) / step))
    times = [start - MARGIN + k * (end - start + 2 * MARGIN) / n for k in range(n + 1)]
    rows = []
    head = [case, "%.6f" % latitude, "%.6f" % longitude, zone, date.isoformat(), body_name]

    def keep(t):  # an event belongs to the day it happens on, however near its end
        return start <= t < end

    for horizon in horizons_of(body_name):
        name, _, _, rising, setting = horizon
        found, misses = crossings(lambda s: sky.offset(s, horizon), times)
        events = [(t, up, graze) for (t, up, graze) in found if keep(t)]
        for t, up, graze in events:
            azimuth = math.degrees(float(sky.at(t).az))
            rows.append((t, head + [rising if up else setting, utc_text(t), "%.3f" % azimuth,
                                    "grazing" if graze else "-"]))
        if not events:
            middle = 0.5 * (start + end)
            up = sky.offset(middle, horizon) >= 0
            rows.append((start, head + [("up:" if up else "down:") + name, "-", "-", "-"]))
        for t in misses:
            if keep(t):
                rows.append((t, head + ["near:" + name, utc_text(t), "-", "grazing"]))
    for t in transits(sky, times):
        if keep(t):
            rows.append((t, head + ["transit", utc_text(t), "-", "-"]))
    rows.sort(key=lambda r: r[0])
    return [r[1] for r in rows]


# The table test's cases: the situations that break naive searches, each a place, a zone, local
# dates and bodies.
#   (case, latitude, longitude, zone, first date, days, bodies)
CASES = [
    ("polar_day", 69.65, 18.96, "Europe/Oslo", "2027-06-21", 1, ["Sun", "Moon"]),
    ("polar_night", 69.65, 18.96, "Europe/Oslo", "2027-12-21", 1, ["Sun", "Moon"]),
    ("two_moonsets", 69.65, 18.96, "Europe/Oslo", "2027-06-13", 1, ["Moon"]),
    ("two_moonrises", 69.65, 18.96, "Europe/Oslo", "2027-06-25", 1, ["Moon"]),
    ("moon_circumpolar", 69.65, 18.96, "Europe/Oslo", "2027-01-20", 1, ["Moon"]),
    ("grazing_sun_arctic_circle", 66.5622, 25.73, "Europe/Helsinki", "2027-06-05", 4, ["Sun"]),
    ("day_of_23_hours", 52.52, 13.40, "Europe/Berlin", "2027-03-28", 1,
     ["Sun", "Moon", "Venus", "Jupiter", "Sirius"]),
    ("day_of_25_hours", 52.52, 13.40, "Europe/Berlin", "2027-10-31", 1,
     ["Sun", "Moon", "Mars", "Saturn", "Capella"]),
    ("zone_plus_14", 1.87, -157.43, "Pacific/Kiritimati", "2027-01-01", 2, ["Sun", "Moon"]),
    ("zone_minus_12", 0.19, -176.48, "Etc/GMT+12", "2027-01-01", 2, ["Sun", "Moon"]),
    ("lord_howe_dst_ends", -31.55, 159.08, "Australia/Lord_Howe", "2027-04-04", 1,
     ["Sun", "Moon", "Canopus"]),
    ("lord_howe_dst_starts", -31.55, 159.08, "Australia/Lord_Howe", "2027-10-03", 1,
     ["Sun", "Moon", "Mercury"]),
    ("event_at_midnight", 21.31, -157.86, "Pacific/Honolulu", "2027-05-29", 2, ["Jupiter"]),
    ("reykjavik_june", 64.15, -21.94, "Atlantic/Reykjavik", "2027-06-12", 3, ["Sun", "Moon"]),
    ("denver_equinox", 39.74, -104.99, "America/Denver", "2027-03-20", 1,
     ["Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune",
      "Pluto"]),
    ("south_pole", -90.0, 0.0, "UTC", "2027-03-20", 2, ["Sun"]),
    # Found by the sweep over the tool's places (compare_days.py): Venus culminates a few
    # hundredths of a degree above the horizon at Tromso, up for six minutes (and not at all in
    # PyEphem's topocentric altitude, which its parallax of half a minute lowers); Saturn
    # transits at Rio de Janeiro two seconds before local midnight in the almanac and a tenth
    # of a second before it in PyEphem: on the day it happens on in both, not the next.
    ("grazing_venus", 69.65, 18.96, "Europe/Oslo", "2026-09-30", 1, ["Venus"]),
    ("transit_at_midnight", -22.91, -43.17, "America/Sao_Paulo", "2026-09-30", 2, ["Saturn"]),
]


# --- Searches and places ---------------------------------------------------------------------

def apparent_longitude(body, date):
    body.compute(date)
    equatorial = ephem.Equatorial(body.g_ra, body.g_dec, epoch=date)
    return float(ephem.Ecliptic(equatorial, epoch=date).lon)


def seconds_of(date):
    return (float(ephem.Date(date)) - float(EPHEM_1970)) * 86400.0


def search_rows(first_year, last_year):
    """Phases, seasons and the planets' phenomena in [first_year, last_year + 1)."""
    start = ephem.Date("%d/1/1" % first_year)
    end = ephem.Date("%d/1/1" % (last_year + 1))
    rows = []
    for kind, step in (("new_moon", ephem.next_new_moon),
                       ("first_quarter", ephem.next_first_quarter_moon),
                       ("full_moon", ephem.next_full_moon),
                       ("last_quarter", ephem.next_last_quarter_moon),
                       ("march_equinox", ephem.next_vernal_equinox),
                       ("june_solstice", ephem.next_summer_solstice),
                       ("september_equinox", ephem.next_autumnal_equinox),
                       ("december_solstice", ephem.next_winter_solstice)):
        d = step(start)
        while d < end:
            rows.append((seconds_of(d), kind, "-"))
            d = step(ephem.Date(d + 1))
    sun = ephem.Sun()
    for name in ("Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"):
        body = BODIES[name]()
        inner = name in ("Mercury", "Venus")

        def from_sun(seconds):
            d = to_ephem(seconds)
            a = apparent_longitude(body, d) - apparent_longitude(sun, d)
            return (a + math.pi) % (2 * math.pi) - math.pi

        def elongation(seconds):
            d = to_ephem(seconds)
            body.compute(d)
            sun.compute(d)
            return float(ephem.separation((sun.g_ra, sun.g_dec), (body.g_ra, body.g_dec)))

        t0, t1 = seconds_of(start) - 86400, seconds_of(end) + 86400
        times = [t0 + k * 86400.0 for k in range(int((t1 - t0) / 86400) + 1)]
        lon = [from_sun(t) for t in times]
        elo = [elongation(t) for t in times] if inner else []
        for k in range(len(times) - 1):
            a, b = lon[k], lon[k + 1]
            if (a >= 0) != (b >= 0) and abs(a) < math.pi / 2 and abs(b) < math.pi / 2:
                t = bisect(from_sun, times[k], times[k + 1], a)
                if inner:
                    body.compute(to_ephem(t))
                    sun.compute(to_ephem(t))
                    kind = ("inferior_conjunction" if body.earth_distance < sun.earth_distance
                            else "superior_conjunction")
                else:
                    kind = "conjunction"
                rows.append((t, kind, name))
            oa = (a + 2 * math.pi) % (2 * math.pi) - math.pi
            ob = (b + 2 * math.pi) % (2 * math.pi) - math.pi
            if not inner and (oa >= 0) != (ob >= 0) and abs(oa) < math.pi / 2 \
                    and abs(ob) < math.pi / 2:
                f = lambda s: (from_sun(s) + 2 * math.pi) % (2 * math.pi) - math.pi
                rows.append((bisect(f, times[k], times[k + 1], oa), "opposition", name))
            if inner and 0 < k and elo[k - 1] < elo[k] >= elo[k + 1]:
                t, _ = golden_extremum(elongation, times[k - 1], times[k + 1], True)
                kind = ("greatest_elongation_east" if from_sun(t) > 0
                        else "greatest_elongation_west")
                rows.append((t, kind, name))
    rows = [r for r in rows if seconds_of(start) <= r[0] < seconds_of(end)]
    rows.sort()
    return rows


def main(argv):
    out = sys.stdout
    if len(argv) == 4 and argv[1] == "searches":
        out.write("# Written by tests/almanac/reference/pyephem_events.py with PyEphem %s\n"
                  % ephem.__version__)
        out.write("kind\tbody\tutc\n")
        for t, kind, body in search_rows(int(argv[2]), int(argv[3])):
            out.write("%s\t%s\t%s\n" % (kind, body, utc_text(t)))
        return 0
    if len(argv) >= 2 and argv[1] == "table":
        cases = CASES
    elif len(argv) == 7 and argv[1] == "days":
        cases = [("days", float(argv[2]), float(argv[3]), argv[4], argv[5], int(argv[6]),
                  list(BODIES) + list(STARS))]
    else:
        sys.stderr.write(__doc__)
        return 2
    out.write("# Written by tests/almanac/reference/pyephem_events.py with PyEphem %s\n"
              % ephem.__version__)
    out.write("case\tlatitude\tlongitude\tzone\tlocal_date\tbody\tkind\tutc\tazimuth\tflags\n")
    for case, latitude, longitude, zone, first, days, bodies in cases:
        d0 = datetime.date.fromisoformat(first)
        for k in range(days):
            date = d0 + datetime.timedelta(days=k)
            for body in bodies:
                for row in day_rows(case, latitude, longitude, zone, date, body):
                    out.write("\t".join(row) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
