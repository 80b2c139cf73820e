"""nuvari.component against autocall: the recorded suite's seeded requests (ordinary, hostile and
random values for each of the 22 methods and Pie) made both ways, and each response compared:
every text byte for byte, every number to the bit and of the same type, the failures' codes,
kinds and descriptions. Requests that Python cannot express as keyword
arguments (lines that are not JSON, arguments that are not an object, repeated names) are left
to the recorded suite; a request that the package refuses before the call (TypeError or
ValueError) must be one that autocall refuses too."""
import json
import math
import struct
import subprocess
import sys

import pytest

from nuvari import component

# Requests per member: enough to reach the hostile and random ones, little enough for a quick run.
COUNT = 400


def requests_of(source_dir, member):
    made = subprocess.run(
        [sys.executable, str(source_dir / "tests" / "recorded" / "generate.py"), "--member", member,
         "--count", str(COUNT)], check=True, capture_output=True, text=True)
    return made.stdout.splitlines()


def no_repeats(pairs):
    names = [name for name, _ in pairs]
    if len(set(names)) != len(names):
        raise ValueError("a name given twice")
    return dict(pairs)


def strict_constant(text):
    raise ValueError("not JSON: " + text)


def strict_float(text):
    value = float(text)
    if not math.isfinite(value):
        raise ValueError("not a double: " + text)
    return value


def expressible(line):
    """The request as (member, args, put) when Python's keyword arguments can make it."""
    try:
        request = json.loads(line, object_pairs_hook=no_repeats, parse_constant=strict_constant,
                             parse_float=strict_float)
    except ValueError:
        return None
    if not isinstance(request, dict) or set(request) - {"member", "args", "put"}:
        return None
    member, args, put = request.get("member"), request.get("args", {}), request.get("put", {})
    if not isinstance(member, str) or not isinstance(args, dict) or not isinstance(put, dict):
        return None
    return member, args, put


# JSON's spellings of the numbers it has no literal for, as autocall reads and writes them.
SPELLED = {"NaN": math.nan, "Infinity": math.inf, "-Infinity": -math.inf}


def numeric_parameters():
    """The lower-case names of each member's parameters of type double or float."""
    return {name.lower(): {p.lower() for p, kind in params if kind in ("double", "float")}
            for name, _, _, params in component.describe()}


def in_python(args, numeric):
    """The arguments as a Python caller writes them: float("nan") where JSON spells "NaN"."""
    return {name: SPELLED[value] if name.lower() in numeric and isinstance(value, str)
            and value in SPELLED else value for name, value in args.items()}


def spelled(value):
    if isinstance(value, float) and not math.isfinite(value):
        return "NaN" if math.isnan(value) else "Infinity" if value > 0 else "-Infinity"
    if isinstance(value, dict):
        return {k: spelled(v) for k, v in value.items()}
    return value


def same_json(a, b):
    """Equal values of equal types; numbers to the bit (so 0.0 is not -0.0)."""
    if type(a) is not type(b):
        return False
    if isinstance(a, float):
        return struct.pack("<d", a) == struct.pack("<d", b)
    if isinstance(a, dict):
        return list(a) == list(b) and all(same_json(a[k], b[k]) for k in a)
    return a == b


def autocall_lines(autocall, lines):
    done = subprocess.run([autocall, component.PROG_ID], input="\n".join(lines) + "\n",
                          check=True, capture_output=True, text=True, timeout=300)
    return done.stdout.splitlines()


def python_response(member, args, put):
    try:
        out = component.call(member, put=put, **args)
    except component.ComponentError as error:
        return {"ok": False, "error": {"code": error.code, "kind": error.kind,
                                       "description": error.description},
                "args": dict(error.outputs)}
    return {"ok": True, "result": out.result, "args": dict(out)}


@pytest.mark.parametrize("member", component.MEMBERS + component.PROPERTIES)
def test_every_request_gives_autocalls_response_byte_for_byte(member, source_dir, autocall):
    requests = [(line, expressible(line)) for line in requests_of(source_dir, member)]
    requests = [(line, r) for line, r in requests if r is not None]
    expected = autocall_lines(autocall, [line for line, _ in requests])
    assert len(expected) == len(requests)
    numeric = numeric_parameters()
    compared = refused = 0
    for (line, (name, args, put)), want in zip(requests, expected):
        try:
            got = python_response(name, in_python(args, numeric.get(name.lower(), set())),
                                  in_python(put, {"pie"}))
        except (TypeError, ValueError) as error:
            # Refused by the package before the call: autocall must refuse it as well.
            assert json.loads(want)["ok"] is False, (line, error)
            assert str(error), line
            refused += 1
            continue
        assert same_json(spelled(got), json.loads(want)), (line, got)
        compared += 1
    # Most of the seeded requests reach the member.
    assert compared > refused


def test_a_kept_object_keeps_its_pie(registered):
    with component.Nuvari1() as obj:
        assert obj.Pie == 3.141592653589793
        obj.Pie = 3.0
        assert obj.Pie == 3.0
        kept = obj.CalcMoon(Pdate="12/23/1997", Ptime="12:00", Lng=89.03, Ptz=6, Platz=42.5,
                            PWE="W")
    assert dict(kept) == dict(component.call("CalcMoon", put={"Pie": 3.0}, **{
        "Pdate": "12/23/1997", "Ptime": "12:00", "Lng": 89.03, "Ptz": 6, "Platz": 42.5,
        "PWE": "W"}))
    assert component.Pie() == 3.141592653589793


def test_failures_and_wrong_arguments_say_what_is_wrong(registered):
    with pytest.raises(component.ComponentError, match="IP must be a planet number") as failed:
        component.CalcPlanets(Pdate="12/23/1997", Ptime="12:00", Ptz=6, IP=9)
    assert failed.value.kind == "invalid_call" and failed.value.code & 0xFFFFFFFF == 0x800A0005
    assert failed.value.outputs["IP"] == 9
    with pytest.raises(TypeError, match="argument 'plonz' must be a number"):
        component.CalcSun(plonz="89 W")
    with pytest.raises(ValueError, match="'IP' lies outside -32768..32767"):
        component.CalcPlanets(IP=40000)
    with pytest.raises(TypeError, match="has no parameter 'degrees'"):
        component.CalcRadians(degrees=1.0)
    with pytest.raises(component.ComponentError, match="unknown member"):
        component.call("CalcEverything")
    with pytest.raises(TypeError):
        component.call(3)


def test_the_type_description_lists_the_members(registered):
    names = [name for name, kind, _, _ in component.describe() if kind == "method"]
    assert sorted(names) == sorted(component.MEMBERS)
    sun = {name: params for name, _, _, params in component.describe()}["CalcSun"]
    assert sun[:3] == [("Pdate", "text"), ("Ptime", "text"), ("plonz", "double")]
