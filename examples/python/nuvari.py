"""nuvari from Python 3: the class nuvari1 through its function table, with ctypes only.

The module loads the component layer ``libnuvari-component.so.9`` (from the loader's folders,
else from the folder ``pkg-config --variable=libdir nuvari`` names; ``NUVARI_COMPONENT_LIBRARY``
names the file itself), creates a fresh
nuvari1 object for each call through the layer's C entry points and calls one method through the
object's function table. The server must be registered first (``regcomponent`` FILE, or the
runtime package's installation).

Conventions on the Python side, converted exactly into the members' own inputs:

* ``date`` is a ``datetime.date`` (or ``datetime.datetime``, whose date part is taken) or ISO
  text ``"YYYY-MM-DD"``: the local calendar date, Gregorian from 1582-10-15 as the members count.
* ``time`` is a ``datetime.time`` or text ``"HH:MM"`` (``"HH:MM:SS"`` only with 00 seconds): the
  local clock time. The members take whole minutes; other seconds raise ``ValueError``.
* ``lat`` is the latitude in degrees, north positive.
* ``lon`` is the longitude in degrees, EAST positive (as ISO 6709 and most maps write it):
  -89.03 is 89.03 degrees west. The members are given it as west longitude with the flag "W".
* ``zone`` is the offset of the local clock from universal time in hours, EAST positive (as ISO
  8601 writes it): -6 for North American central standard time, +1 for central Europe, 5.5 for
  India. It may also be a ``datetime.timedelta``. Give the offset in
  force at that moment (-5 for central daylight time): the members' zone (``Ptz``) is its
  negative, and their daylight flag is always "standard".
* The instant of every position is the local clock time minus ``zone``, universal time, taken by
  the theories as Terrestrial Time: no correction UT to TT is applied.

Results are named tuples. Angles, times and right ascensions come as the members' own texts
(their spacing included); an event that does not happen is ``None``. A failing member raises
``NuvariError`` with its code and description.
"""

import collections
import ctypes
import datetime
import os
import subprocess
import threading

__all__ = [
    "NuvariError", "Sun", "Moon", "Planet", "CalendarDate", "PLANETS",
    "day_number", "calendar_date", "sun", "moon", "planet",
]


class NuvariError(Exception):
    """A failing call: ``member``, the failure ``code`` (a negative int) and the description."""

    def __init__(self, member, code, description):
        super().__init__("%s failed: code 0x%08X: %s" % (member, code & 0xFFFFFFFF, description))
        self.member = member
        self.code = code
        self.description = description


# --- the component layer ------------------------------------------------------------------------

class _Guid(ctypes.Structure):
    _fields_ = [("data1", ctypes.c_uint32), ("data2", ctypes.c_uint16),
                ("data3", ctypes.c_uint16), ("data4", ctypes.c_uint8 * 8)]


def _guid(text):
    hex_digits = text.strip("{}").replace("-", "")
    raw = bytes.fromhex(hex_digits)
    return _Guid(int.from_bytes(raw[0:4], "big"), int.from_bytes(raw[4:6], "big"),
                 int.from_bytes(raw[6:8], "big"), (ctypes.c_uint8 * 8)(*raw[8:16]))


_CLASS_ID = "{8C2E50FC-2DB6-46E1-BE25-02434DF56893}"  # nuvari1
_IID = "{07E63C38-2954-466E-AAB8-8B1AFA9788F6}"       # _nuvari1
_RELEASE_SLOT = 2

_layer = None
_layer_lock = threading.Lock()


_LAYER_FILE = "libnuvari-component.so.9"


def _open_layer():
    named = os.environ.get("NUVARI_COMPONENT_LIBRARY")
    if named:
        return ctypes.CDLL(named)
    try:
        return ctypes.CDLL(_LAYER_FILE)
    except OSError:
        pass
    try:
        libdir = subprocess.run(["pkg-config", "--variable=libdir", "nuvari"],
                                capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        libdir = ""
    if not libdir:
        raise OSError("cannot find the component layer %s: put its folder on LD_LIBRARY_PATH, "
                      "its pkgconfig folder on PKG_CONFIG_PATH, or name the file in "
                      "NUVARI_COMPONENT_LIBRARY" % _LAYER_FILE)
    return ctypes.CDLL(os.path.join(libdir, _LAYER_FILE))


def _load():
    global _layer
    with _layer_lock:
        if _layer is None:
            lib = _open_layer()
            lib.component_create_instance.restype = ctypes.c_int32
            lib.component_create_instance.argtypes = [
                ctypes.POINTER(_Guid), ctypes.POINTER(_Guid), ctypes.POINTER(ctypes.c_void_p)]
            lib.component_take_error_description_utf8.restype = ctypes.c_size_t
            lib.component_take_error_description_utf8.argtypes = [
                ctypes.POINTER(ctypes.c_int32), ctypes.c_char_p, ctypes.c_size_t]
            lib.component_text_alloc.restype = ctypes.c_void_p
            lib.component_text_alloc.argtypes = [ctypes.c_char_p, ctypes.c_uint32]
            lib.component_text_free.restype = None
            lib.component_text_free.argtypes = [ctypes.c_void_p]
            lib.component_text_length.restype = ctypes.c_uint32
            lib.component_text_length.argtypes = [ctypes.c_void_p]
            _layer = lib
        return _layer


def _take_error(lib):
    code = ctypes.c_int32(0)
    buffer = ctypes.create_string_buffer(4096)
    lib.component_take_error_description_utf8(ctypes.byref(code), buffer, len(buffer))
    return code.value, buffer.value.decode("utf-8", "replace")


# Parameter kinds: a pointer to the caller's variable of that type.
_VARIABLE = {
    "double": ctypes.c_double,
    "float": ctypes.c_float,
    "int16": ctypes.c_int16,
    "bool": ctypes.c_int16,   # true is -1
    "text": ctypes.c_void_p,  # a text of the layer, or NULL for the empty text
    "object": ctypes.c_void_p,
}


def _call(member, slot, params, given):
    """Calls table entry ``slot`` of a fresh object with a variable for each of ``params``
    ((name, kind) in declared order, then the function result), set from ``given``; returns
    every variable's value after the call by name."""
    lib = _load()
    object_pointer = ctypes.c_void_p()
    hr = lib.component_create_instance(ctypes.byref(_guid(_CLASS_ID)), ctypes.byref(_guid(_IID)),
                                       ctypes.byref(object_pointer))
    if hr < 0:
        raise NuvariError("creating nuvari1", *_take_error(lib))
    table = ctypes.cast(object_pointer, ctypes.POINTER(ctypes.POINTER(ctypes.c_void_p)))[0]
    variables = []
    try:
        for name, kind in params:
            variable = _VARIABLE[kind]()
            value = given.get(name)
            if kind == "text":
                units = (value or "").encode("utf-16-le")
                if units:
                    variable.value = lib.component_text_alloc(units, len(units) // 2)
                    if not variable.value:
                        raise MemoryError("no memory for a text")
            elif kind == "bool":
                variable.value = -1 if value else 0
            elif value is not None:
                variable.value = value
            variables.append(variable)
        prototype = ctypes.CFUNCTYPE(ctypes.c_int32, ctypes.c_void_p,
                                     *[ctypes.POINTER(type(v)) for v in variables])
        method = prototype(table[slot])
        hr = method(object_pointer, *[ctypes.byref(v) for v in variables])
        failure = _take_error(lib) if hr < 0 else None
        values = {}
        for (name, kind), variable in zip(params, variables):
            if kind == "text":
                length = lib.component_text_length(variable.value)
                values[name] = (ctypes.string_at(variable.value, 2 * length).decode("utf-16-le")
                                if length else "")
            elif kind == "bool":
                values[name] = variable.value == -1
            else:
                values[name] = variable.value
        if failure is not None:
            raise NuvariError(member, *failure)
        return values
    finally:
        for (name, kind), variable in zip(params, variables):
            if kind == "text":
                lib.component_text_free(variable.value)
        release = ctypes.CFUNCTYPE(ctypes.c_uint32, ctypes.c_void_p)(table[_RELEASE_SLOT])
        release(object_pointer)


# --- conversions into the members' inputs -------------------------------------------------------

def _date(date):
    if isinstance(date, str):
        date = datetime.date.fromisoformat(date)
    elif isinstance(date, datetime.datetime):
        date = date.date()
    elif not isinstance(date, datetime.date):
        raise TypeError("date must be a datetime.date or ISO text YYYY-MM-DD")
    return date


def _date_text(date):
    date = _date(date)
    # Month in characters 1-2, day in 4-5, the year in the last four.
    return "%02d/%02d/%04d" % (date.month, date.day, date.year)


def _time_text(time):
    if isinstance(time, str):
        time = datetime.time.fromisoformat(time)
    elif not isinstance(time, datetime.time):
        raise TypeError("time must be a datetime.time or text HH:MM")
    if time.second or time.microsecond:
        raise ValueError("the members take whole minutes: %s" % time.isoformat())
    return "%02d:%02d" % (time.hour, time.minute)


def _zone_hours(zone):
    if isinstance(zone, datetime.timedelta):
        return zone.total_seconds() / 3600
    return float(zone)


def _observer(date, time, lat, lon, zone):
    # 0.0 - x negates exactly and never gives a negative zero.
    return {"Pdate": _date_text(date), "Ptime": _time_text(time),
            "Ptz": 0.0 - _zone_hours(zone), "Platz": float(lat),
            "west": 0.0 - float(lon), "PWE": "W", "edate": False}


def _event(text, no_event):
    return None if text in no_event else text


# --- the members --------------------------------------------------------------------------------

def day_number(date, time=None):
    """Day number of a date (CalcJulian): days from 1900 January 0.5, that is JD - 2415020.

    ``date`` as in the module's conventions; ``time`` (optional, ``datetime.time`` or text) adds
    the fraction of the day, seconds included (day number of 1997-12-23 is 35785.5 at 0h, the
    day starting at midnight). Gregorian from 1582-10-15, Julian before. The time scale is
    whichever the date and time are given in (universal time for the ephemerides).
    """
    date = _date(date)
    fraction = 0.0
    if time is not None:
        if isinstance(time, str):
            time = datetime.time.fromisoformat(time)
        fraction = (time.hour * 3600 + time.minute * 60 + time.second
                    + time.microsecond / 1e6) / 86400
    values = _call("CalcJulian", 22,
                   [("Jday", "double"), ("jmonth", "int16"), ("jyear", "int16"),
                    ("DJD", "double"), ("ClearFlag", "text"), ("result", "object")],
                   {"Jday": date.day + fraction, "jmonth": date.month, "jyear": date.year,
                    "ClearFlag": "Y"})
    return values["DJD"]


CalendarDate = collections.namedtuple("CalendarDate", "year month day")
CalendarDate.__doc__ = """Calendar date: year (1 BC is -1, no year 0), month 1..12, and day of
the month as a float whose fraction is the time of day (0.0 is midnight)."""


def calendar_date(number):
    """Calendar date of a day number (CalcCalendarDate), days from 1900 January 0.5.

    Returns ``CalendarDate(year, month, day)``; Gregorian from 1582-10-15, Julian before.
    """
    values = _call("CalcCalendarDate", 12,
                   [("DJD", "double"), ("yr", "int16"), ("mn", "int16"), ("dy", "double"),
                    ("result", "object")],
                   {"DJD": float(number)})
    return CalendarDate(values["yr"], values["mn"], values["dy"])


Sun = collections.namedtuple("Sun", [
    "true_longitude", "distance_au", "true_ra", "true_dec",
    "apparent_longitude", "apparent_ra", "apparent_dec", "diameter_arcmin",
    "sunrise", "sunset", "sunrise_azimuth", "sunset_azimuth",
    "twilight_begins", "twilight_ends"])
Sun.__doc__ = """The Sun seen from the Earth's centre at an instant, and its day at a place.

true_longitude      "D M S", geometric ecliptic longitude, mean equinox of date, degrees
distance_au         float, Earth-Sun distance, astronomical units (5 decimals)
true_ra, true_dec   "H M S" and "D M S", geometric, equinox of date
apparent_longitude  "D M S.s", with nutation and aberration (not reduced into 0..360)
apparent_ra         "HH MM SS", apparent, true equinox of date, hours
apparent_dec        "+DD MM SS", apparent, north "+", degrees
diameter_arcmin     text, apparent diameter, arc minutes (4 decimals)
sunrise, sunset     " Hh Mm Ss", local clock time in the given zone; None when the Sun does not
                    rise or set that day (then the azimuths and twilight are None too)
sunrise_azimuth, sunset_azimuth
                    " D° M'", from north through east
twilight_begins, twilight_ends
                    " Hh Mm", local clock time of astronomical twilight (Sun 18 degrees below
                    the horizon); None when it does not begin or end
"""


def sun(date, time, lat, lon, zone):
    """The Sun at a local date and clock time, for an observer (CalcSun).

    ``date``, ``time``, ``lat`` (degrees, north positive), ``lon`` (degrees, EAST positive) and
    ``zone`` (hours, EAST positive: local clock = UT + zone) as in the module's conventions.
    Positions are for the instant local time - zone (UT, taken as TT); sunrise, sunset and
    twilight are for the local calendar date, in the local clock time of ``zone`` (off by up to
    about 4 minutes when the event's Greenwich date differs from the local date, as
    docs/reference/CalcSun.md says). See ``Sun``.
    """
    inputs = _observer(date, time, lat, lon, zone)
    inputs.update({"plonz": inputs.pop("west"), "userealtime": "N", "PSTD": "S"})
    values = _call("CalcSun", 26, [
        ("Pdate", "text"), ("Ptime", "text"), ("plonz", "double"), ("Ptz", "double"),
        ("Platz", "double"), ("PWE", "text"), ("userealtime", "text"), ("PSTD", "text"),
        ("TrueLongitude", "text"), ("TrueDistance", "double"), ("TrueRa", "text"),
        ("TrueDec", "text"), ("ApparentLongitude", "text"), ("ApparentRA", "text"),
        ("ApparentDeclination", "text"), ("AngDiameter", "text"), ("Sunrise", "text"),
        ("Sunset", "text"), ("AzimuthRising", "text"), ("AzimuthSetting", "text"),
        ("MorningTW", "text"), ("EveningTW", "text"), ("edate", "bool"), ("result", "object"),
    ], inputs)
    events = {"ERROR", "* ERROR *", ""}
    return Sun(values["TrueLongitude"], values["TrueDistance"], values["TrueRa"],
               values["TrueDec"], values["ApparentLongitude"], values["ApparentRA"],
               values["ApparentDeclination"], values["AngDiameter"],
               _event(values["Sunrise"], events), _event(values["Sunset"], events),
               _event(values["AzimuthRising"], events), _event(values["AzimuthSetting"], events),
               _event(values["MorningTW"], events), _event(values["EveningTW"], events))


Moon = collections.namedtuple("Moon", [
    "longitude", "latitude", "ra", "dec", "distance_km", "diameter", "parallax",
    "phase_percent", "moonrise_ut", "moonset_ut", "moonrise_azimuth", "moonset_azimuth"])
Moon.__doc__ = """The Moon seen from the Earth's centre at an instant, and its rising and setting.

longitude, latitude  " D° M' S"", apparent ecliptic (with nutation; longitude not reduced)
ra                   "HHhMMmSSs", equinox of date, without the nutation in longitude
dec                  "+DD°MM'SS"", north "+"
distance_km          float, from the Earth's centre, kilometres (whole)
diameter, parallax   " D° M' S"", apparent diameter and equatorial horizontal parallax
phase_percent        float, illuminated part of the disc, per cent (0..100)
moonrise_ut, moonset_ut
                     " Hh Mm", UNIVERSAL time on the Greenwich date of the instant (not local
                     time); None when the Moon does not rise or set, or when the event falls
                     within an hour of Greenwich midnight (then its azimuth is None too)
moonrise_azimuth, moonset_azimuth
                     " D° M'", from north through east
"""


def moon(date, time, lat, lon, zone):
    """The Moon at a local date and clock time, for an observer (CalcMoon).

    Arguments as for ``sun`` (``lon`` EAST positive, ``zone`` EAST positive hours). The
    positions are geocentric, for the instant local time - zone (UT, taken as TT); moonrise and
    moonset are in universal time. See ``Moon``.
    """
    inputs = _observer(date, time, lat, lon, zone)
    inputs["Lng"] = inputs.pop("west")
    values = _call("CalcMoon", 28, [
        ("Pdate", "text"), ("Ptime", "text"), ("Lng", "double"), ("Ptz", "double"),
        ("Platz", "double"), ("PWE", "text"), ("Lmoon", "text"), ("Latmoon", "text"),
        ("RaMoon", "text"), ("DecMoon", "text"), ("Distancetomoon", "double"),
        ("AngDiam", "text"), ("Phase", "double"), ("Moonrise", "text"), ("Moonset", "text"),
        ("AzimuthofRise", "text"), ("AzimuthofSet", "text"), ("Parallax", "text"),
        ("edate", "bool"), ("result", "object"),
    ], inputs)
    events = {"* ERROR *", "No Moonrise", "No Moonset", ""}
    return Moon(values["Lmoon"], values["Latmoon"], values["RaMoon"], values["DecMoon"],
                values["Distancetomoon"], values["AngDiam"], values["Parallax"],
                values["Phase"], _event(values["Moonrise"], events),
                _event(values["Moonset"], events), _event(values["AzimuthofRise"], events),
                _event(values["AzimuthofSet"], events))


PLANETS = ("Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto")

Planet = collections.namedtuple("Planet", [
    "heliocentric_longitude", "heliocentric_latitude", "sun_distance_au",
    "geocentric_longitude", "geocentric_latitude", "earth_distance_au", "ra", "dec",
    "diameter_arcsec", "elongation_deg", "phase_percent", "magnitude"])
Planet.__doc__ = """A planet at an instant, from the mean elements in Planet.dat.

heliocentric_longitude, heliocentric_latitude
                     " D° M' S"", heliocentric ecliptic, mean equinox of date
sun_distance_au      float, distance from the Sun, astronomical units
geocentric_longitude, geocentric_latitude
                     " D° M' S"", geocentric ecliptic, light-time corrected, before nutation
                     and aberration
earth_distance_au    float, distance from the Earth, astronomical units
ra, dec              "HHhMMmSSs" and "+DD°MM'SS"", apparent, true equinox of date
diameter_arcsec      float, apparent diameter, arc seconds
elongation_deg       float, angular distance from the Sun, degrees (0..180)
phase_percent        float, illuminated part of the disc, per cent
magnitude            float, visual magnitude (brighter is smaller; Saturn without its rings)
"""


def planet(which, date, time, zone):
    """A planet at a local date and clock time (CalcPlanets).

    ``which`` is a name of ``PLANETS`` (any letter case) or its number 1..8 (1 Mercury ..
    8 Pluto, the Earth left out). ``date``, ``time`` and ``zone`` (EAST positive hours) as in
    the module's conventions; the instant is local time - zone (UT, taken as TT). The positions
    are geocentric, so no place is needed. See ``Planet``.
    """
    if isinstance(which, str):
        names = [p.lower() for p in PLANETS]
        if which.lower() not in names:
            raise ValueError("no planet %r; one of %s" % (which, ", ".join(PLANETS)))
        number = names.index(which.lower()) + 1
    else:
        number = int(which)
        if not -32768 <= number <= 32767:
            raise OverflowError("planet number %d does not fit the member's int16" % number)
    inputs = _observer(date, time, 0.0, 0.0, zone)
    del inputs["west"]
    inputs["IP"] = number
    values = _call("CalcPlanets", 27, [
        ("Pdate", "text"), ("Ptime", "text"), ("Lng", "double"), ("Ptz", "double"),
        ("Platz", "double"), ("PWE", "text"), ("planet", "text"), ("IP", "int16"),
        ("HLongitude", "text"), ("HLatitude", "text"), ("RadiusVector", "double"),
        ("GLongitude", "text"), ("GLatitude", "text"), ("DisEarth", "double"), ("Ra", "text"),
        ("Declination", "text"), ("AngularSize", "double"), ("Elongation", "double"),
        ("Phase", "double"), ("Magnitude", "double"), ("edate", "bool"), ("result", "object"),
    ], inputs)
    return Planet(values["HLongitude"], values["HLatitude"], values["RadiusVector"],
                  values["GLongitude"], values["GLatitude"], values["DisEarth"], values["Ra"],
                  values["Declination"], values["AngularSize"], values["Elongation"],
                  values["Phase"], values["Magnitude"])
