"""Local days through the package: aware datetimes on the place's clock, the same instants
whichever way the zone is given, days of 23 and 25 hours, half-hour zones, and a date given as
an aware datetime."""
import datetime as dt
import zoneinfo

import pytest

import nuvari

CHICAGO = nuvari.Place(41.88, -87.63, "America/Chicago")
UTC = dt.timezone.utc


def utc_instants(day):
    return [(e.kind, e.time.astimezone(UTC)) for e in day.events]


def test_the_first_example_of_the_docs():
    day = nuvari.sun_day(CHICAGO, "2027-01-01")
    chicago = zoneinfo.ZoneInfo("America/Chicago")
    assert day.rise == dt.datetime(2027, 1, 1, 7, 18, 10, tzinfo=chicago)
    assert day.set == dt.datetime(2027, 1, 1, 16, 30, 8, tzinfo=chicago)
    assert day.transit == dt.datetime(2027, 1, 1, 11, 54, 5, tzinfo=chicago)
    assert [e.kind for e in day.events] == [
        "astronomical dawn", "nautical dawn", "civil dawn", "rise", "transit", "set",
        "civil dusk", "nautical dusk", "astronomical dusk"]
    assert day.presence == "rises or sets" and day.civil == "rises or sets"
    assert day.rise.utcoffset() == dt.timedelta(hours=-6)
    rise = day.events[3]
    assert rise.altitude_deg == pytest.approx(-0.838, abs=0.01)
    assert 90 < rise.azimuth_deg < 180
    assert day.events[4].azimuth_deg == 180.0


@pytest.mark.parametrize("tz", ["Asia/Kolkata", zoneinfo.ZoneInfo("Asia/Kolkata"), 5.5,
                                dt.timedelta(hours=5, minutes=30),
                                dt.timezone(dt.timedelta(hours=5, minutes=30))],
                         ids=["name", "zoneinfo", "hours", "timedelta", "timezone"])
def test_a_half_hour_zone_in_every_form_gives_the_same_instants(tz):
    reference = nuvari.sun_day(nuvari.Place(28.61, 77.21, "Asia/Kolkata"), "2027-03-01")
    day = nuvari.sun_day(nuvari.Place(28.61, 77.21, tz), "2027-03-01")
    assert utc_instants(day) == utc_instants(reference)
    assert day.rise.utcoffset() == dt.timedelta(hours=5, minutes=30)
    assert day.start.hour == 0 and day.start.minute == 0
    assert day.end.astimezone(UTC) - day.start.astimezone(UTC) == dt.timedelta(days=1)


@pytest.mark.parametrize("place,date,hours", [
    (CHICAGO, "2027-03-14", 23),
    (CHICAGO, "2027-11-07", 25),
    (nuvari.Place(-31.55, 159.08, "Australia/Lord_Howe"), "2027-04-04", 24.5),
    (nuvari.Place(-31.55, 159.08, "Australia/Lord_Howe"), "2027-10-03", 23.5),
], ids=["chicago_spring", "chicago_autumn", "lord_howe_ends", "lord_howe_starts"])
def test_days_on_which_the_clock_changes(place, date, hours):
    day = nuvari.sun_day(place, date)
    # (Python subtracts two times of one zone by their clock readings: compare in UT.)
    assert (day.end.astimezone(UTC) - day.start.astimezone(UTC)).total_seconds() == hours * 3600
    assert day.start == dt.datetime.fromisoformat(date + "T00:00").replace(tzinfo=place.tz)
    # Each event carries the offset in force at its own time.
    for e in day.events:
        assert e.time.utcoffset() == place.tz.utcoffset(e.time.replace(tzinfo=None))
        assert day.start <= e.time < day.end
    # The next day starts where this one ends.
    after = nuvari.sun_day(place, dt.date.fromisoformat(date) + dt.timedelta(days=1))
    assert after.start == day.end


def test_a_date_as_an_aware_datetime_is_the_date_on_the_places_clock():
    # 03:00 UT on 2 January is still 1 January in Chicago.
    when = dt.datetime(2027, 1, 2, 3, 0, tzinfo=UTC)
    assert nuvari.sun_day(CHICAGO, when) == nuvari.sun_day(CHICAGO, dt.date(2027, 1, 1))
    assert nuvari.sun_day(CHICAGO, when).date == dt.date(2027, 1, 1)


def test_without_a_date_the_day_is_today_on_the_places_clock():
    tokyo = nuvari.Place(35.68, 139.69, "Asia/Tokyo")
    assert nuvari.sun_day(tokyo).date == dt.datetime.now(tokyo.tz).date()


def test_naive_datetimes_are_refused_with_a_word_about_the_zone():
    with pytest.raises(ValueError, match="attach a zone"):
        nuvari.sun_day(CHICAGO, dt.datetime(2027, 1, 1, 12, 0))
    with pytest.raises(ValueError, match="attach a zone"):
        nuvari.position("Sun", dt.datetime(2027, 1, 1, 12, 0))
    with pytest.raises(ValueError, match="attach a zone"):
        nuvari.position("Sun", "2027-01-01T12:00")
    with pytest.raises(ValueError, match="attach a zone"):
        nuvari.moon_phases(dt.datetime(2027, 1, 1), dt.datetime(2027, 2, 1))


class NoOffset(dt.tzinfo):
    def utcoffset(self, when):
        return None


def test_a_zone_without_an_offset_is_naive_too():
    with pytest.raises(ValueError, match="attach a zone"):
        nuvari.position("Sun", dt.datetime(2027, 1, 1, tzinfo=NoOffset()))


def test_day_holds_every_body_in_time_order():
    day = nuvari.day(CHICAGO, "2027-01-01")
    assert list(day.bodies) == list(nuvari.BODIES)
    assert day["moon"] is day.bodies["Moon"]
    assert day["Sun"] == nuvari.sun_day(CHICAGO, "2027-01-01")
    assert day["Moon"] == nuvari.moon_day(CHICAGO, "2027-01-01")
    times = [e.time for e in day.events]
    assert times == sorted(times)
    assert sum(len(d.events) for d in day.bodies.values()) == len(day.events)
    assert {e.body for e in day.events} == set(nuvari.BODIES)


def test_the_moon_can_rise_twice_and_set_once():
    tromso = nuvari.Place(69.65, 18.96, "Europe/Oslo")
    day = nuvari.moon_day(tromso, "2027-06-25")
    assert [e.kind for e in day.events] == ["rise", "transit", "set", "rise"]
    assert day.rise == day.all("rise")[0] and len(day.all("rise")) == 2


def test_polar_days_say_so():
    tromso = nuvari.Place(69.65, 18.96, "Europe/Oslo")
    summer = nuvari.sun_day(tromso, "2027-06-21")
    assert summer.presence == "up all day" and summer.rise is None and summer.set is None
    assert summer.transit is not None
    winter = nuvari.sun_day(tromso, "2027-12-21")
    assert winter.presence == "down all day" and winter.civil == "rises or sets"
    assert nuvari.moon_day(tromso, "2027-06-21").civil is None


def test_a_year_of_days_is_each_day_in_turn():
    days = nuvari.body_days("Sun", CHICAGO, "2027-01-01", "2028-01-01")
    assert len(days) == 365
    assert days[0] == nuvari.sun_day(CHICAGO, "2027-01-01")
    assert days[72] == nuvari.sun_day(CHICAGO, "2027-03-14")
    assert all(a.end == b.start for a, b in zip(days, days[1:]))
    assert nuvari.body_days("Moon", CHICAGO, "2027-01-01", "2027-01-01") == []


def test_a_star_has_days_of_its_own():
    sirius = nuvari.Star(6.752477, -16.716116, 2000, "Sirius")
    day = nuvari.body_day(sirius, CHICAGO, "2027-01-01")
    assert day.body == "Sirius" and {e.kind for e in day.events} == {"rise", "transit", "set"}
    assert nuvari.body_days(sirius, CHICAGO, "2027-01-01", "2027-01-03")[0] == day


@pytest.mark.parametrize("clock,fold,utc", [
    ("2027-03-14T02:30", 0, "2027-03-14T08:30"),  # in the spring gap: read with the offset before
    ("2027-03-14T02:30", 1, "2027-03-14T07:30"),  # ... or, with fold=1, the offset after
    ("2027-11-07T01:30", 0, "2027-11-07T06:30"),  # in the autumn overlap: the first 01:30
    ("2027-11-07T01:30", 1, "2027-11-07T07:30"),  # ... and the second
], ids=["gap", "gap_fold", "overlap_first", "overlap_second"])
def test_clock_times_in_a_gap_or_an_overlap_are_the_instants_python_gives(clock, fold, utc):
    chicago = zoneinfo.ZoneInfo("America/Chicago")
    local = dt.datetime.fromisoformat(clock).replace(tzinfo=chicago, fold=fold)
    same = dt.datetime.fromisoformat(utc).replace(tzinfo=UTC)
    assert local.astimezone(UTC) == same
    a, b = nuvari.position("Moon", local, CHICAGO), nuvari.position("Moon", same, CHICAGO)
    assert (a.ra_hours, a.altitude_deg, a.azimuth_deg) == (b.ra_hours, b.altitude_deg, b.azimuth_deg)
    assert nuvari.moon_phases(local, "2027-12-01") == nuvari.moon_phases(same, "2027-12-01")
