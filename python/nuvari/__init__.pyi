# Type stubs of the package nuvari (see the docstrings in __init__.py for units and signs).
import datetime as _dt
import os
from typing import Optional, Sequence, Tuple, Union

import numpy as _np
import numpy.typing as _npt

BODIES: Tuple[str, ...]
PLANETS: Tuple[str, ...]

_Zone = Union[str, _dt.tzinfo, _dt.timedelta, float, int]
_Instant = Union[_dt.datetime, str, _np.datetime64]
_Date = Union[_dt.date, _dt.datetime, str, None]
_Body = Union[str, "Star"]

class Place:
    latitude: float  # degrees north
    longitude: float  # degrees EAST
    tz: _dt.tzinfo
    def __init__(self, latitude: float, longitude: float, tz: _Zone = ...) -> None: ...

class Star:
    ra_hours: float
    dec_deg: float
    epoch_year: float
    name: str
    def __init__(self, ra_hours: float, dec_deg: float, epoch_year: float = ...,
                 name: str = ...) -> None: ...

class Event:
    body: str
    kind: str
    time: _dt.datetime
    altitude_deg: float
    azimuth_deg: float

class BodyDay:
    body: str
    date: _dt.date
    start: _dt.datetime
    end: _dt.datetime
    presence: str
    civil: Optional[str]
    nautical: Optional[str]
    astronomical: Optional[str]
    events: Tuple[Event, ...]
    def first(self, kind: str) -> Optional[_dt.datetime]: ...
    def all(self, kind: str) -> Tuple[_dt.datetime, ...]: ...
    @property
    def rise(self) -> Optional[_dt.datetime]: ...
    @property
    def set(self) -> Optional[_dt.datetime]: ...
    @property
    def transit(self) -> Optional[_dt.datetime]: ...
    @property
    def civil_dawn(self) -> Optional[_dt.datetime]: ...
    @property
    def civil_dusk(self) -> Optional[_dt.datetime]: ...
    @property
    def nautical_dawn(self) -> Optional[_dt.datetime]: ...
    @property
    def nautical_dusk(self) -> Optional[_dt.datetime]: ...
    @property
    def astronomical_dawn(self) -> Optional[_dt.datetime]: ...
    @property
    def astronomical_dusk(self) -> Optional[_dt.datetime]: ...

class Day:
    place: Place
    date: _dt.date
    bodies: dict[str, BodyDay]
    events: Tuple[Event, ...]
    def __getitem__(self, body: str) -> BodyDay: ...

class Position:
    body: _Body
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

_Array = _npt.NDArray[_np.float64]

class Positions:
    body: _Body
    time: _npt.NDArray[_np.datetime64]
    ra_hours: _Array
    dec_deg: _Array
    ecliptic_longitude_deg: _Array
    ecliptic_latitude_deg: _Array
    distance_au: _Array
    distance_km: _Array
    angular_diameter_deg: _Array
    horizontal_parallax_deg: _Array
    illuminated_fraction: _Array
    elongation_deg: _Array
    phase_angle_deg: _Array
    magnitude: _Array
    heliocentric_longitude_deg: _Array
    heliocentric_latitude_deg: _Array
    radius_vector_au: _Array
    altitude_deg: _Array
    azimuth_deg: _Array
    def __len__(self) -> int: ...
    def __getitem__(self, index: int) -> Position: ...

class MoonPhase:
    kind: str
    time: _dt.datetime

class Season:
    kind: str
    time: _dt.datetime

class Phenomenon:
    body: str
    kind: str
    time: _dt.datetime
    elongation_deg: float

def day(place: Place, date: _Date = ...) -> Day: ...
def sun_day(place: Place, date: _Date = ...) -> BodyDay: ...
def moon_day(place: Place, date: _Date = ...) -> BodyDay: ...
def body_day(body: _Body, place: Place, date: _Date = ...) -> BodyDay: ...
def body_days(body: _Body, place: Place, start: _Date, end: _Date) -> list[BodyDay]: ...
def position(body: _Body, when: _Instant, place: Optional[Place] = ..., *,
             refraction: bool = ...) -> Position: ...
def positions(body: _Body, times: Union[_npt.ArrayLike, Sequence[_dt.datetime]],
              place: Optional[Place] = ..., *, refraction: bool = ...,
              threads: Optional[int] = ...) -> Positions: ...
def moon_phases(start: Union[_Instant, _dt.date], end: Union[_Instant, _dt.date],
                tz: Optional[_Zone] = ...) -> list[MoonPhase]: ...
def seasons(year: int, tz: Optional[_Zone] = ...) -> list[Season]: ...
def phenomena(year: int, tz: Optional[_Zone] = ..., body: Optional[str] = ...) -> list[Phenomenon]: ...
def delta_t(when: _Instant) -> float: ...
def day_number(when: Union[_Instant, _dt.date]) -> float: ...
def sidereal_time(when: _Instant, longitude: float = ...) -> float: ...
def element_file() -> str: ...
def use_element_file(path: Optional[Union[str, os.PathLike[str]]] = ...) -> None: ...
