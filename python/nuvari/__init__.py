"""nuvari: where the Sun, the Moon, the planets and the stars are, and when they rise and set.

    >>> import nuvari
    >>> chicago = nuvari.Place(41.88, -87.63, "America/Chicago")
    >>> day = nuvari.sun_day(chicago, "2027-01-01")
    >>> print(day.rise, day.set)
    2027-01-01 07:18:10-06:00 2027-01-01 16:30:08-06:00

Conventions, everywhere in the package:

* Latitudes are degrees north positive (-90 to 90); longitudes degrees EAST positive (-180 to
  180): Chicago is at -87.63.
* An instant is an aware ``datetime.datetime`` (any zone), ISO text with its offset
  ("2027-01-01T20:00+01:00", "2027-01-01T19:00Z") or a ``numpy.datetime64``, which counts
  universal time. A naive datetime is refused with a ``ValueError``: attach a zone.
* A date is a ``datetime.date``, ISO text "YYYY-MM-DD", or an aware datetime, whose date is
  taken on the place's clock. A local day runs from the place's midnight to the next (23 or 25
  hours when its clock changes).
* Times come back as aware datetimes on the place's clock (``tz`` for the searches, UTC when
  none is given), to the second.
* Time scales: instants are universal time (UT, the civil clocks' scale). The theories are
  written in dynamical time; the almanac evaluates them at UT + Delta T (Espenak and Meeus),
  so a place "at" an instant is the place at that UT instant.
* Angles are degrees, right ascension hours; azimuths from the north through the east.
* Bad input raises ``ValueError`` (a value out of range, a naive datetime, an unknown zone or
  body) or ``TypeError`` (a value of the wrong kind), with the almanac's message.

The methods of the component nuvari1, with their exact texts, are in ``nuvari.component``.
"""

from __future__ import annotations

import dataclasses
import datetime as _dt
import math
import numbers
import zoneinfo
from typing import Optional, Sequence, Tuple, Union

from . import _almanac

__all__ = [
    "BODIES", "PLANETS", "Place", "Star", "Event", "BodyDay", "Day", "Position", "Positions",
    "MoonPhase", "Season", "Phenomenon", "day", "sun_day", "moon_day", "body_day", "body_days",
    "position", "positions", "moon_phases", "seasons", "phenomena", "delta_t", "day_number",
    "sidereal_time", "element_file", "use_element_file",
]

BODIES = ("Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune",
          "Pluto")
PLANETS = BODIES[2:]

_UTC = _dt.timezone.utc
_EPOCH = _dt.datetime(1970, 1, 1, tzinfo=_UTC)
_MICROSECOND = _dt.timedelta(microseconds=1)


# --- Zones, instants and dates ----------------------------------------------------------------

def _zone(tz) -> Tuple[_dt.tzinfo, Optional[str], int]:
    """The tzinfo of a place's ``tz``, with the almanac's zone: an IANA name, or else the fixed
    offset in minutes east."""
    if isinstance(tz, str):
        # The almanac reads the name first, so that an unknown one gets its message.
        _almanac.Place(0.0, 0.0, tz, 0)
        try:
            return zoneinfo.ZoneInfo(tz), tz, 0
        except (zoneinfo.ZoneInfoNotFoundError, ValueError) as error:
            raise ValueError("no time zone named %r: %s" % (tz, error)) from None
    if isinstance(tz, zoneinfo.ZoneInfo):
        if tz.key is None:
            raise ValueError("a zone read from a file has no IANA name; give its name instead")
        return tz, tz.key, 0
    if isinstance(tz, (bool, complex)):
        raise TypeError("tz must be an IANA zone name, a ZoneInfo, a datetime.timezone, a "
                        "timedelta or hours east of Greenwich, not %s" % type(tz).__name__)
    if isinstance(tz, numbers.Real):
        hours = _finite_or_infinite(tz)
        if not math.isfinite(hours) or abs(hours) >= 24:
            raise ValueError("an offset of %r hours names no zone: give hours east of Greenwich, "
                             "-18 to 18" % (tz,))
        tz = _dt.timedelta(hours=hours)
    if isinstance(tz, _dt.timedelta):
        if abs(tz) >= _dt.timedelta(hours=24):
            _almanac.Place(0.0, 0.0, None, int(tz / _dt.timedelta(minutes=1)))  # its message
        tz = _dt.timezone(tz)
    if isinstance(tz, _dt.timezone):
        offset = tz.utcoffset(None)
        if offset % _dt.timedelta(minutes=1):
            raise ValueError("the offset %s is not a whole number of minutes" % offset)
        minutes = offset // _dt.timedelta(minutes=1)
        return tz, None, minutes
    raise TypeError("tz must be an IANA zone name, a ZoneInfo, a datetime.timezone, a "
                    "timedelta or hours east of Greenwich, not %s" % type(tz).__name__)


def _naive(value) -> ValueError:
    return ValueError(
        "the naive datetime %s names no instant: attach a zone, as in datetime(2027, 1, 1, 20, "
        "0, tzinfo=zoneinfo.ZoneInfo(\"Europe/Berlin\")) or .replace(tzinfo=datetime.timezone.utc)"
        % (value,))


def _datetime64_type():
    try:
        import numpy
    except ImportError:  # NumPy is needed for arrays only
        return None
    return numpy.datetime64


def _instant(when) -> _dt.datetime:
    """An instant as an aware datetime."""
    if isinstance(when, _dt.datetime):
        if when.tzinfo is None or when.utcoffset() is None:
            raise _naive(when)
        return when
    if isinstance(when, str):
        try:
            parsed = _dt.datetime.fromisoformat(when)
        except ValueError:
            raise ValueError("%r is not an ISO instant such as 2027-01-01T20:00+01:00" % when) \
                from None
        if parsed.tzinfo is None:
            raise _naive(when)
        return parsed
    datetime64 = _datetime64_type()
    if datetime64 is not None and isinstance(when, datetime64):
        import numpy
        if numpy.isnat(when):
            raise ValueError("NaT is not an instant")
        try:
            micros = int(_datetime64_micros(numpy.asarray(when)).reshape(-1)[0])
        except ValueError:
            raise ValueError("the instant %s is outside the almanac's range: give an instant "
                             "(UT) of the years 1600 to 2500" % (when,)) from None
        return _EPOCH + _dt.timedelta(microseconds=micros)
    if isinstance(when, _dt.date):
        raise TypeError("a date is not an instant: give an aware datetime, such as "
                        "datetime(2027, 1, 1, 20, 0, tzinfo=datetime.timezone.utc)")
    raise TypeError("an instant must be an aware datetime, ISO text with its offset or a "
                    "numpy.datetime64, not %s" % type(when).__name__)


def _micros(when) -> int:
    return _almanac.microseconds(_instant(when))


def _local_date(value, tz: _dt.tzinfo) -> _dt.date:
    """A date on the clock of ``tz``; today's when ``value`` is None."""
    if value is None:
        return _dt.datetime.now(tz).date()
    if isinstance(value, _dt.datetime):
        if value.tzinfo is None or value.utcoffset() is None:
            raise _naive(value)
        return value.astimezone(tz).date()
    if isinstance(value, _dt.date):
        return value
    if isinstance(value, str):
        try:
            return _dt.date.fromisoformat(value)
        except ValueError:
            raise ValueError("%r is not an ISO date such as 2027-01-01" % value) from None
    raise TypeError("a date must be a datetime.date, ISO text YYYY-MM-DD or an aware datetime, "
                    "not %s" % type(value).__name__)


def _time(seconds: int, tz: _dt.tzinfo) -> _dt.datetime:
    return (_EPOCH + _dt.timedelta(seconds=seconds)).astimezone(tz)


def _finite_or_infinite(value) -> float:
    """A real number as a float; one too large for a float (an int of 400 digits) as an
    infinity of its sign, which the checks then refuse as out of range."""
    try:
        return float(value)
    except OverflowError:
        return math.inf if value > 0 else -math.inf


def _number(value, name: str) -> float:
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError("%s must be a number of degrees, not %s" % (name, type(value).__name__))
    return _finite_or_infinite(value)


# --- Places and stars -------------------------------------------------------------------------

@dataclasses.dataclass(frozen=True)
class Place:
    """A place on the Earth and its clock.

    latitude   degrees, north positive, -90 to 90
    longitude  degrees, EAST positive, -180 to 180 (Chicago -87.63, Berlin 13.40)
    tz         the clock: an IANA zone name ("America/Chicago", with its daylight saving time),
               a zoneinfo.ZoneInfo, a datetime.timezone, a timedelta, or hours east of
               Greenwich (5.5 for India); kept as a tzinfo

    The height above the sea is not used (the Earth is a sphere here).
    """

    latitude: float
    longitude: float
    tz: _dt.tzinfo = _UTC

    def __post_init__(self):
        latitude = _number(self.latitude, "latitude")
        longitude = _number(self.longitude, "longitude")
        tz, name, minutes = _zone(self.tz)
        core = _almanac.Place(latitude, longitude, name, minutes)
        object.__setattr__(self, "latitude", latitude)
        object.__setattr__(self, "longitude", longitude)
        object.__setattr__(self, "tz", tz)
        object.__setattr__(self, "_core", core)


@dataclasses.dataclass(frozen=True)
class Star:
    """A fixed star by its catalogue place.

    ra_hours    right ascension, hours, 0 to 24
    dec_deg     declination, degrees, north positive
    epoch_year  the mean equinox of January 1.0 of this year that the place is of (2000 for
                J2000 catalogues); carried to the date by the general precession
    name        for the reader only
    """

    ra_hours: float
    dec_deg: float
    epoch_year: float = 2000.0
    name: str = ""

    def __post_init__(self):
        for field in ("ra_hours", "dec_deg", "epoch_year"):
            object.__setattr__(self, field, _number(getattr(self, field), field))
        if not isinstance(self.name, str):
            raise TypeError("a star's name must be a str, not %s" % type(self.name).__name__)
        _almanac.check_star(self.ra_hours, self.dec_deg, self.epoch_year)


def _body(body) -> Union[str, Star]:
    if isinstance(body, str):
        for name in BODIES:
            if name.lower() == body.lower():
                return name
        raise ValueError("no body named %r: the bodies are %s, and a star is a nuvari.Star"
                         % (body, ", ".join(BODIES)))
    if isinstance(body, Star):
        return body
    raise TypeError("a body is a name (%s) or a nuvari.Star, not %s"
                    % (", ".join(BODIES), type(body).__name__))


def _place(place) -> Optional[Place]:
    if place is None or isinstance(place, Place):
        return place
    raise TypeError("place must be a nuvari.Place, not %s" % type(place).__name__)


# --- Events of a day --------------------------------------------------------------------------

@dataclasses.dataclass(frozen=True, slots=True)
class Event:
    """One event of a body's local day.

    body          "Sun", "Moon", ..., or the star's name
    kind          "rise", "set", "transit", or for the Sun "civil dawn", "nautical dawn",
                  "astronomical dawn", "civil dusk", "nautical dusk", "astronomical dusk"
    time          aware datetime on the place's clock, to the second (UT underneath)
    altitude_deg  of the body's centre then, degrees, geometric (the Moon's topocentric): the
                  horizon crossed for a rising, setting or twilight (the Sun's and the Moon's
                  rising is at -0.83 degrees or so: the upper limb with 34' of refraction), the
                  body's culmination for a transit
    azimuth_deg   degrees from the north through the east (a transit's is 0 or 180)
    """

    body: str
    kind: str
    time: _dt.datetime
    altitude_deg: float
    azimuth_deg: float


_TWILIGHTS = ("civil", "nautical", "astronomical")


@dataclasses.dataclass(frozen=True, slots=True)
class BodyDay:
    """Everything a body does in one local day at a place.

    body          "Sun", "Moon", ... or the star's name
    date          the local date
    start, end    the day's first instant and the next day's, aware, on the place's clock
    presence      how the body stands to its rising and setting horizon that day: "rises or
                  sets", "up all day" or "down all day"
    civil, nautical, astronomical
                  the Sun only: how it stands to -6, -12 and -18 degrees (None for the others)
    events        the events in time order (up to two of each kind)

    ``rise``, ``set``, ``transit`` and, for the Sun, ``civil_dawn`` to ``astronomical_dusk``
    give the first such event's time, or None when there is none that day.
    """

    body: str
    date: _dt.date
    start: _dt.datetime
    end: _dt.datetime
    presence: str
    civil: Optional[str]
    nautical: Optional[str]
    astronomical: Optional[str]
    events: Tuple[Event, ...]

    def first(self, kind: str) -> Optional[_dt.datetime]:
        """The time of the day's first event of ``kind`` ("rise", "civil dusk", ...), or None."""
        for event in self.events:
            if event.kind == kind:
                return event.time
        return None

    def all(self, kind: str) -> Tuple[_dt.datetime, ...]:
        """The times of every event of ``kind`` that day (a Moon may rise twice)."""
        return tuple(event.time for event in self.events if event.kind == kind)

    rise = property(lambda self: self.first("rise"), doc="first rising, or None")
    set = property(lambda self: self.first("set"), doc="first setting, or None")
    transit = property(lambda self: self.first("transit"), doc="first upper transit, or None")
    civil_dawn = property(lambda self: self.first("civil dawn"), doc="Sun's centre up through -6°")
    civil_dusk = property(lambda self: self.first("civil dusk"), doc="down through -6°")
    nautical_dawn = property(lambda self: self.first("nautical dawn"), doc="up through -12°")
    nautical_dusk = property(lambda self: self.first("nautical dusk"), doc="down through -12°")
    astronomical_dawn = property(lambda self: self.first("astronomical dawn"),
                                 doc="up through -18°")
    astronomical_dusk = property(lambda self: self.first("astronomical dusk"),
                                 doc="down through -18°")


@dataclasses.dataclass(frozen=True)
class Day:
    """The local day of every body at a place: the Sun, the Moon and the planets.

    place, date   as asked
    bodies        a BodyDay for each body, by name ("Sun", "Moon", "Mercury", ... "Pluto")
    events        every body's events together, in time order

    ``day["Moon"]`` is ``day.bodies["Moon"]``.
    """

    place: Place
    date: _dt.date
    bodies: dict
    events: Tuple[Event, ...]

    def __getitem__(self, body: str) -> BodyDay:
        return self.bodies[_body(body)]


def _body_days(target, place: Place, first: _dt.date, count: int):
    tz = place.tz
    name = target if isinstance(target, str) else (target.name or "star")
    days = []
    for (year, month, mday, start, end, presence, civil, nautical, astronomical,
         events) in _almanac.days(target, place._core, first.year, first.month, first.day, count):
        days.append(BodyDay(
            name, _dt.date(year, month, mday), _time(start, tz), _time(end, tz), presence, civil,
            nautical, astronomical,
            tuple(Event(name, kind, _time(t, tz), altitude, azimuth)
                  for kind, t, altitude, azimuth in events)))
    return days


def body_day(body, place: Place, date=None) -> BodyDay:
    """The events of ``body`` (a name or a nuvari.Star) on a local date at ``place``: its
    risings, settings and transits, and for the Sun the three twilights, to the second.

    ``date`` is a date, ISO text, an aware datetime (its date on the place's clock) or None for
    today on the place's clock.
    """
    place = _require_place(place)
    return _body_days(_body(body), place, _local_date(date, place.tz), 1)[0]


def sun_day(place: Place, date=None) -> BodyDay:
    """The Sun's day at ``place``: rise, set, transit (local noon) and the civil, nautical and
    astronomical dawn and dusk (the Sun's centre at -6, -12 and -18 degrees).

        >>> nuvari.sun_day(nuvari.Place(41.88, -87.63, "America/Chicago"), "2027-01-01").rise
    """
    return body_day("Sun", place, date)


def moon_day(place: Place, date=None) -> BodyDay:
    """The Moon's day at ``place``: its risings, settings (of the upper limb, topocentric) and
    transit. A day may hold none, one or two of each."""
    return body_day("Moon", place, date)


def body_days(body, place: Place, start, end) -> list:
    """The BodyDay of each local date from ``start`` up to, not including, ``end`` (at most
    100 years): ``nuvari.body_days("Sun", place, "2027-01-01", "2028-01-01")`` is a year."""
    place = _require_place(place)
    first = _local_date(start, place.tz)
    last = _local_date(end, place.tz)
    return _body_days(_body(body), place, first, (last - first).days)


def day(place: Place, date=None) -> Day:
    """The local day of the Sun, the Moon and the planets at ``place``, every event on the
    place's clock. ``date`` as for ``body_day``."""
    place = _require_place(place)
    local = _local_date(date, place.tz)
    bodies = {name: _body_days(name, place, local, 1)[0] for name in BODIES}
    events = sorted((e for d in bodies.values() for e in d.events),
                    key=lambda e: (e.time, BODIES.index(e.body)))
    return Day(place, local, bodies, tuple(events))


def _require_place(place) -> Place:
    if not isinstance(place, Place):
        raise TypeError("place must be a nuvari.Place, not %s" % type(place).__name__)
    return place


# --- Positions --------------------------------------------------------------------------------

@dataclasses.dataclass(frozen=True, slots=True)
class Position:
    """A body's geocentric place at an instant, and with a place its altitude and azimuth.

    Right ascension, declination and the ecliptic coordinates are apparent, of the equinox of
    date (with nutation and, for the Sun and the planets, the annual aberration); a star's are
    its mean place of date. Not-a-number (NaN) where a value does not apply.

    body                        the body's name, or the nuvari.Star
    time                        the instant, as given (an aware datetime)
    ra_hours                    right ascension, hours, 0 to 24
    dec_deg                     declination, degrees, north positive
    ecliptic_longitude_deg      0 to 360
    ecliptic_latitude_deg       north positive
    distance_au                 from the Earth's centre, astronomical units (NaN for a star)
    distance_km                 the same in kilometres
    angular_diameter_deg        apparent diameter, degrees (NaN for a star)
    horizontal_parallax_deg     equatorial horizontal parallax, degrees (NaN for a star)
    illuminated_fraction        of the disc, 0 to 1 (the Sun 1)
    elongation_deg              angle from the Sun, 0 to 180
    phase_angle_deg             Sun-body-Earth, 0 to 180 (the Moon and the planets)
    magnitude                   visual magnitude of a planet (smaller is brighter); NaN otherwise
    heliocentric_longitude_deg  a planet's, ecliptic of date, 0 to 360; NaN otherwise
    heliocentric_latitude_deg   a planet's; NaN otherwise
    radius_vector_au            a planet's distance from the Sun, au; NaN otherwise
    altitude_deg                above the horizon of the place, degrees (the Moon's
                                topocentric; with refraction=True lifted by the standard
                                refraction); NaN without a place
    azimuth_deg                 from the north through the east, 0 to 360; NaN without a place
    """

    body: Union[str, Star]
    time: _dt.datetime
    ra_hours: float
    dec_deg: float
    ecliptic_longitude_deg: float
    ecliptic_latitude_deg: float
    distance_au: float
    distance_km: float
    angular_diameter_deg: float
    horizontal_parallax_deg: float
    illuminated_fraction: float
    elongation_deg: float
    phase_angle_deg: float
    magnitude: float
    heliocentric_longitude_deg: float
    heliocentric_latitude_deg: float
    radius_vector_au: float
    altitude_deg: float
    azimuth_deg: float


_NUMBER_FIELDS = tuple(f.name for f in dataclasses.fields(Position))[2:]


@dataclasses.dataclass(frozen=True)
class Positions:
    """The fields of ``Position`` over an array of instants: each a NumPy array of float64 of
    the shape of ``time`` (NaN at a NaT). ``time`` is the instants as datetime64[us], UT.
    ``positions[i]`` is the Position of the i-th instant of a one-dimensional array."""

    body: Union[str, Star]
    time: object
    ra_hours: object
    dec_deg: object
    ecliptic_longitude_deg: object
    ecliptic_latitude_deg: object
    distance_au: object
    distance_km: object
    angular_diameter_deg: object
    horizontal_parallax_deg: object
    illuminated_fraction: object
    elongation_deg: object
    phase_angle_deg: object
    magnitude: object
    heliocentric_longitude_deg: object
    heliocentric_latitude_deg: object
    radius_vector_au: object
    altitude_deg: object
    azimuth_deg: object

    def __len__(self) -> int:
        return len(self.time)

    def __getitem__(self, index: int) -> Position:
        micros = int(self.time[index].astype("int64"))
        return Position(self.body, _EPOCH + _dt.timedelta(microseconds=micros),
                        *(float(getattr(self, name)[index]) for name in _NUMBER_FIELDS))


_almanac.register_records(Position, Star)


def position(body, when, place: Optional[Place] = None, *, refraction: bool = False) -> Position:
    """Where ``body`` (a name such as "Moon", or a nuvari.Star) is at the instant ``when``; with
    a ``place``, also its altitude and azimuth there (``refraction=True`` adds the standard
    refraction to the altitude). See Position for the fields and their units.

        >>> nuvari.position("Moon", datetime.now(timezone.utc)).ra_hours
    """
    if type(when) is not _dt.datetime:
        when = _instant(when)
    core = None
    if place is not None:
        core = _require_place(place)._core
    return _almanac.position(body, when, core, bool(refraction))


def _datetime64_micros(array):
    """Microseconds since 1970 (int64, flat) of an array of datetime64 of any unit; NaT stays
    NaT. An instant that microseconds cannot count (beyond some 290,000 years) is refused
    rather than wrapped around into another instant."""
    import numpy
    micros = numpy.ascontiguousarray(array.astype("datetime64[us]")).reshape(-1)
    unit = numpy.datetime_data(array.dtype)[0]
    if unit in ("Y", "M", "W", "D", "h", "m", "s", "ms", "generic"):
        back = micros.astype(array.dtype)
        wrapped = (back != array.reshape(-1)) & ~numpy.isnat(array.reshape(-1))
        if wrapped.any():
            index = int(numpy.argmax(wrapped))
            raise ValueError("instant %d of the array, %s, is outside the almanac's range: give "
                             "instants (UT) of the years 1600 to 2500"
                             % (index, array.reshape(-1)[index]))
    return micros.view("int64")


def _micros_array(times):
    import numpy
    array = numpy.asarray(times)
    if array.dtype.kind == "M":
        return _datetime64_micros(array), array.shape
    if array.dtype.kind == "O" or (array.size == 0 and array.dtype.kind in "fiu"):
        flat = array.reshape(-1)
        micros = numpy.fromiter((_micros(t) for t in flat), dtype=numpy.int64, count=flat.size)
        return micros, array.shape
    if array.dtype.kind in "US":
        flat = array.reshape(-1)
        micros = numpy.fromiter((_micros(str(t)) for t in flat), dtype=numpy.int64,
                                count=flat.size)
        return micros, array.shape
    raise TypeError("times must be an array of datetime64 (UT) or a sequence of aware datetimes, "
                    "not an array of %s" % array.dtype)


def positions(body, times, place: Optional[Place] = None, *, refraction: bool = False,
              threads: Optional[int] = None) -> Positions:
    """``position`` over many instants at once: ``times`` is a NumPy array of datetime64 (any
    unit; taken as UT, as NumPy counts them; NaT gives NaN) of any shape, or a sequence of
    aware datetimes. Returns a Positions of arrays of the same shape.

    The computation runs in the extension without the interpreter's lock, on ``threads``
    threads (by default one per core for large arrays, one for small ones; at most 256, and
    no more than there are instants).

        >>> t = numpy.arange("2027-01-01", "2027-01-02", numpy.timedelta64(1, "m"), "datetime64[m]")
        >>> nuvari.positions("Moon", t).ra_hours
    """
    import numpy
    target = _body(body)
    core = None
    if place is not None:
        core = _require_place(place)._core
    if threads is not None:
        if isinstance(threads, bool) or not isinstance(threads, int):
            raise TypeError("threads must be an int, not %s" % type(threads).__name__)
        if threads < 1:
            raise ValueError("threads must be 1 or more, not %d" % threads)
        threads = min(threads, 256)  # the extension's most
    micros, shape = _micros_array(times)
    numbers_ = _almanac.positions(target, micros, core, bool(refraction), threads)
    return Positions(target, micros.view("datetime64[us]").reshape(shape),
                     *(a.reshape(shape) for a in numbers_))


# --- Searches ---------------------------------------------------------------------------------

@dataclasses.dataclass(frozen=True, slots=True)
class MoonPhase:
    """kind: "new moon", "first quarter", "full moon" or "last quarter" (the Moon's apparent
    ecliptic longitude less the Sun's at 0, 90, 180, 270 degrees); time: aware, to the second."""

    kind: str
    time: _dt.datetime


@dataclasses.dataclass(frozen=True, slots=True)
class Season:
    """kind: "March equinox", "June solstice", "September equinox" or "December solstice" (the
    Sun's apparent ecliptic longitude at 0, 90, 180, 270 degrees); time: aware, to the second."""

    kind: str
    time: _dt.datetime


@dataclasses.dataclass(frozen=True, slots=True)
class Phenomenon:
    """A planet's phenomenon.

    body            "Mercury" to "Pluto"
    kind            "conjunction" or "opposition" (Mars to Pluto: apparent ecliptic longitude
                    the Sun's, or 180 degrees from it), "inferior conjunction", "superior
                    conjunction", "greatest elongation east" (evening sky) or "greatest
                    elongation west" (morning sky) (Mercury and Venus)
    time            aware, to the second
    elongation_deg  the angle from the Sun then, degrees
    """

    body: str
    kind: str
    time: _dt.datetime
    elongation_deg: float


def _zone_or_utc(tz) -> _dt.tzinfo:
    return _UTC if tz is None else _zone(tz)[0]


def _span_start(value, tz: _dt.tzinfo) -> int:
    """An instant, or a date's midnight on the clock of ``tz``, as microseconds of UT."""
    if isinstance(value, _dt.date) and not isinstance(value, _dt.datetime):
        return _almanac.microseconds(_dt.datetime.combine(value, _dt.time(), tz))
    if isinstance(value, str) and len(value) == 10:
        return _span_start(_local_date(value, tz), tz)
    return _micros(value)


def moon_phases(start, end, tz=None) -> list:
    """The Moon's phases from ``start`` up to ``end`` (instants, or dates whose midnight on the
    clock of ``tz`` is meant), in time order, with times on the clock of ``tz`` (UTC when
    None). ``nuvari.moon_phases("2027-01-01", "2027-02-01")``."""
    zone = _zone_or_utc(tz)
    return [MoonPhase(kind, _time(t, zone))
            for kind, t in _almanac.moon_phases(_span_start(start, zone), _span_start(end, zone))]


def _year_span(year, zone: _dt.tzinfo) -> Tuple[int, int]:
    if isinstance(year, bool) or not isinstance(year, int):
        raise TypeError("year must be an int such as 2027, not %s" % type(year).__name__)
    if not 1 <= year < 9999:
        raise ValueError("the year %d is outside 1600 to 2500" % year)
    return (_span_start(_dt.date(year, 1, 1), zone), _span_start(_dt.date(year + 1, 1, 1), zone))


def seasons(year: int, tz=None) -> list:
    """The equinoxes and solstices of ``year`` (on the clock of ``tz``, UTC when None)."""
    zone = _zone_or_utc(tz)
    return [Season(kind, _time(t, zone)) for kind, t in _almanac.seasons(*_year_span(year, zone))]


def phenomena(year: int, tz=None, body=None) -> list:
    """The planets' conjunctions, oppositions and greatest elongations in ``year`` (on the
    clock of ``tz``, UTC when None), in time order; only ``body``'s when given."""
    zone = _zone_or_utc(tz)
    planet = None if body is None else _body(body)
    if planet is not None and planet not in PLANETS:
        raise ValueError("%s has no phenomena: name a planet, Mercury to Pluto" % (planet,))
    return [Phenomenon(name, kind, _time(t, zone), elongation)
            for name, kind, t, elongation in _almanac.phenomena(*_year_span(year, zone), planet)]


# --- Conversions ------------------------------------------------------------------------------

def delta_t(when) -> float:
    """Delta T = TT - UT at an instant, seconds (Espenak and Meeus)."""
    return _almanac.delta_t(_micros(when))


def day_number(when) -> float:
    """Days from 1900 January 0.5 (1899-12-31 12:00 UT), as the component's methods count: of
    an instant (with its fraction of the day, UT), or of a date at 0 h."""
    if isinstance(when, _dt.date) and not isinstance(when, _dt.datetime):
        when = _dt.datetime.combine(when, _dt.time(), _UTC)
    return _almanac.day_number(_micros(when))


def sidereal_time(when, longitude: float = 0.0) -> float:
    """Local mean sidereal time at an instant, hours 0 to 24, at ``longitude`` (degrees east;
    0 gives Greenwich's)."""
    return _almanac.sidereal_hours(_micros(when), _number(longitude, "longitude"))


def element_file() -> str:
    """The planets' element file (Planet.dat) that the almanac read."""
    return _almanac.element_file()


def use_element_file(path: Optional[str] = None) -> None:
    """Reads the planets' elements from ``path`` from now on (None: the installed file)."""
    if path is not None and not isinstance(path, str):
        import os
        path = os.fspath(path)
    _almanac.use_element_file(path)
