"""Bad input of every argument of every function: a ValueError for a value out of its range or
form, a TypeError for a value of the wrong kind, each with a message that names the value or
the argument and the form expected; never a crash, never a wrong answer."""
import datetime as dt
import math

import numpy as np
import pytest

import nuvari

CHICAGO = nuvari.Place(41.88, -87.63, "America/Chicago")
UTC = dt.timezone.utc
NOW = "2027-01-01T00:00Z"
ONE_DAY = np.array(["2027-01-01"], dtype="datetime64[D]")

CASES = [
    # Place
    ("latitude above 90", lambda: nuvari.Place(91, 0, "UTC"), ValueError, "latitude 91 is out of range"),
    ("latitude NaN", lambda: nuvari.Place(math.nan, 0, "UTC"), ValueError, "latitude nan"),
    ("latitude as text", lambda: nuvari.Place("41", 0, "UTC"), TypeError, "latitude must be a number"),
    ("latitude as bool", lambda: nuvari.Place(True, 0, "UTC"), TypeError, "latitude must be a number"),
    ("latitude beyond a float", lambda: nuvari.Place(10**400, 0, "UTC"), ValueError, "latitude inf is out of range"),
    ("longitude above 180", lambda: nuvari.Place(0, 181, "UTC"), ValueError, "longitude 181 is out of range"),
    ("longitude infinite", lambda: nuvari.Place(0, math.inf, "UTC"), ValueError, "longitude inf"),
    ("longitude None", lambda: nuvari.Place(0, None, "UTC"), TypeError, "longitude must be a number"),
    ("zone unknown", lambda: nuvari.Place(0, 0, "Mars/Olympus"), ValueError, "Mars/Olympus"),
    ("zone empty", lambda: nuvari.Place(0, 0, ""), ValueError, "zone database"),
    ("zone outside the tree", lambda: nuvari.Place(0, 0, "../../etc/passwd"), ValueError, "zone database"),
    ("zone with a NUL", lambda: nuvari.Place(0, 0, "Europe/Ber\0lin"), ValueError, "zone database"),
    ("offset of 25 hours", lambda: nuvari.Place(0, 0, 25), ValueError, "offset"),
    ("offset NaN", lambda: nuvari.Place(0, 0, math.nan), ValueError, "names no zone"),
    ("offset beyond a float", lambda: nuvari.Place(0, 0, -10**400), ValueError, "names no zone"),
    ("offset of seconds", lambda: nuvari.Place(0, 0, dt.timedelta(seconds=30)), ValueError, "whole number of minutes"),
    ("zone as a list", lambda: nuvari.Place(0, 0, [1]), TypeError, "tz must be"),
    # Dates and days
    ("date not ISO", lambda: nuvari.sun_day(CHICAGO, "2027-13-01"), ValueError, "not an ISO date"),
    ("date too early", lambda: nuvari.sun_day(CHICAGO, dt.date(1, 1, 1)), ValueError, "1600 to 2500"),
    ("date too late", lambda: nuvari.moon_day(CHICAGO, dt.date(9999, 12, 31)), ValueError, "1600 to 2500"),
    ("date as a number", lambda: nuvari.sun_day(CHICAGO, 20270101), TypeError, "a date must be"),
    ("date naive", lambda: nuvari.day(CHICAGO, dt.datetime(2027, 1, 1)), ValueError, "attach a zone"),
    ("place missing", lambda: nuvari.sun_day(None, "2027-01-01"), TypeError, "place must be a nuvari.Place"),
    ("place as text", lambda: nuvari.day("Chicago", "2027-01-01"), TypeError, "place must be a nuvari.Place"),
    ("run of 200 years", lambda: nuvari.body_days("Sun", CHICAGO, "2027-01-01", "2227-01-01"), ValueError, "number of days"),
    ("run backwards", lambda: nuvari.body_days("Sun", CHICAGO, "2027-01-02", "2027-01-01"), ValueError, "number of days -1"),
    # Bodies and stars
    ("body unknown", lambda: nuvari.position("Vulcan", NOW), ValueError, "no body named 'Vulcan'"),
    ("body as a number", lambda: nuvari.body_day(3, CHICAGO, "2027-01-01"), TypeError, "a body is a name"),
    ("star's hours", lambda: nuvari.Star(25, 0), ValueError, "right ascension 25"),
    ("star's declination", lambda: nuvari.Star(1, 91), ValueError, "declination 91"),
    ("star's epoch", lambda: nuvari.Star(1, 1, math.nan), ValueError, "epoch nan"),
    ("star's hours as text", lambda: nuvari.Star("6h45m", 1), TypeError, "ra_hours must be a number"),
    ("star's name as a number", lambda: nuvari.Star(1, 1, 2000, 5), TypeError, "name must be a str"),
    # Instants
    ("instant naive", lambda: nuvari.position("Sun", dt.datetime(2027, 1, 1)), ValueError, "attach a zone"),
    ("instant naive text", lambda: nuvari.position("Sun", "2027-01-01T12:00"), ValueError, "attach a zone"),
    ("instant a date", lambda: nuvari.position("Sun", dt.date(2027, 1, 1)), TypeError, "a date is not an instant"),
    ("instant too early", lambda: nuvari.position("Sun", dt.datetime(1, 1, 1, tzinfo=UTC)), ValueError, "1600 to 2500"),
    ("instant too late", lambda: nuvari.position("Moon", dt.datetime(9999, 1, 1, tzinfo=UTC)), ValueError, "1600 to 2500"),
    ("instant not ISO", lambda: nuvari.position("Sun", "tomorrow"), ValueError, "not an ISO instant"),
    ("instant NaT", lambda: nuvari.position("Sun", np.datetime64("NaT")), ValueError, "NaT"),
    ("instant beyond datetime64[us]", lambda: nuvari.position("Sun", np.datetime64(2**62, "s")), ValueError, "range"),
    ("instant a number", lambda: nuvari.position("Sun", 1.8e9), TypeError, "an instant must be"),
    ("position's place", lambda: nuvari.position("Sun", NOW, "Chicago"), TypeError, "place must be"),
    # Arrays
    ("array instant too late", lambda: nuvari.positions("Sun", np.array(["2027-01-01", "9000-01-01"], dtype="datetime64[D]")), ValueError, "instant 1 of the array"),
    ("array wrapping around", lambda: nuvari.positions("Sun", np.array(["2027-01-01", np.datetime64(2**60, "D")], dtype="datetime64[D]")), ValueError, "instant 1 of the array"),
    ("array of numbers", lambda: nuvari.positions("Sun", np.arange(3)), TypeError, "array of datetime64"),
    ("array of naive datetimes", lambda: nuvari.positions("Sun", [dt.datetime(2027, 1, 1)]), ValueError, "attach a zone"),
    ("array's body", lambda: nuvari.positions("Vulcan", ONE_DAY), ValueError, "no body named"),
    ("array's place", lambda: nuvari.positions("Sun", ONE_DAY, 42), TypeError, "place must be"),
    ("no threads", lambda: nuvari.positions("Sun", ONE_DAY, threads=0), ValueError, "threads must be 1 or more"),
    ("threads as text", lambda: nuvari.positions("Sun", ONE_DAY, threads="2"), TypeError, "threads must be an int"),
    ("threads negative", lambda: nuvari.positions("Sun", ONE_DAY, threads=-10**30), ValueError, "threads must be 1 or more"),
    # Searches
    ("phases too long", lambda: nuvari.moon_phases("2027-01-01", "2999-01-01"), ValueError, "1600 to 2500"),
    ("phases of numbers", lambda: nuvari.moon_phases(1, 2), TypeError, "an instant must be"),
    ("phases naive", lambda: nuvari.moon_phases(dt.datetime(2027, 1, 1), dt.datetime(2027, 2, 1)), ValueError, "attach a zone"),
    ("phases' zone", lambda: nuvari.moon_phases("2027-01-01", "2027-02-01", tz="Nowhere"), ValueError, "Nowhere"),
    ("seasons' year too early", lambda: nuvari.seasons(1000), ValueError, "1600 to 2500"),
    ("seasons' year as text", lambda: nuvari.seasons("2027"), TypeError, "year must be an int"),
    ("seasons' zone", lambda: nuvari.seasons(2027, tz="Nowhere"), ValueError, "Nowhere"),
    ("phenomena of the Moon", lambda: nuvari.phenomena(2027, body="Moon"), ValueError, "name a planet"),
    ("phenomena's year", lambda: nuvari.phenomena(3000), ValueError, "1600 to 2500"),
    ("phenomena's body unknown", lambda: nuvari.phenomena(2027, body="Vulcan"), ValueError, "no body named"),
    # Conversions and the element file
    ("sidereal time's longitude", lambda: nuvari.sidereal_time(NOW, "x"), TypeError, "longitude must be a number"),
    ("delta T of a naive datetime", lambda: nuvari.delta_t(dt.datetime(2027, 1, 1)), ValueError, "attach a zone"),
    ("element file missing", lambda: nuvari.use_element_file("/nonexistent/Planet.dat"), ValueError, "cannot be read"),
]


@pytest.mark.parametrize("call,error,message", [c[1:] for c in CASES], ids=[c[0] for c in CASES])
def test_bad_input_is_refused_with_a_message(call, error, message):
    with pytest.raises(error, match=message.replace("(", r"\(").replace(")", r"\)")):
        call()


def test_a_refused_element_file_leaves_the_almanac_as_it_was():
    before = nuvari.position("Mars", NOW)
    with pytest.raises(ValueError):
        nuvari.use_element_file("/nonexistent/Planet.dat")
    assert nuvari.position("Mars", NOW).ra_hours == before.ra_hours


def test_an_unreadable_element_file_is_refused(tmp_path):
    broken = tmp_path / "Planet.dat"
    broken.write_text("not elements\n")
    with pytest.raises(ValueError, match="Planet.dat"):
        nuvari.use_element_file(broken)
    nuvari.use_element_file(None)
    assert nuvari.element_file().endswith("Planet.dat")
