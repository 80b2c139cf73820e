"""The almanac's reference table of events (tests/almanac/reference_events.tsv, written with
PyEphem by tests/almanac/reference/pyephem_events.py), reproduced through the package: every
event of each day matched one to one, of the same kind, within the accuracy the almanac
promises, on the right local date, as an aware datetime on the place's clock; and the days
on which a horizon is not crossed."""
import collections
import datetime as dt
import math
import zoneinfo

import pytest

import nuvari

# As the table's script has them: the mean equinox of 2000 January 1.0.
STARS = {
    "Sirius": nuvari.Star(6.752477, -16.716116, 2000, "Sirius"),
    "Capella": nuvari.Star(5.278155, 45.997991, 2000, "Capella"),
    "Canopus": nuvari.Star(6.399196, -52.695661, 2000, "Canopus"),
}
KINDS = {"rise": "rise", "set": "set", "transit": "transit", "civil_dawn": "civil dawn",
         "civil_dusk": "civil dusk", "nautical_dawn": "nautical dawn",
         "nautical_dusk": "nautical dusk", "astronomical_dawn": "astronomical dawn",
         "astronomical_dusk": "astronomical dusk"}
TWILIGHTS = {"civil dawn", "civil dusk", "nautical dawn", "nautical dusk", "astronomical dawn",
             "astronomical dusk"}

Row = collections.namedtuple(
    "Row", "case latitude longitude zone date body kind time azimuth grazing presence horizon")


def read_rows(path):
    rows = []
    for line in path.read_text().splitlines():
        if not line or line.startswith("#") or line.startswith("case\t"):
            continue
        case, lat, lon, zone, date, body, kind, utc, azimuth, flags = line.split("\t")
        common = dict(case=case, latitude=float(lat), longitude=float(lon), zone=zone,
                      date=dt.date.fromisoformat(date), body=body)
        if kind.startswith(("up:", "down:")):
            side, horizon = kind.split(":")
            rows.append(Row(kind=None, time=None, azimuth=None, grazing=False,
                            presence="up all day" if side == "up" else "down all day",
                            horizon=horizon, **common))
        elif kind.startswith("near:"):
            # A culmination within 0.1 degree of a horizon that PyEphem finds not crossing it:
            # no event to match, but the almanac may find one there.
            time = dt.datetime.fromisoformat(utc).replace(tzinfo=dt.timezone.utc)
            rows.append(Row(kind=None, time=time, azimuth=None, grazing=True, presence=None,
                            horizon=kind.split(":")[1], **common))
        else:
            time = dt.datetime.fromisoformat(utc).replace(tzinfo=dt.timezone.utc)
            rows.append(Row(kind=KINDS[kind], time=time,
                            azimuth=None if azimuth == "-" else float(azimuth),
                            grazing=flags == "grazing", presence=None, horizon=None, **common))
    return rows


@pytest.fixture(scope="module")
def groups(source_dir):
    rows = read_rows(source_dir / "tests" / "almanac" / "reference_events.tsv")
    grouped = collections.defaultdict(list)
    for row in rows:
        grouped[(row.case, row.body)].append(row)
    return grouped


def target(name):
    return STARS.get(name, name)


def place_of(row):
    return nuvari.Place(row.latitude, row.longitude, row.zone)


def days_of(rows):
    """The package's days for the dates of a group of rows."""
    place = place_of(rows[0])
    dates = sorted({row.date for row in rows})
    return place, [nuvari.body_day(target(rows[0].body), place, d) for d in dates]


def slopes(row, place):
    """How fast the altitude and the azimuth change at the row's time, degrees a second."""
    a = nuvari.position(target(row.body), row.time - dt.timedelta(seconds=30), place)
    b = nuvari.position(target(row.body), row.time + dt.timedelta(seconds=30), place)
    azimuth = math.remainder(b.azimuth_deg - a.azimuth_deg, 360.0)
    return abs(b.altitude_deg - a.altitude_deg) / 60, abs(azimuth) / 60


def tolerance_seconds(row, altitude_slope):
    """0.5 min for the Sun's rising, setting and transit, 1 min for the rest; beyond 60 degrees
    of latitude at least the time the altitude takes to change by the theory's error."""
    sun = row.body == "Sun"
    base = 30 if sun and row.kind not in TWILIGHTS else 60
    if abs(row.latitude) <= 60 or row.kind == "transit":
        return base
    theory_error = (20.0 if sun else 40.0 if row.body == "Moon" else 60.0) / 3600
    return max(base, theory_error / max(altitude_slope, 1e-9))


def test_the_table_covers_the_situations_that_break_naive_searches(groups):
    cases = {case for case, _ in groups}
    for name in ("polar_day", "polar_night", "two_moonsets", "two_moonrises", "moon_circumpolar",
                 "grazing_sun_arctic_circle", "day_of_23_hours", "day_of_25_hours",
                 "zone_plus_14", "zone_minus_12", "lord_howe_dst_ends", "lord_howe_dst_starts",
                 "event_at_midnight"):
        assert name in cases


def test_every_event_matched_one_to_one(groups):
    matched = 0
    for key, rows in groups.items():
        place, days = days_of(rows)
        found = [(d, e) for d in days for e in d.events]
        used = [False] * len(found)
        for row in rows:
            if row.time is None or row.kind is None:
                continue
            altitude_slope, azimuth_slope = slopes(row, place)
            tolerance = tolerance_seconds(row, altitude_slope)
            best, best_error = None, None
            for i, (d, e) in enumerate(found):
                if used[i] or e.kind != row.kind:
                    continue
                error = (e.time - row.time).total_seconds()
                if abs(error) <= tolerance and (best is None or abs(error) < abs(best_error)):
                    best, best_error = i, error
            if best is None:
                assert row.grazing, "not found within %s s: %s" % (tolerance, row)
                continue
            used[best] = True
            matched += 1
            d, e = found[best]
            # An aware datetime on the place's clock, within its local day.
            assert e.time.tzinfo is place.tz and e.time.utcoffset() is not None
            assert d.start <= e.time < d.end
            assert e.time.astimezone(place.tz).date() == d.date
            if d.date != row.date:  # only either side of a midnight
                assert min(abs((row.time - d.start).total_seconds()),
                           abs((row.time - d.end).total_seconds())) <= tolerance, row
            if row.azimuth is not None:
                assert e.azimuth_deg == pytest.approx(row.azimuth,
                                                      abs=0.05 + azimuth_slope * tolerance), row
        for i, (d, e) in enumerate(found):
            if not used[i]:
                assert any(r.grazing and abs((r.time - e.time).total_seconds()) < 7200
                           for r in rows if r.time is not None), \
                    "not in the reference: %s %s at %s" % (key, e.kind, e.time)
    assert matched > 200


def test_up_and_down_all_day(groups):
    checked = 0
    for rows in groups.values():
        _, days = days_of(rows)
        by_date = {d.date: d for d in days}
        for row in rows:
            if row.presence is None:
                continue
            d = by_date[row.date]
            presence = d.presence if row.horizon == "rise" else getattr(d, row.horizon)
            # Where the body comes within 0.1 degree of the horizon, it may cross it here.
            if presence == "rises or sets" and any(
                    r.kind is None and r.time is not None and r.date == row.date
                    and r.horizon == row.horizon for r in rows):
                continue
            assert presence == row.presence, row
            checked += 1
    assert checked > 0


def test_an_event_at_midnight_belongs_to_the_day_it_happens_on():
    # Jupiter sets at Honolulu within half a second before midnight on 2027-05-29/30 (PyEphem:
    # 0.15 s after it): on the 29th, at its last second, not at the 30th's 00:00:00.
    honolulu = nuvari.Place(21.31, -157.86, "Pacific/Honolulu")
    before = nuvari.body_day("Jupiter", honolulu, "2027-05-29")
    day = nuvari.body_day("Jupiter", honolulu, "2027-05-30")
    tz = zoneinfo.ZoneInfo("Pacific/Honolulu")
    assert before.events[-1].kind == "set"
    assert before.events[-1].time == dt.datetime(2027, 5, 29, 23, 59, 59, tzinfo=tz)
    assert before.end == day.start == dt.datetime(2027, 5, 30, tzinfo=tz)
    sets = [e for e in day.events if e.kind == "set"]
    assert len(sets) == 1 and day.start + dt.timedelta(minutes=1) < sets[0].time
