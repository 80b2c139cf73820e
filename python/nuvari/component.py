"""The methods of the component nuvari1, late-bound by name, with their exact results.

Each call goes through the component layer as ``autocall`` makes it: the class is created by
its programmatic identifier ``nuvari2.nuvari1`` (the server must be registered: the package
nuvari-runtime registers it when installed, ``regcomponent FILE`` otherwise), the member and
its parameters are looked up by name (any letter case), and every parameter is passed to
``Invoke`` as a named by-reference variable of its declared type. The outputs come back by
name, exactly as the methods write them: texts with their own spacing, numbers as doubles.

    >>> from nuvari import component
    >>> out = component.CalcSun(Pdate="12/23/1997", Ptime="12:00", plonz=89.03, Ptz=6,
    ...                         Platz=42.5, PWE="W", PSTD="S")
    >>> out.Sunrise, out["AzimuthRising"]
    (' 7h 23m 40s', " 121° 43'")

The methods' own conventions hold here (longitudes WEST positive with PWE "W", zones ``Ptz``
hours WEST of Greenwich, dates "MM/DD/YYYY"): see docs/reference/ for each member. For
Python's conventions, use the functions of ``nuvari`` itself.

The module's functions (``CalcSun``, ``call``) make a fresh object for each call, as autocall
does for each request; a ``Nuvari1`` keeps one object, whose ``Pie`` stays as assigned.

Arguments of a wrong kind raise ``TypeError`` (a str for a double), whole numbers outside
-32768..32767 ``ValueError``; a member that fails (a date that does not read, planet 9) raises
``ComponentError`` (a ``ValueError``) with the method's code and description, and the outputs
as they stood.
"""

from __future__ import annotations

import atexit
from typing import Any, Dict, Iterator, Mapping, Optional, Tuple

from . import _component

__all__ = ["ComponentError", "Outputs", "Nuvari1", "MEMBERS", "PROG_ID", "call", "describe"]

PROG_ID = _component.PROG_ID

# The 22 methods of nuvari1 in the order of its function table, and its property.
MEMBERS = (
    "CalcAltAzm", "CalcASN", "CalcACS", "CalcCalendarDate", "CalcHourAngle", "CalcLif", "Chart",
    "ConvertToGMT", "Gtime", "RiseSet", "CalcRadians", "CalcITG", "CalcDegrees", "CalcJulian",
    "ConvertFromDecimal", "ConvertToDecimal", "Precession", "CalcSun", "CalcPlanets",
    "CalcMoon", "Wipe", "Log10",
)
PROPERTIES = ("Pie",)


class ComponentError(ValueError):
    """A call that failed: ``member``; ``code``, the failure code as a negative int (``hex(code
    & 0xFFFFFFFF)`` gives 0x800A0005 and the like); ``kind`` ("invalid_call", "type_mismatch",
    "overflow", "file_not_found", "end_of_file", "dispatch" or "other", as autocall names
    them); ``description``, the method's text; ``outputs``, the parameters as they stood after
    the failure."""

    def __init__(self, member: str, code: int, kind: str, description: str,
                 outputs: "Outputs"):
        super().__init__("%s failed: code 0x%08X (%s): %s"
                         % (member, code & 0xFFFFFFFF, kind, description))
        self.member = member
        self.code = code
        self.kind = kind
        self.description = description
        self.outputs = outputs


class Outputs(Mapping[str, Any]):
    """What a call gave: every parameter's value after the call by its declared name, in the
    member's order (``out["Sunrise"]`` or ``out.Sunrise``), and ``result``, the member's
    function result (a double for CalcRadians and the like, None for the others)."""

    __slots__ = ("member", "result", "_values")

    def __init__(self, member: str, result: Any, values: Dict[str, Any]):
        object.__setattr__(self, "member", member)
        object.__setattr__(self, "result", result)
        object.__setattr__(self, "_values", values)

    def __getitem__(self, name: str) -> Any:
        return self._values[name]

    def __iter__(self) -> Iterator[str]:
        return iter(self._values)

    def __len__(self) -> int:
        return len(self._values)

    def __getattr__(self, name: str) -> Any:
        try:
            return self._values[name]
        except KeyError:
            raise AttributeError("%s has no parameter %r" % (self.member, name)) from None

    def __setattr__(self, name, value):
        raise AttributeError("Outputs are read-only")

    def __repr__(self) -> str:
        return "Outputs(%s, result=%r, %r)" % (self.member, self.result, self._values)


def _answer(member: str, answer: Tuple[bool, Any, list]) -> Outputs:
    ok, result, outputs = answer
    values = dict(outputs)
    if not ok:
        code, kind, description = result
        raise ComponentError(member, code, kind, description, Outputs(member, None, values))
    return Outputs(member, result, values)


def _check_member(member) -> str:
    if not isinstance(member, str):
        raise TypeError("a member is named by a str, not %s" % type(member).__name__)
    return member


def call(member: str, /, *, put: Optional[Mapping[str, Any]] = None, **args: Any) -> Outputs:
    """Calls ``member`` (a method, or the property "Pie" to read it) by name on a fresh object,
    with the keyword arguments as its parameters by name; those not given start as 0, "" or
    False. ``put`` assigns properties first (``{"Pie": 3.0}``), as autocall's "put" does (no
    member has a parameter of that name)."""
    put = dict(put or {})
    return _answer(member, _component.call(_check_member(member), args, put))


def describe() -> list:
    """The members from the type description: (name, kind, result type, [(parameter, type)])
    with kind "method", "get" or "put" and the types "double", "float", "int16", "boolean",
    "text", "object"."""
    ok, result, _ = _component.describe()
    if not ok:
        code, kind, description = result
        raise ComponentError("describe", code, kind, description, Outputs("describe", None, {}))
    return result


def _fresh_method(member: str):
    def method(**args: Any) -> Outputs:
        return _answer(member, _component.call(member, args, {}))
    method.__name__ = method.__qualname__ = member
    method.__doc__ = ("%s of nuvari1, on a fresh object, with its parameters by name; see "
                      "docs/reference/%s.md. Returns the Outputs." % (member, member))
    return method


for _member in MEMBERS:
    globals()[_member] = _fresh_method(_member)
del _member


def Pie() -> float:
    """The property Pie of a fresh object: 4 atan(1) = 3.141592653589793."""
    return call("Pie").result


class Nuvari1:
    """One object of nuvari1, kept from call to call: ``obj.Pie = 3.0`` lasts for its later
    calls. Its methods are those of the module (``obj.CalcSun(...)``), and ``obj.call(member,
    **args)``. ``close()`` (or leaving a ``with`` block) gives the object back."""

    def __init__(self):
        object.__setattr__(self, "_object", _component.Object())

    def call(self, member: str, /, **args: Any) -> Outputs:
        """Calls ``member`` on this object with the keyword arguments by name."""
        return _answer(member, self._object.call(_check_member(member), args))

    @property
    def Pie(self) -> float:
        """The value of pi that this object's ephemerides use (4 atan(1) when new)."""
        return self.call("Pie").result

    @Pie.setter
    def Pie(self, value: float) -> None:
        ok, result, _ = self._object.put("Pie", value)
        if not ok:
            code, kind, description = result
            raise ComponentError("Pie", code, kind, description, Outputs("Pie", None, {}))

    def __getattr__(self, member: str):
        if member.startswith("_"):
            raise AttributeError(member)
        def method(**args: Any) -> Outputs:
            return self.call(member, **args)
        method.__name__ = member
        return method

    def __setattr__(self, name, value):
        if name == "Pie":
            object.__setattr__(self, name, value)  # the property's setter
        else:
            raise AttributeError("nuvari1 has no property %r to assign" % name)

    def close(self) -> None:
        self._object.close()

    def __enter__(self) -> "Nuvari1":
        return self

    def __exit__(self, *exc) -> None:
        self.close()


# The class object and the type description go back before the interpreter ends.
atexit.register(_component.close)
