"""Positions of one instant and of arrays of them: the same numbers either way, to the bit;
arrays of 0, 1 and a million instants, of any shape and unit, NaT; computed without the
interpreter's lock."""
import dataclasses
import datetime as dt
import math
import struct
import threading
import zoneinfo

import numpy as np
import pytest

import nuvari

UTC = dt.timezone.utc
BERLIN = nuvari.Place(52.52, 13.40, "Europe/Berlin")
SIRIUS = nuvari.Star(6.752477, -16.716116, 2000, "Sirius")
FIELDS = [f.name for f in dataclasses.fields(nuvari.Position)][2:]


def bits(x):
    return struct.pack("<d", x)


def same(a, b):
    return bits(a) == bits(b)


def instants(count, start="2027-01-01T00:00", step_s=3607):
    return np.datetime64(start, "s") + np.arange(count, dtype=np.int64) * np.timedelta64(step_s, "s")


def as_datetime(t):
    micros = int(np.datetime64(t, "us").astype(np.int64))
    return dt.datetime(1970, 1, 1, tzinfo=UTC) + dt.timedelta(microseconds=micros)


@pytest.mark.parametrize("body", list(nuvari.BODIES) + [SIRIUS], ids=lambda b: str(b)[:12])
@pytest.mark.parametrize("place,refraction", [(None, False), (BERLIN, False), (BERLIN, True)],
                         ids=["geocentric", "horizon", "refracted"])
def test_an_array_gives_each_instant_its_own_position_to_the_bit(body, place, refraction):
    times = instants(40, "1650-03-01T05:17:03")
    times = np.concatenate([times, instants(40, "2026-06-30T23:59:59"), instants(20, "2480-12-31")])
    array = nuvari.positions(body, times, place, refraction=refraction)
    for i in range(0, len(times), 7):
        one = nuvari.position(body, as_datetime(times[i]), place, refraction=refraction)
        for name in FIELDS:
            assert same(getattr(one, name), getattr(array, name)[i]), (name, times[i])
        # (NaN fields make == false, so the record of the array is compared field by field.)
        record = array[i]
        assert record.body == one.body and record.time == one.time
        assert all(same(getattr(record, n), getattr(one, n)) for n in FIELDS)


def test_the_fields_and_their_ranges():
    p = nuvari.position("Moon", dt.datetime(2027, 1, 1, 12, tzinfo=UTC), BERLIN)
    assert 0 <= p.ra_hours < 24 and -90 <= p.dec_deg <= 90
    assert 356000 < p.distance_km < 407000
    assert p.distance_au == pytest.approx(p.distance_km / 149597870.7, rel=1e-6)
    assert 0 <= p.illuminated_fraction <= 1 and -90 <= p.altitude_deg <= 90
    assert math.isnan(p.magnitude) and math.isnan(p.radius_vector_au)
    mars = nuvari.position("mars", "2027-01-01T12:00Z")
    assert mars.body == "Mars" and not math.isnan(mars.magnitude) and mars.radius_vector_au > 1.3
    assert math.isnan(mars.altitude_deg) and math.isnan(mars.azimuth_deg)
    star = nuvari.position(SIRIUS, "2027-01-01T12:00Z")
    assert star.body is SIRIUS and math.isnan(star.distance_au)
    with pytest.raises(dataclasses.FrozenInstanceError):
        p.ra_hours = 0


def test_refraction_lifts_a_body_near_the_horizon():
    day = nuvari.sun_day(BERLIN, "2027-03-20")
    geometric = nuvari.position("Sun", day.rise, BERLIN)
    refracted = nuvari.position("Sun", day.rise, BERLIN, refraction=True)
    assert 0.4 < refracted.altitude_deg - geometric.altitude_deg < 0.7
    assert same(refracted.azimuth_deg, geometric.azimuth_deg)


def test_an_instant_in_any_zone_or_form_is_the_same_instant():
    utc = dt.datetime(2027, 7, 1, 10, 30, 15, 250000, tzinfo=UTC)
    forms = [utc, utc.astimezone(zoneinfo.ZoneInfo("Asia/Kathmandu")),
             utc.astimezone(dt.timezone(dt.timedelta(hours=-9, minutes=-30))),
             "2027-07-01T10:30:15.25Z", "2027-07-01T16:15:15.25+05:45",
             np.datetime64("2027-07-01T10:30:15.250", "ms")]
    reference = nuvari.position("Moon", utc)
    for when in forms:
        p = nuvari.position("Moon", when)
        assert all(same(getattr(p, n), getattr(reference, n)) for n in FIELDS), when


@pytest.mark.parametrize("unit", ["D", "h", "m", "s", "ms", "us", "ns"])
def test_every_unit_of_datetime64_counts_universal_time(unit):
    t = np.array(["2027-05-05T00:00"], dtype="datetime64[%s]" % unit)
    array = nuvari.positions("Sun", t)
    assert same(array.ra_hours[0], nuvari.position("Sun", "2027-05-05T00:00Z").ra_hours)


def test_arrays_of_one_and_of_none():
    one = nuvari.positions("Venus", instants(1))
    assert one.ra_hours.shape == (1,) and len(one) == 1
    assert same(one.ra_hours[0], nuvari.position("Venus", as_datetime(instants(1)[0])).ra_hours)
    none = nuvari.positions("Venus", np.array([], dtype="datetime64[s]"), BERLIN)
    assert none.ra_hours.shape == (0,) and none.altitude_deg.dtype == np.float64
    assert len(nuvari.positions("Venus", [])) == 0


def test_a_million_instants_match_one_at_a_time():
    times = instants(1_000_000, "2026-01-01", 61)
    array = nuvari.positions("Moon", times)
    assert array.ra_hours.shape == (1_000_000,) and not np.isnan(array.ra_hours).any()
    for i in (0, 1, 8191, 8192, 333_333, 999_999):
        one = nuvari.position("Moon", as_datetime(times[i]))
        assert same(one.ra_hours, array.ra_hours[i]) and same(one.dec_deg, array.dec_deg[i])
    single = nuvari.positions("Moon", times[:50_000], threads=1)
    assert np.array_equal(single.ra_hours, array.ra_hours[:50_000])
    # More threads than the extension starts (256), or than there are instants: the same numbers.
    many = nuvari.positions("Moon", times[:50_000], threads=10**30)
    assert np.array_equal(many.ra_hours, single.ra_hours)
    assert same(nuvari.positions("Moon", times[:3], threads=64).dec_deg[2], array.dec_deg[2])


def test_shapes_nat_and_sequences_of_datetimes():
    grid = instants(12).reshape(3, 4)
    array = nuvari.positions("Jupiter", grid, BERLIN)
    assert array.ra_hours.shape == (3, 4) and array.time.shape == (3, 4)
    assert same(array.dec_deg[2, 3], nuvari.positions("Jupiter", instants(12), BERLIN).dec_deg[11])
    gap = np.array(["2027-01-01T00:00", "NaT", "2027-01-02T00:00"], dtype="datetime64[m]")
    with_gap = nuvari.positions("Sun", gap, BERLIN)
    assert all(math.isnan(getattr(with_gap, n)[1]) for n in FIELDS)
    assert not math.isnan(with_gap.ra_hours[2])
    aware = [dt.datetime(2027, 1, 1, tzinfo=zoneinfo.ZoneInfo("Asia/Tokyo")),
             dt.datetime(2027, 1, 1, tzinfo=UTC)]
    listed = nuvari.positions("Sun", aware)
    assert same(listed.ra_hours[0], nuvari.position("Sun", aware[0]).ra_hours)
    assert listed.time[0] == np.datetime64("2026-12-31T15:00", "us")


def test_the_computation_runs_without_the_interpreters_lock():
    times = instants(150_000, "2027-01-01", 60)
    started = threading.Event()

    def compute():
        started.set()
        nuvari.positions("Moon", times, threads=1)

    worker = threading.Thread(target=compute)
    worker.start()
    started.wait()
    loops = 0
    while worker.is_alive():
        loops += 1
    worker.join()
    # With the lock held through the call this loop would hardly run until it returned.
    assert loops > 10_000


def test_threads_of_python_get_the_same_numbers():
    times = instants(20_000)
    reference = nuvari.positions("Saturn", times, BERLIN).altitude_deg
    results = []

    def compute():
        results.append(nuvari.positions("Saturn", times, BERLIN, threads=2).altitude_deg)
        results.append(np.array([nuvari.position("Saturn", as_datetime(t), BERLIN).altitude_deg
                                 for t in times[:200]]))

    pool = [threading.Thread(target=compute) for _ in range(4)]
    for t in pool:
        t.start()
    for t in pool:
        t.join()
    for r in results:
        assert np.array_equal(r, reference[:len(r)])
